// The batch mode, "tablix --run". Many small tables in one process: 200 tables of 50 points take
// at most three times as long as one (the start-up counts once; each further run must be cheap).
// One long least-squares run, 65,535 points at index 20: in the batch mode (its run of a table
// read, as the program makes it) against the same run started with "Аппроксимировать" in the
// window, which also shows its result in the grid, the lists, the plots and the journal. The
// peak memory of a file of far too many lines, on standard input and by name.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include "BenchTables.h"
#include "app/Application.h"
#include "app/Batch01.h"
#include "app/Main.h"
#include "common/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/TableText01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;

// The program beside the benchmarks' own build folder.
QString Program() {
    return QStringLiteral(TABLIX_PROGRAM);
}

// The time a run of the program took: on the clock, and on the processors (user and system
// time of the program and its threads), in milliseconds.
struct TProgramTime {
    double Wall = 0;
    double Processor = 0;
};

double ChildrenProcessorMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

TProgramTime RunProgram(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    const double processorBefore = ChildrenProcessorMs();
    QElapsedTimer clock;
    clock.start();
    program.start(Program(), arguments);
    program.waitForFinished(-1);
    return {static_cast<double>(clock.nsecsElapsed()) / 1e6,
            ChildrenProcessorMs() - processorBefore};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// count .tf1 files of a 50-point table each, in the folder.
QStringList WriteTables(const QTemporaryDir& folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const std::vector<TPointXY> table = BenchTables::MakeTable(50, i, i + 10);
        const QString path = folder.filePath(QStringLiteral("t%1.tf1").arg(i));
        Platform::WriteTextLines(path, TableText01::TF1Lines(table, QStringLiteral("bench")));
        paths.append(path);
    }
    return paths;
}

void BM_BatchTwoHundredTablesAgainstOne(benchmark::State& state) {
    const QTemporaryDir folder;
    const QStringList paths = WriteTables(folder, 200);
    const QStringList run{QStringLiteral("--run"), QStringLiteral("x"), QStringLiteral("5")};
    std::vector<double> oneWall;
    std::vector<double> allWall;
    std::vector<double> oneProcessor;
    std::vector<double> allProcessor;
    for (auto _ : state) {
        const TProgramTime one = RunProgram(run + paths.mid(0, 1));
        const TProgramTime all = RunProgram(run + paths);
        oneWall.push_back(one.Wall);
        allWall.push_back(all.Wall);
        oneProcessor.push_back(one.Processor);
        allProcessor.push_back(all.Processor);
    }
    // Medians: the machine may be busy with other work now and then.
    state.counters["one_table_ms"] = Median(oneWall);
    state.counters["200_tables_ms"] = Median(allWall);
    state.counters["ratio"] = Median(allWall) / Median(oneWall);
    state.counters["cpu_ratio"] = Median(allProcessor) / Median(oneProcessor);
}

constexpr int LongPoints = 65535;
constexpr int LongIndex = 20;

const std::vector<TPointXY>& LongTable() {
    static const std::vector<TPointXY> table = BenchTables::MakeTable(LongPoints, -2, 7);
    return table;
}

// The batch mode's run of a table it has read, and the same run in the window from the press of
// "Аппроксимировать" to its result on screen, one after the other in each round so that both
// meet the same load of the machine.
void BM_LongLeastSquaresRunBatchAgainstWindow(benchmark::State& state) {
    Batch01::TBatchCommand command;
    command.MethodName = QStringLiteral("x");
    command.MethodRow = 0;
    command.Index = LongIndex;

    Platform::Script::Reset();
    auto form = std::make_unique<Main::TFormMain>();
    Application::CreateForms(form.get());
    form->show();
    MainData::TabFun = LongTable();
    MainData::NeedSortFlag = 0;
    GridEditor01::TabFunToGrid();
    auto* methods = form->findChild<QComboBox*>(QStringLiteral("CBoxAproxSelect"));
    methods->setCurrentIndex(0);
    Q_EMIT methods->activated(0);
    form->findChild<QLineEdit*>(QStringLiteral("EdAproxMaxInd"))
        ->setText(QString::number(LongIndex));
    auto* run = form->findChild<QPushButton*>(QStringLiteral("BtnRunAprox"));

    std::vector<double> batch;
    std::vector<double> window;
    QElapsedTimer clock;
    for (auto _ : state) {
        std::vector<TPointXY> table = LongTable();
        Batch01::TFileReport report;
        report.File = QStringLiteral("long.txt");
        clock.start();
        Batch01::RunTable(command, table, report);
        batch.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        // At index 20 this table's coefficients keep no digit: the run closes with errors, in
        // the window too, after all of its work.
        if (!report.Run.HasSeries) state.SkipWithError("the batch's run gave no series");

        clock.start();
        run->click();
        window.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (MainData::LastMethodKind != 1) state.SkipWithError("the window's run gave no series");
    }
    state.counters["batch_ms"] = Median(batch);
    state.counters["window_ms"] = Median(window);
    state.counters["ratio"] = Median(batch) / Median(window);
}

// The whole program on the long table's file: start-up, reading and the run.
void BM_LongLeastSquaresProgram(benchmark::State& state) {
    const QTemporaryDir folder;
    QStringList lines;
    for (const TPointXY& point : LongTable()) {
        lines.append(QString::number(point.X, 'g', 17) + QLatin1Char(' ') +
                     QString::number(point.Y, 'g', 17));
    }
    const QString path = folder.filePath(QStringLiteral("long.txt"));
    Platform::WriteTextLines(path, lines);
    for (auto _ : state) {
        state.SetIterationTime(RunProgram({QStringLiteral("--run"), QStringLiteral("x"),
                                           QString::number(LongIndex), path})
                                   .Wall /
                               1000);
    }
}

// The program's peak memory (resident set, in MB) when it reads the bytes from standard input
// (a pipe, written as fast as the program takes them) or, with a path, from that file.
double PeakMegabytes(const QByteArray& bytes, const QString& path) {
    int pipe[2] = {-1, -1};
    if (path.isEmpty() && ::pipe(pipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (path.isEmpty()) {
        posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[1]);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray program = QFile::encodeName(Program());
    const QByteArray file = path.isEmpty() ? QByteArray("-") : QFile::encodeName(path);
    const char* argv[] = {program.constData(), "--run", "x", "1", file.constData(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (path.isEmpty()) {
        ::close(pipe[0]);
        // The program stops reading at its limit: the rest of the writing then fails.
        for (qsizetype at = 0; spawned == 0 && at < bytes.size();) {
            const ssize_t written = ::write(pipe[1], bytes.constData() + at,
                                            static_cast<std::size_t>(bytes.size() - at));
            if (written <= 0) break;
            at += written;
        }
        ::close(pipe[1]);
    }
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// 60 MB of one-character lines, 30,000,000 of them, far beyond the 2,000,000 lines a file may
// hold: refused at the limit with a bounded memory, on standard input as by name.
void BM_LineLimitPeakMemory(benchmark::State& state) {
    std::signal(SIGPIPE, SIG_IGN);
    QByteArray bytes;
    bytes.reserve(60'000'000);
    for (int i = 0; i < 30'000'000; ++i) bytes.append("1\n", 2);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lines.txt"));
    Platform::WriteBinaryFile(path, bytes);
    std::vector<double> input;
    std::vector<double> named;
    for (auto _ : state) {
        input.push_back(PeakMegabytes(bytes, QString()));
        named.push_back(PeakMegabytes(bytes, path));
    }
    state.counters["stdin_peak_mb"] = Median(input);
    state.counters["file_peak_mb"] = Median(named);
}

}  // namespace

BENCHMARK(BM_LineLimitPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchTwoHundredTablesAgainstOne)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LongLeastSquaresRunBatchAgainstWindow)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LongLeastSquaresProgram)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
