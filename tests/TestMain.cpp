// Test entry: a QApplication on the offscreen platform, every modal box and dialog scripted.

#include <QApplication>
#include <cstdlib>

#include "platform/Dialogs.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    Platform::Script::Enable();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
