#include "plot/GraphXYv02.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/ImageControl.h"

namespace GraphXYv02 {

namespace {

// Texts of the plot's messages. The "M" of the bounds message is a Latin letter.
const char* const MsgNoScaleX = "GraphXY : Не могу вычислить масштаб для оси X";
const char* const MsgNoScaleY = "GraphXY : Не могу вычислить масштаб для оси Y";
const char* const MsgBadBounds =
    "GraphXY : Mинимальные границы должны быть строго меньше максимальных!";
const char* const MsgBadTable = "TGraphXY.FindOptimalScale : Неподходящая структура таб. функции";
const char* const MsgPointNoScale = "TGraphXY.PaintPointXY : Вначале следует установить масштаб";
const char* const MsgSubscriptNoScale =
    "TGraphXY.SubscriptPointXY : Вначале следует установить масштаб";

const char* const PanelLabelText = "Панель для отображения табличных функций";

// The margin between the plot area and the picture's edges, in pixels.
constexpr int Margin = 8;
// Panels smaller than this in either direction get no controls.
constexpr int SmallestPanel = 80;

// Calls back after every change of a widget's size.
class TResizeWatch : public QObject {
public:
    // Not the widget's child: the plot owns it, and the panel's children are its controls.
    TResizeWatch(QWidget* widget, std::function<void()> resized)
        : resized_(std::move(resized)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) resized_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> resized_;
};

// An error bar's cap reaches this many pixels to either side of the bar.
constexpr double ErrorCapHalf = 3;
// Lines are cut to this far around the picture before they are drawn: the painter's own
// arithmetic does not reach the 32-bit range of the pixel coordinates.
constexpr double DrawingReach = 16384.0;
// The hint beside the title: its distance from the title and its colour.
constexpr int HintGap = 12;
const Common::TColor HintColor = Common::RGBColor(128, 0, 0);

void Say(const char* text) {
    Platform::ShowMessage(QString::fromUtf8(text));
}

// Pixels per unit for a window of the given pixel size; empty when the range or the scale is
// not a usable positive finite number (a zero range, an overflowing one, a not-a-number bound).
std::optional<double> ScaleFor(std::uint16_t pixels, double low, double high) {
    const double range = std::fabs(high - low);
    if (!(range > 0) || !std::isfinite(range)) return std::nullopt;
    const double scale = pixels / range;
    if (!(scale > 0) || !std::isfinite(scale)) return std::nullopt;
    return scale;
}

// The pixel coordinate at offset units from the margin (units counted away from it by sign):
// round to nearest, halves to even, unless exact. Empty when the rounded offset is not a number
// or the coordinate does not fit 32 bits.
std::optional<double> Coordinate(double start, double units, bool exact) {
    if (!std::isfinite(units)) return std::nullopt;
    const double rounded = std::nearbyint(units);
    constexpr double Largest = std::numeric_limits<int>::max();
    constexpr double Smallest = std::numeric_limits<int>::min();
    if (std::fabs(rounded) > Largest) return std::nullopt;
    const double coordinate = start + rounded;
    if (coordinate > Largest || coordinate < Smallest) return std::nullopt;
    return exact ? start + units : coordinate;
}

// Runs a grid loop: takes the start value at least once, then steps on while the value stays
// within the limit (at or below it for a positive step, at or above it for a negative one). A
// step that no longer changes the value ends the loop.
template <typename Take>
void StepGrid(double start, double step, double limit, Take take) {
    double value = start;
    for (;;) {
        take(value);
        const double next = value + step;
        if (next == value) break;
        value = next;
        const bool within = step > 0 ? value <= limit : value >= limit;
        if (!within) break;
    }
}

// The labels of grid values in the order given, each formatted among its neighbours in value.
QStringList LabelsInOrder(const QString& format, const std::vector<double>& values, double step) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ascending;
    for (const std::size_t i : order) ascending.push_back(values[i]);
    const QStringList sorted = GridLabelTexts(format, ascending, step);
    QStringList labels(static_cast<qsizetype>(values.size()));
    for (std::size_t k = 0; k < order.size(); ++k) {
        labels[static_cast<qsizetype>(order[k])] = sorted[static_cast<qsizetype>(k)];
    }
    return labels;
}

// Cuts the line from a to b to the square of DrawingReach around the origin. False when no
// part of it lies inside.
bool CutToReach(QPointF& a, QPointF& b) {
    return CutSegment(a, b, QRectF(-DrawingReach, -DrawingReach, 2 * DrawingReach,
                                   2 * DrawingReach));
}

}  // namespace

bool CutSegment(QPointF& A, QPointF& B, const QRectF& Rect) {
    if (Rect.contains(A) && Rect.contains(B)) return true;
    const double dx = B.x() - A.x();
    const double dy = B.y() - A.y();
    double from = 0.0;
    double to = 1.0;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {A.x() - Rect.left(), Rect.right() - A.x(), A.y() - Rect.top(),
                        Rect.bottom() - A.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            from = std::max(from, t);
        } else {
            to = std::min(to, t);
        }
    }
    if (from > to) return false;
    const QPointF start = A;
    A = start + QPointF(dx, dy) * from;
    B = start + QPointF(dx, dy) * to;
    return true;
}

QPolygonF CutPolygon(const QPolygonF& Polygon, const QRectF& Rect) {
    // Sutherland-Hodgman: the polygon cut by each edge of the rectangle in turn.
    QPolygonF result = Polygon;
    const auto cutBy = [&](auto inside, auto crossing) {
        if (result.isEmpty()) return;
        QPolygonF kept;
        QPointF previous = result.back();
        for (const QPointF& point : std::as_const(result)) {
            const bool in = inside(point);
            if (in != inside(previous)) kept.append(crossing(previous, point));
            if (in) kept.append(point);
            previous = point;
        }
        result = kept;
    };
    // The point of the segment a-b where the coordinate of (x) or (y) reaches the edge.
    const auto atX = [](double edge) {
        return [edge](const QPointF& a, const QPointF& b) {
            const double t = (edge - a.x()) / (b.x() - a.x());
            return QPointF(edge, a.y() + t * (b.y() - a.y()));
        };
    };
    const auto atY = [](double edge) {
        return [edge](const QPointF& a, const QPointF& b) {
            const double t = (edge - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), edge);
        };
    };
    cutBy([&](const QPointF& p) { return p.x() >= Rect.left(); }, atX(Rect.left()));
    cutBy([&](const QPointF& p) { return p.x() <= Rect.right(); }, atX(Rect.right()));
    cutBy([&](const QPointF& p) { return p.y() >= Rect.top(); }, atY(Rect.top()));
    cutBy([&](const QPointF& p) { return p.y() <= Rect.bottom(); }, atY(Rect.bottom()));
    return result;
}

// ---- drawing scope ----

TGraphXY::TDrawScope::TDrawScope(TGraphXY& plot) : plot_(plot) {
    if (plot_.drawDepth_++ == 0) {
        plot_.ownPainter_ = std::make_unique<QPainter>(&plot_.Image->Picture());
        plot_.ownPainter_->setRenderHint(QPainter::Antialiasing, false);
        plot_.ownPainter_->setRenderHint(QPainter::TextAntialiasing, false);
        plot_.ownPainter_->setFont(plot_.font_);
        plot_.painter_ = plot_.ownPainter_.get();
    }
}

TGraphXY::TDrawScope::~TDrawScope() {
    if (--plot_.drawDepth_ == 0) {
        plot_.painter_ = nullptr;
        plot_.ownPainter_.reset();
        // The figure of the report layout, and a picture with a new band, are painted whole
        // once the drawings are made.
        if (plot_.repaintStale_ && plot_.HasControls()) plot_.PaintAll();
        if (plot_.Image) plot_.Image->update();
    }
}

QPainter& TGraphXY::Canvas() {
    return *painter_;
}

// ---- life cycle ----

TGraphXY::TGraphXY() {
    font_.setStyleStrategy(QFont::NoAntialias);
}

TGraphXY::~TGraphXY() {
    ReleaseControls();
}

void TGraphXY::ReleaseControls() {
    delete panelWatch_.data();
    delete hintLabel_.data();
    delete TitleLabel.data();
    delete Bevel.data();
    delete Image.data();
    if (panel_) panel_->update();
    panel_ = nullptr;
    record_.clear();
    recordPoints_.clear();
    legend_.clear();
}

bool TGraphXY::HasControls() const {
    return !Image.isNull();
}

void TGraphXY::InitOnPanel(QWidget* Panel, const QString& Name) {
    if (Panel == nullptr || Panel->width() < SmallestPanel || Panel->height() < SmallestPanel) {
        return;
    }
    ReleaseControls();
    panel_ = Panel;
    name_ = Name;
    const QRect area(6, 26, Panel->width() - 12, Panel->height() - 32);

    Image = new Platform::TImageControl(Panel);
    Image->setObjectName(QStringLiteral("Img") + Name);
    Image->setGeometry(area);
    Image->show();
    // A screen of another pixel density gets the picture painted again at its density.
    Image->DensityChanged = [this] { PaintFromRecord(); };
    pictureSize_ = Image->size();
    PlotWidth = static_cast<std::uint16_t>(Image->width() - 2 * Margin - 1);
    PlotHeight = static_cast<std::uint16_t>(Image->height() - 2 * Margin - 1);

    Bevel = new QFrame(Panel);
    Bevel->setObjectName(QStringLiteral("Bevel") + Name);
    Bevel->setFrameShape(QFrame::Box);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(area);
    Bevel->show();

    TitleLabel = new QLabel(Panel);
    TitleLabel->setObjectName(QStringLiteral("Label") + Name);
    titleText_ = QString::fromUtf8(PanelLabelText);
    TitleLabel->setText(titleText_);
    TitleLabel->move(6, 5);
    TitleLabel->adjustSize();
    TitleLabel->show();
    panelWatch_ = new TResizeWatch(Panel, [this] { FitPanel(); });

    // The texts keep their size in pixels on every device the plot paints on.
    font_ = QFont();
    font_.setStyleStrategy(QFont::NoAntialias);
    if (font_.pixelSize() <= 0) {
        const QImage screen(1, 1, QImage::Format_RGB32);
        font_.setPixelSize(std::max(1, qRound(font_.pointSizeF() * screen.logicalDpiY() / 72.0)));
    }

    ScaleX = 0;
    ScaleY = 0;
    const QColor panelColor = Panel->palette().color(Panel->backgroundRole());
    BackColor = panelColor == Platform::ToQColor(Common::clBtnFace)
                    ? Common::clBtnFace
                    : Platform::FromQColor(panelColor);
    AxisColor = Common::clBlack;
    XLabelFormat = QStringLiteral("%-0.2f");
    YLabelFormat = QStringLiteral("%-0.2f");
    XDivisions = 10;
    YDivisions = 10;
    GridColor = Common::RGBColor(128, 128, 128);
    FillBackground();
}

void TGraphXY::FitPanel() {
    if (!HasControls() || !panel_) return;
    const QRect area(6, 26, std::max(panel_->width(), SmallestPanel) - 12,
                     std::max(panel_->height(), SmallestPanel) - 32);
    LayOutTitleRow();
    if (area.size() == pictureSize_) return;
    Image->setGeometry(area);
    Bevel->setGeometry(area);
    SetPictureSize(area.size());
    NewPicture();
    PaintAll();
}

void TGraphXY::SetPictureSize(QSize size) {
    pictureSize_ = size;
    PlotWidth = static_cast<std::uint16_t>(size.width() - 2 * Margin - 1);
    PlotHeight = static_cast<std::uint16_t>(size.height() - 2 * Margin - 1);
    if (!IsScaled()) return;
    if (const auto scale = ScaleFor(PlotWidth, XMin, XMax)) ScaleX = *scale;
    if (const auto scale = ScaleFor(PlotHeight, YMin, YMax)) ScaleY = *scale;
}

void TGraphXY::NewPicture() {
    const qreal ratio = Image->devicePixelRatioF();
    QImage picture(static_cast<int>(std::ceil(pictureSize_.width() * ratio)),
                   static_cast<int>(std::ceil(pictureSize_.height() * ratio)),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    Image->Picture() = picture;
}

void TGraphXY::SetCaption(const QString& Text) {
    if (!HasControls()) return;
    Caption = Text;
    titleText_ = Text;
    LayOutTitleRow();
}

void TGraphXY::SetHint(const QString& Text, const QString& Details) {
    if (!HasControls() || !panel_) return;
    if (Text.isEmpty()) {
        if (hintLabel_) hintLabel_->hide();
        LayOutTitleRow();
        return;
    }
    if (!hintLabel_) {
        hintLabel_ = new QLabel(panel_);
        hintLabel_->setObjectName(QStringLiteral("Hint") + name_);
        QPalette palette = hintLabel_->palette();
        palette.setColor(QPalette::WindowText, Platform::ToQColor(HintColor));
        hintLabel_->setPalette(palette);
    }
    hintLabel_->setText(Text);
    hintLabel_->setToolTip(Details);
    hintLabel_->show();
    LayOutTitleRow();
}

void TGraphXY::LayOutTitleRow() {
    if (!TitleLabel || !panel_) return;
    // The hint stands at the right edge; the title before it gives way when both do not fit.
    const int right = panel_->width() - 6;
    int titleRoom = right - 6;
    if (hintLabel_ && !hintLabel_->isHidden()) {
        hintLabel_->adjustSize();
        hintLabel_->move(std::max(6, right - hintLabel_->width()), 5);
        titleRoom -= hintLabel_->width() + HintGap;
    }
    const QFontMetrics metrics(TitleLabel->font());
    const bool fits = metrics.horizontalAdvance(titleText_) <= titleRoom;
    TitleLabel->setText(
        fits ? titleText_ : metrics.elidedText(titleText_, Qt::ElideRight, std::max(titleRoom, 0)));
    TitleLabel->setToolTip(fits ? QString() : titleText_);
    TitleLabel->adjustSize();
}

QString TGraphXY::Hint() const {
    return hintLabel_ && !hintLabel_->isHidden() ? hintLabel_->text() : QString();
}

void TGraphXY::SetBackColor(Common::TColor Color) {
    if (!HasControls()) return;
    BackColor = Color;
    RepaintGraph();
}

void TGraphXY::SetXLabelFormat(const QString& Format) {
    if (!HasControls()) return;
    XLabelFormat = Format;
    RepaintGraph();
}

const QImage& TGraphXY::Picture() const {
    static const QImage none;
    return Image ? Image->Picture() : none;
}

int TGraphXY::TextWidth(const QString& Text) const {
    return QFontMetrics(font_).horizontalAdvance(Text);
}

int TGraphXY::TextHeight() const {
    return QFontMetrics(font_).height();
}

// ---- scale and mapping ----

void TGraphXY::CalcScale() {
    if (!HasControls()) return;
    if (const auto scale = ScaleFor(PlotWidth, XMin, XMax)) {
        ScaleX = *scale;
    } else {
        Say(MsgNoScaleX);
    }
    if (const auto scale = ScaleFor(PlotHeight, YMin, YMax)) {
        ScaleY = *scale;
    } else {
        Say(MsgNoScaleY);
    }
}

std::optional<double> TGraphXY::PixelColumn(double X) const {
    if (!(ScaleX > 0)) return 0.0;
    return Coordinate(Margin, (X - XMin) * ScaleX, exact_);
}

std::optional<double> TGraphXY::PixelRow(double Y) const {
    if (!(ScaleY > 0)) return 0.0;
    return Coordinate(static_cast<double>(PlotHeight) + Margin, -((Y - YMin) * ScaleY), exact_);
}

std::optional<QPointF> TGraphXY::PixelPoint(double X, double Y) const {
    const auto column = PixelColumn(X);
    const auto row = PixelRow(Y);
    if (!column || !row) return std::nullopt;
    return QPointF(*column, *row);
}

int TGraphXY::XToPixel(double X) const {
    if (!(ScaleX > 0)) return 0;
    const auto column = Coordinate(Margin, (X - XMin) * ScaleX, false);
    if (!column) Platform::RaiseInvalidOperation();
    return static_cast<int>(*column);
}

int TGraphXY::YToPixel(double Y) const {
    if (!(ScaleY > 0)) return 0;
    const auto row =
        Coordinate(static_cast<double>(PlotHeight) + Margin, -((Y - YMin) * ScaleY), false);
    if (!row) Platform::RaiseInvalidOperation();
    return static_cast<int>(*row);
}

bool TGraphXY::FitsPicture(double XMin, double XMax, double YMin, double YMax) const {
    if (!HasControls() || !IsScaled()) return false;
    for (const double x : {XMin, XMax}) {
        const auto column = Coordinate(Margin, (x - this->XMin) * ScaleX, false);
        if (!column || *column < 0 || *column > pictureSize_.width() - 1) return false;
    }
    for (const double y : {YMin, YMax}) {
        const auto row = Coordinate(static_cast<double>(PlotHeight) + Margin,
                                    -((y - this->YMin) * ScaleY), false);
        if (!row || *row < 0 || *row > pictureSize_.height() - 1) return false;
    }
    return true;
}

void TGraphXY::SetScaleBounds(double XMin, double XMax, double YMin, double YMax) {
    if (!HasControls()) return;
    if (!(XMin < XMax) || !(YMin < YMax)) {
        Say(MsgBadBounds);
        return;
    }
    // A window whose scale cannot be computed (its range overflows, or is so small that the
    // scale does) is refused as a whole, so the bounds never disagree with the scale.
    const bool usableX = ScaleFor(PlotWidth, XMin, XMax).has_value();
    const bool usableY = ScaleFor(PlotHeight, YMin, YMax).has_value();
    if (!usableX || !usableY) {
        if (!usableX) Say(MsgNoScaleX);
        if (!usableY) Say(MsgNoScaleY);
        return;
    }
    this->XMin = XMin;
    this->XMax = XMax;
    this->YMin = YMin;
    this->YMax = YMax;
    CalcScale();
    RepaintGraph();
}

void TGraphXY::FindOptimalScale(const Common::TPointXY* Points, int Count) {
    if (!HasControls()) return;
    ScaleX = 0;
    ScaleY = 0;
    if (Count < 2 || Points == nullptr) return;

    double xMin = Points[0].X;
    double xMax = xMin;
    double yMin = Points[0].Y;
    double yMax = yMin;
    bool usable = true;
    for (int i = 0; i < Count; ++i) {
        const Common::TPointXY& point = Points[i];
        if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
            usable = false;
            break;
        }
        if (point.X < xMin) xMin = point.X;
        if (point.X > xMax) xMax = point.X;
        if (point.Y < yMin) yMin = point.Y;
        if (point.Y > yMax) yMax = point.Y;
    }
    // A range of a single value is widened to reach zero (or around zero).
    const auto widen = [](double& low, double& high) {
        if (high != low) return;
        if (low == 0) {
            low = -0.1;
            high = 0.1;
        } else if (low > 0) {
            low = 0;
        } else {
            high = 0;
        }
    };
    if (usable) {
        widen(yMin, yMax);
        widen(xMin, xMax);
        usable = ScaleFor(PlotWidth, xMin, xMax).has_value() &&
                 ScaleFor(PlotHeight, yMin, yMax).has_value();
    }
    if (!usable) {
        XMin = XMax = YMin = YMax = 0;
        Say(MsgBadTable);
        return;
    }
    XMin = xMin;
    XMax = xMax;
    YMin = yMin;
    YMax = yMax;
    CalcScale();
    RepaintGraph();
}

void TGraphXY::ClearGraph() {
    if (!HasControls()) return;
    ScaleX = ScaleY = 0;
    XMin = XMax = YMin = YMax = 0;
    SetHint(QString());
    RepaintGraph();
}

// ---- drawing steps ----

void TGraphXY::DrawLine(const QPointF& from, const QPointF& to) {
    Canvas().setPen(QPen(Platform::ToQColor(penColor_), 1, Qt::SolidLine, Qt::FlatCap));
    DrawLineWithPen(from, to);
}

void TGraphXY::DrawLineWithPen(const QPointF& from, const QPointF& to) {
    // A line to its own starting pixel draws nothing; otherwise the last pixel is left out.
    if (from == to) return;
    QPointF a = from;
    QPointF b = to;
    if (!CutToReach(a, b)) return;
    QPainter& canvas = Canvas();
    if (exact_) {
        canvas.drawLine(QLineF(a, b));
    } else {
        canvas.drawLine(a.toPoint(), b.toPoint());
    }
}

void TGraphXY::FillBackground() {
    if (!HasControls()) return;
    if (Image->Picture().isNull()) NewPicture();
    TDrawScope scope(*this);
    brushColor_ = BackColor;
    Canvas().fillRect(QRectF(QPointF(0, 0), QSizeF(pictureSize_)), Platform::ToQColor(brushColor_));
}

void TGraphXY::RepaintGraph() {
    if (!HasControls()) return;
    record_.clear();
    recordPoints_.clear();
    legend_.clear();
    PaintAll();
}

void TGraphXY::PaintFromRecord() {
    if (!HasControls()) return;
    if (Image->Picture().devicePixelRatio() != Image->devicePixelRatioF()) NewPicture();
    PaintAll();
}

void TGraphXY::PaintAll() {
    if (drawDepth_ == 0 && Image->Picture().isNull()) NewPicture();
    TDrawScope scope(*this);
    repaintStale_ = false;
    if (report_.On) {
        PaintFigure(Canvas());
        return;
    }
    FillBackground();
    if (!IsScaled()) return;
    // The bands first, under everything else, the grid with its labels included: a band never
    // covers a label.
    for (const TDrawn& drawn : record_) {
        if (drawn.Kind == TDrawn::TKind::Band) PaintBand(drawn);
    }
    PaintGridAndAxes();
    for (const TDrawn& drawn : record_) {
        if (drawn.Kind != TDrawn::TKind::Band) PaintDrawn(drawn);
    }
}

void TGraphXY::PaintOnto(QPainter& painter, bool exact) {
    // The device's painter stands in for the picture's while the whole drawing is painted.
    struct TSaved {
        TGraphXY& Plot;
        Common::TColor Pen = Plot.penColor_;
        Common::TColor Brush = Plot.brushColor_;
        Common::TColor Font = Plot.fontColor_;
        ~TSaved() {
            Plot.painter_ = nullptr;
            Plot.drawDepth_ = 0;
            Plot.exact_ = false;
            Plot.penColor_ = Pen;
            Plot.brushColor_ = Brush;
            Plot.fontColor_ = Font;
        }
    } saved{*this};
    painter_ = &painter;
    drawDepth_ = 1;
    exact_ = exact;
    painter.setRenderHint(QPainter::Antialiasing, exact);
    painter.setRenderHint(QPainter::TextAntialiasing, exact);
    QFont font = font_;
    if (exact) font.setStyleStrategy(QFont::PreferDefault);
    painter.setFont(font);
    PaintAll();
}

void TGraphXY::TextOutPixel(int Column, int Row, const QString& Text, Common::TColor Color) {
    TextOut(Column, Row, Text, Color);
}

void TGraphXY::TextOut(double column, double row, const QString& text, Common::TColor color) {
    if (!HasControls() || text.isEmpty()) return;
    const int width = TextWidth(text);
    const int height = TextHeight();
    const double left = column + 2;
    const double top = row + 2;
    // A text that would cross the right or bottom edge is left out whole.
    if (left + width > pictureSize_.width() || top + height > pictureSize_.height()) return;
    // One wholly above or left of the picture would show nothing.
    if (left + width <= 0 || top + height <= 0) return;

    TDrawScope scope(*this);
    const Common::TColor savedFontColor = fontColor_;
    fontColor_ = color;
    QPainter& canvas = Canvas();
    // Texts are opaque: the cell takes the brush colour first.
    canvas.fillRect(QRectF(left, top, width, height), Platform::ToQColor(brushColor_));
    canvas.setPen(Platform::ToQColor(fontColor_));
    canvas.drawText(QPointF(left, top + canvas.fontMetrics().ascent()), text);
    fontColor_ = savedFontColor;
}

void TGraphXY::PaintVertLineX(Common::TColor Color, const QString& Text, double X) {
    if (!HasControls()) return;
    const auto column = PixelColumn(X);
    if (!column) return;
    const double height = pictureSize_.height();
    TDrawScope scope(*this);
    const Common::TColor savedPenColor = penColor_;
    penColor_ = Color;
    DrawLine(QPointF(*column, 0), QPointF(*column, height));
    penColor_ = savedPenColor;
    if (Text.isEmpty() || XLabelFormat.isEmpty()) return;
    // The label sits just below the horizontal axis, or just above it near the bottom edge.
    const auto axis = PixelRow(OriginY);
    if (!axis) return;
    const int textHeight = TextHeight();
    const double row = *axis + textHeight + 2 > height ? *axis - textHeight - 2 : *axis + 2;
    TextOut(*column, row, Text, Common::clBlack);
}

void TGraphXY::PaintHorzLineY(Common::TColor Color, const QString& Text, double Y) {
    if (!HasControls()) return;
    const auto row = PixelRow(Y);
    if (!row) return;
    const double width = pictureSize_.width();
    TDrawScope scope(*this);
    const Common::TColor savedPenColor = penColor_;
    penColor_ = Color;
    DrawLine(QPointF(0, *row), QPointF(width, *row));
    penColor_ = savedPenColor;
    if (Text.isEmpty() || YLabelFormat.isEmpty()) return;
    // The label sits just right of the vertical axis, or just left of it near the right edge.
    const auto axis = PixelColumn(OriginX);
    if (!axis) return;
    const int textWidth = TextWidth(Text);
    const double column = *axis + textWidth + 4 > width ? *axis - textWidth - 4 : *axis + 4;
    TextOut(column, *row, Text, Common::clBlack);
}

void TGraphXY::PaintGridAndAxes() {
    if (!HasControls()) return;
    TDrawScope scope(*this);

    // The axes go through zero where a range straddles it, else along the edge nearer to zero.
    const bool straddlesY = YMin < 0 && 0 < YMax;
    OriginY = straddlesY ? 0.0 : (YMin >= 0 ? YMin : YMax);
    const bool straddlesX = XMin < 0 && 0 < XMax;
    OriginX = straddlesX ? 0.0 : (XMin >= 0 ? XMin : XMax);

    // Vertical grid lines, on multiples of the step counted from zero when the range holds it.
    const double stepX = (XMax - XMin) / XDivisions;
    std::vector<double> xs;
    const auto takeX = [&xs](double x) { xs.push_back(x); };
    if (straddlesX) {
        StepGrid(0.0, stepX, XMax, takeX);
        StepGrid(-stepX, -stepX, XMin, takeX);
    } else {
        StepGrid(XMin, stepX, XMax, takeX);
    }
    const QStringList xLabels = LabelsInOrder(XLabelFormat, xs, stepX);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        PaintVertLineX(GridColor, xLabels[static_cast<qsizetype>(i)], xs[i]);
    }
    PaintVertLineX(AxisColor, QString(), OriginX);

    // Horizontal grid lines; the one on the horizontal axis is left to the axis, unlabelled.
    const double stepY = (YMax - YMin) / YDivisions;
    std::vector<double> ys;
    const auto takeY = [&ys](double y) { ys.push_back(y); };
    if (straddlesY) {
        StepGrid(stepY, stepY, YMax, takeY);
        StepGrid(-stepY, -stepY, YMin, takeY);
    } else {
        StepGrid(YMin, stepY, YMax, [&](double y) {
            if (y != OriginY) takeY(y);
        });
    }
    const QStringList yLabels = LabelsInOrder(YLabelFormat, ys, stepY);
    for (std::size_t i = 0; i < ys.size(); ++i) {
        PaintHorzLineY(GridColor, yLabels[static_cast<qsizetype>(i)], ys[i]);
    }
    PaintHorzLineY(AxisColor, QString(), OriginY);
}

// ---- the record ----

TGraphXY::TDrawn TGraphXY::DrawnAt(TDrawn::TKind kind, Common::TColor color, double x, double y) {
    TDrawn drawn;
    drawn.Kind = kind;
    drawn.Color = color;
    drawn.X1 = x;
    drawn.Y1 = y;
    return drawn;
}

void TGraphXY::Keep(TDrawn drawn) {
    record_.push_back(std::move(drawn));
    TDrawScope scope(*this);
    // A band goes under what is drawn already: the picture is painted again.
    if (report_.On || record_.back().Kind == TDrawn::TKind::Band) {
        repaintStale_ = true;
        return;
    }
    PaintDrawn(record_.back());
}

QString FigureText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            shown += QLatin1Char(' ');
        } else if (c.category() != QChar::Other_Control) {
            shown += c;
        }
    }
    return shown;
}

void TGraphXY::SetReportLayout(const TReportLayout& Given) {
    TReportLayout Layout = Given;
    for (QString* text : {&Layout.Title, &Layout.XTitle, &Layout.YTitle}) {
        *text = FigureText(*text);
    }
    if (report_ == Layout) return;
    // The plain layout shows nothing of the rest.
    const bool shown = report_.On || Layout.On;
    report_ = Layout;
    if (shown && HasControls()) PaintAll();
}

void TGraphXY::AddLegendEntry(const TLegendEntry& Entry) {
    if (!HasControls()) return;
    if (std::find(legend_.begin(), legend_.end(), Entry) != legend_.end()) return;
    legend_.push_back(Entry);
    if (!report_.On) return;
    TDrawScope scope(*this);
    repaintStale_ = true;
}

void TGraphXY::PaintDrawn(const TDrawn& drawn) {
    using TKind = TDrawn::TKind;
    if (drawn.Kind == TKind::Curve) {
        PaintCurve(drawn);
        return;
    }
    if (drawn.Kind == TKind::ErrorBars) {
        PaintErrorBars(drawn);
        return;
    }
    const auto at = PixelPoint(drawn.X1, drawn.Y1);
    if (!at) return;
    switch (drawn.Kind) {
        case TKind::Line: {
            const auto end = PixelPoint(drawn.X2, drawn.Y2);
            if (!end) return;
            penColor_ = drawn.Color;
            DrawLine(*at, *end);
            break;
        }
        case TKind::Point:
            PaintMarker(drawn.Color, drawn.Fill, *at, drawn.Radius);
            break;
        case TKind::Text:
            TextOut(at->x(), at->y(), drawn.Text, drawn.Color);
            break;
        case TKind::TextWithin: {
            // Moved left so that its cell ends at the right edge at the latest.
            const double last = pictureSize_.width() - TextWidth(drawn.Text) - 2;
            TextOut(std::min(at->x(), last), at->y(), drawn.Text, drawn.Color);
            break;
        }
        case TKind::Curve:
        case TKind::Band:
        case TKind::ErrorBars:
            break;
    }
}

void TGraphXY::PaintCurve(const TDrawn& drawn) {
    penColor_ = drawn.Color;
    const Common::TPointXY* points = recordPoints_.data() + drawn.First;
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(drawn.Count));
    bool withinReach = true;
    for (std::size_t i = 0; i < drawn.Count; ++i) {
        const auto at = PixelPoint(points[i].X, points[i].Y);
        if (!at) break;
        withinReach =
            withinReach && std::fabs(at->x()) <= DrawingReach && std::fabs(at->y()) <= DrawingReach;
        line.append(*at);
    }
    QPainter& canvas = Canvas();
    const Qt::PenStyle style = drawn.Dashed ? Qt::DashLine : Qt::SolidLine;
    if (exact_ && withinReach) {
        // One line with joined corners, as a vector drawing has it.
        canvas.setPen(QPen(Platform::ToQColor(penColor_), 1, style, Qt::RoundCap, Qt::RoundJoin));
        canvas.drawPolyline(line);
        return;
    }
    // The pen of the segments is set once: a long curve has tens of thousands of them.
    canvas.setPen(QPen(Platform::ToQColor(penColor_), 1, style, Qt::FlatCap));
    for (qsizetype i = 1; i < line.size(); ++i) DrawLineWithPen(line[i - 1], line[i]);
}

void TGraphXY::PaintBand(const TDrawn& drawn) {
    const Common::TPointXY* points = recordPoints_.data() + drawn.First;
    QPolygonF outline;
    outline.reserve(static_cast<qsizetype>(drawn.Count));
    for (std::size_t i = 0; i < drawn.Count; ++i) {
        const auto at = PixelPoint(points[i].X, points[i].Y);
        if (!at) return;
        outline.append(*at);
    }
    outline = CutPolygon(outline, QRectF(-DrawingReach, -DrawingReach, 2 * DrawingReach,
                                         2 * DrawingReach));
    if (outline.size() < 3) return;
    QPainter& canvas = Canvas();
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(Platform::ToQColor(drawn.Fill));
    canvas.drawPolygon(outline);
    canvas.setBrush(Qt::NoBrush);
}

void TGraphXY::PaintErrorBars(const TDrawn& drawn) {
    const Common::TPointXY* ends = recordPoints_.data() + drawn.First;
    // The lines of all the bars in one call: the largest table has 65,535 of them.
    std::vector<QLineF> lines;
    lines.reserve(3 * drawn.Count);
    const QRectF reach(-DrawingReach, -DrawingReach, 2 * DrawingReach, 2 * DrawingReach);
    // A cap reaches this far to either side of its bar; on the screen it takes the pixel at its
    // end as well.
    const double left = ErrorCapHalf;
    const double right = exact_ ? ErrorCapHalf : ErrorCapHalf + 1;
    for (std::size_t i = 0; i < drawn.Count; ++i) {
        const auto low = PixelPoint(ends[2 * i].X, ends[2 * i].Y);
        const auto high = PixelPoint(ends[2 * i + 1].X, ends[2 * i + 1].Y);
        if (!low || !high) continue;
        QPointF a = *low;
        QPointF b = *high;
        if (a != b && CutToReach(a, b)) lines.emplace_back(a, b);
        for (const QPointF& end : {*low, *high}) {
            if (reach.contains(end)) {
                lines.emplace_back(end - QPointF(left, 0), end + QPointF(right, 0));
            }
        }
    }
    if (lines.empty()) return;
    QPainter& canvas = Canvas();
    penColor_ = drawn.Color;
    if (exact_) {
        canvas.setPen(QPen(Platform::ToQColor(penColor_), 1, Qt::SolidLine, Qt::FlatCap));
        canvas.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    // On the screen's picture every line runs along whole pixels: rectangles one pixel wide,
    // which are filled many times faster than lines are drawn. Those of one column (bars) or
    // one row (caps) that touch or overlap are filled as one: the bars of a large table stand
    // dozens to a pixel column.
    struct TRun {
        int Line;  // the column of an upright run, the row of a level one
        int From;
        int To;    // inclusive
        bool operator<(const TRun& other) const {
            return Line != other.Line ? Line < other.Line : From < other.From;
        }
    };
    std::vector<TRun> upright;
    std::vector<TRun> level;
    for (const QLineF& line : lines) {
        const QPoint a = line.p1().toPoint();
        const QPoint b = line.p2().toPoint();
        if (a.x() == b.x()) {
            upright.push_back({a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y())});
        } else {
            level.push_back({a.y(), std::min(a.x(), b.x()), std::max(a.x(), b.x()) - 1});
        }
    }
    std::vector<QRect> rects;
    const auto merge = [&rects](std::vector<TRun>& runs, bool columns) {
        std::sort(runs.begin(), runs.end());
        for (std::size_t i = 0; i < runs.size();) {
            TRun run = runs[i];
            for (++i; i < runs.size() && runs[i].Line == run.Line && runs[i].From <= run.To + 1;
                 ++i) {
                run.To = std::max(run.To, runs[i].To);
            }
            const int length = run.To - run.From + 1;
            rects.push_back(columns ? QRect(run.Line, run.From, 1, length)
                                    : QRect(run.From, run.Line, length, 1));
        }
    };
    merge(upright, true);
    merge(level, false);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(Platform::ToQColor(penColor_));
    canvas.drawRects(rects.data(), static_cast<int>(rects.size()));
    canvas.setBrush(Qt::NoBrush);
}

void TGraphXY::PaintMarker(Common::TColor penColor, Common::TColor brushColor, const QPointF& at,
                           int radius) {
    // A marker wholly outside the picture would show nothing.
    if (at.x() + radius < 0 || at.y() + radius < 0 || at.x() - radius >= pictureSize_.width() ||
        at.y() - radius >= pictureSize_.height()) {
        return;
    }
    TDrawScope scope(*this);
    const Common::TColor savedBrushColor = brushColor_;
    const Common::TColor savedPenColor = penColor_;
    brushColor_ = brushColor;
    penColor_ = penColor;
    QPainter& canvas = Canvas();
    canvas.setPen(QPen(Platform::ToQColor(penColor_), 1, Qt::SolidLine, Qt::FlatCap));
    canvas.setBrush(QBrush(Platform::ToQColor(brushColor_), Qt::SolidPattern));
    if (exact_) {
        canvas.drawEllipse(at, radius, radius);
    } else {
        canvas.drawEllipse(at.toPoint(), radius, radius);
    }
    canvas.setBrush(Qt::NoBrush);
    brushColor_ = savedBrushColor;
    penColor_ = savedPenColor;
}

// ---- drawing operations ----

void TGraphXY::PaintCurveXY(const Common::TPointXY* Points, int Count, Common::TColor Color,
                            bool Thin, bool Dashed) {
    if (!HasControls()) return;
    if (!IsScaled()) FindOptimalScale(Points, Count);
    if (!IsScaled() || Count < 2 || Points == nullptr) return;

    // The curve runs up to the first point that cannot be mapped.
    int mapped = 0;
    while (mapped < Count && PixelPoint(Points[mapped].X, Points[mapped].Y)) ++mapped;
    if (mapped >= 2) {
        TDrawn curve;
        curve.Kind = TDrawn::TKind::Curve;
        curve.Color = Color;
        curve.First = recordPoints_.size();
        curve.Count = static_cast<std::size_t>(mapped);
        curve.Thin = Thin;
        curve.Dashed = Dashed;
        recordPoints_.insert(recordPoints_.end(), Points, Points + mapped);
        Keep(std::move(curve));
    }
    penColor_ = Color;
    if (mapped < Count) Say(MsgBadTable);
}

void TGraphXY::PaintBandXY(const Common::TPointXY* Points, int Count, Common::TColor Fill) {
    if (!HasControls() || !IsScaled() || Points == nullptr || Count < 3) return;
    for (int i = 0; i < Count; ++i) {
        if (!PixelPoint(Points[i].X, Points[i].Y)) return;
    }
    TDrawn band;
    band.Kind = TDrawn::TKind::Band;
    band.Color = Fill;
    band.Fill = Fill;
    band.First = recordPoints_.size();
    band.Count = static_cast<std::size_t>(Count);
    recordPoints_.insert(recordPoints_.end(), Points, Points + Count);
    Keep(std::move(band));
}

void TGraphXY::PaintErrorBarsXY(const TErrorBar* Bars, int Count, Common::TColor Color) {
    if (!HasControls() || !IsScaled() || Bars == nullptr || Count <= 0) return;
    TDrawn bars;
    bars.Kind = TDrawn::TKind::ErrorBars;
    bars.Color = Color;
    bars.First = recordPoints_.size();
    for (int i = 0; i < Count; ++i) {
        const TErrorBar& bar = Bars[i];
        if (!std::isfinite(bar.X) || !std::isfinite(bar.Low) || !std::isfinite(bar.High) ||
            !PixelPoint(bar.X, bar.Low) || !PixelPoint(bar.X, bar.High)) {
            continue;
        }
        recordPoints_.push_back({bar.X, bar.Low});
        recordPoints_.push_back({bar.X, bar.High});
        ++bars.Count;
    }
    if (bars.Count == 0) return;
    Keep(std::move(bars));
}

void TGraphXY::PaintSegmentXY(Common::TColor Color, double X1, double Y1, double X2, double Y2) {
    if (!HasControls() || !IsScaled()) return;
    penColor_ = Color;
    if (PixelPoint(X1, Y1) && PixelPoint(X2, Y2)) {
        TDrawn line = DrawnAt(TDrawn::TKind::Line, Color, X1, Y1);
        line.X2 = X2;
        line.Y2 = Y2;
        Keep(std::move(line));
    }
    PaintPointXY(Color, Color, X2, Y2, 2);
}

void TGraphXY::PaintPointXY(Common::TColor PenColor, Common::TColor BrushColor, double X, double Y,
                            std::uint8_t Radius) {
    if (!HasControls()) return;
    if (!IsScaled() || Radius == 0) {
        Say(MsgPointNoScale);
        return;
    }
    if (!PixelPoint(X, Y)) return;
    TDrawn point = DrawnAt(TDrawn::TKind::Point, PenColor, X, Y);
    point.Radius = Radius;
    point.Fill = BrushColor;
    Keep(std::move(point));
}

void TGraphXY::SubscriptPointXY(Common::TColor Color, const QString& Text, double X, double Y) {
    KeepText(TDrawn::TKind::Text, Color, Text, X, Y);
}

void TGraphXY::SubscriptPointXYWithin(Common::TColor Color, const QString& Text, double X,
                                      double Y) {
    KeepText(TDrawn::TKind::TextWithin, Color, Text, X, Y);
}

void TGraphXY::SubscriptPointXYPlain(Common::TColor Color, const QString& Text, double X,
                                     double Y, bool Within) {
    KeepText(Within ? TDrawn::TKind::TextWithin : TDrawn::TKind::Text, Color, Text, X, Y, true);
}

void TGraphXY::KeepText(TDrawn::TKind kind, Common::TColor color, const QString& text, double x,
                        double y, bool plainOnly) {
    if (!HasControls()) return;
    if (!IsScaled()) {
        Say(MsgSubscriptNoScale);
        return;
    }
    if (text.isEmpty() || !PixelPoint(x, y)) return;
    TDrawn drawn = DrawnAt(kind, color, x, y);
    drawn.Text = text;
    drawn.PlainOnly = plainOnly;
    Keep(std::move(drawn));
}

}  // namespace GraphXYv02
