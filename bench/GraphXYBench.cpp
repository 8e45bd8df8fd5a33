// A plot of the largest table: 65,535 markers, and a curve through as many points.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <cmath>
#include <vector>

#include "common/SharedTypes.h"
#include "plot/GraphXYv02.h"

namespace {

// X rises in steps of 0.01, so the table is already sorted; with 65,535 points it ends at 65534 /
// 100 = 655.34, about 104 periods of the sine.
std::vector<Common::TPointXY> LargestTable() {
    std::vector<Common::TPointXY> points(Common::MaxTabFunPoints);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = static_cast<double>(i) / 100.0;
        points[i] = {x, std::sin(x)};
    }
    return points;
}

void BM_PaintPointXYLargestTable(benchmark::State& state) {
    const auto points = LargestTable();
    QWidget panel;
    panel.resize(763, 449);
    // Declared after the panel, so it is destroyed first, while the panel it was set up on still
    // exists.
    TGraphXY plot;
    plot.InitOnPanel(&panel, QStringLiteral("Bench"));
    for (auto _ : state) {
        // A fresh picture each time: the plot keeps a record of what it draws.
        state.PauseTiming();
        // Scaling to the whole table happens with the clock stopped, so the time covers the
        // markers and the fetch of the picture.
        plot.FindOptimalScale(points.data(), static_cast<int>(points.size()));
        state.ResumeTiming();
        for (const auto& point : points) {
            plot.PaintPointXY(Common::clBlack, Common::clWhite, point.X, point.Y, 2);
        }
        benchmark::DoNotOptimize(plot.Picture().constBits());
    }
    // Counts points rather than passes, so the reported rate is markers per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(points.size()));
}
BENCHMARK(BM_PaintPointXYLargestTable)->Unit(benchmark::kMillisecond);

void BM_PaintCurveXYLargestTable(benchmark::State& state) {
    const auto points = LargestTable();
    QWidget panel;
    panel.resize(763, 449);
    TGraphXY plot;
    plot.InitOnPanel(&panel, QStringLiteral("Bench"));
    for (auto _ : state) {
        // Clearing stays inside the timed part, unlike the preparation in the marker benchmark, so
        // each pass costs one clear plus one curve.
        plot.ClearGraph();
        plot.PaintCurveXY(points.data(), static_cast<int>(points.size()), Common::clBlue);
        benchmark::DoNotOptimize(plot.Picture().constBits());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(points.size()));
}
BENCHMARK(BM_PaintCurveXYLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace
