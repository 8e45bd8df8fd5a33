// Points left out of the fit: the marks beside the table, the fit range on the editor page, and
// how the grid shows both.

#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <utility>

#include "common/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "table/GridEditorControls.h"
#include "workspace/MainData.h"

namespace GridEditor01 {

const QString ExcludedMark = QStringLiteral(" ×");
const QString OutOfRangeMark = QStringLiteral(" »");

namespace {

using Controls::Grid;

QPointer<QLineEdit> RangeFrom;
QPointer<QLineEdit> RangeTo;
std::function<void(const std::vector<int>*)> Observer;

QString RangeSideText(const std::optional<double>& side) {
    return side ? Common::NumberToText(*side) : QString();
}

// The side of the range in the text: empty text is an open side. False for a text that is not
// a number.
bool ReadRangeSide(const QString& text, std::optional<double>& side) {
    if (text.trimmed().isEmpty()) {
        side.reset();
        return true;
    }
    double value = 0.0;
    if (!Common::FileTextToNumber(text.trimmed(), value, nullptr)) return false;
    side = value;
    return true;
}

// The rows of the grid greyed and marked anew after the points in the fit changed.
void ShowPointRows(const std::vector<int>& indices) {
    if (!Grid) return;
    Grid->BeginUpdate();
    for (const int index : indices) {
        if (Points::IsPointIndex(index)) Grid->SetCell(0, index + 1, PointNumberText(index));
    }
    Grid->EndUpdate();
    Grid->viewport()->update();
}

}  // namespace

QString PointNumberText(int index) {
    QString text = QString::number(index);
    if (!Points::IsPointIndex(index)) return text;
    const auto i = static_cast<std::size_t>(index);
    if (Points::IsExcluded(i)) return text + ExcludedMark;
    if (!MainData::FitRange.Holds(MainData::TabFun[i].X)) return text + OutOfRangeMark;
    return text;
}

namespace Points {

void SetExclusionMarks(const std::vector<int>& indices, const std::vector<char>& marks) {
    std::vector<char>& all = MainData::TabFunExcluded;
    all.resize(MainData::TabFun.size(), 0);
    for (std::size_t k = 0; k < indices.size() && k < marks.size(); ++k) {
        if (IsPointIndex(indices[k])) all[static_cast<std::size_t>(indices[k])] = marks[k];
    }
    ShowPointRows(indices);
    FitPointsChanged(&indices);
}

}  // namespace Points

namespace {

// The marks of the points at the indices become `after`, as one step named stepName; points
// whose mark stays are left out of the step.
void ChangeMarks(const QString& stepName, const std::vector<int>& indices,
                 const std::function<char(char)>& after) {
    std::vector<int> changed;
    std::vector<char> before;
    std::vector<char> marks;
    for (const int index : indices) {
        if (!Points::IsPointIndex(index)) continue;
        const char was = Points::IsExcluded(static_cast<std::size_t>(index)) ? 1 : 0;
        const char now = after(was);
        if (now == was) continue;
        changed.push_back(index);
        before.push_back(was);
        marks.push_back(now);
    }
    if (changed.empty()) return;
    Points::SetExclusionMarks(changed, marks);
    History::RecordExclusion(stepName, std::move(changed), std::move(before), std::move(marks));
}

}  // namespace

void ExcludeSelectedPoints(bool excluded) {
    if (!Grid) return;
    Grid->CommitEditor();
    std::vector<int> indices;
    for (const int row : Grid->SelectedRows()) indices.push_back(row - 1);
    if (indices.empty()) indices.push_back(Grid->Row() - 1);
    ChangeMarks(excluded ? QStringLiteral("исключение из расчета")
                         : QStringLiteral("возврат в расчет"),
                indices, [excluded](char) { return static_cast<char>(excluded ? 1 : 0); });
}

void TogglePoints(const std::vector<int>& indices) {
    std::vector<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    ChangeMarks(QStringLiteral("исключение или возврат точек"),
                sorted, [](char was) { return static_cast<char>(was != 0 ? 0 : 1); });
}

void BindFitRange(QLineEdit* from, QLineEdit* to) {
    RangeFrom = from;
    RangeTo = to;
    for (QLineEdit* edit : {from, to}) {
        if (edit == nullptr) continue;
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [] { ApplyFitRangeText(); });
    }
    ShowFitRange();
}

void ShowFitRange() {
    if (RangeFrom) RangeFrom->setText(RangeSideText(MainData::FitRange.From));
    if (RangeTo) RangeTo->setText(RangeSideText(MainData::FitRange.To));
}

bool SetFitRange(const FitPoints01::TFitRange& range) {
    if (range.From && range.To && *range.From > *range.To) return false;
    if (range == MainData::FitRange) {
        ShowFitRange();
        return true;
    }
    const FitPoints01::TFitRange before = MainData::FitRange;
    MainData::FitRange = range;
    ShowFitRange();
    // The range greys whole stretches of the table: every row is shown anew.
    TabFunToGrid();
    FitPointsChanged();
    History::RecordFitRange(before);
    return true;
}

void ApplyFitRangeText() {
    FitPoints01::TFitRange range;
    const bool read = (!RangeFrom || ReadRangeSide(RangeFrom->text(), range.From)) &&
                      (!RangeTo || ReadRangeSide(RangeTo->text(), range.To));
    if (read && SetFitRange(range)) return;
    ShowFitRange();
    Platform::ShowWarning(read ? QStringLiteral(" Начало диапазона X для расчета больше его конца.")
                               : QStringLiteral(" Границы диапазона X для расчета должны быть "
                                                "числами или пустыми."));
}

void SetFitPointsObserver(std::function<void(const std::vector<int>*)> observer) {
    Observer = std::move(observer);
}

void FitPointsChanged(const std::vector<int>* changed) {
    if (Observer) Observer(changed);
}

}  // namespace GridEditor01
