/*
 * Drives a TGraphXY on a panel of fixed size and judges it by the pixels in its picture, its
 * public bounds and scales, the messages it reports and the files it writes. The fixture builds a
 * new panel and plot for each test; a test sets a window, draws, then reads the picture at places
 * computed with XToPixel and YToPixel. Messages gather in one shared list, so a test that counts
 * them per case resets it first. Setting bounds, colours or formats repaints and erases earlier
 * drawings, hence such calls come before the drawing ones. A derived fixture draws one known plot
 * and exports it.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QRegularExpression>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "TestSupport.h"
#include "platform/ErrorReport.h"
#include "platform/ImageControl.h"
#include "platform/TextFiles.h"
#include "plot/GraphXYv02.h"

using Common::TColor;
using Common::TPointXY;
using GraphXYv02::FormatLabelText;
using Platform::Script::Messages;

namespace {

// An ordered comparison with NaN is false, so NaN slips past a check written as "min >= max" and
// is caught by one written as "not (min < max)". The bounds and table tests feed it in for that
// reason.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The expected texts are compared whole, so a changed letter or space in the plot's messages fails
// the tests that use them.
const QString MsgNoScaleX = QStringLiteral("GraphXY : Не могу вычислить масштаб для оси X");
const QString MsgNoScaleY = QStringLiteral("GraphXY : Не могу вычислить масштаб для оси Y");
// The first letter is a Latin M.
const QString MsgBadBounds = QStringLiteral(
    "GraphXY : M\u0438\u043d\u0438\u043c\u0430\u043b\u044c\u043d\u044b\u0435 "
    "границы должны быть строго меньше максимальных!");
const QString MsgBadTable =
    QStringLiteral("TGraphXY.FindOptimalScale : Неподходящая структура таб. функции");
const QString MsgPointNoScale =
    QStringLiteral("TGraphXY.PaintPointXY : Вначале следует установить масштаб");
const QString MsgSubscriptNoScale =
    QStringLiteral("TGraphXY.SubscriptPointXY : Вначале следует установить масштаб");

const TColor Red = Common::RGBColor(255, 0, 0);
const TColor Grey = Common::RGBColor(128, 128, 128);

// The mask drops the alpha byte, which QColor::rgb() sets to 0xFF. At masks its pixels the same
// way, so the two compare directly and black is plain 0u in the expectations.
QRgb RgbOf(TColor color) {
    return Platform::ToQColor(color).rgb() & 0xFFFFFF;
}

// Comparing the returned vector with an expected one checks the number and the order of the
// messages as well as their wording.
std::vector<QString> MessageTexts() {
    std::vector<QString> texts;
    for (const auto& message : Messages()) texts.push_back(message.Text);
    return texts;
}

// A plot on a panel of 763 x 449 pixels, as on the main window's pages.
class GraphXYTest : public TestSupport::TScriptedTest {
protected:
    // The base class sets up first. If the plot gets no controls, the fatal assertion here keeps
    // the test body from running, so the bodies can use the picture without checking for it.
    void SetUp() override {
        TScriptedTest::SetUp();
        // The picture is 12 pixels narrower and 32 lower than the panel: 763 x 449 gives 751 x
        // 417. The pixel numbers in the tests below follow from this size.
        panel_.resize(763, 449);
        plot_.InitOnPanel(&panel_, QStringLiteral("Func"));
        ASSERT_TRUE(plot_.HasControls());
    }

    // The pixel must lie inside the picture: for other coordinates QImage::pixel gives a
    // meaningless value and a warning. AnyIn clips its rectangle before it comes here.
    QRgb At(int column, int row) const { return plot_.Picture().pixel(column, row) & 0xFFFFFF; }
    QRgb Back() const { return RgbOf(plot_.BackColor); }
    int Width() const { return plot_.Picture().width(); }
    int Height() const { return plot_.Picture().height(); }

    // Whether any pixel of the rectangle has the colour.
    bool AnyIn(int left, int top, int width, int height, QRgb color) const {
        // The right and bottom edges are exclusive, and parts beyond the picture are cut off. A
        // rectangle wholly outside therefore gives false, so an EXPECT_FALSE on it passes without
        // having looked at a pixel.
        for (int y = std::max(top, 0); y < std::min(top + height, Height()); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + width, Width()); ++x) {
                if (At(x, y) == color) return true;
            }
        }
        return false;
    }

    // The panel is declared before the plot so that it is destroyed after it: the plot takes its
    // controls off the panel when it goes, and the panel must still exist then.
    QWidget panel_;
    TGraphXY plot_;
};

// ---- controls ----

TEST_F(GraphXYTest, InitOnPanelBuildsTheControlsAndABlankUnscaledPicture) {
    // The controls are found by object name: the suffix given to InitOnPanel follows the prefixes
    // Img, Bevel and Label. The fixture passes Func, hence ImgFunc.
    const auto* image = panel_.findChild<Platform::TImageControl*>(QStringLiteral("ImgFunc"));
    const auto* bevel = panel_.findChild<QFrame*>(QStringLiteral("BevelFunc"));
    const auto* label = panel_.findChild<QLabel*>(QStringLiteral("LabelFunc"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(bevel, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(image->geometry(), QRect(6, 26, 751, 417));
    EXPECT_EQ(bevel->geometry(), QRect(6, 26, 751, 417));
    EXPECT_EQ(bevel->frameShape(), QFrame::Box);
    EXPECT_EQ(label->pos(), QPoint(6, 5));
    EXPECT_EQ(label->size(), label->sizeHint());
    EXPECT_EQ(label->text(), QStringLiteral("Панель для отображения табличных функций"));
    EXPECT_FALSE(image->isHidden() || bevel->isHidden() || label->isHidden());

    EXPECT_EQ(plot_.Picture().size(), QSize(751, 417));
    // The plot area is 17 pixels smaller than the picture in both directions. Columns 8 to 742
    // hold the window, which leaves 8 columns free on the left (0 to 7) and 8 on the right (743 to
    // 750).
    EXPECT_EQ(plot_.PlotWidth, 734);
    EXPECT_EQ(plot_.PlotHeight, 400);
    EXPECT_FALSE(plot_.IsScaled());
    EXPECT_EQ(plot_.XLabelFormat, QStringLiteral("%-0.2f"));
    EXPECT_EQ(plot_.YLabelFormat, QStringLiteral("%-0.2f"));
    EXPECT_EQ(plot_.GridColor, Grey);
    EXPECT_EQ(Back(), panel_.palette().color(panel_.backgroundRole()).rgb() & 0xFFFFFF);
    // Opposite corners are read to show that the fill reaches the whole picture; 750 and 416 are
    // the last column and row of 751 x 417.
    EXPECT_EQ(At(0, 0), Back());
    EXPECT_EQ(At(750, 416), Back());

    plot_.SetCaption(QStringLiteral("Графики"));
    EXPECT_EQ(plot_.Caption, QStringLiteral("Графики"));
    EXPECT_EQ(label->text(), QStringLiteral("Графики"));
    // A caption of another length needs another width, so SetCaption has to fit the label to its
    // text again, as InitOnPanel did for the first one.
    EXPECT_EQ(label->size(), label->sizeHint());
}

TEST_F(GraphXYTest, BackgroundTakesThePanelsOwnColour) {
    QWidget panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    // The palette must be set before InitOnPanel, because the expected background is the colour
    // the panel has at that call.
    panel.setPalette(palette);
    panel.resize(200, 150);
    TGraphXY plot;
    plot.InitOnPanel(&panel, QStringLiteral("Spectr"));
    EXPECT_EQ(plot.BackColor, Common::RGBColor(10, 20, 30));
    // The picture here is 188 x 118 pixels, so (100, 60) lies inside it. qRgb sets the alpha byte,
    // which the mask removes on both sides.
    EXPECT_EQ(plot.Picture().pixel(100, 60) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFFu);
}

TEST_F(GraphXYTest, APanelBelow80PixelsGetsNoControlsAndEveryOperationIsIgnored) {
    // Each size fails in one direction only, 79 being one pixel short of the limit, so width and
    // height are shown to be checked separately.
    for (const QSize size : {QSize(79, 449), QSize(763, 79)}) {
        QWidget panel;
        panel.resize(size);
        TGraphXY plot;
        plot.InitOnPanel(&panel, QStringLiteral("Small"));
        EXPECT_FALSE(plot.HasControls());
        EXPECT_TRUE(panel.children().isEmpty());
        const TPointXY points[] = {{0, 0}, {1, 1}};
        // On a plot with controls the bounds 5..5 would be reported, as would a marker or a
        // subscript without a scale. Here the same calls must stay silent, which the empty message
        // list below confirms.
        plot.SetScaleBounds(5, 5, 0, 1);
        plot.FindOptimalScale(points, 2);
        plot.PaintCurveXY(points, 2, Red);
        plot.PaintPointXY(Red, Red, 0, 0, 0);
        plot.SubscriptPointXY(Red, QStringLiteral("a"), 0, 0);
        plot.SaveToImageFile(TempPath(QStringLiteral("small.jpg")), QLatin1Char('J'));
        EXPECT_TRUE(Messages().empty());
        EXPECT_FALSE(plot.IsScaled());
        EXPECT_FALSE(Platform::FileExists(TempPath(QStringLiteral("small.jpg"))));
    }
}

TEST_F(GraphXYTest, DestructionRemovesTheControlsFromThePanel) {
    QWidget panel;
    panel.resize(300, 200);
    // Held by pointer so that the plot can be destroyed while the panel lives on and can be
    // inspected. The three children are the image, the bevel and the label.
    auto plot = std::make_unique<TGraphXY>();
    plot->InitOnPanel(&panel, QStringLiteral("Basis"));
    EXPECT_EQ(panel.children().size(), 3);
    plot.reset();
    EXPECT_TRUE(panel.children().isEmpty());
}

// ---- scale and mapping ----

TEST_F(GraphXYTest, MapsTheWindowWithAnEightPixelMarginAndRoundsHalvesToEven) {
    // The scales are 734 / 10 = 73.4 pixels per unit across and 400 / 10 = 40 down. X grows to the
    // right from column 8, while Y grows upwards from row 408, so the largest Y is at the smaller
    // row 8.
    plot_.SetScaleBounds(0, 10, 0, 10);
    EXPECT_EQ(plot_.XToPixel(0), 8);
    EXPECT_EQ(plot_.XToPixel(10), 742);
    EXPECT_EQ(plot_.YToPixel(0), 408);
    EXPECT_EQ(plot_.YToPixel(10), 8);
    EXPECT_EQ(plot_.XToPixel(20), 742 + 734);  // outside the window: not clipped

    // One pixel per unit makes the halves exact.
    plot_.SetScaleBounds(0, 734, 0, 400);
    // 2.5 rounds to 2 and gives column 8 + 2 = 10 and row 408 - 2 = 406; 3.5 rounds to 4 and gives
    // 12 and 404. Rounding halves away from zero would give column 11 for 2.5 and 7 for -0.5. As 8
    // and 408 are even, rounding before or after adding them gives the same pixel.
    const struct {
        double Value;
        int Column;
        int Row;
    } cases[] = {{2.5, 10, 406}, {3.5, 12, 404}, {-0.5, 8, 408}, {-1.5, 6, 410}, {0.4999, 8, 408}};
    for (const auto& c : cases) {
        EXPECT_EQ(plot_.XToPixel(c.Value), c.Column) << c.Value;
        EXPECT_EQ(plot_.YToPixel(c.Value), c.Row) << c.Value;
    }

    // Without a scale both functions give 0, not the margin of 8, so a caller cannot tell an
    // unscaled plot from the result alone and has to ask IsScaled.
    plot_.ClearGraph();
    EXPECT_EQ(plot_.XToPixel(5), 0);
    EXPECT_EQ(plot_.YToPixel(5), 0);
}

TEST_F(GraphXYTest, APixelThatCannotBeRepresentedRaisesAFault) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    // At 73.4 pixels per unit 1e9 becomes about 7.3e10, far beyond the 2147483647 a 32-bit
    // coordinate can hold. NaN and the infinities have no integer value at all. The limit applies
    // to the pixel, not to the value: 2e7 still fits below.
    for (const double value : {NaN, Inf, -Inf, 1e300, 1e9}) {
        EXPECT_THROW(plot_.XToPixel(value), Platform::EPlatformFault) << value;
        EXPECT_THROW(plot_.YToPixel(value), Platform::EPlatformFault) << value;
    }
    EXPECT_EQ(plot_.XToPixel(2e7), 1468000008);  // still a 32-bit coordinate
}

TEST_F(GraphXYTest, SetScaleBoundsRefusesAMinimumNotBelowItsMaximumAndChangesNothing) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    // The marker makes a hidden repaint visible: a repaint erases drawings, so if a refused call
    // repainted with the old bounds, the picture would still differ from the copy taken next.
    plot_.PaintPointXY(Common::clBlack, Red, 5, 5, 3);
    const QImage before = plot_.Picture().copy();
    const double scaleX = plot_.ScaleX;

    // Equal bounds, reversed bounds and NaN are refused alike, on either axis. In each case the
    // other axis is valid, so one bad pair is enough to reject the whole call.
    const struct {
        double XMin, XMax, YMin, YMax;
    } cases[] = {{5, 5, 0, 1},  {6, 5, 0, 1},   {0, 1, 2, 2},
                 {0, 1, 3, -3}, {NaN, 1, 0, 1}, {0, 1, 0, NaN}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the size of 1 below counts the messages of this call
        // alone.
        Platform::Script::Reset();
        plot_.SetScaleBounds(c.XMin, c.XMax, c.YMin, c.YMax);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].Kind, Platform::TMsgKind::Plain);
        EXPECT_EQ(Messages()[0].Title, Platform::ApplicationTitle());
        EXPECT_EQ(Messages()[0].Text, MsgBadBounds);
        EXPECT_EQ(plot_.XMin, 0);
        EXPECT_EQ(plot_.XMax, 10);
        EXPECT_EQ(plot_.YMax, 10);
        EXPECT_EQ(plot_.ScaleX, scaleX);
        EXPECT_EQ(plot_.Picture(), before);
    }
}

TEST_F(GraphXYTest, SetScaleBoundsRefusesAWindowWhoseScaleCannotBeComputed) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    const QImage before = plot_.Picture().copy();
    // These bounds pass the check that the minimum is below the maximum and fail later, in the
    // arithmetic. The range of -1e308..1e308 is 2e308, above the largest double, and 734 / 1e-320
    // overflows as well. When both axes fail, both are reported, X before Y, and the old window
    // stays.
    const struct {
        double XMin, XMax, YMin, YMax;
        std::vector<QString> Said;
    } cases[] = {
        {-1e308, 1e308, 0, 1, {MsgNoScaleX}},
        {0, 1e-320, 0, 1, {MsgNoScaleX}},
        {0, 1, -Inf, 1, {MsgNoScaleY}},
        {-Inf, Inf, 0, 1e-321, {MsgNoScaleX, MsgNoScaleY}},
    };
    for (const auto& c : cases) {
        Platform::Script::Reset();
        plot_.SetScaleBounds(c.XMin, c.XMax, c.YMin, c.YMax);
        EXPECT_EQ(MessageTexts(), c.Said);
        EXPECT_EQ(plot_.XMax, 10);
        EXPECT_EQ(plot_.YMax, 10);
        EXPECT_TRUE(plot_.IsScaled());
        EXPECT_EQ(plot_.Picture(), before);
    }
}

TEST_F(GraphXYTest, FindOptimalScaleTakesTheBoundingBoxAndWidensASingleValueToZero) {
    // An axis with one distinct value is stretched to reach zero: Y = 3 throughout gives 0..3, and
    // Y = -2 throughout gives -2..0. If that value is zero itself, there is nothing to stretch to
    // and the axis becomes -0.1..0.1. Axes with a real range are taken as they are, even when they
    // do not contain zero.
    const struct {
        std::vector<TPointXY> Points;
        double XMin, XMax, YMin, YMax;
    } cases[] = {
        {{{1, 3}, {2, 3}, {3, 3}}, 1, 3, 0, 3}, {{{0, 0}, {0, 0}}, -0.1, 0.1, -0.1, 0.1},
        {{{1, -2}, {2, -2}}, 1, 2, -2, 0},      {{{3, -1}, {-4, 2}, {0, 7}, {1, 0}}, -4, 3, -1, 7},
        {{{-5, 1}, {-5, 4}}, -5, 0, 1, 4},
    };
    for (const auto& c : cases) {
        plot_.FindOptimalScale(c.Points.data(), static_cast<int>(c.Points.size()));
        EXPECT_EQ(plot_.XMin, c.XMin);
        EXPECT_EQ(plot_.XMax, c.XMax);
        EXPECT_EQ(plot_.YMin, c.YMin);
        EXPECT_EQ(plot_.YMax, c.YMax);
        // The bounds above are compared exactly, as they are copied from points or are fixed
        // values. The scales come from a division and get the few units in the last place that
        // EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(plot_.ScaleX, 734 / (c.XMax - c.XMin));
        EXPECT_DOUBLE_EQ(plot_.ScaleY, 400 / (c.YMax - c.YMin));
        // The grid is drawn: the horizontal axis crosses the picture.
        EXPECT_EQ(At(1, plot_.YToPixel(plot_.OriginY)), 0u);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(GraphXYTest, FindOptimalScaleSeesEveryPointOfATableLargerThan16Bits) {
    // 65537 is 2 to the 16th plus 1. A count or index cut to 16 bits would come out as 1 and miss
    // the last point, leaving the upper X bound at 1 instead of 5.
    std::vector<TPointXY> points(65537, TPointXY{1, 1});
    points[0] = {0, 0};
    points.back() = {5, 1};  // the only point that reaches the upper X bound
    plot_.FindOptimalScale(points.data(), static_cast<int>(points.size()));
    EXPECT_EQ(plot_.XMax, 5);
    EXPECT_EQ(plot_.YMax, 1);

    // Clearing removes the scale, so PaintCurveXY has to find the bounds itself and its own walk
    // over the table is tested too, not just that of FindOptimalScale.
    plot_.ClearGraph();
    plot_.PaintCurveXY(points.data(), static_cast<int>(points.size()), Red);
    EXPECT_EQ(plot_.XMax, 5);
    // The last segment runs from (1, 1) to (5, 1), along the top row of the plot area.
    EXPECT_EQ(At(plot_.XToPixel(3), 8), RgbOf(Red));
}

TEST_F(GraphXYTest, FewerThanTwoPointsLeaveThePlotUnscaledWithItsOldPicture) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    plot_.PaintPointXY(Common::clBlack, Red, 5, 5, 3);
    const QImage before = plot_.Picture().copy();
    const TPointXY single[] = {{4, 4}};

    // One point gives no range. The call drops the scale without a message and without repainting,
    // so the picture on show no longer matches the plot's state until the next successful scaling.
    plot_.FindOptimalScale(single, 1);
    EXPECT_FALSE(plot_.IsScaled());
    EXPECT_EQ(plot_.ScaleX, 0);
    EXPECT_EQ(plot_.ScaleY, 0);
    EXPECT_EQ(plot_.Picture(), before);
    EXPECT_TRUE(Messages().empty());

    // The lost scale shows itself only here: the marker is refused with a message rather than
    // drawn with a scale of 0.
    plot_.PaintPointXY(Common::clBlack, Red, 4, 4, 2);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{MsgPointNoScale});
    EXPECT_EQ(plot_.Picture(), before);
}

TEST_F(GraphXYTest, FindOptimalScaleReportsPointsItCannotScaleAndZeroesTheBounds) {
    const std::vector<TPointXY> cases[] = {
        {{0, 0}, {NaN, 1}},         {{0, NaN}, {1, 1}},        {{0, 0}, {1, Inf}},
        {{-Inf, 0}, {1, 1}},        {{-1e308, 0}, {1e308, 1}},  // the range overflows
        {{0, 0}, {1e-320, 1}},                                  // the scale overflows
        {{0, 1e-320}, {1, 1e-320}},  // widened to 0..1e-320, the scale overflows
    };
    for (const auto& points : cases) {
        // A valid window is set before each case, so the zeroes checked below must come from the
        // failed call and not from the plot's first state or the case before.
        plot_.SetScaleBounds(0, 10, 0, 10);
        Platform::Script::Reset();
        plot_.FindOptimalScale(points.data(), static_cast<int>(points.size()));
        EXPECT_EQ(MessageTexts(), std::vector<QString>{MsgBadTable});
        EXPECT_FALSE(plot_.IsScaled());
        EXPECT_EQ(plot_.XMin, 0);
        EXPECT_EQ(plot_.XMax, 0);
        EXPECT_EQ(plot_.YMin, 0);
        EXPECT_EQ(plot_.YMax, 0);
    }
}

// ---- grid ----

TEST_F(GraphXYTest, GridOfAWindowAroundZeroCountsLinesFromZeroAndLabelsThem) {
    // The window is 10 wide and 10 high, with grid lines one unit apart. Zero falls on column 8 +
    // 2 * 73.4 = 154.8, rounded to 155, and on row 408 - 5 * 40 = 208.
    plot_.SetScaleBounds(-2, 8, -5, 5);
    EXPECT_EQ(plot_.OriginX, 0);
    EXPECT_EQ(plot_.OriginY, 0);
    EXPECT_EQ(plot_.XToPixel(0), 155);
    EXPECT_EQ(plot_.YToPixel(0), 208);

    // Vertical lines at -2 .. 8, the one at 0 covered by the black axis; nothing in between.
    const int freeRow = 30;
    // Row 30 lies between the horizontal lines of 5 (row 8) and 4 (row 48), so a coloured pixel on
    // it belongs to a vertical line. The half-unit positions would catch a grid that is too dense.
    for (int x = -2; x <= 8; ++x) {
        EXPECT_EQ(At(plot_.XToPixel(x), freeRow), x == 0 ? 0u : RgbOf(Grey)) << x;
        if (x < 8) {
            EXPECT_EQ(At(plot_.XToPixel(x + 0.5), freeRow), Back()) << x;
        }
    }
    // The axis runs through the margins to the first and last row, beyond the plot area of rows 8
    // to 408.
    EXPECT_EQ(At(155, 0), 0u);
    EXPECT_EQ(At(155, 416), 0u);
    // Horizontal lines at -5 .. 5 across the whole width, the axis at 0 black.
    const int freeColumn = 60;
    // Column 60 lies between the vertical lines of -2 (column 8) and -1 (column 81). Columns 0 and
    // 750 show that the horizontal lines cross the side margins as well.
    for (int y = -5; y <= 5; ++y) {
        EXPECT_EQ(At(freeColumn, plot_.YToPixel(y)), y == 0 ? 0u : RgbOf(Grey)) << y;
        if (y < 5) {
            EXPECT_EQ(At(freeColumn, plot_.YToPixel(y + 0.5)), Back()) << y;
        }
        EXPECT_EQ(At(0, plot_.YToPixel(y)), y == 0 ? 0u : RgbOf(Grey)) << y;
        EXPECT_EQ(At(750, plot_.YToPixel(y)), y == 0 ? 0u : RgbOf(Grey)) << y;
    }

    // The X label at 0 reads "0,00" with its top-left corner at column 157, row 212: the same
    // pixels as that text written alone on a blank plot.
    QWidget otherPanel;
    otherPanel.resize(763, 449);
    TGraphXY blank;
    blank.InitOnPanel(&otherPanel, QStringLiteral("Blank"));
    // TextOutPixel adds 2 pixels to both coordinates, so 155 and 210 put the text at column 157,
    // row 212, where the label stands. The panel has the same size as the fixture's.
    blank.TextOutPixel(155, 210, QStringLiteral("0,00"), Common::clBlack);
    const QRect cell(157, 212, plot_.TextWidth(QStringLiteral("0,00")), plot_.TextHeight());
    // Two empty cells would also be equal, so the cell is first shown to hold black pixels.
    EXPECT_TRUE(AnyIn(cell.x(), cell.y(), cell.width(), cell.height(), 0u));
    EXPECT_EQ(plot_.Picture().copy(cell), blank.Picture().copy(cell));
}

TEST_F(GraphXYTest, XGridOfAWindowAroundZeroStartsAtZeroNotAtTheMinimum) {
    plot_.SetScaleBounds(-2.5, 7.5, 0, 1);
    const int freeRow = 30;
    // The left edge of the window, column 8, must stay blank. Lines counted from the minimum would
    // stand at -2.5, -1.5 and so on; counted from zero they stand at -2, -1 and so on.
    EXPECT_EQ(At(plot_.XToPixel(-2.5), freeRow), Back());
    for (int x = -2; x <= 7; ++x) {
        EXPECT_EQ(At(plot_.XToPixel(x), freeRow), x == 0 ? 0u : RgbOf(Grey)) << x;
    }
}

TEST_F(GraphXYTest, YGridOfAWindowAboveZeroStartsOneStepAboveTheAxis) {
    plot_.SetScaleBounds(0, 10, 0, 5);
    EXPECT_EQ(plot_.OriginY, 0);
    EXPECT_EQ(plot_.OriginX, 0);
    EXPECT_EQ(At(300, 408), 0u);  // the horizontal axis
    // A Y label stands 4 pixels right of the vertical axis, plus the 2 that TextOutPixel adds: 8 +
    // 4 + 2 = 14. Its row likewise gets 2 pixels below the grid line.
    const int labelColumn = plot_.XToPixel(0) + 4 + 2;
    for (int step = 1; step <= 10; ++step) {
        const int row = plot_.YToPixel(0.5 * step);
        EXPECT_EQ(row, 408 - 40 * step);
        EXPECT_EQ(At(300, row), RgbOf(Grey)) << step;
        EXPECT_TRUE(AnyIn(labelColumn, row + 2, 30, plot_.TextHeight(), 0u)) << step;
    }
}

TEST_F(GraphXYTest, YGridLineOnTheHorizontalAxisIsNeitherDrawnNorLabelled) {
    // Below zero the axis runs along the top; a label of the line at 0 would sit just under it.
    plot_.SetXLabelFormat(QString());
    // Zero is the maximum here, so the axis lies on row 8. The X labels are switched off first
    // because they would stand under the same axis and be mistaken for a Y label at 0.
    plot_.SetScaleBounds(0, 10, -5, 0);
    EXPECT_EQ(plot_.OriginY, 0);
    EXPECT_EQ(At(300, 8), 0u);
    const int labelColumn = plot_.XToPixel(0) + 4 + 2;
    EXPECT_FALSE(AnyIn(labelColumn, 10, 40, plot_.TextHeight(), 0u));
    // The label of the next line, at -0.5 on row 48, must be there; otherwise the empty cell above
    // could just mean that no Y labels were drawn.
    EXPECT_TRUE(AnyIn(labelColumn, plot_.YToPixel(-0.5) + 2, 40, plot_.TextHeight(), 0u));
}

TEST_F(GraphXYTest, GridLoopsEndWhenTheStepNoLongerChangesTheValue) {
    // Steps of 0.2 vanish against values near 1e16: each loop ends after its first line.
    plot_.SetScaleBounds(1e16, 1e16 + 4, -1e16 - 4, -1e16);
    EXPECT_TRUE(plot_.IsScaled());
    EXPECT_EQ(At(30, 408), RgbOf(Grey));  // the line at the Y minimum
    EXPECT_EQ(At(30, 8), 0u);             // the horizontal axis at the Y maximum
}

// ---- texts ----

TEST_F(GraphXYTest, TextIsWrittenOnlyWhenItFitsInsideTheRightAndBottomEdges) {
    const QString text = QStringLiteral("12,5");
    const int width = plot_.TextWidth(text);
    const int height = plot_.TextHeight();
    // The text starts 2 pixels right of and below the given place, so it fits exactly when column
    // + 2 + width equals the picture's width. One pixel further and it is left out whole, not
    // clipped. The same holds for the bottom edge.
    const struct {
        int Column, Row;
        bool Drawn;
    } cases[] = {
        {Width() - width - 2, 100, true},   {Width() - width - 1, 100, false},
        {100, Height() - height - 2, true}, {100, Height() - height - 1, false},
        {-width - 2, 100, false},  // wholly left of the picture
    };
    for (const auto& c : cases) {
        // Clearing leaves a picture without axes or labels, so a black pixel found afterwards can
        // only come from the text under test.
        plot_.ClearGraph();
        plot_.TextOutPixel(c.Column, c.Row, text, Common::clBlack);
        EXPECT_EQ(AnyIn(0, 0, Width(), Height(), 0u), c.Drawn) << c.Column << "," << c.Row;
    }
    plot_.TextOutPixel(100, 100, QString(), Common::clBlack);
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), 0u));
}

TEST_F(GraphXYTest, SubscriptTextIsOpaqueAndSitsBelowRightOfThePoint) {
    plot_.SetXLabelFormat(QString());
    plot_.SetScaleBounds(0, 734, 0, 400);  // one pixel per unit: column = x + 8, row = 408 - y
    plot_.PaintSegmentXY(Red, 0, 200, 700, 200);  // a red line along row 208
    const QString text = QStringLiteral("WWW");
    // The point (92, 208) maps to column 100 and row 200, and the text starts 2 pixels on in both
    // directions. Its cell is meant to lie across the red line on row 208.
    plot_.SubscriptPointXY(Common::clBlue, text, 92, 208);  // cell from column 102, row 202
    const QRect cell(102, 202, plot_.TextWidth(text), plot_.TextHeight());
    // If the cell ended above the line, the absence of red below would prove nothing.
    ASSERT_GT(cell.bottom(), 208);
    EXPECT_FALSE(AnyIn(cell.x(), 208, cell.width(), 1, RgbOf(Red)));
    EXPECT_TRUE(AnyIn(cell.x(), cell.y(), cell.width(), cell.height(), RgbOf(Common::clBlue)));
    EXPECT_FALSE(AnyIn(0, 0, Width(), cell.y(), RgbOf(Common::clBlue)));
    EXPECT_FALSE(AnyIn(0, 0, cell.x(), Height(), RgbOf(Common::clBlue)));
    // The opaque background must cover the text's own cell and no more, so the line goes on
    // directly beside it on both sides.
    EXPECT_EQ(At(cell.x() - 1, 208), RgbOf(Red));
    EXPECT_EQ(At(cell.right() + 1, 208), RgbOf(Red));
}

TEST_F(GraphXYTest, LabelFormatGivesFixedPointTextWithTheRegionalSeparator) {
    // Beyond plain rounding the table fixes these rules: a result that rounds to zero loses its
    // minus, values that are not finite give an empty text, "%f" without a precision gives two
    // decimals, widths pad on the left or, with a minus, on the right, and a format without a
    // number conversion such as "%d" comes back unchanged.
    const struct {
        const char* Format;
        double Value;
        const char* Text;
    } cases[] = {
        {"%-0.2f", 0, "0,00"},
        {"%-0.2f", -1.5, "-1,50"},
        {"%-0.2f", 0.125, "0,13"},  // halves away from zero
        {"%-0.2f", -0.125, "-0,13"},
        {"%-0.2f", 2.675, "2,67"},  // 2.67499999999999982 as a double
        {"%-0.2f", 9.999, "10,00"},
        {"%-0.2f", -0.001, "0,00"},  // no minus on a zero
        {"%-0.2f", -5.551115123125783e-17, "0,00"},
        {"%-0.2f", 1234567.891, "1234567,89"},
        {"%-0.2f", 1e20, "100000000000000000000,00"},
        {"%-0.2f", NaN, ""},
        {"%-0.2f", Inf, ""},
        {"%.0f", 2.5, "3"},
        {"%f", 1.5, "1,50"},
        {"%8.1f", 1.5, "     1,5"},
        {"%-8.1f", 1.5, "1,5     "},
        {"x=%.1f%%", 1.5, "x=1,5%"},
        {"%d", 1.5, "%d"},
        {"", 1.5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLabelText(QString::fromUtf8(c.Format), c.Value), QString::fromUtf8(c.Text))
            << c.Format << " " << c.Value;
    }
    // Switching the settings between two calls shows that the separator is read at each call. The
    // expected comma above comes from the settings the test starts with.
    TestSupport::UseEnglishSettings();
    EXPECT_EQ(FormatLabelText(QStringLiteral("%-0.2f"), -2), QStringLiteral("-2.00"));
}

TEST_F(GraphXYTest, GridLabelsKeepTwoDecimalsUnlessNeighboursWouldReadAlike) {
    // Values from, from + step, ... (count of them).
    const auto steps = [](double from, double step, int count) {
        std::vector<double> values;
        for (int i = 0; i < count; ++i) values.push_back(from + step * i);
        return values;
    };
    // Two decimals fail when they make neighbours alike: 0.005 and 0.01 both round to 0,01, so the
    // whole axis changes to texts with more digits. Values as large as 1e20 get an exponent
    // although two decimals would tell them apart. The step tells what counts as zero: 1.4e-20
    // beside steps of 0.0001 reads "0".
    const struct {
        const char* Name;
        std::vector<double> Values;
        double Step;
        QStringList Texts;
    } cases[] = {
        {"two decimals tell them apart",
         steps(-1, 0.5, 5),
         0.5,
         {"-1,00", "-0,50", "0,00", "0,50", "1,00"}},
        {"a narrow range", steps(0.01, 0.0001, 4), 0.0001, {"0,01", "0,0101", "0,0102", "0,0103"}},
        {"small amplitudes around zero",
         steps(-0.0002, 0.0001, 5),
         0.0001,
         {"-0,0002", "-0,0001", "0", "0,0001", "0,0002"}},
        {"halves of the step", steps(0, 0.005, 4), 0.005, {"0", "0,005", "0,01", "0,015"}},
        {"very small values", steps(0, 2.5e-7, 3), 2.5e-7, {"0", "2,5E-7", "5E-7"}},
        {"very large values", {1e20, 1.5e20, 2e20}, 5e19, {"1E20", "1,5E20", "2E20"}},
        {"beyond 15 digits", {1e16, 1e16 + 2}, 2, {"1E16", "1E16"}},
        {"a zero the steps missed",
         {-0.0002, -0.0001, 1.4e-20},
         0.0001,
         {"-0,0002", "-0,0001", "0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GraphXYv02::GridLabelTexts(QStringLiteral("%-0.2f"), c.Values, c.Step), c.Texts)
            << c.Name;
    }
    // An empty format still gives one text per value, each of them empty, so the result keeps the
    // length of the value list.
    EXPECT_EQ(GraphXYv02::GridLabelTexts(QString(), {1, 2}, 1), (QStringList{"", ""}));
    TestSupport::UseEnglishSettings();
    EXPECT_EQ(GraphXYv02::GridLabelTexts(QStringLiteral("%-0.2f"), steps(0.01, 0.0001, 2), 0.0001),
              (QStringList{"0.01", "0.0101"}));
}

TEST_F(GraphXYTest, GridLabelsAreWellFormedWhateverTheCLibrarysLocale) {
    // A Russian session gives the C library a decimal comma; the labels take only the
    // separator of the regional settings, under either of them.
    const TestSupport::TCommaCLocale comma;
    // Where the comma locale cannot be made, the test would run under an ordinary C library locale
    // and pass without testing anything, so it is skipped instead.
    if (!comma.Active()) GTEST_SKIP() << "localedef cannot make a locale here";
    const struct {
        const char* Name;
        std::vector<double> Values;
        double Step;
        QStringList Texts;  // under the Russian settings
    } cases[] = {
        {"small", {0.001, 0.0012, 0.0014}, 0.0002, {"0,001", "0,0012", "0,0014"}},
        {"two decimals", {0.01, 0.02}, 0.01, {"0,01", "0,02"}},
        {"tiny", {2.37e-6, 4.74e-6}, 2.37e-6, {"2,4E-6", "4,7E-6"}},
        {"large", {1.5e20, 3e20}, 1.5e20, {"1,5E20", "3E20"}},
        {"fixed", {-1, 0.5}, 1.5, {"-1,00", "0,50"}},
    };
    // The C library keeps its comma in both rounds while the regional settings change, so under
    // the English ones a comma in a label could only have come from the C library.
    for (const bool russian : {true, false}) {
        russian ? TestSupport::UseRussianSettings() : TestSupport::UseEnglishSettings();
        for (const auto& c : cases) {
            QStringList expected = c.Texts;
            // The Russian texts have no commas other than decimal separators, so replacing them
            // all gives the English ones.
            if (!russian) expected.replaceInStrings(QStringLiteral(","), QStringLiteral("."));
            EXPECT_EQ(GraphXYv02::GridLabelTexts(QStringLiteral("%-0.2f"), c.Values, c.Step),
                      expected)
                << c.Name << (russian ? " russian" : " english");
        }
    }
}

TEST_F(GraphXYTest, AxisOfANarrowRangeLabelsEachGridLineDifferently) {
    // Y 0.01..0.011: with two decimals every label would read 0,01.
    plot_.SetXLabelFormat(QString());
    plot_.SetScaleBounds(0, 1, 0.01, 0.011);
    // The same 4 + 2 pixels right of the axis as for other Y labels. The X labels are off so that
    // they cannot fill one of the cells compared below.
    const int column = plot_.XToPixel(0) + 4 + 2;
    const int width = plot_.TextWidth(QStringLiteral("0,0000"));
    // Starts as a null image, which differs from a real one, so the first step passes the
    // comparison and only the later ones test it against a neighbour.
    QImage previous;
    for (int step = 1; step <= 10; ++step) {
        // The cells have equal size and lie at the same offset from their lines, 40 pixels apart,
        // so two equal texts would give equal pixels.
        const QRect cell(column, plot_.YToPixel(0.01 + 0.0001 * step) + 2, width,
                         plot_.TextHeight());
        ASSERT_TRUE(AnyIn(cell.x(), cell.y(), cell.width(), cell.height(), 0u)) << step;
        const QImage label = plot_.Picture().copy(cell);
        EXPECT_NE(label, previous) << step;
        previous = label;
    }
}

TEST_F(GraphXYTest, SubscriptOnAnUnscaledPlotIsReported) {
    plot_.SubscriptPointXY(Common::clBlack, QStringLiteral("1"), 0, 0);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{MsgSubscriptNoScale});
    EXPECT_EQ(Messages()[0].Kind, Platform::TMsgKind::Plain);
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), 0u));
}

// ---- markers, segments, curves ----

TEST_F(GraphXYTest, PointMarkerIsAFilledCircleWithAOnePixelOutline) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    plot_.PaintPointXY(Common::clBlue, Red, 5.5, 5.5, 3);  // clear of the grid lines
    // The point (5.5, 5.5) is on column 412, row 188, halfway between the grid lines at columns
    // 375 and 448 and rows 168 and 208. A circle of radius 3 touches none of them.
    const int c = plot_.XToPixel(5.5);
    const int r = plot_.YToPixel(5.5);
    EXPECT_EQ(At(c, r), RgbOf(Red));
    EXPECT_EQ(At(c + 2, r), RgbOf(Red));
    // With radius 3 the outline lies on the radius itself: columns c - 2 to c + 2 are fill, c + 3
    // is outline and c + 4 is background again.
    EXPECT_EQ(At(c + 3, r), RgbOf(Common::clBlue));
    EXPECT_EQ(At(c - 3, r), RgbOf(Common::clBlue));
    EXPECT_EQ(At(c, r - 3), RgbOf(Common::clBlue));
    EXPECT_EQ(At(c + 4, r), Back());

    // The button-face colour resolves to the desktop's colour.
    plot_.PaintPointXY(Common::clBlack, Common::clBtnFace, 2, 2, 2);
    EXPECT_EQ(At(plot_.XToPixel(2), plot_.YToPixel(2)), RgbOf(Common::clBtnFace));
    EXPECT_TRUE(Messages().empty());

    // Texts after a marker still get the background behind them.
    plot_.PaintSegmentXY(Red, 0, 7, 10, 7);
    plot_.SubscriptPointXY(Common::clBlack, QStringLiteral("WW"), 4, 7.2);
    EXPECT_FALSE(AnyIn(plot_.XToPixel(4) + 2, plot_.YToPixel(7),
                       plot_.TextWidth(QStringLiteral("WW")), 1, RgbOf(Red)));
}

TEST_F(GraphXYTest, PointMarkerNeedsAScaleAndARadius) {
    // This marker is refused for the missing scale and the one below for its radius of 0. Both get
    // the same message, hence the same text twice in the expected list.
    plot_.PaintPointXY(Common::clBlack, Red, 0, 0, 2);
    plot_.SetScaleBounds(0, 10, 0, 10);
    const QImage before = plot_.Picture().copy();
    plot_.PaintPointXY(Common::clBlack, Red, 5, 5, 0);
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{MsgPointNoScale, MsgPointNoScale}));
    EXPECT_EQ(plot_.Picture(), before);
}

TEST_F(GraphXYTest, SegmentIsALineEndingInADotOfItsColour) {
    plot_.PaintSegmentXY(Red, 1, 1, 9, 9);  // unscaled: silently nothing
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), RgbOf(Red)));

    plot_.SetScaleBounds(0, 10, 0, 10);
    plot_.PaintSegmentXY(Common::clBlue, 1, 5.5, 9, 5.5);
    const int row = plot_.YToPixel(5.5);
    EXPECT_EQ(At(plot_.XToPixel(1), row), RgbOf(Common::clBlue));
    EXPECT_EQ(At(plot_.XToPixel(5), row), RgbOf(Common::clBlue));
    // The start has no dot: directly left of it is background, while at the other end the dot
    // reaches 2 pixels past the end point.
    EXPECT_EQ(At(plot_.XToPixel(1) - 1, row), Back());
    const int end = plot_.XToPixel(9);
    EXPECT_EQ(At(end, row - 1), RgbOf(Common::clBlue));  // the dot's fill
    EXPECT_EQ(At(end + 2, row), RgbOf(Common::clBlue));  // and its outline
    EXPECT_EQ(At(end + 3, row), Back());
}

TEST_F(GraphXYTest, CurveOnAnUnscaledPlotScalesToItsPointsAndJoinsThem) {
    // The bounds become 0..30 and 0..10. The two middle points share the largest Y, so the segment
    // between them runs along row 8 and can be read off as a straight row of red.
    const TPointXY points[] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    plot_.PaintCurveXY(points, 4, Red);
    EXPECT_EQ(plot_.XMin, 0);
    EXPECT_EQ(plot_.XMax, 30);
    EXPECT_EQ(plot_.YMin, 0);
    EXPECT_EQ(plot_.YMax, 10);
    for (const double x : {11.0, 15.0, 19.0}) EXPECT_EQ(At(plot_.XToPixel(x), 8), RgbOf(Red)) << x;
    EXPECT_EQ(At(plot_.XToPixel(10), plot_.YToPixel(10)), RgbOf(Red));
    // One row below the flat segment is background again, so the curve is one pixel wide there.
    EXPECT_EQ(At(plot_.XToPixel(16), 9), Back());
    EXPECT_TRUE(Messages().empty());

    // A single point neither scales a cleared plot nor draws.
    plot_.ClearGraph();
    plot_.PaintCurveXY(points, 1, Red);
    EXPECT_FALSE(plot_.IsScaled());
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), RgbOf(Red)));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(GraphXYTest, CurveStopsAtAPointItCannotMapAndReportsIt) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    // The third point cannot be mapped. The segment from 1 to 3 drawn before it stays, and the
    // fourth point is not joined although it is valid, since nothing red may appear right of X =
    // 3.
    const TPointXY points[] = {{1, 1}, {3, 1}, {1e300, 5}, {9, 1}};
    plot_.PaintCurveXY(points, 4, Red);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{MsgBadTable});
    EXPECT_EQ(At(plot_.XToPixel(2), plot_.YToPixel(1)), RgbOf(Red));
    EXPECT_FALSE(AnyIn(plot_.XToPixel(3) + 1, 0, Width(), Height(), RgbOf(Red)));
    // A point that fails while drawing leaves the scale alone, unlike one that fails while
    // scaling, which takes the scale away.
    EXPECT_TRUE(plot_.IsScaled());

    // On an unscaled plot the scaling reports the points once and nothing is drawn.
    plot_.ClearGraph();
    Platform::Script::Reset();
    const TPointXY bad[] = {{1, 1}, {NaN, 3}, {2, 2}};
    plot_.PaintCurveXY(bad, 3, Red);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{MsgBadTable});
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), RgbOf(Red)));
}

TEST_F(GraphXYTest, MarkersSegmentsAndTextsAtPointsThatCannotBeMappedAreLeftOut) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    const QImage before = plot_.Picture().copy();
    // Unlike a curve, a single marker, segment or text that cannot be mapped is left out without a
    // message. A segment is dropped whole if either end fails, and nothing enters the record, so a
    // later repaint does not try it again.
    plot_.PaintPointXY(Common::clBlack, Red, NaN, 1, 2);
    plot_.PaintPointXY(Common::clBlack, Red, 1, 1e300, 2);
    plot_.PaintSegmentXY(Red, 1, 1, 1e300, 1);
    plot_.PaintSegmentXY(Red, -Inf, 1, 1, 1e9);
    plot_.SubscriptPointXY(Red, QStringLiteral("a"), 1, -Inf);
    EXPECT_EQ(plot_.Picture(), before);
    EXPECT_TRUE(plot_.Record().empty());
    EXPECT_TRUE(Messages().empty());

    // Far points that still map are drawn as far as the picture reaches, in both directions.
    plot_.PaintSegmentXY(Red, 5, 5, 1e6, 5);
    EXPECT_EQ(At(750, plot_.YToPixel(5)), RgbOf(Red));
    // The diagonal x = y, its ends some 1e9 pixels away: within a pixel of its true course.
    plot_.PaintSegmentXY(Common::clBlue, -2e7, -2e7, 2e7, 2e7);
    for (const double v : {0.5, 5.5, 9.5}) {
        EXPECT_TRUE(AnyIn(plot_.XToPixel(v), plot_.YToPixel(v) - 1, 1, 3, RgbOf(Common::clBlue)))
            << v;
    }
    EXPECT_TRUE(Messages().empty());
}

// ---- repaints ----

TEST_F(GraphXYTest, TheRecordHoldsEveryDrawingUntilTheNextRepaint) {
    using TKind = TGraphXY::TDrawn::TKind;
    // Setting the window repaints and empties the record, so the list checked below starts with
    // the curve.
    plot_.SetScaleBounds(-2, 8, -5, 5);
    const TPointXY curve[] = {{-2, -5}, {3, 4}, {8, 0}};
    plot_.PaintCurveXY(curve, 3, Red);
    plot_.PaintSegmentXY(Common::clBlue, 1, 0, 1, 3);
    plot_.PaintPointXY(Common::clBlack, Red, 5, -2, 4);
    plot_.SubscriptPointXY(Common::clBlue, QStringLiteral("12"), 2, 2);
    plot_.SubscriptPointXYWithin(Common::clBlue, QStringLiteral("34"), 8, 1);
    std::vector<TKind> kinds;
    for (const auto& drawn : plot_.Record()) kinds.push_back(drawn.Kind);
    // One segment makes two entries, a Line and the Point of its end dot. The second Point is the
    // marker drawn after it.
    EXPECT_EQ(kinds, (std::vector<TKind>{TKind::Curve, TKind::Line, TKind::Point, TKind::Point,
                                         TKind::Text, TKind::TextWithin}));
    // The points of curves are kept in a list beside the record. Segments, markers and texts add
    // nothing to it, so only the curve's three points are there.
    ASSERT_EQ(plot_.RecordPoints().size(), 3u);
    EXPECT_EQ(plot_.RecordPoints()[1].X, 3);
    EXPECT_EQ(plot_.RecordPoints()[1].Y, 4);

    // Painted again from the record, the picture is the same.
    const QImage drawn = plot_.Picture().copy();
    plot_.PaintFromRecord();
    EXPECT_EQ(plot_.Picture(), drawn);

    // A change of format repaints the grid alone: both the record and its points are emptied with
    // the picture, and the earlier drawings cannot come back.
    plot_.SetXLabelFormat(QString());
    EXPECT_TRUE(plot_.Record().empty());
    EXPECT_TRUE(plot_.RecordPoints().empty());
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), RgbOf(Red)));
}

TEST_F(GraphXYTest, APictureOfAnotherDensityThanItsScreensIsPaintedAgainBeforeItShows) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    plot_.PaintPointXY(Common::clBlack, Red, 5, 5, 3);
    const QImage drawn = plot_.Picture().copy();
    // As if the picture had been made for a screen of three pixels per unit.
    plot_.Image->Picture() = QImage(2253, 1251, QImage::Format_RGB32);
    // 2253 x 1251 is 751 x 417 times 3, so the picture keeps its size in screen units while its
    // density no longer matches the screen.
    plot_.Image->Picture().setDevicePixelRatio(3);
    panel_.show();
    // The window has to be exposed before it can be painted. repaint() then paints at once instead
    // of waiting for the event loop, so the new picture can be checked on the next line.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel_));
    plot_.Image->repaint();
    EXPECT_EQ(plot_.Picture().devicePixelRatio(), panel_.devicePixelRatioF());
    // The replacement image held no drawing, so equality means that the grid and the marker were
    // painted again from what the plot had kept.
    EXPECT_EQ(plot_.Picture(), drawn);
}

TEST_F(GraphXYTest, ATextKeptWithinEndsAtTheRightEdgeWhereTheOtherIsLeftOut) {
    plot_.SetXLabelFormat(QString());
    plot_.SetScaleBounds(0, 10, 0, 10);
    const QString text = QStringLiteral("1000");
    const int width = plot_.TextWidth(text);
    const int row = plot_.YToPixel(5) + 2;
    // X = 10 is column 742, and 2 more make 744. That leaves 7 columns up to the edge of 751, too
    // few for four digits, so the text is left out.
    plot_.SubscriptPointXY(Common::clBlue, text, 10, 5);  // from column 744: crosses the edge
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), RgbOf(Common::clBlue)));
    plot_.SubscriptPointXYWithin(Common::clBlue, text, 10, 5);
    // The other method moves the text left until its last column is the last of the picture, so it
    // starts at the width of the picture less that of the text. Its row does not change.
    EXPECT_TRUE(AnyIn(Width() - width, row, width, plot_.TextHeight(), RgbOf(Common::clBlue)));
    EXPECT_FALSE(AnyIn(0, 0, Width() - width, Height(), RgbOf(Common::clBlue)));
    // Where it fits, it stands where the other would.
    plot_.SubscriptPointXYWithin(Red, text, 2, 5);
    // At X = 2 there is room, so the text begins 2 pixels right of the point, just as
    // SubscriptPointXY places it.
    const int column = plot_.XToPixel(2) + 2;
    EXPECT_TRUE(AnyIn(column, row, width, plot_.TextHeight(), RgbOf(Red)));
    EXPECT_FALSE(AnyIn(0, 0, column, Height(), RgbOf(Red)));
}

TEST_F(GraphXYTest, ABandLiesUnderTheGridAndItsLabels) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    // A band over the whole window: its upper edge forward, its lower edge back.
    const TPointXY band[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    // The grid is already in the picture when the band is painted, so the band cannot simply be
    // put on top: the lines and labels have to end up above it.
    plot_.PaintBandXY(band, 4, Common::RGBColor(210, 210, 255));
    // The X label of 5 stands just above the horizontal axis at the bottom edge.
    const QString text = QStringLiteral("5,00");
    // The axis is on row 408 of 417, with no room for a label below it, so the label goes above.
    // The row is the one handed to the text drawing, which adds 2 again, so the cell ends at the
    // axis.
    const int row = plot_.YToPixel(0) - plot_.TextHeight() - 2;
    const QRect cell(plot_.XToPixel(5) + 2, row + 2, plot_.TextWidth(text), plot_.TextHeight());
    EXPECT_TRUE(AnyIn(cell.x(), cell.y(), cell.width(), cell.height(), 0u));
    // The band's colour must not appear anywhere in the cell, because the label brings its own
    // background with it.
    EXPECT_FALSE(AnyIn(cell.x(), cell.y(), cell.width(), cell.height(),
                       RgbOf(Common::RGBColor(210, 210, 255))));
    // The band shows elsewhere.
    EXPECT_EQ(At(plot_.XToPixel(2.5), plot_.YToPixel(7.5)), RgbOf(Common::RGBColor(210, 210, 255)));
}

TEST_F(GraphXYTest, ThePictureFollowsThePanelInTheSameWindow) {
    plot_.SetScaleBounds(0, 10, 0, 10);
    const TPointXY diagonal[] = {{0, 0}, {10, 10}};
    plot_.PaintCurveXY(diagonal, 2, Red);
    const std::size_t drawings = plot_.Record().size();
    // Shown first because a visible widget gets its resize event at once, whereas a hidden one
    // gets it only when it is shown. The checks directly after resize() depend on that.
    panel_.show();
    for (const QSize size : {QSize(1000, 700), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        panel_.resize(size);
        // The borders around the picture stay at 12 and 32 pixels: a panel of 1000 x 700 gives a
        // picture of 988 x 668.
        const QSize picture = size - QSize(12, 32);
        EXPECT_EQ(plot_.PictureSize(), picture);
        EXPECT_EQ(plot_.Picture().size(), picture);
        EXPECT_EQ(panel_.findChild<QFrame*>(QStringLiteral("BevelFunc"))->size(), picture);
        // The same window on the new size, the margins of 8 pixels kept.
        EXPECT_EQ(plot_.XMax, 10.0);
        // The last column is the width less 1, and 8 more make the margin: 988 - 9 = 979, just as
        // 751 - 9 = 742 at the first size.
        EXPECT_EQ(plot_.XToPixel(10), picture.width() - 9);
        EXPECT_EQ(plot_.YToPixel(10), 8);
        // Following the panel redraws from the record without adding to it; otherwise each resize
        // would make the record longer.
        EXPECT_EQ(plot_.Record().size(), drawings);
        EXPECT_EQ(At(plot_.XToPixel(5), plot_.YToPixel(5)), RgbOf(Red));
    }
}

TEST_F(GraphXYTest, RepaintsEraseDrawingsButKeepTheScale) {
    const TPointXY points[] = {{-1, -1}, {1, 1}};
    plot_.PaintCurveXY(points, 2, Red);
    ASSERT_TRUE(AnyIn(0, 0, Width(), Height(), RgbOf(Red)));

    // Before this the curve was found in the picture, so its absence below is due to the repaint.
    // The scale survives, and the grid is drawn again in the same window.
    plot_.SetBackColor(Common::RGBColor(200, 200, 200));
    EXPECT_TRUE(plot_.IsScaled());
    EXPECT_EQ(At(700, 30), qRgb(200, 200, 200) & 0xFFFFFFu);
    EXPECT_FALSE(AnyIn(0, 0, Width(), Height(), RgbOf(Red)));
    EXPECT_EQ(At(plot_.XToPixel(0), 30), 0u);             // the vertical axis
    EXPECT_EQ(At(plot_.XToPixel(0.2), 30), RgbOf(Grey));  // a grid line

    // Without an X label format the X labels go, the Y labels stay.
    const int labelRow = plot_.YToPixel(0) + 2 + 2;
    const int labelColumn = plot_.XToPixel(0.4) + 2;
    // The label at 0.4 must be seen before the format is emptied, or its absence afterwards would
    // prove nothing.
    ASSERT_TRUE(AnyIn(labelColumn, labelRow, 20, plot_.TextHeight(), 0u));
    plot_.SetXLabelFormat(QString());
    EXPECT_FALSE(AnyIn(labelColumn, labelRow, 20, plot_.TextHeight(), 0u));
    EXPECT_TRUE(AnyIn(plot_.XToPixel(0) + 6, plot_.YToPixel(0.4) + 2, 20, plot_.TextHeight(), 0u));
    EXPECT_TRUE(plot_.IsScaled());
}

TEST_F(GraphXYTest, ClearGraphLeavesAnUnscaledPlotShowingOnlyItsBackground) {
    plot_.SetScaleBounds(-1, 1, -1, 1);
    plot_.PaintPointXY(Common::clBlack, Red, 0, 0, 4);
    plot_.ClearGraph();
    EXPECT_FALSE(plot_.IsScaled());
    EXPECT_EQ(plot_.XMin, 0);
    EXPECT_EQ(plot_.XMax, 0);
    EXPECT_EQ(plot_.YMin, 0);
    EXPECT_EQ(plot_.YMax, 0);
    // The picture is compared with one filled with the background alone, so a leftover axis, label
    // or marker anywhere would be found.
    QImage blank(plot_.Picture().size(), QImage::Format_RGB32);
    blank.fill(Platform::ToQColor(plot_.BackColor));
    EXPECT_EQ(plot_.Picture(), blank);
}

// ---- image files ----

// The files found under a folder, as paths relative to it.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    // The search goes into subfolders, so a file written to the wrong place is found too. The
    // order of a directory walk is not fixed, hence the sorting before the lists are compared.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

TEST_F(GraphXYTest, SaveToImageFileReplacesTheExtensionByTheKindsOwn) {
    // Only the part after the last dot is replaced: graph.old.jpg keeps ".old". Upper and lower
    // case of the kind mean the same. A name with nothing before the extension and an unknown kind
    // such as P write no file and raise nothing.
    const struct {
        const char* Name;
        char Kind;
        const char* Written;
    } cases[] = {
        {"plots/graph.jpg", 'J', "plots/graph.jpg"},
        {"graph.old.jpg", 'J', "graph.old.jpg"},
        {"graph.png", 'J', "graph.jpg"},
        {"graph", 'J', "graph.jpg"},
        {"graph.", 'j', "graph.jpg"},
        {".jpg", 'J', ""},
        {"plots/", 'J', ""},
        {"graph.jpg", 'b', "graph.bmp"},
        {"graph.jpg", 'B', "graph.bmp"},
        {"graph.jpg", 'P', ""},
    };
    int index = 0;
    for (const auto& c : cases) {
        const QString folder = TempPath(QStringLiteral("case%1").arg(index++));
        // Each case has a folder of its own, so files from earlier cases cannot appear in its
        // list. The plots subfolder is made because two of the names lie in it.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/plots")));
        plot_.SaveToImageFile(folder + QLatin1Char('/') + QString::fromUtf8(c.Name),
                              QLatin1Char(c.Kind));
        const QStringList expected =
            *c.Written ? QStringList{QString::fromUtf8(c.Written)} : QStringList{};
        EXPECT_EQ(FilesUnder(folder), expected) << c.Name << " " << c.Kind;
    }
}

TEST_F(GraphXYTest, SaveToImageFileIntoAMissingFolderRaisesAFault) {
    for (const char kind : {'J', 'B'}) {
        EXPECT_THROW(
            plot_.SaveToImageFile(TempPath(QStringLiteral("missing/graph.jpg")), QLatin1Char(kind)),
            Platform::EPlatformFault);
    }
    using GraphXYv02::TPictureFormat;
    for (const TPictureFormat format :
         {TPictureFormat::Png, TPictureFormat::Svg, TPictureFormat::Pdf, TPictureFormat::Jpeg}) {
        EXPECT_THROW(plot_.SavePicture(TempPath(QStringLiteral("missing/graph")), format, 300),
                     Platform::EPlatformFault);
    }
    // A failed save must not leave a file behind, nor one written under another name elsewhere in
    // the temporary folder.
    EXPECT_TRUE(FilesUnder(TempPath(QString())).isEmpty());
}

TEST_F(GraphXYTest, BitmapHoldsThePictureUncompressed) {
    plot_.SetScaleBounds(-2, 8, -5, 5);
    plot_.PaintPointXY(Common::clBlack, Red, 3, 3, 5);
    const QString path = TempPath(QStringLiteral("graph.bmp"));
    plot_.SaveToImageFile(path, QLatin1Char('B'));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    // 54 bytes are the file header of 14 and the information header of 40. The fields read below
    // lie within them, so a shorter file has to stop the test here.
    ASSERT_GE(bytes.size(), 54);
    // Reads the number byte by byte in the file's order, so it works on hosts of either byte order
    // and at offsets that are not aligned, such as 18 and 22.
    const auto le32 = [&](int at) {
        return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData()) + at);
    };
    const auto le16 = [&](int at) {
        return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData()) + at);
    };
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(18), 751);
    EXPECT_EQ(le32(22), 417);
    EXPECT_EQ(le16(28), 24);
    EXPECT_EQ(le32(30), 0);  // no compression
    // A row of 751 pixels takes 2253 bytes and is padded to a multiple of 4: 2256. The file must
    // be exactly the offset of the pixel data plus 417 such rows, with nothing after them.
    EXPECT_EQ(bytes.size(), le32(10) + ((751 * 3 + 3) / 4 * 4) * 417);
    // QImage compares formats as well as pixels, and a 24-bit file need not be read back in the
    // format of the picture, so both are brought to RGB32.
    const QImage read = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(read, plot_.Picture().convertToFormat(QImage::Format_RGB32));
}

// A plot for a report: the diagonal y = x in blue on X 0..10, Y 0..10, drawn through eleven
// points from (8, 408) to (742, 8), and a red marker at (5, 5) on (375, 208).
class SavedPlotTest : public GraphXYTest {
protected:
    void SetUp() override {
        GraphXYTest::SetUp();
        // The colour and the window come before the drawings, because each of them repaints and
        // would erase a curve or marker drawn earlier.
        plot_.SetBackColor(Common::RGBColor(200, 200, 200));
        plot_.SetScaleBounds(0, 10, 0, 10);
        std::vector<TPointXY> diagonal;
        for (int x = 0; x <= 10; ++x) diagonal.push_back({double(x), double(x)});
        plot_.PaintCurveXY(diagonal.data(), 11, Common::clBlue);
        plot_.PaintPointXY(Common::clBlack, Red, 5, 5, 4);
    }
    QString Save(const char* name, GraphXYv02::TPictureFormat format, int dpi = 96) {
        // The name carries its own extension. The path comes back so that a test can save and read
        // in one expression.
        const QString path = TempPath(QLatin1String(name));
        plot_.SavePicture(path, format, dpi);
        return path;
    }
    // Whether a pixel within `reach` of (x, y) is mostly blue, or mostly red.
    static bool Tinted(const QImage& image, double x, double y, int reach, bool blue) {
        for (int row = int(y) - reach; row <= int(y) + reach; ++row) {
            for (int column = int(x) - reach; column <= int(x) + reach; ++column) {
                // A spot near the edge may reach beyond the picture; those pixels are passed over,
                // not counted against it.
                if (!image.valid(column, row)) continue;
                const QColor c = image.pixelColor(column, row);
                const int strong = blue ? c.blue() : c.red();
                const int weak =
                    blue ? std::max(c.red(), c.green()) : std::max(c.blue(), c.green());
                // The limits accept a line blended with its surroundings but not grey: on the
                // background of 200, 200, 200 the other channels are 200 too, well above 110.
                if (strong > 180 && weak < 110) return true;
            }
        }
        return false;
    }
};

TEST_F(SavedPlotTest, PngAtAChosenResolutionKeepsThePlotsProportionsAndSharpness) {
    const struct {
        int Dpi;
        QSize Size;  // 751 x 417 times dpi / 96, rounded
    } cases[] = {{96, {751, 417}}, {300, {2347, 1303}}, {600, {4694, 2606}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dpi);
        const QImage read(Save("graph.png", GraphXYv02::TPictureFormat::Png, c.Dpi));
        // 751 x 300 / 96 = 2346.9 and 417 x 300 / 96 = 1303.1, rounded to 2347 x 1303. A picture
        // of another size would put all the spots below in the wrong place, so the test stops
        // here.
        ASSERT_EQ(read.size(), c.Size);
        // PNG stores its resolution in dots per metre, so an inch of 0.0254 m at 300 dpi gives
        // 11811.
        EXPECT_EQ(read.dotsPerMeterX(), qRound(c.Dpi / 0.0254));
        const double scale = c.Dpi / 96.0;
        // The curve and the marker where the screen has them, times the scale.
        for (const double x : {81.4, 375.0 - 36.7, 705.3}) {
            const double y = 408 - (x - 8) * 400 / 734;
            EXPECT_TRUE(Tinted(read, x * scale, y * scale, 1 + int(scale), true)) << x;
        }
        EXPECT_TRUE(Tinted(read, 375 * scale, 208 * scale, 1, false));
        // Lines one screen pixel wide: at 300 dpi no longer a single pixel.
        if (c.Dpi == 300) {
            // X = 1 is column 81 on the screen and 253 at 300 dpi. A line one screen pixel wide
            // becomes about 3.1 dots there, so at least 3 of the 11 columns around it must be
            // darker than the background of 200.
            const int column = qRound(plot_.XToPixel(1) * scale);  // a vertical grid line
            int grey = 0;
            for (int x = column - 5; x <= column + 5; ++x) {
                if (read.pixelColor(x, 100).red() < 180) ++grey;
            }
            EXPECT_GE(grey, 3);
        }
    }
}

TEST_F(SavedPlotTest, SvgIsXmlHoldingTheCurveAsALineOfItsPointsAndTheLabelsAsText) {
    QFile file(Save("graph.svg", GraphXYv02::TPictureFormat::Svg));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    // A stack, because a stroke set on a group holds for the elements inside it. Each start
    // element pushes its own stroke or repeats that of its parent, and each end element pops one.
    // The first, empty entry stands for the document, so back() is valid for the root.
    std::vector<QString> strokes{QString()};  // of the enclosing groups
    QString curvePoints;
    QStringList texts;
    QString root;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (root.isEmpty()) root = xml.name().toString();
            const QString stroke = xml.attributes().value(QLatin1String("stroke")).toString();
            strokes.push_back(stroke.isEmpty() ? strokes.back() : stroke);
            const bool line =
                xml.name() == QLatin1String("polyline") || xml.name() == QLatin1String("path");
            if (line && strokes.back() == QLatin1String("#0000ff")) {
                // A polyline keeps its coordinates in "points" and a path in "d". The absent
                // attribute gives an empty text, so joining both takes whichever is there.
                curvePoints = xml.attributes().value(QLatin1String("points")).toString() +
                              xml.attributes().value(QLatin1String("d")).toString();
            }
            if (xml.name() == QLatin1String("text")) texts.append(xml.readElementText());
        }
        // Not an else of the branch above: readElementText moves the reader on to the end of the
        // text element, so one pass can meet both a start and an end. Otherwise that element's
        // stroke would stay on the stack.
        if (xml.isEndElement()) strokes.pop_back();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QLatin1String("svg"));
    // From (0, 0) at (8, 408) to (10, 10) at (742, 8), unrounded.
    const QStringList numbers =
        curvePoints.split(QRegularExpression(QStringLiteral("[^0-9.]+")), Qt::SkipEmptyParts);
    ASSERT_GE(numbers.size(), 4);
    // Every run of characters other than digits and dots separates, so the list is x, y, x, y in
    // order. The first pair is the curve's start and the last pair its end.
    EXPECT_EQ(numbers.mid(0, 2), (QStringList{"8", "408"}));
    EXPECT_EQ(numbers.mid(numbers.size() - 2), (QStringList{"742", "8"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("5,00")));
}

// Renders the first page of a PDF file to a PNG picture at 96 dpi with pdftoppm.
QImage RenderPdf(const QString& pdf, const QString& png) {
    QProcess pdftoppm;
    // pdftoppm adds ".png" to the output name itself, so the last 4 characters are cut from the
    // path given. The path must therefore end in .png, or the picture read below would not be
    // found.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, png.chopped(4)});
    EXPECT_TRUE(pdftoppm.waitForFinished(60000)) << "pdftoppm (poppler-utils) did not run";
    EXPECT_EQ(pdftoppm.exitCode(), 0);
    // If the program failed, there is no file and the picture is null. A caller has to check for
    // that before reading pixels.
    return QImage(png);
}

TEST_F(SavedPlotTest, PdfIsAPageOfThePlotsSizeShowingTheCurve) {
    const QString path = Save("graph.pdf", GraphXYv02::TPictureFormat::Pdf);
    EXPECT_TRUE(TestSupport::ReadBytes(path).startsWith("%PDF-"));
    const QImage page = RenderPdf(path, TempPath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    // 751 x 417 pixels are 563.25 x 312.75 points: at 96 dpi the same pixels again.
    EXPECT_NEAR(page.width(), 751, 1);
    EXPECT_NEAR(page.height(), 417, 1);
    // The spots allow 2 pixels either way, because the page is drawn by another program whose
    // smoothing and rounding differ from the plot's own.
    for (const double x : {81.4, 338.3, 705.3}) {
        EXPECT_TRUE(Tinted(page, x, 408 - (x - 8) * 400 / 734, 2, true)) << x;
    }
    EXPECT_TRUE(Tinted(page, 375, 208, 1, false));
    EXPECT_EQ(page.pixelColor(700, 300).red(), 200);  // the background
}

TEST_F(SavedPlotTest, AFigureOfAChosenSizeInCentimetres) {
    // 16 x 10 cm at 300 dpi: 16 / 2,54 * 300 = 1889,8 and 10 / 2,54 * 300 = 1181,1 dots.
    const QString png = TempPath(QStringLiteral("sized.png"));
    // The last argument is the size in centimetres. Without it, the picture has the proportions of
    // the screen's.
    plot_.SavePicture(png, GraphXYv02::TPictureFormat::Png, 300, QSizeF(16, 10));
    const QImage read(png);
    EXPECT_EQ(read.size(), QSize(1890, 1181));
    EXPECT_EQ(read.dotsPerMeterX(), qRound(300 / 0.0254));
    // The diagonal at (2,5; 2,5) on the figure's own picture of 605 x 378 units (16 and 10 cm at
    // 96 dpi), its plot area 588 x 361 units from (8, 8), at 300 / 96 = 3,125 dots a unit.
    EXPECT_TRUE(Tinted(read, (8 + 588 / 4.0) * 3.125, (8 + 361 * 0.75) * 3.125, 4, true));
    // A PDF page of 16 x 10 cm, in whole points: about 604,7 x 378 pixels at 96 dpi.
    const QString pdf = TempPath(QStringLiteral("sized.pdf"));
    plot_.SavePicture(pdf, GraphXYv02::TPictureFormat::Pdf, 96, QSizeF(16, 10));
    const QImage page = RenderPdf(pdf, TempPath(QStringLiteral("sized-page.png")));
    EXPECT_NEAR(page.width(), 604.7, 2);
    EXPECT_NEAR(page.height(), 378, 2);
    // The screen's picture and scale stay as they were.
    EXPECT_EQ(plot_.PictureSize(), QSize(751, 417));
    // The figure of 16 x 10 cm has a scale of its own. Column 742 for X = 10 shows that the plot
    // on the panel still maps to its own 751 pixels.
    EXPECT_EQ(plot_.XToPixel(10), 742);
    const QString svg = TempPath(QStringLiteral("sized.svg"));
    plot_.SavePicture(svg, GraphXYv02::TPictureFormat::Svg, 96, QSizeF(16, 10));
    // Only the start of the number is matched: 16 cm are 160 mm, and decimals and the unit may
    // follow.
    EXPECT_TRUE(TestSupport::ReadBytes(svg).contains("width=\"160"));
}

// The JPEG standard's example quantisation tables in natural order, and the zigzag order in
// which a DQT segment holds them.
const int LuminanceTable[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
const int ChrominanceTable[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Entry i is the place of the i-th stored value in a table in natural order: entry 2 is 8, the
// first value of the second row.
const int ZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A table scaled for quality 90 (scale factor 20 %), in the order of a DQT segment.
QByteArray Quality90(const int (&table)[64]) {
    QByteArray scaled;
    for (const int natural : ZigZag) {
        // Integer arithmetic with 50 added to round: 16 becomes (16 * 20 + 50) / 100 = 3, and 99
        // becomes 2030 / 100 = 20. The clamp keeps each divisor at 1 or more and within one byte.
        scaled.append(static_cast<char>(std::clamp((table[natural] * 20 + 50) / 100, 1, 255)));
    }
    return scaled;
}

TEST_F(GraphXYTest, JpegIsBaselineFullColourAtQuality90AndDecodesToThePicture) {
    // The plot is not scaled, so the picture is plain background throughout, and a decoded pixel
    // can be compared with a known colour.
    plot_.SetBackColor(Common::RGBColor(200, 200, 200));
    const QString path = TempPath(QStringLiteral("graph.jpg"));
    plot_.SaveToImageFile(path, QLatin1Char('J'));
    const QByteArray bytes = TestSupport::ReadBytes(path);
    ASSERT_GT(bytes.size(), 4);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    ASSERT_EQ(data[0], 0xFF);
    ASSERT_EQ(data[1], 0xD8);

    // Walk the marker segments up to the start of the scan.
    std::vector<int> frames;
    int frameComponents = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    QByteArray tables[4];
    qsizetype at = 2;
    // Each segment is 0xFF, a marker byte and a length of two bytes, high byte first, that counts
    // itself but not the marker. The next one therefore begins 2 + length bytes on. The walk
    // starts at 2, after the start marker checked above.
    while (at + 4 <= bytes.size()) {
        ASSERT_EQ(data[at], 0xFF);
        const int marker = data[at + 1];
        const int length = (data[at + 2] << 8) | data[at + 3];
        const uchar* body = data + at + 4;
        // Markers 0xC0 to 0xCF begin a frame, except 0xC4, 0xC8 and 0xCC, which share the range
        // but have other uses. The kind of frame is in the marker itself, and 0xC0 is the baseline
        // one expected below.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            frames.push_back(marker);
            frameHeight = (body[1] << 8) | body[2];
            frameWidth = (body[3] << 8) | body[4];
            frameComponents = body[5];
        }
        if (marker == 0xDB) {
            // One segment may hold several tables, each a byte of precision and number followed by
            // 64 values, hence steps of 65. The length less 2 is the size of the body, and a table
            // that would run past it is not read.
            for (int i = 0; i + 65 <= length - 2; i += 65) {
                ASSERT_EQ(body[i] >> 4, 0) << "8-bit tables only";
                tables[body[i] & 3] = QByteArray(reinterpret_cast<const char*>(body + i + 1), 64);
            }
        }
        // After the scan header comes compressed data without segment lengths, so the walk cannot
        // go on past it.
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    // Exactly one frame, and a baseline one: a progressive file would show another marker here.
    EXPECT_EQ(frames, std::vector<int>{0xC0});
    EXPECT_EQ(frameComponents, 3);
    EXPECT_EQ(frameWidth, 751);
    EXPECT_EQ(frameHeight, 417);
    EXPECT_EQ(tables[0], Quality90(LuminanceTable));
    EXPECT_EQ(tables[1], Quality90(ChrominanceTable));

    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    // The error handler must be set before jpeg_create_decompress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    // The library reads from this memory without copying it, so the byte array has to live until
    // decompression has finished.
    jpeg_mem_src(&info, data, static_cast<unsigned long>(bytes.size()));
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
    EXPECT_FALSE(info.progressive_mode);
    jpeg_start_decompress(&info);
    EXPECT_EQ(info.output_width, 751u);
    EXPECT_EQ(info.output_height, 417u);
    ASSERT_EQ(info.output_components, 3);
    // Three bytes per pixel, as just asserted; with another number of components the library would
    // write rows of another length into this buffer.
    std::vector<uchar> row(info.output_width * 3);
    std::vector<uchar> middle;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Asked before the read, because jpeg_read_scanlines moves output_scanline on to the next
        // row.
        const bool isMiddle = info.output_scanline == 100;
        jpeg_read_scanlines(&info, rows, 1);
        if (isMiddle) middle = row;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Fails if row 100 was never copied, since the loop below would otherwise read from an empty
    // vector.
    ASSERT_EQ(middle.size(), 751u * 3);
    // A point of plain background comes back as the background, give or take the compression.
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(middle[300 * 3 + channel], 200, 3);
}

}  // namespace
