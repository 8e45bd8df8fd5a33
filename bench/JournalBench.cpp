// The journal under the load of a long operation: one event line per value error of a full table.

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "journal/Report01.h"

namespace {

void BM_JournalEventLines(benchmark::State& state) {
    QPlainTextEdit view;
    QLabel panel;
    view.resize(600, 400);
    view.show();
    Report01::BindJournal(&view, &panel);
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Report01::OpenJournal();
        Report01::AddOperationHead(QStringLiteral("ЗАГРУЗКА ФАЙЛА: bench.tf1"));
        for (int i = 0; i < lines; ++i) {
            Report01::AddEventLine(QStringLiteral("СОБЫТИЕ: Текст [1.5] не является цифрой. "
                                                  "ДЕЙСТВИЕ: Для точки %1 присвоено значение X "
                                                  "равное НОЛЬ.")
                                       .arg(i));
        }
        Report01::AddOperationEnd(QStringLiteral("ОПЕРАЦИЯ ЗАГРУЗКИ ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ"));
        QCoreApplication::processEvents();  // the view takes the lines
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_JournalEventLines)->Arg(131070)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
