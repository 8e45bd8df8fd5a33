// The table-definition file (.tf1) of the point table editor: the reader with its tolerance and
// its report in the journal, the writer, and the commands Open, Save and Save as.

#include <QLineEdit>
#include <QStringList>
#include <map>

#include "common/Faults.h"
#include "common/NumberText.h"
#include "common/SharedTypes.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/GridEditorControls.h"
#include "table/RecentFiles.h"
#include "table/TableText01.h"
#include "workspace/MainData.h"

namespace GridEditor01 {

QString OpenFileName;

namespace {

// The lines of the file being read; they exist only while a load runs. A line longer than
// TableText01::MaxTF1LineLength keeps its first characters; its whole length is in
// FileLineLengths.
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

const QString OpenFilter = QStringLiteral("Table Definition Function files (*.tf1)|*.tf1");
const QString SaveFilter = QStringLiteral("Table-Definition Function files (*.tf1)|*.tf1");
const QString SaveTitle = QStringLiteral("СОХРАНИТЬ КАК ...");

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

// The grid's text of a value the load reached: as the file spells it when it is a number (with
// the regional decimal separator, also when the file has the other one), as ERR[text] when not.
QString CellOf(const QString& text, bool read, double stored) {
    if (!read) return QStringLiteral("ERR[") + ShortenedText(text) + QStringLiteral("]");
    // A number padded beyond reason is shown in its own form.
    if (text.size() > MaxQuotedTextLength) return Common::NumberToText(stored);
    return text;
}

// The table of a load in the grid: the points the walk reached with their value texts; the rows
// of the points it did not reach keep (0, 0) and empty value cells, and show their numbers.
void ShowLoadedTable(Platform::TStringGrid* grid, const TableText01::TTF1Reading& reading) {
    if (!grid) return;
    const TGridUpdate gridUpdate(grid);
    const int points = static_cast<int>(reading.Points.size());
    grid->SetRowCount(points + 1);
    ClearGridValues(grid);
    for (int point = 0; point < points; ++point) {
        const int row = point + 1;
        grid->SetCell(0, row, QString::number(point));
        if (point >= static_cast<int>(reading.Values.size())) continue;
        const TableText01::TTF1Values& values = reading.Values[static_cast<std::size_t>(point)];
        const Common::TPointXY& stored = reading.Points[static_cast<std::size_t>(point)];
        grid->SetCell(1, row, CellOf(values.XText, values.XRead, stored.X));
        grid->SetCell(2, row, CellOf(values.YText, values.YRead, stored.Y));
    }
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
    Report01::AddOperationHead(TableText01::LoadHeadText(OpenFileName));
    const TFileLinesScope linesScope;
    try {
        Platform::TTextLines read =
            Platform::ReadTextLines(OpenFileName, TableText01::MaxTF1LineLength);
        FileLines = std::move(read.Lines);
        FileLineLengths = std::move(read.WholeLengths);
    } catch (const Common::EFault&) {
        // The block closes as refused; the general error report says why.
        Report01::AddOperationEnd(TableText01::LoadRefusedText);
        throw;
    }
    const TableText01::TTF1Reading reading = TableText01::ReadTF1(FileLines, FileLineLengths);
    if (reading.Taken) {
        MainData::TabFun = reading.Points;
        MainData::TabFunExcluded.clear();
        MainData::TabFunSigma.clear();
        ShowLoadedTable(grid, reading);
        Controls::ShowDescription(reading.Description);
        CheckSortTabFun();
        MainData::TabFunFileName = OpenFileName;
        ShowTabFunTitle();
        MainData::ResetAproxResults();
        // The table stands as loaded, with a history of its own; while it lacks part of its
        // file, Save will not write over it.
        History::Clear();
        State::FileTakenInPart = !reading.Whole() || reading.DescriptionCut;
        Platform::RememberFolder(Platform::TFileKind::Table, OpenFileName);
        RecentFiles::Add(OpenFileName);
    }
    Report01::AddJournalLines(TableText01::LoadLines(reading));
    return reading.Taken;
}

bool VerifyHeaderTF1() {
    const std::optional<TableText01::TTF1Finding> refusal = TableText01::CheckHeader(FileLines);
    if (refusal) Report01::AddJournalLines({TableText01::FindingLine(*refusal)});
    return !refusal;
}

bool VerifyXYFormatTF1(int lineIndex, int pointNumber, int keyErrors) {
    if (lineIndex < 0 || lineIndex + 1 >= FileLines.size()) {
        Report01::DebugTrace(
            QStringLiteral("SYSTEM: GridEditor01.VerifyXYFormatTF1: Сбой индексации"));
        TableText01::TTF1Finding finding;
        finding.Kind = TableText01::TTF1Finding::KeyError;
        finding.Line = lineIndex;
        finding.Point = pointNumber;
        finding.FirstKeyError = keyErrors == 0;
        Report01::AddJournalLines({TableText01::FindingLine(finding)});
        return false;
    }
    const std::optional<TableText01::TTF1Finding> fault =
        TableText01::CheckKeys(FileLines, lineIndex, pointNumber, keyErrors);
    if (fault) Report01::AddJournalLines({TableText01::FindingLine(*fault)});
    return !fault;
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
    const QString description = Controls::ProjectDesc ? Controls::ProjectDesc->text() : QString();
    const QStringList lines = TableText01::TF1Lines(points, description);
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
