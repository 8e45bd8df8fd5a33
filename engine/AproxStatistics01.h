#pragma once
// Error statistics of a series against its table: the series and the error Y - F(X) tabulated
// at the X of the table, the largest and the smallest error, the absolute areas under the table,
// the series and the error, and the relative error in per cent, with the lines of their journal
// block. The window keeps them in the workspace (AproxWorkspace01).

#include <cstdint>
#include <functional>
#include <vector>

#include "common/JournalLines.h"
#include "common/SharedTypes.h"
#include "engine/Workers01.h"

namespace AproxStatistics01 {

// A series: its value at X. It may raise Common::EFault and is called from several threads.
using TSeries = std::function<double(double)>;

// The series at many X at once: values[i] at xs[i], not finite where beyond the double range.
using TSeriesAt = std::function<void(const double* xs, std::size_t count, double* values)>;

// The statistics of a series against a table.
struct TStatisticsOutcome {
    std::vector<Common::TPointXY> AproxFun;
    std::vector<Common::TPointXY> ErrorFun;
    Common::TAproxStat Stat;
    // False when the table has no area to divide by: the relative error is undefined (and 0).
    bool RelativErrorKnown = true;
};

// How many evaluations of the series the statistics of a table of that many points take.
std::int64_t EvaluationCount(std::size_t points);

// The statistics of the series against the table, the evaluations of the series spread over
// the worker threads, every sum added in the order of the points and nodes. atPoints, when
// given, holds the series at the table's points already. The floating-point fault a single
// thread would have met first is raised (Common::EFault); a stop request of the control ends it
// with ERunStopped. Each evaluation adds unitsPerEvaluation to the control's progress. With
// seriesAt, the same series evaluated many X at a time, the evaluations go through it instead.
TStatisticsOutcome ComputeStatistics(const std::vector<Common::TPointXY>& table,
                                     const TSeries& series,
                                     const Workers01::TIndexedValues* atPoints,
                                     Workers01::TRunControl* control,
                                     std::int64_t unitsPerEvaluation,
                                     const TSeriesAt* seriesAt = nullptr);

// The absolute area under the series between the first and the last X of the table, by
// trapezoids on a uniform grid of stepCount steps walked from the last X to the first; 0 with no
// step or no point.
double SeriesArea(const std::vector<Common::TPointXY>& table, std::uint32_t stepCount,
                  const TSeries& series);

// The eleven lines of the statistics block; relativeKnown false for a relative error that is
// undefined (no area under the table).
Common::TJournalLines StatisticsLines(const Common::TAproxStat& stat, bool relativeKnown);

}  // namespace AproxStatistics01
