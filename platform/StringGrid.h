#pragma once
// An editable grid of strings with a fixed header row and a fixed first column, addressed by
// column and row as a whole (the fixed row is row 0, the fixed column is column 0). The fixed
// row is drawn as the column headers and the fixed column as the row headers, so both stay in
// view while the grid scrolls.

#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

class QLineEdit;

namespace Platform {

class TStringGridModel;

class TStringGrid : public QTableView {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);  // 0 or 1
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);  // 0 or 1

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Between these the cells written are shown only at EndUpdate, all at once (for filling
    // many rows). They nest.
    void BeginUpdate();
    void EndUpdate();

    // The current cell, in whole-grid numbering.
    int Row() const;
    int Col() const;
    // The cell becomes current and the only one selected, as a click makes it.
    void SetCurrentCell(int col, int row);

    void SetEditable(bool editable);
    bool Editable() const { return editable_; }
    void SetDefaultRowHeight(int height);
    // Column widths stay as set when the column count or the fixed counts change.
    void SetColWidth(int col, int width);
    int ColWidth(int col) const;
    // On: every column is kept at least as wide as its widest text, header included, so that
    // no text is cut; the width set stays the least width. A horizontal scroll bar shows the
    // columns that do not fit.
    void SetFitColWidths(bool fit);

    // Shows the column right after the column `after` (both in whole-grid numbering, not the
    // fixed column), wherever it stands in the grid; its number and its place in RowsText stay.
    void MoveColAfter(int col, int after);
    // Hides or shows a column (not the fixed column).
    void SetColHidden(int col, bool hidden);
    bool ColHidden(int col) const;

    // Rows (whole-grid numbers) for which the test holds are drawn greyed, the fixed cell too.
    void SetRowGreyed(std::function<bool(int row)> test);
    bool RowGreyed(int row) const { return rowGreyed_ && rowGreyed_(row); }

    // On: the user can select a range of cells (Shift, Ctrl, the row headers); off: one cell.
    void SetRangeSelect(bool range);
    // The rows (whole-grid numbers) holding a selected cell, in ascending order; empty when
    // nothing is selected.
    std::vector<int> SelectedRows() const;
    // Selects the whole rows first..last and makes the first of them current.
    void SelectRows(int first, int last);
    // The rows as lines of text for the clipboard: the header row, then the rows given
    // (whole-grid numbers), each line holding the cells as shown, trimmed, separated by tabs. A
    // column blank in every one of the rows given is left out; empty when only the fixed column
    // holds texts there.
    QString RowsText(const std::vector<int>& rows) const;

    // Closes an open cell editor as Enter does: its text is the cell's, with its notification.
    void CommitEditor();
    // Whether the notification under way is the one of an editor closing (Enter, Tab, Escape, a
    // click elsewhere): the edit of the cell ends with it.
    bool IsEditEnding() const { return editEnding_; }
    // The text of the open cell editor stands selected, so that what is typed next replaces it.
    void SelectEditorText();
    // How many cell editors were opened so far: the notifications of one edit of a cell carry
    // the same count.
    int EditorCount() const { return editorCount_; }

    // For tests: the text in the open cell editor, or an empty string.
    QString EditorText() const;
    bool IsEditing() const;
    // Opens the cell editor on a cell and types into it as the user would, one character at a
    // time; `close` ends editing afterwards.
    void TypeIntoCell(int col, int row, const QString& text, bool close);

Q_SIGNALS:
    // The whole text of the cell, after every change in its editor and when the editor closes
    // (also by Escape: what was typed is already in the cell).
    void SetEditText(int col, int row, const QString& text);
    // The current cell was chosen by a click or by the keyboard.
    void Click();

protected Q_SLOTS:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

protected:
    // Tab moves from cell to cell, in an open cell editor too; from the last cell Tab leaves the
    // grid for the next widget, and from the first cell Shift+Tab for the previous one.
    // Ctrl+Tab and Ctrl+Shift+Tab leave it from any cell.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TStringGridDelegate;
    void EditorOpened(QLineEdit* editor, int col, int row);
    void EditorTextChanged(int col, int row, const QString& text);
    void EditorClosing(int col, int row, const QString& text);
    // Whether Tab (next) or Shift+Tab (!next) from the current cell leaves the grid.
    bool TabLeaves(bool next) const;
    // Gives the focus to the next (or previous) widget of the window's tab order.
    void LeaveGrid(bool next);
    void UpdateCorner();
    void ApplyColWidths();
    // The least width that shows the whole text of the cell of this column and row.
    int TextWidth(int col, int row) const;
    // Widens the column, if need be, to show the cell of this row whole.
    void FitColToCell(int col, int row);

    TStringGridModel* model_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    bool editable_ = false;
    int notifying_ = 0;
    bool editEnding_ = false;
    QPointer<QLineEdit> editor_;
    int editorCol_ = -1;
    int editorRow_ = -1;
    int editorCount_ = 0;
    QWidget* corner_ = nullptr;
    std::vector<int> colWidths_;  // by whole-grid column; 0 = the default width
    bool fitColWidths_ = false;
    int updating_ = 0;  // BeginUpdate without its EndUpdate yet
    std::function<bool(int)> rowGreyed_;
};

}  // namespace Platform
