// The engine forms each point's basis powers, sines and cosines once; the literal computations
// recompute them for every matrix entry and interval. Both must give the same bits.

#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "LiteralEngine.h"
#include "TestSupport.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "journal/Report01.h"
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

class EngineLiteralTest : public TestSupport::TWorkspaceTest {
protected:
    void SetUp() override {
        TWorkspaceTest::SetUp();
        Report01::BindJournal(&journal_, &panel_);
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

TEST_F(EngineLiteralTest, LeastSquaresMatchesTheLiteralComputationBitForBit) {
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
        for (int count : {1, 2, 3, 7, 40, 257}) {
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

TEST_F(EngineLiteralTest, FourierMatchesTheLiteralComputationBitForBit) {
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
