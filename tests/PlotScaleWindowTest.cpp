// Runs whose pictures fall outside the scale of the earlier ones, and runs whose pictures fit it,
// through the whole main window: the table typed into the grid, the run pressed, the plots and
// the journal looked at. The expected pixels are worked out by hand from the fitted series.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "common/NumberText.h"
#include "journal/Report01.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

using Common::TPointXY;
using Platform::Script::Messages;

namespace {

using TestSupport::U;

const char* const SuccessText = "АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА";

QRgb RgbOf(Common::TColor color) {
    return Platform::ToQColor(color).rgb() & 0xFFFFFF;
}

class PlotScaleWindowTest : public TestSupport::TWindowTest {
protected:
    // Types the points into the grid, adding rows at the end as needed.
    void TypeTable(const std::vector<TPointXY>& points) {
        auto* grid = Find<Platform::TStringGrid>("SGEditor1");
        while (MainData::TabFun.size() < points.size()) Find<QAction>("N10")->trigger();
        ASSERT_EQ(MainData::TabFun.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            grid->TypeIntoCell(1, row, Common::NumberToText(points[i].X), true);
            grid->TypeIntoCell(2, row, Common::NumberToText(points[i].Y), true);
        }
        ASSERT_EQ(MainData::NeedSortFlag, 0);
    }
    // Least squares in X with that index.
    void RunPowerSeries(const char* index) {
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(0);
        Q_EMIT methods->activated(0);
        Find<QLineEdit>("EdAproxMaxInd")->setText(U(index));
        Find<QPushButton>("BtnRunAprox")->click();
    }
    QString LastClosing() const {
        const QStringList lines = TestSupport::WithoutFitReports(Report01::JournalLines());
        return lines.size() >= 2 ? lines[lines.size() - 2] : QString();
    }
    static QRgb At(const TGraphXY& plot, int column, int row) {
        return plot.Picture().pixel(column, row) & 0xFFFFFF;
    }
    // Whether a pixel within one of (column, row) has the colour.
    static bool Near(const TGraphXY& plot, int column, int row, QRgb color) {
        for (int y = row - 1; y <= row + 1; ++y) {
            for (int x = column - 1; x <= column + 1; ++x) {
                if (At(plot, x, y) == color) return true;
            }
        }
        return false;
    }
};

TEST_F(PlotScaleWindowTest, ARunFarOutsideTheFirstRunsScaleIsDrawnAfreshWithoutABox) {
    const TGraphXY& func = *ShowGraph01::GraphFunc;
    const TGraphXY& spectr = *ShowGraph01::GraphSpectr;
    const QRgb blue = RgbOf(MainData::AproxColor);

    // A line through three points near 0..1. With the weights 1/2, 1, 1/2 the normal equations
    // [2 1; 1 0.75] c = [1.25; 0.75] give y = 0.375 + 0.5x; its 200 samples run over
    // x = 0..0.995, so the curve is the diagonal of the plot area, through (375, 208).
    TypeTable({{0, 0}, {0.5, 1}, {1, 0.5}});
    RunPowerSeries("1");
    ASSERT_EQ(LastClosing(), U(SuccessText));
    EXPECT_EQ(At(func, 375, 208), blue);
    EXPECT_EQ(At(func, 8, 408), blue);
    EXPECT_TRUE(Near(func, 741, 9, blue));

    // y = (x - 50)^5 + 1 on x = 40, 41, ... 60, index 5: the series is the table's own
    // polynomial. Its samples span x = 40..59.9 and y = -99999..9.9^5 + 1 = 95100.00499, so
    // (50, 1) falls on column 8 + R(10 * 734 / 19.9) = 377 and row
    // 408 - R(100000 * 400 / 195099.00499) = 203, where the curve runs flat.
    std::vector<TPointXY> table;
    for (int x = 40; x <= 60; ++x) table.push_back({double(x), std::pow(x - 50.0, 5) + 1});
    TypeTable(table);
    Platform::Script::Reset();
    RunPowerSeries("5");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(LastClosing(), U(SuccessText));
    EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(), U(" ") + U(SuccessText));
    EXPECT_EQ(func.XMin, 40);
    EXPECT_NEAR(func.XMax, 59.9, 1e-12);
    EXPECT_TRUE(Near(func, 377, 203, blue));
    EXPECT_TRUE(Near(func, 330, 203, blue));
    EXPECT_NE(At(func, 375, 208), blue);
    EXPECT_EQ(func.Hint(), U("Масштаб изменен: прежние графики стерты"));

    // Six stems of A0 = -312499999, A1 = 31250000, ... A5 = 1 on X -1..6 and Y
    // -346874998.9..65624999.9: stem 0 on column 8 + R(734 / 7) = 113 runs from row 72 (y = 0)
    // down to row 375; stem 1 on column 218 from row 72 up to row 42.
    EXPECT_EQ(spectr.XMax, 6);
    for (const int row : {80, 200, 370}) EXPECT_EQ(At(spectr, 113, row), blue) << row;
    // Below the stem's end and its dot of radius 2, the black vertical axis through stem 0.
    EXPECT_EQ(At(spectr, 113, 380), 0u);
    EXPECT_EQ(At(spectr, 218, 50), blue);
    EXPECT_FALSE(spectr.Hint().isEmpty());

    // The refresh draws the same stems over the same scale, without a box.
    const QImage stems = spectr.Picture().copy();
    Find<QPushButton>("BtnSpecrtRefresh")->click();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(spectr.Picture(), stems);
}

TEST_F(PlotScaleWindowTest, ASecondRunInsideTheFirstRunsScaleIsDrawnOverIt) {
    const TGraphXY& func = *ShowGraph01::GraphFunc;
    const QRgb blue = RgbOf(MainData::AproxColor);
    const QRgb red = RgbOf(Common::RGBColor(255, 0, 0));

    // y = x^2 at x = -2..2, index 2: the series is x^2 itself, sampled over x = -2..1.98, so
    // the window is X -2..1.98, Y 0..4 with 734 / 3.98 pixels per unit of X and 100 of Y.
    TypeTable({{-2, 4}, {-1, 1}, {0, 0}, {1, 1}, {2, 4}});
    RunPowerSeries("2");
    ASSERT_EQ(LastClosing(), U(SuccessText));
    Find<QPushButton>("BtnShowTFunc")->click();
    // (-1.5, 2.25) on the curve: column 8 + R(0.5 * 734 / 3.98) = 100, row 408 - 225 = 183.
    EXPECT_TRUE(Near(func, 100, 183, blue));
    // The table point (1, 1): column 8 + R(3 * 734 / 3.98) = 561, row 308, filled white.
    EXPECT_EQ(At(func, 561, 308), RgbOf(MainData::TabFunColor));
    EXPECT_NE(At(func, 192, 258), red);

    // Index 1 in red: by the symmetry of the table the line is the weighted mean,
    // (4/2 + 1 + 0 + 1 + 4/2) / 4 = 1.5, which lies inside the window.
    Platform::Script::QueueColor(Common::RGBColor(255, 0, 0));
    Find<Platform::TStaticText>("STxtCLamp1Aprox")->Click();
    RunPowerSeries("1");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(LastClosing(), U(SuccessText));
    EXPECT_EQ(func.XMin, -2);
    EXPECT_NEAR(func.YMax, 4, 1e-9);
    // The line at row 408 - 150 = 258 (x = -1: column 192), over the parabola and the points.
    EXPECT_EQ(At(func, 192, 258), red);
    EXPECT_EQ(At(func, 8, 258), red);
    EXPECT_TRUE(Near(func, 100, 183, blue));
    EXPECT_EQ(At(func, 561, 308), RgbOf(MainData::TabFunColor));
    EXPECT_TRUE(func.Hint().isEmpty());
}

}  // namespace
