#pragma once
// How the window shows the points left out of the fit on its plots, and the clicks on the plots
// that leave points out or take them back in.

#include <QPoint>
#include <QRect>
#include <vector>

class QWidget;

namespace FitPointsView {

// The table on the series page: the points left out hollow, the fit range marked.
void ShowTableOnSeriesPage();

// After the points in the fit changed: the series page and the residual page are drawn afresh
// with the table, the last series and its residuals.
void ShowFitPointsOnPlots();
// The same for the points whose marks changed (a click, a rectangle, the commands of the grid,
// their undo): each is drawn again over itself on both pages, hollow or filled; null: every
// point may have changed, and the pages are drawn afresh.
void ShowFitPointsChanged(const std::vector<int>* changed);

}  // namespace FitPointsView

namespace GraphXYv02 {
class TGraphXY;
}

namespace FitPointsView {

// On the plot's picture a click on a point of the table (on the residual page: on its
// residual) leaves it out of the fit or takes it back in; a rectangle dragged with Shift held
// does so for every point inside it. Each is one step of the table's history. The plot draws
// the table's points (series) or the residuals of the last series (residuals).
enum class TPlotKind { Series, Residuals };
void BindPlotClicks(GraphXYv02::TGraphXY* plot, TPlotKind kind);

// The points of the table (numbers) the plot shows inside the rectangle of its picture, or
// nearest to the point clicked within a few pixels; for tests and the clicks alike.
std::vector<int> PointsInRect(const GraphXYv02::TGraphXY& plot, TPlotKind kind, QRect rect);
std::vector<int> PointAt(const GraphXYv02::TGraphXY& plot, TPlotKind kind, QPoint at);

}  // namespace FitPointsView
