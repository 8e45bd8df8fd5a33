#pragma once
// The point table editor: the point grid kept in step with TabFun, the sort indicator, the
// project description and the window title naming the table file. It carries out the table
// commands of the main window and gives the file reader and the text import their point-level
// operations.

#include <QChar>
#include <QString>
#include <array>

class QLineEdit;
class QObject;
class QWidget;

namespace Platform {
class TStaticText;
class TStringGrid;
}  // namespace Platform

namespace GridEditor01 {

// Captions of the grid's header row, in column order.
extern const std::array<QString, 3> GridTitles;

// The description a new table gets.
extern const QString NewTableDescription;

// Stores the controls, lays out the grid and creates the initial three-point table.
void BindGridEditor(QWidget* mainWindow, QLineEdit* projectDesc, Platform::TStringGrid* grid,
                    Platform::TStaticText* needSortIndicator);

// A new table of three points (1, 0), (2, 0), (3, 0) without a file.
void NewTabFun(const QString& description);

// The window title: the product, then "Табличная функция: " and the file name or NoName.
void ShowTabFunTitle();

// 'U': the table may need sorting (flag 1, yellow); 'D': in order (flag 0, button face).
void SetSortIndicator(QChar code);

// Sets the indicator from the order of X in TabFun.
void CheckSortTabFun();

// Writes TabFun into the grid, one point per row below the header.
void TabFunToGrid();

// 'I' inserts (place 'U' beginning, 'D' end, 'C' copy of point index), 'D' deletes point
// index; the grid is rewritten afterwards.
void EditTabFunPoint(QChar operation, QChar place, int index);
void InsertPointXY(QChar place, int index);
void DeletePointXY(int index);

// Ascending in X; points with equal X keep their order.
void SortTabFunByX();

// The grid's notification of the whole text of a cell (column 1 X, column 2 Y, row = point
// index + 1): stores the value, or shows a warning and puts the old value back.
void VerifyCellText(QObject* sender, int col, int row, const QString& text);

// Stores the number in the text as X (or Y) of point index and returns true; a text that is
// not a number stores 0, writes an event line and returns false. An index outside the table
// changes nothing and gives false.
bool TextToPointX(int index, const QString& text);
bool TextToPointY(int index, const QString& text);

// Every point becomes (0, 0); the length stays.
void ZeroTabFun();

}  // namespace GridEditor01
