// The engine forms each point's basis powers once and spreads the work over worker threads; the
// literal computations recompute everything for every matrix entry and interval on one thread.
// Least squares must give the same bits, with any number of threads. The Fourier series is
// formed differently (sines and cosines by rotations, sums in extended precision): its
// coefficients must be at least as close to the sums taken exactly as the literal ones, its
// statistics must agree with the literal ones, and any number of threads gives the same bits.

#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "ExactFourier.h"
#include "LiteralEngine.h"
#include "TestSupport.h"
#include "app/AproxWorkspace01.h"
#include "engine/AproxJob01.h"
#include "engine/AproxStatistics01.h"
#include "engine/Fourier01.h"
#include "engine/FourierSums01.h"
#include "engine/LeastSquares01.h"
#include "engine/Workers01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "workspace/MainData.h"

using Common::TFourierTerm;
using Common::TPointXY;

namespace {

// Ten bytes hold the value of an x87 extended number; the rest of the long double object is
// padding with unspecified content, so comparing sizeof a bytes could report a difference between
// equal numbers.
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}
// Stricter than == for zeros, since 0.0 and -0.0 differ here, and usable for NaN, which equals
// itself when its bits are the same.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A sorted table with uneven spacing: gaps drawn from a wide range, some of them tiny.
std::vector<TPointXY> RandomTable(std::mt19937_64& random, int count, double from, double to,
                                  double (*f)(double), double noise) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // A table of count points has count - 1 gaps; for one point the list stays empty, total stays
    // 0 and nothing below divides by it.
    std::vector<double> gaps(count > 1 ? count - 1 : 0);
    double total = 0;
    for (double& gap : gaps) {
        // Cubing the draw crowds the gaps towards 0. The added term keeps each of them positive,
        // so the sum is never 0; about one gap in ten gets only 1e-9 instead of 0.01 and can
        // become tiny.
        gap = std::pow(unit(random), 3) + (unit(random) < 0.1 ? 1e-9 : 0.01);
        total += gap;
    }
    std::vector<TPointXY> table;
    double x = from;
    for (int i = 0; i < count; ++i) {
        table.push_back({x, f(x) + noise * (unit(random) - 0.5)});
        // Scales the gaps so that they add up to to - from: gaps of 1 and 3 on [0, 8] give steps
        // of 2 and 6. The last point has no gap after it, hence the bound on i.
        if (i < count - 1) x += gaps[i] / total * (to - from);
    }
    // The running sum of steps can miss the end by rounding, so the last X is set to it exactly;
    // its Y stays as computed at the unrounded sum. The test of the lowest index relies on this
    // end being exact. A table of one point keeps X = from.
    if (count > 1) table.back().X = to;
    return table;
}

struct TFunction {
    const char* Name;
    // A plain function pointer, so an entry's lambda must capture nothing.
    double (*F)(double);
};

// The order matters: tests pick entries by number (0 for a table of pure noise, 1 for the wave, 3
// for the exponent of the sine) and others walk through the list by a run counter. Moving an entry
// changes the tables they compute with.
const TFunction Functions[] = {
    {"noise", [](double) { return 0.0; }},
    {"wave", [](double x) { return std::sin(3 * x) + 0.5 * std::cos(7 * x); }},
    {"cubic", [](double x) { return x * x * x - 2 * x + 1; }},
    {"exp of sine", [](double x) { return std::exp(std::sin(x)); }},
};

// Each case runs with 1, 2 and 3 worker threads.
class EngineLiteralTest : public TestSupport::TWorkspaceTest,
                          public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TWorkspaceTest::SetUp();
        // The thread count belongs to the whole process, not to this object, so it is set for each
        // test anew and TearDown takes it back before the base class cleans up. Otherwise this
        // parameter would carry over into later tests.
        Workers01::SetThreadCount(GetParam());
        Report01::BindJournal(&journal_, &panel_);
    }
    void TearDown() override {
        Workers01::SetThreadCount(0);
        TWorkspaceTest::TearDown();
    }
    // The journal is bound by address, so these are members rather than locals of SetUp: they have
    // to live through the test body and TearDown.
    QPlainTextEdit journal_;
    QLabel panel_;
};

::testing::AssertionResult SameSystems(const Gauss01::TEquationsSet& a,
                                       const Gauss01::TEquationsSet& b) {
    // Sizes are compared first, so the loops below index both systems within the same bounds. Rows
    // and columns count from 1. The solution column is compared as well, even for a system that
    // has only been built. The first difference ends the comparison and is named in the message.
    if (a.EqCount != b.EqCount || a.ColCount != b.ColCount) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int r = 1; r <= a.EqCount; ++r) {
        for (int c = 1; c <= a.ColCount; ++c) {
            if (!SameBits(a.Matrix[r][c], b.Matrix[r][c])) {
                // The entries are printed as double, so two that differ only in the last extended
                // bits can look the same in the message although the comparison failed.
                return ::testing::AssertionFailure()
                       << "entry (" << r << ", " << c
                       << "): " << static_cast<double>(a.Matrix[r][c]) << " vs "
                       << static_cast<double>(b.Matrix[r][c]);
            }
        }
        if (!SameBits(a.Solution[r], b.Solution[r])) {
            return ::testing::AssertionFailure() << "solution " << r;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameDoubles(const std::vector<double>& a, const std::vector<double>& b) {
    // The length check comes first because the loop indexes b by the length of a.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "lengths differ";
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (!SameBits(a[k], b[k])) {
            return ::testing::AssertionFailure() << "index " << k << ": " << a[k] << " vs " << b[k];
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_P(EngineLiteralTest, LeastSquaresMatchesTheLiteralComputationBitForBit) {
    // Ranges per function type, some reaching into the guards: 1/X near 0, Exp(X) beyond
    // 1e300, Ln(X) of non-positive X, powers of X beyond 1e300.
    struct TRange {
        std::int16_t FuncType;
        double From;
        double To;
    } const ranges[] = {
        {1, -3, 5},    {1, 0.5, 1e30}, {2, 0.1, 10}, {2, 0, 3}, {3, -5, 20},
        {3, 600, 800}, {4, 0.01, 100}, {4, -2, 50},  {7, 1, 2},
    };
    // The seed is fixed, so the runs with 1, 2 and 3 threads meet the same tables, and a failure
    // can be repeated.
    std::mt19937_64 random(20240611);
    int runs = 0;
    int solved = 0;
    for (const TRange& range : ranges) {
        // The largest table is summed by several threads.
        for (int count : {1, 2, 3, 7, 40, 257, 2000}) {
            for (int rqExp : {0, 1, 3, 8, 20}) {
                // Four functions against five indices per table size: the pairing shifts by one
                // from size to size, so index 0 meets "noise" for the first size, "wave" for the
                // second and "cubic" for the third.
                const TFunction& function = Functions[runs % std::size(Functions)];
                const std::vector<TPointXY> table =
                    RandomTable(random, count, range.From, range.To, function.F, 0.1);
                // N points determine no more than N coefficients, so the index is held to count -
                // 1: 3 points with 8 requested give 2, a single point gives 0. The literal side
                // gets the limited index, while the block below gets the requested one, so the
                // engine has to apply the same limit itself for the systems to agree.
                const int nExp = std::min(rqExp, count - 1);
                SCOPED_TRACE(testing::Message()
                             << "type " << range.FuncType << " on [" << range.From << ", "
                             << range.To << "], " << count << " points, " << function.Name
                             << ", index " << nExp);
                const LiteralEngine::TLeastSquaresRun literal = LiteralEngine::LeastSquares(
                    range.FuncType, table, static_cast<std::uint8_t>(nExp));

                // The built system is left in the shared NormalSet, which the full computation
                // below uses again for the solved one. The check against literal.Built therefore
                // has to stand before AproxLeastSquares is called.
                LeastSquares01::BuildNormalEquations(range.FuncType, table,
                                                     static_cast<std::uint8_t>(nExp));
                EXPECT_TRUE(SameSystems(LeastSquares01::NormalSet, literal.Built));

                LeastSquares01::TAproxCB block;
                // The block only points to the table, which has to stay alive and unchanged until
                // the computation returns.
                block.PTabFun = &table;
                block.RqExp = static_cast<std::uint8_t>(rqExp);
                LeastSquares01::AproxLeastSquares(range.FuncType, block);
                EXPECT_TRUE(SameSystems(LeastSquares01::NormalSet, literal.Solved));
                // Both sides must agree on failure too: a nonzero ErrorKind exactly where the
                // literal elimination finds the system unsolvable. Coefficients are compared only
                // after a solution.
                EXPECT_EQ(block.ErrorKind == 0, literal.Solvable);
                if (literal.Solvable) {
                    ++solved;
                    EXPECT_TRUE(SameDoubles(block.Coeffs, literal.Coeffs));
                    // Both ends, the middle and 0.75, which lies outside [600, 800] and [1, 2], so
                    // the polynomials are also evaluated beyond their tables.
                    for (double x : {range.From, (range.From + range.To) / 2, range.To, 0.75}) {
                        const double fast =
                            LeastSquares01::CalcPolinom(range.FuncType, block.Coeffs, x);
                        EXPECT_TRUE(SameBits(
                            fast, LiteralEngine::CalcPolinom(range.FuncType, block.Coeffs, x)))
                            << x;
                        // The engine reads the selection from this global, while the literal
                        // computation receives it as an argument. It is sized anew because the
                        // number of coefficients changes from run to run; the loop then picks the
                        // even indices, 0 and 2 out of four coefficients.
                        MainData::BasisSelection.assign(block.Coeffs.size(), false);
                        for (std::size_t k = 0; k < block.Coeffs.size(); k += 2) {
                            MainData::BasisSelection[k] = true;
                        }
                        const double selected = LeastSquares01::CalcPolinomSelected(
                            true, range.FuncType, block.Coeffs, x);
                        EXPECT_TRUE(SameBits(selected, LiteralEngine::CalcPolinomSelected(
                                                           MainData::BasisSelection, range.FuncType,
                                                           block.Coeffs, x)))
                            << x;
                    }
                }
                // Counts every run, solvable or not, and so also moves on to the next function.
                // There are 9 ranges, 7 sizes and 5 indices, 315 runs, of which more than 157 have
                // to be solved.
                ++runs;
            }
        }
    }
    // Most systems are solvable; the comparison is not only of failures.
    EXPECT_GT(solved, runs / 2);
}

// Each coefficient no farther from the exact sum than the literal's beyond 2 units in the last
// place, and the largest distance over the terms no larger than the literal's.
::testing::AssertionResult AsAccurateAsTheLiteral(const std::vector<TFourierTerm>& terms,
                                                  const std::vector<TFourierTerm>& literal,
                                                  const ExactFourier::TTerms& exact) {
    // Works in two passes over the same distances: a bound for each coefficient inside the loop,
    // then a bound on the largest distance after it. The index k must mean the same term in all
    // three series.
    if (terms.size() != literal.size()) return ::testing::AssertionFailure() << "lengths differ";
    double worst = 0;
    double literalWorst = 0;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const std::pair<double, double> values[] = {{terms[k].An, literal[k].An},
                                                    {terms[k].Bn, literal[k].Bn}};
        const ExactFourier::Quad exacts[] = {exact.A[k], exact.B[k]};
        for (int c = 0; c < 2; ++c) {
            const double distance = ExactFourier::Distance(values[c].first, exacts[c]);
            const double literalDistance = ExactFourier::Distance(values[c].second, exacts[c]);
            // The allowance is for coefficients where the literal sum happens to land almost on
            // the exact value; without it a result one unit away would fail there.
            if (distance > literalDistance + 2 * ExactFourier::Ulp(exacts[c])) {
                return ::testing::AssertionFailure()
                       << (c == 0 ? "A" : "B") << k << " = " << static_cast<double>(exacts[c])
                       << ": " << distance << " from the exact sum, the literal "
                       << literalDistance;
            }
            worst = std::max(worst, distance);
            literalWorst = std::max(literalWorst, literalDistance);
        }
    }
    // Keeps the allowance above from making the whole series worse. In units of an equal last
    // place, with literal distances 5 and 1: distances 3 and 3 pass both checks, while 6 and 1
    // pass the first (6 is within 5 + 2) and fail here, as 6 exceeds 5.
    if (worst > literalWorst) {
        return ::testing::AssertionFailure()
               << "worst " << worst << ", the literal's " << literalWorst;
    }
    return ::testing::AssertionSuccess();
}

// Uneven tables of the kinds that strain the sums.
std::vector<TPointXY> Clustered(std::mt19937_64& random, int clusters, int each) {
    // Steps of 0.5 to 1.5 between clusters but below 1e-7 inside them, so interval widths differ
    // by more than six orders of magnitude. Y changes by up to about 1 within a cluster, which
    // makes the slopes there enormous. X never decreases, so the table is sorted as built.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<TPointXY> table;
    double x = -2;
    for (int c = 0; c < clusters; ++c) {
        x += 0.5 + unit(random);
        for (int i = 0; i < each; ++i) {
            x += 1e-7 * unit(random);
            table.push_back({x, std::sin(3 * x) + unit(random)});
        }
    }
    return table;
}

std::vector<TPointXY> WithRepeatedX(std::mt19937_64& random, int count) {
    std::vector<TPointXY> table = RandomTable(random, count, -1, 4, Functions[1].F, 0.5);
    // Every fifth point twice, with another Y: intervals of width 0.
    std::vector<TPointXY> repeated;
    // The copy goes right after its point, which keeps X in order. From 250 points, those with
    // index 2, 7, ... 247 are doubled, giving 300.
    for (std::size_t i = 0; i < table.size(); ++i) {
        repeated.push_back(table[i]);
        if (i % 5 == 2) repeated.push_back({table[i].X, table[i].Y + 0.25});
    }
    return repeated;
}

// Reversing and negating belong together: either alone would leave X descending, both give an
// ascending table, [0.5, 9] becoming [-9, -0.5]. The table is taken by value, so the caller's own
// is untouched.
std::vector<TPointXY> Mirrored(std::vector<TPointXY> table) {
    std::reverse(table.begin(), table.end());
    for (TPointXY& point : table) point.X = -point.X;
    return table;
}

TEST_P(EngineLiteralTest, FourierIsAtLeastAsCloseToTheExactSumsAsTheLiteralComputation) {
    struct TRange {
        double From;
        double To;
    } const ranges[] = {{0, 1}, {-3.5, 12.25}, {1e3, 1e3 + 0.01}, {-1e5, 2e5}};
    std::mt19937_64 random(7);
    struct TCase {
        std::string Name;
        std::vector<TPointXY> Table;
        int NMax;
    };
    // All tables are drawn before any is computed, from one generator in a fixed order. A case
    // inserted in the middle changes the random tables of those after it.
    std::vector<TCase> cases;
    int runs = 0;
    for (const TRange& range : ranges) {
        for (int count : {3, 4, 17, 100, 301}) {
            // For small tables count / 2 repeats 1 or 2, but with the next function and newly
            // drawn points, so it is still a different case.
            for (int nMax : {1, 2, count / 2}) {
                const TFunction& function = Functions[runs++ % std::size(Functions)];
                cases.push_back({testing::PrintToString(range.From) + ".." +
                                     testing::PrintToString(range.To) + ", " + function.Name,
                                 RandomTable(random, count, range.From, range.To, function.F, 1.0),
                                 nMax});
            }
        }
    }
    cases.push_back({"clustered", Clustered(random, 30, 10), 150});
    cases.push_back({"repeated X", WithRepeatedX(random, 250), 150});
    cases.push_back(
        {"mirrored", Mirrored(RandomTable(random, 301, 0.5, 9, Functions[3].F, 0.3)), 150});
    // Period 100 at X near 2e4: k*w*x reaches 2.5e5 at the last term.
    cases.push_back(
        {"far from 0", RandomTable(random, 401, 2e4, 2e4 + 100, Functions[1].F, 0.5), 200});
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Name << ", " << c.Table.size() << " points, n = " << c.NMax);
        const auto nMax = static_cast<std::uint16_t>(c.NMax);
        const LiteralEngine::TFourierRun literal = LiteralEngine::FourierCoeffs(c.Table, nMax);
        // CalcFourierCoeffs takes its table from this global and leaves the period and the terms
        // in globals, so the table has to be set before the call and the results read before the
        // next case.
        MainData::TabFun = c.Table;
        Fourier01::CalcFourierCoeffs(nMax);
        // The period has to match to the bit, since it sets the frequency of every term; with
        // another period the coefficients would belong to other sines and cosines and their
        // distances could not be compared.
        EXPECT_TRUE(SameBits(MainData::FourierPeriod, literal.Period));
        EXPECT_TRUE(AsAccurateAsTheLiteral(MainData::FourierCoeffs, literal.Terms,
                                           ExactFourier::Coefficients(c.Table, nMax)));
    }
}

::testing::AssertionResult SameStatistics(const AproxJob01::TOutcome& run,
                                          const LiteralEngine::TStatistics& literal,
                                          const std::vector<TPointXY>& table) {
    // A run without statistics is reported as a failure here, before the reference below is taken
    // from them.
    if (!run.Statistics) return ::testing::AssertionFailure() << "no statistics";
    const AproxStatistics01::TStatisticsOutcome& s = *run.Statistics;
    if (s.AproxFun.size() != table.size()) return ::testing::AssertionFailure() << "length";
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!SameBits(s.AproxFun[i].Y, literal.AtPoints[i]) ||
            !SameBits(s.ErrorFun[i].Y, literal.Errors[i])) {
            return ::testing::AssertionFailure()
                   << "point " << i << ": " << s.AproxFun[i].Y << " vs " << literal.AtPoints[i];
        }
    }
    const MainData::TAproxStat& a = s.Stat;
    if (!SameBits(a.MaxAbsError, literal.MaxAbsError) ||
        !SameBits(a.MinAbsError, literal.MinAbsError) ||
        !SameBits(a.TabFunArea, literal.TabFunArea) || !SameBits(a.AproxArea, literal.AproxArea) ||
        !SameBits(a.ErrorArea, literal.ErrorArea) ||
        !SameBits(a.RelativError, literal.RelativError)) {
        return ::testing::AssertionFailure()
               << "statistics: " << a.AproxArea << " vs " << literal.AproxArea << ", "
               << a.ErrorArea << " vs " << literal.ErrorArea;
    }
    return ::testing::AssertionSuccess();
}

TEST_P(EngineLiteralTest, LeastSquaresRunsWithTheirStatisticsMatchTheLiteralComputationBitForBit) {
    std::mt19937_64 random(99);
    for (const TFunction& function : Functions) {
        SCOPED_TRACE(function.Name);
        // Least squares: 2000 points, the matrix and the statistics spread over the threads.
        for (std::int16_t funcType : {1, 3}) {
            AproxJob01::TJob job;
            job.Method = *AproxMethods01::MethodOf(1, funcType);
            job.NExp = 12;
            job.Table = RandomTable(random, 2000, -1.5, 2.5, function.F, 0.2);
            // A new control for each run, so no progress or stop request is carried over from an
            // earlier one.
            Workers01::TRunControl control;
            const AproxJob01::TOutcome run = AproxJob01::Compute(job, control);
            const LiteralEngine::TLeastSquaresRun literal =
                LiteralEngine::LeastSquares(funcType, job.Table, job.NExp);
            // Both have to be solvable before coefficients are compared; otherwise two empty
            // results could pass for equal ones. A failure here ends the whole test, not only this
            // function.
            ASSERT_TRUE(literal.Solvable);
            ASSERT_TRUE(run.LeastSquares.Solvable);
            EXPECT_TRUE(SameDoubles(run.LeastSquares.Coeffs, literal.Coeffs));
            EXPECT_TRUE(
                SameStatistics(run,
                               LiteralEngine::Statistics(job.Table,
                                                         [&](double x) {
                                                             // The reference statistics are computed from the
                                                             // literal coefficients, not the engine's, so the two
                                                             // chains share nothing but the table.
                                                             return LiteralEngine::CalcPolinom(
                                                                 funcType, literal.Coeffs, x);
                                                         }),
                               job.Table));
        }
    }
}

::testing::AssertionResult CloseStatistics(const AproxStatistics01::TStatisticsOutcome& s,
                                           const LiteralEngine::TStatistics& literal) {
    const struct {
        const char* Name;
        double Value;
        double Literal;
    } fields[] = {
        {"MaxAbsError", s.Stat.MaxAbsError, literal.MaxAbsError},
        {"MinAbsError", s.Stat.MinAbsError, literal.MinAbsError},
        {"TabFunArea", s.Stat.TabFunArea, literal.TabFunArea},
        {"AproxArea", s.Stat.AproxArea, literal.AproxArea},
        {"ErrorArea", s.Stat.ErrorArea, literal.ErrorArea},
        {"RelativError", s.Stat.RelativError, literal.RelativError},
    };
    for (const auto& field : fields) {
        // The tolerance is relative to the larger of the two values: around 200 they may differ by
        // 2e-10. Two zeros pass, as 0 is not greater than 0. Bits cannot be asked for here,
        // because the series behind these values is summed in another way than the literal one.
        if (std::fabs(field.Value - field.Literal) >
            1e-12 * std::max(std::fabs(field.Value), std::fabs(field.Literal))) {
            return ::testing::AssertionFailure()
                   << field.Name << ": " << field.Value << " vs " << field.Literal;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRuns(const AproxJob01::TOutcome& a, const AproxJob01::TOutcome& b) {
    // Establishes equal shapes and the presence of both statistics, on which the indexing and
    // dereferencing below depend.
    if (a.Fourier.Terms.size() != b.Fourier.Terms.size() || !a.Statistics || !b.Statistics ||
        a.Curve.size() != b.Curve.size()) {
        return ::testing::AssertionFailure() << "different shapes";
    }
    for (std::size_t k = 0; k < a.Fourier.Terms.size(); ++k) {
        const TFourierTerm& s = a.Fourier.Terms[k];
        const TFourierTerm& t = b.Fourier.Terms[k];
        if (!SameBits(s.An, t.An) || !SameBits(s.Bn, t.Bn) || !SameBits(s.Cn, t.Cn) ||
            !SameBits(s.Pn, t.Pn)) {
            return ::testing::AssertionFailure() << "term " << k;
        }
    }
    std::vector<double> x;
    std::vector<double> y;
    // Lines up each run's values in one list, so SameDoubles compares them in a single pass. An
    // index in its message counts through the table's points first, then the curve's samples, then
    // the six statistics.
    for (const auto* run : {&a, &b}) {
        auto& values = run == &a ? x : y;
        for (const TPointXY& p : run->Statistics->AproxFun) values.push_back(p.Y);
        for (const TPointXY& p : run->Curve) values.push_back(p.Y);
        const MainData::TAproxStat& stat = run->Statistics->Stat;
        values.insert(values.end(), {stat.MaxAbsError, stat.MinAbsError, stat.TabFunArea,
                                     stat.AproxArea, stat.ErrorArea, stat.RelativError});
    }
    return SameDoubles(x, y);
}

TEST_P(EngineLiteralTest, FourierRunsAgreeWithTheLiteralComputationAndTheExactSeries) {
    std::mt19937_64 random(99);
    struct TCase {
        std::string Name;
        std::vector<TPointXY> Table;
    };
    std::vector<TCase> cases;
    for (const TFunction& function : Functions) {
        cases.push_back({function.Name, RandomTable(random, 301, -3.5, 12.25, function.F, 1.0)});
    }
    cases.push_back({"clustered", Clustered(random, 30, 10)});
    cases.push_back({"repeated X", WithRepeatedX(random, 250)});
    cases.push_back({"mirrored", Mirrored(RandomTable(random, 301, 0.5, 9, Functions[3].F, 0.3))});
    cases.push_back({"far from 0", RandomTable(random, 401, 2e4, 2e4 + 100, Functions[1].F, 0.5)});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AproxJob01::TJob job;
        job.Method = AproxMethods01::TMethod::Fourier;
        // A third of the points: 100 terms for tables of 300 or 301 points, 133 for 401.
        job.NMax = static_cast<std::uint16_t>(c.Table.size() / 3);
        job.Table = c.Table;
        // The sampled curve has no literal counterpart here; it is compared only between thread
        // counts, by SameRuns.
        job.CurveSamples = 200;
        Workers01::TRunControl control;
        const AproxJob01::TOutcome run = AproxJob01::Compute(job, control);
        ASSERT_TRUE(run.Statistics);
        const LiteralEngine::TFourierRun literal =
            LiteralEngine::FourierCoeffs(job.Table, job.NMax);
        EXPECT_TRUE(AsAccurateAsTheLiteral(run.Fourier.Terms, literal.Terms,
                                           ExactFourier::Coefficients(job.Table, job.NMax)));
        const LiteralEngine::TStatistics literalStatistics =
            LiteralEngine::Statistics(job.Table, [&](double x) {
                return LiteralEngine::FourierSeries(literal.Terms, literal.Period, x);
            });
        EXPECT_TRUE(CloseStatistics(*run.Statistics, literalStatistics));

        // Each series at the points against the same series summed exactly: within the drift the
        // rotations in double allow each sine and cosine (5e-15), times the coefficients, and a
        // unit of the value's last place.
        double size = 0;
        // An error of at most 5e-15 in a sine or cosine moves the sum by at most that much times
        // its coefficient, so the allowance grows with the sum of their magnitudes: a sum of 20
        // allows 1e-13.
        for (const TFourierTerm& term : run.Fourier.Terms) {
            size += std::fabs(term.An) + std::fabs(term.Bn);
        }
        for (std::size_t i = 0; i < job.Table.size(); i += 3) {
            const double value = run.Statistics->AproxFun[i].Y;
            // The exact series uses the run's own terms, not the literal's, so this measures only
            // the error of evaluating the series; the error of the coefficients has been judged
            // above.
            const ExactFourier::Quad exact =
                ExactFourier::Series(run.Fourier.Terms, literal.Period, job.Table[i].X);
            EXPECT_LE(ExactFourier::Distance(value, exact), 5e-15 * size + ExactFourier::Ulp(exact))
                << "point " << i;
        }

        // One thread gives the same bits.
        Workers01::SetThreadCount(1);
        Workers01::TRunControl alone;
        EXPECT_TRUE(SameRuns(AproxJob01::Compute(job, alone), run));
        // Has to be put back inside the loop, or the remaining cases would run on one thread
        // whatever the parameter.
        Workers01::SetThreadCount(GetParam());
    }
}

TEST_P(EngineLiteralTest, AStopRequestEndsTheFourierSumsWithinTheSpansUnderWay) {
    // 20,000 points and 2,000 terms: 63 spans of terms. The stop is asked for as soon as the
    // first span is done; each thread looks at it every 4096 points, so that at most the spans
    // the threads had under way are finished after it, and nothing is left.
    std::mt19937_64 random(11);
    const std::vector<TPointXY> table = RandomTable(random, 20000, 0, 50, Functions[1].F, 0.5);
    Workers01::TRunControl control;
    std::int64_t doneAtStop = 0;
    // Started before the computation, because the call below holds this thread until it stops. It
    // waits for the first progress to be counted.
    std::jthread stopper([&] {
        while (control.Done() == 0) std::this_thread::yield();
        // Read before the request, so the difference checked below leaves out nothing that was
        // finished after the stop was asked for.
        doneAtStop = control.Done();
        control.RequestStop();
    });
    Workers01::TIndexedValues atPoints;
    EXPECT_THROW(Fourier01::ComputeFourier(table, 2000, &atPoints, &control),
                 Workers01::ERunStopped);
    // Joined explicitly, not left to the destructor: doneAtStop is a plain variable written by the
    // other thread, and only the join makes reading it below well defined.
    stopper.join();
    // Progress is counted in points times terms, so one span of terms over the whole table is
    // worth 20,000 times the number of terms in it.
    const std::int64_t span =
        20000 * static_cast<std::int64_t>(FourierSums01::CoefficientAnchorSpacing);
    // At most one span under way per thread: with 3 threads, three spans may still be finished
    // after the request. The next check keeps the total below 10 of the 40 million units, so a run
    // that went on nearly to its end cannot pass.
    EXPECT_LE(control.Done() - doneAtStop, GetParam() * span);
    EXPECT_LT(control.Done(), 20000 * 2000 / 4);
}

TEST_P(EngineLiteralTest, TheFaultOfTheLowestIndexIsRaisedWhateverThreadMetItFirst) {
    // A series that faults at two X of the table and at two nodes of the area, each with its own
    // message; one point per chunk, so that the threads meet them in any order.
    std::mt19937_64 random(5);
    const std::vector<TPointXY> table = RandomTable(random, 64, 0, 63, Functions[0].F, 1.0);
    auto faulting = [&](std::vector<std::pair<double, const char*>> faults) {
        // The list is captured by copy, since the returned function outlives the parameter. X is
        // compared exactly, so a fault occurs only if the engine arrives at the very same bits;
        // every other X gives a finite value.
        return [faults](double x) {
            for (const auto& [at, message] : faults) {
                if (x == at) Platform::RaiseFault(QString::fromUtf8(message));
            }
            return x;
        };
    };
    struct TCase {
        std::vector<std::pair<double, const char*>> Faults;
        const char* Raised;
    };
    // The first node of the area after the last X: one step of (first - last) / 256 from it.
    const double step = static_cast<double>(
        (static_cast<long double>(table.front().X) - table.back().X) / (4 * table.size()));
    // The step is negative, as the area is walked from the last X back to the first: (0 - 63) /
    // 256 = -0.24609375, which puts this node at 62.75390625. Both numbers are exact in binary, so
    // the comparison in the faulting function can hit the node.
    const double node1 = static_cast<double>(table.back().X + 1.0L * step);
    // Point 7 must win over 40 although it is listed second, and the table's points count as lower
    // than the area's nodes. The last case has the node alone: it proves that the node is really
    // met, without which the second case would pass even if it never were.
    const TCase cases[] = {
        {{{table[40].X, "point 40"}, {table[7].X, "point 7"}}, "point 7"},
        {{{table[63].X, "last point"}, {node1, "node 1"}}, "last point"},
        {{{node1, "node 1"}}, "node 1"},
    };
    for (const TCase& c : cases) {
        // Which thread gets to a fault first varies from run to run, so a wrong choice might show
        // only now and then; repeating makes it likelier to be seen.
        for (int attempt = 0; attempt < 20; ++attempt) {
            try {
                AproxStatistics01::ComputeStatistics(table, faulting(c.Faults), nullptr, nullptr,
                                                     1 << 20);
                ADD_FAILURE() << "no fault";
            } catch (const Platform::EPlatformFault& fault) {
                EXPECT_EQ(fault.Message(), QString::fromUtf8(c.Raised));
            }
        }
    }
}

TEST_P(EngineLiteralTest, AFaultOfAFourierTermOnAWorkerEndsTheComputation) {
    // Y = +-1e308 alternating at X = 0..8 (w = Pi/4): the mean is 0, and the sums of terms 1
    // and 2 stay below 1e308 (sin(j*Pi/2)*(-1)^j is 0, -1, 0, 1, ...). At term 3 the sines
    // times Y run 0, -0.71, -1, -0.71, 0, 0.71, 1, 0.71, 0: the running sum passes the double
    // range but comes back to 0, which the extended sums carry without a fault. At term 4 every
    // cosine meets its Y with the same sign, and B4 = 2e308 is beyond the double range.
    std::vector<TPointXY> table;
    for (int j = 0; j <= 8; ++j) table.push_back({double(j), j % 2 == 0 ? 1e308 : -1e308});
    // Two terms stay clear of the trouble and must succeed; four include both the passing excess
    // of term 3 and the real overflow of term 4, and must fail with no terms handed out.
    for (std::uint16_t nMax : {2, 4}) {
        Workers01::TIndexedValues atPoints;
        // ComputeFourier hands a fault back in its outcome instead of throwing it;
        // CalcFourierCoeffs, called below on the same table, raises it as an exception.
        const Fourier01::TFourierOutcome outcome =
            Fourier01::ComputeFourier(table, nMax, &atPoints, nullptr);
        EXPECT_EQ(outcome.Fault != nullptr, nMax == 4) << nMax;
        EXPECT_EQ(outcome.Terms.empty(), nMax == 4) << nMax;
    }
    MainData::TabFun = table;
    try {
        Fourier01::CalcFourierCoeffs(4);
        ADD_FAILURE() << "no fault";
    } catch (const Platform::EPlatformFault& fault) {
        EXPECT_EQ(fault.Message(),
                  QString::fromUtf8("Переполнение при вычислениях с плавающей точкой."));
    }
    EXPECT_TRUE(MainData::FourierCoeffs.empty());
    // The period, 8 - 0, is set even though the computation faulted; only the terms are left
    // empty.
    EXPECT_EQ(MainData::FourierPeriod, 8);
}

INSTANTIATE_TEST_SUITE_P(Threads, EngineLiteralTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The test framework needs a unique name of letters, digits and
                             // underscores for each parameter; the count in front keeps them
                             // apart, as in 2Threads.
                             return std::to_string(info.param) + "Threads";
                         });
