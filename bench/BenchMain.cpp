// Benchmark entry: a QApplication on the offscreen platform (plots need fonts and widgets), every
// modal box scripted so that nothing waits for a user.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/Dialogs.h"
#include "platform/Settings.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    Platform::Script::Enable();
    QTemporaryDir settingsDir;
    Platform::UseSettingsFile(settingsDir.filePath(QStringLiteral("tablix.conf")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
