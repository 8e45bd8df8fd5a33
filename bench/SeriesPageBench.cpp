// The series page with the largest table: a 200-sample curve, then 65,535 table points over it.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <cmath>
#include <vector>

#include "BenchTables.h"
#include "common/SharedTypes.h"
#include "plot/ShowGraph01.h"

namespace {

constexpr int CurveSamples = 200;

struct TSeriesPage {
    std::vector<Common::TPointXY> Table =
        BenchTables::MakeTable(Common::MaxTabFunPoints, 0.0, 10.0);
    std::vector<Common::TPointXY> Curve;
    QWidget Panel;
    QWidget Spare;

    TSeriesPage() {
        const double step = (Table.back().X - Table.front().X) / CurveSamples;
        for (int i = 0; i < CurveSamples; ++i) {
            const double x = Table.front().X + step * i;
            Curve.push_back({x, std::sin(3 * x) + 0.1});
        }
        Panel.resize(763, 449);
        Spare.resize(763, 449);
        ShowGraph01::CreateGraphs(&Panel, &Spare, &Spare);
        ShowGraph01::InitGraphControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
    }
    ~TSeriesPage() { ShowGraph01::FreeGraphs(); }

    void Draw() const {
        ShowGraph01::ShowAproxCurve(Curve.data(), CurveSamples);
        ShowGraph01::ShowTabFun(Table.data(), static_cast<int>(Table.size()));
    }
};

// The whole drawing as a run and "Исходные точки" make it on an empty plot.
void BM_PaintSeriesPage(benchmark::State& state) {
    TSeriesPage page;
    for (auto _ : state) {
        ShowGraph01::ClearFuncGraph();
        page.Draw();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
}
BENCHMARK(BM_PaintSeriesPage)->Unit(benchmark::kMillisecond);

// The same picture painted again from the plot's record of it, as a change of the screen's
// pixel density has it painted.
void BM_RepaintSeriesPageFromRecord(benchmark::State& state) {
    TSeriesPage page;
    ShowGraph01::ClearFuncGraph();
    page.Draw();
    for (auto _ : state) {
        ShowGraph01::GraphFunc->PaintFromRecord();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
}
BENCHMARK(BM_RepaintSeriesPageFromRecord)->Unit(benchmark::kMillisecond);

// The same drawing in the report layout: the figure is painted whole once the run's curve and
// once the table's points are drawn, smoothed, with its ticks, legend and a free corner found.
void BM_PaintSeriesPageAsReportFigure(benchmark::State& state) {
    TSeriesPage page;
    ShowGraph01::UseReportLayout(u'F', {true, QStringLiteral("Таблица"), QStringLiteral("X"),
                                        QStringLiteral("Y")});
    for (auto _ : state) {
        ShowGraph01::ClearFuncGraph();
        page.Draw();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
    ShowGraph01::UseReportLayout(u'F', {});
}
BENCHMARK(BM_PaintSeriesPageAsReportFigure)->Unit(benchmark::kMillisecond);

}  // namespace
