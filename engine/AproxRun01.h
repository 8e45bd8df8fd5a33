#pragma once
// One approximation run on plain data, as the command "Аппроксимировать" makes it: the checks
// before the run (the table's order, the lowering of the index, the domain of the function
// type), the computation, and its result with every journal line the window writes for it, in
// order. The window's controller (AprroxCentr01) shows such a result in the grid, the plots and
// the journal; the command line prints it. Nothing here touches the workspace, the journal or a
// widget.

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "common/AproxMethods01.h"
#include "common/JournalLines.h"
#include "common/QuotedValue.h"
#include "common/SharedTypes.h"
#include "engine/AproxAccuracy01.h"
#include "engine/AproxJob01.h"
#include "engine/FitReport01.h"
#include "engine/LeastSquares01.h"
#include "engine/PointSigma01.h"
#include "engine/Workers01.h"

namespace AproxRun01 {

// Limits of a run.
inline constexpr int MinPoints = 3;
inline constexpr int MaxLeastSquaresIndex = 20;
// Samples of the series for the function plot.
inline constexpr std::uint16_t CurveSamples = 200;
// Below this many significant digits the coefficients of a least-squares run carry a warning;
// with none at all the run counts as failed.
inline constexpr int TrustedDigits = 6;

// The warning box of a table out of ascending X order, and the question the window asks instead
// when it can sort the table itself (Да sorts, then runs).
extern const QString SortText;
extern const QString SortQuestionText;

// How a least-squares run is made beyond its method and index: the weights of the points and
// the solution published. A Fourier run has neither choice.
struct TRunOptions {
    LeastSquares01::TWeights Weights = LeastSquares01::TWeights::HalfAtEnds;
    AproxAccuracy01::TSolution Solution = AproxAccuracy01::TSolution::NormalEquations;
    // With Sigma weights: how the fit report reads the sigma.
    PointSigma01::TSigmaScale SigmaScale = PointSigma01::TSigmaScale::Absolute;
    bool operator==(const TRunOptions&) const = default;
};

// What is to be run.
struct TRunRequest {
    std::vector<Common::TPointXY> Table;
    // sigma of the table's points, in its order; Sigma weights need a usable one at every point.
    PointSigma01::TSigmas Sigma;
    // The number each point of Table is named by in a refusal (its number in the whole table
    // when points are left out); empty: its place in Table.
    std::vector<std::size_t> Numbers;
    // The table is flagged as out of ascending X order: the run is refused.
    bool Unsorted = false;
    AproxMethods01::TMethod Method = AproxMethods01::TMethod::PowerX;
    // The requested highest index n.
    std::int32_t Index = 0;
    TRunOptions Options;
};

// What the checks before a run decided.
enum class TPreparationStep {
    Silent,    // nothing to run and nothing said (a negative index, fewer than 3 points)
    Unsorted,  // refused with a warning box: the table is out of order
    Lowered,   // the index is beyond what the method and the points allow: the window writes
               // the lowered index back, warns, and does not run
    Refused,   // the domain check of the function type failed, or a point has no usable sigma
               // for Sigma weights: an error box
    Ready,     // the run may start
};
struct TPreparation {
    TPreparationStep Step = TPreparationStep::Silent;
    // Ready: the index to run with; Lowered: the index it was lowered to.
    std::int32_t Index = 0;
    // The text of the box: a warning for Unsorted and Lowered, an error for Refused.
    QString BoxText;
};
TPreparation Prepare(const TRunRequest& request);

// The domain checks of a table sorted by ascending X: the text of the error box when the check
// fails, empty when it passes (also for an empty table, which no run reaches).
QString ExpRangeRefusal(const std::vector<Common::TPointXY>& table, std::int32_t index);
QString InverseDomainRefusal(const std::vector<Common::TPointXY>& table, std::int32_t index);
QString LnDomainRefusal(const std::vector<Common::TPointXY>& table);

// The title of the journal block of a run of the method.
QString HeadText(AproxMethods01::TMethod method);

// How a figure's legend names a series of the method with that many terms, by its highest index:
// "МНК, X, n = 3", "Фурье, n = 5"; empty without terms.
QString SeriesLegend(AproxMethods01::TMethod method, std::size_t terms);

// The computation of a run with that index.
AproxJob01::TJob JobOf(const TRunRequest& request, std::int32_t index);

struct TRunResult {
    TPreparation Preparation;
    // A journal block was opened: the run started.
    bool Ran = false;
    // The computation was done (not stopped; for least squares, on a table with points).
    bool Computed = false;
    // The stop request ended the run ("Отмена", Ctrl+C).
    bool Stopped = false;
    // A new series stands: its coefficients are published (also when its block closes with
    // errors because no digit of them can be trusted).
    bool HasSeries = false;
    // The block closed with "АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА".
    bool Completed = false;
    AproxMethods01::TMethod Method = AproxMethods01::TMethod::PowerX;
    // The index the run was made with; for least squares, the highest index used.
    std::int32_t Index = 0;
    // The series, its accuracy, its statistics and the samples of its curve.
    AproxJob01::TOutcome Outcome;
    // Every journal line of the run, the head first; the end is missing when Fault is set.
    Common::TJournalLines Journal;
    // The block of the fit report that follows the run's block, with its own head and end:
    // after a run that completed, when its report could be made; empty otherwise.
    Common::TJournalLines FitJournal;
    // The floating-point fault that ended the run after the lines of Journal; the window's
    // general error report shows it.
    std::exception_ptr Fault;
};

// The journal block of a fit report ("ПОКАЗАТЕЛИ ПОДГОНКИ"): the series it describes (as a
// legend names it) and its choices, N, p and N - p; for least squares each coefficient with
// its standard error and 95 % interval and the correlation matrix (tab-separated rows, which
// paste into a spreadsheet as a table); the goodness-of-fit figures. A figure that does not
// exist is named with the reason in words.
Common::TJournalLines FitReportLines(const FitReport01::TFitReport& report,
                                     const QString& series, AproxAccuracy01::TSolution solution);
// A coefficient as a report quotes it ("-0,775 ± 0,076"); empty without a standard error, or
// with one of 0 (an exact fit).
QString QuotedCoefficient(const FitReport01::TCoefficient& coefficient, QChar separator,
                          Common::TPowerForm form);
// Why a figure does not exist, in words ("точек не больше, чем параметров ряда").
QString UndefinedReason(FitReport01::TUndefined reason);
// The names the journal gives the equal weights, the sigma weights and each solution of least
// squares.
QString EqualWeightsName();
QString SigmaWeightsName();
QString SolutionName(AproxAccuracy01::TSolution solution);

// The result of a run with that index from the outcome of its computation.
TRunResult Finish(const TRunRequest& request, std::int32_t index, AproxJob01::TOutcome outcome);

// The terms of the run's series: its coefficients or its Fourier terms; 0 without a series.
std::size_t SeriesTerms(const TRunResult& result);
// How a figure's legend names the run's series (SeriesLegend of its terms).
QString RunLegend(const TRunResult& result);

// The progress total of a job's computation: the units it adds to its control, at least 1.
std::int64_t ProgressTotal(const AproxJob01::TJob& job);

// How the caller watches a computation: it has work done (on this thread or another one while
// the window waits) and meanwhile shows the progress of the control and hands a stop request
// ("Отмена", Ctrl+C) to it. A fault of the work reaches the caller of Run.
using TWatch =
    std::function<void(Workers01::TRunControl& control, const std::function<void()>& work)>;

struct TRunHooks {
    // When given, an index the method or the points do not allow is lowered, told to this, and
    // the run goes on with it (the command line); otherwise the run ends at the lowering (the
    // window writes the lowered index back and warns).
    std::function<void(const TPreparation& lowering)> GoOnLowered;
    // Called once the checks let the run start, before its computation.
    std::function<void(const TRunRequest& request)> Started;
    // Watches the computation; without it the work is done unwatched on this thread.
    TWatch Watch;
};

// One run: the checks (Prepare), and when they let it start, the computation of its job on the
// worker threads under the control the hooks watch, and its result (Finish). Without a start the
// result holds the checks' decision alone.
TRunResult Run(const TRunRequest& request, const TRunHooks& hooks);

}  // namespace AproxRun01
