#pragma once
// The question for the size of a saved figure (PNG, SVG, PDF) and, for a PNG picture, its
// resolution: a small modal form with the width and height in centimetres, the resolution in
// dots per inch and the size in pixels that they give. Scripted tests answer it through
// Script::SetFormHook: the form "ResolutionDialog" with the spin boxes "SpinWidth", "SpinHeight"
// and "SpinResolution" (a PNG only), the check box "CheckAsShown", the label "LabelSize" and the
// buttons "OKBtn" and "CancelBtn".

#include <QSize>
#include <QSizeF>

namespace Platform {

inline constexpr int LowestResolution = 72;
inline constexpr int HighestResolution = 1200;
// The sizes a figure may have, in centimetres.
inline constexpr double SmallestFigure = 2.0;
inline constexpr double LargestFigure = 100.0;

// A figure's size in centimetres and a PNG picture's resolution. AsShown: the size of the plot
// on the screen instead («Как на экране»).
struct TFigureSize {
    QSizeF Centimetres{16.0, 10.0};
    int Dpi = 300;
    bool AsShown = false;
};

// The picture's size in pixels: the size in centimetres at the resolution.
QSize PixelsOf(const TFigureSize& size);

// Opens with size; true with the size (and, when askDpi, the resolution) confirmed, false when
// cancelled. shownSize: the plot's picture on the screen, at 96 dpi.
bool AskFigureSize(TFigureSize& size, bool askDpi, QSize shownSize);

}  // namespace Platform
