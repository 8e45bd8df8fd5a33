// The files of the point table editor: the table-definition file (.tf1) with its reader's
// tolerance and its report in the journal, the project file (.tfp) that keeps the sigma, the
// points left out and the choices of the fit too, and the commands Open, Save and Save as.

#include <QLineEdit>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>

#include "common/Faults.h"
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
#include "table/ProjectFile01.h"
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

// The open dialog shows both kinds of table file at first.
const QString OpenFilter = QStringLiteral(
    "Таблицы и проекты (*.tf1, *.tfp)|*.tf1;*.tfp|Table Definition Function files (*.tf1)|*.tf1|"
    "Проект Табликс (*.tfp)|*.tfp");
const QString SaveFilter = QStringLiteral(
    "Table-Definition Function files (*.tf1)|*.tf1|Проект Табликс (*.tfp)|*.tfp");
// The filter of the project file in the save dialog.
constexpr int ProjectFilterIndex = 2;
const QString SaveTitle = QStringLiteral("СОХРАНИТЬ КАК ...");

// How the window reads and sets the choices of the fit a project keeps.
std::function<ProjectFile01::TProjectFit()> CurrentFitChoices;
std::function<void(const ProjectFile01::TProjectFit&)> ApplyFitChoices;

// Whether any point has a sigma (a mark).
template <typename TList>
bool AnySet(const TList& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& item) { return bool(item); });
}

// Gives the dialog back its filter when it goes out of scope, also when a fault ends the save.
class TKeptFilter {
public:
    explicit TKeptFilter(Platform::TFileDialog& dialog)
        : dialog_(dialog), filterIndex_(dialog.FilterIndex) {}
    TKeptFilter(const TKeptFilter&) = delete;
    TKeptFilter& operator=(const TKeptFilter&) = delete;
    ~TKeptFilter() { dialog_.FilterIndex = filterIndex_; }

private:
    Platform::TFileDialog& dialog_;
    int filterIndex_;
};

// "Сохранить как ..." with the dialog's filter set as it stands.
void SaveFileAs(Platform::TFileDialog& saveDialog);
// Before a table that holds what only a project keeps is saved as .tf1: true when the user lets
// it go («Сохранить только X и Y»); «Сохранить проект (.tfp)» saves the project instead.
bool MayDropProjectData(Platform::TFileDialog& saveDialog, const QString& path);
// What every save does once its file was written.
void FinishSave(const QString& path);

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
    const bool loaded = ProjectFile01::IsProjectFile(OpenFileName) ? LoadProjectTFP(grid)
                                                                   : LoadTabFunTF1(grid);
    ShowGraph01::ClearAllGraphs();
    if (!loaded) ReportFileNotTaken(OpenFileName, false);
}

void LoadTabFunFile(const QString& path) {
    OpenFileName = path;
    const bool loaded = ProjectFile01::IsProjectFile(path) ? LoadProjectTFP(Controls::Grid)
                                                           : LoadTabFunTF1(Controls::Grid);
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
    openDialog.FilterIndex = 1;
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

bool LoadProjectTFP(Platform::TStringGrid* grid) {
    Report01::AddOperationHead(TableText01::LoadHeadText(OpenFileName));
    QByteArray bytes;
    try {
        bytes = Platform::ReadFileBytes(OpenFileName);
    } catch (const Common::EFault&) {
        Report01::AddOperationEnd(TableText01::LoadRefusedText);
        throw;
    }
    ProjectFile01::TProjectReading reading = ProjectFile01::ReadProject(bytes);
    bytes.clear();
    const Common::TJournalLines report = ProjectFile01::LoadLines(reading);
    if (reading.Project) {
        ProjectFile01::TProject& project = *reading.Project;
        MainData::TabFun = std::move(project.Points);
        MainData::TabFunExcluded = std::move(project.Excluded);
        MainData::TabFunSigma = std::move(project.Sigmas);
        MainData::FitRange = project.Fit.Range;
        ShowFitRange();
        if (grid) grid->SetRowCount(static_cast<int>(MainData::TabFun.size()) + 1);
        TabFunToGrid();
        Controls::ShowDescription(project.Description);
        CheckSortTabFun();
        MainData::TabFunFileName = OpenFileName;
        ShowTabFunTitle();
        MainData::ResetAproxResults();
        if (ApplyFitChoices) ApplyFitChoices(project.Fit);
        History::Clear();
        // A description cut: Save will not write over the file.
        State::FileTakenInPart = reading.DescriptionCut;
        Platform::RememberFolder(Platform::TFileKind::Table, OpenFileName);
        RecentFiles::Add(OpenFileName);
        FitPointsChanged();
    }
    Report01::AddJournalLines(report);
    return reading.Project.has_value();
}

void BindProjectFitChoices(std::function<ProjectFile01::TProjectFit()> current,
                           std::function<void(const ProjectFile01::TProjectFit&)> apply) {
    CurrentFitChoices = std::move(current);
    ApplyFitChoices = std::move(apply);
}

bool HoldsProjectData() {
    return AnySet(MainData::TabFunSigma) || AnySet(MainData::TabFunExcluded) ||
           !MainData::FitRange.Open();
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
        if (ProjectFile01::IsProjectFile(MainData::TabFunFileName)) {
            SaveProjectTFP(MainData::TabFunFileName);
        } else if (MayDropProjectData(saveDialog, MainData::TabFunFileName)) {
            SaveTabFunTF1(MainData::TabFunFileName);
        }
        return;
    }
    Report01::AddOperationHead(SaveHead + MainData::TabFunFileName);
    Report01::AddOperationEnd(
        QStringLiteral("ФАЙЛ С УКАЗАННЫМ ИМЕНЕМ НЕ НАЙДЕН! СОХРАНЕНИЕ ФАЙЛА НЕ ВЫПОЛНЕНО."));
}

void SaveTabFunAs(Platform::TFileDialog& saveDialog) {
    // The dialog offers the kind of the table's file; a table without one, the project when the
    // table holds what only a project keeps.
    const QString& file = MainData::TabFunFileName;
    const bool project = file.isEmpty() ? HoldsProjectData() : ProjectFile01::IsProjectFile(file);
    // The filter chosen here is the table's: the journal and the pictures share the dialog and
    // find theirs as they left it.
    const TKeptFilter kept(saveDialog);
    saveDialog.FilterIndex = project ? ProjectFilterIndex : 1;
    SaveFileAs(saveDialog);
}

namespace {

void SaveFileAs(Platform::TFileDialog& saveDialog) {
    saveDialog.Title = SaveTitle;
    saveDialog.Filter = SaveFilter;
    saveDialog.Kind = Platform::TFileKind::Table;
    if (!Platform::ExecuteFileDialog(saveDialog)) return;
    // A name typed with either extension says the kind; otherwise the filter chosen does.
    const QString typed = Common::TrimText(saveDialog.FileName);
    const bool project =
        ProjectFile01::IsProjectFile(typed) ||
        (!typed.endsWith(QLatin1String(".tf1"), Qt::CaseInsensitive) &&
         saveDialog.FilterIndex == ProjectFilterIndex);
    const QString path = Platform::SaveNameWithExtension(
        typed, project ? ProjectFile01::Extension : QStringLiteral(".tf1"));
    if (!project && !MayDropProjectData(saveDialog, path)) return;
    if (!Platform::MayOverwrite(path)) return;
    project ? SaveProjectTFP(path) : SaveTabFunTF1(path);
}

bool MayDropProjectData(Platform::TFileDialog& saveDialog, const QString& path) {
    if (!HoldsProjectData()) return true;
    // What the table holds that the file would lose, by name.
    QStringList lost;
    if (AnySet(MainData::TabFunSigma)) lost.append(QStringLiteral("погрешности σ Y"));
    if (AnySet(MainData::TabFunExcluded)) {
        lost.append(QStringLiteral("исключение точек из расчета"));
    }
    if (!MainData::FitRange.Open()) lost.append(QStringLiteral("диапазон X для расчета"));
    switch (Platform::AskSaveProject(
        QStringLiteral("ФАЙЛ: ") + Platform::ExtractFileName(path) +
        QStringLiteral("\r\nФАЙЛ .tf1 ХРАНИТ ТОЛЬКО X И Y ТОЧЕК: ") +
        lost.join(QStringLiteral(", ")) +
        QStringLiteral(" в нем не сохранятся.\r\nВсе это хранит проект Табликс (.tfp)."))) {
        case Platform::TMsgResult::OnlyXY:
            return true;
        case Platform::TMsgResult::Project: {
            // The project under the same name, asked for as "Сохранить как ..." asks.
            const TKeptFilter kept(saveDialog);
            const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
            saveDialog.FileName = (dot > 0 ? path.left(dot) : path) + ProjectFile01::Extension;
            saveDialog.FilterIndex = ProjectFilterIndex;
            SaveFileAs(saveDialog);
            return false;
        }
        default:
            return false;
    }
}

// Opens the save's journal block; a table of fewer than three points is refused in it. True
// when the save may go on.
bool StartSave(const QString& path) {
    Report01::AddOperationHead(SaveHead + path);
    if (MainData::TabFun.size() >= 3) return true;
    Report01::AddMessageLine(
        QStringLiteral("СОБЫТИЕ: В табличной функции менее ТРЕХ "
                       "точек.ДЕЙСТВИЕ: Отмена операции сохранения."));
    Report01::AddOperationEnd(QStringLiteral("ОПЕРАЦИЯ СОХРАНЕНИЯ ФАЙЛА ЗАВЕРШЕНА С ОШИБКАМИ"));
    return false;
}

QString DescriptionText() {
    return Controls::ProjectDesc ? Controls::ProjectDesc->text() : QString();
}

void FinishSave(const QString& path) {
    MainData::TabFunFileName = path;
    ShowTabFunTitle();
    History::NoteSaved();
    State::FileTakenInPart = false;
    Platform::RememberFolder(Platform::TFileKind::Table, path);
    RecentFiles::Add(path);
    Report01::AddOperationEnd(SaveDone);
}

}  // namespace

void SaveProjectTFP(const QString& path) {
    if (!StartSave(path)) return;
    ProjectFile01::TProject project;
    project.Description = DescriptionText();
    project.Points = MainData::TabFun;
    project.Sigmas = MainData::TabFunSigma;
    project.Excluded = MainData::TabFunExcluded;
    if (CurrentFitChoices) project.Fit = CurrentFitChoices();
    project.Fit.Range = MainData::FitRange;
    Platform::WriteBinaryFile(path, ProjectFile01::ProjectBytes(project));
    FinishSave(path);
}

void SaveTabFunTF1(const QString& path) {
    if (!StartSave(path)) return;
    const QStringList lines = TableText01::TF1Lines(MainData::TabFun, DescriptionText());
    Platform::WriteTextLines(path, lines);
    FinishSave(path);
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
