#pragma once
// How far the coefficients of a least-squares power series can be trusted. The same weighted
// problem is solved a second time, without the normal equations: Householder QR of the weighted
// basis matrix in extended precision, its columns scaled to unit length first. The two solutions
// give the number of significant digits the series' coefficients keep.
//
// Everything here works on its arguments only: no module state, no journal, no widget, no
// exception of its own (only std::bad_alloc can leave it). It may run on a worker thread while
// the main thread goes on.

#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"

namespace AproxAccuracy01 {

// The most significant digits a check reports.
inline constexpr int MaxDigits = 15;

// The outcome of one check.
struct TAproxAccuracy {
    // 0 assessed. Otherwise not assessed, and Coeffs, Deviation and Digits are empty and 0:
    // 1 the coefficients do not fit the table (none, more than 21, or more than the points);
    // 2 a table Y or a given coefficient is not finite, or the accurate solution is not;
    // 3 the weighted problem is rank-deficient: a basis column of zero length, or an exact zero
    //   on the diagonal after factorising. A problem only nearly so is assessed; its accurate
    //   coefficients then mean as little as the given ones, and Digits is as a rule 0.
    std::uint8_t ErrorKind = 0;
    // The accurate coefficients A0..An.
    std::vector<long double> Coeffs;
    // d = E / S: how far the given coefficients lie from the accurate ones, each measured by
    // what its term contributes over the table, against the size of the fit. With |f^k| the
    // weighted length of the basis power k over the points and |y| that of the table's Y (the
    // weights of the least-squares run):
    //   E = the largest |Ak - accurate Ak| * |f^k|,
    //   S = the larger of the largest |accurate Ak| * |f^k| and |y|.
    // A coefficient whose accurate value is 0, or nearly, thus counts by the size of the series
    // or of the data rather than by its own, which has no significant digits to keep; a fit
    // that is nearly the zero function loses no digit by the rounding noise of its terms.
    // d is 0 when E is 0, and 1 when E is not 0 but S is.
    long double Deviation = 0;
    // K: the significant digits the given coefficients keep (SignificantDigits of Deviation).
    int Digits = 0;

    bool Assessed() const { return ErrorKind == 0; }
};

// Checks the coefficients A0..An (n + 1 values) of a least-squares run of the function type over
// the table against the accurate solution of the same problem. The coefficients are only read.
TAproxAccuracy CalcAccuracy(const std::vector<Common::TPointXY>& table, std::int16_t funcType,
                            const std::vector<double>& coeffs);

// The accurate solution alone: the weighted least-squares coefficients A0..An of the function
// type over the table, with the basis values and clamped powers of LeastSquares01 and the weight
// 1/2 at the first and the last point (a single point is halved once). Returns the error kind
// of TAproxAccuracy (0, or 1 to 3 with coeffs left empty). With columnLengths, also the weighted
// length of every basis power over the points.
std::uint8_t CalcAccurateCoeffs(const std::vector<Common::TPointXY>& table, std::int16_t funcType,
                                int nExp, std::vector<long double>& coeffs,
                                std::vector<long double>* columnLengths = nullptr);

// K = floor(-lg deviation), clamped to 0..15; 15 for a deviation of 0.
int SignificantDigits(long double deviation);

}  // namespace AproxAccuracy01
