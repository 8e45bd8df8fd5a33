#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "NistData.h"
#include "app/AproxWorkspace01.h"
#include "engine/AproxAccuracy01.h"
#include "engine/LeastSquares01.h"

using AproxAccuracy01::CalcAccuracy;
using AproxAccuracy01::CalcAccurateCoeffs;
using AproxAccuracy01::SignificantDigits;
using AproxAccuracy01::TAproxAccuracy;
using Common::TPointXY;

namespace {

// Points X = from, from + step, ... with Y = f(X).
std::vector<TPointXY> Table(double from, double step, int count,
                            const std::function<double(double)>& f) {
    std::vector<TPointXY> table;
    for (int i = 0; i < count; ++i) {
        const double x = from + step * i;
        table.push_back({x, f(x)});
    }
    return table;
}

// The coefficients of the least-squares run itself.
std::vector<double> RunCoeffs(std::int16_t funcType, const std::vector<TPointXY>& table,
                              int index) {
    LeastSquares01::TAproxCB block;
    block.PTabFun = &table;
    block.RqExp = static_cast<std::uint8_t>(index);
    LeastSquares01::AproxLeastSquares(funcType, block);
    EXPECT_EQ(block.ErrorKind, 0);
    return block.Coeffs;
}

// The weighted length of each power X^k over the points: weight 1/2 at the first and the last.
std::vector<long double> ColumnLengths(const std::vector<TPointXY>& table, int index) {
    std::vector<long double> lengths;
    for (int k = 0; k <= index; ++k) {
        long double sum = 0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const long double p = std::pow(static_cast<long double>(table[i].X), k);
            const long double w = (i == 0 || i + 1 == table.size()) ? 0.5L : 1.0L;
            sum += w * p * p;
        }
        lengths.push_back(std::sqrt(sum));
    }
    return lengths;
}

// The weighted length of the table's Y: weight 1/2 at the first and the last point.
long double YLength(const std::vector<TPointXY>& table) {
    long double sum = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long double y = table[i].Y;
        sum += (i == 0 || i + 1 == table.size()) ? y * y / 2 : y * y;
    }
    return std::sqrt(sum);
}

// The deviation of the coefficients from the exact ones, each weighed by its column's length,
// over the larger of the largest exact term and the length of the table's Y.
template <typename TExact>
long double TermDeviation(const std::vector<double>& a, const std::vector<TExact>& exact,
                          const std::vector<TPointXY>& table) {
    const std::vector<long double> lengths =
        ColumnLengths(table, static_cast<int>(exact.size()) - 1);
    long double error = 0;
    long double size = YLength(table);
    for (std::size_t k = 0; k < exact.size(); ++k) {
        const long double value = exact[k];
        error = std::max(error, std::fabs(a[k] - value) * lengths[k]);
        size = std::max(size, std::fabs(value) * lengths[k]);
    }
    return error / size;
}

// The largest of |a_k - exact_k| / |exact_k|.
template <typename T>
long double LargestRelativeError(const std::vector<T>& a, const std::vector<double>& exact) {
    EXPECT_EQ(a.size(), exact.size());
    long double largest = 0;
    for (std::size_t k = 0; k < a.size() && k < exact.size(); ++k) {
        const long double value = a[k];
        largest = std::max(largest, std::fabs(value - exact[k]) / std::fabs(exact[k]));
    }
    return largest;
}

}  // namespace

TEST(AproxAccuracy01, ExactDesignsKeepSixDigitsOrMore) {
    struct TCase {
        const char* Name;
        double Ratio;  // y = sum of (Ratio * x)^k, k = 0..5
    } const cases[] = {{"1 + x + ... + x^5", 1.0}, {"1 + 0.1x + ... + 1e-5x^5", 0.1}};
    for (const TCase& c : cases) {
        const std::vector<TPointXY> table = Table(0, 1, 21, [&](double x) {
            double y = 0;
            double term = 1;
            for (int k = 0; k <= 5; ++k, term *= c.Ratio * x) y += term;
            return y;
        });
        const TAproxAccuracy check = CalcAccuracy(table, 1, RunCoeffs(1, table, 5));
        ASSERT_TRUE(check.Assessed()) << c.Name;
        EXPECT_GE(check.Digits, 6) << c.Name;
    }
    // The first table holds integers only, so the fit is exact: all coefficients 1.
    std::vector<long double> coeffs;
    ASSERT_EQ(CalcAccurateCoeffs(Table(0, 1, 21,
                                       [](double x) {
                                           return 1 + x + x * x + x * x * x + x * x * x * x +
                                                  x * x * x * x * x;
                                       }),
                                 1, 5, coeffs),
              0);
    EXPECT_LT(LargestRelativeError(coeffs, std::vector<double>(6, 1.0)), 1e-11L);
}

TEST(AproxAccuracy01, ACoefficientThatIsZeroKeepsItsDigitsByTheSizeOfTheSeries) {
    // Exact fits with a coefficient 0: no digit of the series is lost, though the rounding
    // noise of the zero coefficient is as large as itself.
    struct TCase {
        const char* Name;
        std::vector<TPointXY> Table;
        int Index;
    } const cases[] = {
        {"(1, 2), (2, 4), (3, 6)", {{1, 2}, {2, 4}, {3, 6}}, 1},
        {"x^2 on 0..20", Table(0, 1, 21, [](double x) { return x * x; }), 2},
        {"x^3 on -10..10", Table(-10, 1, 21, [](double x) { return x * x * x; }), 3},
    };
    for (const TCase& c : cases) {
        const TAproxAccuracy check = CalcAccuracy(c.Table, 1, RunCoeffs(1, c.Table, c.Index));
        ASSERT_TRUE(check.Assessed()) << c.Name;
        EXPECT_GE(check.Digits, 12) << c.Name;
    }
}

TEST(AproxAccuracy01, GoodFitsKeepSixDigitsAndIllConditionedOnesFewer) {
    const double pi = std::acos(-1.0);
    struct TCase {
        const char* Name;
        std::int16_t FuncType;
        int Index;
        std::vector<TPointXY> Table;
        bool Trusted;  // K >= 6
    } const cases[] = {
        // Exact fits whose weighted solution is the zero function (weights 1/2, 1, ..., 1/2):
        // their coefficients are rounding noise of the size of the data times 1e-16.
        {"a line through (0, 1), (1, -1), (2, 1): 0 + 0x", 1, 1, {{0, 1}, {1, -1}, {2, 1}}, true},
        {"the same with Y x 1e20", 1, 1, {{0, 1e20}, {1, -1e20}, {2, 1e20}}, true},
        {"a line through a parabola's residual: 0 + 0x",
         1,
         1,
         {{-2, 2.5}, {-1, -0.5}, {0, -1.5}, {1, -0.5}, {2, 2.5}},
         true},
        {"y = x^3 on -2..2, index 0: the weighted mean 0", 1, 0,
         Table(-2, 0.25, 17, [](double x) { return x * x * x; }), true},
        // Over a whole period the trapezoid sums of cos x and x cos x vanish: 0 + 0x.
        {"cos x over a full period, index 1", 1, 1,
         Table(0, 2 * pi / 40, 41, [](double x) { return std::cos(x); }), true},
        {"index 10 on X = 290..310", 1, 10, Table(290, 0.5, 41, [](double x) { return 1000 / x; }),
         false},
        {"Exp series, index 15 on X = 0..3", 3, 15,
         Table(0, 0.05, 61, [](double x) { return 1 / (1 + x); }), false},
    };
    for (const TCase& c : cases) {
        const TAproxAccuracy check =
            CalcAccuracy(c.Table, c.FuncType, RunCoeffs(c.FuncType, c.Table, c.Index));
        ASSERT_TRUE(check.Assessed()) << c.Name;
        EXPECT_EQ(check.Digits >= 6, c.Trusted) << c.Name << ": " << check.Digits;
    }
}

TEST(AproxAccuracy01, FilipKeepsFewDigitsAndTheAccurateSolveMeetsTheCertifiedValues) {
    // The first observation both first and last: its two halves weigh 1 together, like every
    // other point, so the weighted problem is NIST's unweighted one.
    std::vector<TPointXY> table;
    for (const auto& row : NistData::FilipData) table.push_back({row[1], row[0]});
    table.push_back(table.front());

    std::vector<long double> accurate;
    ASSERT_EQ(CalcAccurateCoeffs(table, 1, 10, accurate), 0);
    EXPECT_LT(LargestRelativeError(accurate, NistData::FilipCertified), 1e-7L);

    const std::vector<double> run = RunCoeffs(1, table, 10);
    const TAproxAccuracy check = CalcAccuracy(table, 1, run);
    ASSERT_TRUE(check.Assessed());
    EXPECT_LT(check.Digits, 6);
    // The deviation the check finds is the one against the certified coefficients.
    const long double deviation = TermDeviation(run, NistData::FilipCertified, table);
    EXPECT_NEAR(check.Deviation, deviation, deviation * 1e-3L);
}

TEST(AproxAccuracy01, RecoversIntegerCoefficientsWhereTheNormalEquationsDoNot) {
    // y = (X - X0)^n + 1 expanded by the binomial theorem; the table values are exact.
    struct TCase {
        double X0;
        int Index;
        std::vector<double> Coeffs;
    } const cases[] = {
        {300, 3, {-26999999, 270000, -900, 1}},
        {50, 5, {-312499999, 31250000, -1250000, 25000, -250, 1}},
    };
    for (const TCase& c : cases) {
        const std::vector<TPointXY> table =
            Table(c.X0 - 10, 0.5, 41, [&](double x) { return std::pow(x - c.X0, c.Index) + 1; });
        std::vector<long double> accurate;
        ASSERT_EQ(CalcAccurateCoeffs(table, 1, c.Index, accurate), 0) << c.X0;
        EXPECT_LT(LargestRelativeError(accurate, c.Coeffs), 1e-12L) << c.X0;

        const std::vector<double> run = RunCoeffs(1, table, c.Index);
        const long double runError = LargestRelativeError(run, c.Coeffs);
        EXPECT_GT(runError, 1e-9L) << c.X0;
        // Measured against the exact coefficients, the run keeps as many digits as the check
        // says.
        const TAproxAccuracy check = CalcAccuracy(table, 1, run);
        EXPECT_EQ(check.Digits, SignificantDigits(TermDeviation(run, c.Coeffs, table))) << c.X0;
    }
}

TEST(AproxAccuracy01, RecoversTheCoefficientsOfTheOtherBases) {
    // 1/X at powers of two: every basis value, power and Y is exact.
    std::vector<TPointXY> reciprocal;
    for (double x : {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0}) {
        reciprocal.push_back({x, 3 - 2 / x + 1 / (x * x) + 5 / (x * x * x)});
    }
    std::vector<long double> coeffs;
    ASSERT_EQ(CalcAccurateCoeffs(reciprocal, 2, 3, coeffs), 0);
    EXPECT_LT(LargestRelativeError(coeffs, {3, -2, 1, 5}), 1e-12L);

    // Exp(X) and Ln(X): Y formed from the basis values the series uses.
    struct TCase {
        std::int16_t FuncType;
        std::vector<double> Xs;
        std::vector<double> Coeffs;
    } const cases[] = {
        {3, {0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1}, {2, -3, 1}},
        {4, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 7, 8}, {1, 4, -2, 3}},
    };
    for (const TCase& c : cases) {
        std::vector<TPointXY> table;
        for (double x : c.Xs) {
            const long double b = LeastSquares01::BasisValue(c.FuncType, x);
            long double y = 0;
            for (auto k = c.Coeffs.size(); k-- > 0;) y = y * b + c.Coeffs[k];
            table.push_back({x, static_cast<double>(y)});
        }
        const int index = static_cast<int>(c.Coeffs.size()) - 1;
        ASSERT_EQ(CalcAccurateCoeffs(table, c.FuncType, index, coeffs), 0) << c.FuncType;
        EXPECT_LT(LargestRelativeError(coeffs, c.Coeffs), 1e-12L) << c.FuncType;
    }
}

TEST(AproxAccuracy01, TheEndPointsWeighHalf) {
    // Weights 1/2, 1, 1/2: the normal equations [2 2; 2 3] c = [1.5; 3] give c = (-0.75, 1.5);
    // equal weights would give (-0.5, 1.5). Index 0 is the weighted mean 0.75.
    const std::vector<TPointXY> table = {{0, 0}, {1, 0}, {2, 3}};
    std::vector<long double> coeffs;
    ASSERT_EQ(CalcAccurateCoeffs(table, 1, 1, coeffs), 0);
    ASSERT_EQ(coeffs.size(), 2u);
    EXPECT_NEAR(coeffs[0], -0.75L, 1e-17L);
    EXPECT_NEAR(coeffs[1], 1.5L, 1e-17L);
    ASSERT_EQ(CalcAccurateCoeffs(table, 1, 0, coeffs), 0);
    ASSERT_EQ(coeffs.size(), 1u);
    EXPECT_NEAR(coeffs[0], 0.75L, 1e-18L);

    // A single point is halved once, which leaves its Y.
    ASSERT_EQ(CalcAccurateCoeffs({{3, 7.25}}, 1, 0, coeffs), 0);
    ASSERT_EQ(coeffs.size(), 1u);
    EXPECT_NEAR(coeffs[0], 7.25L, 1e-17L);

    // Equal weights: [3 3; 3 5] c = [3; 6] gives (-0.5, 1.5), the mean 1.
    const auto equal = LeastSquares01::TWeights::Equal;
    ASSERT_EQ(CalcAccurateCoeffs(table, 1, 1, coeffs, nullptr, equal), 0);
    ASSERT_EQ(coeffs.size(), 2u);
    EXPECT_NEAR(coeffs[0], -0.5L, 1e-17L);
    EXPECT_NEAR(coeffs[1], 1.5L, 1e-17L);
    ASSERT_EQ(CalcAccurateCoeffs(table, 1, 0, coeffs, nullptr, equal), 0);
    EXPECT_NEAR(coeffs[0], 1.0L, 1e-18L);
}

TEST(AproxAccuracy01, TheAccurateSolutionIsMeasuredAgainstARefinedOne) {
    // (X - 300)^3 + 1 on 290..310: the integers are recovered, and the refinement agrees.
    const std::vector<TPointXY> table =
        Table(290, 0.5, 41, [](double x) { return std::pow(x - 300, 3) + 1; });
    AproxAccuracy01::TFactorisation f;
    ASSERT_EQ(AproxAccuracy01::Factorise(table, 1, 3, LeastSquares01::TWeights::HalfAtEnds, f), 0);
    const AproxAccuracy01::TAccurateSolution accurate =
        AproxAccuracy01::SolveAccurately(f, table, 4);
    ASSERT_TRUE(accurate.Assessed());
    EXPECT_LT(LargestRelativeError(accurate.Coeffs, {-26999999, 270000, -900, 1}), 1e-12L);
    EXPECT_GE(accurate.Digits, 12);

    // Coefficients a step away from the solution are brought back by one refinement.
    const std::vector<long double> away = {-26999999 * (1 + 1e-9L), 270000, -900 * (1 - 1e-9L), 1};
    const std::vector<long double> refined = AproxAccuracy01::RefineSolution(f, table, away);
    ASSERT_EQ(refined.size(), 4u);
    EXPECT_LT(LargestRelativeError(refined, {-26999999, 270000, -900, 1}), 1e-13L);
}

TEST(AproxAccuracy01, DigitsFollowTheLargestRelativeDeviation) {
    struct TDigits {
        long double Deviation;
        int Digits;
    } const digits[] = {
        {0, 15},     {1e-20L, 15}, {9.9e-16L, 15}, {2e-15L, 14}, {3e-7L, 6},  {1.01e-6L, 5},
        {0.099L, 1}, {0.5L, 0},    {1, 0},         {7, 0},       {1e600L, 0},
    };
    for (const TDigits& d : digits) {
        EXPECT_EQ(SignificantDigits(d.Deviation), d.Digits) << static_cast<double>(d.Deviation);
    }

    // y = 1 + 2x fits exactly. The columns 1 and X have the weighted lengths sqrt(2) and 3 over
    // the points, so the largest term is |2| * 3 = 6; Y = 3, 5, 7 has the weighted length
    // sqrt(9/2 + 25 + 49/2) = sqrt(54), which is larger. Each deviation counts by its column.
    const std::vector<TPointXY> table = {{1, 3}, {2, 5}, {3, 7}};
    struct TCase {
        std::vector<double> Coeffs;
        double Deviation;
        int Digits;
    } const cases[] = {
        {{1, 2}, 0, 15},
        {{1, 2 * (1 + 3e-7)}, 2 * 3e-7 * 3 / std::sqrt(54.0), 6},
        {{1.00002, 2 * (1 - 1e-9)}, 2e-5 * std::sqrt(2.0) / std::sqrt(54.0), 5},
        {{-1, 2}, 2 * std::sqrt(2.0) / std::sqrt(54.0), 0},
    };
    for (const TCase& c : cases) {
        const TAproxAccuracy check = CalcAccuracy(table, 1, c.Coeffs);
        ASSERT_TRUE(check.Assessed());
        EXPECT_NEAR(check.Deviation, c.Deviation, 1e-15) << c.Digits;
        EXPECT_EQ(check.Digits, c.Digits);
        ASSERT_EQ(check.Coeffs.size(), 2u);
        EXPECT_NEAR(check.Coeffs[0], 1.0L, 1e-17L);
        EXPECT_NEAR(check.Coeffs[1], 2.0L, 1e-17L);
    }

    // All Y zero: the accurate series is 0 and so is the size of the fit. Coefficients of 0
    // keep every digit; any other keep none.
    const std::vector<TPointXY> zeros = {{1, 0}, {2, 0}, {3, 0}};
    const struct {
        std::vector<double> Coeffs;
        int Digits;
    } zeroCases[] = {{{0, 0}, 15}, {{1e-300, 0}, 0}, {{0.5, -0.25}, 0}};
    for (const auto& c : zeroCases) {
        const TAproxAccuracy check = CalcAccuracy(zeros, 1, c.Coeffs);
        ASSERT_TRUE(check.Assessed());
        EXPECT_EQ(check.Digits, c.Digits) << c.Coeffs[0];
    }
}

TEST(AproxAccuracy01, ProblemsItCannotJudgeAreNotAssessed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<TPointXY> three = {{1, 1}, {2, 3}, {3, 2}};
    struct TCase {
        const char* Name;
        std::vector<TPointXY> Table;
        std::int16_t FuncType;
        std::vector<double> Coeffs;
        int ErrorKind;
    } const cases[] = {
        {"no coefficients", three, 1, {}, 1},
        {"more coefficients than points", three, 1, {1, 2, 3, 4}, 1},
        {"more than 21 coefficients", Table(1, 1, 30, [](double x) { return x; }), 1,
         std::vector<double>(22, 1.0), 1},
        {"no points", {}, 1, {1}, 1},
        {"a coefficient that is not a number", three, 1, {1, nan}, 2},
        {"an infinite coefficient", three, 1, {inf, 1}, 2},
        {"an infinite Y", {{1, 1}, {2, inf}, {3, 2}}, 1, {1, 1}, 2},
        // Every basis value of an unknown function type is 0.
        {"an unknown function type", three, 7, {1, 1}, 3},
        // (1/X)^2 falls below 1e-300 and is set to 0.
        {"a column of zeros", {{1e200, 1}, {2e200, 2}, {3e200, 3}}, 2, {1, 1, 1}, 3},
        // Two equal X and index 1: two equal rows, which the factorisation reduces to an exact
        // zero on the diagonal.
        {"two equal rows", {{2, 1}, {2, 3}}, 1, {1, 1}, 3},
    };
    for (const TCase& c : cases) {
        const TAproxAccuracy check = CalcAccuracy(c.Table, c.FuncType, c.Coeffs);
        EXPECT_EQ(check.ErrorKind, c.ErrorKind) << c.Name;
        EXPECT_FALSE(check.Assessed()) << c.Name;
        EXPECT_TRUE(check.Coeffs.empty()) << c.Name;
        EXPECT_EQ(check.Deviation, 0) << c.Name;
        EXPECT_EQ(check.Digits, 0) << c.Name;
    }
}

TEST(AproxAccuracy01, LeavesTheRunAndItsCoefficientsAsTheyAre) {
    const std::vector<TPointXY> table = Table(290, 0.5, 41, [](double x) { return 1000 / x; });
    const std::vector<double> coeffs = RunCoeffs(1, table, 8);
    const std::vector<double> copy = coeffs;
    const Gauss01::TEquationsSet normalSet = LeastSquares01::NormalSet;

    CalcAccuracy(table, 1, coeffs);
    EXPECT_EQ(std::memcmp(coeffs.data(), copy.data(), copy.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&normalSet, &LeastSquares01::NormalSet, sizeof(normalSet)), 0);
    // The run on the same table still gives the same coefficients, bit for bit.
    const std::vector<double> again = RunCoeffs(1, table, 8);
    EXPECT_EQ(std::memcmp(again.data(), copy.data(), copy.size() * sizeof(double)), 0);
}
