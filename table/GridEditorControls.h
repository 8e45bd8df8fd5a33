#pragma once
// The controls the point table editor is bound to and the state of its table, shared by the
// editor's own source files (the table operations and the table-definition file). Other modules
// go through GridEditor01.h.

#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/FitPoints01.h"

class QLineEdit;
class QObject;
class QWidget;

namespace Platform {
class TStaticText;
class TStringGrid;
}  // namespace Platform

namespace GridEditor01::Controls {

extern QPointer<QWidget> MainWindow;
extern QPointer<QLineEdit> ProjectDesc;
extern QPointer<Platform::TStringGrid> Grid;
extern QPointer<Platform::TStaticText> NeedSortIndicator;

// Sets the description's text for the table (not typed by the user).
void ShowDescription(const QString& text);

}  // namespace GridEditor01::Controls

namespace GridEditor01::State {

// The table was taken from its file with errors (values read as 0, lines skipped) or with its
// description cut: it does not hold the whole file, so Save asks for the name first instead of
// writing over the file.
extern bool FileTakenInPart;
// The description as it stood before the user's last edit of it.
extern QString DescriptionShown;

}  // namespace GridEditor01::State

// The points of TabFun by index, and their coordinates by grid column (1 X, 2 Y).
namespace GridEditor01::Points {

// The grid's column of the sigma of Y. As a coordinate, a point without sigma reads 0, and
// storing a value that is not above 0 leaves the point without sigma.
inline constexpr int SigmaCol = 3;

bool IsPointIndex(int index);
double Coordinate(int index, int col);
void StoreCoordinate(int index, int col, double value);
// The text the grid shows in the column for point index (empty for no sigma).
QString CellText(int index, int col);
// Removes the points at the indices (ascending, each in the table) and gives them back in order.
std::vector<Common::TPointXY> RemovePoints(const std::vector<int>& indices);
// Puts the points back at the indices (ascending) they had before RemovePoints.
void InsertPoints(const std::vector<int>& indices, const std::vector<Common::TPointXY>& points);

// The marks of the points left out of the fit (MainData::TabFunExcluded) follow the points: each
// operation on TabFun makes the same change to them. An empty list leaves every point in.
// Point i is left out by hand.
bool IsExcluded(std::size_t i);
// Points at..at + marks.size() - 1 were inserted into TabFun with these marks.
void MarksInserted(std::size_t at, const std::vector<char>& marks);
// The marks of count points from at, about to be removed from TabFun, are removed and given back.
std::vector<char> RemoveMarks(std::size_t at, std::size_t count);
// The marks of the points at the indices (ascending), removed and given back; and put back.
std::vector<char> RemoveMarks(const std::vector<int>& indices);
void InsertMarks(const std::vector<int>& indices, const std::vector<char>& marks);
// The points were put in the order: point i is the former point order[i]; reverse undoes it.
void ReorderMarks(const std::vector<std::uint32_t>& order, bool reverse);

// The sigmas (MainData::TabFunSigma) follow the points in the same way; an empty list gives no
// point a sigma.
std::optional<double> SigmaOf(std::size_t i);
void SigmasInserted(std::size_t at, const PointSigma01::TSigmas& sigmas);
PointSigma01::TSigmas RemoveSigmas(std::size_t at, std::size_t count);
PointSigma01::TSigmas RemoveSigmas(const std::vector<int>& indices);
void InsertSigmas(const std::vector<int>& indices, const PointSigma01::TSigmas& sigmas);
void ReorderSigmas(const std::vector<std::uint32_t>& order, bool reverse);

// Sets the marks of the points at the indices and shows them in the grid and the plots.
void SetExclusionMarks(const std::vector<int>& indices, const std::vector<char>& marks);

}  // namespace GridEditor01::Points

// The history of the table (GridEditorHistory.cpp). The operations record each change right after
// they made it, with what its undo needs that the table no longer shows (flagBefore: the sort
// flag before the change); what the change led to is read from the table.
namespace GridEditor01::History {

// A fresh, empty history owned by the object (the main window).
void Bind(QObject* owner);
// A fresh history: the table as it stands is the one in its file, or a new one.
void Clear();
// The table as it stands is saved in its file.
void NoteSaved();

// The value of a coordinate (column 1 X, column 2 Y, SigmaCol sigma) of point index was typed over
// `before`; editorCount tells the edits of one cell editor apart, which make one step.
void RecordCellEdit(int index, int col, double before, int flagBefore, int editorCount);
// Point `at` was inserted (stepName: at the beginning, at the end, a copy).
void RecordInsert(const QString& stepName, int at, int flagBefore);
void RecordDelete(int at, const Common::TPointXY& removed, int flagBefore, char mark,
                  const std::optional<double>& sigma);
// The points at the indices (ascending) were deleted at once.
void RecordDeletePoints(std::vector<int> indices, std::vector<Common::TPointXY> removed,
                        int flagBefore, std::vector<char> marks, PointSigma01::TSigmas sigmas);
// The points were sorted: point i of the table is the former point order[i].
void RecordSort(std::vector<std::uint32_t> order, int flagBefore);
// Points at..at + count - 1 were pasted.
void RecordPaste(int at, int count, int flagBefore);
// The marks of the points at the indices (ascending) went from before to after (non-zero: left
// out of the fit).
void RecordExclusion(const QString& stepName, std::vector<int> indices, std::vector<char> before,
                     std::vector<char> after);
// The fit range was changed from before to what MainData::FitRange holds.
void RecordFitRange(const FitPoints01::TFitRange& before);
// The user edited the description, from before to its present text.
void RecordDescription(const QString& before);
// The description edit under way is over: the next one is a step of its own.
void EndDescriptionEdit();

}  // namespace GridEditor01::History
