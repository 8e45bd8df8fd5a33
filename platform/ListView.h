#pragma once
// A report-style list with columns that can be kept as wide as their texts.

#include <QTreeWidget>
#include <vector>

namespace Platform {

class TListView : public QTreeWidget {
    Q_OBJECT

public:
    using QTreeWidget::QTreeWidget;

    // On: every column is widened to show the texts of the items added to it whole, from the
    // width it has now, which it gets back when the list is emptied. A horizontal scroll bar
    // shows the columns that do not fit.
    void SetFitColWidths(bool fit);

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void reset() override;

private:
    std::vector<int> leastWidths_;  // empty while the columns keep the widths set
};

}  // namespace Platform
