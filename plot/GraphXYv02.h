#pragma once
// The program's own XY plot. It builds a title label and a framed image on a panel and draws
// into the image's off-screen picture: a grey grid of 10 x 10 divisions with numeric labels,
// black axes, filled point markers, texts beside points, polylines and segments. User
// coordinates map to pixels with a fixed margin of 8 pixels on every side, Y growing upwards.
//
// The plot keeps no record of what it drew: every drawing paints straight onto the picture, and
// every repaint (new scale, background colour or label format, clearing) fills the background
// and draws the grid again, erasing everything else. Misuse is reported in plain message boxes.

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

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

class TGraphXY {
public:
    TGraphXY();
    // Frees the label, the frame and the image and has the panel repaint itself.
    ~TGraphXY();
    TGraphXY(const TGraphXY&) = delete;
    TGraphXY& operator=(const TGraphXY&) = delete;

    // Builds the controls on the panel (nothing on a panel smaller than 80 x 80) and blanks the
    // picture. A plot without controls ignores every later operation.
    void InitOnPanel(QWidget* Panel, const QString& Name);
    void SetCaption(const QString& Text);
    void SetBackColor(Common::TColor Color);
    void SetXLabelFormat(const QString& Format);
    // An explicit window; a minimum not strictly below its maximum is refused.
    void SetScaleBounds(double XMin, double XMax, double YMin, double YMax);
    // The window becomes the bounding box of the points; fewer than two points unscale the plot.
    void FindOptimalScale(const Common::TPointXY* Points, int Count);
    // A polyline through the points; an unscaled plot is first scaled to them.
    void PaintCurveXY(const Common::TPointXY* Points, int Count, Common::TColor Color);
    // A line from (X1, Y1) to (X2, Y2) ending in a dot of radius 2.
    void PaintSegmentXY(Common::TColor Color, double X1, double Y1, double X2, double Y2);
    // A filled circle with a one-pixel outline.
    void PaintPointXY(Common::TColor PenColor, Common::TColor BrushColor, double X, double Y,
                      std::uint8_t Radius);
    // A text whose top-left corner lies 2 pixels right of and below the point.
    void SubscriptPointXY(Common::TColor Color, const QString& Text, double X, double Y);
    // Back to an unscaled plot showing only its background.
    void ClearGraph();
    // Writes the picture: Kind "B" as a Windows bitmap (.bmp), "J" as a JPEG file (.jpg), the
    // extension replacing the name's own. A file that cannot be written raises EPlatformFault.
    void SaveToImageFile(const QString& FileName, QChar Kind);

    // The steps the operations above are made of. Pixel mappings of values whose pixel does not
    // fit a 32-bit coordinate (or that are not numbers) raise EPlatformFault (invalid operation).
    void CalcScale();
    int XToPixel(double X) const;
    int YToPixel(double Y) const;
    void TextOutPixel(int Column, int Row, const QString& Text, Common::TColor Color);
    void PaintVertLineX(Common::TColor Color, const QString& Text, double X);
    void PaintHorzLineY(Common::TColor Color, const QString& Text, double Y);
    void FillBackground();
    void PaintGridAndAxes();
    void RepaintGraph();

    bool HasControls() const;
    bool IsScaled() const { return ScaleX > 0 && ScaleY > 0; }
    // The picture; a null image while the plot has no controls.
    const QImage& Picture() const;
    // Text measures in the picture's font.
    int TextWidth(const QString& Text) const;
    int TextHeight() const;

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

private:
    // Every drawing step runs inside a scope; the outermost one opens the painter on the
    // picture and, at its end, closes it and has the image control show the result.
    class TDrawScope {
    public:
        explicit TDrawScope(TGraphXY& plot);
        ~TDrawScope();
        TDrawScope(const TDrawScope&) = delete;
        TDrawScope& operator=(const TDrawScope&) = delete;

    private:
        TGraphXY& plot_;
    };

    void ReleaseControls();
    std::optional<int> PixelColumn(double X) const;
    std::optional<int> PixelRow(double Y) const;
    void DrawLine(int x1, int y1, int x2, int y2);
    QPainter& Canvas();

    QPointer<QWidget> panel_;
    QFont font_;
    // The state of the picture's canvas: colours that drawing steps set, save and restore.
    Common::TColor penColor_ = Common::clBlack;
    Common::TColor brushColor_ = Common::clWhite;
    Common::TColor fontColor_ = Common::clBlack;
    std::unique_ptr<QPainter> painter_;
    int drawDepth_ = 0;
};

}  // namespace GraphXYv02

using GraphXYv02::TGraphXY;
