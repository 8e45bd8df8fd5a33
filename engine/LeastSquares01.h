#pragma once
// Least-squares power series F(X) = A0 + A1*f(X) + ... + An*f(X)^n over the points of a table,
// where the basis f is X, 1/X, Exp(X) or Ln(X) (function types 1 to 4). The first and the last
// point weigh 1/2, every other point 1, unless every point is chosen to weigh 1. Also evaluates
// such a series, over all terms or over a selection of them. The runs on the workspace
// (AproxLeastSquares and its steps, NormalSet) are the window's (AproxWorkspace01).

#include <QString>
#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/Gauss01.h"
#include "engine/Workers01.h"

namespace LeastSquares01 {

// How the points weigh in the sum of squared deviations: 1/2 on the first and the last point
// and 1 on every other (a table of one point is halved once), 1 on every point, or 1/sigma^2 of
// each point's measurement uncertainty (the weights then come beside the table, one a point).
enum class TWeights : std::uint8_t { HalfAtEnds, Equal, Sigma };

// The weight of point i of a table of count points.
inline double PointWeight(TWeights weights, std::size_t i, std::size_t count) {
    return weights == TWeights::HalfAtEnds && (i == 0 || i + 1 == count) ? 0.5 : 1.0;
}

// The weight of point i, also for Sigma: pointWeights[i] (1 on a point without one).
inline double WeightAt(TWeights weights, const std::vector<double>* pointWeights, std::size_t i,
                       std::size_t count) {
    if (weights == TWeights::Sigma && pointWeights != nullptr && i < pointWeights->size()) {
        return (*pointWeights)[i];
    }
    return PointWeight(weights, i, count);
}

// The call block of one run. The caller fills PTabFun and RqExp and reads the rest afterwards;
// the run succeeded exactly when ErrorKind is 0 and Coeffs is not empty.
struct TAproxCB {
    // The points; may be null.
    const std::vector<Common::TPointXY>* PTabFun = nullptr;
    // The requested highest index.
    std::uint8_t RqExp = 0;
    // 0 no error, 1 no table, 2 table without points, 3 the system cannot be solved.
    std::uint8_t ErrorKind = 0;
    // 1 index lowered to points - 1, 2 index lowered to 20; 128 no table, 129 table without
    // points, 130 system cannot be solved (codes with the high bit set are fatal).
    std::uint8_t StatusCode = 0;
    // The text of the last warning or error.
    QString MsgText;
    // The highest index actually used.
    std::uint8_t NExp = 0;
    // A0..An, NExp + 1 values.
    std::vector<double> Coeffs;
};

// Checks the table and settles NExp (at most points - 1 and at most 20) and sizes Coeffs, without
// a word to the user: an error (no table, a table without points) stays in the block.
bool SettleIndex(TAproxCB& block);

// The weighted normal equations of the table for the highest index nExp (at most 20), the
// entries spread over the worker threads, each entry summed in ascending point order. A stop
// request of the control ends it with ERunStopped. The entries of rows and columns 1..k + 1
// and the right-hand side are those of index k, bit for bit. With Sigma weights, pointWeights
// holds the weight of every point of the table.
void BuildNormalSystem(std::int16_t funcType, const std::vector<Common::TPointXY>& table,
                       std::uint8_t nExp, Gauss01::TEquationsSet& set,
                       Workers01::TRunControl* control, TWeights weights = TWeights::HalfAtEnds,
                       const std::vector<double>* pointWeights = nullptr);

// The outcome of a solve: the system as the solver left it and, when it was solvable, the
// coefficients (clamped to +-1e300, below 1e-300 in magnitude set to 0).
struct TLeastSquaresOutcome {
    Gauss01::TEquationsSet Solved;
    bool Solvable = false;
    std::vector<double> Coeffs;
};
TLeastSquaresOutcome ComputeLeastSquares(std::int16_t funcType,
                                         const std::vector<Common::TPointXY>& table,
                                         std::uint8_t nExp, Workers01::TRunControl* control,
                                         TWeights weights = TWeights::HalfAtEnds,
                                         const std::vector<double>* pointWeights = nullptr);

// The coefficients of a solved system, clamped as ComputeLeastSquares clamps them.
std::vector<double> ClampedSolution(const Gauss01::TEquationsSet& solved);

// An extended value rounded to a double kept in [-1e300, -1e-300], {0} or [1e-300, 1e300], as
// basis powers and coefficients are: beyond 1e300 in magnitude (an infinity included) it is
// +-1e300 by its sign, below 1e-300 it is 0.
double ClampToGuards(long double value);

// The outcome in the block, without a word to the user: an unsolvable system gives ErrorKind 3,
// StatusCode 130 and the error message.
void TakeOutcome(const TLeastSquaresOutcome& outcome, TAproxCB& block);

// The basis value f(X): 1/X is +1e300 for |X| <= 1e-300, Exp(X) at most 1e300 (0 where the
// exponential leaves the extended range), Ln(X) is Ln(1e-300) for X <= 1e-300. Any other
// function type gives 0.
double BasisValue(std::int16_t funcType, double x);

// v^n formed in extended precision, clamped to +-1e300 and set to 0 below 1e-300 in magnitude.
double BasisPower(std::uint8_t n, double v);

// The series over all coefficients at X (0 without coefficients). Raises Common::EFault when
// the sum leaves the double range.
double CalcPolinom(std::int16_t funcType, const std::vector<double>& coeffs, double x);

// The series over the terms marked in the selection when it fits the coefficients (same length,
// at least one mark); otherwise CalcPolinom.
double CalcPolinomOver(const std::vector<bool>& selection, std::int16_t funcType,
                       const std::vector<double>& coeffs, double x);

}  // namespace LeastSquares01
