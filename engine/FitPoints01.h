#pragma once
// The points of a table that take part in a fit: every point that is not left out by hand and
// whose X lies in the fit range. A run is given these points alone, so that it gives exactly
// what the same run gives on a table holding only them; the numbers of the table's points stay
// beside, for the report of the points left out. Plain data only.

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "common/JournalLines.h"
#include "common/SharedTypes.h"
#include "engine/PointSigma01.h"

namespace AproxRun01 {
struct TRunResult;
}

namespace FitPoints01 {

// The X range of the fit; an empty side is open. Both ends belong to the range.
using TFitRange = Common::TFitRange;

// The split of a table into the points in the fit and the points left out.
struct TFitSelection {
    // The points in the fit, in the table's order.
    std::vector<Common::TPointXY> Points;
    // The table's number of each point left out, ascending.
    std::vector<std::size_t> Excluded;

    bool LeavesOut() const { return !Excluded.empty(); }
};

// The selection of the table: excluded[i] non-zero leaves point i out (a shorter list leaves
// the points beyond it in), and so does an X outside the range.
TFitSelection Select(const std::vector<Common::TPointXY>& table, const std::vector<char>& excluded,
                     const TFitRange& range);

// The sigma of the points in the fit, in their order, from the sigma of the table's points (a
// list shorter than the table gives none beyond it); empty when the table has none.
PointSigma01::TSigmas SigmasInFit(const PointSigma01::TSigmas& sigmas,
                                  const TFitSelection& selection, std::size_t tableSize);

// The table's number of each point in the fit, in their order; numbers, when given, holds the
// number shown for each point of the table instead of its place.
std::vector<std::size_t> NumbersInFit(const TFitSelection& selection, std::size_t tableSize,
                                      const std::vector<std::size_t>* numbers = nullptr);

// One point left out, with the series at it.
struct TExcludedPoint {
    std::size_t Point = 0;
    double X = 0.0;
    double Y = 0.0;
    // Y - F(X); absent where the series leaves the double range there.
    std::optional<double> Residual;
};

// The points left out with the residuals of the run's series; empty when the run left no
// series. numbers, when given, holds the number shown for each point of the table (a table
// sorted after it was read keeps the numbers of the file).
std::vector<TExcludedPoint> ExcludedPoints(const std::vector<Common::TPointXY>& table,
                                           const TFitSelection& selection,
                                           const AproxRun01::TRunResult& run,
                                           const std::vector<std::size_t>* numbers = nullptr);

// The residuals Y - F(X) of the series at the points of the table whose marks are non-zero, as
// points (X, residual); a point where the series leaves the double range is passed over. With
// the sigma of the table's points, the normalised residuals (X, r/sigma) instead, passing over
// a point without a usable sigma too.
std::vector<Common::TPointXY> ResidualsAt(const std::vector<Common::TPointXY>& table,
                                          const std::vector<char>& marks,
                                          const std::function<double(double)>& series,
                                          const PointSigma01::TSigmas* sigmas = nullptr);

// The normalised residual r/sigma; none without a usable sigma (PointSigma01::FaultOf) or
// where the quotient leaves the double range.
std::optional<double> NormalisedResidual(double residual, const std::optional<double>& sigma);
// The residuals (X, r) normalised by the sigma of each, parallel: (X, r/sigma), passing over
// those that have none.
std::vector<Common::TPointXY> NormalisedResiduals(const std::vector<Common::TPointXY>& residuals,
                                                  const PointSigma01::TSigmas& sigmas);

// The heading of the report's list of the points left out.
extern const QString ExcludedHead;

// The lines of that list: the heading, then "№ X Y Y - F(X)" per point, tab-separated.
Common::TJournalLines ExcludedLines(const std::vector<TExcludedPoint>& points);

// The fit report block of the run with the list of the points left out before its closing line.
void AddExcludedToReport(Common::TJournalLines& fitJournal,
                         const std::vector<TExcludedPoint>& points);

// The result of a run made on the selection's points, told in terms of the whole table: the fit
// report lists the points left out, and the series curve spans the table's X range. Nothing
// changes when no point was left out. Gives the points left out with their residuals (empty
// without a series).
std::vector<TExcludedPoint> CompleteRun(AproxRun01::TRunResult& run,
                                        const std::vector<Common::TPointXY>& table,
                                        const TFitSelection& selection,
                                        const std::vector<std::size_t>* numbers = nullptr);

// The refusal of a run with fewer than 3 points in the fit; empty when there are enough.
QString TooFewText(const TFitSelection& selection);

}  // namespace FitPoints01
