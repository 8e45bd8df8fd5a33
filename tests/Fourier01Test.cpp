#include <cmath>
#include <numbers>
#include <vector>

#include "TestSupport.h"
#include "app/AproxWorkspace01.h"
#include "engine/Fourier01.h"
#include "platform/ErrorReport.h"
#include "workspace/MainData.h"

using Common::TFourierTerm;
using Common::TPointXY;
using Fourier01::CalcFourierFuncAB;
using Fourier01::CalcFourierFuncABSelected;
using MainData::FourierCoeffs;
using MainData::FourierPeriod;
using MainData::TabFun;

namespace {

constexpr double Pi = std::numbers::pi;

class Fourier01Test : public TestSupport::TWorkspaceTest {
protected:
    // The coefficients of the table as a run computes them, with the series at the table's
    // points beside them (kept in atPoints_), published as the window publishes a run's series.
    void ComputeAndStore(std::uint16_t nMax) {
        atPoints_ = {};
        Fourier01::StoreFourier(Fourier01::ComputeFourier(TabFun, nMax, &atPoints_, nullptr));
    }

    // y = f(x) at 0, 0.25, 0.5, 0.75, 1 (period 1).
    static std::vector<TPointXY> QuarterPoints(double (*f)(double)) {
        std::vector<TPointXY> table;
        for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) table.push_back({x, f(x)});
        return table;
    }

    static bool AllFinite() {
        for (const TFourierTerm& t : FourierCoeffs) {
            if (!std::isfinite(t.An) || !std::isfinite(t.Bn) || !std::isfinite(t.Cn) ||
                !std::isfinite(t.Pn)) {
                return false;
            }
        }
        return std::isfinite(FourierPeriod);
    }

    const std::vector<TFourierTerm> stale_ = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    Workers01::TIndexedValues atPoints_;
};

}  // namespace

TEST_F(Fourier01Test, ConstantTableHasOnlyItsMean) {
    TabFun = QuarterPoints([](double) { return 1.0; });
    ComputeAndStore(2);
    EXPECT_EQ(FourierPeriod, 1.0);
    ASSERT_EQ(FourierCoeffs.size(), 3u);
    EXPECT_EQ(FourierCoeffs[0].An, 0.0);
    EXPECT_EQ(FourierCoeffs[0].Bn, 1.0);
    EXPECT_EQ(FourierCoeffs[0].Cn, 1.0);
    EXPECT_EQ(FourierCoeffs[0].Pn, 0.0);
    for (int k = 1; k <= 2; ++k) {
        // Tiny rounding residues stay in An and Bn; the amplitude and phase are cleared.
        EXPECT_LT(std::fabs(FourierCoeffs[k].An), 1e-10) << k;
        EXPECT_LT(std::fabs(FourierCoeffs[k].Bn), 1e-10) << k;
        EXPECT_EQ(FourierCoeffs[k].Cn, 0.0) << k;
        EXPECT_EQ(FourierCoeffs[k].Pn, 0.0) << k;
    }
}

TEST_F(Fourier01Test, PhaseFollowsTheQuadrantOfAnAndBn) {
    struct TCase {
        double SinFactor;
        double CosFactor;
        double Phase;
    } const cases[] = {
        {1, 1, Pi / 4},
        {-1, 1, 3 * Pi / 4},
        {-1, -1, 5 * Pi / 4},
        {1, -1, 7 * Pi / 4},
    };
    for (const TCase& c : cases) {
        TabFun.clear();
        for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            TabFun.push_back(
                {x, c.SinFactor * std::sin(2 * Pi * x) + c.CosFactor * std::cos(2 * Pi * x)});
        }
        ComputeAndStore(2);
        ASSERT_EQ(FourierCoeffs.size(), 3u);
        const TFourierTerm& t = FourierCoeffs[1];
        EXPECT_NEAR(t.An, c.SinFactor, 1e-14) << c.Phase;
        EXPECT_NEAR(t.Bn, c.CosFactor, 1e-14) << c.Phase;
        EXPECT_NEAR(t.Cn, std::sqrt(2.0), 1e-14) << c.Phase;
        EXPECT_NEAR(t.Pn, c.Phase, 1e-14) << c.Phase;
        // Cn*sin(t + Pn) is the same term.
        const double theta = 0.3;
        EXPECT_NEAR(t.Cn * std::sin(theta + t.Pn), t.An * std::sin(theta) + t.Bn * std::cos(theta),
                    1e-14);
    }
}

TEST_F(Fourier01Test, EachIntervalWeighsByItsOwnWidth) {
    // Trapezoids over [0, 0.25] and [0.25, 1]: the mean is 0.5 (equal weights would give 1/3),
    // A1 = 2 * (1 * 0.25/2 + 1 * 0.75/2) = 1.
    TabFun = {{0, 0}, {0.25, 1}, {1, 0}};
    ComputeAndStore(1);
    ASSERT_EQ(FourierCoeffs.size(), 2u);
    EXPECT_NEAR(FourierCoeffs[0].Bn, 0.5, 1e-15);
    EXPECT_NEAR(FourierCoeffs[1].An, 1.0, 1e-15);
    EXPECT_NEAR(FourierCoeffs[1].Bn, 0.0, 1e-15);
}

TEST_F(Fourier01Test, SampledSineAndCosineMatchTheClosedFormTrapezoidSums) {
    // 17 evenly spaced points over one period [a, a + P]: the trapezoid sums of sin and cos
    // products over a whole period are the discrete orthogonality sums, so
    // y = 3 sin(3wx + 0.7) - 0.5 cos(5wx) + 0.25 has exactly A3 = 3 cos 0.7, B3 = 3 sin 0.7,
    // B5 = -0.5, B0 = 0.25 and nothing else up to term 7.
    const double a = 0.25;
    const double period = 2.0;
    const double w = 2 * Pi / period;
    TabFun.clear();
    for (int j = 0; j <= 16; ++j) {
        const double x = a + period * j / 16;
        TabFun.push_back({x, 3 * std::sin(3 * w * x + 0.7) - 0.5 * std::cos(5 * w * x) + 0.25});
    }
    ComputeAndStore(7);
    ASSERT_EQ(FourierCoeffs.size(), 8u);
    EXPECT_EQ(FourierPeriod, period);
    for (int k = 0; k <= 7; ++k) {
        double an = 0, bn = 0, cn = 0, pn = 0;
        if (k == 0) bn = cn = 0.25;
        if (k == 3) an = 3 * std::cos(0.7), bn = 3 * std::sin(0.7), cn = 3, pn = 0.7;
        if (k == 5) bn = -0.5, cn = 0.5, pn = 3 * Pi / 2;
        EXPECT_NEAR(FourierCoeffs[k].An, an, 1e-12) << k;
        EXPECT_NEAR(FourierCoeffs[k].Bn, bn, 1e-12) << k;
        EXPECT_NEAR(FourierCoeffs[k].Cn, cn, 1e-12) << k;
        EXPECT_NEAR(FourierCoeffs[k].Pn, pn, 1e-6) << k;
    }
    // Evaluated back at the points the series gives the table (17 points, 7 terms: exact
    // up to rounding for these frequencies).
    // So do the values the run forms at the points along with the coefficients.
    ASSERT_EQ(atPoints_.Values.size(), TabFun.size());
    for (std::size_t i = 0; i < TabFun.size(); ++i) {
        const TPointXY& p = TabFun[i];
        EXPECT_NEAR(CalcFourierFuncAB(p.X), p.Y, 1e-12) << p.X;
        EXPECT_NEAR(atPoints_.Values[i], p.Y, 1e-12) << p.X;
    }
}

TEST_F(Fourier01Test, SeriesHasTheSameValueAtBothEndsOfThePeriod) {
    TabFun = {{-1.5, 2}, {-0.2, -1}, {0.1, 4}, {1.7, 0.5}, {2.0, 3}, {3.25, -2}};
    ComputeAndStore(3);
    ASSERT_EQ(FourierCoeffs.size(), 4u);
    EXPECT_EQ(FourierPeriod, 4.75);
    EXPECT_NEAR(CalcFourierFuncAB(-1.5), CalcFourierFuncAB(3.25), 1e-12);
}

TEST_F(Fourier01Test, EqualFirstAndLastXLeaveNoTerms) {
    FourierCoeffs = stale_;
    FourierPeriod = 5;
    TabFun = {{1, 1}, {2, 5}, {1, 3}};
    ComputeAndStore(1);
    EXPECT_EQ(FourierPeriod, 0.0);
    EXPECT_TRUE(FourierCoeffs.empty());
    EXPECT_EQ(CalcFourierFuncAB(1.5), 0.0);
}

TEST_F(Fourier01Test, TooFewPointsOrNoIndexChangeNothing) {
    FourierCoeffs = stale_;
    FourierPeriod = 5;
    TabFun = {{0, 1}, {1, 2}};
    ComputeAndStore(1);
    TabFun = {{0, 1}, {1, 2}, {2, 0}};
    ComputeAndStore(0);
    EXPECT_EQ(FourierPeriod, 5.0);
    ASSERT_EQ(FourierCoeffs.size(), 2u);
    EXPECT_EQ(FourierCoeffs[1].Pn, 8.0);
}

TEST_F(Fourier01Test, EvaluationOverAllOrTheTickedTerms) {
    // Period 4, w = Pi/2: at X = 1 the sines of terms 1, 2 are 1, 0 and the cosines 0, -1.
    FourierPeriod = 4;
    FourierCoeffs = {{0, 10, 0, 0}, {3, 100, 0, 0}, {1000, 5, 0, 0}};
    const double all = 10 + 3 - 5;
    EXPECT_NEAR(CalcFourierFuncAB(1), all, 1e-12);

    const std::vector<std::vector<bool>> unusable = {{}, {false, false, false}, {true, true}};
    for (const auto& selection : unusable) {
        MainData::BasisSelection = selection;
        EXPECT_EQ(CalcFourierFuncABSelected(true, 1), CalcFourierFuncAB(1)) << selection.size();
    }
    MainData::BasisSelection = {false, true, true};
    EXPECT_EQ(CalcFourierFuncABSelected(false, 1), CalcFourierFuncAB(1));
    EXPECT_NEAR(CalcFourierFuncABSelected(true, 1), 3 - 5, 1e-12);
    MainData::BasisSelection = {true, false, false};
    EXPECT_EQ(CalcFourierFuncABSelected(true, 1), 10.0);

    FourierPeriod = 0;
    EXPECT_EQ(CalcFourierFuncAB(1), 0.0);
    EXPECT_EQ(CalcFourierFuncABSelected(true, 1), 0.0);
    FourierCoeffs.clear();
    EXPECT_EQ(CalcFourierFuncAB(1), 0.0);
}

TEST_F(Fourier01Test, FaultsRaiseAndLeaveNoTermsBehind) {
    struct TCase {
        const char* What;
        std::vector<TPointXY> Table;
    } const cases[] = {
        {"period", {{-1e308, 0}, {0, 1}, {1e308, 0}}},
        {"amplitude",
         {{0, 1.5e308}, {0.25, 1.5e308}, {0.5, -1.5e308}, {0.75, -1.5e308}, {1, 1.5e308}}},
    };
    for (const TCase& c : cases) {
        FourierCoeffs = stale_;
        FourierPeriod = 5;
        TabFun = c.Table;
        EXPECT_THROW(ComputeAndStore(1), Platform::EPlatformFault) << c.What;
        EXPECT_TRUE(FourierCoeffs.empty()) << c.What;
        EXPECT_TRUE(AllFinite()) << c.What;
    }

    // Running sums beyond the double range do not fault by themselves: they are extended, and
    // only what is stored must fit a double. Term 0: 1e10 * 2e300 / 2e300; term 1 (w = Pi/2):
    // cosines times Y 1.5e308, 0, 1.5e308, 0, 1.5e308 give 2 * 3e308 / 4.
    const struct {
        std::vector<TPointXY> Table;
        std::size_t Term;
        double Bn;
    } wide[] = {
        {{{0, 1e10}, {1e300, 1e10}, {2e300, 1e10}}, 0, 1e10},
        {{{0, 1.5e308}, {1, 0}, {2, -1.5e308}, {3, 0}, {4, 1.5e308}}, 1, 1.5e308},
    };
    for (const auto& c : wide) {
        TabFun = c.Table;
        ComputeAndStore(1);
        ASSERT_EQ(FourierCoeffs.size(), 2u);
        EXPECT_DOUBLE_EQ(FourierCoeffs[c.Term].Bn, c.Bn) << c.Term;
    }

    // The evaluation sums beyond the double range.
    FourierPeriod = 1;
    FourierCoeffs = {{0, 1.5e308, 0, 0}, {0, 1.5e308, 0, 0}};
    EXPECT_THROW(CalcFourierFuncAB(0), Platform::EPlatformFault);
    MainData::BasisSelection = {true, true};
    EXPECT_THROW(CalcFourierFuncABSelected(true, 0), Platform::EPlatformFault);
}
