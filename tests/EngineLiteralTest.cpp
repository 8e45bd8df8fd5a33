// The engine forms each point's basis powers, sines and cosines once and spreads the work over
// worker threads; the literal computations recompute everything for every matrix entry and
// interval on one thread. Both must give the same bits, with any number of threads.

#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "LiteralEngine.h"
#include "TestSupport.h"
#include "app/AproxWorkspace01.h"
#include "engine/AproxJob01.h"
#include "engine/AproxStatistics01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "engine/Workers01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "workspace/MainData.h"

using Common::TFourierTerm;
using Common::TPointXY;

namespace {

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A sorted table with uneven spacing: gaps drawn from a wide range, some of them tiny.
std::vector<TPointXY> RandomTable(std::mt19937_64& random, int count, double from, double to,
                                  double (*f)(double), double noise) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> gaps(count > 1 ? count - 1 : 0);
    double total = 0;
    for (double& gap : gaps) {
        gap = std::pow(unit(random), 3) + (unit(random) < 0.1 ? 1e-9 : 0.01);
        total += gap;
    }
    std::vector<TPointXY> table;
    double x = from;
    for (int i = 0; i < count; ++i) {
        table.push_back({x, f(x) + noise * (unit(random) - 0.5)});
        if (i < count - 1) x += gaps[i] / total * (to - from);
    }
    if (count > 1) table.back().X = to;
    return table;
}

struct TFunction {
    const char* Name;
    double (*F)(double);
};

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
        Workers01::SetThreadCount(GetParam());
        Report01::BindJournal(&journal_, &panel_);
    }
    void TearDown() override {
        Workers01::SetThreadCount(0);
        TWorkspaceTest::TearDown();
    }
    QPlainTextEdit journal_;
    QLabel panel_;
};

::testing::AssertionResult SameSystems(const Gauss01::TEquationsSet& a,
                                       const Gauss01::TEquationsSet& b) {
    if (a.EqCount != b.EqCount || a.ColCount != b.ColCount) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int r = 1; r <= a.EqCount; ++r) {
        for (int c = 1; c <= a.ColCount; ++c) {
            if (!SameBits(a.Matrix[r][c], b.Matrix[r][c])) {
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
    std::mt19937_64 random(20240611);
    int runs = 0;
    int solved = 0;
    for (const TRange& range : ranges) {
        // The largest table is summed by several threads.
        for (int count : {1, 2, 3, 7, 40, 257, 2000}) {
            for (int rqExp : {0, 1, 3, 8, 20}) {
                const TFunction& function = Functions[runs % std::size(Functions)];
                const std::vector<TPointXY> table =
                    RandomTable(random, count, range.From, range.To, function.F, 0.1);
                const int nExp = std::min(rqExp, count - 1);
                SCOPED_TRACE(testing::Message()
                             << "type " << range.FuncType << " on [" << range.From << ", "
                             << range.To << "], " << count << " points, " << function.Name
                             << ", index " << nExp);
                const LiteralEngine::TLeastSquaresRun literal = LiteralEngine::LeastSquares(
                    range.FuncType, table, static_cast<std::uint8_t>(nExp));

                LeastSquares01::BuildNormalEquations(range.FuncType, table,
                                                     static_cast<std::uint8_t>(nExp));
                EXPECT_TRUE(SameSystems(LeastSquares01::NormalSet, literal.Built));

                LeastSquares01::TAproxCB block;
                block.PTabFun = &table;
                block.RqExp = static_cast<std::uint8_t>(rqExp);
                LeastSquares01::AproxLeastSquares(range.FuncType, block);
                EXPECT_TRUE(SameSystems(LeastSquares01::NormalSet, literal.Solved));
                EXPECT_EQ(block.ErrorKind == 0, literal.Solvable);
                if (literal.Solvable) {
                    ++solved;
                    EXPECT_TRUE(SameDoubles(block.Coeffs, literal.Coeffs));
                    for (double x : {range.From, (range.From + range.To) / 2, range.To, 0.75}) {
                        const double fast =
                            LeastSquares01::CalcPolinom(range.FuncType, block.Coeffs, x);
                        EXPECT_TRUE(SameBits(
                            fast, LiteralEngine::CalcPolinom(range.FuncType, block.Coeffs, x)))
                            << x;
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
                ++runs;
            }
        }
    }
    // Most systems are solvable; the comparison is not only of failures.
    EXPECT_GT(solved, runs / 2);
}

TEST_P(EngineLiteralTest, FourierMatchesTheLiteralComputationBitForBit) {
    struct TRange {
        double From;
        double To;
    } const ranges[] = {{0, 1}, {-3.5, 12.25}, {1e3, 1e3 + 0.01}, {-1e5, 2e5}};
    std::mt19937_64 random(7);
    int runs = 0;
    for (const TRange& range : ranges) {
        for (int count : {3, 4, 17, 100, 301}) {
            for (int nMax : {1, 2, count / 2}) {
                const TFunction& function = Functions[runs % std::size(Functions)];
                MainData::TabFun =
                    RandomTable(random, count, range.From, range.To, function.F, 1.0);
                SCOPED_TRACE(testing::Message()
                             << "[" << range.From << ", " << range.To << "], " << count
                             << " points, " << function.Name << ", n = " << nMax);
                const LiteralEngine::TFourierRun literal = LiteralEngine::FourierCoeffs(
                    MainData::TabFun, static_cast<std::uint16_t>(nMax));
                Fourier01::CalcFourierCoeffs(static_cast<std::uint16_t>(nMax));
                EXPECT_TRUE(SameBits(MainData::FourierPeriod, literal.Period));
                ASSERT_EQ(MainData::FourierCoeffs.size(), literal.Terms.size());
                for (std::size_t k = 0; k < literal.Terms.size(); ++k) {
                    const TFourierTerm& a = MainData::FourierCoeffs[k];
                    const TFourierTerm& b = literal.Terms[k];
                    EXPECT_TRUE(SameBits(a.An, b.An) && SameBits(a.Bn, b.Bn) &&
                                SameBits(a.Cn, b.Cn) && SameBits(a.Pn, b.Pn))
                        << "term " << k << ": " << a.An << " " << a.Bn << " " << a.Cn << " " << a.Pn
                        << " vs " << b.An << " " << b.Bn << " " << b.Cn << " " << b.Pn;
                }
                ++runs;
            }
        }
    }
}

::testing::AssertionResult SameStatistics(const AproxJob01::TOutcome& run,
                                          const LiteralEngine::TStatistics& literal,
                                          const std::vector<TPointXY>& table) {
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

TEST_P(EngineLiteralTest, RunsWithTheirStatisticsMatchTheLiteralComputationBitForBit) {
    std::mt19937_64 random(99);
    for (const TFunction& function : Functions) {
        SCOPED_TRACE(function.Name);
        // Least squares: 2000 points, the matrix and the statistics spread over the threads.
        for (std::int16_t funcType : {1, 3}) {
            AproxJob01::TJob job;
            job.Method = *AproxMethods01::MethodOf(1, funcType);
            job.NExp = 12;
            job.Table = RandomTable(random, 2000, -1.5, 2.5, function.F, 0.2);
            Workers01::TRunControl control;
            const AproxJob01::TOutcome run = AproxJob01::Compute(job, control);
            const LiteralEngine::TLeastSquaresRun literal =
                LiteralEngine::LeastSquares(funcType, job.Table, job.NExp);
            ASSERT_TRUE(literal.Solvable);
            ASSERT_TRUE(run.LeastSquares.Solvable);
            EXPECT_TRUE(SameDoubles(run.LeastSquares.Coeffs, literal.Coeffs));
            EXPECT_TRUE(
                SameStatistics(run,
                               LiteralEngine::Statistics(job.Table,
                                                         [&](double x) {
                                                             return LiteralEngine::CalcPolinom(
                                                                 funcType, literal.Coeffs, x);
                                                         }),
                               job.Table));
        }
        // Fourier: the terms spread over the threads, the series at the points formed from the
        // sines and cosines of the coefficients.
        AproxJob01::TJob job;
        job.Method = AproxMethods01::TMethod::Fourier;
        job.NMax = 150;
        job.Table = RandomTable(random, 301, -3.5, 12.25, function.F, 1.0);
        Workers01::TRunControl control;
        const AproxJob01::TOutcome run = AproxJob01::Compute(job, control);
        const LiteralEngine::TFourierRun literal =
            LiteralEngine::FourierCoeffs(job.Table, job.NMax);
        ASSERT_EQ(run.Fourier.Terms.size(), literal.Terms.size());
        for (std::size_t k = 0; k < literal.Terms.size(); ++k) {
            EXPECT_TRUE(SameBits(run.Fourier.Terms[k].An, literal.Terms[k].An) &&
                        SameBits(run.Fourier.Terms[k].Bn, literal.Terms[k].Bn))
                << "term " << k;
        }
        EXPECT_TRUE(
            SameStatistics(run,
                           LiteralEngine::Statistics(job.Table,
                                                     [&](double x) {
                                                         return LiteralEngine::FourierSeries(
                                                             literal.Terms, literal.Period, x);
                                                     }),
                           job.Table));
    }
}

TEST_P(EngineLiteralTest, TheFaultOfTheLowestIndexIsRaisedWhateverThreadMetItFirst) {
    // A series that faults at two X of the table and at two nodes of the area, each with its own
    // message; one point per chunk, so that the threads meet them in any order.
    std::mt19937_64 random(5);
    const std::vector<TPointXY> table = RandomTable(random, 64, 0, 63, Functions[0].F, 1.0);
    auto faulting = [&](std::vector<std::pair<double, const char*>> faults) {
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
    const double node1 = static_cast<double>(table.back().X + 1.0L * step);
    const TCase cases[] = {
        {{{table[40].X, "point 40"}, {table[7].X, "point 7"}}, "point 7"},
        {{{table[63].X, "last point"}, {node1, "node 1"}}, "last point"},
        {{{node1, "node 1"}}, "node 1"},
    };
    for (const TCase& c : cases) {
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
    // times Y run 0, -0.71, -1, -0.71, ... and their sum passes the double range at the third
    // interval; at term 4 every cosine meets its Y with the same sign.
    std::vector<TPointXY> table;
    for (int j = 0; j <= 8; ++j) table.push_back({double(j), j % 2 == 0 ? 1e308 : -1e308});
    for (std::uint16_t nMax : {2, 4}) {
        Workers01::TIndexedValues atPoints;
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
    EXPECT_EQ(MainData::FourierPeriod, 8);
}

INSTANTIATE_TEST_SUITE_P(Threads, EngineLiteralTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Threads";
                         });
