/*
 * Widens columns as items arrive, starting from the widths noted when fitting was turned on, and
 * puts those widths back when the view is reset.
 */
#include "platform/ListView.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace Platform {

// Turning it off forgets the least widths and leaves the columns as they are. Columns must exist
// before it is turned on.
void TListView::SetFitColWidths(bool fit) {
    leastWidths_.clear();
    if (!fit) return;
    for (int col = 0; col < columnCount(); ++col) leastWidths_.push_back(columnWidth(col));
}

// Only the rows added are measured, so that filling a long list row by row stays linear.
void TListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTreeWidget::rowsInserted(parent, start, end);
    if (leastWidths_.empty()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int col = 0; col < static_cast<int>(leastWidths_.size()); ++col) {
        int width = columnWidth(col);
        for (int row = start; row <= end; ++row) {
            const QModelIndex at = model()->index(row, col, parent);
            width = std::max(width, itemDelegateForIndex(at)->sizeHint(option, at).width());
        }
        if (width > columnWidth(col)) setColumnWidth(col, width);
    }
}

// A column noted at 60 and widened to 95 by a long text is 60 again after the list is cleared.
void TListView::reset() {
    QTreeWidget::reset();
    for (int col = 0; col < static_cast<int>(leastWidths_.size()); ++col) {
        setColumnWidth(col, leastWidths_[static_cast<std::size_t>(col)]);
    }
}

}  // namespace Platform
