// A least-squares run of index 20 on 65,535 points with weights 1/sigma^2 against the same run
// with equal weights: the weights from sigma may cost at most 10 % more. Both solutions; the
// whole run as the command makes it (coefficients, accuracy check, statistics, fit report).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchTables.h"
#include "engine/AproxRun01.h"

namespace {

constexpr int Points = 65535;
constexpr int Index = 20;

AproxRun01::TRunRequest Request(bool sigma, bool accurate) {
    AproxRun01::TRunRequest request;
    request.Table = BenchTables::MakeTable(Points, -2, 7);
    request.Index = Index;
    request.Options.Weights =
        sigma ? LeastSquares01::TWeights::Sigma : LeastSquares01::TWeights::Equal;
    request.Options.Solution = accurate ? AproxAccuracy01::TSolution::Accurate
                                        : AproxAccuracy01::TSolution::NormalEquations;
    if (sigma) {
        request.Sigma.reserve(Points);
        for (int i = 0; i < Points; ++i) request.Sigma.push_back(0.05 + 0.01 * std::sin(0.1 * i));
    }
    return request;
}

// Arguments: weights (0 equal, 1 sigma), solution (0 normal equations, 1 accurate).
void BM_RunWeights(benchmark::State& state) {
    const AproxRun01::TRunRequest request = Request(state.range(0) == 1, state.range(1) == 1);
    for (auto _ : state) {
        const AproxRun01::TRunResult result = AproxRun01::Run(request, {});
        if (!result.HasSeries) state.SkipWithError("the run made no series");
        benchmark::DoNotOptimize(result.Outcome.LeastSquares.Coeffs.data());
    }
}
BENCHMARK(BM_RunWeights)
    ->ArgNames({"sigma", "accurate"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
