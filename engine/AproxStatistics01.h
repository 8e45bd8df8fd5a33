#pragma once
// Error statistics of the last successful approximation: the series and the error Y - F(X)
// tabulated at the X of the table (MainData::AproxFun, MainData::ErrorFun), the largest and the
// smallest error, the absolute areas under the table, the series and the error, and the
// relative error in per cent (MainData::AproxStat). The statistics block goes into the journal
// and the relative error into the relative-error text of the approximation page.

#include <cstdint>

namespace AproxStatistics01 {

// Computes and reports the statistics of the series of the given kind and type; does nothing
// unless they are those of the last successful run. A value beyond the double range raises
// EPlatformFault, and then nothing of the statistics is stored.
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

// False when the last computation found no area under the table (the relative error is then
// undefined and AproxStat.RelativError is 0).
bool RelativErrorDefined();

}  // namespace AproxStatistics01
