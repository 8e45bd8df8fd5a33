#pragma once
// A small plot of figures against the index of a series: each series is a line through its
// values at the indices 0, 1, 2, ... on a logarithmic axis (decades labelled 1E-3, 1E0, ...),
// round whole-number ticks along the index, a legend, and one index marked by a vertical line
// with its number. Values that are missing, not finite, or not above 0 (which a logarithmic axis
// cannot show) leave a gap in their line.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace IndexPlot01 {

struct TSeries {
    QString Name;
    QColor Color;
    Qt::PenStyle Style = Qt::SolidLine;
    // The values at the indices 0, 1, 2, ...
    std::vector<std::optional<double>> Values;
};

class TIndexPlot : public QWidget {
public:
    explicit TIndexPlot(QWidget* parent = nullptr);

    void SetSeries(std::vector<TSeries> series);
    const std::vector<TSeries>& Series() const { return series_; }
    // The index marked, or none.
    void SetMarkedIndex(std::optional<int> index);
    std::optional<int> MarkedIndex() const { return marked_; }

    // The colour of the mark.
    static QColor MarkColor();
    // Where the plot draws, in the widget's coordinates: the area inside the axes, and the
    // column of an index.
    QRectF PlotArea() const;
    double IndexColumn(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TScale;
    TScale ScaleOf() const;

    std::vector<TSeries> series_;
    std::optional<int> marked_;
};

}  // namespace IndexPlot01
