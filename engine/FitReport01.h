#pragma once
// The fit report of a series: how well it fits the table and, for a least-squares power series,
// how well the data determine each coefficient. With N points, weights w (those of the run;
// every point 1 for a Fourier series), p parameters (n + 1 for least squares, 2n + 1 for a
// Fourier series of index n), the residuals r = Y - F(X) at the points, formed as the run's
// statistics form their errors, RSS = sum of w*r^2 and TSS = sum of w*(Y - weighted mean of Y)^2:
//   s^2 = RSS / (N - p), Cov = s^2 * (A'WA)^-1 (least squares only, out of the orthogonal
//   factorisation of the weighted basis matrix, never by inverting the normal matrix),
//   SE_k = sqrt(Cov_kk), the 95 % interval A_k +- t0.975(N - p) * SE_k, the correlation matrix,
//   R^2 = 1 - RSS/TSS, adjusted R^2 = 1 - (1 - R^2)(N - 1)/(N - p),
//   AIC = N*ln(RSS/N) + 2p, BIC = N*ln(RSS/N) + p*ln N,
// and the confidence and prediction bands of a least-squares series: the standard error of F at
// X is s*sqrt(f(X)'(A'WA)^-1 f(X)), f(X) the basis powers at X, and s*sqrt(1 + ...) for a new
// observation.
//
// With sigma weights (w = 1/sigma^2) RSS is chi^2 with nu = N - p degrees of freedom, and the
// report adds chi^2 / nu and P(chi^2_nu >= chi^2). Read as absolute, the sigma give
// Cov = (A'WA)^-1 and intervals by the normal quantile z0.975; scaled, Cov = chi^2/nu * (A'WA)^-1
// (the s^2 above) and intervals by Student's t. The prediction band needs the sigma of a new
// observation, which the table does not give: it does not exist with sigma weights.
//
// A figure that does not exist for the table says why instead of holding an infinity or a NaN.
// Everything here works on its arguments only: no module state, no journal, no widget; no
// exception leaves it but std::bad_alloc and, where a control is given, Workers01::ERunStopped.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/AproxAccuracy01.h"
#include "engine/LeastSquares01.h"
#include "engine/PointSigma01.h"
#include "engine/Workers01.h"

namespace FitReport01 {

// Why a figure has no value.
enum class TUndefined : std::uint8_t {
    None,                // the figure has its value
    NoDegreesOfFreedom,  // N <= p: nothing is left over to estimate the scatter from
    ExactFit,            // RSS = 0: AIC and BIC need its logarithm
    ConstantY,           // every Y is the same, so TSS = 0
    NotAssessed,         // the weighted problem is rank-deficient: no covariance exists
    BeyondRange,         // the value lies beyond the double range
    NotApplicable,       // the figure does not exist for the method (Fourier: standard errors)
    FullLeverage,        // a point alone decides part of the fit (hat value 1): the fit without
                         // it is not determined
};

// One figure of the report.
struct TFigure {
    double Value = 0.0;
    TUndefined Undefined = TUndefined::None;

    bool Defined() const { return Undefined == TUndefined::None; }
};

// A finite extended value as a figure; BeyondRange when it does not fit a double.
TFigure FigureOf(long double value);
// A figure without a value.
inline TFigure Undefined(TUndefined reason) {
    return {0.0, reason};
}

// The goodness-of-fit figures of a fit of that many points and parameters, with RSS and TSS as
// above. constantY: every Y is the same (TSS is then taken as 0, whatever rounding gave).
struct TGoodness {
    TFigure ResidualSd;  // s
    TFigure R2;
    TFigure R2Adjusted;
    TFigure Aic;
    TFigure Bic;
};
TGoodness CalcGoodness(std::size_t points, int parameters, long double rss, long double tss,
                       bool constantY);

// Student's quantile t0.975 with that many degrees of freedom (NoDegreesOfFreedom below 1).
TFigure StudentQuantile975(long long degreesOfFreedom);

// The residual sums are formed in blocks of this many points: each block summed in point order,
// the block sums added in block order, whatever the number of threads.
inline constexpr std::size_t SumBlock = 4096;

// One point's term of RSS: w*r^2 in extended precision.
inline long double WeightedSquare(double residual, double weight) {
    const long double r = residual;
    return weight * (r * r);
}

// RSS of the residuals at the points, with the weights, summed as SumBlock says. With Sigma
// weights, pointWeights holds the weight of every point.
long double ResidualSumOfSquares(const std::vector<double>& residuals,
                                 LeastSquares01::TWeights weights,
                                 const std::vector<double>* pointWeights = nullptr);

// TSS of the table's Y about their weighted mean; 0 when every Y is the same.
long double TotalSumOfSquares(const std::vector<Common::TPointXY>& table,
                              LeastSquares01::TWeights weights,
                              const std::vector<double>* pointWeights = nullptr);
// True when every Y of the table is the same.
bool ConstantY(const std::vector<Common::TPointXY>& table);

// The value of the least-squares series with the coefficients c at a point whose basis powers
// are powers[0], powers[stride], ... (as LeastSquares01::BasisPower gives them), formed exactly
// as LeastSquares01::CalcPolinom forms it. False when a partial sum leaves the double range,
// where CalcPolinom raises its floating-point fault.
bool SeriesAtPowers(const double* powers, std::size_t stride, const double* c, int count,
                    double& value);

// The residual Y - F rounded to double as the statistics round their errors; false when it
// leaves the double range.
bool ResidualOf(double y, double f, double& residual);

// (A'WA)^-1 = H*H' with H = S*R^-1 upper triangular, out of a factorisation: the leading
// Columns x Columns block serves the problem of index Columns - 1.
struct TInverseFactor {
    int Columns = 0;
    long double H[AproxAccuracy01::MaxColumns][AproxAccuracy01::MaxColumns] = {};
};
// False when R has an exact zero on its diagonal in the first columns or a value is not finite.
bool InvertFactor(const AproxAccuracy01::TFactorisation& factorisation, int columns,
                  TInverseFactor& inverse);
// f'(A'WA)^-1 f for basis powers f(X) = powers[0], powers[stride], ... of the first
// inverse.Columns columns.
long double QuadraticForm(const TInverseFactor& inverse, const double* powers, std::size_t stride);

// One coefficient of a least-squares series with its uncertainty.
struct TCoefficient {
    double Value = 0.0;
    TFigure StandardError;
    // The 95 % confidence interval.
    TFigure Lower;
    TFigure Upper;
};

struct TFitReport {
    // 0 made. 1 the coefficients do not fit the table or the factorisation (none, more than the
    // factorisation's columns, residuals of another length, a factorisation of another table);
    // 2 a residual leaves the double range (the run's statistics fault there too). The figures
    // are then empty.
    std::uint8_t ErrorKind = 0;
    // The series' family: least squares (of the function type FuncType) or Fourier.
    bool LeastSquares = false;
    std::size_t Points = 0;  // N
    int Parameters = 0;      // p
    // N - p; 0 or below leaves s and everything made of it undefined.
    long long DegreesOfFreedom = 0;
    LeastSquares01::TWeights Weights = LeastSquares01::TWeights::HalfAtEnds;
    TFigure Rss;
    TFigure Tss;
    TGoodness Goodness;
    // t0.975(N - p).
    TFigure StudentT;
    // Sigma weights: how the sigma are read, chi^2 (= RSS), chi^2 / nu and P(chi^2_nu >= chi^2).
    // NotApplicable with other weights.
    PointSigma01::TSigmaScale SigmaScale = PointSigma01::TSigmaScale::Absolute;
    TFigure Chi2 = Undefined(TUndefined::NotApplicable);
    TFigure Chi2Reduced = Undefined(TUndefined::NotApplicable);
    TFigure Chi2P = Undefined(TUndefined::NotApplicable);
    // The quantile of the 95 % intervals and bands: StudentT, or z0.975 with absolute sigma.
    TFigure Quantile;
    // Least squares: A0..An with standard errors and intervals. Fourier: empty.
    std::vector<TCoefficient> Coefficients;
    // Least squares: the p x p correlation matrix of the coefficients, row by row, formed from
    // (A'WA)^-1 alone, so that an exact fit (s = 0) still shows how the estimates are tied.
    // Fourier: empty.
    std::vector<TFigure> Correlation;
    // Y - F(X) at the table's points, in the table's order.
    std::vector<double> Residuals;

    // What the bands need: the function type, the inverse factor, s and t.
    std::int16_t FuncType = 0;
    std::shared_ptr<const TInverseFactor> Inverse;

    bool Made() const { return ErrorKind == 0; }
};

// The report of a least-squares series: the table, the factorisation of the run's weighted
// problem (of the coefficients' index or a larger one: AproxAccuracy01::Factorise with the
// run's function type and weights), the coefficients the run published (normal-equation or
// accurate ones) and, when the run's statistics formed them already, the residuals at the
// points (ErrorFun's Y); without them they are formed here, equal bit for bit. A factorisation
// with Sigma weights carries the points' weights; sigmaScale then says how they are read.
TFitReport ReportLeastSquares(
    const std::vector<Common::TPointXY>& table,
    const AproxAccuracy01::TFactorisation& factorisation, const std::vector<double>& coeffs,
    const std::vector<double>* residuals = nullptr,
    PointSigma01::TSigmaScale sigmaScale = PointSigma01::TSigmaScale::Absolute);

// The report of a Fourier series of the terms 0..n with its period: equal weights, p = 2n + 1,
// no standard errors. Residuals as above; without them they come from Fourier01::EvaluateSeries.
TFitReport ReportFourier(const std::vector<Common::TPointXY>& table,
                         const std::vector<Common::TFourierTerm>& terms, double period,
                         const std::vector<double>* residuals = nullptr);

// The half-widths of the 95 % bands at X: t0.975(N - p) times the standard error of F(X)
// (confidence band of the mean) and times that of a new observation (prediction band). Both
// NotApplicable for a Fourier report; undefined with s, or BeyondRange.
struct TBandWidths {
    TFigure Mean;
    TFigure Prediction;
};
TBandWidths BandsAt(const TFitReport& report, double x);
// The same at every X of the list (the samples of the series curve).
std::vector<TBandWidths> CalcBands(const TFitReport& report, const std::vector<double>& xs);
// A band around the curve, from the half widths at its samples: its upper edge forward, then
// its lower edge back (the polygon a plot shades); empty when a width does not exist.
std::vector<Common::TPointXY> BandOutline(const std::vector<Common::TPointXY>& curve,
                                          const std::vector<TBandWidths>& widths, bool prediction);

// A least-squares run with the user's choices of weights and solution: the coefficients it
// publishes and the digits they keep, with the factorisation the report reuses.
struct TLeastSquaresSolution {
    // The normal equations as solved (NormalEquations only; otherwise empty).
    LeastSquares01::TLeastSquaresOutcome Normal;
    // True when there are coefficients. The accurate solution fails where the factorisation
    // cannot judge the problem (AproxAccuracy01's error kinds).
    bool Solvable = false;
    std::vector<double> Coeffs;
    // The digits the coefficients keep: for the normal equations the check of AproxAccuracy01
    // (Coeffs holds the accurate solution); for the accurate solution its measure against the
    // refined solution (Coeffs holds the refined one). Not assessed when it cannot be judged.
    AproxAccuracy01::TAproxAccuracy Accuracy;
    // The factorisation of the run's problem, for ReportLeastSquares; null when it failed.
    std::shared_ptr<const AproxAccuracy01::TFactorisation> Factorisation;
};
TLeastSquaresSolution SolveLeastSquares(const std::vector<Common::TPointXY>& table,
                                        std::int16_t funcType, std::uint8_t nExp,
                                        LeastSquares01::TWeights weights,
                                        AproxAccuracy01::TSolution solution,
                                        Workers01::TRunControl* control,
                                        const std::vector<double>* pointWeights = nullptr);

}  // namespace FitReport01
