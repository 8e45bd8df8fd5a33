#pragma once
// Error statistics of the last successful approximation: the series and the error Y - F(X)
// tabulated at the X of the table (MainData::AproxFun, MainData::ErrorFun), the largest and the
// smallest error, the absolute areas under the table, the series and the error, and the
// relative error in per cent (MainData::AproxStat). The statistics block goes into the journal
// and the relative error into the relative-error text of the approximation page.

#include <cstdint>
#include <functional>
#include <vector>

#include "common/JournalLines.h"
#include "common/SharedTypes.h"
#include "engine/Workers01.h"
#include "workspace/MainData.h"

namespace AproxStatistics01 {

// Computes and reports the statistics of the series of the given kind and type; does nothing
// unless they are those of the last successful run. A value beyond the double range raises
// Common::EFault, and then nothing of the statistics is stored.
//
// CalcStatistics, ReportStatistics, StoreStatistics, KeepStatistics and RelativErrorDefined
// store into the workspace and report to the user: they live with the controller
// (AprroxCentr01Reports.cpp). The numbers are formed by the plain routines of this file.
void CalcStatistics(std::int16_t methodKind, std::int16_t funcType);

// The last series at X: the least-squares power series (kind 1) or the Fourier series (kind 2,
// type 101); 0 for anything else.
double CalcAproxValue(std::int16_t methodKind, std::int16_t funcType, double x);

// The absolute area under the last series between the first and the last X of the table, by
// trapezoids on a uniform grid of stepCount steps walked from the last X to the first. 0 when
// there is no valid result, no step or no point.
double CalcSeriesArea(std::uint32_t stepCount, std::int16_t methodKind, std::int16_t funcType);

// Writes the eleven lines of the statistics block and the relative-error text.
void ReportStatistics();

// ---------------------------------------------------------------------------------------------
// The same computation on plain data, for a run on worker threads.

// A series: its value at X. It may raise Common::EFault and is called from several threads.
using TSeries = std::function<double(double)>;

// The series at many X at once: values[i] at xs[i], not finite where beyond the double range.
using TSeriesAt = std::function<void(const double* xs, std::size_t count, double* values)>;

// The statistics of a series against a table, to be stored by StoreStatistics or
// KeepStatistics.
struct TStatisticsOutcome {
    std::vector<Common::TPointXY> AproxFun;
    std::vector<Common::TPointXY> ErrorFun;
    MainData::TAproxStat Stat;
    bool RelativErrorKnown = true;
};

// The last series, as CalcAproxValue gives it.
TSeries LastSeries(std::int16_t methodKind, std::int16_t funcType);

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

// Stores the statistics in the workspace and reports them.
void StoreStatistics(TStatisticsOutcome outcome);
// Stores them in the workspace alone (the journal has their block already).
void KeepStatistics(TStatisticsOutcome outcome);

// The eleven lines of the statistics block; relativeKnown false for a relative error that is
// undefined (no area under the table).
Common::TJournalLines StatisticsLines(const MainData::TAproxStat& stat, bool relativeKnown);

// False when the last computation found no area under the table (the relative error is then
// undefined and AproxStat.RelativError is 0).
bool RelativErrorDefined();

}  // namespace AproxStatistics01
