#include "app/Application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "app/About.h"
#include "app/Main.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "table/ImportDialog01.h"

namespace Application {

namespace {

bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

void CreateForms(QWidget* mainForm) {
    ImportDialog01::CreateImportDialog(mainForm);
    About::CreateAboutBox(mainForm);
}

int Run(int argc, char* argv[]) {
    if (!HasDisplay()) {
        // The program as it was started: build/release/tablix in the source tree, tablix
        // when installed.
        std::fprintf(
            stderr,
            "Табликс: не найден графический дисплей (переменные DISPLAY и WAYLAND_DISPLAY пусты).\n"
            "Запустите программу в графическом сеансе или под виртуальным дисплеем:\n"
            "    xvfb-run -a %s\n",
            argc > 0 ? argv[0] : "tablix");
        return 2;
    }
    Platform::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    QApplication::setApplicationName(Platform::ApplicationTitle());
    // Ties the window to the installed menu entry tablix.desktop (its icon in the task bar).
    QApplication::setDesktopFileName(QStringLiteral("tablix"));
    // The window is laid out for 800 x 600 with many texts side by side: a compact font.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // The toolkit's own texts (dialog buttons, default dialog titles) in Russian.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&toolkitTexts);
    }
    Main::TFormMain form;
    CreateForms(&form);
    form.show();
    return QApplication::exec();
}

}  // namespace Application
