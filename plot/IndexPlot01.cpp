/*
 * Draws a widget with several series of positive numbers against their index, on a vertical axis
 * of powers of ten. The setters only store data and ask for a repaint. One private routine derives
 * the index window, the decades and the plot rectangle from the stored series, the font and the
 * widget's size. Painting and both geometry queries call it afresh, with nothing cached, so they
 * agree as long as series, font and size stay the same. Painting then goes in layers, from
 * background and grid through the mark and the curves to the legend.
 */
#include "plot/IndexPlot01.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "plot/GraphXYv02.h"

namespace IndexPlot01 {

namespace {

// At most this many decade labels and index ticks.
constexpr int MostDecadeLabels = 8;
constexpr int MostIndexTicks = 8;
// Markers at the values while there are no more indices than this.
constexpr int MostMarkedIndices = 60;
constexpr double MarkerRadius = 2.5;
constexpr int Gap = 6;

// Scaling and drawing share this test, so a value that did not count for the range is never passed
// to the logarithm either.
bool Shown(const std::optional<double>& value) {
    return value && std::isfinite(*value) && *value > 0.0;
}

QString DecadeLabel(int exponent) {
    return QStringLiteral("1E") + QString::number(exponent);
}

}  // namespace

// The starting values serve a plot without values: High stays above Low, so the row computation
// never divides by zero, and the label loop still has decades to measure.
struct TIndexPlot::TScale {
    // The window along the index, and its ticks.
    GraphXYv02::TAxisTicks Index;
    // The decades the values span: 10^Low .. 10^High, labelled every Step decades.
    int Low = -1;
    int High = 1;
    int Step = 1;
    bool HasValues = false;
    QRectF Area;
};

TIndexPlot::TIndexPlot(QWidget* parent) : QWidget(parent) {
    // Qt no longer erases the background with this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TIndexPlot::SetSeries(std::vector<TSeries> series) {
    series_ = std::move(series);
    update();
}

void TIndexPlot::SetMarkedIndex(std::optional<int> index) {
    marked_ = index;
    update();
}

QColor TIndexPlot::MarkColor() {
    return QColor(200, 0, 0);
}

QSize TIndexPlot::sizeHint() const {
    return {360, 300};
}

QSize TIndexPlot::minimumSizeHint() const {
    return {200, 160};
}

TIndexPlot::TScale TIndexPlot::ScaleOf() const {
    TScale scale;
    std::size_t count = 0;
    double least = 0.0;
    double most = 0.0;
    for (const TSeries& series : series_) {
        count = std::max(count, series.Values.size());
        for (const std::optional<double>& value : series.Values) {
            if (!Shown(value)) continue;
            // The first shown value sets both limits, so HasValues may turn true only after both
            // lines. Starting from 0.0 instead would keep least at 0, which has no logarithm.
            least = scale.HasValues ? std::min(least, *value) : *value;
            most = scale.HasValues ? std::max(most, *value) : *value;
            scale.HasValues = true;
        }
    }
    // The count is unsigned: without the test, 0 - 1 would wrap to a huge index.
    const double last = count > 0 ? static_cast<double>(count - 1) : 0.0;
    scale.Index = GraphXYv02::RoundTicks(0.0, last, MostIndexTicks, true);
    if (scale.HasValues) {
        // Rounded outwards to whole decades: values from 0.02 to 300 have logarithms of about -1.7
        // and 2.48, giving -2 and 3.
        scale.Low = static_cast<int>(std::floor(std::log10(least)));
        scale.High = static_cast<int>(std::ceil(std::log10(most)));
        // Happens when the least and the greatest value lie on the same power of ten: 100 alone
        // gives 2 and 2, widened to 1 and 3.
        if (scale.High == scale.Low) {
            --scale.Low;
            ++scale.High;
        }
        // Division rounded up: 8 decades give a step of 1, 9 give 2. For -7 to 13 the step is (20
        // + 7) / 8 = 3; Low then moves down to -9 and High up to 15. The remainder below is taken
        // twice because % keeps the sign of a negative Low.
        scale.Step = std::max(1, (scale.High - scale.Low + MostDecadeLabels - 1) / MostDecadeLabels);
        // The window begins and ends on a labelled decade.
        scale.Low -= ((scale.Low % scale.Step) + scale.Step) % scale.Step;
        while ((scale.High - scale.Low) % scale.Step != 0) ++scale.High;
    }

    const QFontMetrics metrics(font());
    // A least width, so that the left edge stays put while the labels are no wider than this.
    int labelWidth = metrics.horizontalAdvance(QStringLiteral("1E-00"));
    for (int e = scale.Low; e <= scale.High; e += scale.Step) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(DecadeLabel(e)));
    }
    // The margins hold the decade labels on the left, the mark's number above, tick labels and
    // axis name in two lines below, and half a three-digit label beyond the right edge.
    const double left = labelWidth + 2 * Gap;
    const double top = metrics.height() + Gap;
    const double bottom = 2 * metrics.height() + Gap;
    const double right = metrics.horizontalAdvance(QStringLiteral("000")) / 2.0 + Gap;
    // A widget smaller than its margins still gets an area of at least one pixel each way.
    scale.Area = QRectF(left, top, std::max(1.0, width() - left - right),
                        std::max(1.0, height() - top - bottom));
    return scale;
}

QRectF TIndexPlot::PlotArea() const {
    return ScaleOf().Area;
}

// Must keep the same mapping as the column lambda in paintEvent, or the columns reported here
// would part from those drawn. Each call goes through all the values again to find the scale.
double TIndexPlot::IndexColumn(int index) const {
    const TScale scale = ScaleOf();
    const double span = scale.Index.High - scale.Index.Low;
    if (!(span > 0)) return scale.Area.center().x();
    return scale.Area.left() + (index - scale.Index.Low) / span * scale.Area.width();
}

void TIndexPlot::paintEvent(QPaintEvent*) {
    const TScale scale = ScaleOf();
    const QRectF& area = scale.Area;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(area, Qt::white);
    const QFontMetrics metrics(font());
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor gridColor(220, 220, 220);
    const QColor minorColor(240, 240, 240);

    const auto column = [&](double index) {
        const double span = scale.Index.High - scale.Index.Low;
        return span > 0 ? area.left() + (index - scale.Index.Low) / span * area.width()
                        : area.center().x();
    };
    // Needs a value above 0. Pixel rows grow downwards, hence the subtraction from the bottom:
    // with decades -2 to 3, the value 10 stands (1 + 2) / 5 = 0.6 of the height up.
    const auto row = [&](double value) {
        const double decades = std::log10(value);
        return area.bottom() -
               (decades - scale.Low) / static_cast<double>(scale.High - scale.Low) * area.height();
    };

    // The decades, with the values between them while every decade is labelled.
    if (scale.HasValues) {
        for (int e = scale.Low; e <= scale.High; ++e) {
            // Nothing is drawn between decades from High on, as 2 * 10^High would already lie
            // above the area.
            if (scale.Step == 1 && e < scale.High) {
                painter.setPen(minorColor);
                for (int m = 2; m <= 9; ++m) {
                    const double y = row(m * std::pow(10.0, e));
                    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
                }
            }
            if ((e - scale.Low) % scale.Step != 0) continue;
            const double y = row(std::pow(10.0, e));
            painter.setPen(gridColor);
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter.setPen(ink);
            const QString label = DecadeLabel(e);
            painter.drawText(QPointF(area.left() - Gap - metrics.horizontalAdvance(label),
                                     y + metrics.ascent() / 2.0 - 1),
                             label);
        }
    } else {
        painter.setPen(ink);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Нет значений"));
    }
    // The index ticks, and the axis's name at its end.
    for (std::size_t i = 0; i < scale.Index.Values.size(); ++i) {
        const double x = column(scale.Index.Values[i]);
        painter.setPen(gridColor);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(ink);
        const QString& label = scale.Index.Labels[static_cast<qsizetype>(i)];
        painter.drawText(
            QPointF(x - metrics.horizontalAdvance(label) / 2.0, area.bottom() + metrics.height()),
            label);
    }
    const QString axisName = QStringLiteral("Индекс n");
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(axisName),
                             area.bottom() + 2 * metrics.height() + 2),
                     axisName);
    // The painter's brush is still the default of none, so the frame does not cover the grid.
    painter.setPen(ink);
    painter.drawRect(area);

    // The mark under the lines, so that the values at the index stay visible.
    if (marked_) {
        const double x = column(*marked_);
        painter.setPen(QPen(MarkColor(), 2));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        const QString label = QStringLiteral("n = ") + QString::number(*marked_);
        // Keeps the number within the widget when the mark is near a side. The inner max matters
        // when the label is wider than the widget: std::clamp requires an upper limit not below
        // the lower.
        const double labelX =
            std::clamp(x - metrics.horizontalAdvance(label) / 2.0, 0.0,
                       std::max(0.0, width() - 1.0 - metrics.horizontalAdvance(label)));
        painter.drawText(QPointF(labelX, area.top() - metrics.descent() - 2), label);
    }

    // The lines, each cut where it has no value.
    painter.save();
    // One pixel wider than the area, so that a line along its edge is not cut to half its width.
    // The restore after the loop ends both clipping and smoothing before the legend.
    painter.setClipRect(area.adjusted(-1, -1, 1, 1));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TSeries& series : series_) {
        const int count = static_cast<int>(series.Values.size());
        QPainterPath path;
        // True while the previous index had a shown value. For 5, none, 7, 8 the path moves to
        // index 0, moves to 2 and draws a line to 3; the lone 5 is visible only through its
        // marker.
        bool open = false;
        for (int i = 0; i < count; ++i) {
            if (!Shown(series.Values[i])) {
                open = false;
                continue;
            }
            const QPointF at(column(i), row(*series.Values[i]));
            if (open) {
                path.lineTo(at);
            } else {
                path.moveTo(at);
                open = true;
            }
        }
        painter.setPen(QPen(series.Color, 1.5, series.Style));
        // The markers of the series before leave a solid brush, which would fill the area enclosed
        // by this path.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        // Counts the missing values too, and is decided for each series on its own.
        if (count <= MostMarkedIndices) {
            painter.setPen(QPen(series.Color, 1));
            painter.setBrush(series.Color);
            for (int i = 0; i < count; ++i) {
                if (!Shown(series.Values[i])) continue;
                painter.drawEllipse(QPointF(column(i), row(*series.Values[i])), MarkerRadius,
                                    MarkerRadius);
            }
        }
    }
    painter.restore();

    // The legend, in the upper right corner.
    const double sample = 22;
    double legendWidth = 0;
    for (const TSeries& series : series_) {
        legendWidth = std::max<double>(legendWidth, metrics.horizontalAdvance(series.Name));
    }
    if (series_.empty()) return;
    // The three gaps stand before the sample line, between it and the name, and after the longest
    // name.
    legendWidth += sample + 3 * Gap;
    const double lineHeight = metrics.height();
    const QRectF box(area.right() - legendWidth - Gap, area.top() + Gap, legendWidth,
                     lineHeight * static_cast<double>(series_.size()) + Gap);
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    for (std::size_t k = 0; k < series_.size(); ++k) {
        const double y = box.top() + Gap / 2.0 + lineHeight * (static_cast<double>(k) + 0.5);
        painter.setPen(QPen(series_[k].Color, 1.5, series_[k].Style));
        painter.drawLine(QPointF(box.left() + Gap, y), QPointF(box.left() + Gap + sample, y));
        painter.setPen(ink);
        painter.drawText(QPointF(box.left() + 2 * Gap + sample, y + metrics.ascent() / 2.0 - 1),
                         series_[k].Name);
    }
}

}  // namespace IndexPlot01
