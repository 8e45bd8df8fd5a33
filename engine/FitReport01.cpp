/*
 * Fits a series to a table by least squares, measures how good a least-squares or Fourier fit is,
 * and derives error bands from the result. SolveLeastSquares yields coefficients together with a
 * factorisation, and ReportLeastSquares takes both: it forms or accepts residuals, sums them into
 * RSS, and turns the inverted factor into standard errors, intervals and correlations.
 * ReportFourier shares the residual and goodness steps but stops there. BandsAt works later from
 * the finished report alone, reading its inverse factor, quantile and residual deviation, and
 * BandOutline turns such widths into a polygon. A value that cannot be formed travels as a TFigure
 * with a reason, which later steps pass on instead of computing with it.
 */
#include "engine/FitReport01.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <exception>
#include <new>
#include <optional>

#include "common/AproxMethods01.h"
#include "common/Faults.h"
#include "engine/Fourier01.h"

namespace FitReport01 {

namespace {

using Common::TPointXY;
using LeastSquares01::TWeights;

// The basis powers f(X)^0 .. f(X)^(count - 1), each equal to LeastSquares01::BasisPower(k, f(X)).
void PowersAt(std::int16_t funcType, double x, int count, double* powers) {
    const double b = LeastSquares01::BasisValue(funcType, x);
    // The product runs on unclamped in extended precision and only the stored copy is clamped, so
    // a clamped power does not distort the ones after it. With b = 3 and count = 4 the stored
    // powers are 1, 3, 9, 27, if no guard applies.
    long double running = 1.0L;
    powers[0] = 1.0;
    for (int k = 1; k < count; ++k) {
        running = running * b;
        powers[k] = LeastSquares01::ClampToGuards(running);
    }
}

// (H*H')_jk over the columns of the inverse factor.
long double InverseEntry(const TInverseFactor& inverse, int j, int k) {
    long double sum = 0.0L;
    // H is upper triangular, so row j is zero before column j and row k before column k; the sum
    // can start at the larger of the two. For j = 0, k = 2 and three columns only H[0][2] *
    // H[2][2] is left.
    for (int l = std::max(j, k); l < inverse.Columns; ++l) {
        sum += inverse.H[j][l] * inverse.H[k][l];
    }
    return sum;
}

// The goodness figures, the quantile and the residuals of a report of p parameters; returns
// RSS.
long double FillFit(TFitReport& report, const std::vector<TPointXY>& table, int parameters,
                    std::vector<double> residuals,
                    const std::vector<double>* pointWeights = nullptr) {
    const std::size_t count = table.size();
    report.Points = count;
    report.Parameters = parameters;
    // The count is made signed before the subtraction, so 2 points with 3 parameters give -1 and
    // not a huge unsigned number.
    report.DegreesOfFreedom = static_cast<long long>(count) - parameters;
    // The weights are read from the report itself, so a caller has to set report.Weights before
    // calling.
    const long double rss = ResidualSumOfSquares(residuals, report.Weights, pointWeights);
    const bool constant = ConstantY(table);
    const long double tss = TotalSumOfSquares(table, report.Weights, pointWeights);
    report.Rss = FigureOf(rss);
    report.Tss = FigureOf(tss);
    report.Goodness = CalcGoodness(count, parameters, rss, tss, constant);
    report.StudentT = StudentQuantile975(report.DegreesOfFreedom);
    // Student's quantile is the starting choice; TakeChiSquared replaces it afterwards when the
    // sigma are absolute.
    report.Quantile = report.StudentT;
    // The vector is handed over last because the sum above still needs it.
    report.Residuals = std::move(residuals);
    return rss;
}

// The residuals at the points: those given, which must be the table's and finite, or
// residual(i, r) for every point, which fails where a value leaves the double range. Returns the
// report's error kind.
template <typename TResidual>
std::uint8_t TakeResiduals(const std::vector<double>* given, std::size_t count,
                           const TResidual& residual, std::vector<double>& residuals) {
    // Given residuals are checked in full before they are copied: a wrong length is kind 1, a
    // value that is not finite is kind 2.
    if (given != nullptr) {
        if (given->size() != count) return 1;
        for (double r : *given) {
            if (!std::isfinite(r)) return 2;
        }
        residuals = *given;
        return 0;
    }
    residuals.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The callback writes straight into the slot of its point. A failure stops the loop with
        // later slots still zero, and both callers then return without using the vector.
        if (!residual(i, residuals[i])) return 2;
    }
    return 0;
}

// chi^2, chi^2 / nu and its tail probability of a report with sigma weights, whose RSS is chi^2,
// and the quantile of its intervals.
void TakeChiSquared(TFitReport& report, long double rss, PointSigma01::TSigmaScale scale) {
    // Runs after FillFit, which supplies the degrees of freedom and would otherwise overwrite the
    // quantile set here.
    report.SigmaScale = scale;
    report.Chi2 = FigureOf(rss);
    const long long nu = report.DegreesOfFreedom;
    if (nu < 1) {
        report.Chi2Reduced = Undefined(TUndefined::NoDegreesOfFreedom);
        report.Chi2P = Undefined(TUndefined::NoDegreesOfFreedom);
    } else {
        // The division uses the unrounded sum: chi^2 = 12 with nu = 8 gives 1.5, where a value
        // near 1 means the scatter matches the stated sigma.
        report.Chi2Reduced = FigureOf(rss / nu);
        // The tail is asked for only when chi^2 fits a double; both a missing chi^2 and a tail
        // that could not be found end as BeyondRange.
        const std::optional<double> tail =
            report.Chi2.Defined() ? PointSigma01::ChiSquaredTail(report.Chi2.Value, nu)
                                  : std::nullopt;
        report.Chi2P = tail ? TFigure{*tail, TUndefined::None} : Undefined(TUndefined::BeyondRange);
    }
    // This stands outside the test on nu because the normal quantile needs no degrees of freedom:
    // absolute sigma give intervals even when N = p. Scaled sigma keep Student's t.
    if (scale == PointSigma01::TSigmaScale::Absolute) {
        report.Quantile = {PointSigma01::NormalQuantile975(), TUndefined::None};
    }
}

}  // namespace

TFigure FigureOf(long double value) {
    if (!std::isfinite(value)) return Undefined(TUndefined::BeyondRange);
    const double rounded = static_cast<double>(value);
    // A finite extended value can still overflow on rounding where long double is wider than
    // double, for example 1e400, so the rounded value is tested again.
    if (!std::isfinite(rounded)) return Undefined(TUndefined::BeyondRange);
    return {rounded, TUndefined::None};
}

// Each figure is decided on its own, so one that is undefined does not hide the others. For 6
// points, 2 parameters, RSS = 2 and TSS = 10, s = sqrt(2/4) = 0.707, R^2 = 0.8 and adjusted R^2 =
// 1 - 0.2 * 5/4 = 0.75.
TGoodness CalcGoodness(std::size_t points, int parameters, long double rss, long double tss,
                       bool constantY) {
    TGoodness goodness;
    const long double n = static_cast<long double>(points);
    const long long dof = static_cast<long long>(points) - parameters;
    // Either condition rules out R^2: the flag covers a TSS that is only rounding noise, and the
    // zero test protects the division by tss.
    const bool noSpread = constantY || tss == 0.0L;
    goodness.ResidualSd =
        dof > 0 ? FigureOf(std::sqrt(rss / dof)) : Undefined(TUndefined::NoDegreesOfFreedom);
    // Kept in extended precision so that the adjusted figure is built from the unrounded R^2. It
    // turns negative when RSS exceeds TSS, that is when the fit does worse than the mean.
    const long double r2 = noSpread ? 0.0L : 1.0L - rss / tss;
    goodness.R2 = noSpread ? Undefined(TUndefined::ConstantY) : FigureOf(r2);
    if (noSpread) {
        goodness.R2Adjusted = Undefined(TUndefined::ConstantY);
    } else if (dof <= 0) {
        goodness.R2Adjusted = Undefined(TUndefined::NoDegreesOfFreedom);
    } else {
        goodness.R2Adjusted = FigureOf(1.0L - (1.0L - r2) * (n - 1) / dof);
    }
    // Zero points are caught here too, since rss / n and log(n) would have no meaning.
    if (rss == 0.0L || points == 0) {
        goodness.Aic = Undefined(TUndefined::ExactFit);
        goodness.Bic = Undefined(TUndefined::ExactFit);
    } else {
        // The term common to both criteria; they differ only in the penalty, 2 per parameter for
        // AIC and ln N per parameter for BIC.
        const long double logMeanSquare = n * std::log(rss / n);
        goodness.Aic = FigureOf(logMeanSquare + 2.0L * parameters);
        goodness.Bic = FigureOf(logMeanSquare + parameters * std::log(n));
    }
    return goodness;
}

TFigure StudentQuantile975(long long degreesOfFreedom) {
    if (degreesOfFreedom < 1) return Undefined(TUndefined::NoDegreesOfFreedom);
    try {
        const boost::math::students_t_distribution<double> distribution(
            static_cast<double>(degreesOfFreedom));
        // The complement asks for the point with 0.025 of the distribution above it, which is the
        // 0.975 quantile. One degree of freedom gives about 12.71, and the value falls towards
        // 1.96 as they grow.
        return FigureOf(boost::math::quantile(boost::math::complement(distribution, 0.025)));
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler must come first; otherwise
        // running out of memory would be reported as BeyondRange.
        throw;
    } catch (const std::exception&) {
        // The library found no quantile (it cannot, for degrees of freedom of 1 and more).
        return Undefined(TUndefined::BeyondRange);
    }
}

long double ResidualSumOfSquares(const std::vector<double>& residuals, TWeights weights,
                                 const std::vector<double>* pointWeights) {
    const std::size_t count = residuals.size();
    long double total = 0.0L;
    // Floating-point addition depends on grouping, so the block size is part of the result and
    // changing it can change the last bits. 10000 points form the blocks 0..4095, 4096..8191 and
    // 8192..9999.
    for (std::size_t block = 0; block < count; block += SumBlock) {
        const std::size_t end = std::min(count, block + SumBlock);
        long double sum = 0.0L;
        for (std::size_t i = block; i < end; ++i) {
            sum += WeightedSquare(residuals[i],
                                  LeastSquares01::WeightAt(weights, pointWeights, i, count));
        }
        total += sum;
    }
    return total;
}

bool ConstantY(const std::vector<TPointXY>& table) {
    // On an empty table all_of returns true without calling the lambda, so front() is not reached.
    // The comparison is exact: values that differ in the last bit count as different.
    return std::all_of(table.begin(), table.end(),
                       [&](const TPointXY& point) { return point.Y == table.front().Y; });
}

long double TotalSumOfSquares(const std::vector<TPointXY>& table, TWeights weights,
                              const std::vector<double>* pointWeights) {
    // The early return keeps rounding in the mean from giving a constant table a small nonzero
    // TSS, and avoids 0/0 for an empty one.
    if (table.empty() || ConstantY(table)) return 0.0L;
    const std::size_t count = table.size();
    long double weightSum = 0.0L;
    long double weighted = 0.0L;
    for (std::size_t i = 0; i < count; ++i) {
        const double w = LeastSquares01::WeightAt(weights, pointWeights, i, count);
        weightSum += w;
        weighted += w * static_cast<long double>(table[i].Y);
    }
    // The mean must be complete before deviations can be formed, hence two passes. Weights 0.5, 1,
    // 0.5 with Y = 1, 2, 5 give 5 / 2 = 2.5, and the second pass then sums 1.125 + 0.25 + 3.125 =
    // 4.5.
    const long double mean = weighted / weightSum;
    long double total = 0.0L;
    for (std::size_t i = 0; i < count; ++i) {
        const long double d = table[i].Y - mean;
        total += LeastSquares01::WeightAt(weights, pointWeights, i, count) * (d * d);
    }
    return total;
}

bool SeriesAtPowers(const double* powers, std::size_t stride, const double* c, int count,
                    double& value) {
    // powers[0] is not read, as the zeroth power is taken as 1. At least one coefficient is
    // required.
    double sum = c[0];
    for (int k = 1; k < count; ++k) {
        // Each partial sum is computed in extended precision and then rounded to double. Carrying
        // the sum in long double would change the last bits and break the match with CalcPolinom.
        // Powers 1, 2, 4 with coefficients 1, 3, 0.5 run through 1, 7, 9.
        sum = static_cast<double>(static_cast<long double>(powers[k * stride]) * c[k] + sum);
        if (!std::isfinite(sum)) return false;
    }
    // Written only on success, so the caller's variable is untouched when a partial sum overflows.
    value = sum;
    return true;
}

bool ResidualOf(double y, double f, double& residual) {
    // The difference is taken in extended precision and rounded once. The output is written even
    // when the function returns false, so the return value has to be checked first.
    residual = static_cast<double>(static_cast<long double>(y) - f);
    return std::isfinite(residual);
}

bool InvertFactor(const AproxAccuracy01::TFactorisation& factorisation, int columns,
                  TInverseFactor& inverse) {
    // Clearing the result first leaves Columns at 0 on every failure path and the part of H below
    // the diagonal at zero.
    inverse = TInverseFactor{};
    if (columns < 1 || columns > factorisation.Columns) return false;
    const auto& r = factorisation.R;
    // G = R^-1, column by column from the diagonal up; its leading block is the inverse of
    // R's leading block.
    long double g[AproxAccuracy01::MaxColumns][AproxAccuracy01::MaxColumns] = {};
    for (int j = 0; j < columns; ++j) {
        if (r[j][j] == 0.0L) return false;
        g[j][j] = 1.0L / r[j][j];
        // Back substitution upwards from the diagonal: row i needs the entries of column j below
        // it, so the order cannot be reversed. For R with rows (2, 1) and (0, 4), G has the
        // diagonal 0.5 and 0.25, and G[0][1] = -(1 * 0.25) / 2 = -0.125. The divisor R[i][i] was
        // already tested when column i was handled.
        for (int i = j - 1; i >= 0; --i) {
            long double sum = 0.0L;
            for (int l = i + 1; l <= j; ++l) sum += r[i][l] * g[l][j];
            g[i][j] = -sum / r[i][i];
        }
    }
    for (int i = 0; i < columns; ++i) {
        for (int j = i; j < columns; ++j) {
            // The factorisation's scale belongs to the row, that is to the coefficient, not to the
            // column. The test after it also catches pivots so small that their reciprocals
            // overflow.
            inverse.H[i][j] = factorisation.Scale[i] * g[i][j];
            if (!std::isfinite(inverse.H[i][j])) return false;
        }
    }
    // Set last, as the mark of a usable inverse.
    inverse.Columns = columns;
    return true;
}

long double QuadraticForm(const TInverseFactor& inverse, const double* powers, std::size_t stride) {
    long double total = 0.0L;
    for (int j = 0; j < inverse.Columns; ++j) {
        long double z = 0.0L;
        // z is entry j of H'f, so the total is a sum of squares and cannot come out negative,
        // which the square roots in BandsAt rely on. With H rows (0.5, -0.125) and (0, 0.25) and
        // powers 1, 2, z is 0.5 and 0.375, and the total is 0.390625.
        for (int l = 0; l <= j; ++l) z += inverse.H[l][j] * powers[l * stride];
        total += z * z;
    }
    return total;
}

TFitReport ReportLeastSquares(const std::vector<TPointXY>& table,
                              const AproxAccuracy01::TFactorisation& factorisation,
                              const std::vector<double>& coeffs,
                              const std::vector<double>* residuals,
                              PointSigma01::TSigmaScale sigmaScale) {
    TFitReport report;
    report.LeastSquares = true;
    const std::size_t count = table.size();
    const int p = static_cast<int>(coeffs.size());
    const AproxAccuracy01::TFactorisation& f = factorisation;
    // The size test on Powers protects the residual step below, which reads p columns of count
    // values each. Fewer coefficients than columns are allowed, because the leading block serves
    // the smaller problem.
    if (p == 0 || p > f.Columns || f.Points != count ||
        f.Powers.size() < static_cast<std::size_t>(p) * count) {
        report.ErrorKind = 1;
        return report;
    }
    report.Weights = f.Weights;
    report.FuncType = f.FuncType;

    std::vector<double> errors;
    report.ErrorKind = TakeResiduals(
        residuals, count,
        [&](std::size_t i, double& e) {
            double value = 0.0;
            // Powers are stored column by column, so power k of point i lies at i + k * count: the
            // start is shifted by the point and the stride is the number of points.
            return SeriesAtPowers(f.Powers.data() + i, count, coeffs.data(), p, value) &&
                   ResidualOf(table[i].Y, value, e);
        },
        errors);
    if (report.ErrorKind != 0) return report;
    const bool sigma = f.Weights == TWeights::Sigma;
    const long double rss = FillFit(report, table, p, std::move(errors),
                                    sigma ? &f.PointWeights : nullptr);
    if (sigma) TakeChiSquared(report, rss, sigmaScale);
    // Absolute sigma fix the scatter: the covariance is (A'WA)^-1 itself, with or without
    // degrees of freedom left.
    const bool absolute = sigma && sigmaScale == PointSigma01::TSigmaScale::Absolute;
    if (report.DegreesOfFreedom <= 0) {
        // The series passes through every point: what is left of RSS is rounding, and its
        // logarithm says nothing.
        report.Goodness.Aic = Undefined(TUndefined::NoDegreesOfFreedom);
        report.Goodness.Bic = Undefined(TUndefined::NoDegreesOfFreedom);
    }

    // The covariance: s^2 * H*H'.
    auto inverse = std::make_shared<TInverseFactor>();
    const bool invertible = InvertFactor(f, p, *inverse);
    // With absolute sigma the 1 is only a pass for the tests on dof below; s is then fixed at 1
    // and nothing is divided by it.
    const long long dof = absolute ? 1 : report.DegreesOfFreedom;
    const long double s = absolute ? 1.0L : dof > 0 ? std::sqrt(rss / dof) : 0.0L;
    // A reference to the quantile already chosen: normal for absolute sigma, Student's t
    // otherwise.
    const TFigure& t = report.Quantile;
    report.Coefficients.resize(p);
    for (int k = 0; k < p; ++k) {
        TCoefficient& coefficient = report.Coefficients[k];
        coefficient.Value = coeffs[k];
        // The order of the tests decides the reason shown: a rank-deficient problem is reported as
        // NotAssessed even when no degrees of freedom are left either.
        if (!invertible) {
            coefficient.StandardError = Undefined(TUndefined::NotAssessed);
        } else if (dof <= 0) {
            coefficient.StandardError = Undefined(TUndefined::NoDegreesOfFreedom);
        } else {
            const long double se = s * std::sqrt(InverseEntry(*inverse, k, k));
            coefficient.StandardError = FigureOf(se);
            if (coefficient.StandardError.Defined() && t.Defined()) {
                // The half-width uses the unrounded standard error. A coefficient of 2 with error
                // 0.1 and quantile 2.2 gets the interval 1.78 to 2.22; the continue then skips the
                // code for a missing interval.
                const long double half = t.Value * se;
                coefficient.Lower = FigureOf(coeffs[k] - half);
                coefficient.Upper = FigureOf(coeffs[k] + half);
                continue;
            }
        }
        // Without an interval, the bounds carry the reason of whichever part is missing: the
        // standard error first, then the quantile.
        const TUndefined reason =
            coefficient.StandardError.Defined() ? t.Undefined : coefficient.StandardError.Undefined;
        coefficient.Lower = Undefined(reason);
        coefficient.Upper = Undefined(reason);
    }
    report.Correlation.assign(static_cast<std::size_t>(p) * p, {});
    for (int j = 0; j < p; ++j) {
        for (int k = 0; k < p; ++k) {
            TFigure& entry = report.Correlation[static_cast<std::size_t>(j) * p + k];
            if (!invertible) {
                entry = Undefined(TUndefined::NotAssessed);
            } else if (dof <= 0) {
                entry = Undefined(TUndefined::NoDegreesOfFreedom);
            } else if (j == k) {
                // Set to exactly 1, since the quotient could miss it by rounding.
                entry = {1.0, TUndefined::None};
            } else {
                const long double jj = InverseEntry(*inverse, j, j);
                const long double kk = InverseEntry(*inverse, k, k);
                // The factor s^2 would cancel, so it is left out. Entries of 4 and 9 on the
                // diagonal and 3 between them give 3 / sqrt(36) = 0.5.
                entry = FigureOf(InverseEntry(*inverse, j, k) / std::sqrt(jj * kk));
            }
        }
    }
    // Stored only when complete; BandsAt takes a null pointer to mean NotAssessed.
    if (invertible) report.Inverse = std::move(inverse);
    return report;
}

TFitReport ReportFourier(const std::vector<TPointXY>& table,
                         const std::vector<Common::TFourierTerm>& terms, double period,
                         const std::vector<double>* residuals) {
    TFitReport report;
    // LeastSquares keeps its default of false, which is how BandsAt recognises that bands do not
    // apply to this report.
    report.FuncType = AproxMethods01::FuncTypeOf(AproxMethods01::TMethod::Fourier);
    report.Weights = TWeights::Equal;
    const std::size_t count = table.size();
    if (terms.empty() || count == 0) {
        report.ErrorKind = 1;
        return report;
    }
    std::vector<double> errors;
    report.ErrorKind = TakeResiduals(
        residuals, count,
        [&](std::size_t i, double& e) {
            double value = 0.0;
            try {
                value = Fourier01::EvaluateSeries(terms, period, table[i].X);
            } catch (const Common::EFault&) {
                // The evaluation's floating-point fault: a value beyond the double range.
                return false;
            }
            return ResidualOf(table[i].Y, value, e);
        },
        errors);
    if (report.ErrorKind != 0) return report;
    // The term of index 0 counts as one parameter and each further term as two: 4 terms give 2 * 4
    // - 1 = 7.
    FillFit(report, table, 2 * static_cast<int>(terms.size()) - 1, std::move(errors));
    return report;
}

TBandWidths BandsAt(const TFitReport& report, double x) {
    TBandWidths widths;
    TUndefined reason = TUndefined::None;
    // The tests run from the most basic cause to the most specific, and the first reason found is
    // kept for both widths.
    if (!report.LeastSquares) {
        reason = TUndefined::NotApplicable;
    } else if (report.Inverse == nullptr) {
        reason = TUndefined::NotAssessed;
    }
    const bool sigma = report.Weights == TWeights::Sigma;
    const bool absolute = sigma && report.SigmaScale == PointSigma01::TSigmaScale::Absolute;
    // Absolute sigma do not use s, so a report with N = p can still have a confidence band.
    if (reason == TUndefined::None && !absolute && !report.Goodness.ResidualSd.Defined()) {
        reason = report.Goodness.ResidualSd.Undefined;
    }
    if (reason == TUndefined::None && !report.Quantile.Defined()) {
        reason = report.Quantile.Undefined;
    }
    if (reason != TUndefined::None) return {Undefined(reason), Undefined(reason)};
    double powers[AproxAccuracy01::MaxColumns];
    // The count comes from the inverse, so the powers match its columns; InvertFactor accepts no
    // more than the factorisation has, and H itself is MaxColumns wide.
    PowersAt(report.FuncType, x, report.Inverse->Columns, powers);
    const long double q = QuadraticForm(*report.Inverse, powers, 1);
    const long double scale =
        static_cast<long double>(report.Quantile.Value) *
        (absolute ? 1.0L : static_cast<long double>(report.Goodness.ResidualSd.Value));
    widths.Mean = FigureOf(scale * std::sqrt(q));
    // A new observation's sigma is not known: no prediction band with sigma weights.
    widths.Prediction = sigma ? Undefined(TUndefined::NotApplicable)
                              : FigureOf(scale * std::sqrt(1.0L + q));
    return widths;
}

std::vector<TBandWidths> CalcBands(const TFitReport& report, const std::vector<double>& xs) {
    std::vector<TBandWidths> bands;
    bands.reserve(xs.size());
    // One result per X in the same order, the pairing by index that BandOutline expects.
    for (double x : xs) bands.push_back(BandsAt(report, x));
    return bands;
}

std::vector<TPointXY> BandOutline(const std::vector<TPointXY>& curve,
                                  const std::vector<TBandWidths>& widths, bool prediction) {
    std::vector<TPointXY> outline(2 * curve.size());
    const std::size_t count = curve.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TFigure& width = prediction ? widths[i].Prediction : widths[i].Mean;
        // A single missing width drops the whole outline, since a polygon with a gap would close
        // across it. The widths must be at least as many as the curve's samples.
        if (!width.Defined()) return {};
        outline[i] = {curve[i].X, curve[i].Y + width.Value};
        // The lower edge is filled from the end backwards so that the polygon does not cross
        // itself: with 3 samples the upper edge takes slots 0, 1, 2 and the lower edge slots 5, 4,
        // 3.
        outline[2 * count - 1 - i] = {curve[i].X, curve[i].Y - width.Value};
    }
    return outline;
}

TLeastSquaresSolution SolveLeastSquares(const std::vector<TPointXY>& table, std::int16_t funcType,
                                        std::uint8_t nExp, TWeights weights,
                                        AproxAccuracy01::TSolution solution,
                                        Workers01::TRunControl* control,
                                        const std::vector<double>* pointWeights) {
    TLeastSquaresSolution result;
    auto factorisation = std::make_shared<AproxAccuracy01::TFactorisation>();
    if (solution == AproxAccuracy01::TSolution::NormalEquations) {
        result.Normal =
            LeastSquares01::ComputeLeastSquares(funcType, table, nExp, control, weights,
                                                pointWeights);
        if (!result.Normal.Solvable) return result;
        // Set before the accuracy check because the coefficients stand on their own: if the
        // factorisation below fails, they are still returned, with an error kind in Accuracy and a
        // null Factorisation.
        result.Solvable = true;
        result.Coeffs = result.Normal.Coeffs;
        Workers01::ThrowIfStopped(control);
        result.Accuracy.ErrorKind =
            AproxAccuracy01::Factorise(table, funcType, nExp, weights, *factorisation, nullptr,
                                       pointWeights);
        if (result.Accuracy.ErrorKind == 0) {
            result.Accuracy = AproxAccuracy01::CheckCoefficients(*factorisation, result.Coeffs);
            // Moved only after CheckCoefficients has used it; the pointer is empty from here on.
            result.Factorisation = std::move(factorisation);
        }
    } else {
        result.Accuracy.ErrorKind =
            AproxAccuracy01::Factorise(table, funcType, nExp, weights, *factorisation, nullptr,
                                       pointWeights);
        // Here the factorisation is the solver itself, so its failure leaves no coefficients,
        // unlike in the branch above.
        if (result.Accuracy.ErrorKind != 0) return result;
        // An index of nExp means nExp + 1 coefficients: index 3 asks for 4 columns.
        AproxAccuracy01::TAccurateSolution accurate =
            AproxAccuracy01::SolveAccurately(*factorisation, table, nExp + 1);
        result.Accuracy.ErrorKind = accurate.ErrorKind;
        if (!accurate.Assessed()) return result;
        result.Solvable = true;
        result.Coeffs = std::move(accurate.Coeffs);
        // The refined solution goes into Accuracy as the reference, while the published
        // coefficients are the ones taken in the line before.
        result.Accuracy.Coeffs = std::move(accurate.Refined);
        result.Accuracy.Deviation = accurate.Deviation;
        result.Accuracy.Digits = accurate.Digits;
        result.Factorisation = std::move(factorisation);
    }
    // Reached only when there are coefficients; the early returns leave the progress as it was.
    Workers01::Advance(control, static_cast<std::int64_t>(table.size()));
    return result;
}

}  // namespace FitReport01
