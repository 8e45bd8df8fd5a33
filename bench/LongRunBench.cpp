// Long approximation runs as the user starts them: the coefficients and the statistics of a
// Fourier series of 1,000 terms and of a least-squares series of index 20 on 65,535 points.
// Each is measured three ways in the same run: as it ran before the work was spread over
// threads (one thread, the statistics evaluating the series at every point), on one thread
// with the series at the points taken from the coefficient sums, and on all cores. The window
// benchmarks measure, during a long run in the main window, the largest gap between two ticks
// of a 20 ms timer on the main thread, and how soon "Отмена" ends the run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "BenchTables.h"
#include "HeapPeak.h"
#include "app/Application.h"
#include "app/AproxWorkspace01.h"
#include "app/Main.h"
#include "engine/AproxJob01.h"
#include "engine/AproxStatistics01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "engine/Workers01.h"
#include "platform/Dialogs.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;

constexpr int Points = 65535;
constexpr std::uint16_t FourierTerms = 1000;
constexpr std::uint8_t LeastSquaresIndex = 20;

const std::vector<TPointXY>& Table() {
    static const std::vector<TPointXY> table = BenchTables::MakeTable(Points, -2, 7);
    return table;
}

// The run as it was: one thread, the coefficients, then the statistics of the stored series.
void BM_FourierRunBefore(benchmark::State& state) {
    Workers01::SetThreadCount(1);
    MainData::TabFun = Table();
    for (auto _ : state) {
        Fourier01::CalcFourierCoeffs(FourierTerms);
        MainData::LastMethodKind = 2;
        MainData::LastFuncType = 101;
        AproxStatistics01::CalcStatistics(2, 101);
        benchmark::DoNotOptimize(MainData::AproxStat.AproxArea);
    }
    Workers01::SetThreadCount(0);
}

void BM_LeastSquaresRunBefore(benchmark::State& state) {
    Workers01::SetThreadCount(1);
    MainData::TabFun = Table();
    for (auto _ : state) {
        LeastSquares01::TAproxCB block;
        block.PTabFun = &MainData::TabFun;
        block.RqExp = LeastSquaresIndex;
        LeastSquares01::AproxLeastSquares(1, block);
        MainData::PowerCoeffs = block.Coeffs;
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 1;
        AproxStatistics01::CalcStatistics(1, 1);
        benchmark::DoNotOptimize(MainData::AproxStat.AproxArea);
    }
    Workers01::SetThreadCount(0);
}

// The run on worker threads; argument: the number of threads, 0 for the cores. heap_MB: the
// most the run held on the heap at once (its outcome included).
void RunJob(benchmark::State& state, const AproxJob01::TJob& job) {
    Workers01::SetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HeapPeak::Start();
        Workers01::TRunControl control;
        const AproxJob01::TOutcome outcome = AproxJob01::Compute(job, control);
        benchmark::DoNotOptimize(outcome.Statistics->Stat.AproxArea);
        state.counters["heap_MB"] = static_cast<double>(HeapPeak::PeakSinceStart()) / 1e6;
    }
    state.counters["threads"] = Workers01::ThreadCount();
    Workers01::SetThreadCount(0);
}

// The run of the Fourier series (method kind 2) or of the least-squares series of X (kind 1).
AproxJob01::TJob Job(std::int16_t methodKind) {
    AproxJob01::TJob job;
    job.CurveSamples = 200;
    job.Method = *AproxMethods01::MethodOf(methodKind, methodKind == 2 ? 101 : 1);
    job.NMax = FourierTerms;
    job.NExp = LeastSquaresIndex;
    job.Table = Table();
    return job;
}

void BM_FourierRun(benchmark::State& state) {
    RunJob(state, Job(2));
}

void BM_LeastSquaresRun(benchmark::State& state) {
    RunJob(state, Job(1));
}

// The coefficients alone.
void BM_LeastSquaresCoefficients(benchmark::State& state) {
    Workers01::SetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const LeastSquares01::TLeastSquaresOutcome outcome =
            LeastSquares01::ComputeLeastSquares(1, Table(), LeastSquaresIndex, nullptr);
        benchmark::DoNotOptimize(outcome.Coeffs.data());
    }
    state.counters["threads"] = Workers01::ThreadCount();
    Workers01::SetThreadCount(0);
}

// The main window with a long table, the Fourier method and the index.
std::unique_ptr<Main::TFormMain> WindowWithLongRun(const char* index) {
    Platform::Script::Reset();
    auto form = std::make_unique<Main::TFormMain>();
    Application::CreateForms(form.get());
    form->show();
    MainData::TabFun = Table();
    MainData::NeedSortFlag = 0;
    GridEditor01::TabFunToGrid();
    auto* methods = form->findChild<QComboBox*>(QStringLiteral("CBoxAproxSelect"));
    methods->setCurrentIndex(4);
    Q_EMIT methods->activated(4);
    form->findChild<QLineEdit*>(QStringLiteral("EdAproxMaxInd"))->setText(QString::fromUtf8(index));
    return form;
}

void BM_TimerGapDuringLongRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<Main::TFormMain> form = WindowWithLongRun("1000");
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 largestGap = 0;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            largestGap = std::max(largestGap, now - lastTick);
            lastTick = now;
        });
        state.ResumeTiming();
        clock.start();
        timer.start();
        // The timer ticks before the run starts, then during it and for a while after it, when
        // the journal takes the run's lines.
        qint64 runEnded = -1;
        QTimer::singleShot(30, form.get(), [&] {
            form->findChild<QPushButton*>(QStringLiteral("BtnRunAprox"))->click();
            runEnded = clock.elapsed();
        });
        while (runEnded < 0 || clock.elapsed() < runEnded + 200) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        timer.stop();
        state.counters["largest_gap_ms"] = static_cast<double>(largestGap);
    }
}

void BM_CancelLatency(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<Main::TFormMain> form = WindowWithLongRun("1000");
        QElapsedTimer sinceCancel;
        Platform::Script::SetProgressHook([&](QDialog& window) {
            sinceCancel.start();
            window.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
        });
        state.ResumeTiming();
        form->findChild<QPushButton*>(QStringLiteral("BtnRunAprox"))->click();
        state.counters["cancel_ms"] = static_cast<double>(sinceCancel.elapsed());
        Platform::Script::SetProgressHook(nullptr);
    }
}

}  // namespace

BENCHMARK(BM_FourierRunBefore)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_FourierRun)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LeastSquaresRunBefore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeastSquaresRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeastSquaresCoefficients)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TimerGapDuringLongRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CancelLatency)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
