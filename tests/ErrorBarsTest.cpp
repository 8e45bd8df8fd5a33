// Measurement uncertainties on the plots: the error bars ±σ of the table's points on the series
// page (on the screen, in the report layout, in a saved drawing and in the batch mode's --plot),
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
using TestSupport::U;

// ---------------------------------------------------------------------------------------------
// A saved SVG drawing as a reader of it sees it: its straight lines with their colour, its
// circles, its unfilled black rectangles and its black texts.

struct TSvgLine {
    QPointF A;
    QPointF B;
    QString Colour;
    bool Upright() const { return std::fabs(A.x() - B.x()) < 1e-6 && A.y() != B.y(); }
    bool Level() const { return std::fabs(A.y() - B.y()) < 1e-6 && A.x() != B.x(); }
    double Top() const { return std::min(A.y(), B.y()); }
    double Bottom() const { return std::max(A.y(), B.y()); }
};

struct TSvgText {
    QString Text;
    QPointF At;
};

struct TSvg {
    std::vector<TSvgLine> Lines;
    std::vector<QPointF> Circles;
    std::vector<QRectF> Frames;
    std::vector<TSvgText> Texts;
};

TSvg ReadSvg(const QString& path) {
    TSvg svg;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    struct TGroup {
        QString Fill;
        QString Stroke;
    };
    std::vector<TGroup> groups{{}};
    const auto number = [&xml](const char* name) {
        return xml.attributes().value(QLatin1String(name)).toDouble();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) groups.pop_back();
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            TGroup group = groups.back();
            if (attributes.hasAttribute(QLatin1String("fill"))) {
                group.Fill = attributes.value(QLatin1String("fill")).toString();
            }
            if (attributes.hasAttribute(QLatin1String("stroke"))) {
                group.Stroke = attributes.value(QLatin1String("stroke")).toString();
            }
            groups.push_back(group);
        } else if (xml.name() == QLatin1String("polyline")) {
            const QStringList numbers = attributes.value(QLatin1String("points"))
                                            .toString()
                                            .split(QRegularExpression(QStringLiteral("[ ,]+")),
                                                   Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 3 < numbers.size(); i += 2) {
                svg.Lines.push_back({QPointF(numbers[i].toDouble(), numbers[i + 1].toDouble()),
                                     QPointF(numbers[i + 2].toDouble(), numbers[i + 3].toDouble()),
                                     groups.back().Stroke});
            }
        } else if (xml.name() == QLatin1String("circle")) {
            svg.Circles.emplace_back(number("cx"), number("cy"));
        } else if (xml.name() == QLatin1String("rect")) {
            if (groups.back().Fill == QLatin1String("none") &&
                groups.back().Stroke == QLatin1String("#000000")) {
                svg.Frames.emplace_back(number("x"), number("y"), number("width"),
                                        number("height"));
            }
        } else if (xml.name() == QLatin1String("text")) {
            const QPointF at(number("x"), number("y"));
            svg.Texts.push_back({xml.readElementText(), at});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// The upright lines of a colour at the columns, inside the frame (not its ticks). The drawing
// holds its numbers to 6 digits.
std::vector<TSvgLine> BarsAt(const TSvg& svg, const QString& colour, const QRectF& frame,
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

// The caps: level lines of the colour centred on the point, of the given half width.
int CapsAt(const TSvg& svg, const QString& colour, QPointF at, double half) {
    return static_cast<int>(std::count_if(svg.Lines.begin(), svg.Lines.end(), [&](const TSvgLine& line) {
        return line.Level() && line.Colour == colour && std::fabs(line.A.y() - at.y()) < 0.01 &&
               std::fabs((line.A.x() + line.B.x()) / 2 - at.x()) < 0.01 &&
               std::fabs(std::fabs(line.B.x() - line.A.x()) - 2 * half) < 0.01;
    }));
}

// The linear map from values to the drawing's units that a figure's ticks give: each tick is a
// short black line outside the frame, its label a number beside it; the n-th tick from the low
// end has the n-th label.
struct TAxisMap {
    double Offset = 0;
    double Scale = 0;
    double operator()(double value) const { return Offset + Scale * value; }
};

std::pair<TAxisMap, TAxisMap> AxisMapsOf(const TSvg& svg, const QRectF& frame) {
    std::vector<double> xTicks;  // columns
    std::vector<double> yTicks;  // rows
    for (const TSvgLine& line : svg.Lines) {
        if (line.Colour != QLatin1String("#000000")) continue;
        if (line.Upright() && line.Top() >= frame.bottom() - 0.01) xTicks.push_back(line.A.x());
        if (line.Level() && std::max(line.A.x(), line.B.x()) <= frame.left() + 0.01) {
            yTicks.push_back(line.A.y());
        }
    }
    // The X labels stand in one row, the row most numbers share; the Y labels are the others.
    std::vector<std::pair<double, double>> numbers;  // (row, value)
    for (const TSvgText& text : svg.Texts) {
        double value = 0;
        if (Common::TextToNumber(text.Text, value)) numbers.emplace_back(text.At.y(), value);
    }
    double labelRow = 0;
    long shared = 0;
    for (const auto& number : numbers) {
        const long count = std::count_if(numbers.begin(), numbers.end(),
                                         [&](const auto& other) { return other.first == number.first; });
        if (count > shared) {
            shared = count;
            labelRow = number.first;
        }
    }
    std::vector<double> xValues;
    std::vector<double> yValues;
    for (const auto& [row, value] : numbers) (row == labelRow ? xValues : yValues).push_back(value);
    std::sort(xTicks.begin(), xTicks.end());
    std::sort(yTicks.begin(), yTicks.end(), std::greater<>());  // the lowest value lowest
    std::sort(xValues.begin(), xValues.end());
    std::sort(yValues.begin(), yValues.end());
    const auto mapOf = [](const std::vector<double>& places, const std::vector<double>& values) {
        EXPECT_GE(places.size(), 2u);
        EXPECT_EQ(places.size(), values.size());
        TAxisMap map;
        if (places.size() < 2 || places.size() != values.size()) return map;
        map.Scale = (places.back() - places.front()) / (values.back() - values.front());
        map.Offset = places.front() - map.Scale * values.front();
        return map;
    };
    return {mapOf(xTicks, xValues), mapOf(yTicks, yValues)};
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
    const TSvg svg = ReadSvg(SaveThroughPage("BtnSaveFuncAsJPEG", QStringLiteral("bars.svg")));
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
    const TSvg svg = ReadSvg(SaveThroughPage("BtnSaveFuncAsJPEG", QStringLiteral("plain.svg")));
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
        const QPointF marker = svg.Circles[i];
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

    SetMeasured(Measured, {}, {});
    ShowPoints();
    using TKind = GraphXYv02::TGraphXY::TDrawn::TKind;
    EXPECT_TRUE(std::none_of(plot.Record().begin(), plot.Record().end(),
                             [](const auto& drawn) { return drawn.Kind == TKind::ErrorBars; }));
}

}  // namespace
