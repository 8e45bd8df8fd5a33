/*
 * Holds the state of one approximation job as globals, together with the widgets that show its
 * results. InitWorkspace puts everything back to the start and forgets the widgets, so binding has
 * to come after it. BindWorkspace then stores the widgets and fills the method list from the
 * method table; from there on ResetAproxResults can clear results on screen and in memory
 * together. ResultsForOtherTable compares the table with the copy kept for the last run.
 */
#include "workspace/MainData.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <cstring>

#include "common/AproxMethods01.h"
#include "platform/StringGrid.h"

namespace MainData {

// The rows of the method catalogue as the workspace keeps them.
const std::array<TSelectorData, 5> SelectorTable = [] {
    std::array<TSelectorData, 5> rows{};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Rows are taken by position, so the catalogue's order becomes the item order of the
        // method list, and the catalogue must have at least five entries.
        const AproxMethods01::TMethodRow& method = AproxMethods01::Catalogue()[row];
        rows[row] = {AproxMethods01::KindOf(method.Method), method.FuncType, method.ListText,
                     method.TermForm};
    }
    return rows;
}();

QString TabFunFileName;
std::uint8_t NeedSortFlag = 0;
std::vector<TPointXY> TabFun;
std::vector<char> TabFunExcluded;
std::vector<std::optional<double>> TabFunSigma;
Common::TFitRange FitRange;
TColor TabFunColor = 0;
std::int32_t SelectedMethod = 0;
// Above zero only while results stand: 0 is the start value and -1 follows a reset, and
// ResultsForOtherTable treats both as no results.
std::int32_t LastMethodKind = 0;
std::int32_t LastFuncType = 0;
std::vector<double> PowerCoeffs;
double FourierPeriod = 0.0;
std::vector<TFourierTerm> FourierCoeffs;
std::vector<TPointXY> AproxFun;
TColor AproxColor = 0;
std::vector<TPointXY> ErrorFun;
TAproxStat AproxStat;
std::vector<double> Spectrum;
std::vector<bool> BasisSelection;
TColor BasisColor = 0;
std::vector<TPointXY> ResultsTabFun;

namespace {

// A QPointer turns null when its widget is destroyed, so the null checks below cover closed
// windows as well as widgets not bound yet.
QPointer<QComboBox> MethodList;
QPointer<Platform::TStringGrid> PointGrid;
QPointer<Platform::TStringGrid> CoeffGrid;
QPointer<QLabel> TermFormText;
QPointer<QTreeWidget> BasisList;
QPointer<QLabel> RelativeErrorText;

}  // namespace

// Marks missing from TabFunExcluded count as "not left out": with the vector empty, the X range
// alone decides. An index past the table is never in the fit.
bool InFit(std::size_t i) {
    if (i >= TabFun.size()) return false;
    return !(i < TabFunExcluded.size() && TabFunExcluded[i] != 0) && FitRange.Holds(TabFun[i].X);
}

// Joins both reasons for leaving a point out. If the second of three points is excluded by hand
// and the third lies outside the range, the marks are 0, 1, 1.
std::vector<char> LeftOutMarks() {
    std::vector<char> marks(TabFun.size(), 0);
    for (std::size_t i = 0; i < TabFun.size(); ++i) marks[i] = InFit(i) ? 0 : 1;
    return marks;
}

void InitWorkspace() {
    ResultsTabFun.clear();
    TabFunFileName.clear();
    NeedSortFlag = 0;
    TabFun.clear();
    TabFunExcluded.clear();
    TabFunSigma.clear();
    FitRange = {};
    TabFunColor = 0;
    SelectedMethod = 0;
    LastMethodKind = 0;
    LastFuncType = 0;
    PowerCoeffs.clear();
    FourierPeriod = 0.0;
    FourierCoeffs.clear();
    AproxFun.clear();
    AproxColor = 0;
    ErrorFun.clear();
    AproxStat = TAproxStat();
    Spectrum.clear();
    BasisSelection.clear();
    BasisColor = 0;
    // Only the pointers are dropped; the widgets keep their content and their owners.
    MethodList = nullptr;
    PointGrid = nullptr;
    CoeffGrid = nullptr;
    TermFormText = nullptr;
    BasisList = nullptr;
    RelativeErrorText = nullptr;
}

void BindWorkspace(QComboBox* methodList, Platform::TStringGrid* pointGrid,
                   Platform::TStringGrid* coeffGrid, QLabel* termFormText, QTreeWidget* basisList) {
    MethodList = methodList;
    PointGrid = pointGrid;
    CoeffGrid = coeffGrid;
    TermFormText = termFormText;
    BasisList = basisList;
    // The other widgets are already stored by now, so a missing method list costs only the
    // filling.
    if (!MethodList) return;
    const QSignalBlocker quiet(MethodList);  // filling the list is not a change of method
    MethodList->clear();
    MethodList->setEditText(QString());
    for (const TSelectorData& row : SelectorTable) MethodList->addItem(row.MethodName);
    // Selected explicitly, so that the list always opens on row 0 of SelectorTable.
    MethodList->setCurrentIndex(0);
}

void BindRelativeErrorText(QLabel* relativeErrorText) {
    RelativeErrorText = relativeErrorText;
}

void ClearBasisList() {
    // Without a list, BasisSelection is left as it is too.
    if (!BasisList) return;
    BasisList->clear();
    BasisSelection.clear();
}

void ResetAproxResults() {
    // The point grid stands for the whole binding: without it the results in memory stay as well.
    if (!PointGrid) return;  // not bound yet
    if (CoeffGrid) {
        // Keeps one row below the fixed ones. With one fixed row the grid has 2 rows, and row 1 is
        // the one blanked.
        CoeffGrid->SetRowCount(CoeffGrid->FixedRows() + 1);
        const int row = CoeffGrid->FixedRows();
        for (int col = CoeffGrid->FixedCols(); col < CoeffGrid->ColCount(); ++col) {
            CoeffGrid->SetCell(col, row, QStringLiteral(" "));
        }
    }
    if (TermFormText) TermFormText->setText(QStringLiteral(" "));
    if (RelativeErrorText) RelativeErrorText->clear();
    PowerCoeffs.clear();
    FourierCoeffs.clear();
    AproxFun.clear();
    ErrorFun.clear();
    ClearBasisList();
    ResultsTabFun.clear();
    LastMethodKind = -1;
    LastFuncType = -1;
}

// Sizes are compared first, so memcmp never reads past the shorter table: results for 3 points
// against a table of 4 give true at once. Two empty tables count as the same.
bool ResultsForOtherTable() {
    if (LastMethodKind <= 0 || LastFuncType <= 0) return false;
    // Bit for bit: a value typed over with the same number is the same table.
    return ResultsTabFun.size() != TabFun.size() ||
           (!TabFun.empty() &&
            std::memcmp(ResultsTabFun.data(), TabFun.data(), TabFun.size() * sizeof(TPointXY)) != 0);
}

}  // namespace MainData
