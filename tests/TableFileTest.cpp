// The table-definition file (.tf1): loading with its tolerance and its journal report, saving,
// and the Open, Save and Save as commands.

#include <QDir>
#include <QFile>

#include "TableFixture.h"
#include "common/NumberText.h"
#include "platform/ErrorReport.h"
#include "platform/TextFiles.h"

namespace {

using TestSupport::TPoints;

// A load's journal block closes with one of the next three lines: done when nothing was reported,
// refused when the old table stays, with errors when the file was taken but some of its keys or
// values were reported.
const QString LoadDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА");
const QString LoadRefused = QStringLiteral("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ");
const QString LoadWithErrors = QStringLiteral("ОПЕРАЦИЯ ЗАГРУЗКИ ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");
const QString SaveDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ СОХРАНЕНИЯ ФАЙЛА");
// Key faults and value faults are counted apart. Both summary texts end just before the count, so
// a test appends the number it expects, and a load with both kinds of fault reports both lines,
// keys first.
const QString KeysSummary = QStringLiteral(
    "ЗАГРУЖЕНЫ НЕ ВСЕ ТОЧКИ (X,Y).  ПРИЧИНА: Некорректны строки файла в количестве = ");
const QString ValuesSummary =
    QStringLiteral("ОБНАРУЖЕНЫ ОШИБКИ В ТЕКСТЕ ЗНАЧЕНИЙ X ИЛИ Y.  Общее число ошибок = ");
// Holds "=" and letters outside ASCII on purpose: the text must be split from its key at the first
// "=" alone, and must come through the 1251 encoding unchanged.
const QString Description = QStringLiteral("Опыт №3: напряжение=f(t)");

// Bytes of a literal, NUL bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, hence N - 1. The length has to be passed: a QByteArray
    // made from the pointer alone would end at the first NUL, and the binary cases would be cut
    // short.
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// The lines of a well-formed file of the points, written under the current separator.
QStringList FileOf(const TPoints& points, const QString& description = Description) {
    QStringList lines{QStringLiteral("PROGRAMM=TABLIX02"),
                      QStringLiteral("PROJECT=") + description};
    for (std::size_t n = 0; n < points.size(); ++n) {
        lines.append(QStringLiteral("X%1=").arg(n) + Common::NumberToText(points[n].first));
        lines.append(QStringLiteral("Y%1=").arg(n) + Common::NumberToText(points[n].second));
    }
    return lines;
}

// Runs the load and save commands on a known table of four points, with scripted dialogs in place
// of real ones. A test queues the answers first, runs the command, then compares the table, the
// grid, the journal and the shown boxes.
class TableFileTest : public TestSupport::TTableTest {
protected:
    void SetUp() override {
        TTableTest::SetUp();
        // Four points that the files under test do not contain, so a refused load that touched the
        // table would show.
        SetTable({{5, 50}, {6, 60}, {7, 70}, {8, 80}});
        // Stand for results of an earlier approximation. A load that takes the file sets both to
        // -1, and a refused one leaves them, so the values here must differ from -1.
        MainData::LastMethodKind = 2;
        MainData::LastFuncType = 101;
    }

    // Loads through "Загрузить (Open)", as the window runs the command.
    void Open(const QString& path) {
        // The name has to be queued before the command runs, because the dialog takes its answer
        // while it is open. With nothing queued the dialog ends as cancelled, which some tests
        // below rely on.
        Platform::Script::QueueFileName(path);
        Platform::RunCommand([this] { GridEditor01::OpenTabFunFile(openDialog_, grid_); });
    }
    void SaveAs(const QString& chosen) {
        Platform::Script::QueueFileName(chosen);
        Platform::RunCommand([this] { GridEditor01::SaveTabFunAs(saveDialog_); });
    }

    // The table, grid, description, file name and title stand as SetUp left them.
    void ExpectTableUnchanged() const {
        EXPECT_EQ(Table(), (TPoints{{5, 50}, {6, 60}, {7, 70}, {8, 80}}));
        // Grid rows read "number|X|Y", the points numbered from 0. They are compared apart from
        // the table because the grid holds texts of its own, which a load can change separately.
        EXPECT_EQ(GridRows(), (QStringList{"0|5|50", "1|6|60", "2|7|70", "3|8|80"}));
        EXPECT_EQ(desc_->text(), GridEditor01::NewTableDescription);
        EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
        EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith(QStringLiteral("NoName")));
    }

    Platform::TFileDialog openDialog_;
    // The true makes it a save dialog. Title and filter are left empty here, and the save command
    // fills them in before showing it, as the tests of the recorded dialogs check.
    Platform::TFileDialog saveDialog_{true, {}, {}, {}, {}};
};

TEST_F(TableFileTest, AWellFormedFileLoadsWithItsDescriptionAndDiscardsTheResults) {
    // Line ends of every kind, a value holding "=", and X descending.
    const QString path = TempPath(QStringLiteral("probe.tf1"));
    // Written as raw bytes, since a helper that writes lines would bring its own line ends. The
    // lone \r after X0=3 must end a line too, or Y0 would become part of X0's value and the pairs
    // would shift.
    TestSupport::WriteBytes(
        path,
        TestSupport::Encode1251(QStringLiteral("PROGRAMM=TABLIX02\r\nPROJECT=") + Description +
                                QStringLiteral("\nX0=3\rY0=-1,5\r\nX1=2\nY1=1E-5\n"
                                               "X2=1,25\r\nY2=0\r\n")));
    // Draws first, so that finding no plot drawn after the load proves it cleared them.
    DrawOnEveryPlot();
    Open(path);

    EXPECT_EQ(Table(), (TPoints{{3, -1.5}, {2, 1e-5}, {1.25, 0}}));
    EXPECT_EQ(GridRows(), (QStringList{"0|3|-1,5", "1|2|1E-5", "2|1,25|0"}));
    EXPECT_EQ(desc_->text(), Description);
    EXPECT_EQ(MainData::TabFunFileName, path);
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get())
                    .endsWith(QStringLiteral("Табличная функция: probe.tf1")));
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    // SetUp left 2 and 101 here: the old results belong to the replaced table and are dropped with
    // it.
    EXPECT_EQ(MainData::LastMethodKind, -1);
    EXPECT_EQ(MainData::LastFuncType, -1);
    EXPECT_FALSE(AnyPlotDrawn());
    EXPECT_EQ(OperationLines(), (QStringList{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path, LoadDone}));
    EXPECT_EQ(panel_->text(), QLatin1Char(' ') + LoadDone);

    // The script records each dialog as it was shown, so the mode, the title and the filter can be
    // checked after the command has ended.
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
    const Platform::Script::TShownFileDialog& shown = Platform::Script::FileDialogs()[0];
    EXPECT_FALSE(shown.SaveMode);
    EXPECT_EQ(shown.Title, QString());
    EXPECT_EQ(shown.Filter,
              QStringLiteral("Таблицы и проекты (*.tf1, *.tfp)|*.tf1;*.tfp|Table Definition "
                             "Function files (*.tf1)|*.tf1|Проект Табликс (*.tfp)|*.tfp"));
    EXPECT_EQ(GridEditor01::OpenFileName, path);
}

// The header is checked before a point is taken: first the number of lines, then the two keys. On
// a fault in either, the table, the description and the last method stay, but the plots have
// already been cleared.
TEST_F(TableFileTest, ARefusedHeaderLeavesTheTableAndOnlyClearsThePlots) {
    const QString lineCount = QStringLiteral(
        "СОБЫТИЕ: Число строк файла меньше минимального числа. ДЕЙСТВИЕ: "
        "Загрузка файла ОТМЕНЕНА.");
    const QString keys = QStringLiteral(
        "СОБЫТИЕ: Некорректны (или отсутствуют) ключи PROGRAMM,PROJECT либо их "
        "значения. ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА.");
    // Three points make 2 + 3 * 2 = 8 lines, the fewest a load accepts. The case cut to seven
    // lines therefore fails on the count, although its header is good.
    const QStringList good = FileOf({{1, 0}, {2, 0}, {3, 0}});
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QString Message;
    };
    auto bytesOf = [](QStringList lines) {
        return TestSupport::Encode1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    QStringList trailingBlank = good;
    // The value of PROGRAMM is compared exactly: one blank after TABLIX02 is enough to refuse the
    // file. PROJECT must likewise match in case and have its "=", while an empty text after the
    // "=" is accepted, as the test of lenient values shows.
    trailingBlank[0] += QLatin1Char(' ');
    QStringList lowerProject = good;
    lowerProject[1] = QStringLiteral("project=x");
    QStringList projectWithoutEquals = good;
    projectWithoutEquals[1] = QStringLiteral("PROJECT");
    // Apart from the two short files, the cases have at least eight lines, so that they reach the
    // check of the keys. The binary one has nine line ends for this reason, and the mark before
    // PROGRAMM makes the first key a different text.
    const TCase cases[] = {
        {"seven lines", bytesOf(good.mid(0, 7)), lineCount},
        {"empty file", QByteArray(), lineCount},
        {"trailing blank", bytesOf(trailingBlank), keys},
        {"byte-order mark", QByteArray("\xEF\xBB\xBF") + bytesOf(good), keys},
        {"PROJECT in lower case", bytesOf(lowerProject), keys},
        {"PROJECT without =", bytesOf(projectWithoutEquals), keys},
        {"binary", Bytes("\x00\x01\xFF\x98\r\n\x00\n\n\n\n\n\n\n\n"), keys},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Report01::OpenJournal();
        const QString path = TempPath(QStringLiteral("refused.tf1"));
        TestSupport::WriteBytes(path, c.Bytes);
        DrawOnEveryPlot();
        Open(path);
        ExpectTableUnchanged();
        // Still the value from SetUp: a refused load does not drop the last results, unlike one
        // that takes the file.
        EXPECT_EQ(MainData::LastMethodKind, 2);
        EXPECT_FALSE(AnyPlotDrawn());
        EXPECT_EQ(OperationLines(),
                  (QStringList{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path, c.Message, LoadRefused}));
    }
}

// A last X without its Y is a line the table lacks: reported as the other key faults are, so that
// the load closes with errors and Save asks for the name. Any other line left over is not.
TEST_F(TableFileTest, ALastXWithoutItsYIsReportedAndOtherExtraLinesAreIgnored) {
    const QString leftOut = QStringLiteral(
        "СОБЫТИЕ: Для точки данных [3] ожидались ключи X3 и Y3. Однако анализ обнаружил в "
        "последней строке файла только ключ X3. ДЕЙСТВИЕ: Файловая строка № 8 игнорирована.");
    const QString blankAtLine4 = QStringLiteral(
        "СОБЫТИЕ: Для точки данных [1] ожидались ключи X1 и Y1. Однако анализ обнаружил ключи  "
        "и X1. ДЕЙСТВИЕ: Файловая строка № 4 игнорирована.");
    const QString nextAtLine9 = QStringLiteral(
        "СОБЫТИЕ: Очередная ошибка ключей при анализе строки файла. ДЕЙСТВИЕ: Файловая строка "
        "№ 9 игнорирована.");
    struct TCase {
        const char* Name;
        QStringList Added;  // after the three pairs
        bool BlankAfterFirstPair;
        TPoints Points;
        QStringList Report;  // between the head and the closing line
    };
    const TPoints three{{1, 2}, {3, 4}, {5, 6}};
    // The table's size comes from the number of lines, (lines - 2) / 2 rounded down. Nine lines
    // give 3 points; the blank and X3 together make ten lines and 4 points, though three pairs are
    // read, so the last point stays 0, 0.
    const TCase cases[] = {
        {"an X without its Y",
         {QStringLiteral("X3=7")},
         false,
         three,
         {leftOut, KeysSummary + QStringLiteral("1")}},
        {"an X after another key fault",
         {QStringLiteral("X3=7")},
         true,
         {{1, 2}, {3, 4}, {5, 6}, {0, 0}},
         {blankAtLine4, nextAtLine9, KeysSummary + QStringLiteral("2")}},
        {"an X key with blanks before it",
         {QStringLiteral(" X3=7")},
         false,
         three,
         {QString(leftOut).replace(QStringLiteral("ключ X3."), QStringLiteral("ключ  X3.")),
          KeysSummary + QStringLiteral("1")}},
        {"a Y after the last pair", {QStringLiteral("Y3=7")}, false, three, {}},
        {"a blank line at the end", {QString()}, false, three, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Report01::OpenJournal();
        // Forgets the dialogs of the case before, so that the counts below are those of one load
        // and one save.
        Platform::Script::Reset();
        QStringList lines = FileOf(three);
        // Index 4 lies between Y0 and X1, which makes the blank line number 4 in the report.
        if (c.BlankAfterFirstPair) lines.insert(4, QString());
        lines += c.Added;
        const QString path = WriteLines(QStringLiteral("extra.tf1"), lines);
        Open(path);
        EXPECT_EQ(Table(), c.Points);
        QStringList expected{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path};
        expected += c.Report;
        expected += c.Report.isEmpty() ? LoadDone : LoadWithErrors;
        EXPECT_EQ(OperationLines(), expected);

        // Save writes over the file only when the load took all of it; otherwise it asks for
        // the name (here cancelled), and the file stays as it was.
        const QByteArray before = TestSupport::ReadBytes(path);
        Platform::RunCommand([this] { GridEditor01::SaveTabFun(saveDialog_); });
        // The first dialog is the one of Open. A second one means Save asked for a name.
        EXPECT_EQ(Platform::Script::FileDialogs().size(), c.Report.isEmpty() ? 1u : 2u);
        // The two sides must agree: with a report the bytes are the same as before, and without
        // one they differ, because Save writes the three pairs and leaves out the extra line.
        EXPECT_EQ(TestSupport::ReadBytes(path) == before, !c.Report.isEmpty());
    }
}

TEST_F(TableFileTest, ABlankLineBetweenPairsCostsOneLineAndTheWalkGoesOn) {
    QStringList lines = FileOf({{1, 2}, {3, 4}, {5, 6}});
    // The walk compares two neighbouring lines. The blank and X1 do not match, so one line is
    // dropped and X1 and Y1 are tried next. Dropping two at once would lose X1 and put the
    // following pairs out of step. Nine lines still give three points.
    lines.insert(4, QString());
    const QString path = WriteLines(QStringLiteral("blank.tf1"), lines);
    Open(path);

    EXPECT_EQ(Table(), (TPoints{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(GridRows(), (QStringList{"0|1|2", "1|3|4", "2|5|6"}));
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path,
                           QStringLiteral("СОБЫТИЕ: Для точки данных [1] ожидались ключи X1 и Y1. "
                                          "Однако анализ обнаружил ключи  и X1. ДЕЙСТВИЕ: "
                                          "Файловая строка № 4 игнорирована."),
                           KeysSummary + QStringLiteral("1"), LoadWithErrors}));
    EXPECT_EQ(MainData::TabFunFileName, path);
}

TEST_F(TableFileTest, KeysInLowerCaseFailEveryPairButTheFileIsTaken) {
    QStringList lines = FileOf({{1, 2}, {3, 4}, {5, 6}});
    // Starts at 2 to leave the header as it is, as a header in lower case would refuse the whole
    // file.
    for (int i = 2; i < lines.size(); ++i) lines[i][0] = lines[i][0].toLower();
    const QString path = WriteLines(QStringLiteral("lower.tf1"), lines);
    DrawOnEveryPlot();
    Open(path);

    // The points keep the zeros they were created with, while their grid cells stay empty: an
    // unread point can be told from one whose value is 0.
    EXPECT_EQ(Table(), (TPoints{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(GridRows(), (QStringList{"0||", "1||", "2||"}));
    QStringList expected{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path,
                         QStringLiteral("СОБЫТИЕ: Для точки данных [0] ожидались ключи X0 и Y0. "
                                        "Однако анализ обнаружил ключи x0 и y0. ДЕЙСТВИЕ: "
                                        "Файловая строка № 2 игнорирована.")};
    for (int line = 3; line <= 6; ++line) {
        expected.append(QStringLiteral("СОБЫТИЕ: Очередная ошибка ключей при анализе строки "
                                       "файла. ДЕЙСТВИЕ: Файловая строка № %1 игнорирована.")
                            .arg(line));
    }
    expected << KeysSummary + QStringLiteral("5") << LoadWithErrors;
    EXPECT_EQ(OperationLines(), expected);
    EXPECT_EQ(MainData::TabFunFileName, path);
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith(QStringLiteral("lower.tf1")));
    EXPECT_EQ(MainData::LastMethodKind, -1);
    EXPECT_FALSE(AnyPlotDrawn());
}

TEST_F(TableFileTest, ValueTextsAreReadLeniently) {
    // 1.5 from a machine with the other separator, blanks around a value, keys with other digits.
    const QString path =
        WriteLines(QStringLiteral("values.tf1"),
                   {QStringLiteral("PROGRAMM=TABLIX02"), QStringLiteral("PROJECT="),
                    QStringLiteral("X0=1.5"), QStringLiteral("Y0=-2"), QStringLiteral("X7= 1,5 "),
                    QStringLiteral("Y7=3e2"), QStringLiteral(" X2=4"), QStringLiteral("\tY2=abc")});
    Open(path);

    // The separator in use here is the comma, yet 1.5 is read as 1.5 as well. The text abc is no
    // number and gives 0, with its point kept.
    EXPECT_EQ(Table(), (TPoints{{1.5, -2}, {1.5, 300}, {4, 0}}));
    // The grid keeps the file's own text where it is readable, blanks and 3e2 included, but shows
    // the point of 1.5 as the current comma. An unreadable text is shown inside ERR[...].
    EXPECT_EQ(GridRows(), (QStringList{"0|1,5|-2", "1| 1,5 |3e2", "2|4|ERR[abc]"}));
    EXPECT_EQ(desc_->text(), QString());
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path,
                           QStringLiteral("СОБЫТИЕ: Текст [abc] не является цифрой. ДЕЙСТВИЕ: Для "
                                          "точки 2 присвоено значение Y равное НОЛЬ."),
                           ValuesSummary + QStringLiteral("1"), LoadWithErrors}));

    // After a load with errors Save asks for the name, proposing the file's own, and asks before
    // writing over it; it writes the table's numbers, not the texts of the grid.
    Platform::Script::QueueFileName(path);
    // Two answers for one command: the name for the dialog, then Yes for the question about the
    // existing file.
    Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
    Platform::RunCommand([this] { GridEditor01::SaveTabFun(saveDialog_); });
    // One dialog is from the load, the other from Save.
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 2u);
    EXPECT_TRUE(Platform::Script::FileDialogs()[1].SaveMode);
    EXPECT_EQ(Platform::Script::FileDialogs()[1].FileName, path);
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Text,
              QStringLiteral("ФАЙЛ: values.tf1\r\nУЖЕ СУЩЕСТВУЕТ\r\nПЕРЕЗАПИСАТЬ ЭТОТ ФАЙЛ ?"));
    const QStringList saved =
        TestSupport::Decode1251(TestSupport::ReadBytes(path)).split(QStringLiteral("\r\n"));
    // Skips the two header lines. The keys are numbered anew from 0, so X7 comes back as X1, and
    // abc is now a plain 0.
    EXPECT_EQ(saved.mid(2, 6),
              (QStringList{"X0=1,5", "Y0=-2", "X1=1,5", "Y1=300", "X2=4", "Y2=0"}));

    // Saved by the user's choice, the table holds its file: Save writes at once.
    Platform::RunCommand([this] { GridEditor01::SaveTabFun(saveDialog_); });
    // Still two: the save above ended the state in which Save has to ask.
    EXPECT_EQ(Platform::Script::FileDialogs().size(), 2u);
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ") + path, SaveDone}));
}

TEST_F(TableFileTest, KeyAndValueFaultsAreCountedTogether) {
    QStringList lines = FileOf({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    lines[5] = QStringLiteral("Z1=4");  // Y1 lost: the pair 1 and its X are skipped
    lines[9] = QStringLiteral("Y3=x");
    Open(WriteLines(QStringLiteral("mixed.tf1"), lines));
    // X1 Z1 fails, Z1 X2 fails, then X2 Y2 and X3 Y3 are read as points 1 and 2.
    EXPECT_EQ(Table(), (TPoints{{1, 2}, {5, 6}, {7, 0}, {0, 0}}));
    // Ten lines make four points, but two pairs of lines failed and only three pairs were read, so
    // row 3 stays empty. A faulty value costs its number alone, while a faulty key costs the pair.
    EXPECT_EQ(GridRows(), (QStringList{"0|1|2", "1|5|6", "2|7|ERR[x]", "3||"}));
    const QStringList report = OperationLines();
    ASSERT_GE(report.size(), 3);
    EXPECT_EQ(report.mid(report.size() - 3),
              (QStringList{KeysSummary + QStringLiteral("2"), ValuesSummary + QStringLiteral("1"),
                           LoadWithErrors}));
}

TEST_F(TableFileTest, AFileAtThePointLimitLoadsAndOneBeyondIsRefused) {
    // Line numbers and error counts of such a file pass 16 bits; the last point still lands in
    // its place.
    TPoints full(Common::MaxTabFunPoints);
    // X of the last point is 65534 * 0.5 = 32767, which the grid check below looks for.
    for (int n = 0; n < Common::MaxTabFunPoints; ++n) full[n] = {n * 0.5, -n};
    QStringList lines = FileOf(full);
    const QString fullPath = WriteLines(QStringLiteral("full.tf1"), lines);
    // One pair more gives 65536 points, one over the limit of 65535. Both lines are taken off
    // again further down.
    lines << QStringLiteral("X65535=1") << QStringLiteral("Y65535=1");
    const QString beyondPath = WriteLines(QStringLiteral("beyond.tf1"), lines);

    // The file that is refused goes first, while the table from SetUp is still there to be
    // compared.
    Open(beyondPath);
    ExpectTableUnchanged();
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + beyondPath,
                           QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального "
                                          "числа 65535. ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА."),
                           LoadRefused}));

    Open(fullPath);
    EXPECT_EQ(Table(), full);
    // Row 0 of the grid is its heading, so point n is in row n + 1 and the last point, 65534, in
    // row 65535.
    EXPECT_EQ(grid_->RowCount(), Common::MaxTabFunPoints + 1);
    EXPECT_EQ(grid_->Cell(0, Common::MaxTabFunPoints), QStringLiteral("65534"));
    EXPECT_EQ(grid_->Cell(1, Common::MaxTabFunPoints), QStringLiteral("32767"));
    EXPECT_EQ(OperationLines().last(), LoadDone);

    // The last key wrong: the journal numbers the line past 65535 correctly.
    lines.removeLast();
    // With the added pair gone the last line is Y65534, at index 3 + 2 * 65534 = 131071. The
    // report names the first line of the failed pair, 131070. The line with Z is then left over,
    // and as it is no X the count stays 1.
    lines.removeLast();
    lines.last() = QStringLiteral("Z65534=1");
    Open(WriteLines(QStringLiteral("wrong.tf1"), lines));
    EXPECT_EQ(MainData::TabFun.back().X, 0.0);
    EXPECT_EQ(
        OperationLines().mid(1),
        (QStringList{QStringLiteral("СОБЫТИЕ: Для точки данных [65534] ожидались ключи X65534 "
                                    "и Y65534. Однако анализ обнаружил ключи X65534 и Z65534. "
                                    "ДЕЙСТВИЕ: Файловая строка № 131070 игнорирована."),
                     KeysSummary + QStringLiteral("1"), LoadWithErrors}));
}

TEST_F(TableFileTest, HostileContentLoadsWithErrorsAndKeepsTheTableWhole) {
    // NUL bytes, bytes outside the text range, a number beyond the double range, and lines of
    // megabytes, which the journal and the grid quote only in part.
    QByteArray bytes = Bytes("PROGRAMM=TABLIX02\r\nPROJECT=\x00\xFF\x98\r\n");
    // Each piece with a NUL goes through Bytes, which keeps it. The pieces below have none, so
    // plain literals do.
    bytes += Bytes("X0=\x00\x01\r\nY0=1e400\r\n");
    bytes += "X1=" + QByteArray(4 * 1024 * 1024, '9') + "\r\n";
    bytes += "Y1=" + QByteArray(3 * 1024 * 1024, 'q') + "\r";
    // Megabytes of blanks before the 2 are skipped like a single one: the value is read as 2. The
    // byte C0 is a letter in the 1251 encoding, so Y2 is a text and not a number.
    bytes += "X2=" + QByteArray(2 * 1024 * 1024, ' ') + "2 \nY2=\xC0\n";
    const QString path = TempPath(QStringLiteral("hostile.tf1"));
    TestSupport::WriteBytes(path, bytes);
    Open(path);

    EXPECT_EQ(Table(), (TPoints{{0, 0}, {0, 0}, {2, 0}}));
    EXPECT_EQ(grid_->RowCount(), 4);
    const QString nines(GridEditor01::MaxQuotedTextLength, QLatin1Char('9'));
    // A number beyond the range of a double counts as unreadable and gives 0, so no infinity gets
    // into the table.
    EXPECT_EQ(grid_->Cell(2, 1), QStringLiteral("ERR[1e400]"));
    EXPECT_EQ(grid_->Cell(1, 2), QStringLiteral("ERR[") + nines + QStringLiteral("...]"));
    EXPECT_EQ(grid_->Cell(1, 3), QStringLiteral("2"));
    const QStringList report = OperationLines();
    // The opening line, five value faults, the summary and the closing line. The faults are X0,
    // Y0, X1, Y1 and Y2, which puts X1 of point 1 at index 3.
    ASSERT_EQ(report.size(), 8);
    EXPECT_EQ(report[3], QStringLiteral("СОБЫТИЕ: Текст [") + nines +
                             QStringLiteral("...] не является цифрой. ДЕЙСТВИЕ: Для точки 1 "
                                            "присвоено значение X равное НОЛЬ."));
    EXPECT_EQ(report.mid(6), (QStringList{ValuesSummary + QStringLiteral("5"), LoadWithErrors}));
}

TEST_F(TableFileTest, AHugeKeyIsQuotedInPartInTheKeyError) {
    // A key of megabytes, and a project description longer than the table holds.
    QString description(40000, QLatin1Char('d'));
    // Marks the last character that is kept. If the cut were one character off, the text would not
    // end with "!".
    description[GridEditor01::MaxDescriptionLength - 1] = QLatin1Char('!');
    QStringList lines = FileOf({{1, 2}, {3, 4}, {5, 6}, {7, 8}}, description);
    // Index 4 is the key X1. The huge key with Y1 fails, then Y1 with X2 fails, and the walk is in
    // step again at X2: two faults, and the last of the four points stays 0, 0.
    lines[4] = QString(2 * 1024 * 1024, QLatin1Char('A')) + QStringLiteral("=3");
    const QString path = WriteLines(QStringLiteral("hugekey.tf1"), lines);
    Open(path);

    EXPECT_EQ(Table(), (TPoints{{1, 2}, {5, 6}, {7, 8}, {0, 0}}));
    const QString kept = description.left(32767);
    ASSERT_EQ(kept.size(), 32767);
    EXPECT_TRUE(kept.endsWith(QLatin1Char('!')));
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 32767 characters.
    EXPECT_TRUE(desc_->text() == kept);
    const QStringList report = OperationLines();
    ASSERT_EQ(report.size(), 6);
    EXPECT_EQ(report[1], QStringLiteral("СОБЫТИЕ: Описание проекта длиной 40000 символов длиннее "
                                        "допустимых 32767. ДЕЙСТВИЕ: Оставлены первые 32767 "
                                        "символов."));
    EXPECT_EQ(report[2], QStringLiteral("СОБЫТИЕ: Для точки данных [1] ожидались ключи X1 и Y1. "
                                        "Однако анализ обнаружил ключи ") +
                             QString(GridEditor01::MaxQuotedTextLength, QLatin1Char('A')) +
                             QStringLiteral("... и Y1. ДЕЙСТВИЕ: Файловая строка № 4 "
                                            "игнорирована."));

    // Saved elsewhere, the description is the part kept.
    GridEditor01::SaveTabFunTF1(TempPath(QStringLiteral("again.tf1")));
    const QString saved =
        TestSupport::Decode1251(TestSupport::ReadBytes(TempPath(QStringLiteral("again.tf1"))));
    // The text up to X0 is part of the check: it shows that the description ends where it was cut
    // and that the next line starts properly.
    EXPECT_TRUE(saved.contains(QStringLiteral("PROJECT=") + kept + QStringLiteral("\r\nX0=1")));
}

// A file that cannot be read, or a folder: the block closes as refused, the general error report
// says why, and the table and the plots stay as they were.
TEST_F(TableFileTest, AFileThatCannotBeReadGoesToTheErrorReport) {
    const struct {
        QString Path;
        QString Reason;
    } cases[] = {
        {TempPath(QStringLiteral("missing.tf1")), QStringLiteral("Файл не найден.")},
        {TempPath(QString()), QStringLiteral("Это папка, а не файл.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        Report01::OpenJournal();
        Platform::Script::Reset();
        DrawOnEveryPlot();
        Open(c.Path);
        ExpectTableUnchanged();
        // The file is read before the plots are cleared. This differs from a refused header, where
        // the reading succeeded and the plots are gone.
        EXPECT_TRUE(AnyPlotDrawn());
        EXPECT_EQ(OperationLines(),
                  (QStringList{QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + c.Path, LoadRefused}));
        // The reason goes to the box, not to the journal, which has just the opening and the
        // closing line.
        ASSERT_EQ(Platform::Script::Messages().size(), 1u);
        EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
        EXPECT_EQ(Platform::Script::Messages()[0].Text,
                  QStringLiteral("Не удалось прочитать файл \"") + c.Path +
                      QStringLiteral("\".\r\n") + c.Reason);
    }
}

TEST_F(TableFileTest, ACancelledOpenDialogChangesNothing) {
    // A name from an earlier load, which the cancelled dialog must replace by an empty one.
    GridEditor01::OpenFileName = QStringLiteral("old.tf1");
    DrawOnEveryPlot();
    // No name is queued, so the dialog ends as cancelled.
    Platform::RunCommand([this] { GridEditor01::OpenTabFunFile(openDialog_, grid_); });
    EXPECT_TRUE(GridEditor01::OpenFileName.isEmpty());
    ExpectTableUnchanged();
    EXPECT_TRUE(AnyPlotDrawn());
    EXPECT_TRUE(OperationLines().isEmpty());
}

TEST_F(TableFileTest, SaveAsWritesTheFileAndNamesTheTableAfterIt) {
    desc_->setText(Description);
    // X goes 1, -2.5, 1e20: the file keeps the order of the table and does not sort it. The values
    // also cover the number forms, as 0.0001 is written in full and 1e-5 with an exponent.
    SetTable({{1, 0}, {-2.5, 1e-5}, {1e20, 0.0001}});
    const QString path = TempPath(QStringLiteral("probe.tf1"));
    // Chosen without an extension. The file, the title and the journal must all carry the name
    // with .tf1 added.
    SaveAs(TempPath(QStringLiteral("probe")));

    EXPECT_EQ(
        TestSupport::ReadBytes(path),
        TestSupport::Encode1251(QStringLiteral("PROGRAMM=TABLIX02\r\nPROJECT=") + Description +
                                QStringLiteral("\r\nX0=1\r\nY0=0\r\nX1=-2,5\r\nY1=1E-5\r\n"
                                               "X2=1E20\r\nY2=0,0001\r\n")));
    EXPECT_EQ(MainData::TabFunFileName, path);
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get())
                    .endsWith(QStringLiteral("Табличная функция: probe.tf1")));
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ") + path, SaveDone}));
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, QStringLiteral("СОХРАНИТЬ КАК ..."));
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Filter,
              QStringLiteral("Table-Definition Function files (*.tf1)|*.tf1|Проект Табликс "
                             "(*.tfp)|*.tfp"));
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(TableFileTest, SaveAsAddsTheExtensionOnlyWhenItIsMissing) {
    const struct {
        const char* Chosen;
        const char* Written;
    } cases[] = {
        {"probe", "probe.tf1"},
        {"PROBE.TF1", "PROBE.TF1"},
        {"probe.txt", "probe.txt.tf1"},
        {"mixed.Tf1", "mixed.Tf1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chosen);
        // Each in its own folder, chosen with blanks around.
        const QString folder = TempPath(QString::fromUtf8(c.Chosen));
        ASSERT_TRUE(QDir().mkpath(folder));
        SaveAs(QStringLiteral("  ") + folder + QLatin1Char('/') + c.Chosen + QStringLiteral("  "));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QString::fromUtf8(c.Written)});
        EXPECT_EQ(MainData::TabFunFileName, folder + QLatin1Char('/') + c.Written);
    }
}

TEST_F(TableFileTest, SaveAsAsksBeforeOverwritingAndOnlyYesWrites) {
    const QString path = TempPath(QStringLiteral("old.tf1"));
    TestSupport::WriteBytes(path, "old");
    // The question comes before the journal block is opened and before the name is taken, so a No
    // leaves the file, the journal and the table's file name untouched.
    Platform::Script::QueueAnswer(Platform::TMsgResult::No);
    SaveAs(path);
    EXPECT_EQ(TestSupport::ReadBytes(path), QByteArray("old"));
    EXPECT_TRUE(OperationLines().isEmpty());
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    const Platform::Script::TShownMessage& asked = Platform::Script::Messages()[0];
    EXPECT_EQ(asked.Kind, Platform::TMsgKind::Warning);
    EXPECT_EQ(asked.Buttons, Platform::TMsgButtons::YesNo);
    EXPECT_EQ(asked.Text,
              QStringLiteral("ФАЙЛ: old.tf1\r\nУЖЕ СУЩЕСТВУЕТ\r\nПЕРЕЗАПИСАТЬ ЭТОТ ФАЙЛ ?"));

    Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
    // The same choice with Yes writes the file and makes it the table's own.
    SaveAs(path);
    EXPECT_TRUE(TestSupport::ReadBytes(path).startsWith("PROGRAMM=TABLIX02\r\n"));
    EXPECT_EQ(MainData::TabFunFileName, path);
}

TEST_F(TableFileTest, SaveWritesOnlyOverTheTablesOwnExistingFile) {
    const QString path = TempPath(QStringLiteral("own.tf1"));
    const QString notFound =
        QStringLiteral("ФАЙЛ С УКАЗАННЫМ ИМЕНЕМ НЕ НАЙДЕН! СОХРАНЕНИЕ ФАЙЛА НЕ ВЫПОЛНЕНО.");

    // A table without a file asks for its name, as "Сохранить как ..." does: cancelled, nothing
    // is written.
    const int lines = Report01::JournalLines().size();
    Platform::Script::QueueFileCancel();
    Platform::RunCommand([this] { GridEditor01::SaveTabFun(saveDialog_); });
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, QStringLiteral("СОХРАНИТЬ КАК ..."));
    // Compares the length of the whole journal, so that a line of any kind written by the
    // cancelled save would be noticed.
    EXPECT_EQ(Report01::JournalLines().size(), lines);
    Platform::Script::QueueFileName(TempPath(QStringLiteral("own")));
    Platform::RunCommand([this] { GridEditor01::SaveTabFun(saveDialog_); });
    EXPECT_EQ(MainData::TabFunFileName, path);
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ") + path, SaveDone}));

    // Its file exists: written over with the current table.
    SetTable({{9, 8}, {7, 6}, {5, 4}});
    Platform::RunCommand([this] { GridEditor01::SaveTabFun(saveDialog_); });
    EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("X2=5\r\nY2=4\r\n"));
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ") + path, SaveDone}));

    // Deleted meanwhile: nothing is written.
    ASSERT_TRUE(QFile::remove(path));
    // Save does not create the file again when it is gone: the journal says that it was not found,
    // and no dialog or box is shown.
    Platform::RunCommand([this] { GridEditor01::SaveTabFun(saveDialog_); });
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ") + path, notFound}));
    // Covers the whole test: writing over the table's own file asks no question, unlike Save as.
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(TableFileTest, SavingRefusesATableOfFewerThanThreePoints) {
    const QString path = TempPath(QStringLiteral("short.tf1"));
    // Cuts the table directly to get below the limit. Three points are also the least a load takes
    // (8 lines), so a saved file can be opened again.
    MainData::TabFun.resize(2);
    Platform::RunCommand([&] { GridEditor01::SaveTabFunTF1(path); });
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ") + path,
                           QStringLiteral("СОБЫТИЕ: В табличной функции менее ТРЕХ точек.ДЕЙСТВИЕ: "
                                          "Отмена операции сохранения."),
                           QStringLiteral("ОПЕРАЦИЯ СОХРАНЕНИЯ ФАЙЛА ЗАВЕРШЕНА С ОШИБКАМИ")}));
}

TEST_F(TableFileTest, AFileThatCannotBeWrittenGoesToTheErrorReport) {
    const QString path = TempPath(QStringLiteral("no-such-folder/probe.tf1"));
    SaveAs(path);
    EXPECT_FALSE(QFile::exists(path));
    // The table takes the name after the file has been written. If it took it earlier, a failed
    // save would leave the table tied to a file that does not exist.
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith(QStringLiteral("NoName")));
    EXPECT_EQ(OperationLines(), QStringList{QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ") + path});
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
}

TEST_F(TableFileTest, ASavedTableLoadsBackPointForPointUnderEitherSeparator) {
    // No number has more than 15 significant digits, the length a double gives back unchanged.
    // That is why the points can be compared exactly after the trip through text, from 1e-300 to
    // 1e300.
    const TPoints points{{-1e-300, 0},           {0.1, -0.30000000000001},
                         {1.5, 123456789012345}, {2.5e-7, 1e300},
                         {-7, 0.0001},           {1e15, -9.99999999999999e-5}};
    for (const bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        if (russian) {
            TestSupport::UseRussianSettings();
        } else {
            TestSupport::UseEnglishSettings();
        }
        SetTable(points);
        desc_->setText(Description);
        const QString path =
            TempPath(russian ? QStringLiteral("ru.tf1") : QStringLiteral("en.tf1"));
        Platform::RunCommand([&] { GridEditor01::SaveTabFunTF1(path); });
        // Replaces the table and the description between saving and loading, so that what is
        // compared below can have come from the file alone.
        GridEditor01::NewTabFun(QStringLiteral("другое"));
        Open(path);
        EXPECT_EQ(Table(), points);
        EXPECT_EQ(desc_->text(), Description);
        EXPECT_EQ(OperationLines().last(), LoadDone);
    }
}

TEST_F(TableFileTest, ALineBreakInTheDescriptionDoesNotSplitTheFile) {
    // A description pasted from several lines.
    desc_->setText(QStringLiteral("первая\r\nвторая\nтретья"));
    const QString path = TempPath(QStringLiteral("pasted.tf1"));
    Platform::RunCommand([&] { GridEditor01::SaveTabFunTF1(path); });
    GridEditor01::NewTabFun(QString());
    Open(path);
    // Each line-break character becomes one blank: \r\n gives two and \n gives one.
    EXPECT_EQ(desc_->text(), QStringLiteral("первая  вторая третья"));
    EXPECT_EQ(Table(), (TPoints{{5, 50}, {6, 60}, {7, 70}, {8, 80}}));
    EXPECT_EQ(OperationLines().last(), LoadDone);
}

}  // namespace
