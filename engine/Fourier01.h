#pragma once
// Fourier sine/cosine series of a table over one period, the whole X range
// of the table: F(X) = B0 + sum over k = 1..n of Ak*sin(k*w*X) + Bk*cos(k*w*X), w = 2*Pi/Period.
// The coefficients are trapezoid sums over the table's own points, which need not be evenly
// spaced. Each term is also given as amplitude Ck and phase Pk: Ck*sin(k*w*X + Pk). The
// computations on the workspace (CalcFourierCoeffs, CalcFourierFuncAB, StoreFourier) are the
// window's (AproxWorkspace01).

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/Workers01.h"

namespace Fourier01 {

// What a coefficient computation yields.
struct TFourierOutcome {
    // False with 2 points or fewer or nMax = 0: the earlier series stays as it is.
    bool Changed = false;
    // X last - X first; absent when forming it was a floating-point fault.
    std::optional<double> Period;
    // Terms 0..nMax; empty when the period is too small or a fault ended the computation.
    std::vector<Common::TFourierTerm> Terms;
    // The floating-point fault of the computation (of the lowest term), if any.
    std::exception_ptr Fault;
};

// The partial sums of the series at the points of the table: called with k = 0 (B0 alone) and
// then after each term k = 1, 2, ... has been added, one call at a time in ascending order,
// with the series of terms 0..k at every point; a point marked in failed has a sum of terms
// 0..k beyond the double range and no value. The terms from one whose coefficients faulted on,
// and those left when a stop was requested, get no call.
using TPartialSums = std::function<void(std::size_t k, const std::vector<double>& values,
                                        const std::vector<char>& failed)>;

// The coefficients of the table's series, the terms spread over the worker threads. With
// atPoints, also the series over all terms at every point of the table, the values
// EvaluateSeries gives there, and with partialSums (which needs atPoints) the sums of every
// index on the way.
// A stop request of the control ends it with ERunStopped.
TFourierOutcome ComputeFourier(const std::vector<Common::TPointXY>& table, std::uint16_t nMax,
                               Workers01::TIndexedValues* atPoints, Workers01::TRunControl* control,
                               const TPartialSums* partialSums = nullptr);

// The series of the given terms and period at X: B0, then each term k in ascending order, in
// the sums of FourierSums01. 0 without terms or with a period of magnitude at most 1e-300; a
// value beyond the double range raises Common::EFault.
double EvaluateSeries(const std::vector<Common::TFourierTerm>& terms, double period, double x);

// The same at each of the count X, the values equal to EvaluateSeries bit for bit; a value
// beyond the double range comes out not finite instead of raising.
void EvaluateSeriesAt(const std::vector<Common::TFourierTerm>& terms, double period,
                      const double* xs, std::size_t count, double* values);

// The series over the terms marked in the selection when it fits the terms (same length, at
// least one mark); otherwise EvaluateSeries.
double EvaluateSeriesOver(const std::vector<bool>& selection,
                          const std::vector<Common::TFourierTerm>& terms, double period, double x);

}  // namespace Fourier01
