// The table's history at the point limit: what a step of it holds in memory, and the time to
// undo and redo the commands that move the whole table.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QLineEdit>
#include <QUndoStack>
#include <QWidget>

#include "common/SharedTypes.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

struct TEditor {
    QWidget Window;
    QLineEdit* Desc = new QLineEdit(&Window);
    Platform::TStringGrid* Grid = new Platform::TStringGrid(&Window);
    Platform::TStaticText* Indicator = new Platform::TStaticText(&Window);

    explicit TEditor(int count) {
        MainData::InitWorkspace();
        GridEditor01::BindGridEditor(&Window, Desc, Grid, Indicator);
        Window.show();
        MainData::TabFun.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Descending X: the sort moves every point.
            MainData::TabFun[static_cast<std::size_t>(i)] = {(count - i) * 0.137, i * 1.0e-3};
        }
        GridEditor01::TabFunToGrid();
    }
};

// The bytes in use on the heap, large blocks (mapped on their own) included.
std::size_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// Typed values, each a step of its own: the heap the history grows by per step, which must stay
// far below a table (65,535 points are 1 MiB).
void BM_TypedValueStep(benchmark::State& state) {
    TEditor editor(static_cast<int>(state.range(0)));
    constexpr int Steps = 100;
    double perStep = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        GridEditor01::TableHistory()->clear();
        const std::size_t before = HeapInUse();
        state.ResumeTiming();
        for (int i = 0; i < Steps; ++i) {
            GridEditor01::VerifyCellText(editor.Grid, 2, i + 1, QString::number(round * Steps + i));
        }
        state.PauseTiming();
        perStep = static_cast<double>(HeapInUse() - before) / Steps;
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_step"] = perStep;
}
BENCHMARK(BM_TypedValueStep)->Arg(Common::MaxTabFunPoints)->Unit(benchmark::kMicrosecond);

// A point deleted, the deletion undone and redone (each writes the grid again).
void BM_DeleteUndoRedo(benchmark::State& state) {
    TEditor editor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GridEditor01::EditTabFunPoint(u'D', u'C', 0);
        GridEditor01::UndoTableChange();
        GridEditor01::RedoTableChange();
        state.PauseTiming();
        GridEditor01::UndoTableChange();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteUndoRedo)->Arg(Common::MaxTabFunPoints)->Unit(benchmark::kMillisecond);

// The sort undone and redone: the points go back to their places and forth again.
void BM_SortUndoRedo(benchmark::State& state) {
    TEditor editor(static_cast<int>(state.range(0)));
    GridEditor01::SortTabFunByX();
    for (auto _ : state) {
        GridEditor01::UndoTableChange();
        GridEditor01::RedoTableChange();
    }
}
BENCHMARK(BM_SortUndoRedo)->Arg(Common::MaxTabFunPoints)->Unit(benchmark::kMillisecond);

}  // namespace
