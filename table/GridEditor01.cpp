#include "table/GridEditor01.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <optional>
#include <utility>

#include "common/NumberText.h"
#include "common/SharedTypes.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "table/GridEditorControls.h"
#include "workspace/MainData.h"

namespace GridEditor01 {

const std::array<QString, 4> GridTitles = {QStringLiteral("№ Точки"), QStringLiteral(" X "),
                                           QStringLiteral(" Y "), QStringLiteral(" σ Y ")};

const QString NewTableDescription = QStringLiteral("НОВЫЙ ПУСТОЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ ФУНКЦИИ");

namespace Controls {

QPointer<QWidget> MainWindow;
QPointer<QLineEdit> ProjectDesc;
QPointer<Platform::TStringGrid> Grid;
QPointer<Platform::TStaticText> NeedSortIndicator;

void ShowDescription(const QString& text) {
    State::DescriptionShown = text;
    if (ProjectDesc) ProjectDesc->setText(text);
}

}  // namespace Controls

namespace State {

bool FileTakenInPart = false;
QString DescriptionShown;

}  // namespace State

namespace {

// The table (its points or its description) changed after it was last created, loaded,
// imported or saved; set only through SetTableChanged.
bool TableChanged = false;

// The coordinate a cell editor started from: a refused text gives it back. Forgotten when the
// grid is rewritten, since the points may have moved.
struct TEditStart {
    int EditorCount = -1;
    int Index = -1;
    int Col = -1;
    double Value = 0.0;
};
TEditStart EditStart;

// The value of the coordinate before the edit of this editor changed it; `now` when the edit
// has not changed it yet.
double EditStartValue(int editorCount, int index, int col, double now) {
    if (EditStart.EditorCount != editorCount || EditStart.Index != index || EditStart.Col != col) {
        EditStart = {editorCount, index, col, now};
    }
    return EditStart.Value;
}

}  // namespace

using Controls::Grid;
using Controls::MainWindow;
using Controls::NeedSortIndicator;
using Controls::ProjectDesc;
using Points::Coordinate;
using Points::IsExcluded;
using Points::IsPointIndex;
using Points::StoreCoordinate;

namespace Points {

bool IsPointIndex(int index) {
    return index >= 0 && index < static_cast<int>(MainData::TabFun.size());
}

double Coordinate(int index, int col) {
    if (col == SigmaCol) return SigmaOf(static_cast<std::size_t>(index)).value_or(0.0);
    const Common::TPointXY& point = MainData::TabFun[static_cast<std::size_t>(index)];
    return col == 1 ? point.X : point.Y;
}

void StoreCoordinate(int index, int col, double value) {
    if (col == SigmaCol) {
        PointSigma01::TSigmas& sigmas = MainData::TabFunSigma;
        if (sigmas.empty() && !(value > 0.0)) return;
        sigmas.resize(MainData::TabFun.size());
        sigmas[static_cast<std::size_t>(index)] =
            value > 0.0 ? std::optional<double>(value) : std::nullopt;
        return;
    }
    Common::TPointXY& point = MainData::TabFun[static_cast<std::size_t>(index)];
    if (col == 1) {
        point.X = value;
    } else {
        point.Y = value;
    }
}

QString CellText(int index, int col) {
    if (col == SigmaCol) {
        const std::optional<double> sigma = SigmaOf(static_cast<std::size_t>(index));
        return sigma ? Common::NumberToText(*sigma) : QString();
    }
    return Common::NumberToText(Coordinate(index, col));
}

std::vector<Common::TPointXY> RemovePoints(const std::vector<int>& indices) {
    std::vector<Common::TPointXY>& table = MainData::TabFun;
    std::vector<Common::TPointXY> removed;
    removed.reserve(indices.size());
    std::size_t kept = 0;
    auto next = indices.begin();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (next != indices.end() && static_cast<std::size_t>(*next) == i) {
            removed.push_back(table[i]);
            ++next;
        } else {
            table[kept++] = table[i];
        }
    }
    table.resize(kept);
    return removed;
}

void InsertPoints(const std::vector<int>& indices, const std::vector<Common::TPointXY>& points) {
    std::vector<Common::TPointXY>& table = MainData::TabFun;
    std::vector<Common::TPointXY> merged;
    merged.reserve(table.size() + points.size());
    std::size_t from = 0;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        while (merged.size() < static_cast<std::size_t>(indices[k]))
            merged.push_back(table[from++]);
        merged.push_back(points[k]);
    }
    merged.insert(merged.end(), table.begin() + static_cast<std::ptrdiff_t>(from), table.end());
    table = std::move(merged);
}

bool IsExcluded(std::size_t i) {
    const std::vector<char>& marks = MainData::TabFunExcluded;
    return i < marks.size() && marks[i] != 0;
}

std::optional<double> SigmaOf(std::size_t i) {
    const PointSigma01::TSigmas& sigmas = MainData::TabFunSigma;
    return i < sigmas.size() ? sigmas[i] : std::nullopt;
}

namespace {

// A list kept beside TabFun (the marks, the sigmas) follows the points: it is empty while no
// point has anything in it (every entry T{}), and otherwise as long as TabFun.
template <class T>
bool AnySet(const std::vector<T>& entries) {
    return std::any_of(entries.begin(), entries.end(), [](const T& e) { return e != T{}; });
}

template <class T>
void InsertedInto(std::vector<T>& list, std::size_t at, const std::vector<T>& inserted) {
    if (list.empty() && !AnySet(inserted)) return;
    list.resize(MainData::TabFun.size() - inserted.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
}

template <class T>
std::vector<T> RemovedFrom(std::vector<T>& list, std::size_t at, std::size_t count) {
    std::vector<T> removed(count);
    if (list.empty()) return removed;
    list.resize(MainData::TabFun.size());
    const auto first = list.begin() + static_cast<std::ptrdiff_t>(at);
    std::copy(first, first + static_cast<std::ptrdiff_t>(count), removed.begin());
    list.erase(first, first + static_cast<std::ptrdiff_t>(count));
    return removed;
}

template <class T>
std::vector<T> RemovedFrom(std::vector<T>& list, const std::vector<int>& indices) {
    std::vector<T> removed(indices.size());
    if (list.empty()) return removed;
    list.resize(MainData::TabFun.size());
    for (std::size_t k = indices.size(); k-- > 0;) {
        const auto at = list.begin() + indices[k];
        removed[k] = *at;
        list.erase(at);
    }
    return removed;
}

template <class T>
void InsertedInto(std::vector<T>& list, const std::vector<int>& indices,
                  const std::vector<T>& inserted) {
    if (list.empty() && !AnySet(inserted)) return;
    list.resize(MainData::TabFun.size() - inserted.size());
    for (std::size_t k = 0; k < indices.size(); ++k)
        list.insert(list.begin() + indices[k], k < inserted.size() ? inserted[k] : T{});
}

template <class T>
void Reordered(std::vector<T>& list, const std::vector<std::uint32_t>& order, bool reverse) {
    if (list.empty()) return;
    list.resize(order.size());
    const std::vector<T> former = list;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (reverse) {
            list[order[i]] = former[i];
        } else {
            list[i] = former[order[i]];
        }
    }
}

}  // namespace

void MarksInserted(std::size_t at, const std::vector<char>& inserted) {
    InsertedInto(MainData::TabFunExcluded, at, inserted);
}

std::vector<char> RemoveMarks(std::size_t at, std::size_t count) {
    return RemovedFrom(MainData::TabFunExcluded, at, count);
}

std::vector<char> RemoveMarks(const std::vector<int>& indices) {
    return RemovedFrom(MainData::TabFunExcluded, indices);
}

void InsertMarks(const std::vector<int>& indices, const std::vector<char>& inserted) {
    InsertedInto(MainData::TabFunExcluded, indices, inserted);
}

void ReorderMarks(const std::vector<std::uint32_t>& order, bool reverse) {
    Reordered(MainData::TabFunExcluded, order, reverse);
}

void SigmasInserted(std::size_t at, const PointSigma01::TSigmas& inserted) {
    InsertedInto(MainData::TabFunSigma, at, inserted);
}

PointSigma01::TSigmas RemoveSigmas(std::size_t at, std::size_t count) {
    return RemovedFrom(MainData::TabFunSigma, at, count);
}

PointSigma01::TSigmas RemoveSigmas(const std::vector<int>& indices) {
    return RemovedFrom(MainData::TabFunSigma, indices);
}

void InsertSigmas(const std::vector<int>& indices, const PointSigma01::TSigmas& inserted) {
    InsertedInto(MainData::TabFunSigma, indices, inserted);
}

void ReorderSigmas(const std::vector<std::uint32_t>& order, bool reverse) {
    Reordered(MainData::TabFunSigma, order, reverse);
}

}  // namespace Points

namespace {

const QString TitleText = QStringLiteral("Табличная функция: ");
const QString NoFileName = QStringLiteral("NoName");

int PointCount() {
    return static_cast<int>(MainData::TabFun.size());
}

QChar Upper(QChar c) {
    return c.toUpper();
}

// Reads a coordinate of a point from a file's text: column 1 is X, column 2 is Y. A text that
// is not a number makes the coordinate 0 and is reported as an event.
bool TextToPointCoordinate(int index, int col, const QString& text, QString* regionalText) {
    if (!IsPointIndex(index)) return false;
    double value = 0.0;
    if (Common::FileTextToNumber(text, value, regionalText)) {
        StoreCoordinate(index, col, value);
        return true;
    }
    StoreCoordinate(index, col, 0.0);
    Report01::AddEventLine(TableText01::ZeroValueText(text, index, col));
    return false;
}

}  // namespace

void BindGridEditor(QWidget* mainWindow, QLineEdit* projectDesc, Platform::TStringGrid* grid,
                    Platform::TStaticText* needSortIndicator) {
    MainWindow = mainWindow;
    ProjectDesc = projectDesc;
    Grid = grid;
    NeedSortIndicator = needSortIndicator;
    History::Bind(mainWindow);
    if (ProjectDesc) {
        ProjectDesc->setMaxLength(MaxDescriptionLength);
        // Typing, pasting or cutting in the description changes the table's file.
        QObject::connect(ProjectDesc, &QLineEdit::textEdited, ProjectDesc, [](const QString& text) {
            const QString before = std::exchange(State::DescriptionShown, text);
            History::RecordDescription(before);
        });
        QObject::connect(ProjectDesc, &QLineEdit::editingFinished, ProjectDesc,
                         [] { History::EndDescriptionEdit(); });
    }
    if (Grid) {
        Grid->SetColCount(4);
        Grid->SetFixedCols(1);
        Grid->SetFixedRows(1);
        Grid->SetDefaultRowHeight(16);
        Grid->setShowGrid(true);
        Grid->SetEditable(true);
        Grid->setTabKeyNavigation(true);
        Grid->SetRowGreyed([](int row) { return row >= 1 && !MainData::InFit(row - 1); });
        for (int i = 0; i < static_cast<int>(GridTitles.size()); ++i) {
            if (Grid->ColCount() >= i + 1)
                Grid->SetCell(i, 0, GridTitles[static_cast<std::size_t>(i)]);
        }
    }
    NewTabFun(NewTableDescription);
    History::Clear();
}

namespace {

// The points of a new table.
constexpr Common::TPointXY NewTablePoints[] = {{1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}};

}  // namespace

void NewTabFun(const QString& description) {
    MainData::TabFunFileName.clear();
    ShowTabFunTitle();
    Controls::ShowDescription(description);
    MainData::TabFun.assign(std::begin(NewTablePoints), std::end(NewTablePoints));
    MainData::TabFunExcluded.clear();
    MainData::TabFunSigma.clear();
    if (Grid) Grid->SetRowCount(4);
    TabFunToGrid();
    // The new points are in order, whatever the table before them was. (At start-up the
    // indicator stays as the page shows it.)
    if (MainData::NeedSortFlag != 0) SetSortIndicator(QLatin1Char('D'));
    SetTableChanged(false);
    State::FileTakenInPart = false;
}

bool IsTableChanged() {
    return TableChanged;
}

bool IsUntouchedNewTable() {
    const std::vector<Common::TPointXY>& points = MainData::TabFun;
    return !IsTableChanged() && MainData::TabFunFileName.isEmpty() &&
           std::equal(points.begin(), points.end(), std::begin(NewTablePoints),
                      std::end(NewTablePoints), [](const auto& a, const auto& b) {
                          return a.X == b.X && a.Y == b.Y;
                      });
}

void SetTableChanged(bool changed) {
    TableChanged = changed;
    if (MainWindow) MainWindow->setWindowModified(changed);
}

void ShowTabFunTitle() {
    if (!MainWindow) return;
    const QString name = MainData::TabFunFileName.isEmpty()
                             ? NoFileName
                             : Platform::ExtractFileName(MainData::TabFunFileName);
    // Qt shows "[*]" as "*" while the window is marked modified, and as nothing otherwise.
    MainWindow->setWindowTitle(Platform::ApplicationTitle() + QStringLiteral(" - ") + TitleText +
                               name + QStringLiteral("[*]"));
}

void SetSortIndicator(QChar code) {
    const QChar upper = Upper(code);
    if (upper == QLatin1Char('U')) {
        MainData::NeedSortFlag = 1;
        if (NeedSortIndicator) NeedSortIndicator->SetColor(Common::RGBColor(255, 255, 0));
    } else if (upper == QLatin1Char('D')) {
        MainData::NeedSortFlag = 0;
        if (NeedSortIndicator) NeedSortIndicator->SetColor(Common::clBtnFace);
    }
}

void CheckSortTabFun() {
    const std::vector<Common::TPointXY>& points = MainData::TabFun;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].X < points[i - 1].X) {
            SetSortIndicator(QLatin1Char('U'));
            return;
        }
    }
    SetSortIndicator(QLatin1Char('D'));
}

void TabFunToGrid() {
    EditStart = {};
    if (!Grid) return;
    const int count = PointCount();
    Grid->SetRowCount(count + 1);
    Grid->BeginUpdate();
    for (int n = 0; n < count; ++n) {
        Grid->SetCell(0, n + 1, PointNumberText(n));
        for (int col = 1; col <= Points::SigmaCol; ++col)
            Grid->SetCell(col, n + 1, Points::CellText(n, col));
    }
    Grid->EndUpdate();
}

void EditTabFunPoint(QChar operation, QChar place, int index) {
    const QChar upper = Upper(operation);
    const int before = PointCount();
    const int flagBefore = MainData::NeedSortFlag;
    if (upper == QLatin1Char('D')) {
        const Common::TPointXY removed = IsPointIndex(index)
                                             ? MainData::TabFun[static_cast<std::size_t>(index)]
                                             : Common::TPointXY{0.0, 0.0};
        const auto at = static_cast<std::size_t>(std::max(index, 0));
        const char mark = IsExcluded(at) ? 1 : 0;
        const std::optional<double> sigma = Points::SigmaOf(at);
        DeletePointXY(index);
        if (PointCount() != before) History::RecordDelete(index, removed, flagBefore, mark, sigma);
    } else if (upper == QLatin1Char('I')) {
        // A full table refuses the insertion and keeps its indicator.
        const bool full = before >= Common::MaxTabFunPoints;
        InsertPointXY(place, index);
        if (!full) SetSortIndicator(QLatin1Char('U'));
        if (PointCount() != before) {
            const QChar at = Upper(place);
            if (at == QLatin1Char('U')) {
                History::RecordInsert(QStringLiteral("добавление точки в начало"), 0, flagBefore);
            } else if (at == QLatin1Char('D')) {
                History::RecordInsert(QStringLiteral("добавление точки в конец"), before,
                                      flagBefore);
            } else {
                History::RecordInsert(QStringLiteral("дублирование точки"), index + 1, flagBefore);
            }
        }
    }
    TabFunToGrid();
    // A point added at the beginning or the end becomes the current one, ready to be typed in.
    const QChar at = Upper(place);
    if (Grid && upper == QLatin1Char('I') && PointCount() != before &&
        (at == QLatin1Char('U') || at == QLatin1Char('D'))) {
        Grid->SetCurrentCell(Grid->Col(), at == QLatin1Char('U') ? 1 : PointCount());
    }
}

void DeleteSelectedPoints() {
    if (!Grid) return;
    std::vector<int> indices;
    for (const int row : Grid->SelectedRows()) {
        if (IsPointIndex(row - 1)) indices.push_back(row - 1);
    }
    if (indices.size() < 2) {
        EditTabFunPoint(QLatin1Char('D'), QLatin1Char('C'), Grid->Row() - 1);
        return;
    }
    const int count = static_cast<int>(indices.size());
    if (PointCount() - count < 3) {
        Report01::AddNoticeLine(QStringLiteral(
            "ОТМЕНА УДАЛЕНИЯ ТОЧЕК. После удаления в таблице осталось бы меньше трех точек"));
        return;
    }
    const int flagBefore = MainData::NeedSortFlag;
    std::vector<char> marks = Points::RemoveMarks(indices);
    PointSigma01::TSigmas sigmas = Points::RemoveSigmas(indices);
    std::vector<Common::TPointXY> removed = Points::RemovePoints(indices);
    TabFunToGrid();
    Report01::AddNoticeLine(QStringLiteral("Удалены выделенные точки в количестве = ") +
                            QString::number(count));
    Grid->SetCurrentCell(Grid->Col(), std::min(indices.front() + 1, PointCount()));
    History::RecordDeletePoints(std::move(indices), std::move(removed), flagBefore,
                                std::move(marks), std::move(sigmas));
}

void InsertPointXY(QChar place, int index) {
    if (!IsPointIndex(index)) return;
    const QChar upper = Upper(place);
    if (upper != QLatin1Char('U') && upper != QLatin1Char('D') && upper != QLatin1Char('C')) {
        return;
    }
    if (PointCount() >= Common::MaxTabFunPoints) {
        Report01::AddNoticeLine(
            QStringLiteral("ОТМЕНА ДОБАВЛЕНИЯ ТОЧКИ. Массив уже максимальный (") +
            QString::number(Common::MaxTabFunPoints) + QStringLiteral(" точек)"));
        return;
    }
    std::vector<Common::TPointXY>& points = MainData::TabFun;
    if (upper == QLatin1Char('U')) {
        points.insert(points.begin(), Common::TPointXY{0.0, 0.0});
        Points::MarksInserted(0, {0});
        Points::SigmasInserted(0, {std::nullopt});
        Report01::AddNoticeLine(QStringLiteral("Добавлена точка в НАЧАЛО таблицы"));
    } else if (upper == QLatin1Char('D')) {
        points.push_back(Common::TPointXY{0.0, 0.0});
        Points::MarksInserted(points.size() - 1, {0});
        Points::SigmasInserted(points.size() - 1, {std::nullopt});
        Report01::AddNoticeLine(QStringLiteral("Добавлена точка в КОНЕЦ таблицы"));
    } else {
        const Common::TPointXY copy = points[static_cast<std::size_t>(index)];
        points.insert(points.begin() + index + 1, copy);
        // The copy is a new point: it comes in as included.
        Points::MarksInserted(static_cast<std::size_t>(index) + 1, {0});
        // It is the same measurement: it keeps the sigma of the point copied.
        Points::SigmasInserted(static_cast<std::size_t>(index) + 1,
                               {Points::SigmaOf(static_cast<std::size_t>(index))});
        Report01::AddNoticeLine(QStringLiteral("Добавлена копия точки с аргументом X = ") +
                                Common::NumberToText(copy.X));
    }
}

void DeletePointXY(int index) {
    if (!IsPointIndex(index)) return;
    if (PointCount() <= 3) {
        Report01::AddNoticeLine(QStringLiteral("ОТМЕНА УДАЛЕНИЯ ТОЧКИ. Массив уже минимальный"));
        return;
    }
    std::vector<Common::TPointXY>& points = MainData::TabFun;
    const double x = points[static_cast<std::size_t>(index)].X;
    Points::RemoveMarks(static_cast<std::size_t>(index), 1);
    Points::RemoveSigmas(static_cast<std::size_t>(index), 1);
    points.erase(points.begin() + index);
    Report01::AddNoticeLine(QStringLiteral("Удалена точка с аргументом X = ") +
                            Common::NumberToText(x));
}

void SortTabFunByX() {
    std::vector<Common::TPointXY>& points = MainData::TabFun;
    const int flagBefore = MainData::NeedSortFlag;
    // Point i of the sorted table is the former point sortedFrom[i]; empty when nothing moved.
    std::vector<std::uint32_t> sortedFrom;
    if (points.size() > 1) {
        // Taking the focus closes an open cell editor, so its text is in the table first.
        if (Grid) Grid->setFocus();
        // A stable sort on X gives the order of bubble passes that swap only a strictly
        // smaller X forward: ascending, equal X in their former order, each Y with its X.
        const auto byX = [](const Common::TPointXY& a, const Common::TPointXY& b) {
            return a.X < b.X;
        };
        if (!std::is_sorted(points.begin(), points.end(), byX)) {
            sortedFrom.resize(points.size());
            std::iota(sortedFrom.begin(), sortedFrom.end(), 0U);
            std::stable_sort(
                sortedFrom.begin(), sortedFrom.end(),
                [&points](std::uint32_t a, std::uint32_t b) { return points[a].X < points[b].X; });
            const std::vector<Common::TPointXY> former = points;
            for (std::size_t i = 0; i < points.size(); ++i) points[i] = former[sortedFrom[i]];
            Points::ReorderMarks(sortedFrom, false);
            Points::ReorderSigmas(sortedFrom, false);
        }
    }
    TabFunToGrid();
    SetSortIndicator(QLatin1Char('D'));
    if (!sortedFrom.empty()) History::RecordSort(std::move(sortedFrom), flagBefore);
    Report01::AddNoticeLine(TableText01::SortedNoticeText);
}

namespace {

void WarnNotNumber(const QString& text) {
    Platform::ShowWarning(QStringLiteral(" СОБЫТИЕ: Текст: ") + text +
                          QStringLiteral("\r\n Невозможно преобразовать в цифру.\r\n "
                                         "ДЕЙСТВИЕ: Вернем старое значение."));
}

// The sigma of a point: empty text is no sigma; a number must be above 0. While the editor is
// open a number not above 0 (0 of 0,05 typed so far) leaves the point without sigma for now;
// the edit ending on one, or a text that is no number, is refused with a warning, and the cell
// gets back the sigma the point had before the edit.
void VerifySigmaText(Platform::TStringGrid* grid, int row, const QString& text) {
    const int index = row - 1;
    const int col = Points::SigmaCol;
    const double before = Coordinate(index, col);
    const double editStart = EditStartValue(grid->EditorCount(), index, col, before);
    double value = 0.0;
    QString regional;
    bool refused = false;
    bool notPositive = false;
    if (text.trimmed().isEmpty()) {
        value = 0.0;
    } else if (before > 0.0 && text == Common::NumberToText(before)) {
        value = before;
    } else if (Common::FileTextToNumber(text, value, &regional)) {
        if (!(value > 0.0)) {
            value = 0.0;
            notPositive = true;
            refused = grid->IsEditEnding();
        } else if (regional != text) {
            grid->SetCell(col, row, regional);
        }
    } else {
        refused = true;
    }
    if (refused) {
        if (notPositive) {
            Platform::ShowWarning(QStringLiteral(" СОБЫТИЕ: Погрешность σ: ") + text +
                                  QStringLiteral("\r\n Погрешность должна быть больше нуля.\r\n "
                                                 "ДЕЙСТВИЕ: Вернем старое значение."));
        } else {
            WarnNotNumber(text);
        }
        if (!IsPointIndex(index)) return;
        value = editStart;
        grid->SetCell(col, row, value > 0.0 ? Common::NumberToText(value) : QString());
        grid->SelectEditorText();
    }
    const double stored = Coordinate(index, col);
    if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(stored)) {
        StoreCoordinate(index, col, value);
        History::RecordCellEdit(index, col, stored, MainData::NeedSortFlag, grid->EditorCount());
    }
}

}  // namespace

void VerifyCellText(QObject* sender, int col, int row, const QString& text) {
    auto* grid = qobject_cast<Platform::TStringGrid*>(sender);
    if (grid == nullptr) return;
    if (col != 1 && col != 2 && col != Points::SigmaCol) return;
    const int index = row - 1;
    if (!IsPointIndex(index)) return;
    if (col == Points::SigmaCol) {
        VerifySigmaText(grid, row, text);
        return;
    }

    const int flagBefore = MainData::NeedSortFlag;
    const double before = Coordinate(index, col);
    const double editStart = EditStartValue(grid->EditorCount(), index, col, before);
    double value = before;
    // An empty text or "-" is the start of a number being typed: 0 for now.
    const bool partial = text.isEmpty() || text == QLatin1String("-");
    QString regional;
    if (partial) {
        value = 0.0;
        if (grid->IsEditEnding()) {
            // The edit ends without a number: the cell shows the 0 the point holds, and says so.
            grid->SetCell(col, row, QStringLiteral("0"));
            Report01::ShowInMessagePanel(QStringLiteral("Пустое значение ") +
                                         (col == 1 ? QStringLiteral("X") : QStringLiteral("Y")) +
                                         QStringLiteral(" точки ") + QString::number(index) +
                                         QStringLiteral(" принято равным 0"));
        }
    } else if (text == Common::NumberToText(before)) {
        // The text the cell shows for the stored value, not changed: read back from its 15
        // digits it could differ from the value in the last places, so the value stays.
    } else if (Common::FileTextToNumber(text, value, &regional)) {
        // A "." typed where the regional separator is "," (or the reverse) is that separator,
        // as in the files, the import and the paste.
        if (regional != text) grid->SetCell(col, row, regional);
    } else {
        WarnNotNumber(text);
        // The box may have let other commands run: the point may be gone.
        if (!IsPointIndex(index)) return;
        // The part typed before the refused key is no number the user meant: the cell gets
        // back the value it had before the edit, ready to be typed over.
        value = editStart;
        grid->SetCell(col, row, Common::NumberToText(value));
        grid->SelectEditorText();
    }
    // A text that gives the point the value it has changes nothing that could be lost.
    const double stored = Coordinate(index, col);
    if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(stored)) {
        StoreCoordinate(index, col, value);
        // A new X may take the point into the fit range or out of it.
        if (col == 1) grid->SetCell(0, row, PointNumberText(index));
        CheckSortTabFun();
        History::RecordCellEdit(index, col, stored, flagBefore, grid->EditorCount());
        return;
    }
    CheckSortTabFun();
}

bool TextToPointX(int index, const QString& text, QString* regionalText) {
    return TextToPointCoordinate(index, 1, text, regionalText);
}

bool TextToPointY(int index, const QString& text, QString* regionalText) {
    return TextToPointCoordinate(index, 2, text, regionalText);
}

void ZeroTabFun() {
    for (Common::TPointXY& point : MainData::TabFun) point = Common::TPointXY{0.0, 0.0};
}

}  // namespace GridEditor01
