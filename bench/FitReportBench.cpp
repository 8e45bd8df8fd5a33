// The fit report and the index explorer beside the runs they are measured against, on the
// largest table (65,535 points):
//  - a least-squares run of index 20 with its statistics and accuracy check, and the report of
//    it made from the run's factorisation and errors (goal: at most 10 % of the run);
//  - "Подбор индекса" of every least-squares index 0..20 with its digits, as the command makes
//    it (goal: at most 3 runs);
//  - one Fourier run of index 1,000 and "Подбор индекса" up to index 1,000 (goal: at most 1.5
//    runs);
//  - the bands at the 200 samples of the series curve, for the series page's repaint.
// Real time, all cores unless an argument says otherwise.

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "BenchTables.h"
#include "engine/AproxExplore01.h"
#include "engine/AproxJob01.h"
#include "engine/FitReport01.h"
#include "engine/IndexExplorer01.h"
#include "engine/Workers01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;

constexpr int Points = 65535;
constexpr std::uint8_t LeastSquaresIndex = 20;
constexpr std::uint16_t FourierIndex = 1000;
constexpr int CurveSamples = 200;

const std::vector<TPointXY>& Table() {
    static const std::vector<TPointXY> table = BenchTables::MakeTable(Points, -2, 7);
    return table;
}

AproxJob01::TJob Job(std::int16_t methodKind) {
    AproxJob01::TJob job;
    job.Method = *AproxMethods01::MethodOf(methodKind, methodKind == 2 ? 101 : 1);
    job.NExp = LeastSquaresIndex;
    job.NMax = FourierIndex;
    job.Table = Table();
    job.CurveSamples = CurveSamples;
    return job;
}

// The worker threads of a benchmark: argument 1, 0 for the cores of the machine.
class TThreads {
public:
    explicit TThreads(benchmark::State& state) : state_(state) {
        Workers01::SetThreadCount(static_cast<int>(state.range(1)));
    }
    ~TThreads() {
        state_.counters["threads"] = Workers01::ThreadCount();
        Workers01::SetThreadCount(0);
    }

private:
    benchmark::State& state_;
};

// One run as the window starts it: coefficients, statistics and, for least squares, the
// accuracy check beside them. Arguments: the method kind, the threads.
void BM_Run(benchmark::State& state) {
    const TThreads threads(state);
    const AproxJob01::TJob job = Job(static_cast<std::int16_t>(state.range(0)));
    for (auto _ : state) {
        Workers01::TRunControl control;
        const AproxJob01::TOutcome outcome = AproxJob01::Compute(job, control);
        benchmark::DoNotOptimize(outcome.Statistics->Stat.AproxArea);
    }
}

// The report of a least-squares run of index 20, with what the run has at hand: the
// factorisation of its accuracy check and the errors of its statistics.
struct TLeastSquaresRun {
    FitReport01::TLeastSquaresSolution Solution;
    std::vector<double> Errors;

    explicit TLeastSquaresRun(AproxAccuracy01::TSolution solution) {
        Solution = FitReport01::SolveLeastSquares(
            Table(), 1, LeastSquaresIndex, LeastSquares01::TWeights::HalfAtEnds, solution, nullptr);
        const FitReport01::TFitReport report =
            FitReport01::ReportLeastSquares(Table(), *Solution.Factorisation, Solution.Coeffs);
        Errors = report.Residuals;
    }
};

void BM_ReportOfARun(benchmark::State& state) {
    const TLeastSquaresRun run(AproxAccuracy01::TSolution::NormalEquations);
    for (auto _ : state) {
        const FitReport01::TFitReport report = FitReport01::ReportLeastSquares(
            Table(), *run.Solution.Factorisation, run.Solution.Coeffs, &run.Errors);
        benchmark::DoNotOptimize(report.Goodness.Bic.Value);
    }
}

// The same report forming the errors itself.
void BM_ReportFormingTheErrors(benchmark::State& state) {
    const TLeastSquaresRun run(AproxAccuracy01::TSolution::NormalEquations);
    for (auto _ : state) {
        const FitReport01::TFitReport report = FitReport01::ReportLeastSquares(
            Table(), *run.Solution.Factorisation, run.Solution.Coeffs);
        benchmark::DoNotOptimize(report.Goodness.Bic.Value);
    }
}

// The bands at the samples of the series curve, and the errors for the residual page.
void BM_BandsAndResiduals(benchmark::State& state) {
    const TLeastSquaresRun run(AproxAccuracy01::TSolution::NormalEquations);
    const FitReport01::TFitReport report = FitReport01::ReportLeastSquares(
        Table(), *run.Solution.Factorisation, run.Solution.Coeffs, &run.Errors);
    std::vector<double> xs;
    const double step = (Table().back().X - Table().front().X) / CurveSamples;
    for (int i = 0; i < CurveSamples; ++i) xs.push_back(Table().front().X + step * i);
    for (auto _ : state) {
        const std::vector<FitReport01::TBandWidths> bands = FitReport01::CalcBands(report, xs);
        std::vector<TPointXY> residuals(Table().size());
        for (std::size_t i = 0; i < residuals.size(); ++i) {
            residuals[i] = {Table()[i].X, report.Residuals[i]};
        }
        benchmark::DoNotOptimize(bands.data());
        benchmark::DoNotOptimize(residuals.data());
    }
}

// "Подбор индекса" of the method row, over and over, as the command makes it: the checks before
// it, the fits of every index with their figures, and the suggestion.
void Explore(benchmark::State& state, int methodRow, std::int32_t maxIndex,
             AproxAccuracy01::TSolution solution) {
    AproxExplore01::TExploreRequest request;
    request.Table = Table();
    request.Method = *AproxMethods01::MethodAt(methodRow);
    request.MaxIndex = maxIndex;
    request.Options.Solution = solution;
    for (auto _ : state) {
        const AproxExplore01::TPreparation preparation = AproxExplore01::Prepare(request);
        if (preparation.Step != AproxExplore01::TPreparationStep::Ready) {
            state.SkipWithError("the exploration was refused");
            return;
        }
        Workers01::TRunControl control;
        control.AddTotal(
            IndexExplorer01::WorkUnits(AproxExplore01::ExplorerRequest(request, preparation)));
        const AproxExplore01::TExplored explored =
            AproxExplore01::Explore(request, preparation, &control);
        const IndexExplorer01::TSuggestion suggestion =
            IndexExplorer01::Suggest(explored.Exploration, std::nullopt);
        benchmark::DoNotOptimize(explored.Exploration.Rows.data());
        benchmark::DoNotOptimize(suggestion.Index);
    }
}

// Every index 0..20 with its digits. Arguments: 0 normal equations, 1 the accurate solution;
// the threads.
void BM_ExploreLeastSquares(benchmark::State& state) {
    const TThreads threads(state);
    Explore(state, 0, LeastSquaresIndex,
            state.range(0) == 0 ? AproxAccuracy01::TSolution::NormalEquations
                                : AproxAccuracy01::TSolution::Accurate);
}

// Every index 0..1,000; argument 1: the threads.
void BM_ExploreFourier(benchmark::State& state) {
    const TThreads threads(state);
    Explore(state, 4, FourierIndex, AproxAccuracy01::TSolution::NormalEquations);
}

}  // namespace

BENCHMARK(BM_Run)->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportOfARun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReportFormingTheErrors)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandsAndResiduals)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExploreLeastSquares)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Run)->Args({2, 0})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExploreFourier)->Args({0, 0})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
