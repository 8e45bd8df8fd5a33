// A run on plain data as every caller makes it (AproxRun01::Run): what the hooks see and when,
// a lowered index that stops the run or that it goes on with, and the method catalogue's
// conversions of the workspace's numbers.

#include <vector>

#include "TestSupport.h"
#include "common/AproxMethods01.h"
#include "engine/AproxRun01.h"

namespace {

using AproxMethods01::TMethod;
using AproxRun01::TPreparationStep;
using Common::TPointXY;
using TestSupport::U;

// Y = 2X + 1 at the X given.
AproxRun01::TRunRequest Request(TMethod method, std::int32_t index, std::vector<double> xs) {
    AproxRun01::TRunRequest request;
    request.Method = method;
    request.Index = index;
    for (const double x : xs) request.Table.push_back({x, 2 * x + 1});
    return request;
}

// What the hooks of a run saw.
struct THookLog {
    std::vector<std::int32_t> Started;      // the index of each start
    std::vector<std::int32_t> Lowered;      // the index of each lowering told
    std::vector<std::int64_t> WatchTotals;  // the control's total at each watch
    bool WorkDoneInWatch = false;
};

AproxRun01::TRunHooks Hooks(THookLog& log, bool goOnLowered) {
    AproxRun01::TRunHooks hooks;
    hooks.Started = [&log](const AproxRun01::TRunRequest& request) {
        log.Started.push_back(request.Index);
    };
    if (goOnLowered) {
        hooks.GoOnLowered = [&log](const AproxRun01::TPreparation& lowering) {
            EXPECT_EQ(lowering.Step, TPreparationStep::Lowered);
            log.Lowered.push_back(lowering.Index);
        };
    }
    hooks.Watch = [&log](Workers01::TRunControl& control, const std::function<void()>& work) {
        // The run starts before it is computed.
        EXPECT_EQ(log.Started.size(), 1u);
        log.WatchTotals.push_back(control.Total());
        work();
        log.WorkDoneInWatch = control.Done() > 0;
    };
    return hooks;
}

TEST(AproxRun01Run, ALoweredIndexStopsTheRunOrGoesOnAsTheCallerChooses) {
    // Four points allow a least-squares index of 3 at most.
    const AproxRun01::TRunRequest request = Request(TMethod::PowerX, 5, {0, 1, 2, 3});

    THookLog stopped;
    const AproxRun01::TRunResult refused = AproxRun01::Run(request, Hooks(stopped, false));
    EXPECT_FALSE(refused.Ran);
    EXPECT_EQ(refused.Preparation.Step, TPreparationStep::Lowered);
    EXPECT_EQ(refused.Preparation.Index, 3);
    EXPECT_TRUE(stopped.Started.empty());
    EXPECT_TRUE(stopped.WatchTotals.empty());

    THookLog wentOn;
    const AproxRun01::TRunResult ran = AproxRun01::Run(request, Hooks(wentOn, true));
    EXPECT_EQ(wentOn.Lowered, std::vector<std::int32_t>{3});
    EXPECT_EQ(wentOn.Started, std::vector<std::int32_t>{3});
    ASSERT_TRUE(ran.Ran);
    EXPECT_TRUE(ran.HasSeries);
    EXPECT_EQ(ran.Index, 3);
    EXPECT_EQ(ran.Preparation.Step, TPreparationStep::Ready);
    // The progress is that of the job the run computed, and the work is done under the watch.
    AproxRun01::TRunRequest lowered = request;
    lowered.Index = 3;
    EXPECT_EQ(wentOn.WatchTotals,
              std::vector<std::int64_t>{AproxRun01::ProgressTotal(AproxRun01::JobOf(lowered, 3))});
    EXPECT_TRUE(wentOn.WorkDoneInWatch);
}

TEST(AproxRun01Run, ARefusedRunNeverStartsAndAnUnwatchedOneStillComputes) {
    // 1/X over a range that holds X = 0 is refused before the run starts.
    THookLog log;
    const AproxRun01::TRunResult refused =
        AproxRun01::Run(Request(TMethod::PowerInverse, 1, {-1, 0, 1}), Hooks(log, true));
    EXPECT_FALSE(refused.Ran);
    EXPECT_EQ(refused.Preparation.Step, TPreparationStep::Refused);
    EXPECT_TRUE(log.Started.empty());

    const AproxRun01::TRunResult unwatched =
        AproxRun01::Run(Request(TMethod::PowerX, 1, {0, 1, 2}), AproxRun01::TRunHooks{});
    ASSERT_TRUE(unwatched.Completed);
    ASSERT_EQ(unwatched.Outcome.LeastSquares.Coeffs.size(), 2u);
    EXPECT_NEAR(unwatched.Outcome.LeastSquares.Coeffs[0], 1.0, 1e-15);
    EXPECT_NEAR(unwatched.Outcome.LeastSquares.Coeffs[1], 2.0, 1e-15);
}

TEST(AproxRun01Run, TheLegendNamesTheMethodAndTheHighestIndexOfTheSeries) {
    const AproxRun01::TRunResult power =
        AproxRun01::Run(Request(TMethod::PowerX, 2, {0, 1, 2, 3}), {});
    EXPECT_EQ(AproxRun01::RunLegend(power), U("МНК, X, n = 2"));
    const AproxRun01::TRunResult fourier =
        AproxRun01::Run(Request(TMethod::Fourier, 2, {0, 1, 2, 3, 4}), {});
    EXPECT_EQ(AproxRun01::RunLegend(fourier), U("Фурье, n = 2"));
    // No series, no legend.
    EXPECT_EQ(AproxRun01::SeriesLegend(TMethod::PowerLn, 0), QString());
    EXPECT_EQ(AproxRun01::SeriesLegend(TMethod::PowerExp, 1), U("МНК, Exp(X), n = 0"));
    EXPECT_EQ(AproxRun01::SeriesLegend(TMethod::PowerInverse, 21), U("МНК, 1/X, n = 20"));
}

TEST(AproxMethods01, TheWorkspacesNumbersConvertBothWays) {
    struct TCase {
        TMethod Method;
        std::int16_t Kind;
        std::int16_t FuncType;
        const char* BatchName;
    } const cases[] = {
        {TMethod::PowerX, 1, 1, "x"},        {TMethod::PowerInverse, 1, 2, "1/x"},
        {TMethod::PowerExp, 1, 3, "exp"},    {TMethod::PowerLn, 1, 4, "ln"},
        {TMethod::Fourier, 2, 101, "fourier"},
    };
    int row = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.BatchName);
        EXPECT_EQ(AproxMethods01::MethodAt(row++), c.Method);
        EXPECT_EQ(AproxMethods01::KindOf(c.Method), c.Kind);
        EXPECT_EQ(AproxMethods01::FuncTypeOf(c.Method), c.FuncType);
        EXPECT_EQ(AproxMethods01::MethodOf(c.Kind, c.FuncType), c.Method);
        EXPECT_STREQ(AproxMethods01::RowOf(c.Method).BatchName, c.BatchName);
    }
    // Pairs no row has, and rows past the list.
    EXPECT_EQ(AproxMethods01::MethodOf(1, 101), std::nullopt);
    EXPECT_EQ(AproxMethods01::MethodOf(2, 1), std::nullopt);
    EXPECT_EQ(AproxMethods01::MethodOf(-1, -1), std::nullopt);
    EXPECT_EQ(AproxMethods01::MethodAt(-1), std::nullopt);
    EXPECT_EQ(AproxMethods01::MethodAt(5), std::nullopt);
}

}  // namespace
