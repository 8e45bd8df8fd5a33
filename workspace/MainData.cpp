#include "workspace/MainData.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

#include "platform/StringGrid.h"

namespace MainData {

// The letter after "от" in the method names is the Cyrillic Ha; every X in the term forms and
// in the Fourier name is the Latin X.
const std::array<TSelectorData, 5> SelectorTable = {{
    {1, 1, QStringLiteral("Метод наименьших квадратов для степенного ряда от Х"),
     QStringLiteral(" Un = An * ( X ^ n )")},
    {1, 2, QStringLiteral("Метод наименьших квадратов для степенного ряда от (1 / Х )"),
     QStringLiteral(" Un = An * (( 1 / X ) ^ n )")},
    {1, 3, QStringLiteral("Метод наименьших квадратов для степенного ряда от Exp ( Х )"),
     QStringLiteral(" Un = An * Exp ( n * X )")},
    {1, 4, QStringLiteral("Метод наименьших квадратов для степенного ряда от Ln ( Х )"),
     QStringLiteral(" Un = An * ( Ln ( X ) ^ n )")},
    {2, 101,
     QStringLiteral("Разложение в ряд Фурье по Sin и Cos на интервале Period = X кон - X нач."),
     QStringLiteral(" Un =  An * Sin ( n * ( 2 * Pi / Period ) * X ) + Bn * Cos ( n * ( 2 * Pi / "
                    "Period ) * X )")},
}};

QString TabFunFileName;
std::uint8_t NeedSortFlag = 0;
std::vector<TPointXY> TabFun;
std::vector<char> TabFunExcluded;
FitPoints01::TFitRange FitRange;
TColor TabFunColor = 0;
std::int32_t SelectedMethod = 0;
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

namespace {

QPointer<QComboBox> MethodList;
QPointer<Platform::TStringGrid> PointGrid;
QPointer<Platform::TStringGrid> CoeffGrid;
QPointer<QLabel> TermFormText;
QPointer<QTreeWidget> BasisList;
QPointer<QLabel> RelativeErrorText;

}  // namespace

FitPoints01::TFitSelection FitSelection() {
    return FitPoints01::Select(TabFun, TabFunExcluded, FitRange);
}

bool InFit(std::size_t i) {
    if (i >= TabFun.size()) return false;
    return !(i < TabFunExcluded.size() && TabFunExcluded[i] != 0) && FitRange.Holds(TabFun[i].X);
}

std::vector<char> LeftOutMarks() {
    std::vector<char> marks(TabFun.size(), 0);
    for (std::size_t i = 0; i < TabFun.size(); ++i) marks[i] = InFit(i) ? 0 : 1;
    return marks;
}

void InitWorkspace() {
    TabFunFileName.clear();
    NeedSortFlag = 0;
    TabFun.clear();
    TabFunExcluded.clear();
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
    if (!MethodList) return;
    const QSignalBlocker quiet(MethodList);  // filling the list is not a change of method
    MethodList->clear();
    MethodList->setEditText(QString());
    for (const TSelectorData& row : SelectorTable) MethodList->addItem(row.MethodName);
    MethodList->setCurrentIndex(0);
}

void BindRelativeErrorText(QLabel* relativeErrorText) {
    RelativeErrorText = relativeErrorText;
}

void ClearBasisList() {
    if (!BasisList) return;
    BasisList->clear();
    BasisSelection.clear();
}

void ResetAproxResults() {
    if (!PointGrid) return;  // not bound yet
    if (CoeffGrid) {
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
    LastMethodKind = -1;
    LastFuncType = -1;
}

}  // namespace MainData
