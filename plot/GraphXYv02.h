#pragma once
// The program's own XY plot. It builds a title label and a framed image on a panel and draws
// into the image's off-screen picture: a grey grid of 10 x 10 divisions with numeric labels,
// black axes, filled point markers, texts beside points, polylines and segments. User
// coordinates map to pixels with a fixed margin of 8 pixels on every side, Y growing upwards.
//
// Every drawing paints onto the picture at once, so drawings accumulate until the picture is
// repainted; every repaint (new scale, background colour or label format, clearing) fills the
// background and draws the grid again, erasing everything else. Beside the picture the plot
// keeps a record of its drawings in plot coordinates, emptied by the same repaints, from which it
// paints the picture again at another pixel density (a screen of another density, a PNG file
// at a chosen resolution) or on a vector page (SVG, PDF). Misuse is reported in plain message
// boxes; a point whose pixel cannot be represented is left out.
//
// A plot may also show its record as a figure for a printed report (the report layout): a
// title, axis titles, round ticks labelled outside a black frame, a light grid, a legend in a
// free corner, on white, with markers and lines sized for print. The window of the figure covers
// every drawing of the record; the plot's own scale, which decides where drawings go and when a
// plot starts afresh, stays the same in both layouts.

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/SharedTypes.h"

class QFrame;
class QLabel;
class QPainter;
class QWidget;

namespace Platform {
class TImageControl;
}

namespace GraphXYv02 {

// Formats Value by a label format such as "%-0.2f": literal text, "%%", and one or more
// directives %[-][width][.precision]f (fixed point, two decimals when no precision is given) with
// the regional decimal separator. A value that is not finite gives an empty text.
QString FormatLabelText(const QString& Format, double Value);

// The labels of the grid lines at Values (in ascending order, the step between neighbours
// Step): each value by Format, unless two neighbours would then read alike or a value is beyond
// what fixed-point text shows well (1e15 and above, or a non-zero magnitude below 1e-4). Then
// all of them get the fewest significant digits, at most 15, that tell every two neighbours
// apart and show each value to within a twentieth of the step, in the form of NumberToText
// (exponent form for very large and very small magnitudes); where 15 digits do not do, the
// exponent form with 15. A value within a billionth of a step of zero is labelled as zero. An
// empty format gives no labels.
QStringList GridLabelTexts(const QString& Format, const std::vector<double>& Values, double Step);

// Cuts the segment from A to B to the rectangle (Liang-Barsky). False when no part of it lies
// inside; a segment wholly inside stays exactly as it was.
bool CutSegment(QPointF& A, QPointF& B, const QRectF& Rect);
// Cuts the polygon to the rectangle (Sutherland-Hodgman): the part of it inside, empty when
// none is.
QPolygonF CutPolygon(const QPolygonF& Polygon, const QRectF& Rect);

// What a saved plot is: a picture as the screen shows it (JPEG, Windows bitmap), a picture at
// a chosen resolution (PNG), or a vector drawing (SVG, PDF).
enum class TPictureFormat { Jpeg, Bitmap, Png, Svg, Pdf };

// The screen's resolution, in dots per inch, that the picture's size stands for.
inline constexpr int ScreenDpi = 96;

// The ticks of one axis of a figure: round values (steps of 1, 2 or 5 times a power of ten) that
// cover Low..High of the data, at most MostTicks of them, and the window of the axis, which
// reaches past the data by a small margin. Whole: no step below 1 (term numbers).
struct TAxisTicks {
    double Low = 0;   // the window
    double High = 0;
    double Step = 0;
    std::vector<double> Values;  // in ascending order
    // Each value in the regional decimal form with the same number of decimals, the fewest
    // that tell the values apart, or all in the exponent form (1,5E-7) when that is markedly
    // shorter.
    QStringList Labels;
};
// A single value gets a range a tenth of itself to either side (-1..1 around zero; one unit for
// whole steps). No values for bounds that are not finite, nor for data reaching the ends of the
// double range where no round tick can be written (their window is then the data's own).
TAxisTicks RoundTicks(double Low, double High, int MostTicks = 10, bool Whole = false);

// What the report layout shows beside the drawings.
struct TReportLayout {
    bool On = false;
    QString Title;
    QString XTitle;
    QString YTitle;
    // «Уравнение в легенде»: each entry's Details lines (a series' equation) show under it.
    bool Equation = false;
    bool operator==(const TReportLayout&) const = default;
};

// A text as a figure shows it and a vector file holds it: tabs and line breaks become blanks,
// other control characters (which no XML file may hold) are dropped.
QString FigureText(const QString& text);

// One entry of a figure's legend: a symbol in a colour and its text. Marker: a circle outlined
// in Color and filled with Fill; Line: a short line in Color; LineWithMarker: that line with a
// dot of its colour (stems, markers joined by lines); Band: a rectangle filled with Fill;
// DashedLine: a short dashed line in Color; ErrorBar: an upright bar with a cap at each end.
struct TLegendEntry {
    enum class TSymbol : std::uint8_t { Marker, Line, LineWithMarker, Band, DashedLine, ErrorBar };
    TSymbol Symbol = TSymbol::Line;
    Common::TColor Color = 0;
    Common::TColor Fill = 0;
    QString Text;
    // Further lines under the text, shown when the layout asks for the equation.
    QStringList Details;
    bool operator==(const TLegendEntry&) const = default;
};

// The error bar of one point: an upright line at X from Low to High.
struct TErrorBar {
    double X = 0;
    double Low = 0;
    double High = 0;
};

class TGraphXY {
public:
    TGraphXY();
    // Frees the label, the frame and the image and has the panel repaint itself.
    ~TGraphXY();
    TGraphXY(const TGraphXY&) = delete;
    TGraphXY& operator=(const TGraphXY&) = delete;

    // Builds the controls on the panel (nothing on a panel smaller than 80 x 80) and blanks the
    // picture. A plot without controls ignores every later operation. The controls follow the
    // panel's size: the picture takes the new size and is painted again from the record, in the
    // same window (the scale changes with the size).
    void InitOnPanel(QWidget* Panel, const QString& Name);
    // The controls and the picture laid out again on the panel's present size.
    void FitPanel();
    void SetCaption(const QString& Text);
    void SetBackColor(Common::TColor Color);
    void SetXLabelFormat(const QString& Format);
    // An explicit window; a minimum not strictly below its maximum is refused.
    void SetScaleBounds(double XMin, double XMax, double YMin, double YMax);
    // The window becomes the bounding box of the points; fewer than two points unscale the plot.
    void FindOptimalScale(const Common::TPointXY* Points, int Count);
    // A polyline through the points; an unscaled plot is first scaled to them. A thin one is
    // drawn with the thin lines of the figure in the report layout (the plain layout draws
    // every line one pixel wide). A dashed one is drawn in dashes in both layouts.
    void PaintCurveXY(const Common::TPointXY* Points, int Count, Common::TColor Color,
                      bool Thin = false, bool Dashed = false);
    // Error bars in Color: each an upright line with a short cross line (its cap) at both ends,
    // one pixel wide on the screen, thin in the figure. A bar whose ends are not both finite or
    // cannot be mapped is left out; nothing on an unscaled plot. The figure of the report layout
    // covers the ends of every bar.
    void PaintErrorBarsXY(const TErrorBar* Bars, int Count, Common::TColor Color);
    // A shaded band: the polygon of the points (its upper edge forward, then its lower edge
    // back) filled with Fill, without an outline. Bands lie under every other drawing of the
    // plot, whenever they were drawn: a band drawn later paints the picture again. Nothing on
    // an unscaled plot, for fewer than three points or for a point that cannot be mapped.
    void PaintBandXY(const Common::TPointXY* Points, int Count, Common::TColor Fill);
    // A line from (X1, Y1) to (X2, Y2) ending in a dot of radius 2.
    void PaintSegmentXY(Common::TColor Color, double X1, double Y1, double X2, double Y2);
    // A filled circle with a one-pixel outline.
    void PaintPointXY(Common::TColor PenColor, Common::TColor BrushColor, double X, double Y,
                      std::uint8_t Radius);
    // A text whose top-left corner lies 2 pixels right of and below the point.
    void SubscriptPointXY(Common::TColor Color, const QString& Text, double X, double Y);
    // The same text, moved left as far as it must be to end inside the picture's right edge.
    void SubscriptPointXYWithin(Common::TColor Color, const QString& Text, double X, double Y);
    // A text beside a point (kept within the right edge when Within) that only the plain
    // layout shows: the figure of the report layout labels its ticks instead (the term numbers
    // under the spectrum's stems).
    void SubscriptPointXYPlain(Common::TColor Color, const QString& Text, double X, double Y,
                               bool Within = false);
    // Back to an unscaled plot showing only its background; a hint goes as well.
    void ClearGraph();
    // Writes the picture: Kind "B" as a Windows bitmap (.bmp), "J" as a JPEG file (.jpg), the
    // extension replacing the name's own. A file that cannot be written raises EPlatformFault.
    void SaveToImageFile(const QString& FileName, QChar Kind);
    // Writes the plot to exactly that file: JPEG (quality 90, baseline) and bitmap of the
    // picture as the screen shows it; PNG at Dpi dots per inch, the picture's size standing for
    // ScreenDpi; SVG and PDF as vector drawings of the picture's size. With a size in
    // centimetres, PNG, SVG and PDF are drawn as a picture of that size instead (a PNG of it at
    // Dpi; a vector page of it). A file that cannot be written raises EPlatformFault, and an
    // existing file is then left as it was.
    void SavePicture(const QString& FileName, TPictureFormat Format, int Dpi = ScreenDpi,
                     QSizeF Centimetres = QSizeF());

    // The layout the picture shows; a change paints the record again in the new layout.
    void SetReportLayout(const TReportLayout& Layout);
    const TReportLayout& ReportLayout() const { return report_; }
    // An entry of the legend the report layout shows, kept with the drawings and emptied with
    // them; an entry equal to one already there is not repeated.
    void AddLegendEntry(const TLegendEntry& Entry);
    const std::vector<TLegendEntry>& Legend() const { return legend_; }

    // Whether the window XMin..XMax, YMin..YMax lies wholly inside the picture on the current
    // scale; false on an unscaled plot and for bounds that are not finite.
    bool FitsPicture(double XMin, double XMax, double YMin, double YMax) const;
    // A short note beside the title, with Details as its tool tip; an empty text hides it.
    void SetHint(const QString& Text, const QString& Details = QString());
    QString Hint() const;

    // The steps the operations above are made of. XToPixel and YToPixel raise EPlatformFault
    // (invalid operation) for a value whose pixel does not fit a 32-bit coordinate or that is
    // not a number; the drawing operations leave such points out instead.
    void CalcScale();
    int XToPixel(double X) const;
    int YToPixel(double Y) const;
    void TextOutPixel(int Column, int Row, const QString& Text, Common::TColor Color);
    void PaintVertLineX(Common::TColor Color, const QString& Text, double X);
    void PaintHorzLineY(Common::TColor Color, const QString& Text, double Y);
    void FillBackground();
    void PaintGridAndAxes();
    void RepaintGraph();
    // Paints the whole picture afresh from the record, at the screen's present pixel density.
    void PaintFromRecord();

    bool HasControls() const;
    bool IsScaled() const { return ScaleX > 0 && ScaleY > 0; }
    // The picture; a null image while the plot has no controls. On a screen of more than one
    // pixel per unit it holds that many more pixels (its device pixel ratio).
    const QImage& Picture() const;
    // The picture's size in the screen's units, which all pixel coordinates of the plot count.
    QSize PictureSize() const { return pictureSize_; }
    // Text measures in the picture's font.
    int TextWidth(const QString& Text) const;
    int TextHeight() const;

    // One drawing of the record, in plot coordinates.
    struct TDrawn {
        enum class TKind : std::uint8_t { Curve, Line, Point, Text, TextWithin, Band, ErrorBars };
        TKind Kind = TKind::Point;
        std::uint8_t Radius = 0;   // Point
        bool PlainOnly = false;    // Text: not in the figure of the report layout
        bool Thin = false;         // Curve: a thin line in the figure
        bool Dashed = false;       // Curve: drawn in dashes
        Common::TColor Color = 0;  // pen and text colour
        Common::TColor Fill = 0;   // Point: the brush colour; Band: its shade
        double X1 = 0, Y1 = 0;     // Line, Point, Text: the point; Line: its start
        double X2 = 0, Y2 = 0;     // Line: its end
        // Curve, Band: its points in RecordPoints(); ErrorBars: Count bars, each as two points
        // there, (X, Low) then (X, High).
        std::size_t First = 0;
        std::size_t Count = 0;
        QString Text;
    };
    const std::vector<TDrawn>& Record() const { return record_; }
    const std::vector<Common::TPointXY>& RecordPoints() const { return recordPoints_; }

    // Every drawing step runs inside a scope; the outermost one opens the painter on the
    // picture and, at its end, closes it and has the image control show the result. A caller
    // that draws many things at once may hold a scope around them all. While the plot paints
    // onto another device, the scopes leave that device's painter alone. Only on a plot with
    // controls.
    class TDrawScope {
    public:
        explicit TDrawScope(TGraphXY& plot);
        ~TDrawScope();
        TDrawScope(const TDrawScope&) = delete;
        TDrawScope& operator=(const TDrawScope&) = delete;

    private:
        TGraphXY& plot_;
    };

    QPointer<Platform::TImageControl> Image;
    QPointer<QFrame> Bevel;
    QPointer<QLabel> TitleLabel;
    QString Caption;
    Common::TColor BackColor = Common::clBtnFace;
    std::uint16_t PlotWidth = 0;
    std::uint16_t PlotHeight = 0;
    std::uint16_t XDivisions = 10;
    std::uint16_t YDivisions = 10;
    Common::TColor GridColor = Common::RGBColor(128, 128, 128);
    double ScaleX = 0.0;
    double ScaleY = 0.0;
    double XMin = 0.0;
    double XMax = 0.0;
    double YMin = 0.0;
    double YMax = 0.0;
    double OriginY = 0.0;
    double OriginX = 0.0;
    Common::TColor AxisColor = Common::clBlack;
    QString XLabelFormat = QStringLiteral("%-0.2f");
    QString YLabelFormat = QStringLiteral("%-0.2f");
    // The figure's X ticks are whole numbers (the spectrum's term numbers).
    bool XWholeTicks = false;

private:
    void ReleaseControls();
    void NewPicture();
    // The picture's size in the screen's units, with the plot area and the scale that follow
    // from it (the window stays).
    void SetPictureSize(QSize size);
    void LayOutTitleRow();
    // Pixel coordinates of plot values: rounded as the specified mapping rounds them on the
    // screen, exact on another device. Empty for a value whose pixel cannot be represented.
    std::optional<double> PixelColumn(double X) const;
    std::optional<double> PixelRow(double Y) const;
    std::optional<QPointF> PixelPoint(double X, double Y) const;
    void DrawLine(const QPointF& from, const QPointF& to);
    // The same with the canvas's pen as it is.
    void DrawLineWithPen(const QPointF& from, const QPointF& to);
    // TextOutPixel at a position that need not be a whole pixel.
    void TextOut(double column, double row, const QString& text, Common::TColor color);
    void PaintAll();
    void PaintDrawn(const TDrawn& drawn);
    void PaintCurve(const TDrawn& drawn);
    void PaintBand(const TDrawn& drawn);
    void PaintErrorBars(const TDrawn& drawn);
    void PaintMarker(Common::TColor penColor, Common::TColor brushColor, const QPointF& at,
                     int radius);
    static TDrawn DrawnAt(TDrawn::TKind kind, Common::TColor color, double x, double y);
    void Keep(TDrawn drawn);
    void KeepText(TDrawn::TKind kind, Common::TColor color, const QString& text, double x,
                  double y, bool plainOnly = false);
    // The figure of the report layout (GraphXYFigure.cpp): where everything goes, and the
    // painting of it whole.
    struct TFigure;
    TFigure LayOutFigure() const;
    void PaintFigure(QPainter& painter);
    void PaintOnto(QPainter& painter, bool exact);
    // pixels: the image's size when it must be exactly that (a figure of a size in centimetres);
    // else the picture's size at the ratio.
    QImage PictureAt(double pixelRatio, bool exact, QSize pixels = QSize());
    // The title a vector file carries: the figure's in the report layout, else the caption.
    QString DocumentTitle() const;
    QPainter& Canvas();

    QPointer<QWidget> panel_;
    QPointer<QObject> panelWatch_;
    QPointer<QLabel> hintLabel_;
    QString name_;
    // The title in full; the label may show it shortened beside a hint.
    QString titleText_;
    QSize pictureSize_;
    QFont font_;
    // The state of the picture's canvas: colours that drawing steps set, save and restore.
    Common::TColor penColor_ = Common::clBlack;
    Common::TColor brushColor_ = Common::clWhite;
    Common::TColor fontColor_ = Common::clBlack;
    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_ = nullptr;
    int drawDepth_ = 0;
    // Painting onto a device other than the screen's picture: positions unrounded, edges
    // smoothed.
    bool exact_ = false;
    std::vector<TDrawn> record_;
    std::vector<Common::TPointXY> recordPoints_;
    std::vector<TLegendEntry> legend_;
    TReportLayout report_;
    // The picture must be painted again whole when the outermost drawing scope ends: a drawing
    // was kept since the figure was last painted (its window, ticks and legend may change with
    // every drawing), or a band was, which lies under what was drawn before it.
    bool repaintStale_ = false;
};

}  // namespace GraphXYv02

using GraphXYv02::TGraphXY;
