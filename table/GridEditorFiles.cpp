// The table-definition file (.tf1) of the point table editor: the reader with its tolerance and
// its report in the journal, the writer, and the commands Open, Save and Save as.

#include <QLineEdit>
#include <QStringList>
#include <map>

#include "common/NumberText.h"
#include "common/SharedTypes.h"
#include "common/Texts.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/GridEditorControls.h"
#include "table/RecentFiles.h"
#include "workspace/MainData.h"

namespace GridEditor01 {

QString OpenFileName;

namespace {

// The lines of the file being read; they exist only while a load runs. A line longer than
// MaxFileLineLength keeps its first characters; its whole length is in FileLineLengths.
QStringList FileLines;
std::map<qsizetype, qsizetype> FileLineLengths;

// Empties FileLines when the load ends, also when a fault ends it.
struct TFileLinesScope {
    TFileLinesScope() = default;
    TFileLinesScope(const TFileLinesScope&) = delete;
    TFileLinesScope& operator=(const TFileLinesScope&) = delete;
    ~TFileLinesScope() {
        FileLines.clear();
        FileLineLengths.clear();
    }
};

// Lines of a table file are read up to this many characters: far beyond any line the program
// writes (the longest is the description), while a line of tens of megabytes costs no more
// memory than this.
constexpr qsizetype MaxFileLineLength = 4 * 1024 * 1024;

const QString HeaderLine = QStringLiteral("PROGRAMM=TABLIX02");
const QString ProjectKey = QStringLiteral("PROJECT");
// A written file has at least three points: the header and three pairs.
constexpr int MinFileLines = 8;

const QString OpenFilter = QStringLiteral("Table Definition Function files (*.tf1)|*.tf1");
const QString SaveFilter = QStringLiteral("Table-Definition Function files (*.tf1)|*.tf1");
const QString SaveTitle = QStringLiteral("СОХРАНИТЬ КАК ...");

const QString LoadHead = QStringLiteral("ЗАГРУЗКА ФАЙЛА: ");
const QString LoadDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА");
const QString LoadRefused = QStringLiteral("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ");
const QString LoadWithErrors = QStringLiteral("ОПЕРАЦИЯ ЗАГРУЗКИ ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");
const QString SaveHead = QStringLiteral("СОХРАНЕНИЕ ФАЙЛА: ");
const QString SaveDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ СОХРАНЕНИЯ ФАЙЛА");

// Holds the grid's redrawing for the time of a load, also when a fault ends it.
class TGridUpdate {
public:
    explicit TGridUpdate(Platform::TStringGrid* grid) : grid_(grid) {
        if (grid_) grid_->BeginUpdate();
    }
    TGridUpdate(const TGridUpdate&) = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;
    ~TGridUpdate() {
        if (grid_) grid_->EndUpdate();
    }

private:
    Platform::TStringGrid* grid_;
};

// A line is a key and a value, split at its first "="; without "=" the key is empty.
QString KeyOf(const QString& line) {
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.left(at);
}

QString ValueOf(const QString& line) {
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.mid(at + 1);
}

int FileLineCount() {
    return static_cast<int>(FileLines.size());
}

// The number of points a file of so many lines describes.
qsizetype PointsInFile(qsizetype lineCount) {
    return (lineCount - 2) / 2;
}

// Stores one coordinate from its value text and shows the text in the grid: as the file spells
// it when it is a number (with the regional decimal separator, also when the file has the other
// one), as ERR[text] when not. False for a value error.
bool ReadCoordinate(Platform::TStringGrid* grid, int col, int point, const QString& text) {
    QString spelled;
    const bool read =
        col == 1 ? TextToPointX(point, text, &spelled) : TextToPointY(point, text, &spelled);
    if (!grid) return read;
    QString cell;
    if (!read) {
        cell = QStringLiteral("ERR[") + ShortenedText(text) + QStringLiteral("]");
    } else if (spelled.size() <= MaxQuotedTextLength) {
        cell = spelled;
    } else {
        // A number padded beyond reason is shown in its own form.
        const Common::TPointXY& stored = MainData::TabFun[static_cast<std::size_t>(point)];
        cell = Common::NumberToText(col == 1 ? stored.X : stored.Y);
    }
    grid->SetCell(col, point + 1, cell);
    return read;
}

// The description of line 1 of the file, cut to the longest the table holds; a longer one is
// reported with its length.
QString DescriptionOf(bool& cut) {
    const QString& line = FileLines[1];
    const qsizetype start = line.indexOf(QLatin1Char('=')) + 1;
    const auto whole = FileLineLengths.find(1);
    const qsizetype length = (whole != FileLineLengths.end() ? whole->second : line.size()) - start;
    cut = length > MaxDescriptionLength;
    if (!cut) return line.mid(start);
    Report01::AddEventLine(
        QStringLiteral("СОБЫТИЕ: Описание проекта длиной ") + QString::number(length) +
        QStringLiteral(" символов длиннее допустимых ") + QString::number(MaxDescriptionLength) +
        QStringLiteral(". ДЕЙСТВИЕ: Оставлены первые ") + QString::number(MaxDescriptionLength) +
        QStringLiteral(" символов."));
    return line.mid(start, MaxDescriptionLength);
}

// The description travels on one line of the file: a line break in it would split the line
// and shift every key after it.
QString OneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    return line;
}

}  // namespace

void OpenTabFunFile(Platform::TFileDialog& openDialog, Platform::TStringGrid* grid) {
    SelectTF1File(openDialog);
    if (OpenFileName.isEmpty()) return;
    const bool loaded = LoadTabFunTF1(grid);
    ShowGraph01::ClearAllGraphs();
    if (!loaded) ReportFileNotTaken(OpenFileName, false);
}

void LoadTabFunFile(const QString& path) {
    OpenFileName = path;
    const bool loaded = LoadTabFunTF1(Controls::Grid);
    ShowGraph01::ClearAllGraphs();
    if (!loaded) ReportFileNotTaken(path, false);
}

void ReportFileNotTaken(const QString& path, bool imported) {
    Platform::ShowWarning(
        (imported ? QStringLiteral("ФАЙЛ НЕ ИМПОРТИРОВАН: ")
                  : QStringLiteral("ФАЙЛ НЕ ЗАГРУЖЕН: ")) +
        Platform::ExtractFileName(path) +
        QStringLiteral("\r\nТаблица осталась прежней. Причина записана в журнал."));
}

void SelectTF1File(Platform::TFileDialog& openDialog) {
    OpenFileName.clear();
    openDialog.Filter = OpenFilter;
    openDialog.Kind = Platform::TFileKind::Table;
    if (Platform::ExecuteFileDialog(openDialog)) OpenFileName = openDialog.FileName;
}

bool LoadTabFunTF1(Platform::TStringGrid* grid) {
    Report01::AddOperationHead(LoadHead + OpenFileName);
    int keyErrors = 0;
    int valueErrors = 0;
    bool failed = false;

    const TFileLinesScope linesScope;
    Platform::TTextLines read = Platform::ReadTextLines(OpenFileName, MaxFileLineLength);
    FileLines = std::move(read.Lines);
    FileLineLengths = std::move(read.WholeLengths);
    bool descriptionCut = false;

    if (!VerifyHeaderTF1()) {
        failed = true;
    } else if (PointsInFile(FileLines.size()) > Common::MaxTabFunPoints) {
        // Point numbers are 16-bit: a larger table cannot be held, so nothing is taken.
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального числа ") +
            QString::number(Common::MaxTabFunPoints) +
            QStringLiteral(". ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА."));
        failed = true;
    } else {
        const int lineCount = FileLineCount();
        const int points = static_cast<int>(PointsInFile(lineCount));
        const TGridUpdate gridUpdate(grid);
        MainData::TabFun.resize(static_cast<std::size_t>(points));
        if (grid) grid->SetRowCount(points + 1);
        ZeroTabFun();
        ClearGridValues(grid);
        Controls::ShowDescription(DescriptionOf(descriptionCut));

        int line = 2;
        int point = 0;
        while (line + 1 < lineCount) {
            if (VerifyXYFormatTF1(line, point, keyErrors)) {
                if (grid) grid->SetCell(0, point + 1, QString::number(point));
                if (!ReadCoordinate(grid, 1, point, ValueOf(FileLines[line]))) {
                    failed = true;
                    ++valueErrors;
                }
                if (!ReadCoordinate(grid, 2, point, ValueOf(FileLines[line + 1]))) {
                    failed = true;
                    ++valueErrors;
                }
                line += 2;
                ++point;
            } else {
                failed = true;
                ++keyErrors;
                ++line;
            }
        }
        if (grid) {
            // The points the walk did not reach keep (0, 0) and empty value cells; their rows
            // still show their point numbers.
            for (int rest = point; rest < points; ++rest) {
                grid->SetCell(0, rest + 1, QString::number(rest));
            }
        }
    }

    if (failed && keyErrors == 0 && valueErrors == 0) {
        // Refused before any point was taken: the table stays as it was.
        Report01::AddOperationEnd(LoadRefused);
        return false;
    }
    if (keyErrors > 0) {
        Report01::AddMessageLine(QStringLiteral("ЗАГРУЖЕНЫ НЕ ВСЕ ТОЧКИ (X,Y).  ПРИЧИНА: "
                                                "Некорректны строки файла в количестве = ") +
                                 QString::number(keyErrors));
    }
    if (valueErrors > 0) {
        Report01::AddMessageLine(
            QStringLiteral("ОБНАРУЖЕНЫ ОШИБКИ В ТЕКСТЕ ЗНАЧЕНИЙ X ИЛИ Y.  Общее число ошибок = ") +
            QString::number(valueErrors));
    }
    CheckSortTabFun();
    MainData::TabFunFileName = OpenFileName;
    ShowTabFunTitle();
    MainData::ResetAproxResults();
    // The table stands as loaded, with a history of its own; while it lacks part of its file,
    // Save will not write over it.
    History::Clear();
    State::FileTakenInPart = failed || descriptionCut;
    Platform::RememberFolder(Platform::TFileKind::Table, OpenFileName);
    RecentFiles::Add(OpenFileName);
    Report01::AddOperationEnd(failed ? LoadWithErrors : LoadDone);
    return true;
}

bool VerifyHeaderTF1() {
    if (FileLineCount() < MinFileLines) {
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: Число строк файла меньше минимального "
                           "числа. ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА."));
        return false;
    }
    if (FileLines[0] == HeaderLine && KeyOf(FileLines[1]) == ProjectKey) return true;
    Report01::AddMessageLine(
        QStringLiteral("СОБЫТИЕ: Некорректны (или отсутствуют) ключи PROGRAMM,PROJECT либо их "
                       "значения. ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА."));
    return false;
}

bool VerifyXYFormatTF1(int lineIndex, int pointNumber, int keyErrors) {
    QString key1;
    QString key2;
    bool fits = false;
    if (lineIndex >= 0 && lineIndex + 1 < FileLineCount()) {
        key1 = KeyOf(FileLines[lineIndex]);
        key2 = KeyOf(FileLines[lineIndex + 1]);
        fits = Common::TrimText(key1).startsWith(QLatin1Char('X')) &&
               Common::TrimText(key2).startsWith(QLatin1Char('Y'));
    } else {
        Report01::DebugTrace(
            QStringLiteral("SYSTEM: GridEditor01.VerifyXYFormatTF1: Сбой индексации"));
    }
    if (fits) return true;

    const QString line = QString::number(lineIndex);
    if (keyErrors == 0) {
        const QString n = QString::number(pointNumber);
        Report01::AddMessageLine(QStringLiteral("СОБЫТИЕ: Для точки данных [") + n +
                                 QStringLiteral("] ожидались ключи X") + n +
                                 QStringLiteral(" и Y") + n +
                                 QStringLiteral(". Однако анализ обнаружил ключи ") +
                                 QuotedText(key1) + QStringLiteral(" и ") + QuotedText(key2) +
                                 QStringLiteral(". ДЕЙСТВИЕ: Файловая строка № ") + line +
                                 QStringLiteral(" игнорирована."));
    } else {
        Report01::AddMessageLine(QStringLiteral("СОБЫТИЕ: Очередная ошибка ключей при анализе "
                                                "строки файла. ДЕЙСТВИЕ: Файловая строка № ") +
                                 line + QStringLiteral(" игнорирована."));
    }
    return false;
}

void SaveTabFun(Platform::TFileDialog& saveDialog) {
    if (MainData::TabFunFileName.isEmpty()) {
        // A new or imported table has no file to write over yet: its name is asked for.
        SaveTabFunAs(saveDialog);
        return;
    }
    if (State::FileTakenInPart) {
        // Writing over the file would put zeros or a cut description in place of what the
        // load could not take: the user chooses the name, and is asked before overwriting.
        saveDialog.FileName = MainData::TabFunFileName;
        SaveTabFunAs(saveDialog);
        return;
    }
    if (Platform::FileExists(MainData::TabFunFileName)) {
        SaveTabFunTF1(MainData::TabFunFileName);
        return;
    }
    Report01::AddOperationHead(SaveHead + MainData::TabFunFileName);
    Report01::AddOperationEnd(
        QStringLiteral("ФАЙЛ С УКАЗАННЫМ ИМЕНЕМ НЕ НАЙДЕН! СОХРАНЕНИЕ ФАЙЛА НЕ ВЫПОЛНЕНО."));
}

void SaveTabFunAs(Platform::TFileDialog& saveDialog) {
    saveDialog.Title = SaveTitle;
    saveDialog.Filter = SaveFilter;
    saveDialog.Kind = Platform::TFileKind::Table;
    if (!Platform::ExecuteFileDialog(saveDialog)) return;
    const QString path =
        Platform::SaveNameWithExtension(saveDialog.FileName, QStringLiteral(".tf1"));
    if (!Platform::MayOverwrite(path)) return;
    SaveTabFunTF1(path);
}

void SaveTabFunTF1(const QString& path) {
    Report01::AddOperationHead(SaveHead + path);
    const std::vector<Common::TPointXY>& points = MainData::TabFun;
    if (points.size() < 3) {
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: В табличной функции менее ТРЕХ "
                           "точек.ДЕЙСТВИЕ: Отмена операции сохранения."));
        Report01::AddOperationEnd(QStringLiteral("ОПЕРАЦИЯ СОХРАНЕНИЯ ФАЙЛА ЗАВЕРШЕНА С ОШИБКАМИ"));
        return;
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(points.size()) * 2 + 2);
    lines.append(HeaderLine);
    const QString description = Controls::ProjectDesc ? Controls::ProjectDesc->text() : QString();
    lines.append(ProjectKey + QLatin1Char('=') + OneLine(description));
    for (std::size_t n = 0; n < points.size(); ++n) {
        const QString number = QString::number(n);
        lines.append(QLatin1Char('X') + number + QLatin1Char('=') +
                     Common::NumberToText(points[n].X));
        lines.append(QLatin1Char('Y') + number + QLatin1Char('=') +
                     Common::NumberToText(points[n].Y));
    }
    Platform::WriteTextLines(path, lines);
    MainData::TabFunFileName = path;
    ShowTabFunTitle();
    History::NoteSaved();
    State::FileTakenInPart = false;
    Platform::RememberFolder(Platform::TFileKind::Table, path);
    RecentFiles::Add(path);
    Report01::AddOperationEnd(SaveDone);
}

QString ChangedTableText() {
    const QString name = MainData::TabFunFileName.isEmpty()
                             ? QStringLiteral("NoName")
                             : Platform::ExtractFileName(MainData::TabFunFileName);
    return QStringLiteral("ТАБЛИЧНАЯ ФУНКЦИЯ ИЗМЕНЕНА И НЕ СОХРАНЕНА\r\nТабличная функция: ") +
           name;
}

bool SaveChangedTable(Platform::TFileDialog& saveDialog) {
    SaveTabFun(saveDialog);
    return !IsTableChanged();
}

bool MayReplaceTable(Platform::TFileDialog& saveDialog) {
    if (!IsTableChanged()) return true;
    switch (Platform::AskSaveChanges(ChangedTableText() +
                                     QStringLiteral("\r\nСОХРАНИТЬ ИЗМЕНЕНИЯ ?"))) {
        case Platform::TMsgResult::Save:
            return SaveChangedTable(saveDialog);
        case Platform::TMsgResult::DontSave:
            return true;
        default:
            return false;
    }
}

void ClearGridValues(Platform::TStringGrid* grid) {
    if (!grid) return;
    grid->BeginUpdate();
    for (int row = 1; row < grid->RowCount(); ++row) {
        for (int col = 1; col < grid->ColCount(); ++col) grid->SetCell(col, row, QString());
    }
    grid->EndUpdate();
}

}  // namespace GridEditor01
