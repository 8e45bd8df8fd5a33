#pragma once
// The sines and cosines of a Fourier series at many X without a sine or cosine call per term:
// sin(k*w*x) and cos(k*w*x) for k = 0, 1, 2, ... follow from those of k - 1 by a rotation through
// the step angle w*x, in Singleton's form
//     c' = c - (alpha*c + beta*s),   s' = s - (alpha*s - beta*c),
//     alpha = 2*sin^2(w*x/2),        beta = sin(w*x),
// which adds the small change of each step rather than forming the new value from products of
// full size. Every so many terms the pair is formed afresh from the exact angle k*w*x, so that
// the rounding of the steps cannot pile up. The step angle w*x is carried exactly, as an
// unevaluated sum of two extended numbers, so that even k*w*x of 1e5 and more keeps the value w
// has as a double.
//
// Two uses:
//  - the trapezoid sums of the coefficients, in extended precision: the pairs by extended
//    rotations, anchored every CoefficientAnchorSpacing terms; the sums of each term are taken
//    over the intervals in ascending order, 64 intervals at a time in extended precision and
//    those partial sums added with error-free additions, never rounded to double on the way;
//  - the series at many X (the statistics, the curve, the partial sums of the index explorer): the
//    pairs by rotations in double, anchored every SeriesAnchorSpacing terms from the exact angle,
//    the terms added in ascending order with error-free additions. Several X go side by side.
//
// The drift a rotation allows between two anchors grows with the number of steps by about four
// units of the last place of its format per step. The coefficient sums start each span of
// CoefficientAnchorSpacing terms from the exact pair of its middle term and rotate up and down
// from it: at most 16 extended steps, a drift below 64 * 2^-64 = 3.5e-18 (measured against
// libquadmath: 63 units at 15 steps). The series rotates at most SeriesAnchorSpacing - 1 steps
// in double from an anchor that is exact to an extended unit: a drift below 5e-15 (measured:
// 43 units of 2^-53 at 31 steps); the anchors themselves come from an extended rotation through
// SeriesAnchorSpacing times the angle, formed afresh every eighth anchor.
//
// Plain data in and out; every value depends only on its own X, term and inputs, never on how
// the work is split, so any number of threads gives the same bits.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/Workers01.h"

namespace FourierSums01 {

inline constexpr std::size_t CoefficientAnchorSpacing = 32;
inline constexpr std::size_t SeriesAnchorSpacing = 32;

// w*x exactly (up to about 2^-128 of it): Hi + Lo.
struct TAngle {
    long double Hi = 0.0L;
    long double Lo = 0.0L;
};
TAngle AngleOf(double w, double x);

// sin and cos of k times the angle, within about one extended unit of the last place.
void SinCosOfMultiple(const TAngle& angle, std::uint32_t k, long double& sine, long double& cosine);

// The trapezoid sum of the table, sum over j = 1..last of (y_(j-1) + y_j) * h_j / 2 with
// h_j = widths[j], in extended precision with error-free additions.
long double ConstantSum(const std::vector<Common::TPointXY>& table,
                        const std::vector<double>& widths);

// What the coefficient sums need of each point, the same for every term: the step angle w*x_j
// and its rotation.
struct TTableSteps {
    double W = 0.0;
    std::vector<TAngle> Angles;
    std::vector<long double> Alpha;
    std::vector<long double> Beta;
};
TTableSteps StepsOf(const std::vector<Common::TPointXY>& table, double w);

// The trapezoid sums of the terms first .. first + count - 1 (first >= 1, all in one span
// between two multiples of CoefficientAnchorSpacing; the pairs start from the exact one of the
// span's middle term and go up and down from it):
//     sumA[i] = sum over j = 1..last of (sin(k*w*x_(j-1))*y_(j-1) + sin(k*w*x_j)*y_j) * h_j / 2,
//     sumB[i] the same with cos, k = first + i,
// h_j = widths[j]. Checks the stop request of the control now and then and returns early when it
// is set (the sums are then incomplete).
void CoefficientSums(const std::vector<Common::TPointXY>& table, const std::vector<double>& widths,
                     const TTableSteps& steps, std::size_t first, std::size_t count,
                     long double* sumA, long double* sumB, const Workers01::TRunControl* control);

// The coefficients of a series ready for evaluation: w, and A[k], B[k] for k = 0..n (A[0] = 0,
// B[0] the constant term).
struct TSeriesTerms {
    double W = 0.0;
    std::vector<double> A;
    std::vector<double> B;
};
// The terms of a series; selection, when given, keeps only the ticked terms (the others count
// as zero).
TSeriesTerms SeriesTermsOf(const std::vector<Common::TFourierTerm>& terms, double w,
                           const std::vector<bool>* selection = nullptr);

// The series at each of the count X. A value beyond the double range comes out not finite.
void SeriesAt(const TSeriesTerms& terms, const double* xs, std::size_t count, double* values);

// The partial sums at each of the count X: called with k = 0 (B0 alone) and after each term
// k = 1..n, with the series of the terms 0..k at every X (not finite where beyond the double
// range). Stops early, without further calls, when the control's stop request is set.
using TPartialSumsAt = std::function<void(std::size_t k, const std::vector<double>& values)>;
void PartialSumsAt(const TSeriesTerms& terms, const double* xs, std::size_t count,
                   const TPartialSumsAt& partialSums, const Workers01::TRunControl* control);

}  // namespace FourierSums01
