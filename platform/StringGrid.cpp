/*
 * Shows a grid of texts whose first row and column may be fixed, on top of a Qt table view. The
 * model stores all the cells, while the view sees the part that is not fixed; the fixed row and
 * column are served as header texts and their common cell as a separate label. Public calls
 * therefore count fixed cells, and view indexes are smaller by the fixed counts. Typing goes from
 * the cell editor through the delegate to the grid, which stores the text and then emits
 * SetEditText. A counter of notifications under way keeps the editor from being closed inside its
 * own report.
 */
#include "platform/StringGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <set>

#include "platform/LineEdit.h"

namespace Platform {

// Holds every cell, fixed ones included, row by row.
class TStringGridModel : public QAbstractTableModel {
public:
    // The grid owns the model as its parent. The fixed counts are asked from the grid at every
    // call and not copied, so a change of them needs Refresh().
    explicit TStringGridModel(TStringGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }

    // Keeps the texts in the part common to the old and new sizes. The cells lie row by row, so a
    // new column count moves them and they are carried over one by one. The reset makes the view
    // lose its column widths, which the grid then applies again.
    void Resize(int cols, int rows) {
        cols = std::max(cols, 0);
        rows = std::max(rows, 0);
        if (cols == cols_ && rows == rows_) return;
        beginResetModel();
        std::vector<QString> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
        const int keepCols = std::min(cols, cols_);
        const int keepRows = std::min(rows, rows_);
        for (int r = 0; r < keepRows; ++r) {
            for (int c = 0; c < keepCols; ++c)
                cells[Index(c, r, cols)] = std::move(cells_[Index(c, r, cols_)]);
        }
        cells_ = std::move(cells);
        cols_ = cols;
        rows_ = rows;
        endResetModel();
    }

    // Adds or removes rows at the end without resetting the view.
    void ResizeRows(int rows) {
        rows = std::max(rows, 0);
        if (rows == rows_) return;
        const int first = ViewRow(rows_);
        if (rows > rows_) {
            // The fixed row is no view row, so it must not be announced. Going from 0 to 3 rows
            // with one fixed, first is -1 and becomes 0, lastNew is 1, and two rows are inserted.
            // Going from 0 to 1, lastNew is -1 and nothing is announced.
            const int firstNew = std::max(first, 0);
            const int lastNew = ViewRow(rows) - 1;
            if (lastNew >= firstNew) beginInsertRows(QModelIndex(), firstNew, lastNew);
            // The column count stays, so cells already stored keep their places and the new ones
            // are empty at the end. The row count must change before endInsertRows, because the
            // view then asks rowCount().
            cells_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows));
            const int old = rows_;
            rows_ = rows;
            if (lastNew >= firstNew) endInsertRows();
            (void)old;
        } else {
            // From 5 rows to 0 with one fixed, ViewRow(0) is -1 and becomes 0, and view rows 0 to
            // 3 are removed.
            const int firstGone = std::max(ViewRow(rows), 0);
            const int lastGone = ViewRow(rows_) - 1;
            if (lastGone >= firstGone) beginRemoveRows(QModelIndex(), firstGone, lastGone);
            cells_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows));
            rows_ = rows;
            if (lastGone >= firstGone) endRemoveRows();
        }
    }

    // No range check here: the caller must make sure that the cell exists. The reference is good
    // until the cells are next resized.
    const QString& Cell(int col, int row) const { return cells_[Index(col, row, cols_)]; }

    // Stores the text and tells the view; returns false for a cell outside the grid.
    bool SetCell(int col, int row, const QString& text) {
        if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return false;
        QString& cell = cells_[Index(col, row, cols_)];
        // An unchanged text counts as success but sends no signal, so the views do no needless
        // work.
        if (cell == text) return true;
        cell = text;
        if (quiet_ > 0) return true;  // told all at once by EndQuiet
        const int fixedCols = grid_->FixedCols();
        const int fixedRows = grid_->FixedRows();
        if (row < fixedRows && col < fixedCols) return true;  // the corner, shown apart
        // Header sections are counted without the fixed cells: with one fixed column, cell (3, 0)
        // is horizontal section 2.
        if (row < fixedRows) {
            Q_EMIT headerDataChanged(Qt::Horizontal, col - fixedCols, col - fixedCols);
        } else if (col < fixedCols) {
            Q_EMIT headerDataChanged(Qt::Vertical, row - fixedRows, row - fixedRows);
        } else {
            // With one fixed row and column, cell (3, 4) is view row 3, view column 2.
            const QModelIndex at = index(row - fixedRows, col - fixedCols);
            Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
        }
        return true;
    }

    // Many cells written at once: the views are told once, at the end.
    void BeginQuiet() { ++quiet_; }
    // Must pair with BeginQuiet; of nested pairs the outermost one tells the views. Which cells
    // were written is not recorded, so the whole range and both headers are reported as changed.
    void EndQuiet() {
        if (--quiet_ > 0) return;
        const int viewRows = rowCount(QModelIndex());
        const int viewCols = columnCount(QModelIndex());
        if (viewRows > 0 && viewCols > 0) {
            Q_EMIT dataChanged(index(0, 0), index(viewRows - 1, viewCols - 1),
                               {Qt::DisplayRole, Qt::EditRole});
        }
        if (viewCols > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, viewCols - 1);
        if (viewRows > 0) Q_EMIT headerDataChanged(Qt::Vertical, 0, viewRows - 1);
    }

    // Structure changed (fixed counts): everything is shown anew.
    void Refresh() {
        // The cells stay where they are; what changes is which of them the view's rows and columns
        // stand for.
        beginResetModel();
        endResetModel();
    }

    // A table has no child rows, hence 0 for a valid parent. The clamp covers a grid with fewer
    // rows than fixed ones.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : std::max(0, rows_ - grid_->FixedRows());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : std::max(0, cols_ - grid_->FixedCols());
    }

    QVariant data(const QModelIndex& at, int role) const override {
        if (at.isValid() && role == Qt::ForegroundRole) {
            if (grid_->RowGreyed(at.row() + grid_->FixedRows())) return GreyedText();
            return {};
        }
        if (!at.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        // The same text serves for showing and for editing, so an editor starts with exactly what
        // the cell holds.
        return Cell(at.column() + grid_->FixedCols(), at.row() + grid_->FixedRows());
    }

    // Header texts come from row 0 and column 0 of the stored cells. With one fixed row, vertical
    // section 2 shows cell (0, 3). Without a fixed row or column the matching header has no text
    // of its own to give.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::ForegroundRole && orientation == Qt::Vertical &&
            grid_->RowGreyed(section + grid_->FixedRows())) {
            return GreyedText();
        }
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal) {
            const int col = section + grid_->FixedCols();
            if (grid_->FixedRows() > 0 && col < cols_ && rows_ > 0) return Cell(col, 0);
        } else {
            const int row = section + grid_->FixedRows();
            if (grid_->FixedCols() > 0 && row < rows_ && cols_ > 0) return Cell(0, row);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& at) const override {
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The view refuses to open an editor without this flag, even when edit() is called from
        // code.
        if (at.isValid() && grid_->Editable()) result |= Qt::ItemIsEditable;
        return result;
    }

    // Changes the cell without emitting SetEditText; the delegate's editors take the way through
    // EditorClosing instead.
    bool setData(const QModelIndex& at, const QVariant& value, int role) override {
        if (!at.isValid() || role != Qt::EditRole) return false;
        return SetCell(at.column() + grid_->FixedCols(), at.row() + grid_->FixedRows(),
                       value.toString());
    }

private:
    static QVariant GreyedText() { return QBrush(QColor(150, 150, 150)); }
    // Row by row: with 3 columns, cell (1, 2) is at 2 * 3 + 1 = 7; with 4 columns it is at 9.
    static std::size_t Index(int col, int row, int cols) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(col);
    }
    int ViewRow(int row) const { return row - grid_->FixedRows(); }

    TStringGrid* grid_;
    int quiet_ = 0;
    int cols_ = 0;
    int rows_ = 0;
    std::vector<QString> cells_;
};

// A line editor for the cells that reports every change of its text to the grid.
class TStringGridDelegate : public QStyledItemDelegate {
public:
    explicit TStringGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& at) const override {
        // This editor leaves Ctrl + letter menu shortcuts to the window while a cell is being
        // edited.
        auto* editor = new TLineEdit(parent);
        editor->setFrame(false);
        const int col = at.column() + grid_->FixedCols();
        const int row = at.row() + grid_->FixedRows();
        TStringGrid* grid = grid_;
        // textEdited comes for the user's typing and not for setText, so a text put into the
        // editor by SetCell is not reported back as typed. The cell's numbers are captured when
        // the editor opens and do not follow later moves of the current cell.
        QObject::connect(
            editor, &QLineEdit::textEdited, grid,
            [grid, col, row](const QString& text) { grid->EditorTextChanged(col, row, text); });
        grid_->EditorOpened(editor, col, row);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& at) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = at.data(Qt::EditRole).toString();
        // Every typed character changes the cell, and the view may then hand the same text back
        // here. Setting it again would throw the cursor to the end in the middle of typing.
        if (line->text() != text) line->setText(text);
    }

    // Goes through the grid and not through setData, so that the end of the edit is also notified.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& at) const override {
        grid_->EditorClosing(at.column() + grid_->FixedCols(), at.row() + grid_->FixedRows(),
                             static_cast<QLineEdit*>(editor)->text());
    }

private:
    TStringGrid* grid_;
};

// The test is given the grid's row number, the fixed row counted. Its answers are not stored: the
// model asks again whenever the view wants a text colour.
void TStringGrid::SetRowGreyed(std::function<bool(int row)> test) {
    rowGreyed_ = std::move(test);
    viewport()->update();
}

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new TStringGridModel(this)) {
    setModel(model_);
    setItemDelegate(new TStringGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing stays off until SetEditable(true).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    // One line per cell; a text too long for its column ends in "...".
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A table view's own corner shows no text, so this label lies over it and shows cell (0, 0).
    auto* corner = new QLabel(this);
    corner->setObjectName(QStringLiteral("GridCorner"));
    corner->setAutoFillBackground(true);
    corner->setBackgroundRole(QPalette::Button);
    corner->setIndent(2);
    corner_ = corner;
    // A header that changes its size moves the corner's edges, so the label is placed again each
    // time.
    connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, &TStringGrid::UpdateCorner);
    connect(verticalHeader(), &QHeaderView::geometriesChanged, this, &TStringGrid::UpdateCorner);
    model_->Resize(5, 5);
    UpdateCorner();
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const {
    return model_->Cols();
}

// The model is reset here, so the widths have to be applied again whether or not columns fit their
// texts.
void TStringGrid::SetColCount(int count) {
    model_->Resize(count, model_->Rows());
    ApplyColWidths();
    UpdateCorner();
}

int TStringGrid::RowCount() const {
    return model_->Rows();
}

void TStringGrid::SetRowCount(int count) {
    model_->ResizeRows(count);
    // Rows come and go without a reset, so widths that were set survive. Fitted columns are
    // measured again, since a removed row may have held the longest text; inside an update this
    // waits for EndUpdate.
    if (fitColWidths_ && updating_ == 0) ApplyColWidths();
    UpdateCorner();
}

void TStringGrid::SetFixedCols(int count) {
    // At most one fixed column, as the vertical header has room for one text per row.
    count = std::clamp(count, 0, 1);
    if (count == fixedCols_) return;
    fixedCols_ = count;
    verticalHeader()->setVisible(fixedCols_ > 0);
    // The new count must be in place before this, because the model reads it while the view is
    // being reset.
    model_->Refresh();
    ApplyColWidths();
    UpdateCorner();
}

void TStringGrid::SetFixedRows(int count) {
    count = std::clamp(count, 0, 1);
    if (count == fixedRows_) return;
    fixedRows_ = count;
    horizontalHeader()->setVisible(fixedRows_ > 0);
    model_->Refresh();
    ApplyColWidths();
    UpdateCorner();
}

QString TStringGrid::Cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return QString();
    return model_->Cell(col, row);
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
    // A cell rewritten while its editor is open shows the new text in the editor too; a text of
    // the same length (a character shown in another form) keeps the cursor where it was. The
    // view may hand the text to the editor as soon as the cell changes: the cursor is read first.
    const bool edited = editor_ && col == editorCol_ && row == editorRow_;
    const bool sameLength = edited && editor_->text().size() == text.size();
    const int cursor = edited ? editor_->cursorPosition() : 0;
    // A cell outside the grid is ignored without any effect.
    if (!model_->SetCell(col, row, text)) return;
    if (fitColWidths_ && updating_ == 0) FitColToCell(col, row);
    if (col < fixedCols_ && row < fixedRows_) UpdateCorner();
    // The editor is looked at again, because telling the views of the change may have closed it.
    if (edited && editor_) {
        if (editor_->text() != text) editor_->setText(text);
        if (sameLength) editor_->setCursorPosition(cursor);
    }
}

// Updates may be nested, and each needs its EndUpdate. In between, cells are stored at once but
// neither shown nor measured.
void TStringGrid::BeginUpdate() {
    ++updating_;
    model_->BeginQuiet();
}

// The views are told before the columns are measured. A thousand cells written in one update thus
// cost one change signal and one measuring pass.
void TStringGrid::EndUpdate() {
    model_->EndQuiet();
    if (--updating_ == 0 && fitColWidths_) ApplyColWidths();
    UpdateCorner();
}

// Without a current cell the answer is the first row that is not fixed, even if the grid has no
// such row.
int TStringGrid::Row() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.row() + fixedRows_ : fixedRows_;
}

int TStringGrid::Col() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.column() + fixedCols_ : fixedCols_;
}

void TStringGrid::SetCurrentCell(int col, int row) {
    const QModelIndex at = model_->index(row - fixedRows_, col - fixedCols_);
    // A fixed cell or one outside the grid gives an invalid index, and the current cell stays.
    if (at.isValid()) selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::SetEditable(bool editable) {
    editable_ = editable;
    // The triggers decide what starts an edit; the model's flags, which read editable_, decide
    // whether one may start. Both must agree.
    setEditTriggers(editable
                        ? (QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked)
                        : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::SetDefaultRowHeight(int height) {
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void TStringGrid::SetColWidth(int col, int width) {
    if (col < 0 || width < 0) return;
    // Widths may be set before their columns exist; 0 stands for "not set". Setting column 3 to 80
    // first gives 0, 0, 0, 80, and ApplyColWidths passes over the zeros.
    if (static_cast<std::size_t>(col) >= colWidths_.size()) {
        colWidths_.resize(static_cast<std::size_t>(col) + 1, 0);
    }
    colWidths_[static_cast<std::size_t>(col)] = width;
    ApplyColWidths();
    UpdateCorner();
}

int TStringGrid::ColWidth(int col) const {
    if (col < 0 || col >= ColCount()) return 0;
    // The fixed column is drawn by the vertical header, so its width is the header's.
    if (col < fixedCols_) return verticalHeader()->width();
    return columnWidth(col - fixedCols_);
}

void TStringGrid::SetFitColWidths(bool fit) {
    // Turned off, columns with a width set return to it, and the others keep the width they have
    // reached.
    fitColWidths_ = fit;
    ApplyColWidths();
    UpdateCorner();
}

void TStringGrid::SetRangeSelect(bool range) {
    setSelectionMode(range ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
}

std::vector<int> TStringGrid::SelectedRows() const {
    // A set, so that a row with several selected cells counts once and the rows come out in
    // ascending order.
    std::set<int> rows;
    for (const QModelIndex& at : selectionModel()->selectedIndexes()) {
        rows.insert(at.row() + fixedRows_);
    }
    return {rows.begin(), rows.end()};
}

// Both rows must exist and not be fixed, or nothing happens. Rows 2 to 4 with one fixed row select
// view rows 1 to 3 over all columns. The current column is kept where possible.
void TStringGrid::SelectRows(int first, int last) {
    const int columns = model_->columnCount(QModelIndex());
    const QModelIndex top = model_->index(first - fixedRows_, 0);
    const QModelIndex bottom = model_->index(last - fixedRows_, columns - 1);
    if (!top.isValid() || !bottom.isValid()) return;
    const int col = std::clamp(Col() - fixedCols_, 0, columns - 1);
    // The current cell is moved without touching the selection, which the next call then replaces
    // as a whole.
    selectionModel()->setCurrentIndex(model_->index(top.row(), col), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect);
    scrollTo(top);
}

// Builds lines of cells parted by tabs, leaving out columns that are blank in all the given rows.
// If row 2 holds "a", "", "5", "" then columns 0 and 2 remain, and with a fixed row their headings
// form the first line. A heading alone does not keep a column.
QString TStringGrid::RowsText(const std::vector<int>& rows) const {
    std::vector<int> shown;
    for (int col = 0; col < ColCount(); ++col) {
        for (const int row : rows) {
            if (row >= fixedRows_ && !Cell(col, row).trimmed().isEmpty()) {
                shown.push_back(col);
                break;
            }
        }
    }
    // The columns were gathered in ascending order, so the last tells whether there is more than
    // the fixed column.
    if (shown.empty() || shown.back() < fixedCols_) return QString();
    std::vector<int> lines;
    if (fixedRows_ > 0) lines.push_back(0);
    for (const int row : rows) {
        // Fixed rows and rows outside the grid are dropped from the list.
        if (row >= fixedRows_ && row < RowCount()) lines.push_back(row);
    }
    QString text;
    for (const int row : lines) {
        QStringList cells;
        for (const int col : shown) cells.append(Cell(col, row).trimmed());
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// Moves the column on the screen; its number and its cells stay the same, so callers go on using
// the old numbers.
void TStringGrid::MoveColAfter(int col, int after) {
    if (col < fixedCols_ || after < fixedCols_ || col >= ColCount() || after >= ColCount()) return;
    QHeaderView* header = horizontalHeader();
    const int from = header->visualIndex(col - fixedCols_);
    const int behind = header->visualIndex(after - fixedCols_);
    // Taking a section out shifts those behind it. In the order 0, 1, 2, 3, moving 3 after 0 goes
    // to place 1, giving 0, 3, 1, 2; moving 0 after 2 goes to place 2, giving 1, 2, 0, 3.
    header->moveSection(from, from > behind ? behind + 1 : behind);
}

void TStringGrid::SetColHidden(int col, bool hidden) {
    // The fixed column cannot be hidden this way; ColHidden reports it as shown.
    if (col < fixedCols_ || col >= ColCount()) return;
    setColumnHidden(col - fixedCols_, hidden);
}

bool TStringGrid::ColHidden(int col) const {
    return col >= fixedCols_ && col < ColCount() && isColumnHidden(col - fixedCols_);
}

// A model reset gives every column the default width again; the widths set stay. Columns that
// fit their texts are widened from there.
void TStringGrid::ApplyColWidths() {
    for (int col = 0; col < ColCount(); ++col) {
        const std::size_t i = static_cast<std::size_t>(col);
        int width = i < colWidths_.size() ? colWidths_[i] : 0;
        if (fitColWidths_) {
            // Fitting starts from the set or default width and not from the present one, so a
            // column can also become narrower when its long text is gone.
            if (width <= 0) {
                width = col < fixedCols_ ? verticalHeader()->sizeHint().width()
                                         : horizontalHeader()->defaultSectionSize();
            }
            // Reads every row, the heading included, so calls for single cells use FitColToCell
            // instead.
            for (int row = 0; row < RowCount(); ++row) width = std::max(width, TextWidth(col, row));
        }
        if (width <= 0) continue;
        if (col < fixedCols_) {
            verticalHeader()->setFixedWidth(width);
        } else {
            setColumnWidth(col - fixedCols_, width);
        }
    }
}

// A cell's text shows between margins of the style; the grid line takes one more pixel, and
// one more covers the rounding of the characters' widths.
int TStringGrid::TextWidth(int col, int row) const {
    const QString text = Cell(col, row);
    if (text.isEmpty()) return 0;
    if (col < fixedCols_ || row < fixedRows_) {
        const QHeaderView* header = row < fixedRows_ ? horizontalHeader() : verticalHeader();
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A text 50 wide with a header margin of 4 needs 50 + 8 + 2 = 60.
        return header->fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
    }
    // The view keeps one pixel beyond the style's margin: a text 50 wide with a margin of 2 and
    // the grid shown needs 50 + 6 + 1 + 1 = 58.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(text) + 2 * margin + (showGrid() ? 1 : 0) + 1;
}

// Widens and does not narrow: a shorter text leaves the width until ApplyColWidths measures the
// whole column.
void TStringGrid::FitColToCell(int col, int row) {
    const int width = TextWidth(col, row);
    if (col < fixedCols_) {
        if (width > verticalHeader()->width()) verticalHeader()->setFixedWidth(width);
    } else if (width > columnWidth(col - fixedCols_)) {
        setColumnWidth(col - fixedCols_, width);
    }
}

QString TStringGrid::EditorText() const {
    return editor_ ? editor_->text() : QString();
}

bool TStringGrid::IsEditing() const {
    return !editor_.isNull();
}

// Sends key events to a real editor, so the text takes the same way as the user's typing,
// notifications included. If the cell is already being edited, the text goes in at the cursor and
// does not replace what is there.
void TStringGrid::TypeIntoCell(int col, int row, const QString& text, bool close) {
    const QModelIndex at = model_->index(row - fixedRows_, col - fixedCols_);
    if (!at.isValid()) return;
    setCurrentIndex(at);
    if (!editor_ || editorCol_ != col || editorRow_ != row) {
        // In a grid that is not editable no editor opens, and the loop below ends at once.
        edit(at);
        // clear() is not reported as an edit, so the cell keeps its old text until the first
        // character arrives. With an empty text and close set, Return then stores the empty text.
        if (editor_) editor_->clear();  // typing replaces the cell's text, as a key press does
    }
    for (const QChar c : text) {
        // A handler called for the previous character may have closed the editor.
        if (!editor_) return;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor_, &press);
    }
    if (close && editor_) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor_, &enter);
        // The item view closes the editor on Return through a queued call: deliver it now.
        QCoreApplication::sendPostedEvents(itemDelegate(), QEvent::MetaCall);
    }
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Comes for every move to a valid cell, by mouse, by keyboard or from code such as
    // SetCurrentCell.
    if (current.isValid()) Q_EMIT Click();
}

// A box opened by a notification takes the focus, and the editor, losing it, asks to be
// closed. It stays open instead: it is in the middle of reporting its own change, and
// destroying it there would pull it from under that report. When the box is gone the editor
// shows the text the notification left in the cell, and it closes as usual later.
void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (notifying_ > 0 && editor == editor_) return;
    // Escape closes without handing the text over; the cell already holds what was typed, so
    // the edit ends with its notification as after Enter.
    if (hint == QAbstractItemDelegate::RevertModelCache && editor == editor_) {
        EditorClosing(editorCol_, editorRow_, editor_->text());
    }
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    // Settled before the view closes the editor, because closing with a next or previous hint
    // moves the current cell.
    const bool leaves =
        (next || hint == QAbstractItemDelegate::EditPreviousItem) && TabLeaves(next);
    // NoHint keeps the view from opening another cell when the focus is about to leave the grid.
    QTableView::closeEditor(editor, leaves ? QAbstractItemDelegate::NoHint : hint);
    if (editor == editor_) editor_ = nullptr;  // deleted later, closed now
    if (leaves) LeaveGrid(next);
}

// In a 5 x 5 grid with one fixed row and column, Tab leaves from cell (4, 4) and Shift+Tab from
// cell (1, 1). With no current cell both leave.
bool TStringGrid::TabLeaves(bool next) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return true;
    if (next) {
        return current.row() == model()->rowCount() - 1 &&
               current.column() == model()->columnCount() - 1;
    }
    return current.row() == 0 && current.column() == 0;
}

void TStringGrid::LeaveGrid(bool next) {
    // The plain widget's move along the tab order, without the cell to cell move of the view.
    QAbstractScrollArea::focusNextPrevChild(next);
}

// Inside the grid the view turns the move into a step to the neighbouring cell; at the first or
// last cell the focus goes on to the next widget, so the grid does not trap the keyboard.
bool TStringGrid::focusNextPrevChild(bool next) {
    if (tabKeyNavigation() && !TabLeaves(next)) return QTableView::focusNextPrevChild(next);
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab leaves from any cell. Backwards may arrive as Backtab or as Tab with Shift, and
        // both count.
        LeaveGrid(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateCorner();
}

// Stores the text through the delegate, which ends in EditorClosing, and then closes without
// moving to another cell. It does nothing while a notification is under way, as the editor must
// survive that.
void TStringGrid::CommitEditor() {
    if (!editor_ || notifying_ > 0) return;
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// The view owns the editor; the grid notes it with its cell so that SetCell can keep the two in
// step.
void TStringGrid::EditorOpened(QLineEdit* editor, int col, int row) {
    ++editorCount_;
    editor_ = editor;
    editorCol_ = col;
    editorRow_ = row;
}

void TStringGrid::EditorTextChanged(int col, int row, const QString& text) {
    // Stored before the signal, so a handler already finds the new text in the cell and may
    // replace it through SetCell. Until the handler returns, notifying_ holds off closing.
    model_->SetCell(col, row, text);
    ++notifying_;
    Q_EMIT SetEditText(col, row, text);
    --notifying_;
}

void TStringGrid::EditorClosing(int col, int row, const QString& text) {
    // A box opened by a notification takes the focus from the editor, which then closes; the
    // notification under way decides what the cell holds.
    if (notifying_ > 0) return;
    // The text is normally in the cell already from typing; the notification is sent all the same,
    // with editEnding_ set to tell the end of an edit from a typed character.
    model_->SetCell(col, row, text);
    ++notifying_;
    editEnding_ = true;
    Q_EMIT SetEditText(col, row, text);
    editEnding_ = false;
    --notifying_;
}

void TStringGrid::SelectEditorText() {
    if (editor_) editor_->selectAll();
}

// To be called after any change of the fixed counts, the sizes of the headers or the text of cell
// (0, 0).
void TStringGrid::UpdateCorner() {
    if (corner_ == nullptr) return;
    auto* label = static_cast<QLabel*>(corner_);
    const bool shown = fixedCols_ > 0 && fixedRows_ > 0;
    label->setVisible(shown);
    if (!shown) return;
    // The model's Cell() does not check its range, so an empty grid is caught here.
    label->setText(ColCount() > 0 && RowCount() > 0 ? model_->Cell(0, 0) : QString());
    const int frame = frameWidth();
    // The label is a child of the grid itself and not of its viewport, so it starts inside the
    // frame.
    label->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
    label->raise();
}

}  // namespace Platform
