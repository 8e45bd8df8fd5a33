// Measurement uncertainties on the plots: the error bars ±σ of the table's points on the series
// page (on the screen, in the report layout and in a saved drawing; --plot in BatchSigmaTest),
// the normalised residuals r/σ of a run with σ weights on the residual page, and the column χ²/ν
// of "Подбор индекса" with σ weights.
//
// With TABLIX_SCREENSHOT_DIR set (run under a display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb)
// a lab table's series page with its error bars and its normalised residuals are saved there.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "SvgDrawing.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/AprroxCentr01.h"
#include "app/FitPointsView.h"
#include "app/IndexExplorerDialog01.h"
#include "common/NumberText.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using TestSupport::CapsAt;
using TestSupport::ReadSvg;
using TestSupport::TSvgDrawing;
using TestSupport::TSvgLine;
using TestSupport::TSvgText;
using TestSupport::U;

// ---------------------------------------------------------------------------------------------
// A saved drawing

// The upright lines of a colour at the columns, inside the frame (not its ticks). The drawing
// holds its numbers to 6 digits.
std::vector<TSvgLine> BarsAt(const TSvgDrawing& svg, const QString& colour, const QRectF& frame,
                             const std::vector<double>& columns) {
    std::vector<TSvgLine> bars;
    for (const TSvgLine& line : svg.Lines) {
        if (!line.Upright() || line.Colour != colour) continue;
        if (line.Top() >= frame.bottom() - 0.01 || line.Bottom() <= frame.top() + 0.01) continue;
        if (std::any_of(columns.begin(), columns.end(),
                        [&](double x) { return std::fabs(line.A.x() - x) < 0.01; })) {
            bars.push_back(line);
        }
    }
    return bars;
}

// The linear map from values to the drawing's units that a figure's ticks give: each tick is a
// short black line outside the frame, its label a number beside it; the n-th tick from the low
// end has the n-th label.
struct TAxisMap {
    double Offset = 0;
    double Scale = 0;
    double operator()(double value) const { return Offset + Scale * value; }
};

std::pair<TAxisMap, TAxisMap> AxisMapsOf(const TSvgDrawing& svg, const QRectF& frame) {
    std::vector<double> xTicks;  // columns
    std::vector<double> yTicks;  // rows
    for (const TSvgLine& line : svg.Lines) {
        if (line.Colour != QLatin1String("#000000")) continue;
        if (line.Upright() && line.Top() >= frame.bottom() - 0.01) xTicks.push_back(line.A.x());
        if (line.Level() && std::max(line.A.x(), line.B.x()) <= frame.left() + 0.01) {
            yTicks.push_back(line.A.y());
        }
    }
    const TestSupport::TTickLabels labels = TestSupport::TickLabelsOf(svg);
    std::sort(xTicks.begin(), xTicks.end());
    std::sort(yTicks.begin(), yTicks.end(), std::greater<>());  // the lowest value lowest
    const auto mapOf = [](const std::vector<double>& places, const std::vector<double>& values) {
        EXPECT_GE(places.size(), 2u);
        EXPECT_EQ(places.size(), values.size());
        TAxisMap map;
        if (places.size() < 2 || places.size() != values.size()) return map;
        map.Scale = (places.back() - places.front()) / (values.back() - values.front());
        map.Offset = places.front() - map.Scale * values.front();
        return map;
    };
    return {mapOf(xTicks, labels.X), mapOf(yTicks, labels.Y)};
}

// ---------------------------------------------------------------------------------------------
// Through the window

// Five measurements; point 2 has no σ, point 3 is left out of the fit.
const std::vector<TPointXY> Measured = {{1, 2}, {2, 4.1}, {3, 5.2}, {4, 8.5}, {5, 9.8}};
const PointSigma01::TSigmas MeasuredSigma = {0.5, 1.0, std::nullopt, 0.8, 1.5};

const QString Black = QStringLiteral("#000000");
// The ring of a point left out on the white table colour, and its bar.
const QString Grey = QStringLiteral("#808080");

class ErrorBarsTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        Platform::Settings().remove(QStringLiteral("Plots"));
        TWindowTest::SetUp();
    }
    void TearDown() override {
        AprroxCentr01::SetChosenRunOptions({});
        Platform::Script::SetFormHook(nullptr);
        TWindowTest::TearDown();
        Platform::Settings().remove(QStringLiteral("Plots"));
    }

    void SetMeasured(const std::vector<TPointXY>& table, const PointSigma01::TSigmas& sigmas,
                     std::vector<char> excluded) {
        MainData::TabFunSigma = sigmas;
        MainData::TabFunExcluded = std::move(excluded);
        SetTable(table);
    }
    void Choose(const char* box, int item) {
        auto* list = Find<QComboBox>(box);
        list->setCurrentIndex(item);
        Q_EMIT list->activated(item);
    }
    void Run(int index, LeastSquares01::TWeights weights) {
        AprroxCentr01::SetChosenRunOptions({weights, {}});
        Choose("CBoxAproxSelect", 0);
        Find<QLineEdit>("EdAproxMaxInd")->setText(QString::number(index));
        Find<QPushButton>("BtnRunAprox")->click();
    }
    // "Исходные точки" on a cleared series page.
    void ShowPoints() {
        Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheetSeries"));
        ShowGraph01::ClearFuncGraph();
        Find<QPushButton>("BtnShowTFunc")->click();
    }
    // Saves a page's plot through its save button as the screen shows it.
    QString SaveThroughPage(const char* button, const QString& name) {
        const QString path = TempPath(name);
        Platform::Script::QueueFileName(path);
        Platform::Script::SetFormHook([](QDialog& form) {
            form.findChild<QAbstractButton*>(QStringLiteral("CheckAsShown"))->setChecked(true);
            form.accept();
        });
        Find<QPushButton>(button)->click();
        Platform::Script::SetFormHook({});
        return path;
    }
};

// In the report layout the ticks give the map from values to the drawing: each point with a σ
// has its bar from Y - σ to Y + σ there with a cap at both ends, black in the fit and grey where
// the point is left out; the point without σ has none, and the window holds every bar's ends.
TEST_F(ErrorBarsTest, ASavedFigureHasEachBarWhereTheTicksPutYMinusToYPlusSigma) {
    SetMeasured(Measured, MeasuredSigma, {0, 0, 0, 1, 0});
    Find<QCheckBox>("ChBoxReportFunc")->setChecked(true);
    ShowPoints();
    EXPECT_TRUE(Platform::Script::Messages().empty());
    const TSvgDrawing svg = ReadSvg(SaveThroughPage("BtnSaveFuncAsJPEG", QStringLiteral("bars.svg")));
    ASSERT_EQ(svg.Frames.size(), 1u);
    const QRectF frame = svg.Frames[0];
    const auto [xMap, yMap] = AxisMapsOf(svg, frame);

    std::vector<double> columns;
    for (const TPointXY& point : Measured) columns.push_back(xMap(point.X));
    const std::vector<TSvgLine> black = BarsAt(svg, Black, frame, columns);
    const std::vector<TSvgLine> grey = BarsAt(svg, Grey, frame, columns);
    EXPECT_EQ(black.size(), 3u);
    EXPECT_EQ(grey.size(), 1u);
    // The caps reach 3 points (4 units of 1/96 inch) to either side.
    const double cap = 4;
    for (std::size_t i = 0; i < Measured.size(); ++i) {
        SCOPED_TRACE(i);
        const double column = xMap(Measured[i].X);
        const auto& bars = i == 3 ? grey : black;
        const auto at = std::find_if(bars.begin(), bars.end(), [&](const TSvgLine& line) {
            return std::fabs(line.A.x() - column) < 0.01;
        });
        if (!MeasuredSigma[i]) {
            EXPECT_EQ(at, bars.end());
            continue;
        }
        ASSERT_NE(at, bars.end());
        const double sigma = *MeasuredSigma[i];
        // The higher value has the smaller row.
        EXPECT_NEAR(at->Top(), yMap(Measured[i].Y + sigma), 0.01);
        EXPECT_NEAR(at->Bottom(), yMap(Measured[i].Y - sigma), 0.01);
        EXPECT_TRUE(frame.contains(QPointF(column, at->Top())));
        EXPECT_TRUE(frame.contains(QPointF(column, at->Bottom())));
        const QString colour = i == 3 ? Grey : Black;
        EXPECT_EQ(CapsAt(svg, colour, QPointF(column, at->Top()), cap), 1);
        EXPECT_EQ(CapsAt(svg, colour, QPointF(column, at->Bottom()), cap), 1);
    }
    // The legend names the bars.
    EXPECT_TRUE(std::any_of(svg.Texts.begin(), svg.Texts.end(),
                            [](const TSvgText& t) { return t.Text.startsWith(U("Погрешность ±")); }));
}

// On the screen (a drawing saved as it shows) each bar stands centred on its marker, half as
// long as σ times the same scale for every point, inside the picture; a table without σ has
// no bars.
TEST_F(ErrorBarsTest, OnTheScreenEachBarIsCentredOnItsMarkerAndScaledBySigma) {
    SetMeasured(Measured, MeasuredSigma, {});
    ShowPoints();
    const TSvgDrawing svg = ReadSvg(SaveThroughPage("BtnSaveFuncAsJPEG", QStringLiteral("plain.svg")));
    const GraphXYv02::TGraphXY& plot = *ShowGraph01::GraphFunc;
    const QRectF picture(QPointF(0, 0), QSizeF(plot.PictureSize()));
    ASSERT_EQ(svg.Circles.size(), Measured.size());
    std::vector<TSvgLine> bars;
    for (const TSvgLine& line : svg.Lines) {
        if (line.Upright() && line.Colour == Black && line.Bottom() - line.Top() < picture.height() - 1)
            bars.push_back(line);
    }
    ASSERT_EQ(bars.size(), 4u);
    std::optional<double> scale;
    for (std::size_t i = 0; i < Measured.size(); ++i) {
        SCOPED_TRACE(i);
        const QPointF marker = svg.Circles[i].Centre;
        const auto at = std::find_if(bars.begin(), bars.end(), [&](const TSvgLine& line) {
            return std::fabs(line.A.x() - marker.x()) < 0.01;
        });
        if (!MeasuredSigma[i]) {
            EXPECT_EQ(at, bars.end());
            continue;
        }
        ASSERT_NE(at, bars.end());
        EXPECT_NEAR((at->Top() + at->Bottom()) / 2, marker.y(), 0.01);
        const double perSigma = (at->Bottom() - at->Top()) / (2 * *MeasuredSigma[i]);
        if (!scale) scale = perSigma;
        EXPECT_NEAR(perSigma, *scale, 0.01);
        EXPECT_TRUE(picture.contains(QPointF(marker.x(), at->Top())));
        EXPECT_TRUE(picture.contains(QPointF(marker.x(), at->Bottom())));
        EXPECT_EQ(CapsAt(svg, Black, QPointF(marker.x(), at->Top()), 3), 1);
    }
    // The lowest bar's end and the highest one's lie on the plot area's edges (8 pixels in).
    const auto highest = std::min_element(bars.begin(), bars.end(), [](const auto& a, const auto& b) {
        return a.Top() < b.Top();
    });
    EXPECT_NEAR(highest->Top(), 8, 0.01);

    // The screen's picture itself: point 1's bar runs through its column from Y - σ to Y + σ
    // (its white marker over the middle), each end with a cap 7 pixels across, black on the
    // grey plot.
    const QImage image = plot.Picture();
    const double ratio = image.devicePixelRatio();
    const auto black = [&](int column, int row) {
        return QColor(image.pixel(static_cast<int>(column * ratio), static_cast<int>(row * ratio))) ==
               QColor(Qt::black);
    };
    const int column = plot.XToPixel(Measured[1].X);
    const int top = plot.YToPixel(Measured[1].Y + 1.0);
    const int bottom = plot.YToPixel(Measured[1].Y - 1.0);
    const int centre = plot.YToPixel(Measured[1].Y);
    for (int row = top; row <= bottom; ++row) {
        if (std::abs(row - centre) <= 1) continue;
        EXPECT_TRUE(black(column, row)) << row;
    }
    for (const int row : {top, bottom}) {
        for (int c = column - 3; c <= column + 3; ++c) EXPECT_TRUE(black(c, row)) << c << " " << row;
        EXPECT_FALSE(black(column - 5, row));
        EXPECT_FALSE(black(column + 5, row));
    }
    EXPECT_FALSE(black(column, top - 2));
    EXPECT_FALSE(black(column, bottom + 2));

    // No bars without σ; none for a σ whose bar would leave the double range (the points are
    // drawn all the same, and nothing is said).
    using TKind = GraphXYv02::TGraphXY::TDrawn::TKind;
    const auto barCount = [&plot] {
        std::size_t count = 0;
        for (const auto& drawn : plot.Record()) {
            if (drawn.Kind == TKind::ErrorBars) count += drawn.Count;
        }
        return count;
    };
    SetMeasured(Measured, {}, {});
    ShowPoints();
    EXPECT_EQ(barCount(), 0u);
    SetMeasured(Measured, {1e308, 0.5}, {});
    ShowPoints();
    EXPECT_EQ(barCount(), 1u);
    EXPECT_TRUE(plot.IsScaled());
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

// The line through (0, 0), (1, 1), (2, 0), (3, 1) with σ 0,5, 0,5, 1, 1 (weights 4, 4, 1, 1):
// Σw = 10, Σwx = 9, Σwx² = 17, Σwy = 5, Σwxy = 7 give b = (70 - 45)/89 = 25/89 and
// a = (5 - 9b)/10 = 22/89; the residuals -22/89, 42/89, -72/89, -8/89 over σ are r/σ = -44/89,
// 84/89, -72/89, -8/89. Point 4, (4, 3) with σ 2, is left out: r = 3 - 122/89 = 145/89, r/σ =
// 145/178. Point 5, left out without σ, has no r/σ.
const std::vector<TPointXY> Line = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 3}, {5, 0}};
const PointSigma01::TSigmas LineSigma = {0.5, 0.5, 1.0, 1.0, 2.0, std::nullopt};
const double LineRSigma[] = {-44.0 / 89, 84.0 / 89, -72.0 / 89, -8.0 / 89};

// The curves of the residual plot: each its points.
std::vector<std::vector<TPointXY>> CurvesOf(const GraphXYv02::TGraphXY& plot, bool dashed) {
    using TKind = GraphXYv02::TGraphXY::TDrawn::TKind;
    std::vector<std::vector<TPointXY>> curves;
    for (const auto& drawn : plot.Record()) {
        if (drawn.Kind != TKind::Curve || drawn.Dashed != dashed) continue;
        const auto first = plot.RecordPoints().begin() + static_cast<std::ptrdiff_t>(drawn.First);
        curves.emplace_back(first, first + static_cast<std::ptrdiff_t>(drawn.Count));
    }
    return curves;
}

TEST_F(ErrorBarsTest, WithSigmaWeightsTheResidualPageShowsRSigmaWithLinesAtOneAndTwo) {
    SetMeasured(Line, LineSigma, {0, 0, 0, 0, 1, 1});
    Run(1, LeastSquares01::TWeights::Sigma);
    ASSERT_TRUE(Platform::Script::Messages().empty());
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheetResid"));
    const GraphXYv02::TGraphXY& plot = *ShowGraph01::GraphResid;
    EXPECT_TRUE(ShowGraph01::ResidualsNormalised());
    EXPECT_TRUE(plot.TitleLabel->text().startsWith(U("Нормированные остатки r/σ")));

    // The dashed lines at +1, -1, +2, -2 across the table's X range.
    const auto dashed = CurvesOf(plot, true);
    ASSERT_EQ(dashed.size(), 4u);
    const double levels[] = {1, -1, 2, -2};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(dashed[k][0].Y, levels[k]);
        EXPECT_EQ(dashed[k][1].Y, levels[k]);
        EXPECT_EQ(dashed[k][0].X, 0.0);
        EXPECT_EQ(dashed[k][1].X, 3.0);
    }
    // The zero line, then r/σ at the points in the fit.
    const auto solid = CurvesOf(plot, false);
    ASSERT_EQ(solid.size(), 2u);
    ASSERT_EQ(solid[1].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(solid[1][i].X, Line[i].X);
        EXPECT_NEAR(solid[1][i].Y, LineRSigma[i], 1e-15) << i;
    }
    // The point left out with a σ: a ring at its r/σ; the one without σ: nothing.
    using TKind = GraphXYv02::TGraphXY::TDrawn::TKind;
    std::vector<TPointXY> rings;
    for (const auto& drawn : plot.Record()) {
        if (drawn.Kind == TKind::Point && drawn.Fill == 0x00FFFFFF) rings.push_back({drawn.X1, drawn.Y1});
    }
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].X, 4.0);
    EXPECT_NEAR(rings[0].Y, 145.0 / 178, 1e-15);
    QStringList legend;
    for (const auto& entry : plot.Legend()) legend.append(entry.Text);
    EXPECT_TRUE(legend.contains(U("r/σ = ±1")));
    EXPECT_TRUE(legend.contains(U("r/σ = ±2")));
    EXPECT_TRUE(legend[0].startsWith(U("Нормированные остатки r/σ: "))) << legend[0].toStdString();
    // The figure's Y title the page starts with tells r/σ.
    Find<QCheckBox>("ChBoxReportResid")->setChecked(true);
    EXPECT_EQ(plot.ReportLayout().YTitle, U("r/σ = (Y - F(X))/σ"));
    Find<QCheckBox>("ChBoxReportResid")->setChecked(false);
    // A click on point 1's r/σ takes it out of the fit.
    EXPECT_EQ(FitPointsView::PointAt(plot, FitPointsView::TPlotKind::Residuals,
                                     QPoint(plot.XToPixel(1), plot.YToPixel(84.0 / 89))),
              std::vector<int>{1});

    // With other weights the page is as before: Y - F(X) with the lines at +-2s, no dashes.
    Run(1, LeastSquares01::TWeights::Equal);
    EXPECT_FALSE(ShowGraph01::ResidualsNormalised());
    EXPECT_TRUE(CurvesOf(plot, true).empty());
    EXPECT_TRUE(plot.TitleLabel->text().startsWith(U("Остатки Y - F(X)")));
    EXPECT_EQ(plot.ReportLayout().YTitle, U("Y - F(X)"));
    const auto plain = CurvesOf(plot, false);
    ASSERT_EQ(plain.size(), 4u);  // zero, +2s, -2s, the residuals
    EXPECT_EQ(plain[3].size(), 4u);
}

// "Подбор индекса" with σ weights adds the column χ²/ν: for the four points of the line in the
// fit, the constant is their weighted mean 5/10 with χ² = 4·0,25 + 4·0,25 + 0,25 + 0,25 = 2,5
// over ν = 3, the line has χ² = (44² + 84² + 72² + 8²)/89² = 14240/7921 over ν = 2. Other
// weights keep the table as it was.
TEST_F(ErrorBarsTest, TheExplorerWithSigmaWeightsHasTheColumnChiSquaredOverNu) {
    SetMeasured(std::vector<TPointXY>(Line.begin(), Line.begin() + 4),
                PointSigma01::TSigmas(LineSigma.begin(), LineSigma.begin() + 4), {});
    const auto explore = [&](LeastSquares01::TWeights weights,
                             const std::function<void(QTableWidget&, QDialog&)>& check) {
        AprroxCentr01::SetChosenRunOptions({weights, {}});
        Choose("CBoxAproxSelect", 0);
        bool shown = false;
        Platform::Script::SetFormHook([&](QDialog& dialog) {
            shown = true;
            auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("SGExplorer"));
            ASSERT_NE(table, nullptr);
            check(*table, dialog);
        });
        Find<QPushButton>("BtnExploreIndex")->click();
        Platform::Script::SetFormHook(nullptr);
        EXPECT_TRUE(shown);
    };
    explore(LeastSquares01::TWeights::Sigma, [](QTableWidget& table, QDialog& dialog) {
        ASSERT_EQ(table.columnCount(), AproxExplore01::ColumnCount + 1);
        const int column = AproxExplore01::ColumnCount;
        EXPECT_EQ(table.horizontalHeaderItem(column)->text(), U("χ²/ν"));
        ASSERT_GE(table.rowCount(), 2);
        EXPECT_NEAR(table.item(0, column)->data(Qt::UserRole).toDouble(), 2.5 / 3, 1e-14);
        EXPECT_NEAR(table.item(1, column)->data(Qt::UserRole).toDouble(), 7120.0 / 7921, 1e-14);
        EXPECT_EQ(table.item(1, column)->text(), U("0,898876"));
        // Copied as CSV, the column comes along.
        dialog.findChild<QAction*>(QStringLiteral("ActCopyExplorerCsv"))->trigger();
        EXPECT_TRUE(Platform::ClipboardText().section(QLatin1Char('\n'), 0, 0).endsWith(
            QStringLiteral(",digits,chi2_reduced\r")));
    });
    explore(LeastSquares01::TWeights::Equal, [](QTableWidget& table, QDialog&) {
        EXPECT_EQ(table.columnCount(), AproxExplore01::ColumnCount);
    });
}

// For docs/screenshots: a lab table of twelve measurements with their uncertainties, fitted by
// a parabola with σ weights: the series page with the error bars and the normalised residuals.
TEST_F(ErrorBarsTest, PicturesOfTheErrorBarsAndTheNormalisedResiduals) {
    if (TestSupport::ScreenshotFolder().isEmpty()) GTEST_SKIP() << "a picture only";
    // The path of a cart, cm, at 0,5 s steps: s = 2 + 8t + 1,5t² with a fixed scatter; σ grows
    // with the distance measured.
    std::vector<TPointXY> table;
    PointSigma01::TSigmas sigmas;
    const double scatter[] = {0.3, -0.5, 0.2, 0.9, -0.7, -0.2, 0.6, -1.1, 0.4, 1.3, -0.9, 0.5};
    for (int i = 0; i < 12; ++i) {
        const double t = 0.5 * (i + 1);
        const double sigma = std::round((0.6 + 0.12 * t * t) * 10) / 10;
        table.push_back({t, std::round((2 + 8 * t + 1.5 * t * t + scatter[i] * sigma) * 10) / 10});
        sigmas.push_back(sigma);
    }
    SetMeasured(table, sigmas, {});
    Run(2, LeastSquares01::TWeights::Sigma);
    ASSERT_TRUE(Platform::Script::Messages().empty());
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheetSeries"));
    ShowGraph01::ClearFuncGraph();
    Find<QPushButton>("BtnShowTFunc")->click();
    AprroxCentr01::PlotAproxSeries(AproxRun01::CurveSamples, 1, 1);
    QTest::qWait(100);
    TestSupport::SavePicture(form_->grab(), "error_bars");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheetResid"));
    QTest::qWait(100);
    TestSupport::SavePicture(form_->grab(), "normalised_residuals");
}

}  // namespace
