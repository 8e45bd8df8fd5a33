/*
 * Shows the table's points and the residuals on two plots and turns clicks and Shift-drags on them
 * into points left out of the fit or taken back. An event filter on the plot's picture gathers
 * press, move and release; on release PointAt or PointsInRect finds the table indices, and
 * GridEditor01 toggles them. Both searches place points through PixelOf, so they agree on where a
 * point or its residual lies. The table, its sigmas and the last method come from MainData.
 * Redrawing is separate: ShowFitPointsChanged repaints the given points, and ShowFitPointsOnPlots
 * rebuilds the pages.
 */
#include "app/FitPointsView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <cmath>
#include <optional>

#include "common/Faults.h"
#include "app/AproxWorkspace01.h"
#include "engine/AproxStatistics01.h"
#include "engine/FitPoints01.h"
#include "platform/ImageControl.h"
#include "plot/GraphXYv02.h"
#include "table/GridEditor01.h"

#include "app/AprroxCentr01.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

namespace FitPointsView {

// The marks go over as a bare pointer with the length of TabFun, so LeftOutMarks has to give one
// mark per point; the local vector keeps them alive during the call.
void ShowTableOnSeriesPage() {
    const std::vector<char> leftOut = MainData::LeftOutMarks();
    ShowGraph01::ShowTabFun(MainData::TabFun.data(), static_cast<int>(MainData::TabFun.size()),
                            leftOut.data(), &MainData::TabFunSigma);
    ShowGraph01::ShowFitRange(MainData::FitRange.From, MainData::FitRange.To);
}

void ShowFitPointsOnPlots() {
    ShowGraph01::ClearFuncGraph();
    ShowTableOnSeriesPage();
    // Without a last series there is no curve or residual to draw: the table alone is shown, and
    // the residual page is not touched.
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return;
    const auto kind = static_cast<std::int16_t>(MainData::LastMethodKind);
    const auto type = static_cast<std::int16_t>(MainData::LastFuncType);
    AprroxCentr01::PlotAproxSeries(AproxRun01::CurveSamples, kind, type);
    ShowGraph01::ClearResidGraph();
    AprroxCentr01::PlotResiduals();
}

namespace {

// A click farther than this from every point toggles none.
constexpr int HitRadius = 6;
// A drag shorter than this is a click.
constexpr int DragLeast = 4;

// The sigma of point i of the table, none where it has none.
std::optional<double> SigmaOf(std::size_t i) {
    // The list of sigmas may be shorter than the table; points past its end count as having none.
    return i < MainData::TabFunSigma.size() ? MainData::TabFunSigma[i] : std::nullopt;
}

// Where the plot shows point i of the table; none where it shows no such point. Normalised
// residuals are those by the point's sigma.
std::optional<QPoint> PixelOf(const GraphXYv02::TGraphXY& plot, TPlotKind kind, std::size_t i,
                              const AproxStatistics01::TSeries& series, bool normalised) {
    const Common::TPointXY& point = MainData::TabFun[i];
    double y = point.Y;
    if (kind == TPlotKind::Residuals) {
        if (!series) return std::nullopt;
        try {
            y = point.Y - series(point.X);
        } catch (const Common::EFault&) {
            // A series that cannot be evaluated at this X hides only this point; the search goes
            // on with the others.
            return std::nullopt;
        }
        if (normalised) {
            const std::optional<double> r = FitPoints01::NormalisedResidual(y, SigmaOf(i));
            if (!r) return std::nullopt;
            y = *r;
        }
    }
    // NaN and infinity have no pixel, so they are turned away before the conversion.
    if (!std::isfinite(y)) return std::nullopt;
    try {
        return QPoint(plot.XToPixel(point.X), plot.YToPixel(y));
    } catch (const Common::EFault&) {
        return std::nullopt;
    }
}

// The result is empty for the series plot, where PixelOf takes the Y of the point directly, and
// for residuals when nothing has been fitted yet.
AproxStatistics01::TSeries SeriesOf(TPlotKind kind) {
    if (kind != TPlotKind::Residuals || MainData::LastMethodKind <= 0 ||
        MainData::LastFuncType <= 0) {
        return {};
    }
    return AproxStatistics01::LastSeries(static_cast<std::int16_t>(MainData::LastMethodKind),
                                         static_cast<std::int16_t>(MainData::LastFuncType));
}

bool Usable(const GraphXYv02::TGraphXY& plot) {
    // The figure of the report layout places the plot otherwise: clicks there toggle nothing.
    return plot.IsScaled() && !plot.ReportLayout().On;
}

// The clicks and drags on one plot's picture.
class TPlotClicks : public QObject {
public:
    // The picture is the parent of the filter and deletes it with itself. The plot is held by a
    // plain pointer and is not owned, so it must outlive the mouse events of its picture.
    TPlotClicks(GraphXYv02::TGraphXY* plot, TPlotKind kind, QWidget* image)
        : QObject(image), plot_(plot), kind_(kind), image_(image) {}

protected:
    // Returning true keeps the event from the picture. Left presses and releases are taken, as are
    // moves during a Shift drag; everything else passes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != image_) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton) return false;
                start_ = mouse->position().toPoint();
                // Shift counts only at the press; letting it go during the drag changes nothing.
                dragging_ = mouse->modifiers().testFlag(Qt::ShiftModifier);
                if (dragging_) {
                    // The band is made on the first Shift drag, belongs to the picture and is
                    // reused later.
                    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, image_);
                    band_->setGeometry(QRect(start_, QSize()));
                    band_->show();
                }
                return true;
            }
            case QEvent::MouseMove: {
                if (!dragging_ || !band_) return false;
                // Dragging up or to the left gives a negative size, which normalized() turns into
                // a proper rectangle.
                band_->setGeometry(
                    QRect(start_, static_cast<QMouseEvent*>(event)->position().toPoint())
                        .normalized());
                return true;
            }
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton) return false;
                if (band_) band_->hide();
                const QPoint end = mouse->position().toPoint();
                const QRect rect = QRect(start_, end).normalized();
                // Both corners belong to the rectangle, so a drag from x = 10 to x = 13 is 4 wide
                // and counts as a drag, while one to x = 12 is still a click. Without Shift it is
                // a click at the place of release, however far the mouse moved.
                const bool drag = dragging_ && (rect.width() >= DragLeast ||
                                                rect.height() >= DragLeast);
                dragging_ = false;
                if (plot_ == nullptr || !Usable(*plot_)) return true;
                const std::vector<int> points =
                    drag ? PointsInRect(*plot_, kind_, rect) : PointAt(*plot_, kind_, end);
                GridEditor01::TogglePoints(points);
                return true;
            }
            default:
                return false;
        }
    }

private:
    GraphXYv02::TGraphXY* plot_;
    TPlotKind kind_;
    QPointer<QWidget> image_;
    QPointer<QRubberBand> band_;
    QPoint start_;
    bool dragging_ = false;
};

}  // namespace

// The numbers come out in ascending order; a point on the border of the rectangle counts as
// inside.
std::vector<int> PointsInRect(const GraphXYv02::TGraphXY& plot, TPlotKind kind, QRect rect) {
    std::vector<int> inside;
    if (!Usable(plot)) return inside;
    const AproxStatistics01::TSeries series = SeriesOf(kind);
    const bool normalised = ShowGraph01::ResidualsNormalised();
    for (std::size_t i = 0; i < MainData::TabFun.size(); ++i) {
        const std::optional<QPoint> at = PixelOf(plot, kind, i, series, normalised);
        if (at && rect.contains(*at)) inside.push_back(static_cast<int>(i));
    }
    return inside;
}

std::vector<int> PointAt(const GraphXYv02::TGraphXY& plot, TPlotKind kind, QPoint click) {
    if (!Usable(plot)) return {};
    const AproxStatistics01::TSeries series = SeriesOf(kind);
    const bool normalised = ShowGraph01::ResidualsNormalised();
    int nearest = -1;
    // Distances are compared squared, and the start value 37 lets through at most 36. A click 6
    // pixels to the side hits, while one 5 across and 4 down gives 41 and misses. Of two equally
    // near points the strict comparison keeps the earlier one.
    int best = HitRadius * HitRadius + 1;
    for (std::size_t i = 0; i < MainData::TabFun.size(); ++i) {
        const std::optional<QPoint> at = PixelOf(plot, kind, i, series, normalised);
        if (!at) continue;
        const QPoint d = *at - click;
        const int distance = d.x() * d.x() + d.y() * d.y();
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    if (nearest < 0) return {};
    return {nearest};
}

// The plot must already have its picture; without one nothing is bound.
void BindPlotClicks(GraphXYv02::TGraphXY* plot, TPlotKind kind) {
    if (plot == nullptr || !plot->Image) return;
    QWidget* image = plot->Image.data();
    image->installEventFilter(new TPlotClicks(plot, kind, image));
}

void ShowFitPointsChanged(const std::vector<int>* changed) {
    if (changed == nullptr) return ShowFitPointsOnPlots();
    std::vector<Common::TPointXY> points;
    std::vector<char> leftOut;
    ShowGraph01::TSigmas sigmas;
    for (const int index : *changed) {
        // Numbers outside the table are skipped before any list grows, so points, marks and sigmas
        // stay in step.
        if (index < 0 || static_cast<std::size_t>(index) >= MainData::TabFun.size()) continue;
        points.push_back(MainData::TabFun[static_cast<std::size_t>(index)]);
        leftOut.push_back(MainData::InFit(static_cast<std::size_t>(index)) ? 0 : 1);
        sigmas.push_back(SigmaOf(static_cast<std::size_t>(index)));
    }
    ShowGraph01::ShowPointsAgain(points, leftOut, sigmas);
    const AproxStatistics01::TSeries series = SeriesOf(TPlotKind::Residuals);
    // Without a last series only the points themselves are repainted.
    if (!series) return;
    const bool normalised = ShowGraph01::ResidualsNormalised();
    std::vector<Common::TPointXY> residuals;
    std::vector<char> residualLeftOut;
    for (std::size_t k = 0; k < points.size(); ++k) {
        // Each point is asked for separately because a residual may be missing; in one call the
        // results could no longer be matched to their marks.
        const PointSigma01::TSigmas sigma{sigmas[k]};
        std::vector<Common::TPointXY> one =
            FitPoints01::ResidualsAt({points[k]}, {1}, series, normalised ? &sigma : nullptr);
        if (one.empty()) continue;
        residuals.push_back(one.front());
        residualLeftOut.push_back(leftOut[k]);
    }
    ShowGraph01::ShowResidualsAgain(residuals, residualLeftOut);
}

}  // namespace FitPointsView
