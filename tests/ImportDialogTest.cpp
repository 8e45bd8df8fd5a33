// The text import: the dialog TOKBottomDlg with its preview and its choice kept between
// sessions, the cleaning of the file's lines, the layouts and columns, and the journal report.

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTableWidget>

#include "TableFixture.h"
#include "platform/ErrorReport.h"
#include "platform/Settings.h"
#include "table/ImportDialog01.h"

namespace {

using ImportDialog01::TImportLayout;
using ImportDialog01::TOKBottomDlg;
using TestSupport::TPoints;
using TestSupport::U;

// The last line of an import's journal block is one of these two texts. A single skipped line, or
// an import that was cancelled, is enough for the second one, even when the table was filled.
const QString ImportDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА");
const QString ImportWithErrors = QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");
const QString TooFewPoints = QStringLiteral(
    "СОБЫТИЕ: Число точек в файле меньше минимального числа 3. ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН.");

// A successful import has no such line. An import cancelled for its number of points reports the
// count even when it is 0, so the expected lists below hold Skipped(0).
QString Skipped(int count) {
    return QStringLiteral(
               "В процессе импорта нераспознаны и пропущены строки файла в количестве "
               "равном = ") +
           QString::number(count);
}

// The journal's name of a layout of one point per line, and of the paragraph layout.
QString Layout(const char* name, int columnX = 1, int columnY = 2) {
    // Both arg() calls apply to the last literal only, because a member call binds tighter than +.
    // A percent sign in the name would therefore stay as it is.
    return QStringLiteral("Разделитель между X и Y: ") + U(name) +
           QStringLiteral(". Столбец X = %1, Столбец Y = %2.").arg(columnX).arg(columnY);
}
const QString Paragraphs = QStringLiteral("Разделитель между X и Y: Знак абзаца.");

// The line that quotes the file's header line.
QString HeaderLine(const char* text) {
    // The journal writes a tab inside quoted text as a backslash and a t, so callers pass "X\\tY"
    // for a line that holds a real tab.
    return QStringLiteral("Первая строка файла - заголовок столбцов: [") + U(text) + ']';
}

// The event of a text that is no number, on a line of one point or on a pair of lines.
QString NotANumber(const char* text, int line) {
    return QStringLiteral("СОБЫТИЕ: Текст [") + U(text) +
           QStringLiteral("] не является цифрой. ДЕЙСТВИЕ: Строка файла № %1 пропущена.").arg(line);
}
QString NotANumber(const char* text, int xLine, int yLine) {
    return QStringLiteral("СОБЫТИЕ: Текст [") + U(text) +
           QStringLiteral("] не является цифрой. ДЕЙСТВИЕ: Строки файла № %1 и %2 пропущены.")
               .arg(xLine)
               .arg(yLine);
}

// QSettings::remove on a group name removes the keys below it as well, so the layout, separator
// and columns are forgotten in one call.
void ForgetChoice() {
    Platform::Settings().remove(QStringLiteral("ImportDialog"));
}

// Runs the real import dialog against a known table of four points. A test picks a layout through
// the dialog's widgets, lets scripted answers stand in for the user, and then compares the table,
// the grid and the journal. Tests that show the dialog do their work in a form hook, which runs
// while the dialog is open; the others press OK on the dialog without showing it.
class ImportDialogTest : public TestSupport::TTableTest {
protected:
    void SetUp() override {
        TTableTest::SetUp();
        // Must come before the dialog is created, because the dialog takes its starting choice
        // from the settings at that moment. A choice left by an earlier run would otherwise change
        // the defaults that the tests expect.
        ForgetChoice();
        ImportDialog01::CreateImportDialog(window_.get());
        ImportDialog01::BindImportDialog(&openDialog_);
        // From here on the state is set up that ExpectTableAsBefore compares with. The file name
        // is assigned directly to the global, so the window title still ends in NoName.
        SetTable({{5, 50}, {6, 60}, {7, 70}, {8, 80}});
        MainData::TabFunFileName = TempPath(QStringLiteral("old.tf1"));
        GridEditor01::SetSortIndicator(u'U');
        // Marks that results exist. An import has to leave them alone, which the test of the
        // command checks through LastMethodKind.
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 1;
    }
    void TearDown() override {
        // The import holds the address of openDialog_, a member of this fixture, so it is unbound
        // before the fixture goes away.
        ImportDialog01::BindImportDialog(nullptr);
        // Tests change the kept choice, and the settings outlive the fixture, so the choice is
        // removed again for whatever runs next.
        ForgetChoice();
        TTableTest::TearDown();
    }

    // Follows the global pointer on each call. Some tests call CreateImportDialog a second time,
    // and a reference kept from before that call need not mean the current dialog.
    static TOKBottomDlg& Dialog() { return *ImportDialog01::OKBottomDlg; }

    // The table, grid, description, file name, title and sort flag stand as SetUp left them.
    void ExpectTableAsBefore() const {
        EXPECT_EQ(Table(), (TPoints{{5, 50}, {6, 60}, {7, 70}, {8, 80}}));
        // A grid row reads "number|X|Y" with the points numbered from 0, so the grid is checked
        // apart from the table it shows.
        EXPECT_EQ(GridRows(), (QStringList{"0|5|50", "1|6|60", "2|7|70", "3|8|80"}));
        EXPECT_EQ(desc_->text(), GridEditor01::NewTableDescription);
        // A successful import empties this name, so finding the old one shows that no import took
        // place.
        EXPECT_EQ(MainData::TabFunFileName, TempPath(QStringLiteral("old.tf1")));
        EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith(QStringLiteral("NoName")));
        EXPECT_EQ(MainData::NeedSortFlag, 1);
    }
    // Finds a widget by type and object name. EXPECT_NE is used because the ASSERT macros return
    // without a value and do not compile in a function that returns one; the message gives the
    // name that was not found under this type.
    template <typename TWidget>
    static TWidget* Child(const QString& name) {
        auto* widget = Dialog().findChild<TWidget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Lets tests write plain literals. The name is converted as Latin-1 and handed to the overload
    // above, which does the search.
    template <typename TWidget>
    static TWidget* Child(const char* name) {
        return Child<TWidget>(QLatin1String(name));
    }

    // Makes the choice in the dialog's own widgets, as the user does.
    static void Choose(int item, const QString& separator = QStringLiteral("&"), int columnX = 1,
                       int columnY = 2) {
        // The number in the object name is the item's id, not its place in the group: the blanks
        // item is RadioItem4 although it is shown third. click() is used rather than setChecked()
        // so that handlers of the click run too.
        Child<QRadioButton>(QStringLiteral("RadioItem%1").arg(item))->click();
        Child<QLineEdit>("EditSep")->setText(separator);
        // setValue also works on a disabled spin box, so the columns can be set after the
        // paragraph layout has switched these boxes off. The sigma column is not touched here and
        // keeps its value.
        Child<QSpinBox>("SpinColumnX")->setValue(columnX);
        Child<QSpinBox>("SpinColumnY")->setValue(columnY);
    }

    // Chooses the layout in the dialog and presses OK, answering the file dialog with the file.
    void Import(const QString& path, int item, const QString& separator = QStringLiteral("&"),
                int columnX = 1, int columnY = 2) {
        // The choice and the queued file name must both be in place before the click, because the
        // click asks for the file and runs the import before it returns.
        Choose(item, separator, columnX, columnY);
        Platform::Script::QueueFileName(path);
        Child<QPushButton>("OKBtn")->click();
    }
    // The text ends at its first zero byte, and the file has the same name on each call. Content
    // with zero bytes or in another encoding has to go through WriteBytes instead, as the tests of
    // encodings and of hostile content do.
    QString WriteText(const char* text) const {
        const QString path = TempPath(QStringLiteral("import.txt"));
        TestSupport::WriteBytes(path, TestSupport::Encode1251(U(text)));
        return path;
    }

    // The preview's rows, each as "line|text|point|X|Y" (and "|σ Y" with withSigma).
    static QStringList PreviewRows(bool withSigma = false) {
        // Column 0 is the line number counted from 0, and column 2 holds the point's number or the
        // reason why there is none. Tabs in the text column appear as arrows. Each cell must have
        // an item, since item() returns null for an empty place.
        auto* preview = Child<QTableWidget>("SGPreview");
        const int columns = withSigma ? 6 : 5;
        QStringList rows;
        for (int row = 0; row < preview->rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < columns; ++col) cells.append(preview->item(row, col)->text());
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }

    // Bound by address in SetUp, so it must live as long as the binding does.
    Platform::TFileDialog openDialog_;
};

TEST_F(ImportDialogTest, TheDialogShowsItsTextsAndStartsWithTabsAndColumnsOneAndTwo) {
    TOKBottomDlg& dialog = Dialog();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("OKBottomDlg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Импорт из текстового файла"));
    EXPECT_EQ(dialog.parent(), window_.get());
    EXPECT_EQ(Child<QLabel>("Label1")->text(),
              U("Если текстовый файл содержит только строки вида: X разделитель Y, то такой "
                "файл можно импортировать в таблицу исходных данных сисиемы \"Табликс\"."));
    EXPECT_EQ(Child<QGroupBox>("RadioGroup1")->title(), U("Выбор разелителя между X и Y"));

    // The items top down, "Пробелы" after "Знак табуляции"; each keeps its id.
    auto* items = qobject_cast<QGridLayout*>(Child<QGroupBox>("RadioGroup1")->layout());
    // The cast gives null for another kind of layout, and the loop below needs the grid's rows, so
    // the test stops here in that case.
    ASSERT_NE(items, nullptr);
    QStringList shown;
    for (int row = 0; row < items->rowCount(); ++row) {
        const auto* button = qobject_cast<QRadioButton*>(items->itemAtPosition(row, 0)->widget());
        ASSERT_NE(button, nullptr) << row;
        shown.append(button->objectName() + ' ' + button->text());
    }
    EXPECT_EQ(shown, (QStringList{U("RadioItem0 Знак абзаца"), U("RadioItem1 Знак табуляции"),
                                  U("RadioItem4 Пробелы"), U("RadioItem2 Точка с запятой"),
                                  U("RadioItem3 Другой знак")}));
    EXPECT_EQ(dialog.ItemIndex(), ImportDialog01::TabItem);
    EXPECT_EQ(Child<QLineEdit>("EditSep")->text(), QStringLiteral("&"));
    EXPECT_EQ(Child<QSpinBox>("SpinColumnX")->value(), 1);
    EXPECT_EQ(Child<QSpinBox>("SpinColumnY")->value(), 2);

    // A file of a long name, here one that cannot be read, does not widen the dialog.
    dialog.SetImportFile(TempPath(QStringLiteral("a.txt")));
    // The width is taken with a short name already set, so the comparison below differs only in
    // the length of the name: 5 characters against 404.
    const int width = dialog.minimumSizeHint().width();
    dialog.SetImportFile(TempPath(QString(400, QLatin1Char('a')) + QStringLiteral(".txt")));
    EXPECT_EQ(dialog.minimumSizeHint().width(), width);
    dialog.SetImportFile(QString());

    auto* ok = Child<QPushButton>("OKBtn");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(Child<QPushButton>("CancelBtn")->text(), QStringLiteral("Cancel"));
}

TEST_F(ImportDialogTest, EveryLayoutReadsItsLinesAndReportsTheSkippedOnes) {
    // One file with the choice made for it and the outcome expected. Done is false as soon as one
    // line is skipped, even though the points that could be read are still imported.
    struct TCase {
        const char* Name;
        int Item;
        QString Separator;
        const char* Text;
        TPoints Points;
        QStringList Report;  // between the head line and the closing text
        bool Done;
        // The same defaults as in Choose, so that a case names its columns only when they matter.
        int ColumnX = 1;
        int ColumnY = 2;
    };
    // Points follow the order of the file. With columns 3 and 1 the line "10 0 1 99" gives X = 1
    // and Y = 10, while "30 0" has no column 3 and is counted as skipped without an event. With a
    // comma as separator "1,5,2" splits into 1, 5 and 2, giving the point (1, 5), not 1.5. Seven
    // paragraph lines make three pairs, and the seventh line is neither a point nor a fault.
    const TCase cases[] = {
        {"tab layout",
         ImportDialog01::TabItem,
         "&",
         "1\t2\n2\t4\n3\t8\n4\t16\n5\t32\n",
         {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}},
         {Layout("Знак табуляции")},
         true},
        {"a header line gives no point and is no fault",
         ImportDialog01::TabItem,
         "&",
         "X\tY\n1\t2\n3\t4\n5\t6\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {Layout("Знак табуляции"), HeaderLine("X\\tY")},
         true},
        {"a header after a comment, in a CSV of words",
         ImportDialog01::SemicolonItem,
         "&",
         "# run 3\n\"t, с\";\"h, м\"\n0;1\n1;2\n2;3\n",
         {{0, 1}, {1, 2}, {2, 3}},
         {Layout("Точка с запятой"), HeaderLine("\"t, с\";\"h, м\"")},
         true},
        {"other lines without a number still count",
         ImportDialog01::TabItem,
         "&",
         "X\tY\n1\t2\nx\t4\n3\t4\n5\t6\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {Layout("Знак табуляции"), HeaderLine("X\\tY"), NotANumber("x", 2), Skipped(1)},
         false},
        {"a first line with a number in its place is no header",
         ImportDialog01::TabItem,
         "&",
         "1\tY\n1\t2\n3\t4\n5\t6\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {Layout("Знак табуляции"), NotANumber("Y", 0), Skipped(1)},
         false},
        {"a header in the paragraph layout keeps the pairs",
         ImportDialog01::ParagraphItem,
         "&",
         "Y(X)\n1\n2\n3\n4\n5\n6\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {Paragraphs, HeaderLine("Y(X)")},
         true},
        {"comments with // and # anywhere",
         ImportDialog01::TabItem,
         "&",
         "//X\tY\n# measured\n1\t2\n  #3\t4\n3\t4\n\t# 9\t9\n5\t6\n#",
         {{1, 2}, {3, 4}, {5, 6}},
         {Layout("Знак табуляции")},
         true},
        {"blank lines and control characters",
         ImportDialog01::TabItem,
         "&",
         "  // first\r\n\r\n \t \r\n1\t2\r\n\x01\r\n3\t4\r\n\r\n5\t6\r\n  //last",
         {{1, 2}, {3, 4}, {5, 6}},
         {Layout("Знак табуляции")},
         true},
        {"two tabs leave Y empty: skipped without an event",
         ImportDialog01::TabItem,
         "&",
         "1\t\t2\n3\t4\n5\t6\n7\t8\n",
         {{3, 4}, {5, 6}, {7, 8}},
         {Layout("Знак табуляции"), Skipped(1)},
         false},
        {"blanks around the parts",
         ImportDialog01::TabItem,
         "&",
         " 1,5 \t -2 \n\t3\t4\t\n5\t6",
         {{1.5, -2}, {3, 4}, {5, 6}},
         {Layout("Знак табуляции")},
         true},
        {"semicolons",
         ImportDialog01::SemicolonItem,
         "&",
         "1;2;3\n4;5\n6;7\n",
         {{1, 2}, {4, 5}, {6, 7}},
         {Layout("Точка с запятой")},
         true},
        {"a comma under the Russian separator",
         ImportDialog01::OtherItem,
         " , ",
         "1,5,2\n3,4\n5,6\n",
         {{1, 5}, {3, 4}, {5, 6}},
         {Layout("Другой знак [,]")},
         true},
        {"numbers written with the other decimal separator",
         ImportDialog01::TabItem,
         "&",
         "1.5\t-2.25\n3,5\t4.0e1\n.5\t6\n",
         {{1.5, -2.25}, {3.5, 40}, {0.5, 6}},
         {Layout("Знак табуляции")},
         true},
        {"blanks: runs of blanks and tabs, blanks before the first column",
         ImportDialog01::BlanksItem,
         "&",
         "   1   2\n\t3 \t 4\n5 6   \n  -7,5e1\t\t\t8.25\n",
         {{1, 2}, {3, 4}, {5, 6}, {-75, 8.25}},
         {Layout("Пробелы")},
         true},
        {"a blank as the other separator is the blanks layout",
         ImportDialog01::OtherItem,
         " ",
         "1 2\n3    4\n 5\t6\n7 8\n",
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}},
         {Layout("Пробелы")},
         true},
        {"blanks and a tab as the other separator too",
         ImportDialog01::OtherItem,
         " \t ",
         "1 2\n3 4\n5 6\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {Layout("Пробелы")},
         true},
        {"columns 3 and 1 of four; a line of two columns is unreadable",
         ImportDialog01::BlanksItem,
         "&",
         "10 0 1 99\n20 0 2 99\n30 0\n40 0 3\n",
         {{1, 10}, {2, 20}, {3, 40}},
         {Layout("Пробелы", 3, 1), Skipped(1)},
         false,
         3,
         1},
        {"columns of the semicolon layout",
         ImportDialog01::SemicolonItem,
         "&",
         "a;1;2\nb;3;4\nc;5;6\n",
         {{2, 1}, {4, 3}, {6, 5}},
         {Layout("Точка с запятой", 3, 2)},
         true,
         3,
         2},
        {"seven paragraph lines",
         ImportDialog01::ParagraphItem,
         "&",
         "1\n2\n3\n4\n5\n6\n7\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {Paragraphs},
         true},
        {"paragraphs: the pair of an unreadable line is skipped",
         ImportDialog01::ParagraphItem,
         "&",
         "0.25\n1\n-3.5e-1\n# note\n1.2.3\n5\n6\n7\n8\n",
         {{0.25, 1}, {5, 6}, {7, 8}},
         {Paragraphs, NotANumber("1.2.3", 2, 4), Skipped(1)},
         false},
        {"paragraphs with tabs",
         ImportDialog01::ParagraphItem,
         "&",
         "\t12\n\t7\n3\n4\n5\n6\n7\n8\n",
         {{3, 4}, {5, 6}, {7, 8}},
         {Paragraphs, NotANumber("\\t12", 0, 1), Skipped(1)},
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Report01::OpenJournal();
        const QString path = WriteText(c.Text);
        // The dialog keeps its state from one case to the next, so the item, the separator and
        // both columns are set anew each time.
        Import(path, c.Item, c.Separator, c.ColumnX, c.ColumnY);

        EXPECT_EQ(Table(), c.Points);
        // The cast keeps the comparison between two signed types; the size of the points is
        // unsigned.
        EXPECT_EQ(GridRows().size(), static_cast<qsizetype>(c.Points.size()));
        QStringList expected{QStringLiteral("ИМПОРТ ФАЙЛА: ") + path};
        // The closing text depends on skipped lines, not on whether a table came out, so a case
        // can expect points and still end with errors.
        expected << c.Report << (c.Done ? ImportDone : ImportWithErrors);
        EXPECT_EQ(OperationLines(), expected);
    }
}

// Lines of free text, then the columns "y x" apart by blanks, as NIST StRD data files are laid
// out: X from column 2 and Y from column 1 give exactly the data's points.
TEST_F(ImportDialogTest, AFileLaidOutAsNistDataReadsItsPointsWithXFromColumnTwo) {
    // Some lines of the free text hold numbers, yet none gives a point. In "2 Parameters (B0,B1)"
    // column 1 is the number 2, but X is read from column 2, which is a word. In the data,
    // "1.5E+01 -2.5e-3" gives X = -0.0025 and Y = 15.
    const QString path = WriteText(
        "NIST/ITL StRD\r\n"
        "Dataset Name:  Probe     (Probe.dat)\r\n"
        "\r\n"
        "File Format:   ASCII\r\n"
        "               Certified Values  (lines 31 to 46)\r\n"
        "               Data              (lines 61 to 66)\r\n"
        "\r\n"
        "Model:         Linear Class\r\n"
        "               2 Parameters (B0,B1)\r\n"
        "\r\n"
        "               y = B0 + B1*x + e\r\n"
        "\r\n"
        "Data:       y          x\r\n"
        "          0.1        0.2\r\n"
        "        338.8      337.4\r\n"
        "       -118.1     118.25\r\n"
        "      1.5E+01    -2.5e-3\r\n"
        "          9.2       10.1\r\n");
    Import(path, ImportDialog01::BlanksItem, QStringLiteral("&"), 2, 1);

    EXPECT_EQ(Table(),
              (TPoints{{0.2, 0.1}, {337.4, 338.8}, {118.25, -118.1}, {-0.0025, 15}, {10.1, 9.2}}));
    EXPECT_EQ(GridRows().size(), 5);
    EXPECT_EQ(desc_->text(), ImportDialog01::ImportedTableDescription);
    // The nine lines of text before the data are reported: the first as the file's header, the
    // other eight counted.
    const QStringList report = OperationLines();
    // Entries 1 and 2 and the last two are read below, so a shorter report would be indexed out of
    // range.
    ASSERT_GE(report.size(), 4);
    EXPECT_EQ(report[1], Layout("Пробелы", 2, 1));
    EXPECT_EQ(report[2], HeaderLine("NIST/ITL StRD"));
    // Only the end is compared, so the events between the header and the count are left open. The
    // four blank lines of the file are not among the eight.
    EXPECT_EQ(report.mid(report.size() - 2), (QStringList{Skipped(8), ImportWithErrors}));
}

// A file that gives no table leaves everything as it was: the table, the grid, the description,
// the file name, the sort flag and the plots. The status bar repeats the closing text.
TEST_F(ImportDialogTest, AFileWithoutThreeReadablePointsChangesNothing) {
    // The cancelling event comes before the count of skipped lines. In the last case the line
    // "x\ty" is no header, since a point was read before it. It raises two events, one for each
    // text, but is counted once.
    const struct {
        const char* Name;
        const char* Text;
        QStringList Report;
    } cases[] = {
        {"no readable line",
         "X\tY\nx\t1\n\t\n",
         {HeaderLine("X\\tY"), NotANumber("x", 1), TooFewPoints, Skipped(1)}},
        {"only blank lines and comments",
         "\r\n# x\ty\r\n  \r\n// 1\t2\r\n",
         {TooFewPoints, Skipped(0)}},
        {"an empty file", "", {TooFewPoints, Skipped(0)}},
        {"two points",
         "1\t2\nx\ty\n3\t4\n",
         {NotANumber("x", 1), NotANumber("y", 1), TooFewPoints, Skipped(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Something must be on the plots before the import; otherwise finding them drawn
        // afterwards would say nothing about whether the import left them alone.
        DrawOnEveryPlot();
        const QString path = WriteText(c.Text);
        Import(path, ImportDialog01::TabItem);
        ExpectTableAsBefore();
        EXPECT_TRUE(AnyPlotDrawn());
        // The layout is reported even when the file has no usable line, so the case lists start
        // after it.
        QStringList expected{QStringLiteral("ИМПОРТ ФАЙЛА: ") + path, Layout("Знак табуляции")};
        expected << c.Report << ImportWithErrors;
        EXPECT_EQ(OperationLines(), expected);
        // The status bar puts a blank before the text.
        EXPECT_EQ(panel_->text(), QLatin1Char(' ') + ImportWithErrors);
    }
}

// The preview: the first 20 lines as they are in the file, beside the points they give, the
// lines that give none marked; it follows the choice. Cancel then changes nothing.
TEST_F(ImportDialogTest, ThePreviewShowsThePointsOfTheFirstLinesAndCancelChangesNothing) {
    QString text = QStringLiteral("# probe\nX\tY\n1\t2\n\n3,5\tabc\n4.5\t6\n7\n8\n");
    for (int i = 0; i < 20; ++i) text += QStringLiteral("%1\t0\n").arg(10 + i);
    const QString path = TempPath(QStringLiteral("mixed.txt"));
    TestSupport::WriteBytes(path, TestSupport::Encode1251(text));
    // A copy from before the dialog, to show that a cancelled dialog adds nothing to the journal.
    const QStringList journal = Report01::JournalLines();

    // Set inside the hook. If the dialog never opened, the checks in the hook would not run and
    // could not fail, so the flag is tested afterwards.
    bool shown = false;
    // The hook plays the user while ShowImportDialog is running. It refers to local variables,
    // which is why it is taken out again right after the call.
    Platform::Script::SetFormHook([&](QDialog&) {
        shown = true;
        EXPECT_EQ(Child<QLabel>("LabelFile")->text(), QStringLiteral("Файл: ") + path);
        EXPECT_EQ(Child<QLabel>("LabelPreview")->text(),
                  U("Первые 20 строк файла и точки, которые из них получатся:"));
        QStringList rows = PreviewRows();
        ASSERT_EQ(rows.size(), 20);
        EXPECT_EQ(rows.mid(0, 9),
                  (QStringList{U("0|# probe|||"), U("1|X→Y|заголовок||"), U("2|1→2|0|1|2"),
                               U("3||||"), U("4|3,5→abc|пропущена|3,5|abc"), U("5|4.5→6|1|4,5|6"),
                               U("6|7|пропущена|7|"), U("7|8|пропущена|8|"), U("8|10→0|2|10|0")}));
        EXPECT_EQ(rows.last(), U("19|21→0|13|21|0"));
        auto* preview = Child<QTableWidget>("SGPreview");
        // Row 4 is a skipped line and row 2 gives a point, so their cells must differ in colour.
        EXPECT_NE(preview->item(4, 2)->background(), preview->item(2, 2)->background());

        // Other columns, then paragraphs: the preview follows at once.
        Choose(ImportDialog01::BlanksItem, QStringLiteral("&"), 2, 1);
        rows = PreviewRows();
        EXPECT_EQ(rows[2], U("2|1→2|0|2|1"));
        // The line has one column only. X is to come from column 2 and stays empty, while 7 from
        // column 1 is shown as Y.
        EXPECT_EQ(rows[6], U("6|7|пропущена||7"));
        Choose(ImportDialog01::ParagraphItem);
        EXPECT_FALSE(Child<QSpinBox>("SpinColumnX")->isEnabled());
        rows = PreviewRows();
        // Pairs are formed from the lines that are left once the header and blank lines are passed
        // over: 2 with 4, 5 with 6, 7 with 8. One unreadable half marks both lines as skipped, and
        // each line shows its text under X or Y according to its place in the pair.
        EXPECT_EQ(rows.mid(1, 8),
                  (QStringList{U("1|X→Y|заголовок||"), U("2|1→2|пропущена|1→2|"), U("3||||"),
                               U("4|3,5→abc|пропущена||3,5→abc"), U("5|4.5→6|пропущена|4.5→6|"),
                               U("6|7|пропущена||7"), U("7|8|пропущена|8|"),
                               U("8|10→0|пропущена||10→0")}));

        Child<QPushButton>("CancelBtn")->click();
    });
    // With a path given, the file dialog is not opened, so nothing needs to be queued for it.
    ImportDialog01::ShowImportDialog(path);
    Platform::Script::SetFormHook(nullptr);

    EXPECT_TRUE(shown);
    EXPECT_TRUE(Platform::Script::FileDialogs().empty()) << "the file was given";
    ExpectTableAsBefore();
    EXPECT_EQ(Report01::JournalLines(), journal);
    EXPECT_EQ(Dialog().result(), QDialog::Rejected);
}

TEST_F(ImportDialogTest, TheCommandAsksForTheFileFirstAndOkImportsIt) {
    const QString path = WriteText("3 1\n2 2\n1 3\n");
    // The file is asked for before the import dialog appears, so the answer must be queued before
    // the command starts.
    Platform::Script::QueueFileName(path);
    Platform::Script::SetFormHook([](QDialog&) {
        // In the paragraph layout the last of three lines has no partner.
        Choose(ImportDialog01::ParagraphItem);
        EXPECT_EQ(PreviewRows(), (QStringList{U("0|3 1|пропущена|3 1|"), U("1|2 2|пропущена||2 2"),
                                              U("2|1 3|без пары||")}));
        // The paragraph layout was only for looking. The layout that stands when OK is pressed is
        // the one that is imported.
        Choose(ImportDialog01::BlanksItem);
        Child<QPushButton>("OKBtn")->click();
    });
    ImportDialog01::ShowImportDialog();
    Platform::Script::SetFormHook(nullptr);

    ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
    EXPECT_FALSE(Platform::Script::FileDialogs()[0].SaveMode);
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, QString());
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Filter,
              QStringLiteral("Текстовые данные (*.txt *.dat *.csv *.tsv *.prn)|"
                             "*.txt;*.dat;*.csv;*.tsv;*.prn|Все файлы (*)|*"));
    // Exactly one form was shown, so the first entry is the import dialog.
    ASSERT_EQ(Platform::Script::Forms().size(), 1u);
    EXPECT_EQ(Platform::Script::Forms()[0].Title, QStringLiteral("Импорт из текстового файла"));

    EXPECT_EQ(Table(), (TPoints{{3, 1}, {2, 2}, {1, 3}}));
    EXPECT_EQ(GridRows(), (QStringList{"0|3|1", "1|2|2", "2|1|3"}));
    EXPECT_EQ(desc_->text(), ImportDialog01::ImportedTableDescription);
    // The imported table is not the one from the old file, so the old name must not stay with it.
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith(QStringLiteral("NoName")));
    EXPECT_EQ(MainData::NeedSortFlag, 1);    // the points run down
    EXPECT_EQ(MainData::LastMethodKind, 1);  // the results are left alone
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);

    // Cancelling the file choice shows no dialog and changes nothing.
    Platform::Script::Reset();
    ImportDialog01::ShowImportDialog();
    EXPECT_EQ(Platform::Script::FileDialogs().size(), 1u);
    EXPECT_TRUE(Platform::Script::Forms().empty());
}

// OK on the dialog before a file was chosen asks for one; cancelling that changes nothing.
TEST_F(ImportDialogTest, OkWithoutAFileThenCancellingTheFileChoiceChangesNothing) {
    DrawOnEveryPlot();
    Platform::Script::QueueFileCancel();
    Child<QPushButton>("OKBtn")->click();
    ExpectTableAsBefore();
    EXPECT_TRUE(AnyPlotDrawn());
    EXPECT_TRUE(OperationLines().isEmpty());
    // OK closes the dialog as accepted whether or not an import follows, so the result tells which
    // button was pressed and not whether the table changed.
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
}

TEST_F(ImportDialogTest, TheChoiceIsKeptFromOneUseToTheNextAndBetweenSessions) {
    const QString path = WriteText("1 2\n");
    Platform::Script::SetFormHook([](QDialog&) {
        // Each value differs from its default, so a value that was not kept would show. The dialog
        // is left with Cancel, which means that the choice is kept without an import.
        Choose(ImportDialog01::OtherItem, QStringLiteral("|"), 3, 7);
        Child<QPushButton>("CancelBtn")->click();
    });
    ImportDialog01::ShowImportDialog(path);
    Platform::Script::SetFormHook(nullptr);
    // Asks Dialog() at each call, so the same check serves for the first dialog and for the one
    // created later.
    const auto expectChoice = [] {
        const TImportLayout layout = Dialog().Layout();
        EXPECT_EQ(layout.Item, ImportDialog01::OtherItem);
        EXPECT_EQ(layout.SeparatorText, QStringLiteral("|"));
        EXPECT_EQ(layout.ColumnX, 3);
        EXPECT_EQ(layout.ColumnY, 7);
    };
    expectChoice();
    EXPECT_TRUE(Dialog().ImportFile().isEmpty()) << "the file is not kept";

    // A new session's dialog reads the choice back.
    ImportDialog01::CreateImportDialog(window_.get());
    expectChoice();

    // Settings that no dialog could have written fall back to what it can show.
    QSettings& settings = Platform::Settings();
    // There is no item 9, so the layout returns to tabs. Both columns come out as 1: a ColumnY
    // that is no number does not return to its starting value 2.
    settings.setValue(QStringLiteral("ImportDialog/Layout"), 9);
    settings.setValue(QStringLiteral("ImportDialog/ColumnX"), 0);
    settings.setValue(QStringLiteral("ImportDialog/ColumnY"), QStringLiteral("много"));
    ImportDialog01::CreateImportDialog(window_.get());
    EXPECT_EQ(Dialog().Layout().Item, ImportDialog01::TabItem);
    EXPECT_EQ(Dialog().Layout().ColumnX, 1);
    EXPECT_EQ(Dialog().Layout().ColumnY, 1);
}

// «Столбец σ Y» names the column of the sigma: the preview shows it, the import fills the
// table's σ column (empty where a line has none), and the choice is kept; «нет» imports points
// without sigma.
TEST_F(ImportDialogTest, TheSigmaColumnIsPreviewedImportedAndKept) {
    // The second point has no third column and the last sigma has a decimal comma. The missing
    // sigma does not make the line a fault.
    const QString path = WriteText("x y s\n1 10 0.5\n2 20\n3 30 1,5\n");
    Platform::Script::SetFormHook([](QDialog&) {
        // The spin box shows the word «нет» in place of the value 0, so 0 means that no sigma
        // column is read.
        EXPECT_EQ(Child<QSpinBox>("SpinColumnSigma")->value(), 0);
        EXPECT_EQ(Child<QSpinBox>("SpinColumnSigma")->text(), U("нет"));
        Choose(ImportDialog01::BlanksItem);
        Child<QSpinBox>("SpinColumnSigma")->setValue(3);
        EXPECT_EQ(PreviewRows(true),
                  (QStringList{U("0|x y s|заголовок|||"), "1|1 10 0.5|0|1|10|0,5", "2|2 20|1|2|20|",
                               "3|3 30 1,5|2|3|30|1,5"}));
        Child<QPushButton>("OKBtn")->click();
    });
    ImportDialog01::ShowImportDialog(path);
    EXPECT_EQ(Table(), (TPoints{{1, 10}, {2, 20}, {3, 30}}));
    // The sigmas run parallel to the points, with an empty optional where a line has none, so 1.5
    // stays with the third point.
    EXPECT_EQ(MainData::TabFunSigma, (PointSigma01::TSigmas{0.5, std::nullopt, 1.5}));
    QStringList sigmaCells;
    // Grid rows are counted from 1 here, since row 0 is the heading; column 3 is the sigma.
    for (int row = 1; row <= 3; ++row) sigmaCells.append(grid_->Cell(3, row));
    EXPECT_EQ(sigmaCells, (QStringList{"0,5", "", "1,5"}));

    // The next session's dialog starts with the column; «нет» then imports no sigma.
    ImportDialog01::CreateImportDialog(window_.get());
    EXPECT_EQ(Dialog().Layout().ColumnSigma, 3);
    Platform::Script::SetFormHook([](QDialog&) {
        Child<QSpinBox>("SpinColumnSigma")->setValue(0);
        Child<QPushButton>("OKBtn")->click();
    });
    ImportDialog01::ShowImportDialog(path);
    Platform::Script::SetFormHook(nullptr);
    EXPECT_EQ(Table(), (TPoints{{1, 10}, {2, 20}, {3, 30}}));
    // Without a sigma column the list is empty, not three empty values.
    EXPECT_TRUE(MainData::TabFunSigma.empty());
    EXPECT_EQ(grid_->Cell(3, 1), "");
}

// A file that is missing or too large to read: the preview says why, OK reports it as any
// import does (its block closes as failed), and the table stays.
TEST_F(ImportDialogTest, AFileThatCannotBeReadIsReportedAndTheTableStays) {
    QFile huge(TempPath(QStringLiteral("huge.txt")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Growing the file with resize writes no data, so the test gets a file well above the 64 MB
    // limit without producing its content.
    ASSERT_TRUE(huge.resize(200LL * 1024 * 1024));  // 200 MB of zero bytes, on disk as a hole
    huge.close();
    const struct {
        QString Path;
        QString Reason;
    } cases[] = {
        {TempPath(QStringLiteral("missing.txt")), QStringLiteral("Файл не найден.")},
        {huge.fileName(), QStringLiteral("Файл слишком велик (больше 64 МБ).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        // Clears the messages of the case before, so that exactly one is expected for each file.
        Platform::Script::Reset();
        const QString message = QStringLiteral("Не удалось прочитать файл \"") + c.Path +
                                QStringLiteral("\".\r\n") + c.Reason;
        DrawOnEveryPlot();
        Platform::Script::SetFormHook([&](QDialog&) {
            // The label has plain line feeds where the message box has a carriage return and a
            // line feed.
            EXPECT_EQ(Child<QLabel>("LabelPreview")->text(),
                      QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            EXPECT_TRUE(PreviewRows().isEmpty());
            Child<QPushButton>("OKBtn")->click();
        });
        ImportDialog01::ShowImportDialog(c.Path);
        Platform::Script::SetFormHook(nullptr);

        ExpectTableAsBefore();
        EXPECT_TRUE(AnyPlotDrawn());
        // No layout line appears between the head and the closing text, unlike an import whose
        // file could be read but gave too few points.
        EXPECT_EQ(OperationLines(),
                  (QStringList{QStringLiteral("ИМПОРТ ФАЙЛА: ") + c.Path, ImportWithErrors}));
        ASSERT_EQ(Platform::Script::Messages().size(), 1u);
        EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
        EXPECT_EQ(Platform::Script::Messages()[0].Text, message);
        EXPECT_EQ(Dialog().result(), QDialog::Accepted);
    }
}

// A UTF-8 or UTF-16 file is read as such, with or without a byte-order mark; the preview says
// what it took, the journal names any encoding but Windows-1251, and the user may choose.
TEST_F(ImportDialogTest, TheEncodingIsFoundFromTheTextAndCanBeChosen) {
    const QString text = U("t, с;h, м\n0;1\n1;2\n2;3\n");
    // The encoder keeps its state and writes the byte-order mark only at the start of its output,
    // so a second text would need an encoder of its own.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The Cyrillic letters in the header are what tells the encodings apart: as single
    // Windows-1251 bytes followed by a semicolon or a line feed they are not valid UTF-8. Pure
    // ASCII reads the same either way and is reported as Windows-1251.
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Found;    // the preview's words
        const char* Journal;  // the journal's line, none for Windows-1251
    } cases[] = {
        {"UTF-8", text.toUtf8(), "Прочитан как UTF-8", "Кодировка файла: UTF-8."},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8(),
         "Прочитан как UTF-8 (метка порядка байтов)",
         "Кодировка файла: UTF-8 (метка порядка байтов)."},
        {"UTF-16", utf16.encode(text), "Прочитан как UTF-16 LE (метка порядка байтов)",
         "Кодировка файла: UTF-16 LE (метка порядка байтов)."},
        {"Windows-1251", TestSupport::Encode1251(text), "Прочитан как Windows-1251", nullptr},
        {"ASCII", QByteArray("x;y\n0;1\n1;2\n2;3\n"), "Прочитан как Windows-1251", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = TempPath(QStringLiteral("encoded.csv"));
        TestSupport::WriteBytes(path, c.Bytes);
        Platform::Script::SetFormHook([&](QDialog&) {
            Choose(ImportDialog01::SemicolonItem);
            EXPECT_EQ(Child<QComboBox>("CBoxEncoding")->currentText(),
                      U("Определить по тексту"));
            EXPECT_EQ(Child<QLabel>("LabelEncoding")->text(), U(c.Found));
            // value(0) gives an empty string when there are no rows, so the check fails without
            // indexing out of range. Section 2 is the point column.
            EXPECT_EQ(PreviewRows().value(0).section('|', 2, 2), U("заголовок"));
            Child<QPushButton>("OKBtn")->click();
        });
        ImportDialog01::ShowImportDialog(path);
        EXPECT_EQ(Table(), (TPoints{{0, 1}, {1, 2}, {2, 3}}));
        QStringList expected{QStringLiteral("ИМПОРТ ФАЙЛА: ") + path, Layout("Точка с запятой")};
        if (c.Journal) expected << U(c.Journal);
        // Only the ASCII file starts with x, and it has a header of its own.
        expected << (c.Bytes.startsWith("x") ? HeaderLine("x;y") : HeaderLine("t, с;h, м"))
                 << ImportDone;
        EXPECT_EQ(OperationLines(), expected);
    }

    // The UTF-8 file taken as Windows-1251, as the user may choose: the preview follows.
    const QString path = TempPath(QStringLiteral("utf8.csv"));
    TestSupport::WriteBytes(path, text.toUtf8());
    Platform::Script::SetFormHook([&](QDialog&) {
        Choose(ImportDialog01::SemicolonItem);
        EXPECT_TRUE(PreviewRows().value(0).contains(U("t, с;h, м")));
        auto* encoding = Child<QComboBox>("CBoxEncoding");
        encoding->setCurrentIndex(encoding->findText(QStringLiteral("Windows-1251")));
        EXPECT_EQ(Child<QLabel>("LabelEncoding")->text(), U("Прочитан как Windows-1251"));
        // The letter с is the two bytes D1 81 in UTF-8, and Windows-1251 reads them as two
        // letters. The garbled text shows that the chosen encoding replaced the one that was
        // found.
        EXPECT_TRUE(PreviewRows().value(0).contains(U("t, СЃ;h, Рј")));
        Child<QPushButton>("CancelBtn")->click();
    });
    ImportDialog01::ShowImportDialog(path);
}

TEST_F(ImportDialogTest, AFileBeyondThePointLimitIsRefusedAndTheTableStays) {
    // One line per point: one point too many, after a header that takes no place.
    QStringList lines{QStringLiteral("x y")};
    // The loop includes its upper end, so it writes 65536 points with X from 0 to 65535.
    for (int i = 0; i <= Common::MaxTabFunPoints; ++i) lines.append(QStringLiteral("%1 1").arg(i));
    const QString beyond = WriteLines(QStringLiteral("beyond.txt"), lines);
    Import(beyond, ImportDialog01::BlanksItem);
    // A file over the limit is refused as a whole; the table is not filled with its first 65535
    // points.
    ExpectTableAsBefore();
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("ИМПОРТ ФАЙЛА: ") + beyond, Layout("Пробелы"),
                           HeaderLine("x y"),
                           QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального "
                                          "числа 65535. ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН."),
                           Skipped(0), ImportWithErrors}));

    // The same file without its last line makes the largest table.
    lines.removeLast();
    Import(WriteLines(QStringLiteral("largest.txt"), lines), ImportDialog01::BlanksItem);
    EXPECT_EQ(MainData::TabFun.size(), static_cast<std::size_t>(Common::MaxTabFunPoints));
    // One row more than the points, for the heading. The last point is therefore in row 65535, and
    // its X is 65534 because X starts at 0.
    EXPECT_EQ(grid_->RowCount(), Common::MaxTabFunPoints + 1);
    EXPECT_EQ(grid_->Cell(1, Common::MaxTabFunPoints), QStringLiteral("65534"));

    // Paragraphs: twice as many lines and one more make the largest table; the odd line is
    // ignored.
    lines = QStringList(2 * Common::MaxTabFunPoints + 1, QStringLiteral("1"));
    Import(WriteLines(QStringLiteral("paragraphs.txt"), lines), ImportDialog01::ParagraphItem);
    EXPECT_EQ(MainData::TabFun.size(), static_cast<std::size_t>(Common::MaxTabFunPoints));
    EXPECT_EQ(OperationLines().last(), ImportDone);
}

TEST_F(ImportDialogTest, HostileContentImportsWithErrorsAndKeepsTheTableWhole) {
    // A line of control bytes around one letter, lines of megabytes, numbers beyond the range.
    QByteArray bytes("\x00\x01\x02\t\xFF\r\n", 7);
    bytes += QByteArray(3 * 1024 * 1024, 'z') + "\t1\r";
    bytes += "1\t" + QByteArray(2 * 1024 * 1024, ' ') + "2\n";
    bytes += "1e400\t-1e-400\n3\t4\n5\t6\n";
    const QString path = TempPath(QStringLiteral("hostile.txt"));
    TestSupport::WriteBytes(path, bytes);
    Import(path, ImportDialog01::TabItem);

    EXPECT_EQ(Table(), (TPoints{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(GridRows().size(), 3);
    const QStringList report = OperationLines();
    ASSERT_EQ(report.size(), 6);
    EXPECT_EQ(report[2], QStringLiteral("СОБЫТИЕ: Текст [") +
                             QString(GridEditor01::MaxQuotedTextLength, QLatin1Char('z')) +
                             QStringLiteral("...] не является цифрой. ДЕЙСТВИЕ: Строка файла "
                                            "№ 1 пропущена."));
    EXPECT_EQ(report.mid(3), (QStringList{NotANumber("1e400", 3), Skipped(3), ImportWithErrors}));

    // The preview shows such lines by their beginning.
    Platform::Script::SetFormHook([](QDialog&) {
        const QStringList rows = PreviewRows();
        ASSERT_EQ(rows.size(), 6);
        // Control bytes are shown as visible symbols and the tab as an arrow. The byte FF is the
        // letter я in Windows-1251; it stands as X, and Y stays empty.
        EXPECT_EQ(rows[0], U("0|␀␁␂→я|пропущена|я|"));
        EXPECT_TRUE(rows[1].startsWith(QStringLiteral("1|zzz")));
        // The long text is cut twice, once in the column of the line and once in the X cell, and
        // each cut is marked by three dots.
        EXPECT_TRUE(rows[1].endsWith(QStringLiteral("z...|пропущена|") +
                                     QString(GridEditor01::MaxQuotedTextLength, QLatin1Char('z')) +
                                     QStringLiteral("...|1")));
        EXPECT_TRUE(rows[2].endsWith(QStringLiteral("|0|1|2")));
    });
    ImportDialog01::ShowImportDialog(path);
    Platform::Script::SetFormHook(nullptr);
}

}  // namespace
