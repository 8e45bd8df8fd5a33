#pragma once
// The shared state of one approximation job: the table, the method table, the results of the
// last successful run, the plot colours, and the widgets through which results are shown.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/SharedTypes.h"

class QComboBox;
class QLabel;
class QTreeWidget;

namespace Platform {
class TStringGrid;
}

namespace MainData {

using Common::TColor;
using Common::TFourierTerm;
using Common::TPointXY;

// One approximation method.
struct TSelectorData {
    std::int16_t MethodKind;  // 1 least squares, 2 Fourier series
    std::int16_t FuncType;    // 1 X, 2 1/X, 3 Exp(X), 4 Ln(X), 101 Fourier sine/cosine
    QString MethodName;       // shown in the method list
    QString TermForm;         // the form of the term Un
};

// Error statistics of the last run.
using Common::TAproxStat;

// Row = item index of the method list.
extern const std::array<TSelectorData, 5> SelectorTable;

extern QString TabFunFileName;
extern std::uint8_t NeedSortFlag;
extern std::vector<TPointXY> TabFun;
// Beside TabFun: non-zero for a point left out of the fit ("Исключить из расчета"); the table
// editor keeps it as long as TabFun, or empty when no point is left out.
extern std::vector<char> TabFunExcluded;
// Beside TabFun: the sigma of Y of each point ("σ Y"), none where the point has no sigma; the
// table editor keeps it as long as TabFun, or empty when no point has a sigma.
extern std::vector<std::optional<double>> TabFunSigma;
// The X range of the fit ("Диапазон X для расчета"); points outside it are left out too.
extern Common::TFitRange FitRange;
extern TColor TabFunColor;
extern std::int32_t SelectedMethod;
extern std::int32_t LastMethodKind;
extern std::int32_t LastFuncType;
extern std::vector<double> PowerCoeffs;
extern double FourierPeriod;
extern std::vector<TFourierTerm> FourierCoeffs;
extern std::vector<TPointXY> AproxFun;
extern TColor AproxColor;
extern std::vector<TPointXY> ErrorFun;
extern TAproxStat AproxStat;
extern std::vector<double> Spectrum;
extern std::vector<bool> BasisSelection;
extern TColor BasisColor;
// The table the results of the last successful run were computed for.
extern std::vector<TPointXY> ResultsTabFun;

// True while the results of a run stand but the table is no longer the one they were computed
// for (a new table, an import, a paste, an edit or an undo changed it since).
bool ResultsForOtherTable();

// Whether point i of TabFun is in the fit.
bool InFit(std::size_t i);
// One mark per point of TabFun, non-zero for a point left out of the fit.
std::vector<char> LeftOutMarks();

// Puts every variable back to its value at program start and forgets the widgets.
void InitWorkspace();

// Stores the widgets and fills the method list with the five method names, row 0 selected.
void BindWorkspace(QComboBox* methodList, Platform::TStringGrid* pointGrid,
                   Platform::TStringGrid* coeffGrid, QLabel* termFormText, QTreeWidget* basisList);

// Stores the relative-error text of the last run, which ResetAproxResults empties.
void BindRelativeErrorText(QLabel* relativeErrorText);

// Empties the basis list and BasisSelection.
void ClearBasisList();

// Discards the results of the last run (grid, term text, relative-error text, coefficient
// arrays, basis list).
void ResetAproxResults();

}  // namespace MainData
