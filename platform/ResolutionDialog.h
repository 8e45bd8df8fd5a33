#pragma once
// The question for the resolution of a picture saved as PNG: a small modal form with the
// resolution in dots per inch and the picture's size in pixels that it gives. Scripted tests
// answer it through Script::SetFormHook: the form "ResolutionDialog" with the spin box
// "SpinResolution" and the buttons "OKBtn" and "CancelBtn".

#include <QSize>

namespace Platform {

inline constexpr int LowestResolution = 72;
inline constexpr int HighestResolution = 1200;

// Opens with dpi; true with the resolution confirmed in dpi, false when cancelled. The size
// shown is screenSize (the picture at screenDpi) at the chosen resolution.
bool AskResolution(int& dpi, const QSize& screenSize, int screenDpi);

}  // namespace Platform
