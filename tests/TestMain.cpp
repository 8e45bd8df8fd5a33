// Test entry: a QApplication on the offscreen platform, every modal box and dialog scripted.

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/TextFiles.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Tests lower the file-size limit to see a write refused.
    Platform::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    Platform::Script::Enable();
    // Nothing a test remembers reaches the user's settings or another test program.
    QTemporaryDir settingsDir;
    Platform::UseSettingsFile(settingsDir.filePath(QStringLiteral("tablix.conf")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
