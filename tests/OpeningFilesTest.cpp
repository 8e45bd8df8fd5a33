// Opening files the ways the desktop opens them: the command line, a drop on the window, the
// recent files in "Файлы"; and the folders the file dialogs start in.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/AprroxCentr01.h"
#include "journal/Report01.h"
#include "platform/Settings.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/ProjectFile01.h"
#include "table/RecentFiles.h"
#include "workspace/MainData.h"

namespace {

using Platform::TMsgResult;
using TestSupport::U;

const QByteArray Table4 =
    "PROGRAMM=TABLIX02\r\nPROJECT=p\r\nX0=1\r\nY0=10\r\nX1=2\r\nY1=20\r\nX2=3\r\nY2=30\r\n"
    "X3=4\r\nY3=40\r\n";

class OpeningFilesTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        RecentFiles::Clear();
        Platform::Settings().remove(QStringLiteral("Folders"));
    }

    QAction* Action(const char* name) const { return Find<QAction>(name); }
    QString Write(const QString& name, const QByteArray& bytes = Table4) const {
        const QString path = TempPath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        TestSupport::WriteBytes(path, bytes);
        return path;
    }
    static std::vector<double> Xs() {
        std::vector<double> xs;
        for (const Common::TPointXY& p : MainData::TabFun) xs.push_back(p.X);
        return xs;
    }
    // The lines of the last operation block, from its title to its closing text.
    static QStringList LastBlock() {
        const QStringList lines = Report01::JournalLines();
        const qsizetype head = lines.lastIndexOf(QStringLiteral(" "));
        return head < 0 ? QStringList() : lines.mid(head + 2, lines.size() - head - 3);
    }

    // A way the window opens a file (a table file, or a text file for the import).
    struct TWayOfOpening {
        const char* Way;
        bool Text;
        std::function<void(const QString&)> Open;
    };
    // Every way: a table file by Open, from the recent files, dropped and on the command line; a
    // text file by Import, dropped and on the command line. pressOk is set before the import
    // dialog shows, to answer it.
    std::vector<TWayOfOpening> WaysOfOpening(const std::function<void()>& pressOk) const {
        return {
            {"Open", false,
             [this](const QString& path) {
                 Platform::Script::QueueFileName(path);
                 Action("N3")->trigger();
             }},
            {"a recent file", false,
             [this](const QString& path) {
                 RecentFiles::Add(path);
                 Action("RecentFile1")->trigger();
             }},
            {"a drop", false, [this](const QString& path) { Drop(form_.get(), path); }},
            {"the command line", false,
             [this](const QString& path) { form_->OpenGivenFile(path); }},
            {"Import", true,
             [this, pressOk](const QString& path) {
                 pressOk();
                 Platform::Script::QueueFileName(path);
                 Action("N35")->trigger();
             }},
            {"a dropped text file", true,
             [this, pressOk](const QString& path) { pressOk(), Drop(form_.get(), path); }},
            {"a text file on the command line", true,
             [this, pressOk](const QString& path) { pressOk(), form_->OpenGivenFile(path); }},
        };
    }

    // The file dragged from the file manager and dropped on the widget; true when the widget
    // took the drag.
    static bool Drop(QWidget* on, const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &drop);
        QCoreApplication::processEvents();  // the command runs once the drop has ended
        return drop.isAccepted();
    }
};

// ---------------------------------------------------------------------------------------------
// The command line

TEST_F(OpeningFilesTest, TheCommandLineIsRead) {
    const struct {
        QStringList Arguments;
        bool Help;
        bool Version;
        const char* File;
        bool Error;
    } cases[] = {
        {{}, false, false, "", false},
        {{"probe.tf1"}, false, false, "probe.tf1", false},
        {{"--help"}, true, false, "", false},
        {{"-h", "probe.tf1"}, true, false, "probe.tf1", false},
        {{"--version"}, false, true, "", false},
        {{"-v"}, false, true, "", false},
        {{"--", "-odd.tf1"}, false, false, "-odd.tf1", false},
        {{"--fast"}, false, false, "", true},
        {{"a.tf1", "b.tf1"}, false, false, "a.tf1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const Application::TCommandLine line = Application::ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.Help, c.Help);
        EXPECT_EQ(line.Version, c.Version);
        EXPECT_EQ(line.File, QString::fromUtf8(c.File));
        EXPECT_EQ(!line.Error.isEmpty(), c.Error);
    }
}

// "tablix --help" and "tablix --version" print their text and end with status 0, without a
// display too; an unknown option ends with status 2 and says why.
TEST_F(OpeningFilesTest, TheProgramAnswersHelpAndVersionWithoutADisplay) {
    const auto run = [](const QStringList& arguments, bool display) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QLatin1String(name));
        }
        if (display) environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LC_ALL", "C.UTF-8");
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TABLIX_PROGRAM), arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        return std::make_tuple(program.exitCode(),
                               QString::fromUtf8(program.readAllStandardOutput()),
                               QString::fromUtf8(program.readAllStandardError()));
    };
    const auto [helpStatus, help, helpErrors] = run({"--help"}, false);
    EXPECT_EQ(helpStatus, 0);
    EXPECT_EQ(help, Application::HelpText());
    EXPECT_TRUE(help.startsWith(U("Использование: tablix [ФАЙЛ]\n")));
    const auto [versionStatus, version, versionErrors] = run({"-v"}, false);
    EXPECT_EQ(versionStatus, 0);
    EXPECT_EQ(version, U("Табликс (tablix) 2.6\n"));
    const auto [wrongStatus, wrongOut, wrong] = run({"--fast"}, true);
    EXPECT_EQ(wrongStatus, 2);
    EXPECT_TRUE(wrong.contains(U("неизвестный параметр --fast"))) << wrong.toStdString();
}

// The file given at start loads as "Загрузить (Open)" loads it, with its journal block; a text
// file opens the import dialog.
TEST_F(OpeningFilesTest, TheFileGivenAtStartLoadsAsOpenDoes) {
    const QString path = Write("start.tf1");
    form_->OpenGivenFile(path);
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(LastBlock(),
              (QStringList{U("ЗАГРУЗКА ФАЙЛА: ") + path, U("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА")}));
    EXPECT_TRUE(form_->windowTitle().contains(U("Табличная функция: start.tf1")));
    EXPECT_TRUE(Platform::Script::Messages().empty());
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());
}

// A project file opens by every way a table file opens, and gives back the sigma, the points
// left out, the fit range and the choices of the fit; a damaged one leaves the table and the
// choices as they were, with the reason in the journal and a box.
TEST_F(OpeningFilesTest, AProjectOpensByEveryWayWithItsChoices) {
    ProjectFile01::TProject project;
    project.Description = U("Маятник \"М-2\"");
    project.Points = {{1, 2}, {2, 4.5}, {3, 6}, {4, 8}};
    project.Sigmas = {0.1, std::nullopt, 0.25, 0.3};
    project.Excluded = {0, 1, 0, 0};
    project.Fit = {AproxMethods01::TMethod::PowerExp, 3, LeastSquares01::TWeights::Sigma,
                   AproxAccuracy01::TSolution::Accurate, PointSigma01::TSigmaScale::Scaled,
                   Common::TFitRange{1.5, std::nullopt}};
    const QString path = Write("pendulum.tfp", ProjectFile01::ProjectBytes(project));
    const QString damaged = Write("damaged.tfp", ProjectFile01::ProjectBytes(project).replace(
                                                     "0.25", "\"0.25\""));
    const auto* methods = Find<QComboBox>("CBoxAproxSelect");
    const auto* index = Find<QLineEdit>("EdAproxMaxInd");
    const auto* weights = Find<QComboBox>("CBoxPointWeights");
    const auto* solution = Find<QComboBox>("CBoxSolution");
    const auto* sigmaScale = Find<QComboBox>("CBoxSigmaScale");
    const auto* grid = Find<Platform::TStringGrid>("SGEditor1");
    const ProjectFile01::TProjectFit defaults{AproxMethods01::TMethod::PowerX, 5,
                                              LeastSquares01::TWeights::HalfAtEnds,
                                              AproxAccuracy01::TSolution::NormalEquations,
                                              PointSigma01::TSigmaScale::Absolute,
                                              {}};
    for (const TWayOfOpening& way : WaysOfOpening({})) {
        if (way.Text) continue;
        SCOPED_TRACE(way.Way);
        Action("N2")->trigger();
        AprroxCentr01::SetChosenFit(defaults);
        Platform::Script::Reset();

        way.Open(damaged);
        EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3}));
        EXPECT_TRUE(MainData::TabFunSigma.empty());
        EXPECT_EQ(methods->currentIndex(), TestSupport::MethodRows::RowX);
        ASSERT_EQ(Platform::Script::Messages().size(), 1u);
        EXPECT_TRUE(Platform::Script::Messages()[0].Text.startsWith(
            U("ФАЙЛ НЕ ЗАГРУЖЕН: damaged.tfp")));
        EXPECT_EQ(LastBlock(),
                  (QStringList{U("ЗАГРУЗКА ФАЙЛА: ") + damaged,
                               U("СОБЫТИЕ: Точка 2: погрешность \"sigma\" должна быть числом "
                                 "больше 0. ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА."),
                               U("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ")}));

        Platform::Script::Reset();
        way.Open(path);
        EXPECT_TRUE(Platform::Script::Messages().empty());
        EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 4}));
        EXPECT_EQ(MainData::TabFunSigma, project.Sigmas);
        EXPECT_EQ(MainData::TabFunExcluded, project.Excluded);
        EXPECT_EQ(MainData::FitRange, project.Fit.Range);
        EXPECT_EQ(Find<QLineEdit>("EdFitFrom")->text(), U("1,5"));
        EXPECT_EQ(grid->Cell(3, 3), U("0,25"));
        EXPECT_EQ(grid->Cell(0, 2), U("1") + GridEditor01::ExcludedMark);
        EXPECT_EQ(Find<QLineEdit>("EdProjectDesc")->text(), project.Description);
        EXPECT_EQ(methods->currentIndex(), TestSupport::MethodRows::RowExp);
        EXPECT_EQ(index->text(), U("3"));
        EXPECT_EQ(weights->currentIndex(), 2);
        EXPECT_EQ(solution->currentIndex(), 1);
        EXPECT_EQ(sigmaScale->currentIndex(), 1);
        EXPECT_FALSE(GridEditor01::IsTableChanged());
        EXPECT_TRUE(form_->windowTitle().contains(U("Табличная функция: pendulum.tfp")));
        EXPECT_EQ(LastBlock(),
                  (QStringList{U("ЗАГРУЗКА ФАЙЛА: ") + path,
                               U("Проект Табликс: точек 4, с погрешностью σ Y 3, исключено из "
                                 "расчета 1."),
                               U("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА")}));
        EXPECT_EQ(RecentFiles::List().value(0), path);
    }
    AprroxCentr01::SetChosenFit(defaults);
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

// A table file dropped anywhere on the window, also on the journal (which would otherwise take
// its name as text), loads as Open loads it, after the question for a changed table.
TEST_F(OpeningFilesTest, ADroppedTableLoadsAfterTheQuestion) {
    auto* memo = Find<QPlainTextEdit>("Memo1");
    Action("N10")->trigger();
    const QStringList journal = Report01::JournalLines();
    EXPECT_TRUE(Drop(memo->viewport(), Write("dropped.TF1")));
    EXPECT_EQ(Platform::Script::Messages().size(), 1u);  // asked; no answer keeps the table
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 0}));
    EXPECT_EQ(Report01::JournalLines(), journal);

    Platform::Script::QueueAnswer(TMsgResult::DontSave);
    EXPECT_TRUE(Drop(form_.get(), TempPath("dropped.TF1")));
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(LastBlock().constLast(), U("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА"));

    // Files of other kinds, and two files at once, are not taken.
    EXPECT_FALSE(Drop(form_.get(), Write("picture.png", "png")));
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(TempPath("a.tf1")), QUrl::fromLocalFile(TempPath("b.tf1"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// A text file dropped on the window opens the import dialog with that file chosen: OK imports
// it without a file dialog.
TEST_F(OpeningFilesTest, ADroppedTextFileOpensTheImportWithItChosen) {
    const QString path = Write("points.csv", "5;50\r\n6;60\r\n7;70\r\n");
    Platform::Script::SetFormHook([](QDialog& dialog) {
        auto& import = static_cast<ImportDialog01::TOKBottomDlg&>(dialog);
        import.SetItemIndex(ImportDialog01::SemicolonItem);
        import.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    EXPECT_TRUE(Drop(form_.get(), path));
    Platform::Script::SetFormHook(nullptr);
    ASSERT_EQ(Platform::Script::Forms().size(), 1u);
    EXPECT_EQ(Platform::Script::Forms()[0].Name, QStringLiteral("OKBottomDlg"));
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());
    EXPECT_EQ(Xs(), (std::vector<double>{5, 6, 7}));
    EXPECT_EQ(LastBlock().constFirst(), U("ИМПОРТ ФАЙЛА: ") + path);
    // The menu's import asks for its file again.
    Platform::Script::QueueFileCancel();
    Platform::Script::SetFormHook(
        [](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
    Action("N35")->trigger();
    Platform::Script::SetFormHook(nullptr);
    EXPECT_EQ(Platform::Script::FileDialogs().size(), 1u);
}

// A table file or a text file that gives no table says so in a box, whichever way it was
// opened, besides the journal and the status bar; the table stays as it was.
TEST_F(OpeningFilesTest, AFileThatGivesNoTableSaysSoInABox) {
    const QString start = Write("start.tf1");
    form_->OpenGivenFile(start);
    const QString table = Write("short.tf1", "PROGRAMM=TABLIX02\r\nPROJECT=p\r\nX0=1\r\n");
    const QString text = Write("short.txt", "1\t2\r\n3\t4\r\n");
    const auto pressOk = [] {
        Platform::Script::SetFormHook([](QDialog& dialog) {
            auto& import = static_cast<ImportDialog01::TOKBottomDlg&>(dialog);
            import.SetItemIndex(ImportDialog01::TabItem);
            import.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
    };
    for (const TWayOfOpening& way : WaysOfOpening(pressOk)) {
        SCOPED_TRACE(way.Way);
        Platform::Script::Reset();
        way.Open(way.Text ? text : table);
        Platform::Script::SetFormHook(nullptr);
        ASSERT_EQ(Platform::Script::Messages().size(), 1u);
        EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Warning);
        EXPECT_EQ(
            Platform::Script::Messages()[0].Text,
            (way.Text ? U("ФАЙЛ НЕ ИМПОРТИРОВАН: short.txt") : U("ФАЙЛ НЕ ЗАГРУЖЕН: short.tf1")) +
                U("\r\nТаблица осталась прежней. Причина записана в журнал."));
        EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 4}));
        EXPECT_EQ(MainData::TabFunFileName, start);
    }
}

// A named pipe given to any way of opening a file is refused at once, with the reason in the
// error box, and the table stays as it was: the window never waits on a pipe. (A reader blocked
// in opening the pipe would be freed by its writer after a few seconds.)
TEST_F(OpeningFilesTest, ANamedPipeIsRefusedAtOnceByEveryWayOfOpeningAFile) {
    const QString table = TempPath("p.tf1");
    const QString text = TempPath("p.txt");
    TestSupport::MakeNamedPipe(table);
    TestSupport::MakeNamedPipe(text);
    const QString start = Write("start.tf1");
    form_->OpenGivenFile(start);
    QString preview;  // what the import dialog said about its file
    const auto pressOk = [&] {
        Platform::Script::SetFormHook([&](QDialog& dialog) {
            preview = dialog.findChild<QLabel*>(QStringLiteral("LabelPreview"))->text();
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
    };
    for (const TWayOfOpening& way : WaysOfOpening(pressOk)) {
        SCOPED_TRACE(way.Way);
        Platform::Script::Reset();
        preview.clear();
        const QString path = way.Text ? text : table;
        const TestSupport::TPipeWriter writer(path, "1\t2\r\n", std::chrono::seconds(3));
        way.Open(path);
        Platform::Script::SetFormHook(nullptr);
        EXPECT_FALSE(writer.Wrote());
        const QString reason = U("Не удалось прочитать файл \"") + path +
                               U("\".\r\nЭто именованный канал, а не обычный файл: программа "
                                 "читает только обычные файлы.");
        ASSERT_FALSE(Platform::Script::Messages().empty());
        EXPECT_EQ(Platform::Script::Messages().back().Kind, Platform::TMsgKind::Error);
        EXPECT_EQ(Platform::Script::Messages().back().Text, reason);
        if (way.Text) {
            EXPECT_EQ(preview, QString(reason).replace("\r\n", "\n"));
        }
        EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 4}));
        EXPECT_EQ(MainData::TabFunFileName, start);
        EXPECT_FALSE(GridEditor01::IsTableChanged());
    }
}

// ---------------------------------------------------------------------------------------------
// Recent files

// "Файлы" lists the tables loaded or saved last, newest first, with the keys 1 to 8, between
// "Сохранить как ..." and "Выход (Exit)"; an item loads its table as Open does. A file that is
// gone is dropped from the list with an event line, and nothing is asked.
TEST_F(OpeningFilesTest, TheRecentFilesOpenFromTheFileMenu) {
    const QString first = Write("first.tf1");
    const QString second = TempPath("sub folder/second.tf1");
    QDir().mkpath(TempPath("sub folder"));
    form_->OpenGivenFile(first);
    Platform::Script::QueueFileName(second);
    Action("N5")->trigger();

    QStringList items;
    for (QAction* item : Find<QMenu>("MenuFiles")->actions()) {
        if (!item->isSeparator() && item->isVisible()) items.append(item->text());
    }
    EXPECT_EQ(items, (QStringList{U("Создать (New)"), U("Загрузить (Open)"), U("Импортировать"),
                                  U("Сохранить (Save)"), U("Сохранить как ..."), "&1 " + second,
                                  "&2 " + first, U("Выход (Exit)")}));

    Action("N9")->trigger();
    Platform::Script::QueueAnswer(TMsgResult::DontSave);
    Action("RecentFile2")->trigger();
    EXPECT_EQ(MainData::TabFunFileName, first);
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Action("RecentFile1")->text(), "&1 " + first);

    QFile::remove(second);
    Action("N9")->trigger();
    Platform::Script::Reset();
    Action("RecentFile2")->trigger();
    EXPECT_TRUE(Platform::Script::Messages().empty());
    EXPECT_EQ(Report01::JournalLines().constLast(),
              U("СОБЫТИЕ: Файл ") + second +
                  U(" не найден. ДЕЙСТВИЕ: Файл удален из списка последних файлов."));
    EXPECT_EQ(RecentFiles::List(), QStringList{first});
    QCoreApplication::processEvents();  // the items of the old list are gone
    EXPECT_EQ(form_->findChild<QAction*>("RecentFile2"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Where the dialogs open

// Every open, save, import and export dialog starts the first time in the user's documents
// folder, never in the program's own; then each kind of file in the folder last used for it.
// The import does not propose the table's name among the text files.
TEST_F(OpeningFilesTest, EachDialogStartsInTheFolderOfItsKindOfFile) {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documents).exists()) documents = QDir::homePath();
    const QString tables = TempPath("tables");
    const QString pictures = TempPath("pictures");
    const QString table = Write("tables/probe.tf1");
    QDir().mkpath(pictures);

    const auto startedIn = [&](const char* command, const QString& chosen = {}) {
        Platform::Script::Reset();
        chosen.isEmpty() ? Platform::Script::QueueFileCancel()
                         : Platform::Script::QueueFileName(chosen);
        if (QString::fromUtf8(command) == "N35") {
            Platform::Script::SetFormHook([](QDialog& dialog) {
                dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            });
        }
        Action(command)->trigger();
        Platform::Script::SetFormHook(nullptr);
        EXPECT_EQ(Platform::Script::FileDialogs().size(), 1u) << command;
        return Platform::Script::FileDialogs().empty() ? Platform::Script::TShownFileDialog{}
                                                       : Platform::Script::FileDialogs().back();
    };
    for (const char* command : {"N3", "N5", "N35", "N32", "N34"}) {
        EXPECT_EQ(startedIn(command).InitialDir, documents) << command;
    }
    EXPECT_NE(documents, Platform::ApplicationFolder());

    startedIn("N3", table);
    EXPECT_EQ(startedIn("N5").InitialDir, tables);
    const Platform::Script::TShownFileDialog import = startedIn("N35");
    EXPECT_EQ(import.InitialDir, documents);
    EXPECT_EQ(import.FileName, table);          // the shared dialog's last name ...
    EXPECT_EQ(import.ProposedName, QString());  // ... is not proposed under *.txt
    startedIn("N32", pictures + "/series.jpg");
    EXPECT_EQ(startedIn("N33").InitialDir, pictures);
    EXPECT_EQ(startedIn("N34").InitialDir, documents);
}

}  // namespace
