/*
 * Pins down the workspace globals: the exact texts of the method table, what binding does to the
 * method list, and which state a reset discards or leaves alone. The fixture first puts the
 * globals back to their start values, then fills results and widgets with recognisable leftovers,
 * so that a test can tell cleared from untouched. Binding is a separate step, which lets one test
 * call the reset while no widget is known yet.
 */
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

#include "TestSupport.h"
#include "platform/StringGrid.h"
#include "workspace/MainData.h"

namespace {

class WorkspaceTest : public TestSupport::TScriptedTest {
protected:
    void SetUp() override {
        TestSupport::TScriptedTest::SetUp();
        // The globals outlive each test, so this drops what an earlier one left, its widgets
        // included. The tests therefore start unbound.
        MainData::InitWorkspace();
        coeffGrid_.SetColCount(5);
        coeffGrid_.SetRowCount(4);
        // A cell's text names its column, then its row: "c10" is column 1, row 0.
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 5; ++col)
                coeffGrid_.SetCell(col, row, QStringLiteral("c%1%2").arg(col).arg(row));
        }
        termForm_.setText(QStringLiteral("old form"));
        basisList_.setColumnCount(3);
        // The tree passed as parent takes the item in and owns it, so nothing here has to delete
        // it.
        for (int i = 0; i < 3; ++i) new QTreeWidgetItem(&basisList_, {QString::number(i)});
        // These values differ both from the start values and from what a reset leaves.
        // LastMethodKind, for one, is 1 here, 0 after InitWorkspace and -1 after
        // ResetAproxResults.
        MainData::PowerCoeffs = {1, 2};
        MainData::FourierCoeffs = {{}, {}};
        MainData::AproxFun = {{1, 2}};
        MainData::ErrorFun = {{1, 0}};
        MainData::BasisSelection = {false, true, false};
        MainData::Spectrum = {1, 2};
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 3;
        MainData::AproxStat.RelativError = 7;
        MainData::FourierPeriod = 2;
    }
    // The point grid has to be bound although no test reads its cells: ResetAproxResults returns
    // at once without it. The relative-error label stays unbound, and the reset skips it.
    void Bind() {
        MainData::BindWorkspace(&methods_, &pointGrid_, &coeffGrid_, &termForm_, &basisList_);
    }

    QComboBox methods_;
    Platform::TStringGrid pointGrid_;
    Platform::TStringGrid coeffGrid_;
    QLabel termForm_;
    QTreeWidget basisList_;
};

// Rows are checked by position because the row number is also the item index in the method list.
TEST_F(WorkspaceTest, TheMethodTableHoldsItsTextsCharacterForCharacter) {
    ASSERT_EQ(MainData::SelectorTable.size(), 5u);
    const int kinds[] = {1, 1, 1, 1, 2};
    const int types[] = {1, 2, 3, 4, 101};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(MainData::SelectorTable[row].MethodKind, kinds[row]);
        EXPECT_EQ(MainData::SelectorTable[row].FuncType, types[row]);
    }
    // "от" is followed by the Cyrillic capital Ha (U+0425) in the four least-squares names.
    for (int row = 0; row < 4; ++row) {
        // The Cyrillic Ha and the Latin X look the same on screen, so only a check by code point
        // notices one typed for the other.
        const QString& name = MainData::SelectorTable[row].MethodName;
        EXPECT_TRUE(name.contains(QChar(0x0425))) << row;
        EXPECT_FALSE(name.contains(QLatin1Char('X'))) << row;
    }
    // The escape keeps the Cyrillic letter recognisable in the source.
    EXPECT_EQ(MainData::SelectorTable[1].MethodName,
              QStringLiteral("Метод наименьших квадратов для степенного ряда от (1 / \u0425 )"));
    // Every X in the term forms and the Fourier name is Latin.
    for (const auto& row : MainData::SelectorTable)
        EXPECT_FALSE(row.TermForm.contains(QChar(0x0425)));
    EXPECT_FALSE(MainData::SelectorTable[4].MethodName.contains(QChar(0x0425)));
    EXPECT_EQ(
        MainData::SelectorTable[4].MethodName,
        QStringLiteral("Разложение в ряд Фурье по Sin и Cos на интервале Period = X кон - X нач."));
    // Spacing counts in these comparisons, including the leading space and the double space after
    // "=" in the Fourier form.
    EXPECT_EQ(MainData::SelectorTable[0].TermForm, QStringLiteral(" Un = An * ( X ^ n )"));
    EXPECT_EQ(MainData::SelectorTable[1].TermForm, QStringLiteral(" Un = An * (( 1 / X ) ^ n )"));
    EXPECT_EQ(MainData::SelectorTable[2].TermForm, QStringLiteral(" Un = An * Exp ( n * X )"));
    EXPECT_EQ(MainData::SelectorTable[3].TermForm, QStringLiteral(" Un = An * ( Ln ( X ) ^ n )"));
    EXPECT_EQ(MainData::SelectorTable[4].TermForm,
              QStringLiteral(" Un =  An * Sin ( n * ( 2 * Pi / Period ) * X ) + Bn * Cos ( n * ( 2 "
                             "* Pi / Period ) * X )"));
}

TEST_F(WorkspaceTest, BindingFillsTheMethodListAndSelectsRowZero) {
    // Two old items with the second one selected: the list must end up with 5 items, not 7, and
    // the selection must move from 1 back to 0.
    methods_.addItem(QStringLiteral("stale"));
    methods_.addItem(QStringLiteral("stale 2"));
    methods_.setCurrentIndex(1);
    Bind();
    ASSERT_EQ(methods_.count(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(methods_.itemText(row), MainData::SelectorTable[row].MethodName);
    EXPECT_EQ(methods_.currentIndex(), 0);
}

// With no point grid stored, the reset stops at its first line, so the globals keep their values
// as well as the widgets.
TEST_F(WorkspaceTest, ResetBeforeBindingChangesNothing) {
    MainData::ResetAproxResults();
    EXPECT_EQ(MainData::LastMethodKind, 1);
    EXPECT_EQ(MainData::PowerCoeffs.size(), 2u);
    EXPECT_EQ(coeffGrid_.RowCount(), 4);
    EXPECT_EQ(termForm_.text(), QStringLiteral("old form"));
    EXPECT_EQ(basisList_.topLevelItemCount(), 3);
}

TEST_F(WorkspaceTest, ResetDiscardsTheResultsAndLeavesSpectrumStatisticsAndPeriod) {
    Bind();
    MainData::ResetAproxResults();
    // One fixed row plus one blank row remain of the four, and in that blank row columns 1 to 4
    // hold a single space.
    EXPECT_EQ(coeffGrid_.RowCount(), 2);
    EXPECT_EQ(coeffGrid_.Cell(0, 0), QStringLiteral("c00"));
    EXPECT_EQ(coeffGrid_.Cell(0, 1), QStringLiteral("c01"));  // the fixed column keeps its text
    for (int col = 1; col < 5; ++col)
        EXPECT_EQ(coeffGrid_.Cell(col, 1), QStringLiteral(" ")) << col;
    EXPECT_EQ(coeffGrid_.Cell(1, 0), QStringLiteral("c10"));
    EXPECT_EQ(termForm_.text(), QStringLiteral(" "));
    EXPECT_TRUE(MainData::PowerCoeffs.empty());
    EXPECT_TRUE(MainData::FourierCoeffs.empty());
    EXPECT_TRUE(MainData::AproxFun.empty());
    EXPECT_TRUE(MainData::ErrorFun.empty());
    EXPECT_TRUE(MainData::BasisSelection.empty());
    EXPECT_EQ(basisList_.topLevelItemCount(), 0);
    // A reset leaves -1, not the 0 of program start.
    EXPECT_EQ(MainData::LastMethodKind, -1);
    EXPECT_EQ(MainData::LastFuncType, -1);
    // The reset does not touch these three, so the fixture's values must come through unchanged.
    EXPECT_EQ(MainData::Spectrum, (std::vector<double>{1, 2}));
    EXPECT_EQ(MainData::AproxStat.RelativError, 7);
    EXPECT_EQ(MainData::FourierPeriod, 2);
}

TEST_F(WorkspaceTest, StartValues) {
    // Runs over the fixture's leftovers, so the method kind 1, function type 3 and error 7 have to
    // return to 0.
    MainData::InitWorkspace();
    EXPECT_TRUE(MainData::TabFun.empty());
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(MainData::LastMethodKind, 0);
    EXPECT_EQ(MainData::LastFuncType, 0);
    EXPECT_EQ(MainData::TabFunColor, 0u);
    EXPECT_EQ(MainData::AproxColor, 0u);
    EXPECT_EQ(MainData::BasisColor, 0u);
    EXPECT_EQ(MainData::AproxStat.RelativError, 0);
}

}  // namespace
