// Weights 1/sigma^2 from each point's measurement uncertainty: the coefficients by both
// solutions, chi-squared and its tail probability, the absolute and the scaled reading of the
// standard errors, and the runs refused for a point without a usable sigma. Every expected
// value is worked by hand or by the closed form of a weighted straight line written out below.

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/AproxRun01.h"
#include "engine/PointSigma01.h"
#include "common/NumberText.h"

namespace {

using AproxAccuracy01::TSolution;
using Common::TPointXY;
using LeastSquares01::TWeights;
using PointSigma01::TSigmas;
using PointSigma01::TSigmaScale;

// z0.975 of the standard normal distribution (Abramowitz and Stegun, table 26.5).
constexpr double Z975 = 1.959963984540054;

AproxRun01::TRunResult RunLine(const std::vector<TPointXY>& table, const TSigmas& sigmas,
                               TSolution solution, TSigmaScale scale) {
    AproxRun01::TRunRequest request;
    request.Table = table;
    request.Sigma = sigmas;
    request.Method = AproxMethods01::TMethod::PowerX;
    request.Index = 1;
    request.Options.Weights = TWeights::Sigma;
    request.Options.Solution = solution;
    request.Options.SigmaScale = scale;
    return AproxRun01::Run(request, {});
}

// The weighted straight line y = a + b*x by its closed form (the sums S, Sx, Sy, Sxx, Sxy of
// w = 1/sigma^2; e.g. Press et al., Numerical Recipes, 15.2), worked in extended precision
// apart from the code under test.
struct TLine {
    long double A, B, VarA, VarB, Chi2;
};
TLine ClosedFormLine(const std::vector<TPointXY>& table, const std::vector<double>& sigma) {
    long double s = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long double w = 1.0L / (static_cast<long double>(sigma[i]) * sigma[i]);
        s += w;
        sx += w * table[i].X;
        sy += w * table[i].Y;
        sxx += w * table[i].X * table[i].X;
        sxy += w * table[i].X * table[i].Y;
    }
    const long double delta = s * sxx - sx * sx;
    TLine line{(sxx * sy - sx * sxy) / delta, (s * sxy - sx * sy) / delta, sxx / delta, s / delta,
               0};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long double r = (table[i].Y - line.A - line.B * table[i].X) / sigma[i];
        line.Chi2 += r * r;
    }
    return line;
}

// Worked by hand: (0, 0), (1, 1), (2, 3) with sigma 1, 1, 1/2, so w = 1, 1, 4; S = 6, Sx = 9,
// Sy = 13, Sxx = 17, Sxy = 25, Delta = 21: a = -4/21, b = 11/7; residuals 4/21, -8/21, 1/21,
// chi^2 = (16 + 64 + 4)/441 = 4/21 with nu = 1; Var a = 17/21, Var b = 6/21; weighted mean of
// Y 13/6, TSS = 53/6, R^2 = 1 - (4/21)/(53/6) = 1089/1113. P(chi^2_1 >= x) = erfc(sqrt(x/2));
// t0.975 with 1 degree of freedom is tan(0.475 pi) (the Cauchy distribution).
TEST(PointSigmaTest, AHandWorkedThreePointFit) {
    const std::vector<TPointXY> table{{0, 0}, {1, 1}, {2, 3}};
    const TSigmas sigmas{1.0, 1.0, 0.5};
    const double chi2 = 4.0 / 21;
    const double factor = std::sqrt(chi2);
    const double pi = std::acos(-1.0);
    for (const TSolution solution : {TSolution::NormalEquations, TSolution::Accurate}) {
        for (const TSigmaScale scale : {TSigmaScale::Absolute, TSigmaScale::Scaled}) {
            SCOPED_TRACE(static_cast<int>(solution) * 2 + static_cast<int>(scale));
            const AproxRun01::TRunResult run = RunLine(table, sigmas, solution, scale);
            ASSERT_TRUE(run.Completed);
            ASSERT_TRUE(run.Outcome.Fit);
            const FitReport01::TFitReport& r = *run.Outcome.Fit;
            const bool scaled = scale == TSigmaScale::Scaled;
            EXPECT_NEAR(r.Coefficients[0].Value, -4.0 / 21, 1e-15);
            EXPECT_NEAR(r.Coefficients[1].Value, 11.0 / 7, 1e-15);
            EXPECT_NEAR(r.Chi2.Value, chi2, 1e-15);
            EXPECT_NEAR(r.Chi2Reduced.Value, chi2, 1e-15);
            EXPECT_NEAR(r.Chi2P.Value, std::erfc(std::sqrt(chi2 / 2)), 1e-14);
            EXPECT_NEAR(r.Goodness.R2.Value, 1089.0 / 1113, 1e-15);
            const double seA = std::sqrt(17.0 / 21) * (scaled ? factor : 1.0);
            const double seB = std::sqrt(6.0 / 21) * (scaled ? factor : 1.0);
            EXPECT_NEAR(r.Coefficients[0].StandardError.Value, seA, 1e-14);
            EXPECT_NEAR(r.Coefficients[1].StandardError.Value, seB, 1e-14);
            const double q = scaled ? std::tan(0.475 * pi) : Z975;
            EXPECT_NEAR(r.Quantile.Value, q, 1e-12);
            EXPECT_NEAR(r.Coefficients[1].Upper.Value, 11.0 / 7 + q * seB, 1e-12);
            // The mean band at a table point is the quantile times the standard error of F
            // there: at X = 0 that of a. No prediction band without a new point's sigma.
            const FitReport01::TBandWidths bands = FitReport01::BandsAt(r, 0.0);
            EXPECT_NEAR(bands.Mean.Value, q * seA, 1e-12);
            EXPECT_EQ(bands.Prediction.Undefined, FitReport01::TUndefined::NotApplicable);
        }
    }
}

// Four points, nu = 2, where P(chi^2_2 >= x) = exp(-x/2); uneven sigma over a wide range, the
// straight line by its closed form above.
TEST(PointSigmaTest, AStraightLineMeetsItsClosedFormAndTheTwoDegreeTail) {
    const std::vector<TPointXY> table{{1, 2.1}, {2, 3.9}, {4, 8.3}, {7, 13.6}};
    const std::vector<double> sigma{0.1, 0.3, 0.05, 2.0};
    const TLine line = ClosedFormLine(table, sigma);
    const TSigmas sigmas(sigma.begin(), sigma.end());
    const double factor = std::sqrt(static_cast<double>(line.Chi2 / 2));
    for (const TSolution solution : {TSolution::NormalEquations, TSolution::Accurate}) {
        for (const TSigmaScale scale : {TSigmaScale::Absolute, TSigmaScale::Scaled}) {
            SCOPED_TRACE(static_cast<int>(solution) * 2 + static_cast<int>(scale));
            const AproxRun01::TRunResult run = RunLine(table, sigmas, solution, scale);
            ASSERT_TRUE(run.Completed);
            const FitReport01::TFitReport& r = *run.Outcome.Fit;
            const double f = scale == TSigmaScale::Scaled ? factor : 1.0;
            EXPECT_NEAR(r.Coefficients[0].Value, static_cast<double>(line.A), 1e-13);
            EXPECT_NEAR(r.Coefficients[1].Value, static_cast<double>(line.B), 1e-13);
            EXPECT_NEAR(r.Coefficients[0].StandardError.Value,
                        std::sqrt(static_cast<double>(line.VarA)) * f, 1e-13);
            EXPECT_NEAR(r.Coefficients[1].StandardError.Value,
                        std::sqrt(static_cast<double>(line.VarB)) * f, 1e-13);
            EXPECT_NEAR(r.Chi2.Value, static_cast<double>(line.Chi2), 1e-12);
            EXPECT_NEAR(r.Chi2P.Value, std::exp(-static_cast<double>(line.Chi2) / 2), 1e-14);
            EXPECT_EQ(r.DegreesOfFreedom, 2);
        }
    }
}

// A parabola through eight points with uneven sigma, against SciPy 1.10.1 / NumPy 1.24.2 (Debian
// 12): the coefficients and (A'WA)^-1 by numpy.linalg.inv, chi^2 of those coefficients,
// P = scipy.stats.chi2.sf(chi2, 5). The standard errors agree with
// scipy.optimize.curve_fit(sigma=s, absolute_sigma=True / False) to 1e-9, the tolerance of its
// iterations. t0.975 with 5 degrees of freedom solves the closed form of Student's distribution
// for odd degrees, F(t) = 1/2 + (a + sin a cos a (1 + 2/3 cos^2 a)) / pi with a = atan(t / sqrt 5),
// by bisection; SciPy 1.10's t.ppf gives 2.5705818366147395 there, 1e-9 off.
TEST(PointSigmaTest, AParabolaMeetsSciPy) {
    const std::vector<TPointXY> table{{0.5, 1.62}, {1.0, 2.11}, {1.5, 2.93}, {2.0, 3.82},
                                      {2.5, 5.21}, {3.0, 6.55}, {3.5, 8.31}, {4.0, 10.02}};
    const TSigmas sigmas{0.05, 0.08, 0.1, 0.1, 0.2, 0.2, 0.3, 0.4};
    const double coeffs[] = {1.3329048335082891, 0.3317897479463372, 0.4689043868829067};
    const double absolute[] = {0.10243147706295827, 0.15766676448545128, 0.04609959576154506};
    const double scaled[] = {0.047781790358177985, 0.07354770723910989, 0.021504339129279768};
    for (const TSolution solution : {TSolution::NormalEquations, TSolution::Accurate}) {
        for (const TSigmaScale scale : {TSigmaScale::Absolute, TSigmaScale::Scaled}) {
            SCOPED_TRACE(static_cast<int>(solution) * 2 + static_cast<int>(scale));
            AproxRun01::TRunRequest request;
            request.Table = table;
            request.Sigma = sigmas;
            request.Method = AproxMethods01::TMethod::PowerX;
            request.Index = 2;
            request.Options = {TWeights::Sigma, solution, scale};
            const AproxRun01::TRunResult run = AproxRun01::Run(request, {});
            ASSERT_TRUE(run.Completed);
            ASSERT_TRUE(run.Outcome.Fit);
            const FitReport01::TFitReport& r = *run.Outcome.Fit;
            const double* se = scale == TSigmaScale::Absolute ? absolute : scaled;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(r.Coefficients[k].Value, coeffs[k], 1e-13 * std::abs(coeffs[k])) << k;
                EXPECT_NEAR(r.Coefficients[k].StandardError.Value, se[k], 1e-12 * se[k]) << k;
            }
            EXPECT_NEAR(r.Chi2.Value, 1.0879976836575764, 1e-12);
            EXPECT_NEAR(r.Chi2Reduced.Value, 0.21759953673151528, 1e-13);
            EXPECT_NEAR(r.Chi2P.Value, 0.9551605399056111, 1e-13);
            EXPECT_EQ(r.DegreesOfFreedom, 5);
            EXPECT_NEAR(r.Quantile.Value,
                        scale == TSigmaScale::Scaled ? 2.570581835636314 : Z975, 1e-13);
        }
    }
}

// Scaled sigma do not depend on the sigma's common size: with one sigma for every point, the
// coefficients and standard errors are those of equal weights, and chi^2 is RSS / sigma^2.
TEST(PointSigmaTest, OneCommonScaledSigmaGivesTheFitOfEqualWeights) {
    std::vector<TPointXY> table;
    for (int i = 0; i < 40; ++i) {
        const double x = 0.25 * i;
        table.push_back({x, 1.5 - 0.7 * x + 0.03 * x * x * x + 0.01 * std::sin(7.0 * x)});
    }
    AproxRun01::TRunRequest request;
    request.Table = table;
    request.Index = 3;
    request.Options.Weights = TWeights::Equal;
    const AproxRun01::TRunResult equal = AproxRun01::Run(request, {});
    request.Options.Weights = TWeights::Sigma;
    request.Options.SigmaScale = TSigmaScale::Scaled;
    request.Sigma.assign(table.size(), 0.25);
    const AproxRun01::TRunResult sigma = AproxRun01::Run(request, {});
    ASSERT_TRUE(equal.Completed && sigma.Completed);
    const FitReport01::TFitReport& e = *equal.Outcome.Fit;
    const FitReport01::TFitReport& s = *sigma.Outcome.Fit;
    for (std::size_t k = 0; k < e.Coefficients.size(); ++k) {
        const double a = e.Coefficients[k].Value;
        EXPECT_NEAR(s.Coefficients[k].Value, a, 1e-12 * (1 + std::fabs(a)));
        const double se = e.Coefficients[k].StandardError.Value;
        EXPECT_NEAR(s.Coefficients[k].StandardError.Value, se, 1e-9 * se);
    }
    EXPECT_NEAR(s.Chi2.Value, e.Rss.Value / (0.25 * 0.25), 1e-9 * s.Chi2.Value);
    EXPECT_NEAR(s.Goodness.R2.Value, e.Goodness.R2.Value, 1e-12);
}

// A run with sigma weights refuses at the first point without a usable sigma, naming it from 0.
TEST(PointSigmaTest, ARunIsRefusedAtTheFirstPointWithoutAUsableSigma) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        TSigmas Sigmas;
        std::size_t Point;
        const char* Words;
    };
    // Texts of numbers follow the decimal separator of the settings.
    const QString minusHalf = QStringLiteral("σ = ") + Common::NumberToText(-0.5);
    const TCase cases[] = {
        {{0.1, std::nullopt, 0.1, 0.1}, 1, "погрешность σ не задана"},
        {{0.1, 0.1, 0.0, -1.0}, 2, "σ = 0 не больше нуля"},
        {{0.1, -0.5, 0.1, 0.1}, 1, "не больше нуля"},
        {{0.1, 0.1, 0.1, nan}, 3, "не является конечным числом"},
        {{inf, 0.1, 0.1, 0.1}, 0, "не является конечным числом"},
        {{0.1, 1e-200, 0.1, 0.1}, 1, "вне допустимого диапазона"},
        {{0.1, 0.1, 0.1, 1e200}, 3, "вне допустимого диапазона"},
        {{0.1, 0.1}, 2, "погрешность σ не задана"},
        {{}, 0, "погрешность σ не задана"},
    };
    const std::vector<TPointXY> table{{0, 1}, {1, 2}, {2, 2.5}, {3, 4}};
    for (const TCase& c : cases) {
        AproxRun01::TRunRequest request;
        request.Table = table;
        request.Sigma = c.Sigmas;
        request.Index = 1;
        request.Options.Weights = TWeights::Sigma;
        const AproxRun01::TRunResult run = AproxRun01::Run(request, {});
        SCOPED_TRACE(c.Words);
        EXPECT_FALSE(run.Ran);
        EXPECT_EQ(run.Preparation.Step, AproxRun01::TPreparationStep::Refused);
        const QString text = run.Preparation.BoxText;
        EXPECT_TRUE(text.contains(QStringLiteral("У точки № ") + QString::number(c.Point) +
                                  QLatin1Char(' ')))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Words))) << text.toStdString();
        if (c.Sigmas.size() > 1 && c.Sigmas[1] == -0.5) {
            EXPECT_TRUE(text.contains(minusHalf));
        }
        EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    }
    // Other weights and the Fourier series pay no heed to sigma.
    AproxRun01::TRunRequest request;
    request.Table = table;
    request.Index = 1;
    request.Options.Weights = TWeights::Equal;
    EXPECT_TRUE(AproxRun01::Run(request, {}).Completed);
    request.Options.Weights = TWeights::Sigma;
    request.Method = AproxMethods01::TMethod::Fourier;
    EXPECT_TRUE(AproxRun01::Run(request, {}).Completed);
}

// The journal names the weights and the reading of the sigma, with the factor the other reading
// would apply, and tells chi^2, chi^2/nu and P.
TEST(PointSigmaTest, TheReportTellsTheReadingOfTheSigmaAndChiSquared) {
    const std::vector<TPointXY> table{{0, 0}, {1, 1}, {2, 3}};
    const TSigmas sigmas{1.0, 1.0, 0.5};
    const QString factor = QStringLiteral("√(χ²/ν) = ") + Common::NumberToText(std::sqrt(4.0 / 21));
    for (const TSigmaScale scale : {TSigmaScale::Absolute, TSigmaScale::Scaled}) {
        const AproxRun01::TRunResult run = RunLine(table, sigmas, TSolution::NormalEquations, scale);
        const QStringList run0 = Common::JournalTexts(run.Journal);
        EXPECT_TRUE(run0.contains(QStringLiteral(" Веса точек: по погрешностям (1/σ²)")));
        const QString text = Common::JournalTexts(run.FitJournal).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(factor)) << text.toStdString();
        EXPECT_TRUE(text.contains(scale == TSigmaScale::Absolute
                                      ? QStringLiteral("Погрешности σ: абсолютные")
                                      : QStringLiteral("Погрешности σ: масштабированы")));
        EXPECT_TRUE(text.contains(
            (scale == TSigmaScale::Absolute ? QStringLiteral("(z = ") : QStringLiteral("(t = ")) +
            Common::NumberToText(run.Outcome.Fit->Quantile.Value) + QStringLiteral("):")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(" Хи-квадрат χ² = Σ(r/σ)² = ") +
                                  Common::NumberToText(run.Outcome.Fit->Chi2.Value)));
        EXPECT_TRUE(text.contains(QStringLiteral(" Приведенный хи-квадрат χ²/ν = ")));
        EXPECT_TRUE(text.contains(QStringLiteral(" Вероятность P(χ²_ν ≥ χ²) = ")));
    }
}

// A table as many points as parameters: with absolute sigma the standard errors stand (they
// need no scatter of the residuals); chi^2/nu and P do not exist.
TEST(PointSigmaTest, AbsoluteSigmaNeedNoDegreesOfFreedom) {
    const std::vector<TPointXY> table{{0, 1}, {1, 3}, {2, 4}};
    AproxRun01::TRunRequest request;
    request.Table = table;
    request.Sigma = {0.5, 1.0, 2.0};
    request.Index = 2;
    request.Options.Weights = TWeights::Sigma;
    const AproxRun01::TRunResult run = AproxRun01::Run(request, {});
    ASSERT_TRUE(run.Completed);
    const FitReport01::TFitReport& r = *run.Outcome.Fit;
    EXPECT_EQ(r.Chi2Reduced.Undefined, FitReport01::TUndefined::NoDegreesOfFreedom);
    EXPECT_EQ(r.Chi2P.Undefined, FitReport01::TUndefined::NoDegreesOfFreedom);
    // Through three points the parabola's value at a point has the point's own sigma: at X = 0
    // F = A0, so SE(A0) = 0.5.
    EXPECT_NEAR(r.Coefficients[0].StandardError.Value, 0.5, 1e-12);
}

}  // namespace
