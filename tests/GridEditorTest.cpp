// The point table editor on its own controls: the grid kept in step with TabFun, the sort
// indicator, the table commands and their journal notices.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <utility>
#include <vector>

#include "TableFixture.h"
#include "common/SharedTypes.h"
#include "journal/Report01.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using TestSupport::TPoints;

// The colour that marks a table needing a sort. IndicatorYellow compares it with the control's own
// colour, and the same 255, 255, 0 with the painted palette.
const Common::TColor Yellow = Common::RGBColor(255, 255, 0);

// Adds journal, indicator and typing helpers to the shared fixture, which supplies the window and
// its controls. The tests act through GridEditor01 calls or typed cells, then compare global state
// in MainData and Report01 with what the controls show. They rely on the starting state that the
// first test pins down: points 1, 2, 3 with Y = 0, flag 0 and three journal lines.
class GridEditorTest : public TestSupport::TGridEditorTest {
protected:
    // The base set-up has to run first, because window_ is used straight after it.
    void SetUp() override {
        TGridEditorTest::SetUp();
        window_->show();
    }

    // Needs a journal that is not empty; the three lines present from the start guarantee that.
    // Returns a copy, so the text stays valid when further lines are added.
    static QString LastJournalLine() { return Report01::JournalLines().constLast(); }

    // Checks both the stored colour and the palette, so a colour that was set but did not reach
    // the painted background fails here.
    bool IndicatorYellow() const {
        return indicator_->Color() == Yellow &&
               indicator_->palette().color(QPalette::Window) == QColor(255, 255, 0);
    }
    // The state after a sort or a passed order check. It differs from the untouched indicator of a
    // fresh window, for which HasColor() is false.
    bool IndicatorButtonFace() const {
        return indicator_->Color() == Common::clBtnFace &&
               indicator_->palette().color(QPalette::Window) ==
                   Platform::ToQColor(Common::clBtnFace);
    }

    // Types the characters one at a time into an open editor, as a user would.
    void Type(int col, int row, const QString& text) {
        // The last argument false leaves the editor open, so each call extends the text and the
        // table sees every partial value: "-", then "-1". A call with true closes the editor.
        for (const QChar c : text) grid_->TypeIntoCell(col, row, QString(c), false);
    }
};

TEST_F(GridEditorTest, BindingLaysOutTheGridAndCreatesTheInitialTable) {
    EXPECT_EQ(grid_->ColCount(), 4);
    EXPECT_EQ(grid_->FixedCols(), 1);
    EXPECT_EQ(grid_->FixedRows(), 1);
    EXPECT_TRUE(grid_->Editable());
    EXPECT_EQ(grid_->Cell(0, 0), QString::fromUtf8("№ Точки"));
    EXPECT_EQ(grid_->Cell(1, 0), " X ");
    EXPECT_EQ(grid_->Cell(2, 0), " Y ");
    // A row reads number|X|Y. Numbers start at 0 and the header takes grid row 0, so point i
    // stands in grid row i + 1.
    EXPECT_EQ(GridRows(), QStringList({"0|1|0", "1|2|0", "2|3|0"}));
    EXPECT_EQ(Table(), TPoints({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(desc_->text(), QString::fromUtf8("НОВЫЙ ПУСТОЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ ФУНКЦИИ"));
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get())
                    .endsWith(QString::fromUtf8("Табличная функция: NoName")));
    // The indicator is left as the page shows it, and nothing is written to the journal.
    EXPECT_FALSE(indicator_->HasColor());
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(Report01::JournalLines().size(), 3);
}

TEST_F(GridEditorTest, TitleNamesTheTableFileWithoutItsFolder) {
    // One path uses backslashes and the other forward slashes; the name has to be cut out of both,
    // whatever platform the test runs on.
    for (const char* path : {"C:\\data\\probe.tf1", "/home/user/probe.tf1"}) {
        MainData::TabFunFileName = QString::fromUtf8(path);
        GridEditor01::ShowTabFunTitle();
        EXPECT_TRUE(TestSupport::ShownTitle(window_.get())
                        .endsWith(QString::fromUtf8("Табличная функция: probe.tf1")))
            << TestSupport::ShownTitle(window_.get()).toStdString();
        // The suffix check above would still pass if the folder stood earlier in the title, so its
        // absence is checked separately.
        EXPECT_FALSE(TestSupport::ShownTitle(window_.get()).contains("data"));
    }
}

TEST_F(GridEditorTest, TypingANegativeNumberUpdatesXAfterEveryCharacter) {
    // Point 1 (X = 2) between X = 1 and X = 3: the order is checked after every character.
    struct TStep {
        const char* Typed;
        double X;
        int Flag;
    };
    // A lone "-" reads as 0 and "-1," as -1, so unfinished input still gives a number. All four
    // values are below the 1 of point 0, so the flag is 1 from the first character on.
    const TStep steps[] = {{"-", 0.0, 1}, {"1", -1.0, 1}, {",", -1.0, 1}, {"5", -1.5, 1}};
    QString text;
    for (const TStep& step : steps) {
        // Column 1, row 2 is the X of point 1. The first character replaces the old "2"; the later
        // ones are appended, because the editor is still open.
        Type(1, 2, QString::fromUtf8(step.Typed));
        text += QString::fromUtf8(step.Typed);
        EXPECT_EQ(grid_->Cell(1, 2), text);
        EXPECT_EQ(MainData::TabFun[1].X, step.X) << "after " << text.toStdString();
        EXPECT_EQ(MainData::NeedSortFlag, step.Flag) << "after " << text.toStdString();
    }
    EXPECT_TRUE(IndicatorYellow());
    // Typing 2,5 over it puts the table back in order.
    grid_->TypeIntoCell(1, 2, "", true);
    // The editor was closed just before, so this starts a new text in place of "-1,5". With X = 2
    // the table is 1, 2, 3 again and the flag drops at once, before the typing is finished.
    grid_->TypeIntoCell(1, 2, "2", false);
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_TRUE(IndicatorButtonFace());
    Type(1, 2, ",5");
    grid_->TypeIntoCell(1, 2, "", true);
    EXPECT_FALSE(grid_->IsEditing());
    EXPECT_EQ(MainData::TabFun[1].X, 2.5);
    EXPECT_EQ(grid_->Cell(1, 2), "2,5");
    // None of the partial texts, "-" and "2," included, may bring up a warning.
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(GridEditorTest, AnExponentMarkerWithoutDigitsReadsAsExponentZero) {
    Type(2, 1, "1e");
    EXPECT_EQ(MainData::TabFun[0].Y, 1.0);
    // Continues the open text to "1e3", hence 1000 below. Refusing "1e" would make it impossible
    // to type an exponent.
    Type(2, 1, "3");
    EXPECT_EQ(MainData::TabFun[0].Y, 1000.0);
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(GridEditorTest, ALetterIsRefusedWithAWarningAndTheCellGetsItsValueBack) {
    // Writing to TabFun does not change the grid, so TabFunToGrid has to follow. The value is not
    // 0, so restoring the old value can be told from resetting it to zero.
    MainData::TabFun[0].Y = 2.0;
    GridEditor01::TabFunToGrid();
    QString cellDuringBox;
    double yDuringBox = 0.0;
    // Records the cell and the point while the box is open. Once TypeIntoCell returns, the cell
    // has already been reverted and that moment can no longer be observed.
    Platform::Script::SetMessageHook([&](const Platform::Script::TShownMessage&) {
        cellDuringBox = grid_->Cell(2, 1);
        yDuringBox = MainData::TabFun[0].Y;
    });
    grid_->TypeIntoCell(2, 1, "a", false);

    // An assertion that stops the test, since the next line takes element 0 of the list.
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    const Platform::Script::TShownMessage& box = Platform::Script::Messages()[0];
    EXPECT_EQ(box.Kind, Platform::TMsgKind::Warning);
    EXPECT_EQ(box.Buttons, Platform::TMsgButtons::Ok);
    EXPECT_EQ(box.Text, QString::fromUtf8(" СОБЫТИЕ: Текст: a\r\n Невозможно преобразовать в "
                                          "цифру.\r\n ДЕЙСТВИЕ: Вернем старое значение."));
    // While the box is open the cell still shows the typed text; it is reverted afterwards.
    EXPECT_EQ(cellDuringBox, "a");
    EXPECT_EQ(yDuringBox, 2.0);
    EXPECT_EQ(grid_->Cell(2, 1), "2");
    // The open editor has to be reverted along with the cell. If it kept "a", closing it would
    // report that text again and bring up a second box.
    EXPECT_EQ(grid_->EditorText(), "2");
    EXPECT_EQ(MainData::TabFun[0].Y, 2.0);
    // Closing the editor reports the reverted text: no second box.
    grid_->TypeIntoCell(2, 1, "", true);
    EXPECT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(MainData::TabFun[0].Y, 2.0);
    // The refusal is told in the box alone; the journal keeps its three starting lines.
    EXPECT_EQ(Report01::JournalLines().size(), 3);
}

TEST_F(GridEditorTest, CellTextsOutsideThePointCellsAreIgnored) {
    SetTable({{1, 5}, {2, 6}, {3, 7}});
    // A sender that is not a grid has to be ignored, even with a valid cell position and a valid
    // number.
    QObject notAGrid;
    GridEditor01::VerifyCellText(&notAGrid, 1, 1, "9");
    // The four positions just outside the point cells: the number column, the column after Y, the
    // header row and the row after the last point. "9" is a valid number, so it is the position
    // that stops the change.
    GridEditor01::VerifyCellText(grid_, 0, 1, "9");
    GridEditor01::VerifyCellText(grid_, 3, 1, "9");
    GridEditor01::VerifyCellText(grid_, 1, 0, "9");
    GridEditor01::VerifyCellText(grid_, 1, 4, "9");
    EXPECT_EQ(Table(), TPoints({{1, 5}, {2, 6}, {3, 7}}));
    // An empty text is the start of typing: 0, silently.
    GridEditor01::VerifyCellText(grid_, 2, 3, "");
    EXPECT_EQ(MainData::TabFun[2].Y, 0.0);
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(GridEditorTest, AddingAtTheBeginningAndAtTheEnd) {
    GridEditor01::EditTabFunPoint(u'I', u'U', 0);
    EXPECT_EQ(Table(), TPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(GridRows(), QStringList({"0|0|0", "1|1|0", "2|2|0", "3|3|0"}));
    EXPECT_EQ(LastJournalLine(), QString::fromUtf8("Добавлена точка в НАЧАЛО таблицы"));
    EXPECT_EQ(panel_->text(), QString::fromUtf8(" Добавлена точка в НАЧАЛО таблицы"));
    // Yellow although 0, 1, 2, 3 is in order: an insertion marks the table without checking it.
    EXPECT_TRUE(IndicatorYellow());

    SetTable({{1, 4}, {2, 5}, {3, 6}});
    // Brings the flag back to 0, so the 1 expected at the end comes from the second insertion.
    GridEditor01::SortTabFunByX();
    GridEditor01::EditTabFunPoint(u'i', u'd', 0);  // either case
    EXPECT_EQ(Table(), TPoints({{1, 4}, {2, 5}, {3, 6}, {0, 0}}));
    EXPECT_EQ(GridRows().constLast(), "3|0|0");
    EXPECT_EQ(LastJournalLine(), QString::fromUtf8("Добавлена точка в КОНЕЦ таблицы"));
    EXPECT_EQ(MainData::NeedSortFlag, 1);
}

TEST_F(GridEditorTest, DuplicatingTheLastPointAppendsItAndAsksForSorting) {
    SetTable({{1, 4}, {2, 5}, {3.5, 6}});
    GridEditor01::EditTabFunPoint(u'I', u'C', 2);
    EXPECT_EQ(Table(), TPoints({{1, 4}, {2, 5}, {3.5, 6}, {3.5, 6}}));
    EXPECT_EQ(LastJournalLine(), QString::fromUtf8("Добавлена копия точки с аргументом X = 3,5"));
    // Equal neighbours count as ordered in CheckSortTabFun, yet a copy still asks for sorting,
    // like the other insertions.
    EXPECT_TRUE(IndicatorYellow());
    // A copy in the middle lands right after its original.
    GridEditor01::EditTabFunPoint(u'I', u'C', 0);
    EXPECT_EQ(Table(), TPoints({{1, 4}, {1, 4}, {2, 5}, {3.5, 6}, {3.5, 6}}));
}

TEST_F(GridEditorTest, DeletingRemovesThePointButNeverGoesBelowThreePoints) {
    const int lines = Report01::JournalLines().size();
    // The starting table has exactly three points, the minimum, so a valid index is refused too.
    GridEditor01::EditTabFunPoint(u'D', u'C', 1);
    EXPECT_EQ(Table(), TPoints({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(GridRows(), QStringList({"0|1|0", "1|2|0", "2|3|0"}));
    EXPECT_EQ(LastJournalLine(),
              QString::fromUtf8("ОТМЕНА УДАЛЕНИЯ ТОЧКИ. Массив уже минимальный"));
    EXPECT_EQ(panel_->text(), QString::fromUtf8(" ОТМЕНА УДАЛЕНИЯ ТОЧКИ. Массив уже минимальный"));
    EXPECT_EQ(Report01::JournalLines().size(), lines + 1);

    SetTable({{1, 4}, {2.25, 5}, {3, 6}, {0.5, 7}});
    GridEditor01::SetSortIndicator(u'U');
    GridEditor01::EditTabFunPoint(u'D', u'X', 1);  // the place is not used
    // Four points are one above the minimum, so this deletion goes through. The points after the
    // gap move up and are renumbered: old point 3 is now row "2|0,5|7".
    EXPECT_EQ(Table(), TPoints({{1, 4}, {3, 6}, {0.5, 7}}));
    EXPECT_EQ(GridRows(), QStringList({"0|1|4", "1|3|6", "2|0,5|7"}));
    EXPECT_EQ(LastJournalLine(), QString::fromUtf8("Удалена точка с аргументом X = 2,25"));
    EXPECT_TRUE(IndicatorYellow());  // deletion leaves the indicator alone
}

TEST_F(GridEditorTest, IndexOutsideTheTableAndUnknownLettersChangeNoPoint) {
    const int lines = Report01::JournalLines().size();
    // Valid indexes are 0 to 2. This table is also at its minimum size, where a valid index would
    // log a refusal; the unchanged line count below shows that the index is judged first.
    GridEditor01::EditTabFunPoint(u'D', u'C', -1);
    GridEditor01::EditTabFunPoint(u'D', u'C', 3);
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    // A skipped insertion still marks the table and rewrites the grid.
    GridEditor01::EditTabFunPoint(u'I', u'C', 3);
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    GridEditor01::EditTabFunPoint(u'X', u'U', 0);
    GridEditor01::InsertPointXY(u'Q', 0);
    EXPECT_EQ(Table(), TPoints({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Report01::JournalLines().size(), lines);
    // An unknown letter leaves the flag at 1, while a lowercase d is accepted and clears it.
    GridEditor01::SetSortIndicator(u'x');
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    GridEditor01::SetSortIndicator(u'd');
    EXPECT_EQ(MainData::NeedSortFlag, 0);
}

TEST_F(GridEditorTest, AFullTableRefusesAnInsertionAndChangesNothing) {
    // The limit is 65535, so this starts with 65534 points. X rises with the index, so sorting
    // leaves them in place.
    std::vector<Common::TPointXY> full(static_cast<std::size_t>(Common::MaxTabFunPoints) - 1);
    for (std::size_t i = 0; i < full.size(); ++i) full[i] = {static_cast<double>(i), 1.0};
    MainData::TabFun = full;
    GridEditor01::SortTabFunByX();
    // One point short of the limit: the last insertion still fits, numbered without wrapping.
    GridEditor01::EditTabFunPoint(u'I', u'D', 0);
    ASSERT_EQ(MainData::TabFun.size(), static_cast<std::size_t>(Common::MaxTabFunPoints));
    EXPECT_EQ(grid_->RowCount(), Common::MaxTabFunPoints + 1);
    // Numbers start at 0, so the 65535th point, in the last grid row, is number 65534.
    EXPECT_EQ(grid_->Cell(0, Common::MaxTabFunPoints), "65534");

    GridEditor01::SortTabFunByX();  // flag back to 0
    // A copy taken after the sort, which has moved the appended zero point from the end towards
    // the front.
    const auto before = MainData::TabFun;
    for (const char16_t place : {u'U', u'D', u'C'}) {
        GridEditor01::EditTabFunPoint(u'I', place, 100);
        EXPECT_EQ(MainData::TabFun.size(), before.size());
        EXPECT_EQ(
            LastJournalLine(),
            QString::fromUtf8("ОТМЕНА ДОБАВЛЕНИЯ ТОЧКИ. Массив уже максимальный (65535 точек)"));
    }
    EXPECT_EQ(MainData::TabFun[0].X, before[0].X);
    EXPECT_EQ(MainData::TabFun.back().X, before.back().X);
    // A refusal for a full table leaves the flag alone, unlike an insertion skipped for a bad
    // index, which sets it to 1.
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(grid_->RowCount(), Common::MaxTabFunPoints + 1);
}

TEST_F(GridEditorTest, SortingIsStableAndCarriesEachYWithItsX) {
    // The two points with X = 1 differ in Y, 10 before 11, so an unstable sort or a Y parted from
    // its X would show in the result.
    SetTable({{3, 30}, {1, 10}, {2, 20}, {1, 11}});
    GridEditor01::CheckSortTabFun();
    EXPECT_TRUE(IndicatorYellow());
    GridEditor01::SortTabFunByX();
    EXPECT_EQ(Table(), TPoints({{1, 10}, {1, 11}, {2, 20}, {3, 30}}));
    EXPECT_EQ(GridRows(), QStringList({"0|1|10", "1|1|11", "2|2|20", "3|3|30"}));
    EXPECT_TRUE(IndicatorButtonFace());
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(LastJournalLine(),
              QString::fromUtf8("ТАБЛИЧНАЯ ФУНКЦИЯ ОТСОРТИРОВАНА ПО ВОЗРАСТАНИЮ АРГУМЕНТА"));

    // An ordered table stays as it is, and still gets the line and the button-face indicator.
    const int lines = Report01::JournalLines().size();
    // Turns the indicator yellow over an ordered table, so the button face below has to come from
    // the sort even though no point moves.
    GridEditor01::SetSortIndicator(u'U');
    GridEditor01::SortTabFunByX();
    EXPECT_EQ(Table(), TPoints({{1, 10}, {1, 11}, {2, 20}, {3, 30}}));
    EXPECT_EQ(Report01::JournalLines().size(), lines + 1);
    EXPECT_TRUE(IndicatorButtonFace());
}

TEST_F(GridEditorTest, OrderCheckCountsEqualNeighboursAsInOrder) {
    SetTable({{1, 0}, {1, 0}, {2, 0}});
    GridEditor01::CheckSortTabFun();
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    // The first pair is in order and 1.5 after 2 is not, so the check has to reach the last pair.
    SetTable({{1, 0}, {2, 0}, {1.5, 0}});
    GridEditor01::CheckSortTabFun();
    EXPECT_EQ(MainData::NeedSortFlag, 1);
}

TEST_F(GridEditorTest, ANewTableIsInOrderAndKeepsTheLastResults) {
    // Everything NewTabFun should replace is first set to something else: four falling points, a
    // yellow indicator and a file name. The result fields are filled to show that they survive.
    SetTable({{5, 1}, {4, 2}, {3, 3}, {2, 4}});
    GridEditor01::SetSortIndicator(u'U');
    MainData::TabFunFileName = "/tmp/old.tf1";
    MainData::LastMethodKind = 1;
    MainData::LastFuncType = 1;
    MainData::PowerCoeffs = {1.0, 2.0};
    const int lines = Report01::JournalLines().size();

    GridEditor01::NewTabFun("Описание");
    EXPECT_EQ(Table(), TPoints({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(GridRows(), QStringList({"0|1|0", "1|2|0", "2|3|0"}));
    EXPECT_EQ(desc_->text(), QString::fromUtf8("Описание"));
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith("NoName"));
    EXPECT_TRUE(IndicatorButtonFace());
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(MainData::LastMethodKind, 1);
    EXPECT_EQ(MainData::PowerCoeffs.size(), 2u);
    EXPECT_EQ(Report01::JournalLines().size(), lines);
}

// The quoting of journal lines writes what would show as nothing by its code; what shows stays.
TEST_F(GridEditorTest, QuotedTextsShowInvisibleCharactersByTheirCodes) {
    const struct {
        QString Text;
        const char* Quoted;
    } cases[] = {
        {QStringLiteral("1") + QChar(0) + QStringLiteral("2"), R"(1\x002)"},
        {QStringLiteral("a\tb\r\nc"), R"(a\tb\r\nc)"},
        {QString(QChar(0x98)) + QChar(0x7F) + QChar(0xAD), R"(\x98\x7F\xAD)"},
        {QStringLiteral("1\u200B2\u20283\uFEFF"), R"(1\u200B2\u20283\uFEFF)"},
        {QString(QChar(0xD800)) + QStringLiteral("x"), R"(\uD800x)"},
        {QStringLiteral("Ёж 1\u00A02 \U0001F600"), "Ёж 1\u00A02 \U0001F600"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GridEditor01::QuotedText(c.Text), QString::fromUtf8(c.Quoted));
    }
    // A long text is cut first, then shown so.
    const QString tabs(GridEditor01::MaxQuotedTextLength + 5, QLatin1Char('\t'));
    // The limit counts characters of the source, not of the result: each tab kept becomes two
    // characters, and the dots come on top.
    EXPECT_EQ(GridEditor01::QuotedText(tabs),
              QStringLiteral("\\t").repeated(GridEditor01::MaxQuotedTextLength) + "...");
}

TEST_F(GridEditorTest, TextToPointStoresANumberOrZeroWithAnEventLine) {
    SetTable({{1, 5}, {2, 6}, {3, 7}});
    // The first argument is the point index. Spaces around the number are accepted, and the comma
    // is the decimal separator.
    EXPECT_TRUE(GridEditor01::TextToPointX(1, " -2,5 "));
    EXPECT_TRUE(GridEditor01::TextToPointY(2, "1E3"));
    EXPECT_EQ(Table(), TPoints({{1, 5}, {-2.5, 6}, {3, 1000}}));
    EXPECT_EQ(Report01::JournalLines().size(), 3);

    // A file's value written with the other decimal separator is read, and spelled with ours.
    QString spelled;
    EXPECT_TRUE(GridEditor01::TextToPointY(0, " 1.5e1", &spelled));
    // Only the separator changes; the leading space and the exponent stay as written.
    EXPECT_EQ(spelled, " 1,5e1");
    EXPECT_EQ(MainData::TabFun[0].Y, 15.0);

    // Two separators make the text unreadable, so the X of point 0 goes from 1 to 0 instead of
    // keeping its old value.
    EXPECT_FALSE(GridEditor01::TextToPointX(0, "1,5.3"));
    EXPECT_EQ(LastJournalLine(),
              QString::fromUtf8("СОБЫТИЕ: Текст [1,5.3] не является цифрой. ДЕЙСТВИЕ: "
                                "Для точки 0 присвоено значение X равное НОЛЬ."));
    // An empty text is a failure here and gets an event line, whereas VerifyCellText takes it as a
    // silent 0.
    EXPECT_FALSE(GridEditor01::TextToPointY(2, ""));
    EXPECT_EQ(LastJournalLine(),
              QString::fromUtf8("СОБЫТИЕ: Текст [] не является цифрой. ДЕЙСТВИЕ: "
                                "Для точки 2 присвоено значение Y равное НОЛЬ."));
    EXPECT_EQ(panel_->text(), " " + LastJournalLine());
    EXPECT_EQ(Table(), TPoints({{0, 15}, {-2.5, 6}, {3, 0}}));
    // Neither touches the grid.
    EXPECT_EQ(GridRows(), QStringList({"0|1|5", "1|2|6", "2|3|7"}));

    const int lines = Report01::JournalLines().size();
    // With an index outside the table the result is false even for a readable number. No line is
    // written and the table does not grow.
    EXPECT_FALSE(GridEditor01::TextToPointX(3, "1"));
    EXPECT_FALSE(GridEditor01::TextToPointY(-1, "x"));
    EXPECT_EQ(Report01::JournalLines().size(), lines);
    EXPECT_EQ(MainData::TabFun.size(), 3u);
}

TEST_F(GridEditorTest, ZeroTabFunKeepsTheLength) {
    SetTable({{1, 5}, {2, 6}, {3, 7}, {4, 8}});
    GridEditor01::ZeroTabFun();
    EXPECT_EQ(Table(), TPoints({{0, 0}, {0, 0}, {0, 0}, {0, 0}}));
}

}  // namespace
