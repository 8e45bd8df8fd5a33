// Points left out of the fit: toggling one point of the largest table, with the grid and both
// plot pages drawn again; and a run with 1,000 points left out against the same run on the
// table without them.

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QWidget>
#include <vector>

#include "BenchPlots.h"
#include "BenchTables.h"
#include "app/FitPointsView.h"
#include "common/SharedTypes.h"
#include "engine/AproxRun01.h"
#include "engine/FitPoints01.h"
#include "engine/LeastSquares01.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

// The editor with the largest table, the series and residual pages, and the result of a run
// of a cubic standing.
struct TFullWindow {
    QWidget Window;
    QLineEdit* Desc = new QLineEdit(&Window);
    Platform::TStringGrid* Grid = new Platform::TStringGrid(&Window);
    Platform::TStaticText* Indicator = new Platform::TStaticText(&Window);
    QWidget Panel;
    QWidget Spare;
    QWidget ResidPanel;

    TFullWindow() {
        MainData::InitWorkspace();
        GridEditor01::BindGridEditor(&Window, Desc, Grid, Indicator);
        Grid->resize(300, 500);
        Window.show();
        MainData::TabFun = BenchTables::MakeTable(Common::MaxTabFunPoints, 0.0, 10.0);
        GridEditor01::TabFunToGrid();
        BenchPlots::CreatePlots(Panel, Spare, ResidPanel);
        ResidPanel.show();
        MainData::PowerCoeffs = {0.5, -0.2, 0.03, -0.001};
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 1;
        for (const Common::TPointXY& p : MainData::TabFun) {
            MainData::ErrorFun.push_back(
                {p.X, p.Y - LeastSquares01::CalcPolinom(1, MainData::PowerCoeffs, p.X)});
        }
        GridEditor01::SetFitPointsObserver(
            [](const std::vector<int>* changed) { FitPointsView::ShowFitPointsChanged(changed); });
        // The pages as a run leaves them.
        FitPointsView::ShowFitPointsOnPlots();
        ShowGraph01::DrawPendingResiduals();
    }
    ~TFullWindow() {
        GridEditor01::SetFitPointsObserver({});
        ShowGraph01::FreeGraphs();
        MainData::InitWorkspace();
    }
};

// One click's work: the mark, its step in the history, the grid row, and the point drawn
// again on both pages, hollow or filled.
void BM_TogglePointOfFullTable(benchmark::State& state) {
    TFullWindow window;
    int point = 0;
    for (auto _ : state) {
        GridEditor01::TogglePoints({point});
        window.Grid->viewport()->repaint();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
        point = (point + 7919) % Common::MaxTabFunPoints;
    }
}
BENCHMARK(BM_TogglePointOfFullTable)->Unit(benchmark::kMillisecond);

// The run of a least-squares cubic on the largest table with every 61st point left out (1,000
// in all), as the window makes it: the points in the fit picked, the run, the report's list and
// the curve over the whole table.
struct TRunTables {
    std::vector<Common::TPointXY> Table = BenchTables::MakeTable(61000, 0.0, 10.0);
    std::vector<char> Marks = std::vector<char>(Table.size(), 0);
    std::vector<Common::TPointXY> Kept;

    TRunTables() {
        for (std::size_t i = 30; i < Table.size(); i += 61) Marks[i] = 1;
        Kept = FitPoints01::Select(Table, Marks, {}).Points;
    }

    static AproxRun01::TRunResult Run(const std::vector<Common::TPointXY>& points) {
        AproxRun01::TRunRequest request;
        request.Table = points;
        request.Method = AproxMethods01::TMethod::PowerX;
        request.Index = 3;
        return AproxRun01::Run(request, {});
    }
};

void BM_RunWithPointsLeftOut(benchmark::State& state) {
    const TRunTables tables;
    for (auto _ : state) {
        const FitPoints01::TFitSelection selection =
            FitPoints01::Select(tables.Table, tables.Marks, {});
        AproxRun01::TRunResult result = TRunTables::Run(selection.Points);
        FitPoints01::CompleteRun(result, tables.Table, selection);
        benchmark::DoNotOptimize(result.FitJournal.data());
    }
    state.counters["left_out"] = static_cast<double>(tables.Table.size() - tables.Kept.size());
}
BENCHMARK(BM_RunWithPointsLeftOut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunOnTableWithoutThem(benchmark::State& state) {
    const TRunTables tables;
    for (auto _ : state) {
        AproxRun01::TRunResult result = TRunTables::Run(tables.Kept);
        benchmark::DoNotOptimize(result.FitJournal.data());
    }
}
BENCHMARK(BM_RunOnTableWithoutThem)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The parts the points left out add to a run: picking the points in the fit, and the report's
// list with the curve over the whole table.
void BM_SelectPointsInFit(benchmark::State& state) {
    const TRunTables tables;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FitPoints01::Select(tables.Table, tables.Marks, {}).Points.data());
    }
}
BENCHMARK(BM_SelectPointsInFit)->Unit(benchmark::kMillisecond);

void BM_CompleteRunWithPointsLeftOut(benchmark::State& state) {
    const TRunTables tables;
    const FitPoints01::TFitSelection selection =
        FitPoints01::Select(tables.Table, tables.Marks, {});
    const AproxRun01::TRunResult result = TRunTables::Run(selection.Points);
    for (auto _ : state) {
        AproxRun01::TRunResult completed = result;
        FitPoints01::CompleteRun(completed, tables.Table, selection);
        benchmark::DoNotOptimize(completed.FitJournal.data());
    }
}
BENCHMARK(BM_CompleteRunWithPointsLeftOut)->Unit(benchmark::kMillisecond);

}  // namespace
