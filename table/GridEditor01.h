#pragma once
// The point table editor: the point grid kept in step with TabFun, the sort indicator, the
// project description and the window title naming the table file. It carries out the table
// commands of the main window and gives the file reader and the text import their point-level
// operations. It also reads and writes the table-definition file (.tf1, GridEditorFiles.cpp).

#include <QChar>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "common/Texts.h"
#include "engine/FitPoints01.h"
#include "table/ProjectFile01.h"
#include "table/TableText01.h"

class QLineEdit;
class QObject;
class QUndoStack;
class QWidget;

namespace Platform {
class TStaticText;
class TStringGrid;
struct TFileDialog;
}  // namespace Platform

namespace GridEditor01 {

// Captions of the grid's header row, in column order.
extern const std::array<QString, 4> GridTitles;

// The description a new table gets.
extern const QString NewTableDescription;

// The longest project description the table holds; a longer one read from a file is cut.
using TableText01::MaxDescriptionLength;

// Stores the controls, lays out the grid and creates the initial three-point table.
void BindGridEditor(QWidget* mainWindow, QLineEdit* projectDesc, Platform::TStringGrid* grid,
                    Platform::TStaticText* needSortIndicator);

// A new table of three points (1, 0), (2, 0), (3, 0) without a file; it is in order.
void NewTabFun(const QString& description);

// Whether the table (its points or its description) changed after it was last created, loaded,
// imported or saved: the commands that would throw it away ask first when it did. Undoing and
// redoing the table's history brings the mark back to what it was at that step.
bool IsTableChanged();
// Sets that state: true from every command that changes the table, false when the table stands
// as created, loaded, imported or saved.
void SetTableChanged(bool changed);

// The question before a command throws away a changed table ("Создать (New)", "Загрузить
// (Open)", "Импортировать", a file dropped on the window or picked from the recent files): True
// when the command may go on, that is when the table is unchanged, or the user let it go ("Не
// сохранять"), or it was saved ("Сохранить"). "Отмена", and a save that did not succeed, end the
// command.
bool MayReplaceTable(Platform::TFileDialog& saveDialog);
// The lines of that question naming the changed table ("Табличная функция: probe.tf1").
QString ChangedTableText();
// The question's "Сохранить": saves the table as "Сохранить (Save)" does. True when the table
// is saved.
bool SaveChangedTable(Platform::TFileDialog& saveDialog);

// The window title: the product, then "Табличная функция: " and the file name or NoName, then
// the mark of unsaved changes.
void ShowTabFunTitle();

// 'U': the table may need sorting (flag 1, yellow); 'D': in order (flag 0, button face).
void SetSortIndicator(QChar code);

// Sets the indicator from the order of X in TabFun.
void CheckSortTabFun();

// Writes TabFun into the grid, one point per row below the header.
void TabFunToGrid();

// 'I' inserts (place 'U' beginning, 'D' end, 'C' copy of point index), 'D' deletes point
// index; the grid is rewritten afterwards. A point added at the beginning or the end becomes the
// grid's current one.
void EditTabFunPoint(QChar operation, QChar place, int index);
// "Удалить точку": with several rows of the grid selected, their points are deleted as one step;
// otherwise the current point, as EditTabFunPoint with 'D' deletes it. A selection that would
// leave fewer than three points deletes nothing, and a notice says so.
void DeleteSelectedPoints();
void InsertPointXY(QChar place, int index);
void DeletePointXY(int index);

// Ascending in X; points with equal X keep their order.
void SortTabFunByX();

// The grid's notification of the whole text of a cell (column 1 X, column 2 Y, row = point
// index + 1): stores the value, or shows a warning and puts back the value the cell had before
// its edit. Either decimal separator is taken, and the cell shows the regional one. An empty
// text (or "-") is 0; when the edit ends so, the cell shows 0 and the status bar says why.
void VerifyCellText(QObject* sender, int col, int row, const QString& text);

// Stores the number in a file's text as X (or Y) of point index and returns true; a text that
// is not a number stores 0, writes an event line and returns false. A number written with the
// other decimal separator is read too; regionalText, when given, receives the text spelled with
// the regional one. An index outside the table changes nothing and gives false.
bool TextToPointX(int index, const QString& text, QString* regionalText = nullptr);
bool TextToPointY(int index, const QString& text, QString* regionalText = nullptr);

// Every point becomes (0, 0); the length stays.
void ZeroTabFun();

// Texts from files are quoted in journal lines (Common::QuotedText) and shown in grid cells
// (Common::ShortenedText) up to a length.
using Common::MaxQuotedTextLength;
using Common::QuotedText;
using Common::ShortenedText;

// ---------------------------------------------------------------------------------------------
// Points left out of the fit (GridEditorExclusions.cpp) without being deleted: by hand, or by the
// X range of the fit. A run takes only the points in the fit (MainData::FitSelection). The grid
// shows a point left out greyed, with a mark after its number. Each change is one step of the
// table's history. New, pasted and imported points come in as included; a load or a new table
// takes every point in.

// The marks after the number of a point left out by hand, and of one outside the fit range.
extern const QString ExcludedMark;
extern const QString OutOfRangeMark;
// The number cell of point index: its number, with the mark when it is left out.
QString PointNumberText(int index);

// "Исключить из расчета" (excluded) and "Вернуть в расчет": the points of the grid's selected
// rows, or the current point, as one step. Points already so are passed over; a command that
// changes no point records nothing.
void ExcludeSelectedPoints(bool excluded);
// Every point of the list (table numbers) changes between left out and in, as one step (a
// click or a rectangle on a plot).
void TogglePoints(const std::vector<int>& indices);

// The edits of the fit range on the editor page, "от" and "до"; an empty side is open.
void BindFitRange(QLineEdit* from, QLineEdit* to);
// Shows MainData::FitRange in its edits.
void ShowFitRange();
// Sets the range as one step; false (and nothing changes) when a side is text that is not a
// number, or From is above To.
bool SetFitRange(const FitPoints01::TFitRange& range);
// Reads the edits; a side that is not a number is refused with a warning and shown as it was.
void ApplyFitRangeText();

// Called after the points in the fit changed (a mark, the range, an undo of either), so that
// the window can show it on its plots: with the points whose marks changed, or with null when
// any point may have changed (the range, a whole table).
void SetFitPointsObserver(std::function<void(const std::vector<int>* changed)> observer);
void FitPointsChanged(const std::vector<int>* changed = nullptr);

// ---------------------------------------------------------------------------------------------
// The history of the table (GridEditorHistory.cpp): every change of the points, of the
// description and of the whole table can be undone and redone. An undone change gives back the
// very numbers there were before (never read back from the texts of the grid), the sort flag with
// its indicator, and the changed mark. Each step is named in the form "удаление точки", for the
// items "Отменить удаление точки" and "Повторить удаление точки"; undoing or redoing a step writes
// a notice line. A load, and the start, begin a fresh history.

// The history; it lives with the main window the editor is bound to, and is null before.
QUndoStack* TableHistory();
// "Отменить" and "Повторить". An open cell editor hands over its text first, so that its edit is
// the one undone.
void UndoTableChange();
void RedoTableChange();

// The names of the steps that replace the whole table.
extern const QString NewTableStep;
extern const QString ImportStep;
extern const QString PasteStep;
// Runs a command that changes the table in many ways at once ("Создать (New)", "Импортировать")
// and records the table before and after it as one step, named stepName; what the command
// changes is not recorded step by step. A command that leaves the table as it was records
// nothing; a fault that ends the command still records what it changed before.
void RunAsOneStep(const QString& stepName, const std::function<void()>& command);

// ---------------------------------------------------------------------------------------------
// The clipboard (GridEditorClipboard.cpp): points travel as lines "X<tab>Y" in the number form
// of the table, as spreadsheets exchange them.

// The title of the paste's journal block.
extern const QString PasteHead;

// "Копировать": the points of the grid's selected rows, or the whole table when no row is
// selected, go to the clipboard. No journal line.
void CopyTabFunPoints();
// "Вставить": the points on the clipboard's lines go into the table after point index (at its
// end when the index lies outside), as one operation with its journal block. A line is read as
// the text import reads its tab or semicolon layout: a tab separates X and Y on a line that
// holds one, a semicolon on any other. Blank lines and comments are passed over; a line without
// two numbers is skipped and adds no point. A clipboard without a valid line changes nothing,
// nor does one whose points would take the table past its largest size. The sort order is
// checked after points were added.
// Pasted into the untouched new table (the three points "Создать" or the start made, nothing
// done to it since), three points or more replace its points instead.
void PasteTabFunPoints(int index);
// The table stands as "Создать" (or the start) made it: its three points, no file, unchanged.
bool IsUntouchedNewTable();

// ---------------------------------------------------------------------------------------------
// The table-definition file (.tf1): the line PROGRAMM=TABLIX02, the line PROJECT= with the
// project description, then the lines Xn= and Yn= of every point n, in Windows-1251 with CR LF.

// The path chosen in the open dialog for a load; empty after the dialog was cancelled.
extern QString OpenFileName;

// "Загрузить (Open)": asks for a .tf1 or .tfp file, loads it, and clears the plots; a file that
// gives no table is reported in a box too.
void OpenTabFunFile(Platform::TFileDialog& openDialog, Platform::TStringGrid* grid);
// Loads the file named (from the command line, a drop on the window, the recent files) into
// the bound grid as "Загрузить (Open)" does once its file was chosen: a name ending in .tfp as a
// project, any other as a .tf1 file.
void LoadTabFunFile(const QString& path);
// Shows the open dialog; OpenFileName becomes the chosen path, or empty.
void SelectTF1File(Platform::TFileDialog& openDialog);
// Reads the file named by OpenFileName into TabFun, the grid and the project description, with
// its report in the journal. False when the file gave no table (the table stays as it was). A
// file that cannot be read raises EPlatformFault.
bool LoadTabFunTF1(Platform::TStringGrid* grid);
// Reads the project file (.tfp) named by OpenFileName: the table with its sigma, the points left
// out, the fit range and the description, and the choices of the fit (through the window's
// BindProjectFitChoices), with its report in the journal. False when the file is refused (the
// table and the choices stay as they were). A file that cannot be read raises EPlatformFault.
bool LoadProjectTFP(Platform::TStringGrid* grid);
// The window's choices of the fit (method, index, weights, solution, reading of the sigma) as a
// project keeps them (its Range is not read), and how a loaded project's choices are set: only
// those the file gives.
void BindProjectFitChoices(std::function<ProjectFile01::TProjectFit()> current,
                           std::function<void(const ProjectFile01::TProjectFit&)> apply);
// The table holds what a .tf1 file loses: a sigma, a point left out by hand, a fit range.
bool HoldsProjectData();

// A load (or an import) from the window that gave no table says so in a box as well: the
// journal alone is easily missed.
void ReportFileNotTaken(const QString& path, bool imported);
// True when the lines of the file being read start with an acceptable header.
bool VerifyHeaderTF1();
// True when the lines lineIndex and lineIndex + 1 carry an X and a Y key; otherwise the journal
// gets a line naming the fault (in detail for the first key fault of a load).
bool VerifyXYFormatTF1(int lineIndex, int pointNumber, int keyErrors);

// "Сохранить (Save)": writes the table over its own file, only while that file exists, in the
// file's kind (.tf1 or project). A table without a file (new or imported) is saved as with
// "Сохранить как ...", and so is a table taken from its file only in part (a load with errors, a
// description cut), with its file's name proposed.
// Before a table that holds what only a project keeps (HoldsProjectData) is written as .tf1, the
// user is asked: «Сохранить проект (.tfp)» asks for the project's name as "Сохранить как ..."
// does (the same name with .tfp proposed), «Сохранить только X и Y» writes the .tf1 file,
// «Отмена» writes nothing.
void SaveTabFun(Platform::TFileDialog& saveDialog);
// "Сохранить как ...": asks for a name under the filter of a .tf1 file or of a project (the kind
// of the table's file is offered; without a file, the project when the table holds what only a
// project keeps). A name ending in .tf1 or .tfp keeps its kind; any other gets the extension of
// the filter chosen. Confirms overwriting, writes the table.
void SaveTabFunAs(Platform::TFileDialog& saveDialog);
// Writes TabFun with the project description to the path, which becomes the table's file.
void SaveTabFunTF1(const QString& path);
// Writes the project (.tfp) to the path, which becomes the table's file.
void SaveProjectTFP(const QString& path);

// Empties the value cells (every column but the first, every row but the header) of the grid.
void ClearGridValues(Platform::TStringGrid* grid);

}  // namespace GridEditor01
