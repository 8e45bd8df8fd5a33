#include "app/Application.h"

#include <QApplication>
#include <QFileInfo>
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

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    bool optionsEnd = false;
    for (const QString& argument : arguments) {
        if (!optionsEnd && argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd &&
                   (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            line.Help = true;
        } else if (!optionsEnd &&
                   (argument == QLatin1String("-v") || argument == QLatin1String("--version"))) {
            line.Version = true;
        } else if (!optionsEnd && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            if (line.Error.isEmpty())
                line.Error = QStringLiteral("неизвестный параметр ") + argument;
        } else if (line.File.isEmpty()) {
            line.File = argument;
        } else if (line.Error.isEmpty()) {
            line.Error = QStringLiteral("программа открывает только один файл");
        }
    }
    return line;
}

QString HelpText() {
    return QStringLiteral(
        "Использование: tablix [ФАЙЛ]\n"
        "Табликс: аппроксимация таблично заданной функции степенным рядом или рядом Фурье.\n"
        "\n"
        "  ФАЙЛ           таблица (.tf1), загружаемая при запуске, как командой\n"
        "                 «Загрузить (Open)», или текстовый файл (.txt, .dat, .csv,\n"
        "                 .tsv, .prn), открываемый в окне импорта\n"
        "  -h, --help     показать эту справку и выйти\n"
        "  -v, --version  показать версию программы и выйти\n");
}

QString VersionText() {
    return QStringLiteral("Табликс (tablix) ") + QStringLiteral(TABLIX_VERSION) + QLatin1Char('\n');
}

void CreateForms(QWidget* mainForm) {
    ImportDialog01::CreateImportDialog(mainForm);
    About::CreateAboutBox(mainForm);
}

int Run(int argc, char* argv[]) {
    // The help and the version need no display: they are answered before anything else. The
    // rest of the line is read once the toolkit has taken its own options out of it.
    QStringList given;
    for (int i = 1; i < argc; ++i) given.append(QString::fromLocal8Bit(argv[i]));
    const TCommandLine asked = ParseCommandLine(given);
    if (asked.Help || asked.Version) {
        Print(stdout, asked.Help ? HelpText() : VersionText());
        return 0;
    }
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
    // The toolkit has taken its own options (-platform, -style ...) out of the arguments.
    const TCommandLine line = ParseCommandLine(QApplication::arguments().mid(1));
    if (!line.Error.isEmpty()) {
        Print(stderr, QStringLiteral("tablix: ") + line.Error +
                          QStringLiteral("\nСправка: tablix --help\n"));
        return 2;
    }
    Main::TFormMain form;
    CreateForms(&form);
    form.show();
    // A relative name is taken from the folder the program was started in.
    if (!line.File.isEmpty()) form.OpenGivenFile(QFileInfo(line.File).absoluteFilePath());
    return QApplication::exec();
}

}  // namespace Application
