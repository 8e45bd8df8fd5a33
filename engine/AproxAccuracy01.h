#pragma once
// How far the coefficients of a least-squares power series can be trusted. The same weighted
// problem is solved a second time, without the normal equations: Householder QR of the weighted
// basis matrix in extended precision, its columns scaled to unit length first. The two solutions
// give the number of significant digits the series' coefficients keep. The orthogonal solution
// itself, rounded to double, may also serve as the coefficients of a run; its own digits are
// measured against the solution refined once more.
//
// Everything here works on its arguments only: no module state, no journal, no widget, no
// exception of its own (only std::bad_alloc can leave it). It may run on a worker thread while
// the main thread goes on.

#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/Gauss01.h"
#include "engine/LeastSquares01.h"

namespace AproxAccuracy01 {

// The most significant digits a check reports.
inline constexpr int MaxDigits = 15;

// At most 21 unknowns, as in the least-squares run.
inline constexpr int MaxColumns = Gauss01::MaxEquations;

// How the coefficients of a least-squares run are found: the normal equations of the run, or the
// orthogonal solution of this module rounded to double.
enum class TSolution : std::uint8_t { NormalEquations, Accurate };

// The orthogonal factorisation of one weighted least-squares problem: the rows sqrt(w)*f(X)^k
// of the basis matrix, each column k scaled by Scale[k] to unit weighted length, reduced by
// Householder reflections to the upper triangle R, with Q'y beside it (the table's Y times
// sqrt(w) times YScale). With the columns in index order, the first k columns of R and Q'y
// are those of the problem of index k - 1, bit for bit.
struct TFactorisation {
    // The number of basis columns m (the highest index + 1) and of points.
    int Columns = 0;
    std::size_t Points = 0;
    std::int16_t FuncType = 0;
    LeastSquares01::TWeights Weights = LeastSquares01::TWeights::HalfAtEnds;
    // With Sigma weights, the weight of every point; otherwise empty.
    std::vector<double> PointWeights;
    // Row k: R[k][k..Columns - 1], then (Q'y)[k] in column Columns.
    long double R[MaxColumns][MaxColumns + 1] = {};
    // The column factors: 1 / the weighted length of the basis power k over the points.
    long double Scale[MaxColumns] = {};
    // The power of two the table's Y is scaled by.
    long double YScale = 1.0L;
    // The weighted length of the table's Y over the points.
    long double YLength = 0.0L;
    // The basis powers of every point, as LeastSquares01::BasisPower gives them: power k of
    // point i at Powers[k * Points + i].
    std::vector<double> Powers;
    // The basis value f(X) of every point.
    std::vector<double> BasisValues;
};

// Factorises the weighted problem of the function type over the table for the highest index
// nExp. Returns the error kind of TAproxAccuracy: 0, 1 (nExp outside 0..20 or above the points
// - 1, or no point), 2 (a Y that is not finite) or 3 (a basis column of zero length). With 3,
// usableColumns (when given) tells how many leading columns have a length, so that the problem
// of a smaller index can be factorised instead. With Sigma weights, pointWeights holds the
// weight of every point (1 on every point without them).
std::uint8_t Factorise(const std::vector<Common::TPointXY>& table, std::int16_t funcType, int nExp,
                       LeastSquares01::TWeights weights, TFactorisation& factorisation,
                       int* usableColumns = nullptr,
                       const std::vector<double>* pointWeights = nullptr);

// The accurate coefficients A0..A(columns - 1) of the problem of index columns - 1 out of its
// factorisation (or of a larger one). Returns 0, 1 (columns outside 1..Columns), 2 (a
// coefficient that is not finite) or 3 (an exact zero on the diagonal); coeffs is left empty
// unless 0.
std::uint8_t SolveFactorised(const TFactorisation& factorisation, int columns,
                             std::vector<long double>& coeffs);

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
TAproxAccuracy CalcAccuracy(
    const std::vector<Common::TPointXY>& table, std::int16_t funcType,
    const std::vector<double>& coeffs,
    LeastSquares01::TWeights weights = LeastSquares01::TWeights::HalfAtEnds);

// The same check out of a factorisation of the problem of the coefficients' index or of a larger
// one: the result equals CalcAccuracy's bit for bit.
TAproxAccuracy CheckCoefficients(const TFactorisation& factorisation,
                                 const std::vector<double>& coeffs);

// The accurate solution alone: the weighted least-squares coefficients A0..An of the function
// type over the table, with the basis values and clamped powers of LeastSquares01 and the given
// weights. Returns the error kind of TAproxAccuracy (0, or 1 to 3 with coeffs left empty). With
// columnLengths, also the weighted length of every basis power over the points.
std::uint8_t CalcAccurateCoeffs(
    const std::vector<Common::TPointXY>& table, std::int16_t funcType, int nExp,
    std::vector<long double>& coeffs, std::vector<long double>* columnLengths = nullptr,
    LeastSquares01::TWeights weights = LeastSquares01::TWeights::HalfAtEnds);

// The accurate solution as the coefficients of a run, with the digits they keep.
struct TAccurateSolution {
    // 0, or the error kind of TAproxAccuracy; then everything else is empty and 0.
    std::uint8_t ErrorKind = 0;
    // The accurate coefficients rounded to double and clamped as the normal equations' are.
    std::vector<double> Coeffs;
    // The better solution they are measured against: the accurate coefficients after one step
    // of iterative refinement, its residual formed in extended precision (RefineSolution).
    std::vector<long double> Refined;
    // The deviation of Coeffs from Refined, as TAproxAccuracy measures it, and its digits.
    long double Deviation = 0;
    int Digits = 0;

    bool Assessed() const { return ErrorKind == 0; }
};

// The accurate solution of the problem of index columns - 1 out of its factorisation (or of a
// larger one) and the table it was made of. The same columns of the same factorisation give
// the same bits whatever factorisation size they come from.
TAccurateSolution SolveAccurately(const TFactorisation& factorisation,
                                  const std::vector<Common::TPointXY>& table, int columns);

// One step of iterative refinement of coefficients x of the problem of index x.size() - 1: the
// residual r = Y - A*x formed in extended precision at every point, then the correction d of
// the least-squares problem A*d ~ r solved with the same factorisation through its triangle
// (R'R*d = A'W*r, with the column scaling). A and A'W*r are formed in extended precision too,
// from the extended products that the basis powers are rounded from: the factorised matrix
// holds the powers rounded to double, and on an ill-conditioned basis that rounding alone
// moves the solution far more than the factorisation's own error does (NIST's Filip: by about
// 2e-8 against 1e-10), so the refined solution is the better one for the table's own X, and
// the measure of the accurate coefficients counts that rounding too. Returns x + d; empty when
// x does not fit the factorisation or a value is not finite.
std::vector<long double> RefineSolution(const TFactorisation& factorisation,
                                        const std::vector<Common::TPointXY>& table,
                                        const std::vector<long double>& x);

// K = floor(-lg deviation), clamped to 0..15; 15 for a deviation of 0.
int SignificantDigits(long double deviation);

}  // namespace AproxAccuracy01
