#pragma once
// Which index to choose: the series of a method fitted at every index from 0 up to the largest
// the table allows, one row of figures per index, and a suggested index.
//
// Least squares: the normal matrix of the largest index is built once (the matrix of index k is
// its leading block, each entry summed in the same point order) and the weighted problem is
// factorised once (the first k + 1 columns of the factorisation are that of index k), so that
// every row's coefficients, largest error and digits equal those of a single run at its index
// bit for bit. Fourier series: the coefficients do not depend on the index, so one computation
// of the largest index gives every partial sum at the points, each from the one before by one
// more term, as a single run forms it.
//
// Nothing here touches the workspace, the journal or a widget; it runs on worker threads with a
// control for its progress and stop request.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/AproxMethods01.h"
#include "common/SharedTypes.h"
#include "engine/AproxAccuracy01.h"
#include "engine/FitReport01.h"
#include "engine/LeastSquares01.h"
#include "engine/Workers01.h"

namespace IndexExplorer01 {

// The digits a least-squares row must keep to be suggested, as few as the run warns about.
inline constexpr int TrustedDigits = 6;

// What to explore: the method, the largest index wanted, the table, and for least squares the
// choices of the fit report (weights and solution). A Fourier series always weighs its points
// equally.
struct TRequest {
    AproxMethods01::TMethod Method = AproxMethods01::TMethod::PowerX;
    int MaxIndex = 20;  // lowered to what the table allows (LargestIndex)
    LeastSquares01::TWeights Weights = LeastSquares01::TWeights::HalfAtEnds;
    AproxAccuracy01::TSolution Solution = AproxAccuracy01::TSolution::NormalEquations;
    std::vector<Common::TPointXY> Table;
    // Sigma weights: the weight 1/sigma^2 of every point of the table.
    std::vector<double> PointWeights;
};

// The largest index a method can fit to a table of that many points, the request lowered as the
// approximation command lowers it: least squares at most 20 and at most points - 1, a Fourier
// series at most points div 2. -1 when there is no index (no point; a Fourier series needs 3).
int LargestIndex(AproxMethods01::TMethod method, std::size_t points, int requested);

enum class TRowState : std::uint8_t {
    Fitted,
    // The normal equations cannot be solved (or, for the accurate solution, the factorisation
    // cannot judge the problem), or a Fourier series has no terms: a run would fail.
    Unsolvable,
    // A value left the double range: a run would end in its floating-point fault.
    Fault,
};

struct TRow {
    int Index = 0;
    TRowState State = TRowState::Unsolvable;
    int Parameters = 0;  // p: index + 1, or 2 * index + 1 for a Fourier series
    // The largest |Y - F| at the points: the larger of |MaxAbsError| and |MinAbsError| of a
    // run's statistics.
    double LargestError = 0.0;
    // sqrt(RSS / N), and the figures of the fit report.
    FitReport01::TFigure Rms;
    FitReport01::TFigure R2Adjusted;
    FitReport01::TFigure Aic;
    FitReport01::TFigure Bic;
    // Least squares: sqrt(sum of w * (r_i / (1 - h_ii))^2 / N), each point left out in turn
    // while the others keep their weights, h_ii the diagonal of the weighted hat matrix.
    FitReport01::TFigure LooRms;
    // Sigma weights: chi^2 / nu = RSS / (N - p); NotApplicable with other weights.
    FitReport01::TFigure Chi2Reduced = FitReport01::Undefined(FitReport01::TUndefined::NotApplicable);
    // Least squares: the significant digits the coefficients keep (as a whole number).
    FitReport01::TFigure Digits;
    // Least squares: the coefficients A0..An of the row.
    std::vector<double> Coeffs;

    bool Fitted() const { return State == TRowState::Fitted; }
};

enum class TReason : std::uint8_t {
    LeastBic,                 // no tolerance: the least BIC among the trusted rows
    SmallestWithinTolerance,  // the smallest index within the tolerance among the trusted rows
    NoneQualifies,            // no row qualifies: nothing is suggested
};

struct TSuggestion {
    std::optional<int> Index;
    TReason Reason = TReason::NoneQualifies;
};

struct TExploration {
    // The stop request ended the exploration: there are no rows.
    bool Stopped = false;
    AproxMethods01::TMethod Method = AproxMethods01::TMethod::PowerX;
    std::size_t Points = 0;
    // The largest index explored; the rows are those of 0..MaxIndex (none when it is -1).
    int MaxIndex = -1;
    std::vector<TRow> Rows;
};

// Fits every index 0..LargestIndex(request) and fills the rows, the work spread over the worker
// threads. The control, when given, gets the progress (WorkUnits in all) and is asked for its
// stop request; a stop gives Stopped and no rows.
TExploration Explore(const TRequest& request, Workers01::TRunControl* control);

// The units of progress an exploration adds to its control.
std::int64_t WorkUnits(const TRequest& request);

// The suggestion for the rows. A row is trusted when it was fitted and, for least squares, its
// coefficients keep at least TrustedDigits digits.
//  - Without a tolerance: the least BIC among the trusted rows that leave at least as many
//    residual degrees of freedom as they have parameters (N >= 2p). BIC weighs the scatter left
//    against the parameters as if N were large beside p; an index that nearly interpolates the
//    table leaves a scatter small by chance and wins it spuriously (a noisy cubic on 12 points:
//    index 10 in most draws; a Fourier series near points div 2, which interpolates). A row with
//    RSS = 0 counts as the least of all. Ties go to the smaller index.
//  - With one: the smallest index among the trusted rows whose largest error is within it.
TSuggestion Suggest(const TExploration& exploration, std::optional<double> tolerance);

}  // namespace IndexExplorer01
