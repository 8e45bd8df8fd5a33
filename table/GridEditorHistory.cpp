// The history of the point table: every change recorded as a step that can be undone and redone,
// with the changed mark that follows the steps.
//
// A step keeps only what its change needs: a typed value its two numbers, an added or deleted
// point that point, a sort the order of the points, a paste the pasted points. Only the commands
// that replace the whole table (a new table, an import) keep the table before and after them.

#include <QLineEdit>
#include <QPointer>
#include <QUndoStack>
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <utility>

#include "common/NumberText.h"
#include "journal/Report01.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "table/GridEditorControls.h"
#include "workspace/MainData.h"

namespace GridEditor01 {

const QString NewTableStep = QStringLiteral("создание новой таблицы");
const QString ImportStep = QStringLiteral("импорт файла");
const QString PasteStep = QStringLiteral("вставка точек\nвставку точек");

namespace {

using Controls::Grid;

QPointer<QUndoStack> Stack;
// RunAsOneStep under way: the changes its command makes are not steps of their own.
int WholeStepDepth = 0;
// Typing joins the step before only while nothing came in between: an undo, a redo or the end
// of a description edit start a new step.
int MergeSerial = 0;

// The history keeps this many steps; the oldest go first.
constexpr int HistoryLimit = 100;

// How many times each file was written by a save while the history lasts: a table that stood as
// in its file stays so only while that file is not written again.
std::map<QString, int> FileWrites;

int WritesOf(const QString& path) {
    const auto found = FileWrites.find(path);
    return found == FileWrites.end() ? 0 : found->second;
}

enum TMergingStep { CellEditStep = 1, DescriptionStep = 2 };

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void ShowSortFlag(int flag) {
    SetSortIndicator(flag == 1 ? QLatin1Char('U') : QLatin1Char('D'));
}

// Rows first..last of the grid (whole-grid numbers) become the selection, or, when there are
// none, the row nearest to the place of the change becomes current.
void ShowRows(int first, int last) {
    if (!Grid) return;
    const int lastRow = static_cast<int>(MainData::TabFun.size());
    if (first <= last && last <= lastRow) {
        Grid->SelectRows(first, last);
    } else {
        Grid->SetCurrentCell(1, std::clamp(first, 1, lastRow));
    }
}

// One change of the table, recorded right after it was made. The name is the step's text in
// the nominative, then, after a line break, the form that follows "Отменить" and "Повторить"
// when it differs.
class TTableChange : public QUndoCommand {
public:
    TTableChange(const QString& name, int flagBefore)
        : flagBefore_(flagBefore), flagAfter_(MainData::NeedSortFlag) {
        setText(name);
    }

    // The table before this step stands as in its file (or is a new one): going back to it
    // loses nothing.
    virtual bool UnchangedBefore() const { return false; }

    void undo() override {
        Revert();
        ShowSortFlag(flagBefore_);
        Report01::AddNoticeLine(QStringLiteral("ОТМЕНЕНО: ") + text());
    }
    void redo() override {
        // Recorded once the change was made: the first redo has nothing to do.
        if (recorded_) {
            recorded_ = false;
            return;
        }
        Reapply();
        ShowSortFlag(flagAfter_);
        Report01::AddNoticeLine(QStringLiteral("ПОВТОРЕНО: ") + text());
    }

protected:
    virtual void Revert() = 0;
    virtual void Reapply() = 0;

    int flagBefore_;
    int flagAfter_;

private:
    bool recorded_ = true;
};

// A value typed into a cell; the whole edit of one cell editor is one step.
class TCellEdit : public TTableChange {
public:
    TCellEdit(int index, int col, double before, int flagBefore, int editorCount)
        : TTableChange(QStringLiteral("изменение ") +
                           (col == 1   ? QStringLiteral("X")
                            : col == 2 ? QStringLiteral("Y")
                                       : QStringLiteral("σ Y")) +
                           QStringLiteral(" точки ") + QString::number(index),
                       flagBefore),
          index_(index),
          col_(col),
          before_(before),
          after_(Points::Coordinate(index, col)),
          editorCount_(editorCount),
          serial_(MergeSerial) {}

    int id() const override { return CellEditStep; }
    bool mergeWith(const QUndoCommand* command) override {
        const auto* next = static_cast<const TCellEdit*>(command);
        if (next->index_ != index_ || next->col_ != col_ || next->editorCount_ != editorCount_ ||
            next->serial_ != serial_) {
            return false;
        }
        after_ = next->after_;
        flagAfter_ = next->flagAfter_;
        // Typed back to what it was: no step is left.
        setObsolete(SameBits(after_, before_) && flagAfter_ == flagBefore_);
        return true;
    }

protected:
    void Revert() override { Show(before_); }
    void Reapply() override { Show(after_); }

private:
    void Show(double value) const {
        if (!Points::IsPointIndex(index_)) return;
        Points::StoreCoordinate(index_, col_, value);
        if (!Grid) return;
        Grid->SetCell(col_, index_ + 1, Points::CellText(index_, col_));
        if (col_ == 1) Grid->SetCell(0, index_ + 1, PointNumberText(index_));
        Grid->SetCurrentCell(col_, index_ + 1);
    }

    int index_;
    int col_;
    double before_;
    double after_;
    int editorCount_;
    int serial_;
};

// Points added at a place of the table (inserted, duplicated, pasted), or one point deleted.
class TPointsInOut : public TTableChange {
public:
    TPointsInOut(const QString& name, int at, std::vector<Common::TPointXY> points, bool added,
                 int flagBefore, std::vector<char> marks, PointSigma01::TSigmas sigmas)
        : TTableChange(name, flagBefore),
          at_(at),
          points_(std::move(points)),
          marks_(std::move(marks)),
          sigmas_(std::move(sigmas)),
          added_(added) {
        marks_.resize(points_.size(), 0);
        sigmas_.resize(points_.size());
    }

protected:
    void Revert() override { added_ ? Remove() : Add(); }
    void Reapply() override { added_ ? Add() : Remove(); }

private:
    void Add() const {
        std::vector<Common::TPointXY>& table = MainData::TabFun;
        table.insert(table.begin() + at_, points_.begin(), points_.end());
        Points::MarksInserted(static_cast<std::size_t>(at_), marks_);
        Points::SigmasInserted(static_cast<std::size_t>(at_), sigmas_);
        TabFunToGrid();
        ShowRows(at_ + 1, at_ + static_cast<int>(points_.size()));
    }
    void Remove() const {
        std::vector<Common::TPointXY>& table = MainData::TabFun;
        Points::RemoveMarks(static_cast<std::size_t>(at_), points_.size());
        Points::RemoveSigmas(static_cast<std::size_t>(at_), points_.size());
        table.erase(table.begin() + at_, table.begin() + at_ + static_cast<int>(points_.size()));
        TabFunToGrid();
        ShowRows(at_ + 1, at_);
    }

    int at_;
    std::vector<Common::TPointXY> points_;
    std::vector<char> marks_;
    PointSigma01::TSigmas sigmas_;
    bool added_;
};

// Points deleted at once from places all over the table (the selected rows).
class TDeletedPoints : public TTableChange {
public:
    TDeletedPoints(std::vector<int> indices, std::vector<Common::TPointXY> points, int flagBefore,
                   std::vector<char> marks, PointSigma01::TSigmas sigmas)
        : TTableChange(QStringLiteral("удаление точек"), flagBefore),
          indices_(std::move(indices)),
          points_(std::move(points)),
          marks_(std::move(marks)),
          sigmas_(std::move(sigmas)) {}

protected:
    void Revert() override {
        Points::InsertPoints(indices_, points_);
        Points::InsertMarks(indices_, marks_);
        Points::InsertSigmas(indices_, sigmas_);
        TabFunToGrid();
        // The rows come back selected, when they lie together.
        const int first = indices_.front() + 1;
        const int last = indices_.back() + 1;
        ShowRows(first, last - first + 1 == static_cast<int>(indices_.size()) ? last : first);
    }
    void Reapply() override {
        Points::RemoveMarks(indices_);
        Points::RemoveSigmas(indices_);
        Points::RemovePoints(indices_);
        TabFunToGrid();
        ShowRows(indices_.front() + 1, indices_.front());
    }

private:
    std::vector<int> indices_;
    std::vector<Common::TPointXY> points_;
    std::vector<char> marks_;
    PointSigma01::TSigmas sigmas_;
};

// The points sorted by X: point i of the sorted table was point order[i] before.
class TSortedPoints : public TTableChange {
public:
    TSortedPoints(std::vector<std::uint32_t> order, int flagBefore)
        : TTableChange(QStringLiteral("сортировка точек по Х\nсортировку точек по Х"), flagBefore),
          order_(std::move(order)) {}

protected:
    void Revert() override {
        const std::vector<Common::TPointXY> sorted = MainData::TabFun;
        for (std::size_t i = 0; i < order_.size(); ++i) MainData::TabFun[order_[i]] = sorted[i];
        Points::ReorderMarks(order_, true);
        Points::ReorderSigmas(order_, true);
        TabFunToGrid();
    }
    void Reapply() override {
        const std::vector<Common::TPointXY> former = MainData::TabFun;
        for (std::size_t i = 0; i < order_.size(); ++i) MainData::TabFun[i] = former[order_[i]];
        Points::ReorderMarks(order_, false);
        Points::ReorderSigmas(order_, false);
        TabFunToGrid();
    }

private:
    std::vector<std::uint32_t> order_;
};

// The user's edit of the description; typing on without a pause of the edit is one step.
class TDescriptionEdit : public TTableChange {
public:
    TDescriptionEdit(QString before, QString after)
        : TTableChange(QStringLiteral("изменение описания"), MainData::NeedSortFlag),
          before_(std::move(before)),
          after_(std::move(after)),
          serial_(MergeSerial) {}

    int id() const override { return DescriptionStep; }
    bool mergeWith(const QUndoCommand* command) override {
        const auto* next = static_cast<const TDescriptionEdit*>(command);
        if (next->serial_ != serial_) return false;
        after_ = next->after_;
        setObsolete(after_ == before_);
        return true;
    }

protected:
    void Revert() override { Controls::ShowDescription(before_); }
    void Reapply() override { Controls::ShowDescription(after_); }

private:
    QString before_;
    QString after_;
    int serial_;
};

// Points left out of the fit, or taken back in, by "Исключить из расчета" and "Вернуть в
// расчет" or by a click on a plot.
class TExclusionChange : public TTableChange {
public:
    TExclusionChange(const QString& name, std::vector<int> indices, std::vector<char> before,
                     std::vector<char> after)
        : TTableChange(name, MainData::NeedSortFlag),
          indices_(std::move(indices)),
          before_(std::move(before)),
          after_(std::move(after)) {}

protected:
    void Revert() override { Mark(before_); }
    void Reapply() override { Mark(after_); }

private:
    void Mark(const std::vector<char>& marks) const {
        Points::SetExclusionMarks(indices_, marks);
        if (indices_.empty()) return;
        const int first = indices_.front() + 1;
        const int last = indices_.back() + 1;
        ShowRows(first, last - first + 1 == static_cast<int>(indices_.size()) ? last : first);
    }

    std::vector<int> indices_;
    std::vector<char> before_;
    std::vector<char> after_;
};

// The X range of the fit changed.
class TFitRangeChange : public TTableChange {
public:
    explicit TFitRangeChange(const FitPoints01::TFitRange& before)
        : TTableChange(QStringLiteral("изменение диапазона X для расчета"), MainData::NeedSortFlag),
          before_(before),
          after_(MainData::FitRange) {}

protected:
    void Revert() override { Apply(before_); }
    void Reapply() override { Apply(after_); }

private:
    static void Apply(const FitPoints01::TFitRange& range) {
        MainData::FitRange = range;
        ShowFitRange();
        TabFunToGrid();
        FitPointsChanged();
    }

    FitPoints01::TFitRange before_;
    FitPoints01::TFitRange after_;
};

// All there is of the table.
struct TTableState {
    std::vector<Common::TPointXY> Points = MainData::TabFun;
    std::vector<char> Excluded = MainData::TabFunExcluded;
    PointSigma01::TSigmas Sigma = MainData::TabFunSigma;
    FitPoints01::TFitRange Range = MainData::FitRange;
    QString Description = State::DescriptionShown;
    QString FileName = MainData::TabFunFileName;
    int SortFlag = MainData::NeedSortFlag;
    bool FileTakenInPart = State::FileTakenInPart;

    bool operator==(const TTableState& other) const {
        return Points.size() == other.Points.size() &&
               (Points.empty() || std::memcmp(Points.data(), other.Points.data(),
                                              Points.size() * sizeof(Common::TPointXY)) == 0) &&
               Excluded == other.Excluded && Sigma == other.Sigma && Range == other.Range &&
               Description == other.Description && FileName == other.FileName &&
               SortFlag == other.SortFlag && FileTakenInPart == other.FileTakenInPart;
    }

    void Restore() const {
        const bool fitChanged =
            MainData::TabFunExcluded != Excluded || !(MainData::FitRange == Range);
        MainData::TabFun = Points;
        MainData::TabFunExcluded = Excluded;
        MainData::TabFunSigma = Sigma;
        MainData::FitRange = Range;
        ShowFitRange();
        Controls::ShowDescription(Description);
        MainData::TabFunFileName = FileName;
        State::FileTakenInPart = FileTakenInPart;
        ShowTabFunTitle();
        TabFunToGrid();
        ShowRows(1, 0);
        if (fitChanged) FitPointsChanged();
    }
};

// A command that replaced the whole table.
class TWholeTable : public TTableChange {
public:
    TWholeTable(const QString& name, TTableState before, TTableState after, bool unchangedBefore)
        : TTableChange(name, before.SortFlag),
          before_(std::move(before)),
          after_(std::move(after)),
          unchangedBefore_(unchangedBefore),
          writesBefore_(WritesOf(before_.FileName)) {}

    bool UnchangedBefore() const override {
        return unchangedBefore_ && WritesOf(before_.FileName) == writesBefore_;
    }

protected:
    void Revert() override { before_.Restore(); }
    void Reapply() override { after_.Restore(); }

private:
    TTableState before_;
    TTableState after_;
    bool unchangedBefore_;
    int writesBefore_;
};

// The table counts as unchanged at the clean step of the history: where it was last saved,
// loaded, imported or created. Undoing a new table or an import also gives back an unchanged
// table when the one it replaced was unchanged and its file has not been written since.
void UpdateChangedMark() {
    if (!Stack) return;
    bool unchanged = Stack->isClean();
    const int index = Stack->index();
    if (!unchanged && index < Stack->count()) {
        unchanged = static_cast<const TTableChange*>(Stack->command(index))->UnchangedBefore();
    }
    SetTableChanged(!unchanged);
}

void Record(TTableChange* change) {
    if (!Stack || WholeStepDepth > 0) {
        delete change;
        SetTableChanged(true);
        return;
    }
    Stack->push(change);
}

void Undo(bool undo) {
    // An open cell editor hands over its text: an edit under way is the last step.
    if (Grid) Grid->CommitEditor();
    if (!Stack) return;
    ++MergeSerial;
    undo ? Stack->undo() : Stack->redo();
}

}  // namespace

QUndoStack* TableHistory() {
    return Stack;
}

void UndoTableChange() {
    Undo(true);
}

void RedoTableChange() {
    Undo(false);
}

void RunAsOneStep(const QString& stepName, const std::function<void()>& command) {
    if (!Stack || WholeStepDepth > 0) {
        command();
        return;
    }
    const TTableState before;
    const bool unchangedBefore = !IsTableChanged();
    const auto record = [&] {
        --WholeStepDepth;
        TTableState after;
        if (after == before) return;
        // A command that gave a new table (NewTabFun) left nothing to lose.
        const bool fresh = !IsTableChanged();
        Record(new TWholeTable(stepName, before, std::move(after), unchangedBefore));
        if (fresh) Stack->setClean();
    };
    ++WholeStepDepth;
    try {
        command();
    } catch (...) {
        record();
        throw;
    }
    record();
}

namespace History {

void Bind(QObject* owner) {
    delete Stack.data();
    Stack = nullptr;
    if (owner == nullptr) return;
    Stack = new QUndoStack(owner);
    Stack->setUndoLimit(HistoryLimit);
    QObject::connect(Stack, &QUndoStack::indexChanged, Stack, [] { UpdateChangedMark(); });
    QObject::connect(Stack, &QUndoStack::cleanChanged, Stack, [] { UpdateChangedMark(); });
}

void Clear() {
    ++MergeSerial;
    FileWrites.clear();
    if (Stack) Stack->clear();
    SetTableChanged(false);
}

void NoteSaved() {
    ++MergeSerial;
    ++FileWrites[MainData::TabFunFileName];
    if (Stack) {
        Stack->setClean();
        UpdateChangedMark();
    } else {
        SetTableChanged(false);
    }
}

void RecordCellEdit(int index, int col, double before, int flagBefore, int editorCount) {
    Record(new TCellEdit(index, col, before, flagBefore, editorCount));
}

void RecordInsert(const QString& stepName, int at, int flagBefore) {
    const auto i = static_cast<std::size_t>(at);
    Record(new TPointsInOut(stepName, at, {MainData::TabFun[i]}, true, flagBefore, {},
                            {Points::SigmaOf(i)}));
}

void RecordDelete(int at, const Common::TPointXY& removed, int flagBefore, char mark,
                  const std::optional<double>& sigma) {
    Record(new TPointsInOut(QStringLiteral("удаление точки"), at, {removed}, false, flagBefore,
                            {mark}, {sigma}));
}

void RecordDeletePoints(std::vector<int> indices, std::vector<Common::TPointXY> removed,
                        int flagBefore, std::vector<char> marks, PointSigma01::TSigmas sigmas) {
    Record(new TDeletedPoints(std::move(indices), std::move(removed), flagBefore, std::move(marks),
                              std::move(sigmas)));
}

void RecordExclusion(const QString& stepName, std::vector<int> indices, std::vector<char> before,
                     std::vector<char> after) {
    Record(new TExclusionChange(stepName, std::move(indices), std::move(before), std::move(after)));
}

void RecordFitRange(const FitPoints01::TFitRange& before) {
    Record(new TFitRangeChange(before));
}

void RecordSort(std::vector<std::uint32_t> order, int flagBefore) {
    Record(new TSortedPoints(std::move(order), flagBefore));
}

void RecordPaste(int at, int count, int flagBefore) {
    const auto first = MainData::TabFun.begin() + at;
    PointSigma01::TSigmas sigmas;
    for (int i = at; i < at + count; ++i)
        sigmas.push_back(Points::SigmaOf(static_cast<std::size_t>(i)));
    Record(new TPointsInOut(PasteStep, at, std::vector<Common::TPointXY>(first, first + count),
                            true, flagBefore, {}, std::move(sigmas)));
}

void RecordDescription(const QString& before) {
    const QString after = Controls::ProjectDesc ? Controls::ProjectDesc->text() : QString();
    Record(new TDescriptionEdit(before, after));
}

void EndDescriptionEdit() {
    ++MergeSerial;
}

}  // namespace History

}  // namespace GridEditor01
