// The file commands of the main window: Open, Save, Save as, Import and the spectrum export
// button, routed to their modules with the window's shared dialogs.

#include <sys/mount.h>
#include <sys/resource.h>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/Main.h"
#include "common/NumberText.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/ProjectFile01.h"
#include "workspace/MainData.h"

namespace {

class FileCommandsTest : public TestSupport::TWindowTest {
protected:
    void Trigger(const char* action) const {
        auto* item = form_->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }
    static QStringList Cells(const Platform::TStringGrid* grid, int col) {
        QStringList cells;
        for (int row = 1; row < grid->RowCount(); ++row) cells.append(grid->Cell(col, row));
        return cells;
    }
    Platform::TStringGrid* PointGrid() const {
        return form_->findChild<Platform::TStringGrid*>(QStringLiteral("SGEditor1"));
    }
    QString Description() const { return Find<QLineEdit>("EdProjectDesc")->text(); }
    QStringList Journal() const { return Report01::JournalLines(); }
    // The closing text of the last operation block (the line before its timed rule).
    QString LastClosing() const {
        const QStringList lines = TestSupport::WithoutFitReports(Journal());
        return lines.size() >= 2 ? lines[lines.size() - 2] : QString();
    }
    // The text of the only box shown since the script was last reset; empty when none or more.
    static QString OnlyMessage() {
        const auto& shown = Platform::Script::Messages();
        return shown.size() == 1 ? shown[0].Text : QString();
    }

    // A changed table is let go when the command asks.
    static void LetChangedTableGo() {
        if (GridEditor01::IsTableChanged()) {
            Platform::Script::QueueAnswer(Platform::TMsgResult::DontSave);
        }
    }

    // "Импортировать": the file chosen (or the choice cancelled when the path is empty), then
    // the layout chosen in the dialog and OK.
    void Import(const QString& path, int item, const QString& separator = QStringLiteral("&")) {
        LetChangedTableGo();
        Platform::Script::SetFormHook([item, separator](QDialog& dialog) {
            auto& import = static_cast<ImportDialog01::TOKBottomDlg&>(dialog);
            import.SetLayout({item, separator, 1, 2});
            import.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        if (path.isEmpty()) {
            Platform::Script::QueueFileCancel();
        } else {
            Platform::Script::QueueFileName(path);
        }
        Trigger("N35");
        Platform::Script::SetFormHook(nullptr);
    }
    // "Загрузить (Open)" with the file chosen.
    void Open(const QString& path) {
        LetChangedTableGo();
        Platform::Script::QueueFileName(path);
        Trigger("N3");
    }
    // "Сохранить как ..." with the name chosen.
    void SaveAs(const QString& path) {
        Platform::Script::QueueFileName(path);
        Trigger("N5");
    }
    // Writes the bytes of a file by hand.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = TempPath(name);
        TestSupport::WriteBytes(path, bytes);
        return path;
    }
    void Approximate(int method, const char* index) const {
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(method);
        Q_EMIT methods->activated(method);
        Find<QLineEdit>("EdAproxMaxInd")->setText(QString::fromUtf8(index));
        Find<QPushButton>("BtnRunAprox")->click();
    }
    bool IndicatorYellow() const {
        return Find<Platform::TStaticText>("STextNeedSort")->Color() ==
               Common::RGBColor(255, 255, 0);
    }
};

const QString LoadDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА");
const QString LoadWithErrors = QStringLiteral("ОПЕРАЦИЯ ЗАГРУЗКИ ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");
const QString SaveDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ СОХРАНЕНИЯ ФАЙЛА");
const QString ImportDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА");
const QString AproxDone = QStringLiteral("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА");

TEST_F(FileCommandsTest, SaveAsSaveAndOpenGoThroughTheSharedDialogs) {
    const QString path = TempPath(QStringLiteral("probe.tf1"));
    Platform::Script::QueueFileName(TempPath(QStringLiteral("probe")));
    Trigger("N5");
    EXPECT_EQ(form_->SaveDialog1.Title, QStringLiteral("СОХРАНИТЬ КАК ..."));
    EXPECT_EQ(MainData::TabFunFileName, path);
    EXPECT_TRUE(TestSupport::ShownTitle(form_.get()).endsWith(QStringLiteral("probe.tf1")));

    MainData::TabFun = {{3, 1}, {2, 2}, {1, 3}};
    Trigger("N4");
    EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("X2=1\r\nY2=3\r\n"));

    Trigger("N2");
    ShowGraph01::GraphFunc->SetScaleBounds(0, 1, 0, 1);
    Platform::Script::QueueFileName(path);
    Trigger("N3");
    EXPECT_EQ(form_->OpenDialog1.Filter,
              QStringLiteral("Таблицы и проекты (*.tf1, *.tfp)|*.tf1;*.tfp|Table Definition "
                             "Function files (*.tf1)|*.tf1|Проект Табликс (*.tfp)|*.tfp"));
    EXPECT_EQ(Cells(PointGrid(), 1), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    EXPECT_FALSE(ShowGraph01::GraphFunc->IsScaled());
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

// «Сохранить как ...» offers the project beside the .tf1 file; «Сохранить» then writes the
// table in its file's kind, the project with the sigma, the points left out and the choices.
TEST_F(FileCommandsTest, SaveAsOffersTheProjectAndSaveKeepsTheFilesKind) {
    SetTable({{1, 2}, {2, 3}, {3, 5}});
    const QString project = TempPath(QStringLiteral("lab.tfp"));
    Platform::Script::QueueFileName(TempPath(QStringLiteral("lab")), 2);
    Trigger("N5");
    EXPECT_EQ(form_->SaveDialog1.Filter,
              QStringLiteral("Table-Definition Function files (*.tf1)|*.tf1|Проект Табликс "
                             "(*.tfp)|*.tfp"));
    EXPECT_EQ(MainData::TabFunFileName, project);
    EXPECT_EQ(LastClosing(), SaveDone);
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    ASSERT_TRUE(ProjectFile01::ReadProject(TestSupport::ReadBytes(project)).Project);
    // The journal's and the pictures' own choice of filter in the shared dialog stays theirs.
    EXPECT_EQ(form_->SaveDialog1.FilterIndex, 1);

    // A sigma and a point left out: Save writes them to the project, asking nothing.
    MainData::TabFunSigma = {0.5, std::nullopt, 0.25};
    PointGrid()->SelectRows(2, 2);
    Trigger("ExcludePoints");
    EXPECT_TRUE(GridEditor01::IsTableChanged());
    Trigger("N4");
    EXPECT_TRUE(Platform::Script::Messages().empty());
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    const ProjectFile01::TProjectReading saved =
        ProjectFile01::ReadProject(TestSupport::ReadBytes(project));
    ASSERT_TRUE(saved.Project);
    EXPECT_EQ(saved.Project->Sigmas, MainData::TabFunSigma);
    EXPECT_EQ(saved.Project->Excluded, (std::vector<char>{0, 1, 0}));
    EXPECT_EQ(saved.Project->Fit.Method, AproxMethods01::TMethod::PowerX);
    EXPECT_EQ(saved.Project->Fit.Weights, LeastSquares01::TWeights::HalfAtEnds);

    // The same table saved as .tf1 keeps that kind too (the question is answered each time).
    const QString table = TempPath(QStringLiteral("lab.tf1"));
    Platform::Script::QueueAnswer(Platform::TMsgResult::OnlyXY);
    Platform::Script::QueueFileName(table, 1);
    Trigger("N5");
    EXPECT_EQ(MainData::TabFunFileName, table);
    Platform::Script::QueueAnswer(Platform::TMsgResult::OnlyXY);
    MainData::TabFun[0].Y = 7;
    Trigger("N4");
    EXPECT_TRUE(TestSupport::ReadBytes(table).startsWith("PROGRAMM=TABLIX02\r\n"));
    EXPECT_TRUE(TestSupport::ReadBytes(table).contains("Y0=7\r\n"));
}

// Saving a table with sigma or points left out as .tf1 asks first; each answer does what it
// says, and a table without them is saved without a question.
TEST_F(FileCommandsTest, ATf1SaveThatWouldLoseTheSigmaAsksFirst) {
    const QString table = TempPath(QStringLiteral("probe.tf1"));
    const QString project = TempPath(QStringLiteral("probe.tfp"));
    SetTable({{1, 2}, {2, 3}, {3, 5}});
    MainData::TabFunSigma = {0.5, std::nullopt, 0.25};

    Platform::Script::QueueFileName(table, 1);
    Platform::Script::QueueAnswer(Platform::TMsgResult::Cancel);
    Trigger("N5");
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    const Platform::Script::TShownMessage& question = Platform::Script::Messages()[0];
    EXPECT_EQ(question.Kind, Platform::TMsgKind::Warning);
    EXPECT_EQ(question.Buttons, Platform::TMsgButtons::ProjectOnlyXYCancel);
    EXPECT_EQ(question.Text,
              QStringLiteral("ФАЙЛ: probe.tf1\r\nФАЙЛ .tf1 ХРАНИТ ТОЛЬКО X И Y ТОЧЕК: погрешности "
                             "σ Y в нем не сохранятся.\r\nВсе это хранит проект Табликс (.tfp)."));
    EXPECT_FALSE(QFile::exists(table));
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());

    // «Сохранить проект (.tfp)»: the name is asked for with the project proposed.
    Platform::Script::Reset();
    Platform::Script::QueueFileName(table, 1);
    Platform::Script::QueueAnswer(Platform::TMsgResult::Project);
    Platform::Script::QueueFileName(project, 2);
    Trigger("N5");
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 2u);
    EXPECT_EQ(Platform::Script::FileDialogs()[1].ProposedName, QStringLiteral("probe.tfp"));
    EXPECT_FALSE(QFile::exists(table));
    EXPECT_EQ(MainData::TabFunFileName, project);
    const ProjectFile01::TProjectReading saved =
        ProjectFile01::ReadProject(TestSupport::ReadBytes(project));
    ASSERT_TRUE(saved.Project);
    EXPECT_EQ(saved.Project->Sigmas, MainData::TabFunSigma);

    // «Сохранить только X и Y»: the .tf1 file, without the sigma.
    Platform::Script::Reset();
    Platform::Script::QueueFileName(table, 1);
    Platform::Script::QueueAnswer(Platform::TMsgResult::OnlyXY);
    Trigger("N5");
    EXPECT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(MainData::TabFunFileName, table);
    EXPECT_EQ(TestSupport::ReadBytes(table),
              TestSupport::Encode1251(QStringLiteral(
                  "PROGRAMM=TABLIX02\r\nPROJECT=НОВЫЙ ПУСТОЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ ФУНКЦИИ\r\n"
                  "X0=1\r\nY0=2\r\nX1=2\r\nY1=3\r\nX2=3\r\nY2=5\r\n")));

    // Without a sigma, a point left out or a fit range there is nothing to lose.
    MainData::TabFunSigma.clear();
    Platform::Script::Reset();
    Trigger("N4");
    EXPECT_TRUE(Platform::Script::Messages().empty());
    EXPECT_EQ(LastClosing(), SaveDone);
    // A fit range alone is asked about too; Cancel writes nothing.
    MainData::FitRange = {1.5, std::nullopt};
    const QStringList journal = Journal();
    Trigger("N4");
    EXPECT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Journal(), journal);
    MainData::FitRange = {};
}

TEST_F(FileCommandsTest, AnUnreadableFileEndsTheOpenCommandInTheErrorReport) {
    const QString path = TempPath(QStringLiteral("missing.tf1"));
    Platform::Script::QueueFileName(path);
    Trigger("N3");
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
    // The load's block closes as refused.
    const QStringList journal = Report01::JournalLines();
    ASSERT_GE(journal.size(), 3);
    EXPECT_EQ(journal.mid(journal.size() - 3, 2),
              (QStringList{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path,
                           QStringLiteral("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ")}));
    EXPECT_TRUE(TestSupport::ShownTitle(form_.get()).endsWith(QStringLiteral("NoName")));
}

TEST_F(FileCommandsTest, ImportShowsTheDialogWhichUsesTheWindowsOpenDialog) {
    ASSERT_NE(ImportDialog01::OKBottomDlg, nullptr);
    EXPECT_EQ(ImportDialog01::OKBottomDlg->parent(), form_.get());

    const QString path = TempPath(QStringLiteral("points.txt"));
    TestSupport::WriteBytes(path, "1;10\r\n2;20\r\n3;30\r\n4;40\r\n");
    Platform::Script::SetFormHook([](QDialog& dialog) {
        auto& import = static_cast<ImportDialog01::TOKBottomDlg&>(dialog);
        import.SetItemIndex(ImportDialog01::SemicolonItem);
        import.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Platform::Script::QueueFileName(path);
    Trigger("N35");

    ASSERT_EQ(Platform::Script::Forms().size(), 1u);
    EXPECT_EQ(Platform::Script::Forms()[0].Name, QStringLiteral("OKBottomDlg"));
    EXPECT_EQ(form_->OpenDialog1.FileName, path);
    EXPECT_EQ(Cells(PointGrid(), 2), (QStringList{"10", "20", "30", "40"}));
    EXPECT_EQ(form_->findChild<QLineEdit*>(QStringLiteral("EdProjectDesc"))->text(),
              ImportDialog01::ImportedTableDescription);
    EXPECT_EQ(Report01::JournalLines().at(Report01::JournalLines().size() - 2),
              QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА"));
}

TEST_F(FileCommandsTest, TheExportButtonWarnsWithoutAFourierRunAndExportsAfterOne) {
    auto* button = form_->findChild<QToolButton*>(QStringLiteral("BitBtnExportSpectr"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Warning);
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());

    MainData::LastMethodKind = 2;
    MainData::LastFuncType = 101;
    MainData::FourierCoeffs = {{0, 0, 2, 0}};
    const QString path = TempPath(QStringLiteral("spectrum.txt"));
    Platform::Script::QueueFileName(path);
    button->click();
    EXPECT_EQ(form_->SaveDialog1.FileName, path);
    EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("NoName\r\n  2\t  0\r\n"));
}

TEST_F(FileCommandsTest, AFourierRunOnALoadedTableExportsItsSpectrumAndALeastSquaresRunDoesNot) {
    // y = 3 + cos(2 Pi x) - 0.5 sin(4 Pi x) over one period, from a file in a folder.
    QStringList lines{QStringLiteral("PROGRAMM=TABLIX02"), QStringLiteral("PROJECT=wave")};
    for (int i = 0; i <= 8; ++i) {
        const double x = i / 8.0;
        const double y =
            3.0 + std::cos(2 * std::numbers::pi * x) - 0.5 * std::sin(4 * std::numbers::pi * x);
        lines << QStringLiteral("X%1=").arg(i) + Common::NumberToText(x)
              << QStringLiteral("Y%1=").arg(i) + Common::NumberToText(y);
    }
    ASSERT_TRUE(QDir().mkpath(TempPath(QStringLiteral("tables"))));
    const QString table = TempPath(QStringLiteral("tables/wave.tf1"));
    Platform::WriteTextLines(table, lines);
    Platform::Script::QueueFileName(table);
    Trigger("N3");

    auto* methods = form_->findChild<QComboBox*>(QStringLiteral("CBoxAproxSelect"));
    auto* index = form_->findChild<QLineEdit*>(QStringLiteral("EdAproxMaxInd"));
    auto* run = form_->findChild<QPushButton*>(QStringLiteral("BtnRunAprox"));
    auto* exportButton = form_->findChild<QToolButton*>(QStringLiteral("BitBtnExportSpectr"));
    methods->setCurrentIndex(4);
    Q_EMIT methods->activated(4);
    index->setText(QStringLiteral("2"));
    run->click();
    ASSERT_EQ(MainData::LastMethodKind, 2);

    const QString path = TempPath(QStringLiteral("wave.txt"));
    Platform::Script::QueueFileName(TempPath(QStringLiteral("wave")));
    exportButton->click();
    const QStringList written =
        TestSupport::Decode1251(TestSupport::ReadBytes(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(written.size(), 5);  // four lines, each ended by CR LF
    EXPECT_EQ(written[0], QStringLiteral("// Спектр (Cn, Pn) по данным файла : wave.tf1"));
    for (int k = 0; k <= 2; ++k) {
        const Common::TFourierTerm& term = MainData::FourierCoeffs[static_cast<std::size_t>(k)];
        EXPECT_EQ(written[k + 1], QStringLiteral("  ") + Common::NumberToText(term.Cn) +
                                      QStringLiteral("\t  ") + Common::NumberToText(term.Pn));
    }
    EXPECT_EQ(written[1], QStringLiteral("  3\t  0"));
    EXPECT_TRUE(Platform::Script::Messages().empty());

    methods->setCurrentIndex(0);
    Q_EMIT methods->activated(0);
    run->click();
    ASSERT_EQ(MainData::LastMethodKind, 1);
    Platform::Script::Reset();
    exportButton->click();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Text,
              QStringLiteral("ВНАЧАЛЕ ВЫПОЛНИТЕ АППРОКСИМАЦИЮ\r\nПО МЕТОДУ ФУРЬЕ ..."));
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());
}

// A file from a machine with the other decimal separator, with one value that is no number at
// all: the load ends with errors, and "Сохранить" must not put its zero over the file unasked.
TEST_F(FileCommandsTest, SaveAfterALoadWithErrorsAsksForTheNameFirst) {
    const QByteArray original =
        "PROGRAMM=TABLIX02\r\nPROJECT=probe\r\nX0=0.5\r\nY0=1.25\r\nX1=1\r\nY1=2,5.0\r\n"
        "X2=1.5\r\nY2=-3e-1\r\n";
    const QString path = Write(QStringLiteral("probe.tf1"), original);
    Open(path);
    EXPECT_EQ(LastClosing(), LoadWithErrors);
    ASSERT_EQ(MainData::TabFun.size(), 3u);
    EXPECT_EQ(MainData::TabFun[1].Y, 0.0);

    // Save opens the save dialog with the file's name proposed; cancelled, nothing is written.
    Platform::Script::Reset();
    Platform::Script::QueueFileCancel();
    Trigger("N4");
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
    EXPECT_TRUE(Platform::Script::FileDialogs()[0].SaveMode);
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, QStringLiteral("СОХРАНИТЬ КАК ..."));
    EXPECT_EQ(Platform::Script::FileDialogs()[0].FileName, path);
    EXPECT_EQ(TestSupport::ReadBytes(path), original);

    // The same name kept: the overwrite question follows, and No writes nothing.
    Platform::Script::Reset();
    Platform::Script::QueueFileName(path);
    Platform::Script::QueueAnswer(Platform::TMsgResult::No);
    Trigger("N4");
    EXPECT_EQ(OnlyMessage(),
              QStringLiteral("ФАЙЛ: probe.tf1\r\nУЖЕ СУЩЕСТВУЕТ\r\nПЕРЕЗАПИСАТЬ ЭТОТ ФАЙЛ ?"));
    EXPECT_EQ(TestSupport::ReadBytes(path), original);
    EXPECT_EQ(LastClosing(), LoadWithErrors);

    // Yes: the user chose to write the table as it stands, with the regional separator.
    Platform::Script::QueueFileName(path);
    Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
    Trigger("N4");
    EXPECT_EQ(TestSupport::ReadBytes(path),
              "PROGRAMM=TABLIX02\r\nPROJECT=probe\r\nX0=0,5\r\nY0=1,25\r\nX1=1\r\nY1=0\r\n"
              "X2=1,5\r\nY2=-0,3\r\n");
    EXPECT_EQ(LastClosing(), SaveDone);

    // Saved, the table holds its file again: Save writes at once.
    Platform::Script::Reset();
    PointGrid()->TypeIntoCell(2, 2, "4", true);
    Trigger("N4");
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());
    EXPECT_TRUE(TestSupport::ReadBytes(path).contains("\r\nY1=4\r\n"));

    // A load with errors, then a complete one: Save writes at once as well.
    const QString clean = Write(QStringLiteral("clean.tf1"),
                                "PROGRAMM=TABLIX02\r\nPROJECT=\r\nX0=1\r\nY0=1\r\nX1=2\r\nY1=2\r\n"
                                "X2=3\r\nY2=3\r\n");
    Open(Write(QStringLiteral("broken.tf1"),
               "PROGRAMM=TABLIX02\r\nPROJECT=\r\nX0=1\r\nY0=x\r\n"
               "X1=2\r\nY1=2\r\nX2=3\r\nY2=3\r\n"));
    Open(clean);
    EXPECT_EQ(LastClosing(), LoadDone);
    Platform::Script::Reset();
    Trigger("N4");
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());
    EXPECT_EQ(LastClosing(), SaveDone);
}

// Files written where "." is the decimal separator, read under ",".
TEST_F(FileCommandsTest, FilesWithTheOtherDecimalSeparatorLoadAndImportWhole) {
    const QString path = Write(QStringLiteral("english.tf1"),
                               "PROGRAMM=TABLIX02\r\nPROJECT=english\r\nX0=0.1\r\nY0=-2.5e-3\r\n"
                               "X1=1\r\nY1=.75\r\nX2=12.5\r\nY2=1E3\r\n");
    Open(path);
    EXPECT_EQ(LastClosing(), LoadDone);
    const std::vector<Common::TPointXY> expected{{0.1, -2.5e-3}, {1, 0.75}, {12.5, 1000}};
    ASSERT_EQ(MainData::TabFun.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(MainData::TabFun[n].X, expected[n].X) << n;
        EXPECT_EQ(MainData::TabFun[n].Y, expected[n].Y) << n;
    }
    // The cells show the file's spelling with the regional separator.
    EXPECT_EQ(Cells(PointGrid(), 1), (QStringList{"0,1", "1", "12,5"}));
    EXPECT_EQ(Cells(PointGrid(), 2), (QStringList{"-2,5e-3", ",75", "1E3"}));
    EXPECT_TRUE(Platform::Script::Messages().empty());

    // Saved, the file has the regional separator.
    Trigger("N4");
    EXPECT_EQ(TestSupport::ReadBytes(path),
              "PROGRAMM=TABLIX02\r\nPROJECT=english\r\nX0=0,1\r\nY0=-0,0025\r\nX1=1\r\n"
              "Y1=0,75\r\nX2=12,5\r\nY2=1000\r\n");

    // Typing into the grid takes the "." as well, shown as the regional separator.
    PointGrid()->TypeIntoCell(1, 2, "7.5", true);
    EXPECT_EQ(MainData::TabFun[1].X, 7.5);
    EXPECT_EQ(PointGrid()->Cell(1, 2), QStringLiteral("7,5"));
    EXPECT_TRUE(Platform::Script::Messages().empty());

    // An import, with a comma as the column separator: it splits the columns first.
    Import(Write(QStringLiteral("english.txt"), "0.5,1.5\r\n1,2.25,9\r\n1.5,3\r\n"),
           ImportDialog01::OtherItem, QStringLiteral(","));
    EXPECT_EQ(LastClosing(), ImportDone);
    EXPECT_EQ(Cells(PointGrid(), 1), (QStringList{"0,5", "1", "1,5"}));
    EXPECT_EQ(Cells(PointGrid(), 2), (QStringList{"1,5", "2,25", "3"}));
}

// A text quoted in a journal line shows the characters that would show as nothing by their
// codes (a NUL, a C1 control byte, DEL); the grid's ERR[...] cell keeps the text as it is.
TEST_F(FileCommandsTest, QuotedTextsInTheJournalShowInvisibleCharactersByTheirCodes) {
    // The bytes of a literal, NUL bytes included.
    const auto bytes = []<std::size_t N>(const char(&text)[N]) { return QByteArray(text, N - 1); };
    Open(Write(QStringLiteral("odd.tf1"),
               bytes("PROGRAMM=TABLIX02\r\nPROJECT=p\r\nX0=1\x00"
                     "2\r\nY0=\x98\r\nZ\x7F=1\r\nX1=2\r\nY1=3\r\nX2=4\r\nY2=5\r\n")));
    const QStringList loaded = Journal();
    EXPECT_TRUE(
        loaded.contains(QStringLiteral("СОБЫТИЕ: Текст [1\\x002] не является цифрой. "
                                       "ДЕЙСТВИЕ: Для точки 0 присвоено значение X "
                                       "равное НОЛЬ.")));
    EXPECT_TRUE(
        loaded.contains(QStringLiteral("СОБЫТИЕ: Текст [\\x98] не является цифрой. "
                                       "ДЕЙСТВИЕ: Для точки 0 присвоено значение Y "
                                       "равное НОЛЬ.")));
    EXPECT_TRUE(
        loaded.contains(QStringLiteral("СОБЫТИЕ: Для точки данных [1] ожидались ключи X1 "
                                       "и Y1. Однако анализ обнаружил ключи Z\\x7F и X1. "
                                       "ДЕЙСТВИЕ: Файловая строка № 4 игнорирована.")));
    EXPECT_EQ(PointGrid()->Cell(1, 1), QStringLiteral("ERR[1") + QChar(0) + QStringLiteral("2]"));

    Import(Write(QStringLiteral("odd.txt"), bytes("1\t6\x00"
                                                  "7\r\n2\t3\r\n4\t5\r\n6\t7\r\n")),
           ImportDialog01::TabItem);
    EXPECT_TRUE(
        Journal().contains(QStringLiteral("СОБЫТИЕ: Текст [6\\x007] не является цифрой. "
                                          "ДЕЙСТВИЕ: Строка файла № 0 пропущена.")));
}

// The largest double is written with 15 digits as 1,79769313486232E308, which lies above it; so
// are its nearest neighbours below. Saved, loaded, copied and pasted, such values come back as
// the largest double, with its sign; a value written below it comes back as written.
TEST_F(FileCommandsTest, TheLargestDoublesSurviveSaveLoadCopyAndPaste) {
    const double largest = std::numeric_limits<double>::max();
    const double below = std::nextafter(largest, 0.0);
    const double fourBelow = 1.797693134862315e308;  // the largest double less four steps
    MainData::TabFun = {{largest, -largest}, {below, -fourBelow}, {-below, 1.79769313486231e308}};
    const QString path = TempPath(QStringLiteral("largest.tf1"));
    SaveAs(path);
    EXPECT_EQ(TestSupport::Decode1251(TestSupport::ReadBytes(path)),
              QStringLiteral("PROGRAMM=TABLIX02\r\nPROJECT=НОВЫЙ ПУСТОЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ "
                             "ФУНКЦИИ\r\n"
                             "X0=1,79769313486232E308\r\nY0=-1,79769313486232E308\r\n"
                             "X1=1,79769313486232E308\r\nY1=-1,79769313486231E308\r\n"
                             "X2=-1,79769313486232E308\r\nY2=1,79769313486231E308\r\n"));

    const auto bits = [](const std::vector<Common::TPointXY>& points) {
        std::vector<std::uint64_t> result;
        for (const Common::TPointXY& p : points) {
            result.push_back(std::bit_cast<std::uint64_t>(p.X));
            result.push_back(std::bit_cast<std::uint64_t>(p.Y));
        }
        return result;
    };
    const std::vector<Common::TPointXY> readBack = {
        {largest, -largest}, {largest, -1.79769313486231e308}, {-largest, 1.79769313486231e308}};
    Trigger("N2");
    Open(path);
    EXPECT_EQ(LastClosing(), LoadDone);
    EXPECT_EQ(bits(MainData::TabFun), bits(readBack));
    EXPECT_EQ(Cells(PointGrid(), 1), (QStringList{"1,79769313486232E308", "1,79769313486232E308",
                                                  "-1,79769313486232E308"}));

    // Copied, and pasted into a new table, whose three points they replace.
    Trigger("N36");
    EXPECT_EQ(Platform::ClipboardText(),
              QStringLiteral("1,79769313486232E308\t-1,79769313486232E308\n"
                             "1,79769313486232E308\t-1,79769313486231E308\n"
                             "-1,79769313486232E308\t1,79769313486231E308\n"));
    Trigger("N2");
    PointGrid()->SetCurrentCell(1, 3);
    Trigger("N37");
    EXPECT_EQ(bits(MainData::TabFun), bits(readBack));
    EXPECT_EQ(LastClosing(), QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ВСТАВКИ ТОЧЕК"));
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

// OK in the import dialog, then the file choice cancelled or a file that cannot be read: the
// table the user typed stays, and so does its sort flag.
TEST_F(FileCommandsTest, AnImportWithoutAReadableFileLeavesTheTable) {
    PointGrid()->TypeIntoCell(2, 1, "7", true);
    PointGrid()->TypeIntoCell(1, 3, "0,5", true);  // X 1, 2, 0,5: unsorted
    Find<QLineEdit>("EdProjectDesc")->setText(QStringLiteral("мой опыт"));
    ASSERT_TRUE(IndicatorYellow());
    const QStringList journal = Journal();
    const QString title = form_->windowTitle();
    const auto expectTableKept = [&] {
        EXPECT_EQ(Cells(PointGrid(), 1), (QStringList{"1", "2", "0,5"}));
        EXPECT_EQ(Cells(PointGrid(), 2), (QStringList{"7", "0", "0"}));
        EXPECT_EQ(MainData::TabFun.size(), 3u);
        EXPECT_EQ(MainData::TabFun[0].Y, 7.0);
        EXPECT_EQ(MainData::TabFun[2].X, 0.5);
        EXPECT_EQ(Description(), QStringLiteral("мой опыт"));
        EXPECT_EQ(form_->windowTitle(), title);
        EXPECT_EQ(MainData::NeedSortFlag, 1);
        EXPECT_TRUE(IndicatorYellow());
    };

    // (The typed table is let go at the question before each import.)
    Import(QString(), ImportDialog01::TabItem);
    expectTableKept();
    EXPECT_EQ(Journal(), journal);
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Buttons, Platform::TMsgButtons::SaveDiscardCancel);

    Platform::Script::Reset();
    const QString missing = TempPath(QStringLiteral("missing.txt"));
    Import(missing, ImportDialog01::TabItem);
    expectTableKept();
    ASSERT_EQ(Platform::Script::Messages().size(), 2u);
    EXPECT_EQ(Platform::Script::Messages()[1].Text, QStringLiteral("Не удалось прочитать файл \"") +
                                                        missing +
                                                        QStringLiteral("\".\r\nФайл не найден."));
    // The import's block closes as failed.
    ASSERT_GT(Journal().size(), journal.size() + 2);
    EXPECT_EQ(Journal().mid(Journal().size() - 3, 2),
              (QStringList{QStringLiteral("ИМПОРТ ФАЙЛА: ") + missing,
                           QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ")}));
}

// The import sets the sort flag from the imported points: an unsorted import makes the
// approximation ask for sorting first, and a sorted one after it runs.
TEST_F(FileCommandsTest, AnImportSetsTheSortFlagFromItsPoints) {
    ASSERT_FALSE(IndicatorYellow());
    Import(Write(QStringLiteral("unsorted.txt"), "0\t1\r\n0,3\t2\r\n0,1\t3\r\n0,2\t4\r\n"),
           ImportDialog01::TabItem);
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    EXPECT_TRUE(IndicatorYellow());
    Platform::Script::Reset();
    const QStringList journal = Journal();
    Approximate(4, "2");  // Fourier
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Отсортировать таблицу по X и аппроксимировать?"));
    EXPECT_EQ(Journal(), journal);  // not answered: nothing sorted, nothing run

    Import(Write(QStringLiteral("sorted.txt"), "0\t1\r\n0,1\t3\r\n0,2\t4\r\n0,3\t2\r\n"),
           ImportDialog01::TabItem);
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_FALSE(IndicatorYellow());
    Approximate(4, "1");
    EXPECT_EQ(LastClosing(), AproxDone);
}

// A load discards the result of the last run: no number of it stays on the editor page.
TEST_F(FileCommandsTest, ALoadEmptiesTheRelativeErrorWithTheRestOfTheResult) {
    Approximate(0, "1");
    ASSERT_EQ(LastClosing(), AproxDone);
    const auto* relative = Find<Platform::TStaticText>("STxtRelativError");
    ASSERT_FALSE(relative->text().trimmed().isEmpty());
    Open(Write(
        QStringLiteral("next.tf1"),
        "PROGRAMM=TABLIX02\r\nPROJECT=next\r\nX0=1\r\nY0=2\r\nX1=2\r\nY1=3\r\nX2=3\r\nY2=5\r\n"));
    ASSERT_EQ(LastClosing(), LoadDone);
    EXPECT_EQ(MainData::LastMethodKind, -1);
    EXPECT_TRUE(relative->text().isEmpty());
}

// After an import the plots start empty, as after a table file load: the new points get their
// own scale.
TEST_F(FileCommandsTest, AnImportClearsThePlots) {
    Import(Write(QStringLiteral("line.txt"), "1\t2\r\n2\t4\r\n3\t6\r\n4\t8\r\n"),
           ImportDialog01::TabItem);
    Approximate(0, "1");
    ASSERT_EQ(LastClosing(), AproxDone);
    Find<QPushButton>("BtnShowAllBasis")->click();
    for (const auto* plot : {ShowGraph01::GraphFunc.get(), ShowGraph01::GraphSpectr.get(),
                             ShowGraph01::GraphBasis.get()}) {
        ASSERT_TRUE(plot->IsScaled());
    }

    Import(Write(QStringLiteral("far.txt"), "1000\t-5\r\n2000\t-6\r\n3000\t-7\r\n"),
           ImportDialog01::TabItem);
    for (const auto* plot : {ShowGraph01::GraphFunc.get(), ShowGraph01::GraphSpectr.get(),
                             ShowGraph01::GraphBasis.get()}) {
        EXPECT_FALSE(plot->IsScaled());
    }
    // The results stay, as after any import.
    EXPECT_EQ(MainData::LastMethodKind, 1);
}

TEST_F(FileCommandsTest, AByteOrderMarkBeforeAnImportIsIgnored) {
    Import(Write(QStringLiteral("utf8.txt"),
                 "\xEF\xBB\xBF"
                 "1,5\t2\r\n3\t4\r\n5\t6\r\n"),
           ImportDialog01::TabItem);
    EXPECT_EQ(LastClosing(), ImportDone);
    EXPECT_EQ(Cells(PointGrid(), 1), (QStringList{"1,5", "3", "5"}));
    ASSERT_EQ(MainData::TabFun.size(), 3u);
    EXPECT_EQ(MainData::TabFun[0].X, 1.5);
    EXPECT_EQ(MainData::TabFun[0].Y, 2.0);
}

// A megabyte-long description: the box holds its first 32,767 characters, the journal names the
// whole length, and Save will not cut the file's description unasked.
TEST_F(FileCommandsTest, AMegabyteDescriptionIsCutToWhatTheBoxHolds) {
    QByteArray bytes = "PROGRAMM=TABLIX02\r\nPROJECT=";
    bytes += QByteArray(1'000'000, '\xE4');  // "д"
    bytes += "\r\nX0=1\r\nY0=2\r\nX1=3\r\nY1=4\r\nX2=5\r\nY2=6\r\n";
    const QString path = Write(QStringLiteral("long.tf1"), bytes);
    Open(path);

    EXPECT_EQ(Description(), QString(32767, QChar(0x0434)));
    const QStringList journal = Journal();
    ASSERT_GE(journal.size(), 5);
    EXPECT_EQ(journal[journal.size() - 3],
              QStringLiteral("СОБЫТИЕ: Описание проекта длиной 1000000 символов длиннее "
                             "допустимых 32767. ДЕЙСТВИЕ: Оставлены первые 32767 символов."));
    EXPECT_EQ(LastClosing(), LoadDone);
    EXPECT_EQ(Cells(PointGrid(), 2), (QStringList{"2", "4", "6"}));

    Platform::Script::QueueFileCancel();
    Trigger("N4");
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 2u);
    EXPECT_EQ(Platform::Script::FileDialogs()[1].FileName, path);
    EXPECT_EQ(TestSupport::ReadBytes(path), bytes);
}

// A folder of its own small file system, mounted for one test; where the test may not mount,
// Mounted() is false.
class TSmallDisk {
public:
    TSmallDisk(const QString& folder, bool readOnly) : folder_(QFile::encodeName(folder)) {
        mounted_ = QDir().mkpath(folder) && mount("tmpfs", folder_.constData(), "tmpfs",
                                                  readOnly ? MS_RDONLY : 0, "size=16k") == 0;
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;
    ~TSmallDisk() {
        if (mounted_) umount2(folder_.constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// The error report names the path and the system's reason for a save that fails.
TEST_F(FileCommandsTest, AFailedSaveNamesTheRealReason) {
    const QString missing = TempPath(QStringLiteral("gone/probe.tf1"));
    SaveAs(missing);
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Не удалось записать файл \"") + missing +
                                 QStringLiteral("\".\r\nПапка \"") +
                                 TempPath(QStringLiteral("gone/")) +
                                 QStringLiteral("\" не найдена."));

    Platform::Script::Reset();
    SaveAs(QStringLiteral("/sys/probe.tf1"));
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Не удалось записать файл \"/sys/probe.tf1\".\r\n"
                                            "Нет прав доступа к файлу или папке."));

    // Over an existing file beyond the process's file-size limit: the program goes on, and the
    // file keeps its old text.
    const QString path = TempPath(QStringLiteral("probe.tf1"));
    SaveAs(path);
    const QByteArray saved = TestSupport::ReadBytes(path);
    ASSERT_FALSE(saved.isEmpty());
    Trigger("N10");  // one point more: a longer file
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(saved.size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Platform::Script::Reset();
    Trigger("N4");
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Не удалось записать файл \"") + path +
                                 QStringLiteral("\".\r\nФайл слишком велик: превышен допустимый "
                                                "размер файла.\r\nПрежнее содержимое файла не "
                                                "изменено."));
    EXPECT_EQ(TestSupport::ReadBytes(path), saved);

    // A full disk and a read-only one, where the test may mount them.
    QStringList lines;
    for (int n = 0; n < 2000; ++n) lines.append(QStringLiteral("%1\t%2").arg(n).arg(n * n));
    Import(Write(QStringLiteral("big.txt"), lines.join(QStringLiteral("\r\n")).toLatin1()),
           ImportDialog01::TabItem);
    ASSERT_EQ(MainData::TabFun.size(), 2000u);
    const TSmallDisk full(TempPath(QStringLiteral("full")), false);
    const TSmallDisk readOnly(TempPath(QStringLiteral("readonly")), true);
    if (!full.Mounted() || !readOnly.Mounted()) GTEST_SKIP() << "no file system can be mounted";
    Platform::Script::Reset();
    SaveAs(TempPath(QStringLiteral("full/big.tf1")));
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Не удалось записать файл \"") +
                                 TempPath(QStringLiteral("full/big.tf1")) +
                                 QStringLiteral("\".\r\nНет свободного места на диске."));
    EXPECT_TRUE(QDir(TempPath(QStringLiteral("full"))).entryList(QDir::Files).isEmpty());
    Platform::Script::Reset();
    SaveAs(TempPath(QStringLiteral("readonly/big.tf1")));
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Не удалось записать файл \"") +
                                 TempPath(QStringLiteral("readonly/big.tf1")) +
                                 QStringLiteral("\".\r\nФайловая система доступна только для "
                                                "чтения."));
}

}  // namespace
