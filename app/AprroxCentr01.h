#pragma once
// The approximation controller: turns "Аппроксимировать" into one validated run of the chosen
// method and publishes its results: journal lines, the workspace arrays, the coefficient grid,
// the term form, the basis list, the error statistics, the series curve and the spectrum. It also
// samples the series for the function plot and handles a change of method.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/AproxExplore01.h"
#include "engine/AproxRun01.h"
#include "table/ProjectFile01.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace Platform {
class TStringGrid;
}

namespace AprroxCentr01 {

// Stores the six controls the controller works on, then lays out the coefficient grid.
void BindAproxControls(QComboBox* methodList, QLineEdit* indexBox, QLabel* termFormText,
                       Platform::TStringGrid* coeffGrid, QLabel* relativeErrorText,
                       QTreeWidget* basisList);

// The coefficient grid: 5 columns, 2 rows, the header " n", " An", " Bn", " Cn", " Pn".
void InitKoeffGrid();

// The relative-error text of the approximation page; null while it is not bound.
QLabel* RelativErrorText();
// Shows the relative error of the last statistics there ("  " and the value, or that it is
// undefined).
void ShowRelativeError();

// The table's own sort ("Сортировать точки по Х"), handed over by the main window once the
// table editor is bound; an empty function takes it back.
void BindTableSort(std::function<void()> sortTable);

// The command "Аппроксимировать": a table flagged as unsorted is refused, or, with the table's
// sort bound, the user is asked whether to sort it first ("Да" sorts it as its command does,
// then the run goes on; "Нет" ends the command as the refusal does). Then it reads the index
// and the method row, and hands over to the least-squares or the Fourier preparation.
void RunAproximation();

// The choices of the approximation page that every run (and every fit of the index explorer)
// takes: the point weights and the solution published. Setting them shows them on the page's
// boxes and keeps them for the next session.
AproxRun01::TRunOptions ChosenRunOptions();
void SetChosenRunOptions(const AproxRun01::TRunOptions& options);
// Binds the page's boxes of the point weights («½ на концах», «Равные», «По погрешностям
// (1/σ²)») and the solution
// («Нормальные уравнения», «Точное (QR)»): fills them, takes the choices kept from the last
// session, and enables them while the method list shows a least-squares method.
// The σ choice («абсолютные», «масштабировать на √(χ²/ν)») tells how the report of a run with
// «По погрешностям (1/σ²)» reads the sigmas.
void BindRunOptionControls(QComboBox* weightsBox, QComboBox* solutionBox, QComboBox* sigmaScaleBox);
// The user chose in one of the boxes.
void RunOptionsChosen();

// The choices of the page a project file keeps: the method row, the index typed (when it is an
// index a run takes), and the run options (the fit range is the table's, not set here).
ProjectFile01::TProjectFit ChosenFit();
// Sets the choices the project gives, as if the user had made them; the others stay.
void SetChosenFit(const ProjectFile01::TProjectFit& fit);

// Lowers the index to what the method and the points allow (writing the lowered index back and
// warning, without running), or runs the domain check of the type and then the computation.
void PrepareLeastSquares(std::int16_t funcType, std::int32_t index);
void PrepareFourier(std::int16_t funcType, std::int32_t index);

// Domain checks of a sorted table; each shows its error box and gives false when it fails.
bool CheckExpRange(std::int32_t index);       // index * X(last) must not exceed 100
bool CheckInverseDomain(std::int32_t index);  // no X = 0 in the range, 1/|X|^n within 1e150
bool CheckLnDomain();                         // no X = 0 in the range, X(first) above 1e-300

// One run with its journal block and, on success, every published result.
void RunLeastSquares(std::int16_t funcType, std::uint8_t index);
void RunFourier(std::int32_t index);

// The fit report of the last run that completed and still stands (its coefficients are those
// of the workspace); null otherwise.
const FitReport01::TFitReport* LastFitReport();

// Draws the residuals of the last run on the residual plot, with the lines at +-2s when its fit
// report knows s; after a least-squares run with sigma weights the normalised residuals r/sigma
// with the lines at +-1 and +-2. Nothing without a valid result.
void PlotResiduals();

// The coefficient grid and the basis list from the last result of the method kind. A
// least-squares result also fills the column « ± σ» with the standard errors of its fit report.
void FillKoeffGrid(std::int16_t methodKind);
// «Показывать: полные значения / для отчета»: the grid shows a least-squares coefficient and its
// standard error in full, or rounded as a report quotes them (the error to two significant
// digits, the value to the same place, a shared power of ten on both). A coefficient without a
// standard error shows in full either way. Refills the grid of a least-squares result.
void SetKoeffForReport(bool forReport);
bool KoeffShownForReport();
void FillBasisList(std::int16_t methodKind);

// The method list's choice: a different row discards the results of the last run and clears
// the spectrum and basis plots.
void CBoxAproxSelectChange();

// Draws the last series on the function plot, sampled at sampleCount points from the first X
// of the table in steps of (X last - X first) / sampleCount, with the 95 % bands the series page
// asks for when the series has its fit report. Nothing without a valid result.
void PlotAproxSeries(std::uint16_t sampleCount, std::int16_t methodKind, std::int16_t funcType);

// The last series at X over all its terms (mode 0) or over the terms ticked in the basis list
// (mode 1; all terms while none is ticked): the least-squares power series (kind 1) or the
// Fourier series (kind 2, type 101); 0 for anything else.
double CalcSeriesValue(int mode, std::int16_t methodKind, std::int16_t funcType, double x);

// Draws the last series over all or over the ticked terms on the basis plot, sampled as the
// series curve is. Nothing without a valid result.
void PlotBasisSeries(int mode, std::uint16_t sampleCount, std::int16_t methodKind,
                     std::int16_t funcType);

// The last series as a figure's legend names it: the method, the function type and the index
// ("МНК, X, n = 3", "Фурье, n = 5"); with Ticked, also the terms ticked in the basis list when
// the series is drawn from them (", члены 1, 3"). Empty without a valid result.
QString LastSeriesLegend(bool ticked = false);
// The last least-squares series' equation as the legend shows it under that name («Уравнение в
// легенде»); empty for another result or none.
QStringList LastSeriesEquation();

// Copies the coefficient grid's selected rows, or all its rows when none is selected, to the
// clipboard as lines of tab-separated texts as shown, below a line of the column names. Nothing
// while the grid holds no coefficients.
void CopyKoeffGrid();

// Reads an index typed as an integer: blanks, an optional sign, decimal digits, blanks. A value
// beyond the 32-bit range is clamped to it. False when the text is not such an integer.
bool TextToIndex(const QString& text, std::int32_t& index);

// "Подбор индекса": the method chosen in the method list fitted at every index from 0 up to the
// largest the table allows (least squares: 20; a Fourier series: the index box's value), lowered
// as a run lowers it and bounded by the domain of the function type, with the page's run
// options. The table's order is checked as "Аппроксимировать" checks it, and a domain that
// allows no index shows the run's error box. The fits are made on worker threads, with the
// progress window "Подбор индекса" and its "Отмена" when they take long. Nothing when there is
// nothing to explore, the exploration was refused or the user stopped it: nothing has changed
// then.
std::optional<AproxExplore01::TExplored> ExploreIndices();
// Puts the index into the index box and runs "Аппроксимировать" with it.
void ApplyIndex(std::int32_t index);

}  // namespace AprroxCentr01
