// Loading and importing tables at the point limit: a clean .tf1 file, one written under the
// other decimal separator (a value error, with its journal line, for every value), and a
// tab-separated text file.

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include "common/NumberText.h"
#include "common/SharedTypes.h"
#include "journal/Report01.h"
#include "platform/Regional.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace {

struct TFileControls {
    QWidget Window;
    QLineEdit* Desc = new QLineEdit(&Window);
    Platform::TStringGrid* Grid = new Platform::TStringGrid(&Window);
    Platform::TStaticText* Indicator = new Platform::TStaticText(&Window);
    QPlainTextEdit* Journal = new QPlainTextEdit(&Window);
    QLabel* Panel = new QLabel(&Window);
    QTemporaryDir Folder;

    TFileControls() {
        Platform::SetRegionalSettings(
            {QLatin1Char(','), QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")});
        MainData::InitWorkspace();
        MainData::BindWorkspace(new QComboBox(&Window), Grid, new Platform::TStringGrid(&Window),
                                new Platform::TStaticText(&Window), new QTreeWidget(&Window));
        Report01::BindJournal(Journal, Panel);
        GridEditor01::BindGridEditor(&Window, Desc, Grid, Indicator);
        Journal->setLineWrapMode(QPlainTextEdit::NoWrap);
        Window.resize(800, 600);
        Window.show();
    }
    ~TFileControls() { Platform::SetRegionalSettings(Platform::SystemRegionalSettings()); }

    // A .tf1 file of the largest table, with fractional values written under `separator`.
    QString WriteTableFile(const QString& name, QChar separator) {
        QStringList lines{QStringLiteral("PROGRAMM=TABLIX02"), QStringLiteral("PROJECT=bench")};
        for (int n = 0; n < Common::MaxTabFunPoints; ++n) {
            const QString x = Common::NumberToText(n * 0.137 + 1e-9).replace(',', separator);
            const QString y = Common::NumberToText(-n * 2.71828).replace(',', separator);
            lines.append(QStringLiteral("X%1=").arg(n) + x);
            lines.append(QStringLiteral("Y%1=").arg(n) + y);
        }
        const QString path = Folder.filePath(name);
        Platform::WriteTextLines(path, lines);
        return path;
    }

    void Load(const QString& path) {
        Report01::OpenJournal();
        GridEditor01::OpenFileName = path;
        GridEditor01::LoadTabFunTF1(Grid);
        QCoreApplication::processEvents();  // the journal view takes the new lines
    }
};

// Loads a file of the largest table written with the given decimal separator, again and again.
void LoadRepeatedly(benchmark::State& state, const QString& name, QChar separator) {
    TFileControls controls;
    const QString path = controls.WriteTableFile(name, separator);
    for (auto _ : state) {
        state.PauseTiming();
        GridEditor01::NewTabFun(QString());
        state.ResumeTiming();
        controls.Load(path);
    }
    state.SetItemsProcessed(state.iterations() * Common::MaxTabFunPoints);
}

void BM_LoadTabFunTF1(benchmark::State& state) {
    LoadRepeatedly(state, QStringLiteral("clean.tf1"), QLatin1Char(','));
}
BENCHMARK(BM_LoadTabFunTF1)->Unit(benchmark::kMillisecond);

// Every value is an error and writes its event line to the journal.
void BM_LoadTabFunTF1_OtherSeparator(benchmark::State& state) {
    LoadRepeatedly(state, QStringLiteral("other.tf1"), QLatin1Char('.'));
}
BENCHMARK(BM_LoadTabFunTF1_OtherSeparator)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ImportTabFunText(benchmark::State& state) {
    TFileControls controls;
    QStringList lines;
    for (int n = 0; n < Common::MaxTabFunPoints; ++n) {
        lines.append(Common::NumberToText(n * 0.137) + QLatin1Char('\t') +
                     Common::NumberToText(-n * 2.71828));
    }
    const QString path = controls.Folder.filePath(QStringLiteral("points.txt"));
    Platform::WriteTextLines(path, lines);
    for (auto _ : state) {
        state.PauseTiming();
        Report01::OpenJournal();
        GridEditor01::NewTabFun(ImportDialog01::ImportedTableDescription);
        state.ResumeTiming();
        ImportDialog01::ImportTabFunText(path);
        GridEditor01::TabFunToGrid();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * Common::MaxTabFunPoints);
}
BENCHMARK(BM_ImportTabFunText)->Unit(benchmark::kMillisecond);

}  // namespace
