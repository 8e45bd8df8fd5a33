/*
 * Takes the program from its command line to the event loop. Run first settles what needs no
 * window: batch calls go to Batch01, and help or version texts are printed at once. After checking
 * for a display it creates the QApplication, which removes the toolkit's options, and parses the
 * remaining arguments a second time. The compact font and the translations are set before the main
 * form and its dialogs are built. A file named on the command line is opened once the form is
 * shown.
 */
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
#include "app/Batch01.h"
#include "app/Main.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "table/ImportDialog01.h"

namespace Application {

namespace {

// Looks at environment variables and does not try to connect. A non-empty QT_QPA_PLATFORM is
// enough by itself, since a platform such as offscreen needs no display. A variable that is set
// but empty counts as not set.
bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

void Print(std::FILE* stream, const QString& text) {
    // The text is converted to the encoding of the user's locale, the counterpart of fromLocal8Bit
    // used for the arguments.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

// Scans the whole list even after a mistake, so Help and Error can both be set: "-x --help"
// records the unknown option and still asks for help. The caller decides which of them counts.
TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    bool optionsEnd = false;
    for (const QString& argument : arguments) {
        // The first "--" ends the options and is itself dropped. After it, "--help" or "-x" is
        // taken as a file name.
        if (!optionsEnd && argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (!optionsEnd &&
                   (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            line.Help = true;
        } else if (!optionsEnd &&
                   (argument == QLatin1String("-v") || argument == QLatin1String("--version"))) {
            line.Version = true;
        } else if (!optionsEnd && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // Keeps the first error; later ones do not replace it.
            if (line.Error.isEmpty())
                line.Error = QStringLiteral("неизвестный параметр ") + argument;
        } else if (line.File.isEmpty()) {
            line.File = argument;
        } else if (line.Error.isEmpty()) {
            // File keeps the first name, but the error makes Run stop before opening it.
            line.Error = QStringLiteral("программа открывает только один файл");
        }
    }
    return line;
}

// Adjacent literals are joined by the compiler, so each line carries its own \n and the column of
// descriptions is aligned by hand with spaces. The options and defaults are repeated here as plain
// text: nothing ties them to the parsing code, so a change there has to be made here too.
QString HelpText() {
    return QStringLiteral(
        "Использование: tablix [ФАЙЛ]\n"
        "               tablix --run МЕТОД ИНДЕКС [ПАРАМЕТРЫ] ФАЙЛ...\n"
        "               tablix --explore МЕТОД [ПАРАМЕТРЫ] ФАЙЛ...\n"
        "Табликс: аппроксимация таблично заданной функции степенным рядом или рядом Фурье.\n"
        "\n"
        "  ФАЙЛ           таблица (.tf1) или проект (.tfp), загружаемые при запуске,\n"
        "                 как командой «Загрузить (Open)», или текстовый файл (.txt,\n"
        "                 .dat, .csv, .tsv, .prn), открываемый в окне импорта\n"
        "  -h, --help     показать эту справку и выйти\n"
        "  -v, --version  показать версию программы и выйти\n"
        "\n"
        "Пакетный режим: без окна и без дисплея, для сценариев.\n"
        "  --run МЕТОД ИНДЕКС ФАЙЛ...\n"
        "                 аппроксимировать таблицу каждого файла, как команда\n"
        "                 «Аппроксимировать»: МЕТОД x, 1/x, exp или ln (степенной ряд\n"
        "                 от X, 1/X, Exp(X), Ln(X) по методу наименьших квадратов)\n"
        "                 или fourier (ряд Фурье), ИНДЕКС - наибольший индекс ряда n\n"
        "                 (индекс, который окно понизило бы, понижается так же).\n"
        "                 Файл .tf1 или .tfp читается, как командой «Загрузить», любой\n"
        "                 другой - как командой «Импортировать»; «-» - стандартный ввод.\n"
        "                 Проект .tfp дает погрешности σ, исключенные точки, диапазон X\n"
        "                 и выбор весов, решения и чтения σ; параметры --weights,\n"
        "                 --solve, --sigma, --exclude и --range заменяют выбор проекта\n"
        "  --explore МЕТОД ФАЙЛ...\n"
        "                 подобрать индекс, как команда «Подбор индекса»: ряд с каждым\n"
        "                 индексом от 0 до наибольшего, таблица ошибок, AIC, BIC и\n"
        "                 предложенный индекс\n"
        "  --max ИНДЕКС   наибольший подбираемый индекс (по умолчанию 20; понижается,\n"
        "                 как понизило бы окно)\n"
        "  --tolerance E  предложить наименьший индекс с наибольшей |ошибкой| не более E\n"
        "                 (без него - индекс с наименьшим BIC)\n"
        "  --layout РАЗМЕТКА\n"
        "                 разметка импортируемых файлов: blanks (столбцы через пробелы\n"
        "                 и табуляции, по умолчанию), tab, semicolon, lines (X и Y\n"
        "                 на соседних строках) или char:C (столбцы через знак C)\n"
        "  --columns X,Y[,S]\n"
        "                 столбцы X и Y (по умолчанию 1,2) и столбец погрешности σ Y\n"
        "  --encoding КОДИРОВКА\n"
        "                 кодировка импортируемых файлов: auto (по умолчанию: метка\n"
        "                 порядка байтов или текст в UTF-8, иначе Windows-1251), utf-8\n"
        "                 или cp1251\n"
        "  --sort         отсортировать таблицу по X, как «Сортировать», перед расчетом\n"
        "                 (без него таблица не по возрастанию X не аппроксимируется)\n"
        "  --weights ВЕСА ends (по умолчанию): вес 1/2 у первой и последней точек;\n"
        "                 equal: у всех точек вес 1, как «Веса точек: Равные»;\n"
        "                 sigma: вес 1/σ² по столбцу S из --columns X,Y,S\n"
        "  --sigma ЧТЕНИЕ absolute (по умолчанию): σ абсолютные, интервалы по\n"
        "                 нормальному распределению; scaled: ошибки масштабируются на\n"
        "                 √(χ²/ν), интервалы по распределению Стьюдента\n"
        "  --solve РЕШЕНИЕ\n"
        "                 normal (по умолчанию): система нормальных уравнений;\n"
        "                 accurate: точное решение QR-разложением, как «Решение:\n"
        "                 Точное (QR)» (для метода наименьших квадратов)\n"
        "  --format ФОРМА text (по умолчанию): блоки журнала каждого файла без даты\n"
        "                 и времени, с показателями подгонки после блока расчета;\n"
        "                 json: по объекту JSON на строку для каждого файла (с полями\n"
        "                 weights, solve, standard_errors, confidence_95, correlation,\n"
        "                 dof, residual_sd, r2, r2_adjusted, aic, bic, quoted, derived,\n"
        "                 а с весами sigma также sigma_scale, chi2, chi2_reduced,\n"
        "                 chi2_p);\n"
        "                 csv: заголовок и по строке на файл (RFC 4180, точка, полные\n"
        "                 числа); latex, markdown: таблица округленных результатов\n"
        "                 каждого файла\n"
        "  --derive ИМЯ=ВЫРАЖЕНИЕ\n"
        "                 производная величина коэффициентов ряда МНК (A0, A1, ...;\n"
        "                 + - * / ^, sqrt, ln, exp, sin, cos, pi): значение, стандартная\n"
        "                 ошибка, 95 %-ный интервал; можно задать несколько раз\n"
        "  --plot ПУТЬ    сохранить график ряда с точками таблицы: .png (300 dpi),\n"
        "                 .svg, .pdf, .jpg или .bmp; {name} в ПУТИ - имя файла без\n"
        "                 расширения (обязательно для нескольких файлов)\n"
        "  --size ШxВ     размер рисунка .png, .svg или .pdf в сантиметрах, например\n"
        "                 16x10 (по умолчанию размер графика на экране)\n"
        "  --figure ВИД   plain (по умолчанию): график, как на странице; report:\n"
        "                 оформление для отчета - заголовок, подписи осей, легенда,\n"
        "                 круглые деления\n"
        "  --legend ЛЕГЕНДА\n"
        "                 name (по умолчанию): в легенде рисунка для отчета метод и\n"
        "                 индекс ряда; equation: еще и уравнение ряда МНК с\n"
        "                 округленными коэффициентами\n"
        "  --title ТЕКСТ  заголовок рисунка для отчета, {name} - имя файла без\n"
        "                 расширения (по умолчанию описание таблицы, а у импортированной\n"
        "                 таблицы - имя файла)\n"
        "  --xlabel ТЕКСТ, --ylabel ТЕКСТ\n"
        "                 подписи осей X и Y рисунка для отчета (по умолчанию X и Y)\n"
        "Что сказало бы окно сообщения, выводится в стандартный поток ошибок.\n"
        "Код завершения - наибольший по файлам: 0 - все расчеты успешно завершены\n"
        "(--explore: индекс предложен), 1 - расчет завершен с ошибками или отклонен,\n"
        "или данные файла прочитаны с ошибками (значения приняты за 0, строки\n"
        "пропущены), 2 - ни один индекс не подходит (--explore), 3 - коэффициенты\n"
        "сохраняют лишь 1-5 значащих цифр, 64 - неверная командная строка (в том\n"
        "числе рисунок поверх другого рисунка или входного файла), 65 - файл не\n"
        "дает таблицы, 66 - файл не открывается, 73 - рисунок не записан,\n"
        "74 - стандартный вывод не записан, 130 - прервано (Ctrl+C).\n");
}

QString VersionText() {
    // TABLIX_VERSION must expand to a string literal, because QStringLiteral builds its data at
    // compile time and cannot take a variable.
    return QStringLiteral("Табликс (tablix) ") + QStringLiteral(TABLIX_VERSION) + QLatin1Char('\n');
}

// Changes the size alone and keeps the family and style of the default font. Run calls it after
// the application object exists and before the form is built, so that the form is laid out with
// this font from the start.
void UseCompactFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}

// Both dialogs get the main form as their owner, so the form must already be constructed and must
// outlive their use.
void CreateForms(QWidget* mainForm) {
    ImportDialog01::CreateImportDialog(mainForm);
    About::CreateAboutBox(mainForm);
}

int Run(int argc, char* argv[]) {
    // The help and the version need no display: they are answered before anything else. The
    // rest of the line is read once the toolkit has taken its own options out of it.
    QStringList given;
    for (int i = 1; i < argc; ++i) given.append(QString::fromLocal8Bit(argv[i]));
    // Tested before ParseCommandLine, which knows nothing of "--run" and would report it as an
    // unknown option. Batch01 receives the original argc and argv, still untouched by the toolkit.
    if (Batch01::IsBatchCommandLine(given)) return Batch01::Run(argc, argv);
    const TCommandLine asked = ParseCommandLine(given);
    // Error is deliberately not looked at here, because toolkit options are still in the list.
    // "-platform offscreen" would count as an unknown option at this point, although it is valid.
    // If both texts are asked for, help wins.
    if (asked.Help || asked.Version) {
        Print(stdout, asked.Help ? HelpText() : VersionText());
        return 0;
    }
    // Has to precede the QApplication: its constructor ends the process when no platform can be
    // started, and this explanation would never be printed.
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
    // The object takes argc by reference and removes its own options from argv. Both must stay
    // valid as long as it lives, which holds because they belong to this function.
    QApplication application(argc, argv);
    QApplication::setApplicationName(Platform::ApplicationTitle());
    // Ties the window to the installed menu entry tablix.desktop (its icon in the task bar).
    QApplication::setDesktopFileName(QStringLiteral("tablix"));
    UseCompactFont();
    // The toolkit's own texts (dialog buttons, default dialog titles) in Russian.
    QTranslator toolkitTexts;
    // When no translation is found, load returns false and the program goes on with the toolkit's
    // built-in texts.
    if (toolkitTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Installing does not transfer ownership. The translator is therefore a local of Run and
        // stays alive until the event loop has ended.
        QApplication::installTranslator(&toolkitTexts);
    }
    // The toolkit has taken its own options (-platform, -style ...) out of the arguments.
    const TCommandLine line = ParseCommandLine(QApplication::arguments().mid(1));
    // Now an error is final: the toolkit's options are gone, so whatever is still unknown was
    // meant for this program. This stops the start before any window is created.
    if (!line.Error.isEmpty()) {
        Print(stderr, QStringLiteral("tablix: ") + line.Error +
                          QStringLiteral("\nСправка: tablix --help\n"));
        return 2;
    }
    // Declared after the application object, so it is destroyed before it, as widgets require. The
    // dialogs owned by the form go with it.
    Main::TFormMain form;
    // Comes before the file is opened below, so the import dialog already exists if that file
    // needs it.
    CreateForms(&form);
    form.show();
    // A relative name is taken from the folder the program was started in.
    if (!line.File.isEmpty()) form.OpenGivenFile(QFileInfo(line.File).absoluteFilePath());
    // Blocks until the event loop ends; its exit code becomes the result of Run.
    return QApplication::exec();
}

}  // namespace Application
