// Loading and importing tables at the point limit: a clean .tf1 file, one written under the
// other decimal separator (every value read a second time with that separator), the same table
// as a project file (.tfp; also with a sigma at every point and some points left out), a
// tab-separated text file and one of blank-separated columns. Also a small table whose
// description line is 50 MB long, against the same table with a short description: time and
// the memory the load takes at its peak. And a paste of 100 MB, refused.

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <functional>

#include "common/NumberText.h"
#include "common/Regional.h"
#include "common/SharedTypes.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/ProjectFile01.h"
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
        Common::SetRegionalSettings(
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
    ~TFileControls() { Common::SetRegionalSettings(Common::SystemRegionalSettings()); }

    // Point n of the largest table the files hold.
    static Common::TPointXY Point(int n) { return {n * 0.137 + 1e-9, -n * 2.71828}; }

    // A .tf1 file of the largest table, with fractional values written under `separator`.
    QString WriteTableFile(const QString& name, QChar separator) {
        QStringList lines{QStringLiteral("PROGRAMM=TABLIX02"), QStringLiteral("PROJECT=bench")};
        for (int n = 0; n < Common::MaxTabFunPoints; ++n) {
            const QString x = Common::NumberToText(Point(n).X).replace(',', separator);
            const QString y = Common::NumberToText(Point(n).Y).replace(',', separator);
            lines.append(QStringLiteral("X%1=").arg(n) + x);
            lines.append(QStringLiteral("Y%1=").arg(n) + y);
        }
        const QString path = Folder.filePath(name);
        Platform::WriteTextLines(path, lines);
        return path;
    }

    // The same table as a project; with sigma, every point has one and every tenth is left out.
    QString WriteProjectFile(const QString& name, bool sigma) {
        ProjectFile01::TProject project;
        project.Description = QStringLiteral("bench");
        for (int n = 0; n < Common::MaxTabFunPoints; ++n) {
            project.Points.push_back(Point(n));
            if (!sigma) continue;
            project.Sigmas.push_back(0.01 + n * 1e-7);
            project.Excluded.push_back(n % 10 == 0 ? 1 : 0);
        }
        const QString path = Folder.filePath(name);
        Platform::WriteBinaryFile(path, ProjectFile01::ProjectBytes(project));
        return path;
    }

    void Load(const QString& path) {
        Report01::OpenJournal();
        GridEditor01::OpenFileName = path;
        if (ProjectFile01::IsProjectFile(path)) {
            GridEditor01::LoadProjectTFP(Grid);
        } else {
            GridEditor01::LoadTabFunTF1(Grid);
        }
        QCoreApplication::processEvents();  // the journal view takes the new lines
    }
};

// The resident memory of the process in MB: now, and at its peak since the peak was last reset.
double ResidentMB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0.0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                       .trimmed()
                       .split(' ')[0]
                       .toDouble() /
                   1024.0;
        }
    }
    return 0.0;
}
void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Loads the file of the largest table that write gives, again and again.
void LoadRepeatedly(benchmark::State& state,
                    const std::function<QString(TFileControls&)>& write) {
    TFileControls controls;
    const QString path = write(controls);
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        GridEditor01::NewTabFun(QString());
        QCoreApplication::processEvents();
        const double before = ResidentMB("VmRSS:");
        ResetPeakResident();
        state.ResumeTiming();
        controls.Load(path);
        state.PauseTiming();
        peak = std::max(peak, ResidentMB("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Common::MaxTabFunPoints);
    state.counters["PeakGrowth_MB"] = peak;
}

// Loads a file of the largest table written with the given decimal separator, again and again.
void LoadRepeatedly(benchmark::State& state, const QString& name, QChar separator) {
    LoadRepeatedly(state, [&](TFileControls& controls) {
        return controls.WriteTableFile(name, separator);
    });
}

void BM_LoadTabFunTF1(benchmark::State& state) {
    LoadRepeatedly(state, QStringLiteral("clean.tf1"), QLatin1Char(','));
}
BENCHMARK(BM_LoadTabFunTF1)->Unit(benchmark::kMillisecond);

// The same table as a project file: at most twice the time of the .tf1 file.
void BM_LoadProjectTFP(benchmark::State& state) {
    LoadRepeatedly(state, [](TFileControls& controls) {
        return controls.WriteProjectFile(QStringLiteral("clean.tfp"), false);
    });
}
BENCHMARK(BM_LoadProjectTFP)->Unit(benchmark::kMillisecond);

void BM_LoadProjectTFP_SigmaAndExcluded(benchmark::State& state) {
    LoadRepeatedly(state, [](TFileControls& controls) {
        return controls.WriteProjectFile(QStringLiteral("sigma.tfp"), true);
    });
}
BENCHMARK(BM_LoadProjectTFP_SigmaAndExcluded)->Unit(benchmark::kMillisecond);

// The reading alone, bytes to points, without the window.
void BM_ReadProject(benchmark::State& state) {
    TFileControls controls;
    const QByteArray bytes =
        Platform::ReadFileBytes(controls.WriteProjectFile(QStringLiteral("read.tfp"), false));
    for (auto _ : state) benchmark::DoNotOptimize(ProjectFile01::ReadProject(bytes));
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

// Every value fails with the regional separator and is read again with the other one.
void BM_LoadTabFunTF1_OtherSeparator(benchmark::State& state) {
    LoadRepeatedly(state, QStringLiteral("other.tf1"), QLatin1Char('.'));
}
BENCHMARK(BM_LoadTabFunTF1_OtherSeparator)->Unit(benchmark::kMillisecond)->Iterations(2);

// A table of three points whose description has the given length, loaded again and again. The
// counters give the resident memory before the load and how far the load raised it at its peak.
void LoadWithDescription(benchmark::State& state, qsizetype length) {
    TFileControls controls;
    const QString path = controls.Folder.filePath(QStringLiteral("description.tf1"));
    Platform::WriteTextLines(
        path, {QStringLiteral("PROGRAMM=TABLIX02"),
               QStringLiteral("PROJECT=") + QString(length, QLatin1Char('d')),
               QStringLiteral("X0=1"), QStringLiteral("Y0=2"), QStringLiteral("X1=3"),
               QStringLiteral("Y1=4"), QStringLiteral("X2=5"), QStringLiteral("Y2=6")});
    double before = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        GridEditor01::NewTabFun(QString());
        QCoreApplication::processEvents();
        before = ResidentMB("VmRSS:");
        ResetPeakResident();
        state.ResumeTiming();
        controls.Load(path);
        QCoreApplication::processEvents();  // the description box lays out its text
        state.PauseTiming();
        peak = std::max(peak, ResidentMB("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["RSS_MB"] = before;
    state.counters["PeakGrowth_MB"] = peak;
    state.counters["DescriptionChars"] = static_cast<double>(controls.Desc->text().size());
}

void BM_LoadTabFunTF1_ShortDescription(benchmark::State& state) {
    LoadWithDescription(state, 100);
}
BENCHMARK(BM_LoadTabFunTF1_ShortDescription)->Unit(benchmark::kMillisecond);

void BM_LoadTabFunTF1_50MBDescription(benchmark::State& state) {
    LoadWithDescription(state, 50 * 1000 * 1000);
}
BENCHMARK(BM_LoadTabFunTF1_50MBDescription)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// The import of the largest table from blank-separated columns as NIST StRD data files, gnuplot
// and numpy.savetxt write them: lines of text first, then "y x" right-aligned in columns of
// blanks, read with X from column 2 and Y from column 1. The time runs from the file to the grid.
void BM_ImportTabFunText_Blanks(benchmark::State& state) {
    TFileControls controls;
    ImportDialog01::CreateImportDialog(&controls.Window);
    ImportDialog01::OKBottomDlg->SetLayout({ImportDialog01::BlanksItem, QString(), 2, 1});
    QStringList lines{QStringLiteral("Probe data"), QStringLiteral("Data:       y          x")};
    for (int n = 0; lines.size() < Common::MaxTabFunPoints + 2; ++n) {
        lines.append(QStringLiteral("%1 %2")
                         .arg(QString::number(-n * 2.71828, 'g', 15), 24)
                         .arg(QString::number(n * 0.137, 'g', 15), 24));
    }
    const QString path = controls.Folder.filePath(QStringLiteral("blanks.txt"));
    Platform::WriteTextLines(path, lines);
    for (auto _ : state) {
        state.PauseTiming();
        Report01::OpenJournal();
        GridEditor01::NewTabFun(QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        ImportDialog01::ImportChosenFile(path);
        QCoreApplication::processEvents();
    }
    if (MainData::TabFun.size() != static_cast<std::size_t>(Common::MaxTabFunPoints))
        state.SkipWithError("the file did not give the largest table");
    state.SetItemsProcessed(state.iterations() * Common::MaxTabFunPoints);
    state.counters["FileMB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImportTabFunText_Blanks)->Unit(benchmark::kMillisecond);

// A clipboard of 100 MB of valid lines pasted into a small table: far more points than a table
// holds, so the paste is refused. The time and how far the paste raises the memory at its peak
// (the clipboard's own text stands before it starts).
void BM_PasteTabFunPoints_100MB(benchmark::State& state) {
    TFileControls controls;
    const QString line = QStringLiteral("12345,678\t-0,000123456\r\n");
    QString text;
    text.reserve(100 * 1000 * 1000 + line.size());
    while (text.size() < 100 * 1000 * 1000) text += line;
    Platform::SetClipboardText(text);
    text.clear();
    text.squeeze();
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Report01::OpenJournal();
        GridEditor01::NewTabFun(QString());
        QCoreApplication::processEvents();
        const double before = ResidentMB("VmRSS:");
        ResetPeakResident();
        state.ResumeTiming();
        GridEditor01::PasteTabFunPoints(0);
        state.PauseTiming();
        peak = std::max(peak, ResidentMB("VmHWM:") - before);
        state.ResumeTiming();
    }
    if (MainData::TabFun.size() != 3) state.SkipWithError("the paste was not refused");
    state.counters["PeakGrowth_MB"] = peak;
}
BENCHMARK(BM_PasteTabFunPoints_100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
