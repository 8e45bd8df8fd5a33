#include "plot/ShowGraph01.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "common/NumberText.h"
#include "common/Texts.h"
#include "platform/Dialogs.h"
#include "platform/ResolutionDialog.h"
#include "platform/Settings.h"
#include "platform/StaticText.h"
#include "platform/TextFiles.h"
#include "workspace/MainData.h"

namespace ShowGraph01 {

std::unique_ptr<TGraphXY> GraphFunc;
std::unique_ptr<TGraphXY> GraphSpectr;
std::unique_ptr<TGraphXY> GraphBasis;
std::unique_ptr<TGraphXY> GraphResid;

const QString TablePointsLegend = QStringLiteral("Точки таблицы");
// The inside of the ring that marks a point left out of the fit.
constexpr Common::TColor HollowFill = 0x00FFFFFF;

// The ring of a point left out: the table's colour, or grey where that colour (white, as it
// starts) would not show on the white picture.
Common::TColor RingColor() {
    const Common::TColor color = MainData::TabFunColor;
    if ((color >> 24) != 0) return color;
    const int r = static_cast<int>(color & 0xFF);
    const int g = static_cast<int>((color >> 8) & 0xFF);
    const int b = static_cast<int>((color >> 16) & 0xFF);
    return 299 * r + 587 * g + 114 * b > 200000 ? Common::RGBColor(128, 128, 128) : color;
}
const QString ConfidenceBandLegend = QStringLiteral("95 %: доверительная полоса");
const QString PredictionBandLegend = QStringLiteral("95 %: полоса предсказания");

namespace {

void ForgetReportControls();

Platform::TColorDialog* ColorDialog = nullptr;
QPointer<Platform::TStaticText> SwatchAprox1;
QPointer<Platform::TStaticText> SwatchAprox2;
QPointer<Platform::TStaticText> SwatchTabFun;
QPointer<Platform::TStaticText> SwatchBasis;
QPointer<QComboBox> PointLabelSelector;
QPointer<QComboBox> AmplitudeLabelSelector;
QPointer<QAction> ConfidenceBandBox;
QPointer<QAction> PredictionBandBox;

// The residuals of one run, kept until the residual page is shown: with the largest table,
// drawing them costs more than the series page itself, and a run is mostly looked at there.
struct TResidualDrawing {
    std::vector<Common::TPointXY> Residuals;
    std::optional<double> S;
    QString Legend;
    Common::TColor Color = 0;
    std::vector<Common::TPointXY> LeftOut;
    // r/sigma of a run with sigma weights.
    bool Normalised = false;
    // Residuals toggled while the drawing waited, drawn again over themselves at its end.
    std::vector<Common::TPointXY> Again;
    std::vector<char> AgainLeftOut;
};
std::vector<TResidualDrawing> PendingResiduals;
// Runs kept at most before the oldest is drawn all the same.
constexpr std::size_t MostPendingResiduals = 4;
QPointer<QWidget> ResidPanel;
// What the residual plot shows since its last drawing: normalised residuals or plain ones,
// and its title for each.
bool ResidShowsNormalised = false;
const QString ResidualsTitle =
    QStringLiteral("Остатки Y - F(X) последней аппроксимации в точках таблицы");
const QString NormalisedTitle = QStringLiteral(
    "Нормированные остатки r/σ = (Y - F(X))/σ последней аппроксимации в точках таблицы");
// The residual page's figure follows that in its Y title.
void ApplyResidualReportControls();

// Draws what was kept as soon as the residual page shows.
class TResidPanelWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) DrawPendingResiduals();
        return QObject::eventFilter(watched, event);
    }
};

const Common::TColor PlotBackground = Common::RGBColor(200, 200, 200);
const Common::TColor PointLabelColor = Common::RGBColor(0, 64, 0);
const std::uint8_t MarkerRadius = 2;

void PaintAgain(TGraphXY* plot, const std::vector<Common::TPointXY>& points,
                const std::vector<char>& leftOut, Common::TColor pen, Common::TColor fill) {
    if (plot == nullptr || !plot->IsScaled() || points.empty()) return;
    const TGraphXY::TDrawScope painting(*plot);
    for (std::size_t i = 0; i < points.size() && i < leftOut.size(); ++i) {
        if (leftOut[i] != 0) {
            plot->PaintPointXY(RingColor(), HollowFill, points[i].X, points[i].Y, MarkerRadius);
        } else {
            plot->PaintPointXY(pen, fill, points[i].X, points[i].Y, MarkerRadius);
        }
    }
}

// The error bars of the points with a sigma, those in the fit ([0]) and those left out ([1]);
// a bar whose ends or length leave the double range is none.
struct TBars {
    std::vector<GraphXYv02::TErrorBar> Bars[2];
    bool Any() const { return !Bars[0].empty() || !Bars[1].empty(); }
};
TBars BarsOf(const Common::TPointXY* points, std::size_t count, const char* leftOut,
             const TSigmas* sigmas) {
    TBars bars;
    if (sigmas == nullptr) return bars;
    const std::size_t known = std::min(count, sigmas->size());
    for (std::size_t i = 0; i < known; ++i) {
        const std::optional<double>& sigma = (*sigmas)[i];
        if (!HasBar(sigma)) continue;
        const GraphXYv02::TErrorBar bar{points[i].X, points[i].Y - *sigma, points[i].Y + *sigma};
        if (!std::isfinite(bar.X) || !std::isfinite(bar.High - bar.Low)) continue;
        bars.Bars[leftOut != nullptr && leftOut[i] != 0 ? 1 : 0].push_back(bar);
    }
    return bars;
}

// The bars under the markers: black in the fit, in the ring's colour left out.
void PaintBars(TGraphXY& plot, const TBars& bars) {
    const Common::TColor colors[2] = {Common::clBlack, RingColor()};
    for (int kind = 0; kind < 2; ++kind) {
        const std::vector<GraphXYv02::TErrorBar>& list = bars.Bars[kind];
        plot.PaintErrorBarsXY(list.data(), static_cast<int>(list.size()), colors[kind]);
    }
}

void CreateGraph(std::unique_ptr<TGraphXY>& plot, QWidget* panel, const QString& name,
                 const QString& title) {
    if (plot) return;
    plot = std::make_unique<TGraphXY>();
    plot->InitOnPanel(panel, name);
    plot->SetCaption(title);
    plot->SetBackColor(PlotBackground);
}

void ClearPlot(const std::unique_ptr<TGraphXY>& plot) {
    if (plot) plot->ClearGraph();
}

void ShowSwatchColor(Platform::TStaticText* swatch, Common::TColor color) {
    if (swatch != nullptr) swatch->SetColor(color);
}

// What a plot says when it started afresh for a drawing outside its scale.
const QString AfreshHint = QStringLiteral("Масштаб изменен: прежние графики стерты");
const QString AfreshDetails = QStringLiteral(
    "Новый график не помещался в масштаб прежних и построен заново в своем масштабе.");

// A plot whose scale does not hold the window XMin..XMax, YMin..YMax (a window of values that
// are not all finite included) starts afresh: cleared and unscaled, so that the drawing that
// follows takes its own scale, and the plot says that its earlier drawings are gone. A plot
// that is not scaled is left as it is.
void FitOrStartAfresh(TGraphXY& plot, double xMin, double xMax, double yMin, double yMax) {
    if (!plot.IsScaled() || plot.FitsPicture(xMin, xMax, yMin, yMax)) return;
    plot.ClearGraph();
    plot.SetHint(AfreshHint, AfreshDetails);
}

// Table points and curves are drawn over a plot as long as they stay near its window: some of
// them may reach past its edges, as the table's points do around the series fitted to them, or
// a series overshooting its points near the ends of the table. Those parts are cut at the edge,
// and the drawing still shows within the window. A drawing that stays off the window, or reaches
// more than the window's own size beyond one of its edges, would show little or nothing of
// itself: the plot starts afresh for it.
bool NearWindow(const TGraphXY& plot, double xMin, double xMax, double yMin, double yMax) {
    const double width = plot.XMax - plot.XMin;
    const double height = plot.YMax - plot.YMin;
    const bool crosses =
        xMin <= plot.XMax && xMax >= plot.XMin && yMin <= plot.YMax && yMax >= plot.YMin;
    return crosses && xMin >= plot.XMin - width && xMax <= plot.XMax + width &&
           yMin >= plot.YMin - height && yMax <= plot.YMax + height;
}

void FitOrStartAfresh(TGraphXY& plot, const Common::TPointXY* points, int count) {
    if (!plot.IsScaled() || points == nullptr || count <= 0) return;
    double xMin = points[0].X;
    double xMax = xMin;
    double yMin = points[0].Y;
    double yMax = yMin;
    for (int i = 1; i < count; ++i) {
        // Comparisons that a value which is not a number fails carry it into the window.
        if (!(points[i].X >= xMin)) xMin = points[i].X;
        if (!(points[i].X <= xMax)) xMax = points[i].X;
        if (!(points[i].Y >= yMin)) yMin = points[i].Y;
        if (!(points[i].Y <= yMax)) yMax = points[i].Y;
    }
    if (NearWindow(plot, xMin, xMax, yMin, yMax)) return;
    FitOrStartAfresh(plot, xMin, xMax, yMin, yMax);
}

// Which stems of a spectrum carry their index: every step-th from the first, the step the
// first of 1, 2, 5, 10, 20, 50, ... that keeps any two labels apart, and the last, which ends
// inside the picture's right edge and takes the place of the labels it would touch.
class TIndexLabels {
public:
    TIndexLabels(const TGraphXY& plot, int count) : plot_(plot), last_(count - 1) {
        const int widest = plot.TextWidth(QString::number(last_)) + LabelGap;
        // Labels step * ScaleX apart, give or take a pixel of rounding, do not touch.
        const auto enough = [&](long long step) {
            return step * plot.ScaleX - 1 >= widest || step > last_;
        };
        for (long long decade = 1; step_ == 0; decade *= 10) {
            for (const int factor : {1, 2, 5}) {
                if (step_ == 0 && enough(decade * factor)) step_ = decade * factor;
            }
        }
        lastLeft_ = std::min(plot.XToPixel(last_) + 2,
                             plot.PictureSize().width() - plot.TextWidth(QString::number(last_)));
    }
    bool Labelled(int i) const {
        if (i == 0 || i == last_) return true;
        if (i % step_ != 0) return false;
        const int end = plot_.XToPixel(i) + 2 + plot_.TextWidth(QString::number(i));
        return end + LabelGap <= lastLeft_;
    }

private:
    static constexpr int LabelGap = 4;
    const TGraphXY& plot_;
    int last_;
    long long step_ = 0;
    int lastLeft_ = 0;
};

// An entry of the plot's legend for what was just drawn on it, when it shows a drawing.
void AddLegend(TGraphXY* plot, GraphXYv02::TLegendEntry::TSymbol symbol, Common::TColor color,
               Common::TColor fill, const QString& text, const QStringList& details = {}) {
    if (plot == nullptr || !plot->IsScaled() || plot->Record().empty() || text.isEmpty()) return;
    plot->AddLegendEntry({symbol, color, fill, text, details});
}

// A curve through the samples, on a plot that starts afresh when they lie outside its scale.
void PaintCurveOn(TGraphXY* plot, const Common::TPointXY* samples, int count, Common::TColor color,
                  const QString& legend, const QStringList& equation = {}) {
    if (plot == nullptr || count <= 2) return;
    FitOrStartAfresh(*plot, samples, count);
    plot->PaintCurveXY(samples, count, color);
    AddLegend(plot, GraphXYv02::TLegendEntry::TSymbol::Line, color, color, legend, equation);
}

}  // namespace

void CreateGraphs(QWidget* panelFunction, QWidget* panelSpectr, QWidget* panelBasis,
                  QWidget* panelResid) {
    CreateGraph(GraphFunc, panelFunction, QStringLiteral("Func"),
                QStringLiteral("Графики табличной функции и ее аппроксимации"));
    const bool newSpectrum = !GraphSpectr;
    CreateGraph(GraphSpectr, panelSpectr, QStringLiteral("Spectr"),
                QStringLiteral("Графики коэффициентов аппроксимации (спектр)"));
    // The stems carry their term numbers, so the spectrum has no X grid labels; in the report
    // layout its X ticks are the term numbers.
    if (newSpectrum) {
        GraphSpectr->SetXLabelFormat(QString());
        GraphSpectr->XWholeTicks = true;
    }
    CreateGraph(
        GraphBasis, panelBasis, QStringLiteral("Basis"),
        QStringLiteral("График аппроксимирующего ряда с выбранным спектром (коэффициентами)."));
    PendingResiduals.clear();
    if (panelResid != nullptr) {
        CreateGraph(GraphResid, panelResid, QStringLiteral("Resid"), ResidualsTitle);
        ResidShowsNormalised = false;
        ResidPanel = panelResid;
        panelResid->installEventFilter(new TResidPanelWatcher(panelResid));
    }
}

void InitGraphControls(Platform::TColorDialog* colorDialog, Platform::TStaticText* sTxtCLamp1Aprox,
                       Platform::TStaticText* sTxtCLamp2Aprox,
                       Platform::TStaticText* sTxtCLampTFunc, Platform::TStaticText* sTxtLampBasis,
                       QComboBox* cBoxFuncSScript, QComboBox* cBoxSpectrSScript) {
    ColorDialog = colorDialog;
    SwatchAprox1 = sTxtCLamp1Aprox;
    SwatchAprox2 = sTxtCLamp2Aprox;
    SwatchTabFun = sTxtCLampTFunc;
    SwatchBasis = sTxtLampBasis;
    PointLabelSelector = cBoxFuncSScript;
    AmplitudeLabelSelector = cBoxSpectrSScript;

    MainData::TabFunColor = Common::clWhite;
    MainData::AproxColor = Common::clBlue;
    MainData::BasisColor = Common::clGreen;
    ShowSwatchColor(SwatchAprox1, MainData::AproxColor);
    ShowSwatchColor(SwatchAprox2, MainData::AproxColor);
    ShowSwatchColor(SwatchTabFun, MainData::TabFunColor);
    ShowSwatchColor(SwatchBasis, MainData::BasisColor);

    if (PointLabelSelector) {
        PointLabelSelector->clear();
        PointLabelSelector->addItem(QStringLiteral(" Точки без подписей"));
        PointLabelSelector->addItem(QStringLiteral(" Точки с нумерацией"));
        PointLabelSelector->addItem(QStringLiteral(" Точки с значением X"));
        PointLabelSelector->addItem(QStringLiteral(" Точки с значением Y"));
        PointLabelSelector->setCurrentIndex(0);
    }
}

void FreeGraphs() {
    GraphFunc.reset();
    GraphSpectr.reset();
    GraphBasis.reset();
    GraphResid.reset();
    PendingResiduals.clear();
    // The colour dialog record and the report layout's controls belong to the window that is
    // going away.
    ColorDialog = nullptr;
    ForgetReportControls();
}

// ---------------------------------------------------------------------------------------------
// Colours

Common::TColor PickColor() {
    // Without a bound window the dialog still opens, from a record of its own.
    static Platform::TColorDialog spareDialog;
    Platform::TColorDialog& dialog = ColorDialog != nullptr ? *ColorDialog : spareDialog;
    if (Platform::ExecuteColorDialog(dialog)) return dialog.Color;
    // Cancelling gives the neutral colour the swatches show before start-up.
    return Common::clBtnFace;
}

void ChooseColor(int target) {
    const Common::TColor color = PickColor();
    if (target == 0) {
        MainData::TabFunColor = color;
        ShowSwatchColor(SwatchTabFun, color);
    } else if (target == 1) {
        MainData::AproxColor = color;
        ShowSwatchColor(SwatchAprox1, color);
        ShowSwatchColor(SwatchAprox2, color);
    }
}

void ChooseBasisColor() {
    MainData::BasisColor = PickColor();
    ShowSwatchColor(SwatchBasis, MainData::BasisColor);
}

// ---------------------------------------------------------------------------------------------
// Table points

bool HasBar(const std::optional<double>& sigma) {
    return sigma && std::isfinite(*sigma) && *sigma > 0;
}

void PaintPointsXY(TGraphXY* plot, const Common::TPointXY* points, int count, QChar modeLetter,
                   Common::TColor fillColor, const char* leftOut, const TSigmas* sigmas) {
    if (plot == nullptr || count <= 2) return;
    TBars bars = BarsOf(points, static_cast<std::size_t>(count), leftOut, sigmas);
    // The ends of the bars count with the points for the plot's scale, unless together they
    // span more than a double holds: the points are then drawn without bars.
    std::vector<Common::TPointXY> withBars;
    if (bars.Any()) {
        withBars.assign(points, points + count);
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const std::vector<GraphXYv02::TErrorBar>& list : bars.Bars) {
            for (const GraphXYv02::TErrorBar& bar : list) {
                withBars.push_back({bar.X, bar.Low});
                withBars.push_back({bar.X, bar.High});
                low = std::min(low, bar.Low);
                high = std::max(high, bar.High);
            }
        }
        for (int i = 0; i < count; ++i) {
            low = std::min(low, points[i].Y);
            high = std::max(high, points[i].Y);
        }
        if (!std::isfinite(high - low)) bars = {};
    }
    const Common::TPointXY* extent = bars.Any() ? withBars.data() : points;
    const int extentCount = bars.Any() ? static_cast<int>(withBars.size()) : count;
    FitOrStartAfresh(*plot, extent, extentCount);
    if (!plot->IsScaled()) plot->FindOptimalScale(extent, extentCount);
    // Points the plot could not scale to (its own message told why) are not drawn: every
    // marker would only repeat that the plot has no scale.
    if (!plot->IsScaled()) return;

    // One painting for all the bars, markers and labels.
    const TGraphXY::TDrawScope painting(*plot);
    PaintBars(*plot, bars);
    const QChar mode = modeLetter.toUpper();
    for (int i = 0; i < count; ++i) {
        const Common::TPointXY& point = points[i];
        if (leftOut != nullptr && leftOut[i] != 0) {
            plot->PaintPointXY(RingColor(), HollowFill, point.X, point.Y, MarkerRadius);
        } else {
            plot->PaintPointXY(Common::clBlack, fillColor, point.X, point.Y, MarkerRadius);
        }
        QString label;
        if (mode == QLatin1Char('N')) {
            label = QString::number(i);
        } else if (mode == QLatin1Char('X')) {
            label = Common::NumberToText(point.X);
        } else if (mode == QLatin1Char('Y')) {
            label = Common::NumberToText(point.Y);
        } else {
            continue;
        }
        plot->SubscriptPointXY(PointLabelColor, label, point.X, point.Y);
    }
}

const QString LeftOutLegend = QStringLiteral("Исключены из расчета");

const QString ErrorBarLegend = QStringLiteral("Погрешность ±σ");

void ShowTabFun(const Common::TPointXY* points, int count, const char* leftOut,
                const TSigmas* sigmas) {
    if (count <= 2) return;
    // Items 1 to 3 number the points or write their X or Y; anything else draws no labels.
    const int item = PointLabelSelector ? PointLabelSelector->currentIndex() : -1;
    const QChar mode = item >= 1 && item <= 3 ? QLatin1Char(" NXY"[item]) : QLatin1Char(' ');
    PaintPointsXY(GraphFunc.get(), points, count, mode, MainData::TabFunColor, leftOut, sigmas);
    AddLegend(GraphFunc.get(), GraphXYv02::TLegendEntry::TSymbol::Marker, Common::clBlack,
              MainData::TabFunColor, TablePointsLegend);
    const auto bars = [](const TGraphXY::TDrawn& drawn) {
        return drawn.Kind == TGraphXY::TDrawn::TKind::ErrorBars;
    };
    if (sigmas != nullptr && GraphFunc && std::ranges::any_of(GraphFunc->Record(), bars)) {
        AddLegend(GraphFunc.get(), GraphXYv02::TLegendEntry::TSymbol::ErrorBar, Common::clBlack,
                  Common::clBlack, ErrorBarLegend);
    }
    if (leftOut != nullptr && std::find(leftOut, leftOut + count, 1) != leftOut + count) {
        AddLegend(GraphFunc.get(), GraphXYv02::TLegendEntry::TSymbol::Marker, RingColor(),
                  HollowFill, LeftOutLegend);
    }
}

void ShowTabFun(const Common::TPointXY* points, int count) {
    ShowTabFun(points, count, nullptr);
}


void ShowPointsAgain(const std::vector<Common::TPointXY>& points, const std::vector<char>& leftOut,
                     const TSigmas& sigmas) {
    TGraphXY* plot = GraphFunc.get();
    if (plot == nullptr || !plot->IsScaled() || points.empty()) return;
    const TGraphXY::TDrawScope painting(*plot);
    if (leftOut.size() >= points.size()) {
        PaintBars(*plot, BarsOf(points.data(), points.size(), leftOut.data(), &sigmas));
    }
    PaintAgain(plot, points, leftOut, Common::clBlack, MainData::TabFunColor);
}

void ShowResidualsAgain(const std::vector<Common::TPointXY>& residuals,
                        const std::vector<char>& leftOut) {
    // Residuals still waiting for the page are drawn again when it shows.
    if (!PendingResiduals.empty()) {
        TResidualDrawing& last = PendingResiduals.back();
        last.Again.insert(last.Again.end(), residuals.begin(), residuals.end());
        last.AgainLeftOut.insert(last.AgainLeftOut.end(), leftOut.begin(), leftOut.end());
        return;
    }
    PaintAgain(GraphResid.get(), residuals, leftOut, MainData::AproxColor, MainData::AproxColor);
}

void ShowFitRange(std::optional<double> from, std::optional<double> to) {
    TGraphXY* plot = GraphFunc.get();
    if (plot == nullptr || !plot->IsScaled() || (!from && !to)) return;
    const TGraphXY::TDrawScope painting(*plot);
    const Common::TColor color = RingColor();
    for (const auto& [side, text] : {std::pair{from, QStringLiteral("от")},
                                     std::pair{to, QStringLiteral("до")}}) {
        if (!side) continue;
        const Common::TPointXY line[] = {{*side, plot->YMin}, {*side, plot->YMax}};
        plot->PaintCurveXY(line, 2, color, true);
        plot->SubscriptPointXY(color, text, *side, plot->YMax);
    }
    AddLegend(plot, GraphXYv02::TLegendEntry::TSymbol::Line, color, color,
              QStringLiteral("Диапазон X для расчета"));
}

void ShowTabFunOnBasis(const Common::TPointXY* points, int count) {
    if (count > 2) {
        PaintPointsXY(GraphBasis.get(), points, count, QLatin1Char('-'), MainData::TabFunColor);
        AddLegend(GraphBasis.get(), GraphXYv02::TLegendEntry::TSymbol::Marker, Common::clBlack,
                  MainData::TabFunColor, TablePointsLegend);
    }
}

void ShowAproxCurve(const Common::TPointXY* samples, int count, const QString& legend,
                    const QStringList& equation) {
    PaintCurveOn(GraphFunc.get(), samples, count, MainData::AproxColor, legend, equation);
}

void ShowAproxCurve(const Common::TPointXY* samples, int count) {
    ShowAproxCurve(samples, count, QString());
}

void ShowSpectrum(const double* amplitudes, int count, Common::TColor color,
                  const QString& legend) {
    if (!GraphSpectr || count <= 0) return;
    double max = 0.0;
    double min = 0.0;
    for (int i = 0; i < count; ++i) {
        if (amplitudes[i] > max) max = amplitudes[i];
        if (amplitudes[i] < min) min = amplitudes[i];
    }
    if (max <= min) return;  // all amplitudes zero
    // The stems stand at 0 .. count - 1 and reach from 0 to their amplitudes.
    FitOrStartAfresh(*GraphSpectr, 0.0, count - 1.0, min, max);
    // Keep a band of a tenth of the other side's height on an empty side of the axis.
    if (max == 0.0) max = std::fabs(min) * 0.1;
    if (min == 0.0) min = -0.1 * std::fabs(max);
    if (max > 0.0 && min < 0.0) {
        const double margin = (max - min) * 0.1;
        max += margin;
        min -= margin;
    }
    if (!GraphSpectr->IsScaled()) GraphSpectr->SetScaleBounds(-1.0, count, min, max);
    // A window the plot refused (its own message told why) gets no stems.
    if (!GraphSpectr->IsScaled()) return;

    const bool labelAmplitudes =
        AmplitudeLabelSelector && AmplitudeLabelSelector->currentIndex() == 1;
    const TIndexLabels indexLabels(*GraphSpectr, count);
    const TGraphXY::TDrawScope painting(*GraphSpectr);
    for (int i = 0; i < count; ++i) {
        const double a = amplitudes[i];
        GraphSpectr->PaintSegmentXY(color, i, 0.0, i, a);
        if (i == count - 1 || indexLabels.Labelled(i)) {
            GraphSpectr->SubscriptPointXYPlain(color, QString::number(i), i, 0.0, i == count - 1);
        }
        if (labelAmplitudes) GraphSpectr->SubscriptPointXY(color, Common::NumberToText(a), i, a);
    }
    AddLegend(GraphSpectr.get(), GraphXYv02::TLegendEntry::TSymbol::LineWithMarker, color, color,
              legend);
}

// ---------------------------------------------------------------------------------------------
// The series from all or from the ticked terms

void ShowBasisSeries(const Common::TPointXY* samples, int count, const QString& legend) {
    PaintCurveOn(GraphBasis.get(), samples, count, MainData::BasisColor, legend);
}

void ShowBasisSeries(const Common::TPointXY* samples, int count) {
    ShowBasisSeries(samples, count, QString());
}

void BasisItemChanged(QTreeWidgetItem* item) {
    if (item == nullptr || MainData::BasisSelection.empty()) return;
    QTreeWidget* list = item->treeWidget();
    const int position = list != nullptr ? list->indexOfTopLevelItem(item) : -1;
    const int last = static_cast<int>(MainData::BasisSelection.size()) - 1;
    if (position >= 0 && position <= last) {
        MainData::BasisSelection[static_cast<std::size_t>(position)] =
            item->checkState(0) == Qt::Checked;
    } else if (item->checkState(0) != Qt::Unchecked) {
        // A term the last run does not have cannot be ticked.
        item->setCheckState(0, Qt::Unchecked);
    }
}

// ---------------------------------------------------------------------------------------------
// The bands of a least-squares series

namespace {

// How much of the series colour the shade of each band takes.
constexpr double ConfidenceShare = 0.35;
constexpr double PredictionShare = 0.18;

const QString ConfidenceBandKey = QStringLiteral("Plots/Func/ConfidenceBand");
const QString PredictionBandKey = QStringLiteral("Plots/Func/PredictionBand");

}  // namespace

Common::TColor LightTone(Common::TColor color, double share) {
    const QColor full = Platform::ToQColor(color);
    const auto mix = [share](int channel) {
        return static_cast<int>(std::lround(255.0 - (255.0 - channel) * share));
    };
    return Common::RGBColor(mix(full.red()), mix(full.green()), mix(full.blue()));
}

void ShowAproxCurveWithBands(const Common::TPointXY* samples, int count, const QString& legend,
                             const Common::TPointXY* confidence, int confidenceCount,
                             const Common::TPointXY* prediction, int predictionCount,
                             const QStringList& equation) {
    TGraphXY* plot = GraphFunc.get();
    if (plot == nullptr || count <= 2) return;
    // The widest band sets the window, where the curve alone would: the curve lies inside it.
    const bool predicted = predictionCount >= 3;
    const Common::TPointXY* widest = predicted ? prediction : confidence;
    const int widestCount = predicted ? predictionCount : confidenceCount;
    if (widestCount >= 3) {
        FitOrStartAfresh(*plot, widest, widestCount);
        if (!plot->IsScaled()) plot->FindOptimalScale(widest, widestCount);
    }
    const TGraphXY::TDrawScope painting(*plot);
    ShowAproxCurve(samples, count, legend, equation);
    ShowAproxBands(confidence, confidenceCount, prediction, predictionCount);
}

void ShowAproxBands(const Common::TPointXY* confidence, int confidenceCount,
                    const Common::TPointXY* prediction, int predictionCount) {
    TGraphXY* plot = GraphFunc.get();
    if (plot == nullptr || !plot->IsScaled()) return;
    // One painting for both; the wider band first, so that the other shows on it.
    const TGraphXY::TDrawScope painting(*plot);
    const Common::TColor predictionShade = LightTone(MainData::AproxColor, PredictionShare);
    const Common::TColor confidenceShade = LightTone(MainData::AproxColor, ConfidenceShare);
    if (predictionCount >= 3) {
        plot->PaintBandXY(prediction, predictionCount, predictionShade);
        AddLegend(plot, GraphXYv02::TLegendEntry::TSymbol::Band, predictionShade, predictionShade,
                  PredictionBandLegend);
    }
    if (confidenceCount >= 3) {
        plot->PaintBandXY(confidence, confidenceCount, confidenceShade);
        AddLegend(plot, GraphXYv02::TLegendEntry::TSymbol::Band, confidenceShade, confidenceShade,
                  ConfidenceBandLegend);
    }
}

TBandChoice ChosenBands() {
    TBandChoice choice;
    choice.Confidence = ConfidenceBandBox && ConfidenceBandBox->isChecked();
    choice.Prediction = PredictionBandBox && PredictionBandBox->isChecked();
    return choice;
}

void BindBandControls(QAction* confidence, QAction* prediction) {
    ConfidenceBandBox = confidence;
    PredictionBandBox = prediction;
    QSettings& settings = Platform::Settings();
    for (const auto& [box, key] : {std::pair{confidence, ConfidenceBandKey},
                                   std::pair{prediction, PredictionBandKey}}) {
        if (box == nullptr) continue;
        const QSignalBlocker quiet(box);
        box->setChecked(settings.value(key, false).toBool());
    }
}

void BandChoiceChanged() {
    QSettings& settings = Platform::Settings();
    if (ConfidenceBandBox) settings.setValue(ConfidenceBandKey, ConfidenceBandBox->isChecked());
    if (PredictionBandBox) settings.setValue(PredictionBandKey, PredictionBandBox->isChecked());
}

// ---------------------------------------------------------------------------------------------
// The residuals

namespace {

// How much of the series colour the dashed lines at +-1 and +-2 take: the outer ones, beyond
// which a residual stands out, the stronger.
constexpr double OneSigmaShare = 0.55;
constexpr double TwoSigmaShare = 0.85;
// The window of normalised residuals reaches at least this far to either side: the lines at
// +-2 stand inside it, off the grid lines.
constexpr double NormalisedReach = 2.25;

void DrawResiduals(const TResidualDrawing& drawing) {
    TGraphXY* plot = GraphResid.get();
    if (plot == nullptr) return;
    // Normalised residuals and plain ones are not drawn on one scale.
    if (drawing.Normalised != ResidShowsNormalised) {
        plot->ClearGraph();
        ResidShowsNormalised = drawing.Normalised;
        plot->SetCaption(drawing.Normalised ? NormalisedTitle : ResidualsTitle);
        ApplyResidualReportControls();
    }
    const std::vector<Common::TPointXY>& residuals = drawing.Residuals;
    const int count = static_cast<int>(residuals.size());
    const double first = residuals.front().X;
    const double last = residuals.back().X;
    // The lines beside the zero line: at +-2s, or at +-1 and +-2 for r/sigma; the outer ones
    // count with the points for the plot's scale.
    struct TLevel {
        double Value;
        Common::TColor Color;
        bool Dashed;
    };
    const Common::TColor color = drawing.Color;
    std::vector<TLevel> levels;
    if (drawing.Normalised) {
        const Common::TColor one = LightTone(color, OneSigmaShare);
        const Common::TColor two = LightTone(color, TwoSigmaShare);
        levels = {{1, one, true}, {-1, one, true}, {2, two, true}, {-2, two, true}};
    } else if (drawing.S) {
        const Common::TColor tone = LightTone(color, ConfidenceShare);
        levels = {{2 * *drawing.S, tone, false}, {-2 * *drawing.S, tone, false}};
    }
    std::vector<Common::TPointXY> extent = residuals;
    extent.insert(extent.end(), drawing.LeftOut.begin(), drawing.LeftOut.end());
    for (const TLevel& level : levels) extent.push_back({first, level.Value});
    if (drawing.Normalised) {
        extent.insert(extent.end(), {{first, NormalisedReach}, {first, -NormalisedReach}});
    }
    FitOrStartAfresh(*plot, extent.data(), static_cast<int>(extent.size()));
    if (!plot->IsScaled()) plot->FindOptimalScale(extent.data(), static_cast<int>(extent.size()));
    if (!plot->IsScaled()) return;

    const TGraphXY::TDrawScope painting(*plot);
    const Common::TPointXY zero[] = {{first, 0.0}, {last, 0.0}};
    plot->PaintCurveXY(zero, 2, Common::clBlack, true);
    for (const TLevel& level : levels) {
        const Common::TPointXY line[] = {{first, level.Value}, {last, level.Value}};
        plot->PaintCurveXY(line, 2, level.Color, true, level.Dashed);
    }
    plot->PaintCurveXY(residuals.data(), count, color, true);
    for (const Common::TPointXY& residual : residuals) {
        plot->PaintPointXY(color, color, residual.X, residual.Y, MarkerRadius);
    }
    for (const Common::TPointXY& residual : drawing.LeftOut) {
        plot->PaintPointXY(RingColor(), HollowFill, residual.X, residual.Y, MarkerRadius);
    }
    PaintAgain(plot, drawing.Again, drawing.AgainLeftOut, color, color);
    if (drawing.Legend.isEmpty()) return;
    using TSymbol = GraphXYv02::TLegendEntry::TSymbol;
    AddLegend(plot, TSymbol::LineWithMarker, color, color,
              (drawing.Normalised ? NormalisedResidualsTitle : QStringLiteral("Остатки")) +
                  QStringLiteral(": ") + drawing.Legend);
    if (drawing.Normalised) {
        AddLegend(plot, TSymbol::DashedLine, levels[0].Color, levels[0].Color,
                  QStringLiteral("r/σ = ±1"));
        AddLegend(plot, TSymbol::DashedLine, levels[2].Color, levels[2].Color,
                  QStringLiteral("r/σ = ±2"));
    } else if (drawing.S) {
        AddLegend(plot, TSymbol::Line, levels[0].Color, levels[0].Color,
                  QStringLiteral("±2s, s = ") + Common::NumberToShortText(*drawing.S, 3));
    }
    if (!drawing.LeftOut.empty()) {
        AddLegend(plot, GraphXYv02::TLegendEntry::TSymbol::Marker, RingColor(), HollowFill,
                  LeftOutLegend);
    }
}

}  // namespace

const QString NormalisedResidualsTitle = QStringLiteral("Нормированные остатки r/σ");

void ShowResiduals(const Common::TPointXY* residuals, int count, std::optional<double> s,
                   const QString& legend, std::vector<Common::TPointXY> leftOut,
                   bool normalised) {
    if (!GraphResid || residuals == nullptr || count <= 2) return;
    PendingResiduals.push_back({std::vector<Common::TPointXY>(residuals, residuals + count), s,
                                legend, MainData::AproxColor, std::move(leftOut), normalised, {}, {}});
    const bool shown = ResidPanel && ResidPanel->isVisible();
    if (shown || PendingResiduals.size() > MostPendingResiduals) {
        // In their order: each may start the plot afresh.
        const std::size_t drawn = shown ? PendingResiduals.size() : 1;
        for (std::size_t i = 0; i < drawn; ++i) DrawResiduals(PendingResiduals[i]);
        PendingResiduals.erase(PendingResiduals.begin(),
                               PendingResiduals.begin() + static_cast<std::ptrdiff_t>(drawn));
    }
}

bool ResidualsNormalised() {
    return PendingResiduals.empty() ? ResidShowsNormalised : PendingResiduals.back().Normalised;
}

void DrawPendingResiduals() {
    std::vector<TResidualDrawing> pending;
    pending.swap(PendingResiduals);
    for (const TResidualDrawing& drawing : pending) DrawResiduals(drawing);
}

// ---------------------------------------------------------------------------------------------
// Clearing

void ClearFuncGraph() {
    ClearPlot(GraphFunc);
}
void ClearSpectrGraph() {
    ClearPlot(GraphSpectr);
}
void ClearBasisGraph() {
    ClearPlot(GraphBasis);
}
void ClearResidGraph() {
    PendingResiduals.clear();
    ClearPlot(GraphResid);
}

void ClearAllGraphs() {
    ClearFuncGraph();
    ClearSpectrGraph();
    ClearBasisGraph();
    ClearResidGraph();
}

// ---------------------------------------------------------------------------------------------
// Saving

namespace {

using GraphXYv02::TPictureFormat;

struct TSaveFormat {
    const char* Extension;  // in lower case, with its dot
    TPictureFormat Format;
};

// The save dialog's filter, the JPEG pictures first, and the format of each of its entries.
const QString SaveFilter = QStringLiteral(
    "Graphics files (*.jpg)|*.jpg|PNG files (*.png)|*.png|SVG files (*.svg)|*.svg|PDF files "
    "(*.pdf)|*.pdf|Bitmap files (*.bmp)|*.bmp");
const TSaveFormat FilterFormats[] = {{".jpg", TPictureFormat::Jpeg},
                                     {".png", TPictureFormat::Png},
                                     {".svg", TPictureFormat::Svg},
                                     {".pdf", TPictureFormat::Pdf},
                                     {".bmp", TPictureFormat::Bitmap}};
// The extensions a chosen name may end with, in any case.
const TSaveFormat NameFormats[] = {
    {".jpg", TPictureFormat::Jpeg}, {".jpeg", TPictureFormat::Jpeg},
    {".png", TPictureFormat::Png},  {".svg", TPictureFormat::Svg},
    {".pdf", TPictureFormat::Pdf},  {".bmp", TPictureFormat::Bitmap}};

// The resolution a PNG picture was last saved at, and the size of the last figure, kept between
// sessions.
const QString PngResolutionKey = QStringLiteral("Plots/PngResolution");
constexpr int DefaultPngResolution = 300;
const QString FigureWidthKey = QStringLiteral("Plots/FigureWidth");
const QString FigureHeightKey = QStringLiteral("Plots/FigureHeight");
const QString FigureAsShownKey = QStringLiteral("Plots/FigureAsShown");

TGraphXY* PlotOf(QChar viewLetter) {
    switch (viewLetter.toUpper().unicode()) {
        case u'F':
            return GraphFunc.get();
        case u'S':
            return GraphSpectr.get();
        case u'V':
            return GraphBasis.get();
        case u'R':
            // What the plot will show is what is saved or laid out.
            DrawPendingResiduals();
            return GraphResid.get();
        default:
            return nullptr;
    }
}

// The format of a file name by its extension, which is written in lower case.
std::optional<TSaveFormat> FormatOfName(QString& name) {
    for (const TSaveFormat& format : NameFormats) {
        const QString extension = QLatin1String(format.Extension);
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            name = name.left(name.size() - extension.size()) + extension;
            return format;
        }
    }
    return std::nullopt;
}

}  // namespace

void SaveGraphDialog(QChar viewLetter, Platform::TFileDialog& saveDialog) {
    saveDialog.Title = QStringLiteral("СОХРАНИТЬ КАК ...");
    saveDialog.Filter = SaveFilter;
    saveDialog.Kind = Platform::TFileKind::Picture;
    // The table's name is proposed (the last name given when the table has no file yet) with
    // the extension of the filter.
    const QString named = MainData::TabFunFileName.isEmpty() ? saveDialog.FileName
                                                             : MainData::TabFunFileName;
    const QString base = QFileInfo(Platform::ExtractFileName(named)).completeBaseName();
    saveDialog.FileName =
        base.isEmpty() ? QString()
                       : base + Platform::FilterExtension(SaveFilter, saveDialog.FilterIndex);
    if (!Platform::ExecuteFileDialog(saveDialog)) return;

    // The format follows the name's extension; a name without one of them gets the chosen
    // filter's.
    QString name = Common::TrimText(saveDialog.FileName);
    std::optional<TSaveFormat> format = FormatOfName(name);
    if (!format) {
        const int entry = std::clamp(saveDialog.FilterIndex, 1, int(std::size(FilterFormats)));
        format = FilterFormats[entry - 1];
        name += QLatin1String(format->Extension);
    }
    // A name of nothing but an extension gives no file.
    if (Platform::ExtractFileName(name).startsWith(QLatin1Char('.'))) return;
    if (!Platform::MayOverwrite(name)) return;

    if (format->Format == TPictureFormat::Jpeg || format->Format == TPictureFormat::Bitmap) {
        SaveGraphAs(viewLetter, name, format->Format, GraphXYv02::ScreenDpi);
        return;
    }
    QSettings& settings = Platform::Settings();
    const Platform::TFigureSize start;
    Platform::TFigureSize size{
        QSizeF(settings.value(FigureWidthKey, start.Centimetres.width()).toDouble(),
               settings.value(FigureHeightKey, start.Centimetres.height()).toDouble()),
        settings.value(PngResolutionKey, DefaultPngResolution).toInt(),
        settings.value(FigureAsShownKey, false).toBool()};
    const bool png = format->Format == TPictureFormat::Png;
    const TGraphXY* plot = PlotOf(viewLetter);
    if (!Platform::AskFigureSize(size, png, plot ? plot->PictureSize() : QSize())) return;
    settings.setValue(FigureWidthKey, size.Centimetres.width());
    settings.setValue(FigureHeightKey, size.Centimetres.height());
    settings.setValue(FigureAsShownKey, size.AsShown);
    if (png) settings.setValue(PngResolutionKey, size.Dpi);
    SaveGraphAs(viewLetter, name, format->Format, png ? size.Dpi : GraphXYv02::ScreenDpi,
                size.AsShown ? QSizeF() : size.Centimetres);
}

void SaveGraphAsJPEG(QChar viewLetter, const QString& fileName) {
    if (TGraphXY* plot = PlotOf(viewLetter)) plot->SaveToImageFile(fileName, QLatin1Char('J'));
}

void SaveGraphAs(QChar viewLetter, const QString& fileName, GraphXYv02::TPictureFormat format,
                 int dpi, QSizeF centimetres) {
    if (TGraphXY* plot = PlotOf(viewLetter)) plot->SavePicture(fileName, format, dpi, centimetres);
}

std::optional<GraphXYv02::TPictureFormat> PictureFormatOfName(const QString& fileName) {
    QString name = fileName;
    const std::optional<TSaveFormat> format = FormatOfName(name);
    if (!format) return std::nullopt;
    return format->Format;
}

// ---------------------------------------------------------------------------------------------
// The report layout

namespace {

// What each plot page keeps between sessions, under Plots/<the plot's name>/.
struct TReportPage {
    QChar Letter;
    const char* Name;
    const char* XTitle;  // the axis titles at first
    const char* YTitle;
    TReportControls Controls;
};

TReportPage ReportPages[] = {
    {u'F', "Func", "X", "Y", {}},
    {u'S', "Spectr", "Индекс", "Амплитуда", {}},
    {u'V', "Basis", "X", "Y", {}},
    {u'R', "Resid", "X", "Y - F(X)", {}},
};
// The Y title of the residual page's figure while it shows r/sigma and the title box holds the
// one it starts with.
const QString NormalisedYTitle = QStringLiteral("r/σ = (Y - F(X))/σ");

// The table's description, every figure's title.
QString FigureTitle;

void ForgetReportControls() {
    for (TReportPage& page : ReportPages) page.Controls = {};
}

TReportPage* ReportPageOf(QChar viewLetter) {
    for (TReportPage& page : ReportPages) {
        if (page.Letter == viewLetter.toUpper()) return &page;
    }
    return nullptr;
}

QString ReportKey(const TReportPage& page, const char* what) {
    return QStringLiteral("Plots/") + QLatin1String(page.Name) + QLatin1Char('/') +
           QLatin1String(what);
}

// The layout the page's controls show; none without them.
std::optional<GraphXYv02::TReportLayout> LayoutOf(const TReportPage& page) {
    const TReportControls& controls = page.Controls;
    if (controls.LayoutBox == nullptr) return std::nullopt;
    GraphXYv02::TReportLayout layout;
    layout.On = controls.LayoutBox->isChecked();
    layout.Equation = controls.EquationBox != nullptr && controls.EquationBox->isChecked();
    layout.Title = FigureTitle;
    if (controls.XTitleBox != nullptr) layout.XTitle = controls.XTitleBox->text();
    if (controls.YTitleBox != nullptr) layout.YTitle = controls.YTitleBox->text();
    if (page.Letter == u'R' && ResidShowsNormalised &&
        layout.YTitle == QString::fromUtf8(page.YTitle)) {
        layout.YTitle = NormalisedYTitle;
    }
    return layout;
}

// The layout the page's controls show, on its plot; the title boxes follow the description.
void ApplyReportControls(const TReportPage& page) {
    // The plot first: the residuals it draws then may change the title its figure takes.
    TGraphXY* plot = PlotOf(page.Letter);
    const std::optional<GraphXYv02::TReportLayout> layout = LayoutOf(page);
    if (!layout) return;
    if (page.Controls.Fields != nullptr) page.Controls.Fields->setVisible(layout->On);
    if (plot != nullptr) plot->SetReportLayout(*layout);
}

void ApplyResidualReportControls() {
    // Straight onto the plot: its residuals are being drawn.
    const TReportPage* page = ReportPageOf(u'R');
    const std::optional<GraphXYv02::TReportLayout> layout =
        page != nullptr ? LayoutOf(*page) : std::nullopt;
    if (layout && GraphResid) GraphResid->SetReportLayout(*layout);
}

}  // namespace

void BindReportControls(QChar viewLetter, const TReportControls& controls) {
    TReportPage* page = ReportPageOf(viewLetter);
    if (page == nullptr) return;
    page->Controls = controls;
    QSettings& settings = Platform::Settings();
    if (controls.LayoutBox != nullptr) {
        const QSignalBlocker quiet(controls.LayoutBox);
        controls.LayoutBox->setChecked(settings.value(ReportKey(*page, "ReportLayout"), false).toBool());
    }
    if (controls.EquationBox != nullptr) {
        const QSignalBlocker quiet(controls.EquationBox);
        controls.EquationBox->setChecked(
            settings.value(ReportKey(*page, "LegendEquation"), false).toBool());
    }
    if (controls.XTitleBox != nullptr) {
        controls.XTitleBox->setText(
            settings.value(ReportKey(*page, "XTitle"), QString::fromUtf8(page->XTitle)).toString());
    }
    if (controls.YTitleBox != nullptr) {
        controls.YTitleBox->setText(
            settings.value(ReportKey(*page, "YTitle"), QString::fromUtf8(page->YTitle)).toString());
    }
    if (controls.TitleBox != nullptr) {
        controls.TitleBox->setText(FigureTitle);
        controls.TitleBox->setCursorPosition(0);
    }
    ApplyReportControls(*page);
}

void ReportControlsChanged(QChar viewLetter) {
    const TReportPage* page = ReportPageOf(viewLetter);
    if (page == nullptr || page->Controls.LayoutBox == nullptr) return;
    const TReportControls& controls = page->Controls;
    QSettings& settings = Platform::Settings();
    settings.setValue(ReportKey(*page, "ReportLayout"), controls.LayoutBox->isChecked());
    if (controls.EquationBox != nullptr) {
        settings.setValue(ReportKey(*page, "LegendEquation"), controls.EquationBox->isChecked());
    }
    if (controls.XTitleBox != nullptr) {
        settings.setValue(ReportKey(*page, "XTitle"), controls.XTitleBox->text());
    }
    if (controls.YTitleBox != nullptr) {
        settings.setValue(ReportKey(*page, "YTitle"), controls.YTitleBox->text());
    }
    ApplyReportControls(*page);
}

void ShowFigureTitle(const QString& description) {
    FigureTitle = description;
    for (const TReportPage& page : ReportPages) {
        QLineEdit* box = page.Controls.TitleBox;
        if (box != nullptr && box->text() != description) {
            box->setText(description);
            // Shown from its beginning, unless the user is typing it there.
            if (!box->hasFocus()) box->setCursorPosition(0);
        }
        ApplyReportControls(page);
    }
}

void UseReportLayout(QChar viewLetter, const GraphXYv02::TReportLayout& layout) {
    if (TGraphXY* plot = PlotOf(viewLetter)) plot->SetReportLayout(layout);
}

}  // namespace ShowGraph01
