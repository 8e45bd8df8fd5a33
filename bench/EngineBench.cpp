// The engine's least-squares and Fourier computations against the literal ones (every basis
// power recomputed for every matrix entry, every endpoint's sine and cosine formed twice), and
// the accuracy check of a least-squares run beside the run itself. A whole Fourier run (the
// coefficients, the statistics, the curve) is timed both ways in one benchmark, which reports
// both times and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchTables.h"
#include "app/AproxWorkspace01.h"
#include "engine/AproxAccuracy01.h"
#include "engine/AproxJob01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "engine/Workers01.h"
#include "tests/LiteralEngine.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;

using BenchTables::MakeTable;

constexpr int LeastSquaresPoints = 65535;
constexpr std::uint8_t LeastSquaresIndex = 20;

// Function type 1 on [0, 1], type 3 on [0, 5].
double RangeEnd(std::int16_t funcType) {
    return funcType == 3 ? 5.0 : 1.0;
}

void BM_LeastSquaresFast(benchmark::State& state) {
    const auto funcType = static_cast<std::int16_t>(state.range(0));
    const std::vector<TPointXY> table = MakeTable(LeastSquaresPoints, 0, RangeEnd(funcType));
    for (auto _ : state) {
        LeastSquares01::TAproxCB block;
        block.PTabFun = &table;
        block.RqExp = LeastSquaresIndex;
        LeastSquares01::AproxLeastSquares(funcType, block);
        benchmark::DoNotOptimize(block.Coeffs.data());
    }
}

void BM_LeastSquaresLiteral(benchmark::State& state) {
    const auto funcType = static_cast<std::int16_t>(state.range(0));
    const std::vector<TPointXY> table = MakeTable(LeastSquaresPoints, 0, RangeEnd(funcType));
    for (auto _ : state) {
        const LiteralEngine::TLeastSquaresRun run =
            LiteralEngine::LeastSquares(funcType, table, LeastSquaresIndex);
        benchmark::DoNotOptimize(run.Coeffs.data());
    }
}

// The accurate QR solve and the digit estimate for the coefficients of BM_LeastSquaresFast.
void BM_AccuracyCheck(benchmark::State& state) {
    const auto funcType = static_cast<std::int16_t>(state.range(0));
    const std::vector<TPointXY> table = MakeTable(LeastSquaresPoints, 0, RangeEnd(funcType));
    LeastSquares01::TAproxCB block;
    block.PTabFun = &table;
    block.RqExp = LeastSquaresIndex;
    LeastSquares01::AproxLeastSquares(funcType, block);
    for (auto _ : state) {
        const AproxAccuracy01::TAproxAccuracy check =
            AproxAccuracy01::CalcAccuracy(table, funcType, block.Coeffs);
        benchmark::DoNotOptimize(check.Digits);
    }
}

// Arguments: number of points, highest index.
void BM_FourierFast(benchmark::State& state) {
    MainData::TabFun = MakeTable(static_cast<int>(state.range(0)), -2, 7);
    const auto nMax = static_cast<std::uint16_t>(state.range(1));
    for (auto _ : state) {
        Fourier01::CalcFourierCoeffs(nMax);
        benchmark::DoNotOptimize(MainData::FourierCoeffs.data());
    }
}

void BM_FourierLiteral(benchmark::State& state) {
    const std::vector<TPointXY> table = MakeTable(static_cast<int>(state.range(0)), -2, 7);
    const auto nMax = static_cast<std::uint16_t>(state.range(1));
    for (auto _ : state) {
        const LiteralEngine::TFourierRun run = LiteralEngine::FourierCoeffs(table, nMax);
        benchmark::DoNotOptimize(run.Terms.data());
    }
}

double SecondsOf(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: number of points, highest index. The literal run: its coefficients, then the
// series at every point and every node of the area, then 200 samples of the curve, all on one
// thread as they were described. The new run: AproxJob01::Compute on all cores.
void BM_FourierWholeRun(benchmark::State& state) {
    AproxJob01::TJob job;
    job.Method = AproxMethods01::TMethod::Fourier;
    job.Table = MakeTable(static_cast<int>(state.range(0)), -2, 7);
    job.NMax = static_cast<std::uint16_t>(state.range(1));
    job.CurveSamples = 200;
    double literalSeconds = 0;
    double newSeconds = 0;
    for (auto _ : state) {
        literalSeconds = SecondsOf([&] {
            const LiteralEngine::TFourierRun run =
                LiteralEngine::FourierCoeffs(job.Table, job.NMax);
            const auto series = [&](double x) {
                return LiteralEngine::FourierSeries(run.Terms, run.Period, x);
            };
            const LiteralEngine::TStatistics statistics =
                LiteralEngine::Statistics(job.Table, series);
            const std::vector<TPointXY> curve =
                AproxJob01::SampleSeries(job.Table, job.CurveSamples, series);
            benchmark::DoNotOptimize(statistics.AproxArea);
            benchmark::DoNotOptimize(curve.data());
        });
        newSeconds = SecondsOf([&] {
            Workers01::TRunControl control;
            const AproxJob01::TOutcome outcome = AproxJob01::Compute(job, control);
            benchmark::DoNotOptimize(outcome.Statistics->Stat.AproxArea);
        });
    }
    state.counters["literal_s"] = literalSeconds;
    state.counters["new_s"] = newSeconds;
    state.counters["ratio"] = literalSeconds / newSeconds;
    state.counters["threads"] = Workers01::ThreadCount();
}

}  // namespace

BENCHMARK(BM_FourierWholeRun)
    ->Args({16384, 500})
    ->Args({65535, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_LeastSquaresFast)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastSquaresLiteral)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccuracyCheck)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourierFast)
    ->Args({4096, 2048})
    ->Args({65535, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_FourierLiteral)
    ->Args({4096, 2048})
    ->Args({65535, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
