#include "plot/GraphXYv02.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QFrame>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "common/Regional.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/ImageControl.h"
#include "platform/TextFiles.h"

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
// JPEG quality on the usual 0..100 scale.
constexpr int JpegQuality = 90;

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

// The pixel offset of a value: round to nearest, halves to even. Empty when the result is not a
// number or does not fit a 32-bit coordinate.
std::optional<long long> RoundedOffset(double units) {
    if (!std::isfinite(units)) return std::nullopt;
    const double rounded = std::nearbyint(units);
    if (std::fabs(rounded) > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<long long>(rounded);
}

std::optional<int> AsCoordinate(long long value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Runs a grid loop: draws the start value at least once, then steps on while the value stays
// within the limit (at or below it for a positive step, at or above it for a negative one). A
// step that no longer changes the value ends the loop.
template <typename Draw>
void StepGrid(double start, double step, double limit, Draw draw) {
    double value = start;
    for (;;) {
        draw(value);
        const double next = value + step;
        if (next == value) break;
        value = next;
        const bool within = step > 0 ? value <= limit : value >= limit;
        if (!within) break;
    }
}

// Adds one to a string of decimal digits.
void IncrementDigits(QByteArray& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.prepend('1');
}

// Fixed-point text with the given number of decimals: the value is taken to 18 significant
// digits, then rounded half away from zero. A value that rounds to zero carries no minus sign.
QString FixedText(double value, int decimals) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    // buffer: d.ddddddddddddddddde[+-]x...
    QByteArray digits(1, buffer[0]);
    digits.append(buffer + 2, 17);
    const int exponent = std::atoi(buffer + 20);

    // The digits of |value| * 10^decimals in front of the decimal point.
    const qsizetype keep = exponent + 1 + decimals;
    QByteArray kept;
    if (keep <= 0) {
        kept.append(keep == 0 && digits[0] >= '5' ? '1' : '0');
    } else if (keep >= digits.size()) {
        kept = digits;
        kept.append(keep - digits.size(), '0');
    } else {
        kept = digits.left(keep);
        if (digits[keep] >= '5') IncrementDigits(kept);
    }

    bool zero = true;
    for (const char digit : kept) zero = zero && digit == '0';
    if (kept.size() < decimals + 1) kept.prepend(decimals + 1 - kept.size(), '0');
    // The whole part without leading zeros, but at least one digit.
    const qsizetype wholeDigits = kept.size() - decimals;
    qsizetype firstDigit = 0;
    while (firstDigit < wholeDigits - 1 && kept[firstDigit] == '0') ++firstDigit;

    QString text;
    if (value < 0 && !zero) text += QLatin1Char('-');
    text += QString::fromLatin1(kept.mid(firstDigit, wholeDigits - firstDigit));
    if (decimals > 0) {
        text += Common::DecimalSeparator();
        text += QString::fromLatin1(kept.right(decimals));
    }
    return text;
}

QByteArray EncodeBitmap(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        Platform::RaiseFault(QStringLiteral("Не удалось записать рисунок как bmp: ") +
                             writer.errorString());
    }
    return bytes;
}

// libjpeg reports a failure through error_exit, which must not return: it jumps back to the
// encoder below, which raises the fault in ordinary code.
struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Return;
    char Message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Return, 1);
}

// A baseline full-colour JPEG of the whole picture at quality 90, otherwise with the encoder's
// standard settings. Everything that lives across the jump is made before setjmp.
QByteArray EncodeJpeg(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    TJpegError error{};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    if (setjmp(error.Return) != 0) {
        // The output buffer, if libjpeg had one, stays with it: it cannot be reached safely
        // after a failure inside the encoder (which only an exhausted memory brings about).
        jpeg_destroy_compress(&info);
        Platform::RaiseFault(QStringLiteral("Не удалось сжать рисунок в формат JPEG: ") +
                             QString::fromLocal8Bit(error.Message));
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output, &outputSize);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    struct TFreeOutput {
        unsigned char* Buffer;
        ~TFreeOutput() { std::free(Buffer); }
    } freeOutput{output};
    return QByteArray(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
}

}  // namespace

QString FormatLabelText(const QString& Format, double Value) {
    if (!std::isfinite(Value)) return QString();
    QString text;
    const qsizetype size = Format.size();
    qsizetype i = 0;
    while (i < size) {
        if (Format[i] != QLatin1Char('%')) {
            text += Format[i++];
            continue;
        }
        if (i + 1 < size && Format[i + 1] == QLatin1Char('%')) {
            text += QLatin1Char('%');
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        bool leftJustified = false;
        if (j < size && Format[j] == QLatin1Char('-')) {
            leftJustified = true;
            ++j;
        }
        int width = 0;
        while (j < size && Format[j].isDigit())
            width = std::min(width * 10 + Format[j++].digitValue(), 1000);
        int precision = -1;
        if (j < size && Format[j] == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < size && Format[j].isDigit()) {
                precision = std::min(precision * 10 + Format[j++].digitValue(), 100);
            }
        }
        if (j < size && (Format[j] == QLatin1Char('f') || Format[j] == QLatin1Char('F'))) {
            QString number = FixedText(Value, precision < 0 ? 2 : precision);
            if (number.size() < width) {
                const QString fill(width - number.size(), QLatin1Char(' '));
                number = leftJustified ? number + fill : fill + number;
            }
            text += number;
            i = j + 1;
        } else {
            // Not a directive of this form: the text stays as written.
            text += Format[i++];
        }
    }
    return text;
}

// ---- drawing scope ----

TGraphXY::TDrawScope::TDrawScope(TGraphXY& plot) : plot_(plot) {
    if (plot_.drawDepth_++ == 0) {
        plot_.painter_ = std::make_unique<QPainter>(&plot_.Image->Picture());
        plot_.painter_->setRenderHint(QPainter::Antialiasing, false);
        plot_.painter_->setRenderHint(QPainter::TextAntialiasing, false);
        plot_.painter_->setFont(plot_.font_);
    }
}

TGraphXY::TDrawScope::~TDrawScope() {
    if (--plot_.drawDepth_ == 0) {
        plot_.painter_.reset();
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
    delete TitleLabel.data();
    delete Bevel.data();
    delete Image.data();
    if (panel_) panel_->update();
    panel_ = nullptr;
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
    const QRect area(6, 26, Panel->width() - 12, Panel->height() - 32);

    Image = new Platform::TImageControl(Panel);
    Image->setObjectName(QStringLiteral("Img") + Name);
    Image->setGeometry(area);
    Image->show();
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
    TitleLabel->setText(QString::fromUtf8(PanelLabelText));
    TitleLabel->move(6, 5);
    TitleLabel->adjustSize();
    TitleLabel->show();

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

void TGraphXY::SetCaption(const QString& Text) {
    if (!HasControls()) return;
    Caption = Text;
    if (TitleLabel) {
        TitleLabel->setText(Text);
        TitleLabel->adjustSize();
    }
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
    if (!HasControls()) return QFontMetrics(font_).horizontalAdvance(Text);
    return QFontMetrics(font_, &Image->Picture()).horizontalAdvance(Text);
}

int TGraphXY::TextHeight() const {
    if (!HasControls()) return QFontMetrics(font_).height();
    return QFontMetrics(font_, &Image->Picture()).height();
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

std::optional<int> TGraphXY::PixelColumn(double X) const {
    if (!(ScaleX > 0)) return 0;
    const auto offset = RoundedOffset((X - XMin) * ScaleX);
    if (!offset) return std::nullopt;
    return AsCoordinate(*offset + Margin);
}

std::optional<int> TGraphXY::PixelRow(double Y) const {
    if (!(ScaleY > 0)) return 0;
    const auto offset = RoundedOffset((Y - YMin) * ScaleY);
    if (!offset) return std::nullopt;
    return AsCoordinate(static_cast<long long>(PlotHeight) + Margin - *offset);
}

int TGraphXY::XToPixel(double X) const {
    const auto column = PixelColumn(X);
    if (!column) Platform::RaiseInvalidOperation();
    return *column;
}

int TGraphXY::YToPixel(double Y) const {
    const auto row = PixelRow(Y);
    if (!row) Platform::RaiseInvalidOperation();
    return *row;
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
    RepaintGraph();
}

// ---- drawing steps ----

void TGraphXY::DrawLine(int x1, int y1, int x2, int y2) {
    // A line to its own starting pixel draws nothing; otherwise the last pixel is left out.
    if (x1 == x2 && y1 == y2) return;
    QPainter& canvas = Canvas();
    canvas.setPen(QPen(Platform::ToQColor(penColor_), 1, Qt::SolidLine, Qt::FlatCap));
    canvas.drawLine(x1, y1, x2, y2);
}

void TGraphXY::FillBackground() {
    if (!HasControls()) return;
    QImage& picture = Image->Picture();
    if (picture.isNull()) picture = QImage(Image->size(), QImage::Format_RGB32);
    TDrawScope scope(*this);
    brushColor_ = BackColor;
    Canvas().fillRect(0, 0, picture.width(), picture.height(), Platform::ToQColor(brushColor_));
}

void TGraphXY::RepaintGraph() {
    if (!HasControls()) return;
    TDrawScope scope(*this);
    FillBackground();
    if (IsScaled()) PaintGridAndAxes();
}

void TGraphXY::TextOutPixel(int Column, int Row, const QString& Text, Common::TColor Color) {
    if (!HasControls() || Text.isEmpty()) return;
    const QImage& picture = Image->Picture();
    const int width = TextWidth(Text);
    const int height = TextHeight();
    const long long left = static_cast<long long>(Column) + 2;
    const long long top = static_cast<long long>(Row) + 2;
    // A text that would cross the right or bottom edge is left out whole.
    if (left + width > picture.width() || top + height > picture.height()) return;
    // One wholly above or left of the picture would show nothing.
    if (left + width <= 0 || top + height <= 0) return;

    TDrawScope scope(*this);
    const Common::TColor savedFontColor = fontColor_;
    fontColor_ = Color;
    QPainter& canvas = Canvas();
    // Texts are opaque: the cell takes the brush colour first.
    const QRect cell(static_cast<int>(left), static_cast<int>(top), width, height);
    canvas.fillRect(cell, Platform::ToQColor(brushColor_));
    canvas.setPen(Platform::ToQColor(fontColor_));
    canvas.drawText(cell.left(), cell.top() + canvas.fontMetrics().ascent(), Text);
    fontColor_ = savedFontColor;
}

void TGraphXY::PaintVertLineX(Common::TColor Color, const QString& Text, double X) {
    if (!HasControls()) return;
    const int column = XToPixel(X);
    const int height = Image->Picture().height();
    TDrawScope scope(*this);
    const Common::TColor savedPenColor = penColor_;
    penColor_ = Color;
    DrawLine(column, 0, column, height);
    penColor_ = savedPenColor;
    if (Text.isEmpty()) return;
    // The label sits just below the horizontal axis, or just above it near the bottom edge.
    const int textHeight = TextHeight();
    long long row = YToPixel(OriginY);
    if (row + textHeight + 2 > height) {
        row = row - textHeight - 2;
    } else {
        row = row + 2;
    }
    if (!XLabelFormat.isEmpty()) {
        if (const auto labelRow = AsCoordinate(row)) {
            TextOutPixel(column, *labelRow, Text, Common::clBlack);
        }
    }
}

void TGraphXY::PaintHorzLineY(Common::TColor Color, const QString& Text, double Y) {
    if (!HasControls()) return;
    const int row = YToPixel(Y);
    const int width = Image->Picture().width();
    TDrawScope scope(*this);
    const Common::TColor savedPenColor = penColor_;
    penColor_ = Color;
    DrawLine(0, row, width, row);
    penColor_ = savedPenColor;
    if (Text.isEmpty()) return;
    // The label sits just right of the vertical axis, or just left of it near the right edge.
    const int textWidth = TextWidth(Text);
    long long column = XToPixel(OriginX);
    if (column + textWidth + 4 > width) {
        column = column - textWidth - 4;
    } else {
        column = column + 4;
    }
    if (!YLabelFormat.isEmpty()) {
        if (const auto labelColumn = AsCoordinate(column)) {
            TextOutPixel(*labelColumn, row, Text, Common::clBlack);
        }
    }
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
    const auto drawX = [this](double x) {
        PaintVertLineX(GridColor,
                       XLabelFormat.isEmpty() ? QString() : FormatLabelText(XLabelFormat, x), x);
    };
    if (straddlesX) {
        StepGrid(0.0, stepX, XMax, drawX);
        StepGrid(-stepX, -stepX, XMin, drawX);
    } else {
        StepGrid(XMin, stepX, XMax, drawX);
    }
    PaintVertLineX(AxisColor, QString(), OriginX);

    // Horizontal grid lines; the one on the horizontal axis is left to the axis, unlabelled.
    const double stepY = (YMax - YMin) / YDivisions;
    const auto drawY = [this](double y) {
        PaintHorzLineY(GridColor,
                       YLabelFormat.isEmpty() ? QString() : FormatLabelText(YLabelFormat, y), y);
    };
    if (straddlesY) {
        StepGrid(stepY, stepY, YMax, drawY);
        StepGrid(-stepY, -stepY, YMin, drawY);
    } else {
        StepGrid(YMin, stepY, YMax, [&](double y) {
            if (y != OriginY) drawY(y);
        });
    }
    PaintHorzLineY(AxisColor, QString(), OriginY);
}

// ---- drawing operations ----

void TGraphXY::PaintCurveXY(const Common::TPointXY* Points, int Count, Common::TColor Color) {
    if (!HasControls()) return;
    if (!IsScaled()) FindOptimalScale(Points, Count);
    if (!IsScaled() || Count < 2 || Points == nullptr) return;

    bool failed = false;
    {
        TDrawScope scope(*this);
        penColor_ = Color;
        int lastColumn = 0;
        int lastRow = 0;
        for (int i = 0; i < Count; ++i) {
            const auto column = PixelColumn(Points[i].X);
            const auto row = PixelRow(Points[i].Y);
            if (!column || !row) {
                failed = true;
                break;
            }
            if (i > 0) DrawLine(lastColumn, lastRow, *column, *row);
            lastColumn = *column;
            lastRow = *row;
        }
    }
    if (failed) Say(MsgBadTable);
}

void TGraphXY::PaintSegmentXY(Common::TColor Color, double X1, double Y1, double X2, double Y2) {
    if (!HasControls() || !IsScaled()) return;
    const int column1 = XToPixel(X1);
    const int row1 = YToPixel(Y1);
    const int column2 = XToPixel(X2);
    const int row2 = YToPixel(Y2);
    TDrawScope scope(*this);
    penColor_ = Color;
    DrawLine(column1, row1, column2, row2);
    PaintPointXY(Color, Color, X2, Y2, 2);
}

void TGraphXY::PaintPointXY(Common::TColor PenColor, Common::TColor BrushColor, double X, double Y,
                            std::uint8_t Radius) {
    if (!HasControls()) return;
    if (!IsScaled() || Radius == 0) {
        Say(MsgPointNoScale);
        return;
    }
    const int column = XToPixel(X);
    const int row = YToPixel(Y);
    const QImage& picture = Image->Picture();
    // A marker wholly outside the picture would show nothing.
    if (static_cast<long long>(column) + Radius < 0 || static_cast<long long>(row) + Radius < 0 ||
        static_cast<long long>(column) - Radius >= picture.width() ||
        static_cast<long long>(row) - Radius >= picture.height()) {
        return;
    }
    TDrawScope scope(*this);
    const Common::TColor savedBrushColor = brushColor_;
    const Common::TColor savedPenColor = penColor_;
    brushColor_ = BrushColor;
    penColor_ = PenColor;
    QPainter& canvas = Canvas();
    canvas.setPen(QPen(Platform::ToQColor(penColor_), 1, Qt::SolidLine, Qt::FlatCap));
    canvas.setBrush(QBrush(Platform::ToQColor(brushColor_), Qt::SolidPattern));
    canvas.drawEllipse(QPoint(column, row), static_cast<int>(Radius), static_cast<int>(Radius));
    canvas.setBrush(Qt::NoBrush);
    brushColor_ = savedBrushColor;
    penColor_ = savedPenColor;
}

void TGraphXY::SubscriptPointXY(Common::TColor Color, const QString& Text, double X, double Y) {
    if (!HasControls()) return;
    if (!IsScaled()) {
        Say(MsgSubscriptNoScale);
        return;
    }
    TextOutPixel(XToPixel(X), YToPixel(Y), Text, Color);
}

// ---- files ----

void TGraphXY::SaveToImageFile(const QString& FileName, QChar Kind) {
    if (!HasControls()) return;
    const QString folder = Platform::ExtractFilePath(FileName);
    const QString name = Platform::ExtractFileName(FileName);
    // A name of nothing but an extension (or of nothing at all) gives no file.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = folder + (dot < 0 ? name : name.left(dot));
    const QChar kind = Kind.toUpper();
    if (kind == QLatin1Char('B')) {
        Platform::WriteBinaryFile(base + QStringLiteral(".bmp"), EncodeBitmap(Image->Picture()));
    } else if (kind == QLatin1Char('J')) {
        Platform::WriteBinaryFile(base + QStringLiteral(".jpg"), EncodeJpeg(Image->Picture()));
    }
}

}  // namespace GraphXYv02
