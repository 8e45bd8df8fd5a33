// The figure of the report layout: a title, axis titles, round ticks labelled outside a black
// frame, a light grid, the drawings of the record inside the frame, and a legend in a free
// corner, on white. Sizes are in the picture's units (1/96 inch), so the figure keeps its look
// on the screen, in a PNG file of any resolution and on a vector page.

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/Dialogs.h"
#include "plot/GraphXYv02.h"

namespace GraphXYv02 {

namespace {

constexpr double PixelsPerPoint = ScreenDpi / 72.0;
// Font sizes, in points.
constexpr double TitlePoints = 11;
constexpr double AxisTitlePoints = 10;
constexpr double TickPoints = 9;
// Space around the figure and between its parts.
constexpr double Pad = 8;
constexpr double TickLength = 4;
constexpr double LabelGap = 3;
constexpr double TitleGap = 6;
// Line widths: the series and the stems, the frame, the grid, zero lines and outlines.
constexpr double CurveWidth = 1.5 * PixelsPerPoint;
constexpr double FrameWidth = 1.0 * PixelsPerPoint;
constexpr double ThinWidth = 0.75 * PixelsPerPoint;
// Ticks: at most this many per axis, labels kept at least this far apart.
constexpr int MostTicks = 10;
constexpr double XLabelSpace = 10;
constexpr double YLabelSpace = 4;
// The legend: its distance from the frame, its inner margin, the width of its symbols, the gap
// before the texts, and the widest part of the frame a text may take.
constexpr double LegendInset = 6;
constexpr double LegendMargin = 5;
constexpr double SymbolWidth = 26;
constexpr double SymbolGap = 6;
constexpr double LegendTextShare = 0.45;
// An error bar's cap reaches this far to either side of the bar (3 points).
constexpr double ErrorCapHalf = 3 * PixelsPerPoint;
// The least frame, in either direction, that a figure draws into.
constexpr double SmallestFrame = 24;

const QColor Paper(255, 255, 255);
const QColor Ink(0, 0, 0);
const QColor GridTint(222, 222, 222);
const QColor LegendBorder(150, 150, 150);

// The radius of a marker of that radius on the screen: 3 points for the screen's 2 pixels.
double FigureMarkerRadius(int radius) {
    return radius * 1.5 * PixelsPerPoint;
}

QFont FigureFont(double points, bool bold = false) {
    QFont font;
    font.setPixelSize(std::max(1, qRound(points * PixelsPerPoint)));
    font.setBold(bold);
    return font;
}

double WidestText(const QFontMetricsF& metrics, const QStringList& texts) {
    double widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Whether the segment from a to b meets the rectangle.
bool SegmentMeets(QPointF a, QPointF b, const QRectF& rect) {
    return CutSegment(a, b, rect);
}

// Markers painted onto a picture: each kind drawn once, smoothed, then copied to every place it
// stands at (drawing tens of thousands of smoothed circles one by one takes a long time). A
// vector page gets every marker as a circle of its own.
class TMarkers {
public:
    explicit TMarkers(QPainter& painter) : painter_(painter) {
        const QPaintEngine* engine = painter.paintEngine();
        copied_ = engine != nullptr && engine->type() == QPaintEngine::Raster;
        ratio_ = painter.device()->devicePixelRatioF();
    }
    void Paint(const QPointF& centre, double radius, const QColor& pen, const QColor& fill) {
        if (!copied_) {
            painter_.setPen(QPen(pen, ThinWidth));
            painter_.setBrush(fill);
            painter_.drawEllipse(centre, radius, radius);
            painter_.setBrush(Qt::NoBrush);
            return;
        }
        const TKind& kind = KindOf(radius, pen, fill);
        painter_.drawImage(centre - QPointF(kind.Half, kind.Half), kind.Picture);
    }
    // Whether the painter paints a picture (rather than a vector page).
    bool Copied() const { return copied_; }

private:
    struct TKind {
        double Radius;
        QRgb Pen;
        QRgb Fill;
        double Half;
        QImage Picture;
    };
    const TKind& KindOf(double radius, const QColor& pen, const QColor& fill) {
        for (const TKind& kind : kinds_) {
            if (kind.Radius == radius && kind.Pen == pen.rgba() && kind.Fill == fill.rgba()) {
                return kind;
            }
        }
        const double half = radius + ThinWidth + 1;
        const int side = static_cast<int>(std::ceil(2 * half * ratio_));
        QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        picture.setDevicePixelRatio(ratio_);
        QPainter marker(&picture);
        marker.setRenderHint(QPainter::Antialiasing, true);
        marker.setPen(QPen(pen, ThinWidth));
        marker.setBrush(fill);
        marker.drawEllipse(QPointF(half, half), radius, radius);
        marker.end();
        kinds_.push_back({radius, pen.rgba(), fill.rgba(), half, picture});
        return kinds_.back();
    }

    QPainter& painter_;
    bool copied_ = false;
    double ratio_ = 1;
    std::vector<TKind> kinds_;
};

// Ticks whose labels stand far enough apart on an axis of that length: fewer of them until
// they do.
template <typename Fits>
TAxisTicks SpacedTicks(double low, double high, bool whole, Fits fits) {
    TAxisTicks ticks;
    for (int most = MostTicks; most >= 2; --most) {
        ticks = RoundTicks(low, high, most, whole);
        if (ticks.Values.size() < 2 || fits(ticks)) break;
    }
    return ticks;
}

bool UsableWindow(const TAxisTicks& ticks) {
    return std::isfinite(ticks.Low) && std::isfinite(ticks.High) &&
           std::isfinite(ticks.High - ticks.Low) && ticks.Low < ticks.High;
}

}  // namespace

struct TGraphXY::TFigure {
    QFont TitleFont = FigureFont(TitlePoints, true);
    QFont AxisFont = FigureFont(AxisTitlePoints);
    QFont TickFont = FigureFont(TickPoints);
    QString Title;  // as shown, shortened to fit
    QRectF TitleBox;
    // Set when the plot is scaled and there is room for a frame.
    bool Framed = false;
    QRectF Frame;
    TAxisTicks X;
    TAxisTicks Y;
    QString XTitle;
    QString YTitle;
    QRectF XTitleBox;
    // The Y title's box before it is turned upright about its centre.
    QRectF YTitleBox;
    QRectF Legend;
    // One text per row of the legend, the entry it belongs to, and whether it is the entry's
    // first row (which shows its symbol).
    QStringList LegendTexts;
    std::vector<std::size_t> LegendEntries;
    std::vector<bool> LegendFirstRows;
    double LegendRow = 0;

    QPointF Map(double x, double y) const {
        return {Frame.left() + (x - X.Low) / (X.High - X.Low) * Frame.width(),
                Frame.bottom() - (y - Y.Low) / (Y.High - Y.Low) * Frame.height()};
    }
};

TGraphXY::TFigure TGraphXY::LayOutFigure() const {
    TFigure figure;
    const double width = pictureSize_.width();
    const double height = pictureSize_.height();
    double top = Pad;
    if (!report_.Title.isEmpty()) {
        const QFontMetricsF metrics(figure.TitleFont);
        figure.Title = metrics.elidedText(report_.Title, Qt::ElideRight, width - 2 * Pad);
        figure.TitleBox = QRectF(Pad, top, width - 2 * Pad, metrics.height());
        top += metrics.height() + TitleGap;
    }
    if (!IsScaled()) return figure;

    // The data: every drawing of the record; the plot's window while it holds none.
    double xLow = XMin, xHigh = XMax, yLow = YMin, yHigh = YMax;
    bool any = false;
    const auto take = [&](double x, double y) {
        if (!any) {
            xLow = xHigh = x;
            yLow = yHigh = y;
            any = true;
            return;
        }
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
        yLow = std::min(yLow, y);
        yHigh = std::max(yHigh, y);
    };
    for (const TDrawn& drawn : record_) {
        switch (drawn.Kind) {
            case TDrawn::TKind::Curve:
            case TDrawn::TKind::Band:
                for (std::size_t i = 0; i < drawn.Count; ++i) {
                    const Common::TPointXY& point = recordPoints_[drawn.First + i];
                    take(point.X, point.Y);
                }
                break;
            case TDrawn::TKind::Line:
                take(drawn.X2, drawn.Y2);
                take(drawn.X1, drawn.Y1);
                break;
            case TDrawn::TKind::Point:
                take(drawn.X1, drawn.Y1);
                break;
            case TDrawn::TKind::ErrorBars:
                for (std::size_t i = 0; i < 2 * drawn.Count; ++i) {
                    const Common::TPointXY& end = recordPoints_[drawn.First + i];
                    take(end.X, end.Y);
                }
                break;
            case TDrawn::TKind::Text:
            case TDrawn::TKind::TextWithin:
                break;
        }
    }

    const QFontMetricsF tickMetrics(figure.TickFont);
    const QFontMetricsF axisMetrics(figure.AxisFont);
    const double tickHeight = tickMetrics.height();
    top += tickHeight / 2;
    double bottom = height - Pad - tickHeight - LabelGap - TickLength;
    if (!report_.XTitle.isEmpty()) bottom -= axisMetrics.height() + LabelGap;
    const double yTitleRoom = report_.YTitle.isEmpty() ? 0 : axisMetrics.height() + LabelGap;
    const double frameHeight = bottom - top;
    if (frameHeight < SmallestFrame) return figure;

    // The axes for data up to yTop: Y first (its labels' width places the frame's left edge),
    // then X along the frame that leaves, its last label reaching half its width past it.
    const auto layOutAxes = [&](double yTop) {
        figure.Y = SpacedTicks(yLow, yTop, false, [&](const TAxisTicks& ticks) {
            return frameHeight * ticks.Step / (ticks.High - ticks.Low) >= tickHeight + YLabelSpace;
        });
        if (!UsableWindow(figure.Y)) figure.Y = TAxisTicks{YMin, YMax, 0, {}, {}};
        const double left =
            Pad + yTitleRoom + WidestText(tickMetrics, figure.Y.Labels) + LabelGap + TickLength;
        double right = width - Pad;
        for (int pass = 0; pass < 2; ++pass) {
            const double frameWidth = right - left;
            figure.X = SpacedTicks(xLow, xHigh, XWholeTicks, [&](const TAxisTicks& ticks) {
                return frameWidth * ticks.Step / (ticks.High - ticks.Low) >=
                       WidestText(tickMetrics, ticks.Labels) + XLabelSpace;
            });
            if (!UsableWindow(figure.X)) figure.X = TAxisTicks{XMin, XMax, 0, {}, {}};
            right = width - Pad - WidestText(tickMetrics, figure.X.Labels) / 2;
        }
        figure.Frame = QRectF(QPointF(left, top), QPointF(right, bottom));
    };
    layOutAxes(yHigh);
    if (figure.Frame.width() < SmallestFrame) return figure;
    figure.Framed = true;

    if (!report_.XTitle.isEmpty()) {
        figure.XTitleBox = QRectF(figure.Frame.left(), height - Pad - axisMetrics.height(),
                                  figure.Frame.width(), axisMetrics.height());
        figure.XTitle =
            axisMetrics.elidedText(report_.XTitle, Qt::ElideRight, figure.XTitleBox.width());
    }
    if (!report_.YTitle.isEmpty()) {
        const QPointF centre(Pad + axisMetrics.height() / 2, figure.Frame.center().y());
        figure.YTitleBox = QRectF(centre.x() - frameHeight / 2, centre.y() - axisMetrics.height() / 2,
                                  frameHeight, axisMetrics.height());
        figure.YTitle = axisMetrics.elidedText(report_.YTitle, Qt::ElideRight, frameHeight);
    }
    if (legend_.empty()) return figure;

    // The legend: one row per entry, its texts shortened to a part of the frame's width.
    const double textRoom = figure.Frame.width() * LegendTextShare;
    double widestText = 0;
    for (std::size_t i = 0; i < legend_.size(); ++i) {
        QStringList rows{legend_[i].Text};
        if (report_.Equation) rows += legend_[i].Details;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QString text = tickMetrics.elidedText(rows[r], Qt::ElideRight, textRoom);
            figure.LegendTexts.append(text);
            figure.LegendEntries.push_back(i);
            figure.LegendFirstRows.push_back(r == 0);
            widestText = std::max(widestText, tickMetrics.horizontalAdvance(text));
        }
    }
    figure.LegendRow = std::max(tickHeight, 2 * FigureMarkerRadius(2) + 2) + 2;
    const QSizeF box(
        2 * LegendMargin + SymbolWidth + SymbolGap + widestText,
        2 * LegendMargin + figure.LegendRow * static_cast<double>(figure.LegendTexts.size()));

    // A corner where it covers no drawing: top right, top left, bottom right, bottom left.
    const auto corners = [&] {
        const QRectF& frame = figure.Frame;
        const double leftX = frame.left() + LegendInset;
        const double rightX = frame.right() - LegendInset - box.width();
        const double topY = frame.top() + LegendInset;
        const double bottomY = frame.bottom() - LegendInset - box.height();
        return std::array<QRectF, 4>{
            QRectF(QPointF(rightX, topY), box), QRectF(QPointF(leftX, topY), box),
            QRectF(QPointF(rightX, bottomY), box), QRectF(QPointF(leftX, bottomY), box)};
    };
    const auto covered = [&](const QRectF& place) {
        const double reach = FigureMarkerRadius(2) + 1;
        const QRectF area = place.adjusted(-reach, -reach, reach, reach);
        for (const TDrawn& drawn : record_) {
            switch (drawn.Kind) {
                case TDrawn::TKind::Curve: {
                    const Common::TPointXY* points = recordPoints_.data() + drawn.First;
                    QPointF last = figure.Map(points[0].X, points[0].Y);
                    if (drawn.Count == 1 && area.contains(last)) return true;
                    for (std::size_t i = 1; i < drawn.Count; ++i) {
                        const QPointF next = figure.Map(points[i].X, points[i].Y);
                        if (SegmentMeets(last, next, area)) return true;
                        last = next;
                    }
                    break;
                }
                case TDrawn::TKind::Line:
                    if (SegmentMeets(figure.Map(drawn.X1, drawn.Y1),
                                     figure.Map(drawn.X2, drawn.Y2), area)) {
                        return true;
                    }
                    break;
                case TDrawn::TKind::Point:
                    if (area.contains(figure.Map(drawn.X1, drawn.Y1))) return true;
                    break;
                case TDrawn::TKind::ErrorBars: {
                    const Common::TPointXY* ends = recordPoints_.data() + drawn.First;
                    for (std::size_t i = 0; i < drawn.Count; ++i) {
                        if (SegmentMeets(figure.Map(ends[2 * i].X, ends[2 * i].Y),
                                         figure.Map(ends[2 * i + 1].X, ends[2 * i + 1].Y),
                                         area)) {
                            return true;
                        }
                    }
                    break;
                }
                case TDrawn::TKind::Band:
                    // A band lies around its curve: the legend may cover its shade.
                    break;
                case TDrawn::TKind::Text:
                case TDrawn::TKind::TextWithin:
                    if (!drawn.PlainOnly &&
                        area.contains(figure.Map(drawn.X1, drawn.Y1) + QPointF(2, 2))) {
                        return true;
                    }
                    break;
            }
        }
        return false;
    };
    for (const QRectF& place : corners()) {
        if (!covered(place)) {
            figure.Legend = place;
            return figure;
        }
    }
    // No corner is free: the Y window grows upwards until a band above the data holds the
    // legend, as long as that leaves the data the larger part of the frame.
    const double band = box.height() + 2 * LegendInset;
    const double share = band / frameHeight;
    if (share < 0.5) {
        double yTop = yHigh;
        for (int round = 0; round < 3; ++round) {
            const double low = figure.Y.Low;
            if ((figure.Y.High - yHigh) >= share * (figure.Y.High - low)) break;
            yTop = (yHigh - share * low) / (1 - share);
            layOutAxes(yTop);
        }
    }
    figure.Legend = corners()[0];
    return figure;
}

void TGraphXY::PaintFigure(QPainter& painter) {
    const TFigure figure = LayOutFigure();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pictureSize_)), Paper);
    painter.setPen(Ink);
    if (!figure.Title.isEmpty()) {
        painter.setFont(figure.TitleFont);
        painter.drawText(figure.TitleBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, figure.Title);
    }
    if (!figure.Framed) {
        painter.restore();
        return;
    }
    const QRectF& frame = figure.Frame;

    // The grid at the ticks and the zero lines inside the window.
    painter.setPen(QPen(GridTint, ThinWidth));
    for (const double x : figure.X.Values) {
        const double column = figure.Map(x, 0).x();
        painter.drawLine(QPointF(column, frame.top()), QPointF(column, frame.bottom()));
    }
    for (const double y : figure.Y.Values) {
        const double row = figure.Map(0, y).y();
        painter.drawLine(QPointF(frame.left(), row), QPointF(frame.right(), row));
    }
    painter.setPen(QPen(Ink, ThinWidth));
    if (figure.X.Low < 0 && 0 < figure.X.High) {
        const double column = figure.Map(0, 0).x();
        painter.drawLine(QPointF(column, frame.top()), QPointF(column, frame.bottom()));
    }
    if (figure.Y.Low < 0 && 0 < figure.Y.High) {
        const double row = figure.Map(0, 0).y();
        painter.drawLine(QPointF(frame.left(), row), QPointF(frame.right(), row));
    }

    // The drawings, in the order they were made, inside the frame.
    painter.save();
    painter.setClipRect(frame);
    painter.setFont(figure.TickFont);
    const QFontMetricsF textMetrics(figure.TickFont);
    TMarkers markers(painter);
    const auto polygon = [&](const TDrawn& drawn) {
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(drawn.Count));
        const Common::TPointXY* points = recordPoints_.data() + drawn.First;
        for (std::size_t i = 0; i < drawn.Count; ++i) {
            line.append(figure.Map(points[i].X, points[i].Y));
        }
        return line;
    };
    // The bands first, under everything else.
    for (const TDrawn& drawn : record_) {
        if (drawn.Kind != TDrawn::TKind::Band) continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Platform::ToQColor(drawn.Fill));
        painter.drawPolygon(polygon(drawn));
        painter.setBrush(Qt::NoBrush);
    }
    for (const TDrawn& drawn : record_) {
        const QColor colour = Platform::ToQColor(drawn.Color);
        switch (drawn.Kind) {
            case TDrawn::TKind::Band:
                break;
            case TDrawn::TKind::Curve:
                painter.setPen(QPen(colour, drawn.Thin ? ThinWidth : CurveWidth,
                                    drawn.Dashed ? Qt::DashLine : Qt::SolidLine,
                                    drawn.Dashed ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin));
                painter.drawPolyline(polygon(drawn));
                break;
            case TDrawn::TKind::ErrorBars: {
                // Every bar with its caps in one call: the largest table has 65,535 of them.
                std::vector<QLineF> lines;
                lines.reserve(3 * drawn.Count);
                const Common::TPointXY* ends = recordPoints_.data() + drawn.First;
                for (std::size_t i = 0; i < drawn.Count; ++i) {
                    const QPointF low = figure.Map(ends[2 * i].X, ends[2 * i].Y);
                    const QPointF high = figure.Map(ends[2 * i + 1].X, ends[2 * i + 1].Y);
                    if (low != high) lines.emplace_back(low, high);
                    for (const QPointF& end : {low, high}) {
                        lines.emplace_back(end - QPointF(ErrorCapHalf, 0),
                                           end + QPointF(ErrorCapHalf, 0));
                    }
                }
                painter.setPen(QPen(colour, ThinWidth, Qt::SolidLine, Qt::FlatCap));
                // On a picture, lines along the pixels are as crisp unsmoothed, and are drawn
                // several times faster.
                painter.setRenderHint(QPainter::Antialiasing, !markers.Copied());
                painter.drawLines(lines.data(), static_cast<int>(lines.size()));
                painter.setRenderHint(QPainter::Antialiasing, true);
                break;
            }
            case TDrawn::TKind::Line:
                painter.setPen(QPen(colour, CurveWidth, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(figure.Map(drawn.X1, drawn.Y1), figure.Map(drawn.X2, drawn.Y2));
                break;
            case TDrawn::TKind::Point:
                markers.Paint(figure.Map(drawn.X1, drawn.Y1), FigureMarkerRadius(drawn.Radius),
                              colour, Platform::ToQColor(drawn.Fill));
                break;
            case TDrawn::TKind::Text:
            case TDrawn::TKind::TextWithin: {
                if (drawn.PlainOnly) break;
                // Beside the point, left out when it would cross the frame (a text kept within
                // moves left to end inside it).
                QRectF cell(figure.Map(drawn.X1, drawn.Y1) + QPointF(2, 2),
                            QSizeF(textMetrics.horizontalAdvance(drawn.Text), textMetrics.height()));
                if (drawn.Kind == TDrawn::TKind::TextWithin && cell.right() > frame.right()) {
                    cell.moveRight(frame.right() - 1);
                }
                if (!frame.contains(cell)) break;
                painter.setPen(colour);
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, drawn.Text);
                break;
            }
        }
    }
    painter.restore();

    // The frame, the ticks outside it and their labels.
    painter.setPen(QPen(Ink, FrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.setFont(figure.TickFont);
    const double tickHeight = textMetrics.height();
    for (std::size_t i = 0; i < figure.X.Values.size(); ++i) {
        const double column = figure.Map(figure.X.Values[i], 0).x();
        painter.setPen(QPen(Ink, FrameWidth));
        painter.drawLine(QPointF(column, frame.bottom()),
                         QPointF(column, frame.bottom() + TickLength));
        const QString& label = figure.X.Labels[static_cast<qsizetype>(i)];
        const double labelWidth = textMetrics.horizontalAdvance(label);
        painter.drawText(QRectF(column - labelWidth / 2, frame.bottom() + TickLength + LabelGap,
                                labelWidth, tickHeight),
                         Qt::AlignCenter | Qt::TextDontClip, label);
    }
    for (std::size_t i = 0; i < figure.Y.Values.size(); ++i) {
        const double row = figure.Map(0, figure.Y.Values[i]).y();
        painter.setPen(QPen(Ink, FrameWidth));
        painter.drawLine(QPointF(frame.left() - TickLength, row), QPointF(frame.left(), row));
        const QString& label = figure.Y.Labels[static_cast<qsizetype>(i)];
        const double labelWidth = textMetrics.horizontalAdvance(label);
        painter.drawText(QRectF(frame.left() - TickLength - LabelGap - labelWidth,
                                row - tickHeight / 2, labelWidth, tickHeight),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, label);
    }

    // The axis titles, Y's turned upright.
    painter.setPen(Ink);
    painter.setFont(figure.AxisFont);
    if (!figure.XTitle.isEmpty()) {
        painter.drawText(figure.XTitleBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, figure.XTitle);
    }
    if (!figure.YTitle.isEmpty()) {
        painter.save();
        painter.translate(figure.YTitleBox.center());
        painter.rotate(-90);
        painter.drawText(figure.YTitleBox.translated(-figure.YTitleBox.center()), Qt::AlignCenter | Qt::TextDontClip, figure.YTitle);
        painter.restore();
    }

    // The legend.
    if (!figure.Legend.isEmpty()) {
        painter.setPen(QPen(LegendBorder, ThinWidth));
        painter.setBrush(Paper);
        painter.drawRect(figure.Legend);
        painter.setFont(figure.TickFont);
        for (std::size_t i = 0; i < figure.LegendEntries.size(); ++i) {
            const TLegendEntry& entry = legend_[figure.LegendEntries[i]];
            const bool first = figure.LegendFirstRows[i];
            const double rowTop =
                figure.Legend.top() + LegendMargin + figure.LegendRow * static_cast<double>(i);
            const QRectF symbol(figure.Legend.left() + LegendMargin, rowTop, SymbolWidth,
                                figure.LegendRow);
            const QPointF middle = symbol.center();
            const QColor colour = Platform::ToQColor(entry.Color);
            const QColor fill = Platform::ToQColor(entry.Fill);
            using TSymbol = TLegendEntry::TSymbol;
            if (first && entry.Symbol == TSymbol::Band) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawRect(symbol.adjusted(0, 3, 0, -3));
            }
            if (first &&
                (entry.Symbol == TSymbol::Line || entry.Symbol == TSymbol::LineWithMarker)) {
                painter.setPen(QPen(colour, CurveWidth, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(QPointF(symbol.left(), middle.y()),
                                 QPointF(symbol.right(), middle.y()));
            }
            if (first && entry.Symbol == TSymbol::DashedLine) {
                painter.setPen(QPen(colour, ThinWidth, Qt::DashLine, Qt::FlatCap));
                painter.drawLine(QPointF(symbol.left(), middle.y()),
                                 QPointF(symbol.right(), middle.y()));
            }
            if (first && entry.Symbol == TSymbol::ErrorBar) {
                // An upright bar across the row with a cap at either end.
                const double half = symbol.height() / 2 - 1;
                painter.setPen(QPen(colour, ThinWidth, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(middle - QPointF(0, half), middle + QPointF(0, half));
                for (const double side : {-half, half}) {
                    painter.drawLine(middle + QPointF(-ErrorCapHalf, side),
                                     middle + QPointF(ErrorCapHalf, side));
                }
            }
            if (first &&
                (entry.Symbol == TSymbol::Marker || entry.Symbol == TSymbol::LineWithMarker)) {
                const double radius = FigureMarkerRadius(2);
                painter.setPen(QPen(colour, ThinWidth));
                painter.setBrush(entry.Symbol == TSymbol::Marker ? fill : colour);
                painter.drawEllipse(middle, radius, radius);
            }
            painter.setBrush(Qt::NoBrush);
            painter.setPen(Ink);
            painter.drawText(QRectF(symbol.right() + SymbolGap, rowTop,
                                    figure.Legend.right() - LegendMargin - symbol.right() -
                                        SymbolGap,
                                    figure.LegendRow),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                             figure.LegendTexts[static_cast<qsizetype>(i)]);
        }
    }
    painter.restore();
}

}  // namespace GraphXYv02
