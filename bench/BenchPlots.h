#pragma once
// The plots of the benchmarks that draw: on panels of the size the window gives them at first.

#include <QWidget>

#include "plot/ShowGraph01.h"

namespace BenchPlots {

// Creates the plots on the panels: the series on panel, the residuals on residuals, the
// spectrum and the basis on spare.
inline void CreatePlots(QWidget& panel, QWidget& spare, QWidget& residuals) {
    for (QWidget* widget : {&panel, &spare, &residuals}) widget->resize(763, 449);
    ShowGraph01::CreateGraphs(&panel, &spare, &spare, &residuals);
    ShowGraph01::InitGraphControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace BenchPlots
