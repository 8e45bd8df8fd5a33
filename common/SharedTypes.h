#pragma once
// Record types shared by every part of the program.

#include <cstdint>
#include <optional>

namespace Common {

// One point of a tabulated function.
struct TPointXY {
    double X = 0.0;
    double Y = 0.0;
};

// One Fourier term: An*sin + Bn*cos, or its amplitude Cn and phase Pn.
struct TFourierTerm {
    double An = 0.0;
    double Bn = 0.0;
    double Cn = 0.0;
    double Pn = 0.0;
};

// Error statistics of a series against its table.
struct TAproxStat {
    double MaxAbsError = 0.0;
    double MinAbsError = 0.0;
    double TabFunArea = 0.0;
    double AproxArea = 0.0;
    double ErrorArea = 0.0;
    double RelativError = 0.0;
};

// The X range of a fit; an empty side is open. Both ends belong to the range.
struct TFitRange {
    std::optional<double> From;
    std::optional<double> To;

    bool Open() const { return !From && !To; }
    bool Holds(double x) const { return (!From || x >= *From) && (!To || x <= *To); }
    bool operator==(const TFitRange&) const = default;
};

// A colour as 0x00BBGGRR. A high byte of 0xFF names a system colour by its index instead.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clYellow = 0x00FFFF;
// The button-face colour of the desktop, resolved when it is shown or drawn.
inline constexpr TColor clBtnFace = 0xFF00000F;

inline constexpr TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A table holds at most this many points.
inline constexpr int MaxTabFunPoints = 65535;

}  // namespace Common
