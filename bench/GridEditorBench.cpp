// The point grid filled from a table at the point limit, and the sort of such a table.

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "common/SharedTypes.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

struct TEditorControls {
    QWidget Window;
    QLineEdit* Desc = new QLineEdit(&Window);
    Platform::TStringGrid* Grid = new Platform::TStringGrid(&Window);
    Platform::TStaticText* Indicator = new Platform::TStaticText(&Window);

    TEditorControls() {
        MainData::InitWorkspace();
        GridEditor01::BindGridEditor(&Window, Desc, Grid, Indicator);
        Window.show();
    }
};

void FillTable(int count) {
    MainData::TabFun.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Descending X with fractions: long number texts and a full sort.
        MainData::TabFun[static_cast<std::size_t>(i)] = {(count - i) * 0.137, i * 1.0e-3};
    }
}

// From the three-point table to a full one: every row is added and written.
void BM_TabFunToGrid_Grow(benchmark::State& state) {
    TEditorControls controls;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GridEditor01::NewTabFun(QString());
        FillTable(count);
        state.ResumeTiming();
        GridEditor01::TabFunToGrid();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TabFunToGrid_Grow)->Arg(Common::MaxTabFunPoints)->Unit(benchmark::kMillisecond);

// A full grid written again (after an edit command).
void BM_TabFunToGrid_Rewrite(benchmark::State& state) {
    TEditorControls controls;
    const int count = static_cast<int>(state.range(0));
    FillTable(count);
    GridEditor01::TabFunToGrid();
    for (auto _ : state) {
        state.PauseTiming();
        for (Common::TPointXY& point : MainData::TabFun) point.Y += 1.0;
        state.ResumeTiming();
        GridEditor01::TabFunToGrid();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TabFunToGrid_Rewrite)->Arg(Common::MaxTabFunPoints)->Unit(benchmark::kMillisecond);

void BM_SortTabFunByX(benchmark::State& state) {
    TEditorControls controls;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        FillTable(count);
        state.ResumeTiming();
        GridEditor01::SortTabFunByX();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortTabFunByX)->Arg(Common::MaxTabFunPoints)->Unit(benchmark::kMillisecond);

}  // namespace
