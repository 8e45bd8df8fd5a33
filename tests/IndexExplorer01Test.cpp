/*
 * Checks the index exploration, which fits one table at every index from 0 up to a limit and
 * suggests one of the fits. A request goes through Explore, which gives one row per index, and the
 * rows then go to Suggest, with or without a tolerance. The rows are held against independent
 * answers: a refit in extended precision for the leave-one-out error, and single runs at the same
 * index for errors, coefficients and digits. The single-run comparisons ask for equal bits and are
 * repeated with several thread counts, a setting that outlives a test and is therefore reset after
 * each one.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/AproxJob01.h"
#include "engine/AproxStatistics01.h"
#include "engine/FitReport01.h"
#include "engine/IndexExplorer01.h"
#include "engine/Workers01.h"
#include "NoisyTables.h"

using AproxAccuracy01::TSolution;
using Common::TPointXY;
using IndexExplorer01::TExploration;
using IndexExplorer01::TReason;
using IndexExplorer01::TRequest;
using IndexExplorer01::TRow;
using LeastSquares01::TWeights;
using TestSupport::Table;
using TestSupport::TNoise;

namespace {

// The method of the kind (1 least squares, 2 Fourier) with the function type, X by default.
AproxMethods01::TMethod MethodOf(std::int16_t methodKind, std::int16_t funcType = 0) {
    // A funcType of 0 stands for "not given": kind 2 then gets 101 and any other kind gets 1. The
    // lookup's result is dereferenced unchecked, so a caller must pass a pair that the lookup
    // knows.
    return *AproxMethods01::MethodOf(methodKind,
                                     funcType != 0 ? funcType : (methodKind == 2 ? 101 : 1));
}

// Builds a request from the arguments and runs it without a run control, so these explorations can
// be neither stopped nor counted. The defaults let a test name only the choice it is about.
TExploration Explore(const std::vector<TPointXY>& table, std::int16_t methodKind, int maxIndex,
                     TWeights weights = TWeights::HalfAtEnds,
                     TSolution solution = TSolution::NormalEquations, std::int16_t funcType = 0) {
    TRequest request;
    request.Method = MethodOf(methodKind, funcType);
    request.MaxIndex = maxIndex;
    request.Weights = weights;
    request.Solution = solution;
    request.Table = table;
    return IndexExplorer01::Explore(request, nullptr);
}

// Compares the stored bytes, which is stricter than ==: 0.0 and -0.0 differ here, while a NaN
// equals a NaN of the same bits. A tolerance would hide a sum taken in another order.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The largest |error| of a run's statistics.
double LargestError(const Common::TAproxStat& stat) {
    // Both extremes are needed because either may be the farther from zero: extremes of 0.2 and
    // -0.5 give 0.5.
    return std::max(std::fabs(stat.MaxAbsError), std::fabs(stat.MinAbsError));
}

// Weighted least squares without point `left` (or with all points for left = -1), every other
// point keeping its weight: normal equations solved by elimination in extended precision.
std::vector<long double> Refit(const std::vector<TPointXY>& table, const std::vector<double>& w,
                               int index, int left) {
    // An index k means powers 0 to k, so k + 1 unknowns. Each row has one more column, m, for the
    // right-hand side.
    const int m = index + 1;
    std::vector<std::vector<long double>> a(m, std::vector<long double>(m + 1, 0));
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        if (i == left) continue;
        for (int r = 0; r < m; ++r) {
            for (int c = 0; c < m; ++c) {
                // For a point at X = 0 the power 0 still gives 1, so the point counts in the
                // constant term.
                a[r][c] += w[i] * std::pow(static_cast<long double>(table[i].X), r + c);
            }
            a[r][m] += w[i] * std::pow(static_cast<long double>(table[i].X), r) * table[i].Y;
        }
    }
    for (int i = 0; i < m; ++i) {
        // There is no exchange of rows, so each pivot a[i][i] must be nonzero. That holds while
        // the points left in have at least m different X; the caller goes up to index 5, which is
        // 6 unknowns for 8 remaining points.
        for (int r = i + 1; r < m; ++r) {
            const long double f = a[r][i] / a[i][i];
            // Column m is included so that the right-hand side goes through the same steps as the
            // matrix.
            for (int c = i; c <= m; ++c) a[r][c] -= f * a[i][c];
        }
    }
    std::vector<long double> coeffs(m);
    // Back substitution runs from the last unknown, since each row needs the coefficients after
    // it.
    for (int i = m - 1; i >= 0; --i) {
        long double sum = a[i][m];
        for (int c = i + 1; c < m; ++c) sum -= a[i][c] * coeffs[c];
        coeffs[i] = sum / a[i][i];
    }
    return coeffs;
}

}  // namespace

TEST(IndexExplorer01, KnownAnswers) {
    const std::vector<TPointXY> noisyCubic = TestSupport::NoisyCubic();
    const std::vector<TPointXY> wave = TestSupport::NoisyWave();
    const std::vector<TPointXY> quartic = TestSupport::ExactQuartic();
    struct TCase {
        const char* Name;
        const std::vector<TPointXY>& Table;
        std::int16_t MethodKind;
        int MaxIndex;
        std::optional<double> Tolerance;
        // Empty where no index is expected to qualify: with a tolerance that no row meets, Suggest
        // must not fall back on the least BIC.
        std::optional<int> Suggested;
        TReason Reason;
    } const cases[] = {
        {"a noisy cubic", noisyCubic, 1, 20, {}, 3, TReason::LeastBic},
        {"1 + sin x + 0.5 cos 3x with noise, Fourier", wave, 2, 100, {}, 3, TReason::LeastBic},
        {"an exact quartic within 1e-9", quartic, 1, 20, 1e-9, 4, TReason::SmallestWithinTolerance},
        {"a noisy cubic within 1e-6", noisyCubic, 1, 20, 1e-6, {}, TReason::NoneQualifies},
        {"a noisy wave within 1e-6, Fourier", wave, 2, 100, 1e-6, {}, TReason::NoneQualifies},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TExploration exploration = Explore(c.Table, c.MethodKind, c.MaxIndex);
        // Index 0 has a row too, hence the + 1: a limit of 20 gives 21 rows. A smaller count would
        // mean the limit had been lowered, and the expected index would then rest on fewer
        // candidates.
        ASSERT_EQ(exploration.Rows.size(), static_cast<std::size_t>(c.MaxIndex) + 1);
        const IndexExplorer01::TSuggestion suggestion =
            IndexExplorer01::Suggest(exploration, c.Tolerance);
        EXPECT_EQ(suggestion.Index, c.Suggested);
        EXPECT_EQ(suggestion.Reason, c.Reason);
    }
}

TEST(IndexExplorer01, LeaveOneOutEqualsRefittingWithoutEachPoint) {
    TNoise noise(7);
    const std::vector<TPointXY> table =
        Table(0, 3, 9, [&](double x) { return std::exp(0.5 * x) + noise(0.05); });
    const int count = static_cast<int>(table.size());
    for (const TWeights weights : {TWeights::HalfAtEnds, TWeights::Equal}) {
        std::vector<double> w;
        // The weights are taken once, for the whole table. Taking them anew without an end point
        // would give its neighbour the weight of an end and change the quantity being compared.
        for (int i = 0; i < count; ++i) w.push_back(LeastSquares01::PointWeight(weights, i, count));
        const TExploration exploration = Explore(table, 1, 5, weights);
        for (int index = 0; index <= 5; ++index) {
            long double sum = 0;
            for (int left = 0; left < count; ++left) {
                const std::vector<long double> coeffs = Refit(table, w, index, left);
                long double f = 0;
                // Horner's scheme from the highest power down, at the very point that the fit has
                // not seen.
                for (int k = index; k >= 0; --k) f = f * table[left].X + coeffs[k];
                const long double e = table[left].Y - f;
                sum += w[left] * e * e;
            }
            // The sum is divided by the number of points, not by the sum of the weights, and the
            // row's figure must follow the same convention. The tolerance below is relative, 1e-10
            // of the expected value.
            const double expected = static_cast<double>(std::sqrt(sum / count));
            const TRow& row = exploration.Rows[index];
            ASSERT_TRUE(row.LooRms.Defined()) << index;
            EXPECT_NEAR(row.LooRms.Value, expected, expected * 1e-10) << index;
            // A point pulls the fit towards itself, so its error grows once it is left out.
            EXPECT_GT(row.LooRms.Value, row.Rms.Value) << index;
        }
    }
    // Index 8 on 9 points interpolates: no point can be left out.
    EXPECT_EQ(Explore(table, 1, 8).Rows[8].LooRms.Undefined,
              FitReport01::TUndefined::NoDegreesOfFreedom);
}

// For least squares the limit is the number of points less one, and at most 20: 5 points lower 7
// to 4, and 40 points lower 25 to 20. For Fourier, 9 points lower 5 to 4, while 8 points still
// allow 4. A result of -1 means that not even index 0 is available, as for no points at all or for
// 2 points with Fourier.
TEST(IndexExplorer01, TheLargestIndexIsLoweredAsTheCommandLowersIt) {
    struct TCase {
        std::int16_t MethodKind;
        std::size_t Points;
        int Requested;
        int Largest;
    } const cases[] = {
        {1, 5, 7, 4},   {1, 40, 25, 20}, {1, 40, 3, 3}, {1, 1, 20, 0},
        {1, 0, 20, -1}, {2, 9, 5, 4},    {2, 8, 4, 4},  {2, 2, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IndexExplorer01::LargestIndex(MethodOf(c.MethodKind), c.Points, c.Requested),
                  c.Largest)
            << c.MethodKind << " " << c.Points << " " << c.Requested;
    }
}

TEST(IndexExplorer01, RowsThatCannotBeFittedAreNeitherFiguredNorSuggested) {
    // One X only: from index 1 on the normal equations have an exact zero pivot.
    const TExploration single = Explore({{1, 1}, {1, 2}, {1, 3}, {1, 5}}, 1, 3);
    ASSERT_EQ(single.Rows.size(), 4u);
    EXPECT_TRUE(single.Rows[0].Fitted());
    for (int k : {1, 2, 3}) {
        const TRow& row = single.Rows[k];
        EXPECT_EQ(row.State, IndexExplorer01::TRowState::Unsolvable) << k;
        EXPECT_FALSE(row.Rms.Defined()) << k;
        EXPECT_FALSE(row.Digits.Defined()) << k;
    }
    EXPECT_EQ(IndexExplorer01::Suggest(single, {}).Index, 0);
    // Index 0 fits a constant between 1 and 5, so no error exceeds 4 and the tolerance of 100 is
    // met by the only fitted row.
    EXPECT_EQ(IndexExplorer01::Suggest(single, 100.0).Index, 0);

    // An exact line: RSS = 0 has no BIC and beats every BIC; an index whose points outnumber
    // twice its parameters no more is not suggested by BIC.
    const TExploration exact = Explore({{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 9}}, 1, 4);
    // The line is 2x + 1 in small whole numbers, which lets the test ask for exactly 0 rather than
    // a small remainder.
    ASSERT_EQ(exact.Rows[1].Rms.Value, 0.0);
    EXPECT_EQ(exact.Rows[1].Bic.Undefined, FitReport01::TUndefined::ExactFit);
    EXPECT_EQ(IndexExplorer01::Suggest(exact, {}).Index, 1);
    const TExploration wide = Explore(Table(0, 5, 6, [](double x) { return x * x * x; }), 1, 5);
    // Six points are just twice the 3 parameters of index 2, which may still be suggested, but
    // fewer than twice the 4 of index 3. So the exact cubic is passed over here, while the
    // tolerance below does reach it.
    EXPECT_EQ(IndexExplorer01::Suggest(wide, {}).Index, 2);
    EXPECT_EQ(IndexExplorer01::Suggest(wide, 1e-9).Index, 3);
}

TEST(IndexExplorer01, AStopLeavesNoRowsAndAWholeRunAddsItsUnits) {
    const std::vector<TPointXY> table = Table(0, 1, 50, [](double x) { return std::sin(5 * x); });
    for (const std::int16_t kind : {1, 2}) {
        TRequest request;
        request.Method = MethodOf(kind);
        request.MaxIndex = 10;
        request.Table = table;
        for (const TSolution solution : {TSolution::NormalEquations, TSolution::Accurate}) {
            request.Solution = solution;
            // A fresh control for each run, so that the count compared with WorkUnits holds this
            // run's units alone.
            Workers01::TRunControl whole;
            const TExploration done = IndexExplorer01::Explore(request, &whole);
            EXPECT_FALSE(done.Stopped);
            EXPECT_EQ(whole.Done(), IndexExplorer01::WorkUnits(request)) << kind;
        }
        Workers01::TRunControl stopped;
        // The stop is requested before the run begins, so the outcome does not depend on timing.
        // The rows must then be empty, not a partial list that could be taken for a whole one.
        stopped.RequestStop();
        const TExploration exploration = IndexExplorer01::Explore(request, &stopped);
        EXPECT_TRUE(exploration.Stopped) << kind;
        EXPECT_TRUE(exploration.Rows.empty()) << kind;
    }
}

// Each row's largest error and digits equal those of a single run at its index, with any
// number of threads.
class IndexExplorer01Threads : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { Workers01::SetThreadCount(GetParam()); }
    // The count is kept outside the fixture, so without this reset the parameter would carry over
    // into tests run later.
    void TearDown() override { Workers01::SetThreadCount(0); }
};

TEST_P(IndexExplorer01Threads, LeastSquaresRowsEqualSingleRunsBitForBit) {
    TNoise noise(11);
    struct TCase {
        std::int16_t FuncType;
        double From, To;
        int Points;  // enough for the normal equations to be summed on several threads
    } const cases[] = {{1, -1, 2, 1000}, {2, 0.5, 4, 300}, {3, 0, 2, 300}, {4, 0.5, 6, 300}};
    for (const TCase& c : cases) {
        const std::vector<TPointXY> table = Table(
            c.From, c.To, c.Points, [&](double x) { return std::cos(2 * x) + x + noise(0.01); });
        // The normal equations against the run itself, with its statistics and accuracy check.
        const TExploration exploration =
            Explore(table, 1, 20, TWeights::HalfAtEnds, TSolution::NormalEquations, c.FuncType);
        ASSERT_EQ(exploration.Rows.size(), 21u);
        for (int k = 0; k <= 20; ++k) {
            SCOPED_TRACE(::testing::Message() << "type " << c.FuncType << ", index " << k);
            // The job's weights and solution are left as they come, so this comparison also relies
            // on a job's defaults being HalfAtEnds and NormalEquations, as the exploration above
            // was asked for.
            AproxJob01::TJob job;
            job.Method = *AproxMethods01::MethodOf(1, c.FuncType);
            job.NExp = static_cast<std::uint8_t>(k);
            job.Table = table;
            Workers01::TRunControl control;
            const AproxJob01::TOutcome run = AproxJob01::Compute(job, control);
            const TRow& row = exploration.Rows[k];
            // A high index may be unsolvable for the single run. The row must then say the same,
            // and there are no further figures to compare.
            if (!run.LeastSquares.Solvable) {
                EXPECT_EQ(row.State, IndexExplorer01::TRowState::Unsolvable);
                continue;
            }
            ASSERT_TRUE(row.Fitted());
            ASSERT_TRUE(run.Statistics.has_value());
            EXPECT_TRUE(SameBits(row.LargestError, LargestError(run.Statistics->Stat)));
            ASSERT_EQ(row.Coeffs.size(), run.LeastSquares.Coeffs.size());
            for (std::size_t j = 0; j < row.Coeffs.size(); ++j) {
                EXPECT_TRUE(SameBits(row.Coeffs[j], run.LeastSquares.Coeffs[j])) << j;
            }
            ASSERT_TRUE(run.Accuracy.Assessed());
            ASSERT_TRUE(row.Digits.Defined());
            EXPECT_EQ(row.Digits.Value, run.Accuracy.Digits);
        }
        // The other choices against a run made with them.
        for (const auto& [weights, solution] :
             {std::pair{TWeights::Equal, TSolution::NormalEquations},
              std::pair{TWeights::HalfAtEnds, TSolution::Accurate},
              std::pair{TWeights::Equal, TSolution::Accurate}}) {
            const TExploration chosen = Explore(table, 1, 20, weights, solution, c.FuncType);
            // Every fourth index, 0 to 20, gives six single runs for each of the three choices.
            for (int k = 0; k <= 20; k += 4) {
                SCOPED_TRACE(::testing::Message()
                             << "type " << c.FuncType << ", index " << k << ", choices "
                             << static_cast<int>(weights) << static_cast<int>(solution));
                const FitReport01::TLeastSquaresSolution run = FitReport01::SolveLeastSquares(
                    table, c.FuncType, static_cast<std::uint8_t>(k), weights, solution, nullptr);
                // Unlike in the loop above, an unsolvable run fails the test here.
                ASSERT_TRUE(run.Solvable);
                const std::vector<double>& coeffs = run.Coeffs;
                const std::int16_t type = c.FuncType;
                // The largest error is figured anew by evaluating the single run's coefficients at
                // the table's points, which gives the row's value a counterpart computed outside
                // the exploration.
                const AproxStatistics01::TStatisticsOutcome statistics =
                    AproxStatistics01::ComputeStatistics(
                        table,
                        [&](double x) { return LeastSquares01::CalcPolinom(type, coeffs, x); },
                        nullptr, nullptr, 1);
                const TRow& row = chosen.Rows[k];
                ASSERT_TRUE(row.Fitted());
                EXPECT_TRUE(SameBits(row.LargestError, LargestError(statistics.Stat)));
                EXPECT_EQ(row.Digits.Value, run.Accuracy.Digits);
            }
        }
    }
}

TEST_P(IndexExplorer01Threads, FourierRowsEqualSingleRunsBitForBit) {
    TNoise noise(3);
    std::vector<TPointXY> table;
    // Uneven points over a period.
    for (int i = 0; i < 300; ++i) {
        // X goes from -1 at i = 0 to 4 at i = 299. The exponent above 1 makes the steps grow, from
        // about 0.003 at the start to about 0.022 at the end.
        const double x = 5 * std::pow(i / 299.0, 1.3) - 1;
        table.push_back({x, std::sin(3 * x) + 0.3 * std::cos(11 * x) + noise(0.05)});
    }
    const TExploration exploration = Explore(table, 2, 24);
    ASSERT_EQ(exploration.Rows.size(), 25u);
    // Starts at 1; index 0 is checked inside the loop from the run for k = 1.
    for (int k = 1; k <= 24; ++k) {
        AproxJob01::TJob job;
        job.Method = AproxMethods01::TMethod::Fourier;
        job.NMax = static_cast<std::uint16_t>(k);
        job.Table = table;
        Workers01::TRunControl control;
        const AproxJob01::TOutcome run = AproxJob01::Compute(job, control);
        ASSERT_TRUE(run.Statistics.has_value()) << k;
        ASSERT_TRUE(exploration.Rows[k].Fitted()) << k;
        EXPECT_TRUE(SameBits(exploration.Rows[k].LargestError, LargestError(run.Statistics->Stat)))
            << k;
        EXPECT_FALSE(exploration.Rows[k].Digits.Defined());
        // One constant and two coefficients for each harmonic: index 24 has 49 parameters.
        EXPECT_EQ(exploration.Rows[k].Parameters, 2 * k + 1);
        if (k == 1) {
            // Index 0 is the mean B0 alone.
            double largest = 0;
            for (const TPointXY& point : table) {
                // Equal bits here require the exploration's index 0 to use the very B0 that a run
                // with harmonics finds.
                largest = std::max(largest, std::fabs(point.Y - run.Fourier.Terms[0].Bn));
            }
            EXPECT_TRUE(SameBits(exploration.Rows[0].LargestError, largest));
        }
    }
}

// One thread gives the plain serial case; 2 and 3 split the work differently. The generator names
// the instances "1Threads" to "3Threads", and such names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Threads, IndexExplorer01Threads, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Threads";
                         });
