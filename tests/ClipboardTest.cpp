// The clipboard through the main window: points copied out of the point grid and pasted back as
// lines "X<tab>Y", the paste's journal block and refusals, the clipboard keys in an open cell
// editor, and the coefficient grid copied after a run.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <bit>
#include <cstdint>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using TestSupport::U;

using TBits = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

class ClipboardTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        QApplication::setActiveWindow(form_.get());
        Platform::SetClipboardText(QString());
    }

    Platform::TStringGrid* PointGrid() const { return Find<Platform::TStringGrid>("SGEditor1"); }
    Platform::TStringGrid* KoeffGrid() const {
        return Find<Platform::TStringGrid>("SG01AproxKoeff");
    }

    static void SetTable(const std::vector<Common::TPointXY>& points) {
        MainData::TabFun = points;
        GridEditor01::TabFunToGrid();
    }
    // The table's values as their bits, so that -0 and the last places count.
    static TBits Bits(const std::vector<Common::TPointXY>& points) {
        TBits bits;
        for (const Common::TPointXY& p : points) {
            bits.emplace_back(std::bit_cast<std::uint64_t>(p.X), std::bit_cast<std::uint64_t>(p.Y));
        }
        return bits;
    }

    // The keys as the user presses them on the grid with the cell (col, row) current.
    void PressOnGrid(Platform::TStringGrid* grid, int row, Qt::Key key) const {
        grid->setFocus();
        grid->SetCurrentCell(1, row);
        QTest::keyClick(grid, key, Qt::ControlModifier);
    }

    // The journal's lines written since the mark, without the blank line and timed rules.
    QStringList BlockSinceMark() const {
        QStringList lines;
        for (const QString& line : Report01::JournalLines().mid(mark_)) {
            if (line != QLatin1String(" ") && !line.startsWith(QLatin1String(" ****  ")))
                lines.append(line);
        }
        return lines;
    }
    void Mark() { mark_ = Report01::JournalLines().size(); }

    qsizetype mark_ = 0;
};

TEST_F(ClipboardTest, CopyThenPasteIntoANewTableGivesTheSamePointsBitForBit) {
    // Values that the 15-digit number form holds whole: both notations, signs, the limits of
    // the fixed notation.
    const std::vector<Common::TPointXY> table = {{0.1, -2.5},
                                                 {1e-5, 123456789012345.0},
                                                 {-9.48010488882438e-7, 1.5e20},
                                                 {0.0001, 1e15},
                                                 {3, 0}};
    SetTable(table);
    PointGrid()->setFocus();
    PointGrid()->clearSelection();
    QTest::keyClick(PointGrid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Platform::ClipboardText(), U("0,1\t-2,5\n"
                                           "1E-5\t123456789012345\n"
                                           "-9,48010488882438E-7\t1,5E20\n"
                                           "0,0001\t1E15\n"
                                           "3\t0\n"));
    EXPECT_EQ(Report01::JournalLines().size(), 3) << "a copy writes nothing";

    // Into a new table: the pasted points take the place of its three.
    Find<QAction>("N2")->trigger();
    PressOnGrid(PointGrid(), 3, Qt::Key_V);
    EXPECT_EQ(Bits(MainData::TabFun), Bits(table));
    EXPECT_EQ(PointGrid()->RowCount(), 6);
    EXPECT_EQ(PointGrid()->Cell(1, 3), U("-9,48010488882438E-7"));
    EXPECT_EQ(PointGrid()->Cell(2, 4), U("1E15"));
}

TEST_F(ClipboardTest, CopyTakesTheSelectedRowsOnly) {
    SetTable({{1, 10}, {2, 20}, {3, 30}, {4, 40}});
    PointGrid()->setFocus();
    PointGrid()->SelectRows(2, 3);
    QTest::keyClick(PointGrid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Platform::ClipboardText(), "2\t20\n3\t30\n");

    // One cell chosen stands for its row; the pop-up item does what the key does.
    PointGrid()->SetCurrentCell(2, 4);
    Find<QAction>("N36")->trigger();
    EXPECT_EQ(Platform::ClipboardText(), "4\t40\n");
}

TEST_F(ClipboardTest, APasteWritesItsBlockAndSkipsLinesWithoutTwoNumbers) {
    SetTable({{1, 0}, {2, 0}, {3, 0}});
    // A table worked on, though its points are those of a new one: the paste goes in among them.
    GridEditor01::SetTableChanged(true);
    // A header, a comment, a blank line, points in both layouts (CR LF and lone CR line ends),
    // a third column left over, and lines that hold no two numbers.
    Platform::SetClipboardText(
        U("X\tY\r\n// измерения\r\n\r\n1,5\t2\r\n3;4\rabc;5\n1 2\n7\t\t8\n"
          "6,5\t-1\t9\n"));
    Mark();
    PressOnGrid(PointGrid(), 1, Qt::Key_V);

    EXPECT_EQ(Bits(MainData::TabFun), Bits({{1, 0}, {1.5, 2}, {3, 4}, {6.5, -1}, {2, 0}, {3, 0}}));
    EXPECT_EQ(
        BlockSinceMark(),
        QStringList({U("ВСТАВКА ТОЧЕК ИЗ БУФЕРА ОБМЕНА"),
                     U("Из буфера обмена вставлены точки в количестве равном = 3"),
                     U("Нераспознаны и пропущены строки буфера обмена в количестве равном = 4"),
                     U("ОПЕРАЦИЯ ВСТАВКИ ТОЧЕК ЗАВЕРШИЛАСЬ С ОШИБКАМИ")}));
    EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(),
              U(" ОПЕРАЦИЯ ВСТАВКИ ТОЧЕК ЗАВЕРШИЛАСЬ С ОШИБКАМИ"));
    // The grid shows the new rows, selected, the first of them current; the order is checked.
    EXPECT_EQ(PointGrid()->RowCount(), 7);
    EXPECT_EQ(PointGrid()->Cell(1, 4), U("6,5"));
    EXPECT_EQ(PointGrid()->Cell(0, 6), "5");
    EXPECT_EQ(PointGrid()->Row(), 2);
    EXPECT_EQ(PointGrid()->SelectedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(MainData::NeedSortFlag, 1);

    // Points in order after the last row, one of them from a spreadsheet with the other decimal
    // separator: the indicator goes back to in order, and the block closes with success. The
    // table has changed since it was made, so closing would ask.
    GridEditor01::NewTabFun(GridEditor01::NewTableDescription);
    ASSERT_FALSE(GridEditor01::IsTableChanged());
    Platform::SetClipboardText("4.5\t0\n5\t0\n");
    Mark();
    PressOnGrid(PointGrid(), 3, Qt::Key_V);
    EXPECT_EQ(Bits(MainData::TabFun), Bits({{1, 0}, {2, 0}, {3, 0}, {4.5, 0}, {5, 0}}));
    EXPECT_TRUE(GridEditor01::IsTableChanged());
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(
        BlockSinceMark(),
        QStringList({U("ВСТАВКА ТОЧЕК ИЗ БУФЕРА ОБМЕНА"),
                     U("Из буфера обмена вставлены точки в количестве равном = 2"),
                     U("Нераспознаны и пропущены строки буфера обмена в количестве равном = 0"),
                     U("УСПЕШНОЕ ЗАВЕРШЕНИЕ ВСТАВКИ ТОЧЕК")}));
}

TEST_F(ClipboardTest, RefusedPastesLeaveTheTableAsItWas) {
    GridEditor01::NewTabFun(GridEditor01::NewTableDescription);
    SetTable({{3, 0}, {2, 0}, {1, 0}});
    GridEditor01::SetSortIndicator(u'D');
    const TBits before = Bits(MainData::TabFun);

    // Nothing to paste: no journal line.
    for (const char* text : {"", "\n\n", "// 1\t2\n"}) {
        Platform::SetClipboardText(U(text));
        Mark();
        PressOnGrid(PointGrid(), 1, Qt::Key_V);
        EXPECT_TRUE(BlockSinceMark().isEmpty()) << text;
    }

    // No valid line: the block says so, the table, the grid and the indicator stay.
    Platform::SetClipboardText(U("X;Y\nабв\t1\n1 2\n"));
    Mark();
    PressOnGrid(PointGrid(), 1, Qt::Key_V);
    EXPECT_EQ(
        BlockSinceMark(),
        QStringList({U("ВСТАВКА ТОЧЕК ИЗ БУФЕРА ОБМЕНА"),
                     U("Из буфера обмена вставлены точки в количестве равном = 0"),
                     U("Нераспознаны и пропущены строки буфера обмена в количестве равном = 3"),
                     U("ОПЕРАЦИЯ ВСТАВКИ ТОЧЕК ЗАВЕРШИЛАСЬ С ОШИБКАМИ")}));
    EXPECT_EQ(Bits(MainData::TabFun), before);
    EXPECT_EQ(PointGrid()->RowCount(), 4);
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_FALSE(GridEditor01::IsTableChanged());
}

TEST_F(ClipboardTest, APastePastTheLargestTableIsRefusedWhole) {
    // 65,533 points: two more fit, three do not.
    std::vector<Common::TPointXY> table(65533);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = {double(i), 1};
    SetTable(table);

    Platform::SetClipboardText("1\t2\n3\t4\n5\t6\n");
    Mark();
    PressOnGrid(PointGrid(), 2, Qt::Key_V);
    EXPECT_EQ(BlockSinceMark(),
              QStringList({U("ВСТАВКА ТОЧЕК ИЗ БУФЕРА ОБМЕНА"),
                           U("СОБЫТИЕ: Число точек таблицы со вставленными точками больше "
                             "максимального числа 65535. ДЕЙСТВИЕ: Вставка точек ОТМЕНЕНА."),
                           U("ОПЕРАЦИЯ ВСТАВКИ ТОЧЕК ЗАВЕРШИЛАСЬ С ОШИБКАМИ")}));
    EXPECT_EQ(Bits(MainData::TabFun), Bits(table));
    EXPECT_EQ(PointGrid()->RowCount(), 65534);

    // A line without two numbers takes no place: two points and a header fit.
    Platform::SetClipboardText("X\tY\n1\t2\n3\t4\n");
    PressOnGrid(PointGrid(), 2, Qt::Key_V);
    ASSERT_EQ(MainData::TabFun.size(), 65535u);
    EXPECT_EQ(MainData::TabFun[2].X, 1);
    EXPECT_EQ(MainData::TabFun[3].X, 3);
    EXPECT_EQ(PointGrid()->Cell(0, 65535), "65534");
}

TEST_F(ClipboardTest, InAnOpenCellEditorTheKeysActOnItsText) {
    SetTable({{1, 0}, {2, 0}, {3, 0}});
    PointGrid()->TypeIntoCell(1, 2, "12", false);
    auto* editor = PointGrid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(PointGrid()->IsEditing());
    editor->setFocus();

    Platform::SetClipboardText(U("5,5"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), U("125,5"));
    EXPECT_EQ(MainData::TabFun.size(), 3u);
    EXPECT_EQ(MainData::TabFun[1].X, 125.5);

    editor->setSelection(1, 2);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Platform::ClipboardText(), "25");
    EXPECT_EQ(Report01::JournalLines().size(), 3);
}

TEST_F(ClipboardTest, CopyOfTheCoefficientGridAfterARun) {
    // The exact line y = 1 + 2x.
    SetTable({{0, 1}, {1, 3}, {2, 5}});
    Find<QLineEdit>("EdAproxMaxInd")->setText("1");
    Platform::SetClipboardText("unchanged");
    // Before a run the grid holds no coefficient: nothing is copied.
    PressOnGrid(KoeffGrid(), 1, Qt::Key_C);
    EXPECT_EQ(Platform::ClipboardText(), "unchanged");

    Find<QPushButton>("BtnRunAprox")->click();
    ASSERT_EQ(MainData::LastMethodKind, 1);
    const qsizetype journal = Report01::JournalLines().size();
    KoeffGrid()->setFocus();
    KoeffGrid()->clearSelection();
    QTest::keyClick(KoeffGrid(), Qt::Key_C, Qt::ControlModifier);
    // The standard errors come with the coefficients: an exact line has none to speak of.
    EXPECT_EQ(Platform::ClipboardText(), U("n\tAn\t± σ\n0\t1\t0\n1\t2\t0\n"));

    // The selected row only, below the names; the pop-up item does the same.
    KoeffGrid()->SetCurrentCell(1, 2);
    Find<QAction>("N38")->trigger();
    EXPECT_EQ(Platform::ClipboardText(), U("n\tAn\t± σ\n1\t2\t0\n"));
    EXPECT_EQ(Report01::JournalLines().size(), journal) << "a copy writes nothing";
}

}  // namespace
