#include <cmath>
#include <vector>

#include "NistData.h"
#include "engine/AproxAccuracy01.h"
#include "engine/FitReport01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"

using AproxAccuracy01::TSolution;
using Common::TPointXY;
using FitReport01::TFigure;
using FitReport01::TFitReport;
using FitReport01::TUndefined;
using LeastSquares01::TWeights;

namespace {

// The report of a least-squares run with its choices, as a run would make it.
struct TRun {
    FitReport01::TLeastSquaresSolution Solution;
    TFitReport Report;
};
TRun RunAndReport(const std::vector<TPointXY>& table, int index, TWeights weights,
                  TSolution solution) {
    TRun run;
    run.Solution = FitReport01::SolveLeastSquares(table, 1, static_cast<std::uint8_t>(index),
                                                  weights, solution, nullptr);
    EXPECT_TRUE(run.Solution.Solvable);
    EXPECT_NE(run.Solution.Factorisation, nullptr);
    if (run.Solution.Factorisation != nullptr) {
        run.Report = FitReport01::ReportLeastSquares(table, *run.Solution.Factorisation,
                                                     run.Solution.Coeffs);
    }
    EXPECT_TRUE(run.Report.Made());
    return run;
}

// The significant digits an estimate shares with a certified value: -lg of the relative error
// (the log relative error of the StRD studies), 17 for an exact match.
double SharedDigits(double estimate, double certified) {
    if (estimate == certified) return 17;
    return -std::log10(std::fabs(estimate - certified) / std::fabs(certified));
}

double FewestDigits(const std::vector<double>& estimates, const std::vector<double>& certified) {
    EXPECT_EQ(estimates.size(), certified.size());
    double fewest = 17;
    for (std::size_t k = 0; k < estimates.size() && k < certified.size(); ++k) {
        fewest = std::min(fewest, SharedDigits(estimates[k], certified[k]));
    }
    return fewest;
}

std::vector<double> StandardErrors(const TFitReport& report) {
    std::vector<double> errors;
    for (const FitReport01::TCoefficient& c : report.Coefficients) {
        EXPECT_TRUE(c.StandardError.Defined());
        errors.push_back(c.StandardError.Value);
    }
    return errors;
}

// The digits of coefficients as the accuracy check counts them, measured against certified
// ones: each deviation weighed by the length of its column (equal weights), against the larger
// of the largest certified term and the length of Y.
int CertifiedDigits(const std::vector<TPointXY>& table, const std::vector<double>& coeffs,
                    const std::vector<double>& certified) {
    long double error = 0;
    long double size = 0;
    for (const TPointXY& point : table) size += static_cast<long double>(point.Y) * point.Y;
    size = std::sqrt(size);
    for (std::size_t k = 0; k < certified.size(); ++k) {
        long double squares = 0;
        for (const TPointXY& point : table) {
            const long double power = std::pow(static_cast<long double>(point.X), 2 * k);
            squares += power;
        }
        const long double length = std::sqrt(squares);
        error =
            std::max(error, std::fabs(coeffs[k] - static_cast<long double>(certified[k])) * length);
        size = std::max(size, std::fabs(static_cast<long double>(certified[k])) * length);
    }
    return AproxAccuracy01::SignificantDigits(error / size);
}

template <std::size_t N>
std::vector<TPointXY> NistTable(const double (&data)[N][2]) {
    std::vector<TPointXY> table;
    for (const auto& row : data) table.push_back({row[1], row[0]});
    return table;
}

}  // namespace

TEST(FitReport01, NistCertifiedValuesWithEqualWeights) {
    struct TCase {
        const char* Name;
        std::vector<TPointXY> Table;
        int Index;
        TSolution Solution;
        const std::vector<double>& Coeffs;
        const std::vector<double>& Sd;
        double ResidualSd;
        double R2;
        // The digits each figure must share with its certified value.
        double CoeffDigits;
        double SdDigits;
        double FitDigits;  // residual standard deviation and R^2
    } const cases[] = {
        {"Pontius, normal equations", NistTable(NistData::PontiusData), 2,
         TSolution::NormalEquations, NistData::PontiusCertified, NistData::PontiusCertifiedSd,
         NistData::PontiusResidualSd, NistData::PontiusR2, 12, 13, 13},
        {"Pontius, accurate", NistTable(NistData::PontiusData), 2, TSolution::Accurate,
         NistData::PontiusCertified, NistData::PontiusCertifiedSd, NistData::PontiusResidualSd,
         NistData::PontiusR2, 13, 13, 13},
        {"Filip, accurate", NistTable(NistData::FilipData), 10, TSolution::Accurate,
         NistData::FilipCertified, NistData::FilipCertifiedSd, NistData::FilipResidualSd,
         NistData::FilipR2, 7, 7, 8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = RunAndReport(c.Table, c.Index, TWeights::Equal, c.Solution);
        const TFitReport& report = run.Report;
        EXPECT_GE(FewestDigits(run.Solution.Coeffs, c.Coeffs), c.CoeffDigits);
        EXPECT_GE(FewestDigits(StandardErrors(report), c.Sd), c.SdDigits);
        ASSERT_TRUE(report.Goodness.ResidualSd.Defined());
        EXPECT_GE(SharedDigits(report.Goodness.ResidualSd.Value, c.ResidualSd), c.FitDigits);
        ASSERT_TRUE(report.Goodness.R2.Defined());
        EXPECT_GE(SharedDigits(report.Goodness.R2.Value, c.R2), c.FitDigits);
        // The digits line tells as many digits as the certified values show, give or take one.
        ASSERT_TRUE(run.Solution.Accuracy.Assessed());
        EXPECT_GE(run.Solution.Accuracy.Digits, 6);
        EXPECT_NEAR(run.Solution.Accuracy.Digits,
                    CertifiedDigits(c.Table, run.Solution.Coeffs, c.Coeffs), 1);
        EXPECT_EQ(report.Points, c.Table.size());
        EXPECT_EQ(report.Parameters, c.Index + 1);
    }
}

TEST(FitReport01, FilipByTheNormalEquationsStillKeepsFewDigits) {
    const std::vector<TPointXY> table = NistTable(NistData::FilipData);
    const TRun run = RunAndReport(table, 10, TWeights::Equal, TSolution::NormalEquations);
    ASSERT_TRUE(run.Solution.Accuracy.Assessed());
    EXPECT_LT(run.Solution.Accuracy.Digits, 6);
    EXPECT_LT(CertifiedDigits(table, run.Solution.Coeffs, NistData::FilipCertified), 6);
}

TEST(FitReport01, AWeightedQuadraticMeetsAnIndependentComputation) {
    // Weights 1/2, 1, ..., 1, 1/2. The expected values were computed apart from the program by
    // tests/reference/weighted_quadratic.py: exact rational arithmetic on the table's binary
    // values, roots and logarithms to 40 digits, Student's quantile from its closed form.
    const std::vector<TPointXY> table = {{0, 2.1}, {1, 2.9},  {2, 4.2}, {3, 6.1},
                                         {4, 8.8}, {5, 12.3}, {6, 16.2}};
    const TRun run = RunAndReport(table, 2, TWeights::HalfAtEnds, TSolution::NormalEquations);
    const TFitReport& r = run.Report;
    const auto near = [](const TFigure& figure, double expected) {
        ASSERT_TRUE(figure.Defined());
        EXPECT_NEAR(figure.Value, expected, std::fabs(expected) * 1e-12 + 1e-15);
    };
    const double coeffs[] = {2.1817469204927209, 0.31403775395936678, 0.33844984802431607};
    const double errors[] = {0.089642664038806118, 0.067227259076245117, 0.010780749749613860};
    const double lower[] = {1.9328589847052873, 0.12738495956126203, 0.30851768815163832};
    const double upper[] = {2.4306348562801545, 0.50069054835747152, 0.36838200789699382};
    ASSERT_EQ(r.Coefficients.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.Coefficients[k].Value, coeffs[k], coeffs[k] * 1e-13);
        near(r.Coefficients[k].StandardError, errors[k]);
        near(r.Coefficients[k].Lower, lower[k]);
        near(r.Coefficients[k].Upper, upper[k]);
    }
    ASSERT_EQ(r.Correlation.size(), 9u);
    const double correlation[3][3] = {{1, -0.84197764296414246, 0.70153768350217214},
                                      {-0.84197764296414246, 1, -0.96217664361895057},
                                      {0.70153768350217214, -0.96217664361895057, 1}};
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) near(r.Correlation[j * 3 + k], correlation[j][k]);
    }
    EXPECT_EQ(r.DegreesOfFreedom, 4);
    near(r.Rss, 0.025491921292593312);
    near(r.Tss, 110.76458333333334);
    near(r.StudentT, 2.7764451051977943);
    near(r.Goodness.ResidualSd, 0.079830948404414738);
    near(r.Goodness.R2, 0.99976985494347161);
    near(r.Goodness.R2Adjusted, 0.99965478241520742);
    near(r.Goodness.Aic, -33.307126866866427);
    near(r.Goodness.Bic, -33.469396419700487);
    // The bands inside, in the middle of and beyond the table.
    const struct {
        double X, Mean, Prediction;
    } bands[] = {{0.5, 0.18128887508626516, 0.28634370006980112},
                 {3, 0.13104225297208981, 0.25748617516989520},
                 {7, 0.44397452842867193, 0.49622619865650221}};
    for (const auto& band : bands) {
        const FitReport01::TBandWidths widths = FitReport01::BandsAt(r, band.X);
        near(widths.Mean, band.Mean);
        near(widths.Prediction, band.Prediction);
    }
}

TEST(FitReport01, TheResidualsAreTheStatisticsErrors) {
    // Formed here or handed over by the run's statistics, they are the same, bit for bit, and
    // equal Y - CalcPolinom(X) rounded to double; Exp and Ln keep their own basis values.
    for (const std::int16_t funcType : {1, 2, 3, 4}) {
        std::vector<TPointXY> table;
        for (int i = 1; i <= 30; ++i) table.push_back({0.1 * i, std::sin(0.7 * i) + 0.01 * i});
        FitReport01::TLeastSquaresSolution run = FitReport01::SolveLeastSquares(
            table, funcType, 5, TWeights::HalfAtEnds, TSolution::NormalEquations, nullptr);
        ASSERT_TRUE(run.Solvable);
        std::vector<double> errors;
        for (const TPointXY& point : table) {
            errors.push_back(
                static_cast<double>(static_cast<long double>(point.Y) -
                                    LeastSquares01::CalcPolinom(funcType, run.Coeffs, point.X)));
        }
        const TFitReport formed =
            FitReport01::ReportLeastSquares(table, *run.Factorisation, run.Coeffs);
        const TFitReport given =
            FitReport01::ReportLeastSquares(table, *run.Factorisation, run.Coeffs, &errors);
        EXPECT_EQ(formed.Residuals, errors) << funcType;
        EXPECT_EQ(formed.Rss.Value, given.Rss.Value) << funcType;
    }
}

TEST(FitReport01, FiguresThatDoNotExistSayWhy) {
    // N = p: a parabola through three points. The fit is exact up to rounding.
    {
        const TRun run =
            RunAndReport({{0, 1}, {1, 3}, {2, 2}}, 2, TWeights::Equal, TSolution::NormalEquations);
        const TFitReport& r = run.Report;
        EXPECT_EQ(r.DegreesOfFreedom, 0);
        EXPECT_EQ(r.Goodness.ResidualSd.Undefined, TUndefined::NoDegreesOfFreedom);
        EXPECT_EQ(r.Goodness.R2Adjusted.Undefined, TUndefined::NoDegreesOfFreedom);
        EXPECT_EQ(r.StudentT.Undefined, TUndefined::NoDegreesOfFreedom);
        for (const FitReport01::TCoefficient& c : r.Coefficients) {
            EXPECT_EQ(c.StandardError.Undefined, TUndefined::NoDegreesOfFreedom);
            EXPECT_EQ(c.Lower.Undefined, TUndefined::NoDegreesOfFreedom);
            EXPECT_EQ(c.Upper.Undefined, TUndefined::NoDegreesOfFreedom);
        }
        for (const TFigure& entry : r.Correlation) {
            EXPECT_EQ(entry.Undefined, TUndefined::NoDegreesOfFreedom);
        }
        EXPECT_EQ(FitReport01::BandsAt(r, 1).Mean.Undefined, TUndefined::NoDegreesOfFreedom);
        EXPECT_TRUE(r.Goodness.R2.Defined());
    }
    // An exact fit: y = 1 + 2x on integers gives residuals of exactly 0.
    {
        const TRun run = RunAndReport({{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 9}}, 1,
                                      TWeights::HalfAtEnds, TSolution::NormalEquations);
        const TFitReport& r = run.Report;
        ASSERT_EQ(r.Rss.Value, 0.0);
        EXPECT_EQ(r.Goodness.Aic.Undefined, TUndefined::ExactFit);
        EXPECT_EQ(r.Goodness.Bic.Undefined, TUndefined::ExactFit);
        EXPECT_EQ(r.Goodness.ResidualSd.Value, 0.0);
        EXPECT_EQ(r.Goodness.R2.Value, 1.0);
        EXPECT_EQ(r.Goodness.R2Adjusted.Value, 1.0);
        EXPECT_EQ(r.Coefficients[1].StandardError.Value, 0.0);
        EXPECT_EQ(r.Coefficients[1].Lower.Value, 2.0);
        EXPECT_EQ(r.Coefficients[1].Upper.Value, 2.0);
        // The design still ties the two estimates: for x = 0..4 with weights 1/2, 1, 1, 1, 1/2,
        // corr = -sum(w x) / sqrt(sum(w) sum(w x^2)) = -8 / sqrt(4 * 22).
        ASSERT_TRUE(r.Correlation[1].Defined());
        EXPECT_NEAR(r.Correlation[1].Value, -8 / std::sqrt(88.0), 1e-15);
        EXPECT_EQ(FitReport01::BandsAt(r, 2).Prediction.Value, 0.0);
    }
    // A constant Y: R^2 has no spread to measure against.
    {
        const TRun run = RunAndReport({{0, 4}, {1, 4}, {2, 4}, {3, 4}}, 1, TWeights::HalfAtEnds,
                                      TSolution::NormalEquations);
        const TFitReport& r = run.Report;
        EXPECT_EQ(r.Tss.Value, 0.0);
        EXPECT_EQ(r.Goodness.R2.Undefined, TUndefined::ConstantY);
        EXPECT_EQ(r.Goodness.R2Adjusted.Undefined, TUndefined::ConstantY);
        EXPECT_TRUE(r.Goodness.ResidualSd.Defined());
    }
}

TEST(FitReport01, AFourierReportCountsTwoParametersPerTermAndHasNoStandardErrors) {
    // X = 0, 1, 2 over the period 2, Y = 0, 3, 0, index 1: B0 = 1.5, B1 = -3, A1 = 0 up to the
    // rounding of sin(pi) and sin(2 pi). The series is -1.5, 4.5, -1.5 at the points, so the
    // residuals are 1.5, -1.5, 1.5: RSS = 6.75, TSS = 6 about the mean 1, p = 3 = N.
    const std::vector<TPointXY> table = {{0, 0}, {1, 3}, {2, 0}};
    const Fourier01::TFourierOutcome fourier =
        Fourier01::ComputeFourier(table, 1, nullptr, nullptr);
    ASSERT_EQ(fourier.Terms.size(), 2u);
    const TFitReport r = FitReport01::ReportFourier(table, fourier.Terms, *fourier.Period);
    ASSERT_TRUE(r.Made());
    EXPECT_EQ(r.Parameters, 3);
    EXPECT_EQ(r.Weights, TWeights::Equal);
    EXPECT_NEAR(r.Rss.Value, 6.75, 1e-14);
    EXPECT_EQ(r.Tss.Value, 6.0);
    EXPECT_NEAR(r.Goodness.R2.Value, 1 - 6.75 / 6, 1e-14);
    EXPECT_NEAR(r.Goodness.Aic.Value, 3 * std::log(2.25) + 6, 1e-13);
    EXPECT_NEAR(r.Goodness.Bic.Value, 3 * std::log(2.25) + 3 * std::log(3.0), 1e-13);
    EXPECT_EQ(r.Goodness.ResidualSd.Undefined, TUndefined::NoDegreesOfFreedom);
    EXPECT_TRUE(r.Coefficients.empty());
    EXPECT_TRUE(r.Correlation.empty());
    EXPECT_EQ(FitReport01::BandsAt(r, 0.5).Mean.Undefined, TUndefined::NotApplicable);
}

TEST(FitReport01, StandardErrorOfTheSeriesFollowsTheClosedFormOfALine) {
    // Equal weights, y = a + bx: SE(x)^2 = s^2 (1/N + (x - mean x)^2 / Sxx).
    const std::vector<TPointXY> table = {{1, 1.5}, {2, 1.9}, {4, 4.4}, {7, 6.2}, {8, 8.3}};
    const TRun run = RunAndReport(table, 1, TWeights::Equal, TSolution::NormalEquations);
    const double s = run.Report.Goodness.ResidualSd.Value;
    const double t = run.Report.StudentT.Value;
    const double mean = 22.0 / 5;
    const double sxx = 1 + 4 + 16 + 49 + 64 - 5 * mean * mean;
    const std::vector<double> xs = {-3, 1, 4.4, 10};
    const std::vector<FitReport01::TBandWidths> bands = FitReport01::CalcBands(run.Report, xs);
    ASSERT_EQ(bands.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double q = 1.0 / 5 + (xs[i] - mean) * (xs[i] - mean) / sxx;
        EXPECT_NEAR(bands[i].Mean.Value, t * s * std::sqrt(q), 1e-13) << xs[i];
        EXPECT_NEAR(bands[i].Prediction.Value, t * s * std::sqrt(1 + q), 1e-13) << xs[i];
    }
    // Student's quantile for 3 degrees of freedom, from the closed form of the distribution,
    // F(t) = 1/2 + (a + sin(a) cos(a)) / pi with a = atan(t / sqrt(3)), solved by bisection.
    EXPECT_NEAR(t, 3.182446305283706, 1e-14);
}

TEST(FitReport01, InputsThatDoNotFitGiveNoReport) {
    const std::vector<TPointXY> table = {{0, 1}, {1, 2}, {2, 4}, {3, 9}};
    AproxAccuracy01::TFactorisation f;
    ASSERT_EQ(AproxAccuracy01::Factorise(table, 1, 1, TWeights::HalfAtEnds, f), 0);
    const std::vector<double> shortResiduals = {0, 0};
    const std::vector<double> hugeResiduals = {0, 1e308, 0, 0};
    EXPECT_EQ(FitReport01::ReportLeastSquares(table, f, {}).ErrorKind, 1);
    EXPECT_EQ(FitReport01::ReportLeastSquares(table, f, {1, 2, 3}).ErrorKind, 1);
    EXPECT_EQ(FitReport01::ReportLeastSquares({{0, 1}, {1, 2}}, f, {1, 2}).ErrorKind, 1);
    EXPECT_EQ(FitReport01::ReportLeastSquares(table, f, {1, 2}, &shortResiduals).ErrorKind, 1);
    // A series beyond the double range at a point: the statistics fault there, and so does the
    // report, without an infinity in it.
    EXPECT_EQ(FitReport01::ReportLeastSquares(table, f, {1e308, 1e308}).ErrorKind, 2);
    // An RSS beyond the double range is a figure without a value.
    const TFitReport huge = FitReport01::ReportLeastSquares(table, f, {1, 2}, &hugeResiduals);
    ASSERT_TRUE(huge.Made());
    EXPECT_EQ(huge.Rss.Undefined, TUndefined::BeyondRange);
    EXPECT_EQ(huge.Goodness.R2.Undefined, TUndefined::BeyondRange);
    EXPECT_TRUE(huge.Goodness.Aic.Defined());
}
