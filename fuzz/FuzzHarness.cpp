/*
 * Runs the table editor without a visible window and checks its state after an input. Start builds
 * the application and binds one set of controls that lives until the process ends; it must come
 * before NewSession and the table checks, which use those controls. NewSession then resets the
 * journal, the scripted boxes and the table before each input, since all of them are shared state.
 * The checks compare MainData::TabFun with the grid and end the process through Require at the
 * first mismatch.
 */
#include "FuzzHarness.h"

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/Regional.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace FuzzHarness {

namespace {

QApplication* Application = nullptr;
QWidget* Window = nullptr;
Platform::TStringGrid* PointGrid = nullptr;

}  // namespace

void Start() {
    if (Application) return;
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication holds on to argc and argv for its whole life, so they are static rather than
    // locals of this call.
    static int argc = 1;
    static char name[] = "tablix_fuzz";
    static char* argv[] = {name, nullptr};
    Platform::IgnoreFileSizeSignal();
    Application = new QApplication(argc, argv);
    Platform::Script::Enable();
    // Settings the dialog remembers stay in the temporary folder, out of the user's.
    Platform::UseSettingsFile(QDir::temp().filePath(
        QStringLiteral("tablix_fuzz_%1.conf").arg(QCoreApplication::applicationPid())));
    // The Russian separator: "," in numbers, and "." is no separator.
    Common::SetRegionalSettings(
        {QLatin1Char(','), QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")});

    MainData::InitWorkspace();
    Window = new QWidget();
    auto* desc = new QLineEdit(Window);
    PointGrid = new Platform::TStringGrid(Window);
    auto* indicator = new Platform::TStaticText(Window);
    auto* journal = new QPlainTextEdit(Window);
    auto* panel = new QLabel(Window);
    // The workspace and the editor get the same point grid, the one CheckTable later compares with
    // TabFun.
    MainData::BindWorkspace(new QComboBox(Window), PointGrid, new Platform::TStringGrid(Window),
                            new Platform::TStaticText(Window), new QTreeWidget(Window));
    Report01::BindJournal(journal, panel);
    // The window stays hidden: what is fuzzed is the reading, not the painting.
    GridEditor01::BindGridEditor(Window, desc, PointGrid, indicator);
}

Platform::TStringGrid* Grid() {
    return PointGrid;
}

void NewSession() {
    // What the event loop would have done between two commands (the widgets post events to
    // themselves; without it they pile up).
    QApplication::processEvents();
    // The import target counts the boxes shown, so those of an earlier input must be cleared
    // first.
    Platform::Script::Reset();
    Report01::OpenJournal();
    GridEditor01::NewTabFun(GridEditor01::NewTableDescription);
}

QString WriteScratchFile(const QByteArray& bytes, const char* suffix) {
    // The process number keeps parallel runs apart; within one process, a later write with the
    // same suffix replaces the earlier file.
    const QString path = QDir::tempPath() + QStringLiteral("/tablix_fuzz_%1%2")
                                                .arg(static_cast<qlonglong>(getpid()))
                                                .arg(QLatin1String(suffix));
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file not writable");
    Require(file.write(bytes) == bytes.size(), "scratch file not written");
    // The file closes as it goes out of scope, which flushes the bytes before the caller opens the
    // path.
    return path;
}

void CheckTableKept() {
    Require(MainData::TabFun.size() == 3 && MainData::TabFun[2].X == 3.0,
            "a refused file changed the table");
    Require(MainData::TabFunFileName.isEmpty(), "a refused file named the table");
}

void CheckTable() {
    const std::vector<Common::TPointXY>& points = MainData::TabFun;
    Require(points.size() >= 3, "fewer than 3 points");
    Require(points.size() <= static_cast<std::size_t>(Common::MaxTabFunPoints),
            "more points than a table holds");
    for (const Common::TPointXY& point : points) {
        Require(std::isfinite(point.X) && std::isfinite(point.Y), "a value that is not finite");
    }
    // The extra row is the header, so point i stands in row i + 1.
    Require(PointGrid->RowCount() == static_cast<int>(points.size()) + 1,
            "the grid does not show the table");
    // "ERR[" + the quoted text + "]".
    const int longest = GridEditor01::MaxQuotedTextLength + 3 + 5;
    for (int row = 1; row < PointGrid->RowCount(); ++row) {
        // The number, with the mark of a point left out of the fit.
        Require(PointGrid->Cell(0, row) == GridEditor01::PointNumberText(row - 1),
                "a row without its number");
        for (int col = 1; col <= 2; ++col) {
            Require(PointGrid->Cell(col, row).size() <= longest, "a cell quotes too much");
        }
    }
}

bool SamePoints(const std::vector<Common::TPointXY>& a, const std::vector<Common::TPointXY>& b) {
    // Comparing bytes tells 0.0 from -0.0 and accepts equal NaN patterns, which == would not;
    // empty vectors skip memcmp because their data may be null.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Common::TPointXY)) == 0);
}

bool Close(double written, double read) {
    // The tolerance is relative: 100 may differ by about 1e-12, while a written 0 matches only 0.
    return written == read || std::fabs(written - read) <= 1e-14 * std::fabs(written);
}

void Require(bool condition, const char* message) {
    if (condition) return;
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", message);
    // Abort raises a signal that the fuzzer records as a crash, keeping the input; unlike assert,
    // it also works with NDEBUG.
    std::abort();
}

}  // namespace FuzzHarness
