// The plot views: the three plots, the colours and swatches, table points with their labels,
// the spectrum, the series from all or from the ticked terms, the ticks of the basis list,
// clearing, and saving a plot as a JPEG file.

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "app/AproxWorkspace01.h"
#include "app/AprroxCentr01.h"
#include "engine/LeastSquares01.h"
#include "platform/ImageControl.h"
#include "platform/Settings.h"
#include "platform/StaticText.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

using Common::TColor;
using Common::TPointXY;
using Platform::Script::Messages;

namespace {

using TestSupport::U;

// QColor::rgb() returns an opaque alpha byte of 0xFF on top; the mask drops it, so the result can
// be compared directly with PixelAt, which masks picture pixels the same way.
QRgb RgbOf(TColor color) {
    return Platform::ToQColor(color).rgb() & 0xFFFFFF;
}

// The colour the point labels are expected in. Tests search for it to tell label pixels from
// markers and curves, so the colours they draw with must differ from it.
const TColor DarkGreen = Common::RGBColor(0, 64, 0);
const TColor Red = Common::RGBColor(255, 0, 0);
// The same 200, 200, 200 that the plots have as BackColor, with the alpha byte masked off as in
// RgbOf.
const QRgb PlotGrey = qRgb(200, 200, 200) & 0xFFFFFF;

int Width(const TGraphXY& plot) {
    return plot.Picture().width();
}

// The column and row must lie inside the picture, since QImage::pixel has no defined result
// outside it. AnyIn clips its rectangle first for that reason.
QRgb PixelAt(const TGraphXY& plot, int column, int row) {
    return plot.Picture().pixel(column, row) & 0xFFFFFF;
}

// Whether any pixel of the rectangle (clipped to the picture) has the colour.
bool AnyIn(const TGraphXY& plot, const QRect& area, QRgb color) {
    // A rectangle wholly outside the picture gives a null QRect, whose bottom is one less than its
    // top. The loops then do not run and the answer is false.
    const QRect clipped = area.intersected(plot.Picture().rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (PixelAt(plot, x, y) == color) return true;
        }
    }
    return false;
}

// The cell a text drawn beside the point (x, y) would fill.
QRect LabelCell(const TGraphXY& plot, const QString& text, double x, double y) {
    // A label starts two pixels right of and two below the point's pixel. The size is measured by
    // the plot itself, so the cell follows whatever font it uses.
    return QRect(plot.XToPixel(x) + 2, plot.YToPixel(y) + 2, plot.TextWidth(text),
                 plot.TextHeight());
}

// Compares pixel by pixel and stops at the first one that is not PlotGrey, so even a single
// leftover pixel of a marker or axis makes it false.
bool OnlyBackground(const TGraphXY& plot) {
    const QImage& picture = plot.Picture();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (PixelAt(plot, x, y) != PlotGrey) return false;
        }
    }
    return true;
}

// The three plots on panels of the main window's sizes, with their swatches and label lists.
class ShowGraph01Test : public TestSupport::TScriptedTest {
protected:
    // The order matters: the workspace is reset before anything is bound to it, and the panels get
    // their sizes before CreateGraphs, because the plot area follows from the panel. A width of
    // 763 gives a plot area of 734 pixels and 545 gives 516, numbers that later tests compute
    // columns with.
    void SetUp() override {
        TScriptedTest::SetUp();
        MainData::InitWorkspace();
        funcPanel_.resize(763, 449);
        referencePanel_.resize(763, 449);
        spectrPanel_.resize(763, 449);
        basisPanel_.resize(545, 449);
        // Item 0 leaves the amplitudes unlabelled and item 1 labels them. The list is filled here
        // by the test, whereas InitGraphControls fills funcScript_ itself.
        spectrScript_.addItem(U("Не подписывать амплитуды спектра"));
        spectrScript_.addItem(U("Подписать значения амплитуд"));
        spectrScript_.setCurrentIndex(0);
        basisList_.setColumnCount(3);
        MainData::BindWorkspace(&methods_, nullptr, nullptr, nullptr, &basisList_);
        colorDialog_ = std::make_unique<Platform::TColorDialog>();
        ShowGraph01::CreateGraphs(&funcPanel_, &spectrPanel_, &basisPanel_);
        ShowGraph01::InitGraphControls(colorDialog_.get(), &lamp1Aprox_, &lamp2Aprox_, &lampTFunc_,
                                       &lampBasis_, &funcScript_, &spectrScript_);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Func(),
        // Spectr() and Basis() without checking for null.
        ASSERT_TRUE(ShowGraph01::GraphFunc && ShowGraph01::GraphFunc->HasControls());
        ASSERT_TRUE(ShowGraph01::GraphSpectr && ShowGraph01::GraphSpectr->HasControls());
        ASSERT_TRUE(ShowGraph01::GraphBasis && ShowGraph01::GraphBasis->HasControls());
    }
    // Undoes SetUp in reverse. The plots go while the panels holding their controls still exist,
    // since the fixture's members are destroyed after TearDown, and the workspace is reset so that
    // no result or colour reaches the next test.
    void TearDown() override {
        ShowGraph01::FreeGraphs();
        MainData::InitWorkspace();
        TScriptedTest::TearDown();
    }

    // These accessors dereference the global plot pointers afresh at each call, so they may be
    // used between SetUp and FreeGraphs but not after it.
    static TGraphXY& Func() { return *ShowGraph01::GraphFunc; }
    static TGraphXY& Spectr() { return *ShowGraph01::GraphSpectr; }
    static TGraphXY& Basis() { return *ShowGraph01::GraphBasis; }

    // A plot on a panel like the function plot's, to draw the expected picture on.
    std::unique_ptr<TGraphXY> ReferencePlot() {
        // The panel has the size of the function and spectrum panels, so the pictures match in
        // size and can be compared whole with ==. The caller owns the plot and lets go of it
        // before the fixture's panel is destroyed.
        auto plot = std::make_unique<TGraphXY>();
        plot->InitOnPanel(&referencePanel_, QStringLiteral("Reference"));
        plot->SetBackColor(Common::RGBColor(200, 200, 200));
        return plot;
    }

    // The least-squares result of y = 1 + 2x + x^2 over x = 0..4, with a basis list of its
    // three terms, all unticked (as a successful run leaves them).
    void RunQuadraticApproximation() {
        // The table holds 1, 4, 9, 16, 25, the values of (x + 1)^2. A polynomial of degree 2
        // passes through them exactly, so the coefficients come out as 1, 2, 1 up to rounding.
        MainData::TabFun.clear();
        for (int i = 0; i <= 4; ++i) {
            const double x = i;
            MainData::TabFun.push_back({x, 1 + 2 * x + x * x});
        }
        LeastSquares01::TAproxCB block;
        block.PTabFun = &MainData::TabFun;
        block.RqExp = 2;
        LeastSquares01::AproxLeastSquares(1, block);
        // ASSERT_EQ returns from this helper alone; the calling test goes on, with the workspace
        // results below not set.
        ASSERT_EQ(block.ErrorKind, 0);
        // PlotBasisSeries works from the workspace and not from the block, so the coefficients,
        // the method kind and the function type are copied there as a finished run would leave
        // them.
        MainData::PowerCoeffs = block.Coeffs;
        MainData::Spectrum = block.Coeffs;
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 1;
        FillBasisList(3);
    }

    // Keeps the list and BasisSelection equally long, one flag per row. A test that wants rows
    // without a flag changes the selection afterwards.
    void FillBasisList(int items) {
        basisList_.clear();
        for (int n = 0; n < items; ++n) {
            auto* item = new QTreeWidgetItem({QString::number(n)});
            // Setting a check state is what gives the row its check box. It is done before the
            // item joins the list, so it emits no itemChanged signal. The list then owns the item.
            item->setCheckState(0, Qt::Unchecked);
            basisList_.addTopLevelItem(item);
        }
        MainData::BasisSelection.assign(static_cast<std::size_t>(items), false);
    }

    // Members are destroyed in reverse order of declaration, so the panels outlive the other
    // widgets and the dialog record declared after them.
    QWidget funcPanel_;
    QWidget spectrPanel_;
    QWidget basisPanel_;
    QWidget referencePanel_;
    QComboBox methods_;
    QTreeWidget basisList_;
    Platform::TStaticText lamp1Aprox_;
    Platform::TStaticText lamp2Aprox_;
    Platform::TStaticText lampTFunc_;
    Platform::TStaticText lampBasis_;
    QComboBox funcScript_;
    QComboBox spectrScript_;
    // Held by pointer so that a test can destroy it before the fixture ends and check that colour
    // commands manage without it.
    std::unique_ptr<Platform::TColorDialog> colorDialog_;
};

// ---- start-up ----

TEST_F(ShowGraph01Test, ThePlotsCarryTheirNamesTitlesBackgroundsAndLabelFormats) {
    struct {
        TGraphXY* plot;
        QWidget* panel;
        const char* name;
        const char* title;
        const char* xFormat;
    } const plots[] = {
        {&Func(), &funcPanel_, "Func", "Графики табличной функции и ее аппроксимации", "%-0.2f"},
        {&Spectr(), &spectrPanel_, "Spectr", "Графики коэффициентов аппроксимации (спектр)", ""},
        {&Basis(), &basisPanel_, "Basis",
         "График аппроксимирующего ряда с выбранным спектром (коэффициентами).", "%-0.2f"},
    };
    for (const auto& expected : plots) {
        SCOPED_TRACE(expected.name);
        const QString name = QLatin1String(expected.name);
        // The image control is looked up by its object name, "Img" plus the plot's name, and must
        // be the very control the plot holds, not merely one that looks like it.
        EXPECT_EQ(expected.panel->findChild<Platform::TImageControl*>("Img" + name),
                  expected.plot->Image.data());
        EXPECT_EQ(expected.plot->Caption, U(expected.title));
        EXPECT_EQ(expected.panel->findChild<QLabel*>("Label" + name)->text(), U(expected.title));
        EXPECT_EQ(expected.plot->BackColor, Common::RGBColor(200, 200, 200));
        EXPECT_TRUE(OnlyBackground(*expected.plot));
        // A new plot has no window yet. The first drawing with enough data sets it, which is why
        // the bounds are not checked here.
        EXPECT_FALSE(expected.plot->IsScaled());
        EXPECT_EQ(expected.plot->XLabelFormat, QLatin1String(expected.xFormat));
        EXPECT_EQ(expected.plot->YLabelFormat, "%-0.2f");
    }

    // A second binding keeps the plots there are.
    TGraphXY* func = &Func();
    ShowGraph01::CreateGraphs(&funcPanel_, &spectrPanel_, &basisPanel_);
    EXPECT_EQ(ShowGraph01::GraphFunc.get(), func);
    // One image control on the panel shows that the second call did not place another over the
    // first.
    EXPECT_EQ(funcPanel_.findChildren<Platform::TImageControl*>().size(), 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, DefaultColoursOnTheSwatchesAndThePointLabelModes) {
    // The numbers keep blue in the high byte and red in the low one: 0xFF0000 is the blue that the
    // swatches below report as clBlue, and 0x008000 equals RGBColor(0, 128, 0).
    EXPECT_EQ(MainData::TabFunColor, 0xFFFFFFu);
    EXPECT_EQ(MainData::AproxColor, 0xFF0000u);
    EXPECT_EQ(MainData::BasisColor, 0x008000u);
    EXPECT_EQ(lampTFunc_.Color(), Common::clWhite);
    EXPECT_EQ(lamp1Aprox_.Color(), Common::clBlue);
    EXPECT_EQ(lamp2Aprox_.Color(), Common::clBlue);
    EXPECT_EQ(lampBasis_.Color(), Common::RGBColor(0, 128, 0));
    // Looks at the widget's palette as well as its Color(), so a swatch that stored the colour
    // without showing it would fail.
    EXPECT_EQ(lamp1Aprox_.palette().color(QPalette::Window), QColor(0, 0, 255));

    // The list is refilled, not added to, by a second binding.
    ShowGraph01::InitGraphControls(colorDialog_.get(), &lamp1Aprox_, &lamp2Aprox_, &lampTFunc_,
                                   &lampBasis_, &funcScript_, &spectrScript_);
    const QStringList modes = {U(" Точки без подписей"), U(" Точки с нумерацией"),
                               U(" Точки с значением X"), U(" Точки с значением Y")};
    // Checked before the loop reads the items. Had the second binding appended its items, the
    // count would be eight instead of four.
    ASSERT_EQ(funcScript_.count(), modes.size());
    for (int i = 0; i < modes.size(); ++i) EXPECT_EQ(funcScript_.itemText(i), modes[i]);
    EXPECT_EQ(funcScript_.currentIndex(), 0);
    EXPECT_EQ(funcScript_.currentText(), modes[0]);
}

// ---- colours ----

TEST_F(ShowGraph01Test, ChosenColoursGoToTheirVariableAndSwatches) {
    // An answer is queued before the dialog opens, because ChooseColor shows the dialog and uses
    // its result within the one call. Target 0 is the colour of the table points.
    Platform::Script::QueueColor(Red);
    ShowGraph01::ChooseColor(0);
    EXPECT_EQ(MainData::TabFunColor, Red);
    EXPECT_EQ(lampTFunc_.Color(), Red);
    EXPECT_EQ(lamp1Aprox_.Color(), Common::clBlue);

    Platform::Script::QueueColor(Common::clYellow);
    ShowGraph01::ChooseBasisColor();
    EXPECT_EQ(MainData::BasisColor, Common::clYellow);
    EXPECT_EQ(lampBasis_.Color(), Common::clYellow);

    // Another target shows the dialog and drops its answer.
    Platform::Script::QueueColor(Common::clBlack);
    ShowGraph01::ChooseColor(2);
    // Three showings: targets 0 and 2 of ChooseColor and the one for the basis colour. Target 2
    // counts although its answer changes none of the three colours.
    EXPECT_EQ(Platform::Script::ColorDialogCount(), 3);
    EXPECT_EQ(MainData::TabFunColor, Red);
    EXPECT_EQ(MainData::AproxColor, Common::clBlue);
    EXPECT_EQ(MainData::BasisColor, Common::clYellow);

    // The dialog opens with the colour last confirmed in it, which a cancel keeps.
    ShowGraph01::ChooseColor(0);
    // Nothing is queued, so the dialog is cancelled. The target then becomes the button face
    // colour instead of keeping Red, while the dialog still holds the black confirmed for target
    // 2.
    EXPECT_EQ(MainData::TabFunColor, Common::clBtnFace);
    EXPECT_EQ(colorDialog_->Color, Common::clBlack);
}

TEST_F(ShowGraph01Test, CancellingTheSeriesColourGivesTheButtonFaceForSwatchesCurveAndStems) {
    // If the button face were the plot's grey, the pixel checks below would pass on an empty plot
    // as well.
    ASSERT_NE(RgbOf(Common::clBtnFace), PlotGrey);
    // Target 1 is the series colour, shown on two swatches, so both have to change.
    ShowGraph01::ChooseColor(1);
    EXPECT_EQ(Platform::Script::ColorDialogCount(), 1);
    EXPECT_EQ(MainData::AproxColor, Common::clBtnFace);
    EXPECT_EQ(lamp1Aprox_.Color(), Common::clBtnFace);
    EXPECT_EQ(lamp2Aprox_.Color(), Common::clBtnFace);
    EXPECT_EQ(lamp2Aprox_.palette().color(QPalette::Window).rgb() & 0xFFFFFF,
              RgbOf(Common::clBtnFace));

    // Nothing is redrawn; the colour applies to the next drawing.
    const double amplitudes[] = {3, -1, 0.5};
    ShowGraph01::ShowSpectrum(amplitudes, 3, MainData::AproxColor);
    // Stem 0 runs from 0 up to 3, so 1.5 is halfway up it, clear of its index label, which stands
    // beside the foot.
    EXPECT_EQ(PixelAt(Spectr(), Spectr().XToPixel(0), Spectr().YToPixel(1.5)),
              RgbOf(Common::clBtnFace));

    const TPointXY samples[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    ShowGraph01::ShowAproxCurve(samples, 4);
    // Between (1, 1) and (2, 1) the curve is level, so its middle is a drawn pixel however sloping
    // lines are rounded.
    EXPECT_EQ(PixelAt(Func(), Func().XToPixel(1.5), Func().YToPixel(1)), RgbOf(Common::clBtnFace));
    EXPECT_TRUE(Messages().empty());
}

// ---- table points ----

TEST_F(ShowGraph01Test, NumberedPointsScaleAnEmptyPlotAndLeaveOutALabelCrossingTheEdge) {
    funcScript_.setCurrentIndex(1);  // " Точки с нумерацией"
    const TPointXY table[] = {{0, 1}, {1, 2}, {2, 0}};
    ShowGraph01::ShowTabFun(table, 3);

    const TGraphXY& plot = Func();
    // The window is the exact range of the points, X 0..2 and Y 0..2, with no margin. That places
    // point 2 at (2, 0) right in a corner, which the label check below relies on.
    EXPECT_EQ(plot.XMin, 0);
    EXPECT_EQ(plot.XMax, 2);
    EXPECT_EQ(plot.YMin, 0);
    EXPECT_EQ(plot.YMax, 2);
    for (const TPointXY& p : table) {
        // A marker has a filling in the table colour and a black rim two pixels from its centre,
        // so one pixel of each is probed.
        EXPECT_EQ(PixelAt(plot, plot.XToPixel(p.X), plot.YToPixel(p.Y)), RgbOf(Common::clWhite));
        EXPECT_EQ(PixelAt(plot, plot.XToPixel(p.X) + 2, plot.YToPixel(p.Y)), RgbOf(0));
    }
    // Points are numbered from 0 in table order, so point (0, 1) carries "0" and point (1, 2)
    // carries "1".
    const QRect label0 = LabelCell(plot, QStringLiteral("0"), 0, 1);
    const QRect label1 = LabelCell(plot, QStringLiteral("1"), 1, 2);
    EXPECT_TRUE(AnyIn(plot, label0, RgbOf(DarkGreen)));
    EXPECT_TRUE(AnyIn(plot, label1, RgbOf(DarkGreen)));
    // Point 2 sits in the bottom-right corner: no dark green outside the two labels.
    const QImage& picture = plot.Picture();
    // Counting over the whole picture also catches a label for point 2 that was shifted or cut off
    // instead of being left out.
    int stray = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (PixelAt(plot, x, y) == RgbOf(DarkGreen) && !label0.contains(x, y) &&
                !label1.contains(x, y)) {
                ++stray;
            }
        }
    }
    EXPECT_EQ(stray, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, EachLabelModeWritesItsTextBesideThePoints) {
    // The X values are out of order, so the numbering has to follow the table and not X: (1, 2) is
    // third and gets "2". The fractions show that labels use the decimal comma.
    const TPointXY table[] = {{0.5, -1.25}, {3, 4}, {1, 2}};
    struct {
        int item;
        QChar letter;  // as PaintPointsXY takes it
        QStringList labels;
    } const cases[] = {
        {0, u' ', {}},
        {1, u'n', {"0", "1", "2"}},
        {2, u'x', {"0,5", "3", "1"}},
        {3, u'Y', {"-1,25", "4", "2"}},
        {-1, u'-', {}},  // no item selected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // What the labels should look like, drawn with the plot's own steps.
        std::unique_ptr<TGraphXY> expected = ReferencePlot();
        // Scale first, then for each point its marker followed by its label. Where marks overlap,
        // the later one wins the pixel, so another order could give a different picture from the
        // plot's.
        expected->FindOptimalScale(table, 3);
        for (int i = 0; i < 3; ++i) {
            expected->PaintPointXY(Common::clBlack, Red, table[i].X, table[i].Y, 2);
            if (!c.labels.isEmpty()) {
                expected->SubscriptPointXY(DarkGreen, c.labels[i], table[i].X, table[i].Y);
            }
        }

        // Red replaces the default white because the reference markers are drawn in Red.
        MainData::TabFunColor = Red;
        funcScript_.setCurrentIndex(c.item);
        // Without clearing, the points would be drawn over those of the previous case and the old
        // labels would remain in the picture.
        ShowGraph01::ClearFuncGraph();
        ShowGraph01::ShowTabFun(table, 3);
        EXPECT_EQ(Func().Picture(), expected->Picture());

        // The letter is taken without regard to case.
        ShowGraph01::ClearFuncGraph();
        // Calls the drawing step directly, past the list. The cases mix n and x in lower case with
        // Y in upper case; the space and the dash stand for no label at all.
        ShowGraph01::PaintPointsXY(&Func(), table, 3, c.letter, Red);
        EXPECT_EQ(Func().Picture(), expected->Picture());
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, TwoPointsDrawNothingAndPointsKeepTheWindowOfAnEarlierCurve) {
    // Two points are below the least number these commands draw, so the plots stay unscaled and
    // grey, with no message.
    const TPointXY two[] = {{0, 0}, {5, 5}};
    ShowGraph01::ShowTabFun(two, 2);
    ShowGraph01::ShowTabFunOnBasis(two, 2);
    ShowGraph01::ShowAproxCurve(two, 2);
    ShowGraph01::PaintPointsXY(&Func(), two, 2, u'N', Red);
    ShowGraph01::PaintPointsXY(nullptr, two, 2, u'N', Red);
    EXPECT_FALSE(Func().IsScaled());
    EXPECT_FALSE(Basis().IsScaled());
    EXPECT_TRUE(OnlyBackground(Func()));

    // The curve sets the window; the points drawn later are drawn over it in that window.
    const TPointXY samples[] = {{0, 0}, {5, 10}, {10, 0}};
    // Three samples suffice. They set the window to X 0..10 and Y 0..10, which the points below
    // must leave as it is.
    ShowGraph01::ShowAproxCurve(samples, 3);
    const TPointXY table[] = {{1, 1}, {2, 2}, {10.1, 10.1}};  // the last within the margin
    ShowGraph01::ShowTabFun(table, 3);
    EXPECT_EQ(Func().XMax, 10);
    EXPECT_EQ(Func().YMax, 10);
    // The curve's peak keeps its blue after the points are drawn, so the picture was not started
    // afresh; the white marker at (2, 2) shows that the points did arrive.
    EXPECT_EQ(PixelAt(Func(), Func().XToPixel(5), Func().YToPixel(10)), RgbOf(Common::clBlue));
    EXPECT_EQ(PixelAt(Func(), Func().XToPixel(2), Func().YToPixel(2)), RgbOf(Common::clWhite));
    EXPECT_TRUE(Func().Hint().isEmpty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, PointsOnTheBasisPlotHaveNoLabels) {
    // The numbering mode is chosen on purpose: it labels points on the function plot, and the
    // basis plot must ignore it.
    funcScript_.setCurrentIndex(1);
    const TPointXY table[] = {{0, 1}, {1, 2}, {2, 0}};
    ShowGraph01::ShowTabFunOnBasis(table, 3);
    const TGraphXY& plot = Basis();
    EXPECT_EQ(plot.XMax, 2);
    EXPECT_EQ(PixelAt(plot, plot.XToPixel(1), plot.YToPixel(2)), RgbOf(Common::clWhite));
    EXPECT_FALSE(AnyIn(plot, plot.Picture().rect(), RgbOf(DarkGreen)));
    // The two table commands draw on separate plots, so the function plot must remain without a
    // window.
    EXPECT_FALSE(Func().IsScaled());
}

TEST_F(ShowGraph01Test, PointsThePlotCannotScaleToAreReportedOnce) {
    // Each value is a finite double, but the X range is 2e308, above the largest double of about
    // 1.8e308, so its width overflows to infinity and no scale can be formed.
    const TPointXY table[] = {{-1e308, 0}, {1e308, 1}, {0, 2}};
    ShowGraph01::ShowTabFun(table, 3);
    // A single message for the whole table, not one per point. ASSERT keeps the next check from
    // indexing an empty list.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text,
              U("TGraphXY.FindOptimalScale : Неподходящая структура таб. функции"));
    EXPECT_FALSE(Func().IsScaled());
}

TEST_F(ShowGraph01Test, EveryPointOfATableLargerThan16BitsIsDrawnAndNumbered) {
    // Points 0 and 2.. sit at the origin, point 1 sets the window, and the last point, whose
    // index no longer fits 16 bits, stands alone at (1, 1).
    const int count = 65539;
    std::vector<TPointXY> table(count, TPointXY{0, 0});
    table[1] = {2, 2};
    table[count - 1] = {1, 1};
    funcScript_.setCurrentIndex(1);
    ShowGraph01::ShowTabFun(table.data(), count);

    std::unique_ptr<TGraphXY> expected = ReferencePlot();
    // The reference holds the last point alone, in the window 0..2 that points 0 and 1 span, so
    // the whole pictures differ and cannot be compared.
    expected->SetScaleBounds(0, 2, 0, 2);
    expected->PaintPointXY(Common::clBlack, Common::clWhite, 1, 1, 2);
    expected->SubscriptPointXY(DarkGreen, QStringLiteral("65538"), 1, 1);
    // Starts three pixels up and left of the centre, enough for the marker's radius of two, and 60
    // by 30 pixels leave room for the label. The other points are half the plot area away.
    const QRect around(Func().XToPixel(1) - 3, Func().YToPixel(1) - 3, 60, 30);
    EXPECT_EQ(Func().Picture().copy(around), expected->Picture().copy(around));
}

// ---- spectrum ----

TEST_F(ShowGraph01Test, SpectrumWindowKeepsZeroWithMarginsOnBothSides) {
    // X runs from -1 to the number of stems, one free unit on either side. For 3 and -1 the range
    // is 4, and a tenth of it outside gives -1.4..3.4. With no negative value, as for 2 and 1, the
    // low side is -0.2, a tenth of the largest; the range 2.2 then gives -0.42..2.22. For -5 alone
    // the same holds mirrored: 0.5, range 5.5, -5.55..1.05.
    struct {
        std::vector<double> amplitudes;
        double xMax, yMin, yMax;
    } const cases[] = {
        {{3, -1, 0.5}, 3, -1.4, 3.4},
        {{2, 1}, 2, -0.42, 2.22},
        {{-5}, 1, -5.55, 1.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amplitudes.size());
        // A plot keeps its window while new stems fit it, so without clearing the second case
        // would be measured in the first one's window.
        ShowGraph01::ClearSpectrGraph();
        const int count = static_cast<int>(c.amplitudes.size());
        ShowGraph01::ShowSpectrum(c.amplitudes.data(), count, Red);
        const TGraphXY& plot = Spectr();
        EXPECT_EQ(plot.XMin, -1);
        EXPECT_EQ(plot.XMax, c.xMax);
        EXPECT_NEAR(plot.YMin, c.yMin, 1e-12);
        EXPECT_NEAR(plot.YMax, c.yMax, 1e-12);
        // Both axes go through zero: the stems' feet and stem 0.
        EXPECT_EQ(plot.OriginX, 0);
        EXPECT_EQ(plot.OriginY, 0);
        for (int i = 0; i < count; ++i) {
            const double a = c.amplitudes[static_cast<std::size_t>(i)];
            // Probing at 0.6 of the amplitude and again at its tip shows the full length of the
            // stem, for negative amplitudes too, and stays off the axis.
            EXPECT_EQ(PixelAt(plot, plot.XToPixel(i), plot.YToPixel(a * 0.6)), RgbOf(Red)) << i;
            EXPECT_EQ(PixelAt(plot, plot.XToPixel(i), plot.YToPixel(a)), RgbOf(Red)) << i;
            // The index stands beside the stem's foot at Y 0, for stems going down as well as up.
            EXPECT_TRUE(AnyIn(plot, LabelCell(plot, QString::number(i), i, 0), RgbOf(Red))) << i;
        }
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, SpectrumWithoutTermsOrWithAllZerosDrawsNothing) {
    const double zeros[] = {0, 0, 0};
    // With amplitudes of zero there is no height to scale to, and with a count of 0 no stem, so
    // both calls must leave the plot without a window.
    ShowGraph01::ShowSpectrum(zeros, 3, Red);
    ShowGraph01::ShowSpectrum(zeros, 0, Red);
    EXPECT_FALSE(Spectr().IsScaled());
    EXPECT_TRUE(OnlyBackground(Spectr()));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, ARefreshDrawsOverTheSamePictureAndMoreTermsStartItAfresh) {
    const double first[] = {3, -1, 0.5};
    ShowGraph01::ShowSpectrum(first, 3, Red);
    // A deep copy: the plot draws into its own picture later, and this one has to stay as it was
    // after the first drawing.
    const QImage once = Spectr().Picture().copy();
    ShowGraph01::ShowSpectrum(first, 3, Red);
    EXPECT_EQ(Spectr().Picture(), once);
    // Smaller amplitudes fit the window and are drawn over it.
    const double smaller[] = {-0.5, 1};
    ShowGraph01::ShowSpectrum(smaller, 2, Common::clBlue);
    EXPECT_EQ(Spectr().XMax, 3);
    // The new spectrum has stems 0 and 1 only, so the old red stem 2, reaching 0.5, must still
    // show at 0.3.
    EXPECT_EQ(PixelAt(Spectr(), Spectr().XToPixel(2), Spectr().YToPixel(0.3)), RgbOf(Red));
    EXPECT_EQ(PixelAt(Spectr(), Spectr().XToPixel(1), Spectr().YToPixel(0.8)),
              RgbOf(Common::clBlue));
    EXPECT_TRUE(Spectr().Hint().isEmpty());

    // More and larger terms: the window of the new stems (X -1..5; Y -1..8 with a tenth of the
    // range above and below), the old stems gone.
    const double more[] = {3, -1, 0.5, 8, 2};
    ShowGraph01::ShowSpectrum(more, 5, Common::clBlue);
    EXPECT_EQ(Spectr().XMax, 5);
    EXPECT_NEAR(Spectr().YMin, -1.9, 1e-12);
    EXPECT_NEAR(Spectr().YMax, 8.9, 1e-12);
    // Y 0 at row 408 - 1.9 * 400 / 10.8 = 337.6; stem 3 reaches row 408 - 9.9 * 400 / 10.8.
    EXPECT_EQ(Spectr().XToPixel(3), 8 + 4 * 734 / 6);
    // 9.9 * 400 / 10.8 = 366.7, rounded to 367, puts the tip of stem 3 at row 41; two rows further
    // down the probe is surely within the stem.
    EXPECT_EQ(PixelAt(Spectr(), 8 + 4 * 734 / 6, 408 - 367 + 2), RgbOf(Common::clBlue));
    EXPECT_FALSE(AnyIn(Spectr(), Spectr().Picture().rect(), RgbOf(Red)));
    EXPECT_EQ(Spectr().Hint(), U("Масштаб изменен: прежние графики стерты"));
    EXPECT_TRUE(Messages().empty());

    // The notice belongs to the drawing that changed the scale, so clearing the plot has to take
    // it away.
    ShowGraph01::ClearSpectrGraph();
    EXPECT_TRUE(Spectr().Hint().isEmpty());
}

TEST_F(ShowGraph01Test, ADrawingOutsideThePictureStartsItsPlotAfreshAndOneInsideIsDrawnOver) {
    // Near 0..1, then the table of (x - 50)^5 + 1 on 40..60: far outside.
    const TPointXY near[] = {{0, 0}, {0.5, 1}, {1, 0.5}};
    const TPointXY far[] = {{40, -99999}, {50, 1}, {60, 100001}};
    // Both table commands and both curve commands follow the same rule for keeping or replacing
    // the window, so one sequence is run on the four of them.
    struct {
        const char* Name;
        TGraphXY& Plot;
        void (*Draw)(const TPointXY*, int);
    } const cases[] = {
        {"table points", Func(), ShowGraph01::ShowTabFun},
        {"series curve", Func(), ShowGraph01::ShowAproxCurve},
        {"points on the basis plot", Basis(), ShowGraph01::ShowTabFunOnBasis},
        {"basis curve", Basis(), ShowGraph01::ShowBasisSeries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowGraph01::ClearAllGraphs();
        c.Draw(near, 3);
        // The record lists what has been drawn since the plot was last started. Its size after one
        // drawing is the unit for the checks below: twice as much when drawn over, the same again
        // when started afresh.
        const std::size_t drawnOnce = c.Plot.Record().size();
        c.Draw(near, 3);
        EXPECT_EQ(c.Plot.Record().size(), 2 * drawnOnce);
        EXPECT_EQ(c.Plot.XMax, 1);
        EXPECT_TRUE(c.Plot.Hint().isEmpty());

        c.Draw(far, 3);
        EXPECT_EQ(c.Plot.XMin, 40);
        EXPECT_EQ(c.Plot.XMax, 60);
        EXPECT_EQ(c.Plot.YMin, -99999);
        EXPECT_EQ(c.Plot.YMax, 100001);
        // Back to the size of one drawing: the two earlier ones were dropped from the record and
        // not merely painted over.
        EXPECT_EQ(c.Plot.Record().size(), drawnOnce);
        EXPECT_EQ(c.Plot.Hint(), U("Масштаб изменен: прежние графики стерты"));
        // Beside the title, whole; the title gives way where the two do not fit.
        const QWidget* panel = c.Plot.TitleLabel->parentWidget();
        const auto* hint =
            panel->findChild<QLabel*>(QLatin1String("Hint") + c.Plot.Image->objectName().mid(3));
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->isHidden());
        // The notice ends at least six pixels before the panel's right side, and the title must
        // end to the left of it, so that neither covers the other.
        EXPECT_LE(hint->geometry().right(), panel->width() - 6);
        EXPECT_LT(c.Plot.TitleLabel->geometry().right(), hint->geometry().left());
        // (50, 1) at the middle of the plot area: column 8 + PlotWidth / 2 (734 and 516 are
        // even), row 408 - 200.
        using TDraw = void (*)(const TPointXY*, int);
        // The commands draw in different workspace colours, so the expected one is chosen by
        // comparing the command's address.
        const QRgb drawn =
            RgbOf(c.Draw == TDraw(ShowGraph01::ShowAproxCurve)
                      ? MainData::AproxColor
                      : (c.Draw == TDraw(ShowGraph01::ShowBasisSeries) ? MainData::BasisColor
                                                                       : MainData::TabFunColor));
        // Y 1 is exactly halfway between -99999 and 100001, and X 50 halfway between 40 and 60, so
        // the point falls on the centre of the plot area for both plot widths.
        EXPECT_EQ(PixelAt(c.Plot, 8 + c.Plot.PlotWidth / 2, 208), drawn);

        ShowGraph01::ClearAllGraphs();
        EXPECT_TRUE(hint->isHidden());
        // While the notice shows, the title may be shortened to make room. After clearing it must
        // be the complete caption again.
        EXPECT_EQ(c.Plot.TitleLabel->text(), c.Plot.Caption);
    }
    EXPECT_TRUE(Messages().empty());
}

// The table's points scatter around the series fitted to them, and a series may overshoot its
// points near the ends of the table: the second drawing reaches past the first one's window and
// is drawn over it in that window. Only a drawing reaching beyond the window by more than the
// window's own size starts the plot afresh.
TEST_F(ShowGraph01Test, ADrawingReachingALittlePastTheWindowIsDrawnOverIt) {
    // The curve y = x on 0..1 scales the plot to X 0..1, Y 0..1.
    const TPointXY curve[] = {{0, 0}, {0.5, 0.5}, {1, 1}};
    // It reaches 0.3 below and 0.8 above a window of height 1. Both are less than that height, so
    // the window stays.
    const TPointXY scatter[] = {{0, -0.3}, {0.5, 0.9}, {1, 1.8}};
    // X starts half a window width to the left, which alone would be tolerated; Y 2.1 lies 1.1
    // above a window of height 1 and forces the new start.
    const TPointXY overshoot[] = {{-0.5, 0}, {0.5, 0.5}, {1, 2.1}};
    struct {
        const char* Name;
        TGraphXY& Plot;
        void (*First)(const TPointXY*, int);
        void (*Second)(const TPointXY*, int);
    } const cases[] = {
        {"points around the series", Func(), ShowGraph01::ShowAproxCurve, ShowGraph01::ShowTabFun},
        {"a series over the points", Func(), ShowGraph01::ShowTabFun, ShowGraph01::ShowAproxCurve},
        {"points on the basis plot", Basis(), ShowGraph01::ShowBasisSeries,
         ShowGraph01::ShowTabFunOnBasis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ShowGraph01::ClearAllGraphs();
        c.First(curve, 3);
        const std::size_t drawnOnce = c.Plot.Record().size();
        c.Second(scatter, 3);
        EXPECT_EQ(c.Plot.XMax, 1);
        EXPECT_EQ(c.Plot.YMax, 1);
        // Points and curves may leave different numbers of entries, so the check asks for growth
        // and not for a doubling.
        EXPECT_GT(c.Plot.Record().size(), drawnOnce);
        EXPECT_TRUE(c.Plot.Hint().isEmpty());

        // Y up to 2.1 on a window of Y 0..1: more than its height above it.
        c.Second(overshoot, 3);
        // The new bounds come from the last drawing alone; nothing of the 0..1 window is carried
        // over.
        EXPECT_EQ(c.Plot.XMin, -0.5);
        EXPECT_EQ(c.Plot.YMax, 2.1);
        EXPECT_EQ(c.Plot.Hint(), U("Масштаб изменен: прежние графики стерты"));
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, IndexLabelsOfManyStemsAreThinnedAndTheFirstAndLastAlwaysShow) {
    using TKind = TGraphXY::TDrawn::TKind;
    // From few stems to far more than there are pixels: 65535 stems on 734 columns share a column
    // by the dozen, so most indices have to be left out.
    for (const int count : {3, 40, 1001, 65535}) {
        SCOPED_TRACE(count);
        ShowGraph01::ClearSpectrGraph();
        // Equal amplitudes keep the window simple. The indices stand at Y 0 whatever the
        // amplitudes are.
        const std::vector<double> amplitudes(static_cast<std::size_t>(count), 1.0);
        ShowGraph01::ShowSpectrum(amplitudes.data(), count, Red);
        const TGraphXY& plot = Spectr();
        // The cells of the index labels, left to right.
        std::vector<int> indices;
        std::vector<QRect> cells;
        for (const auto& drawn : plot.Record()) {
            // The amplitude labels are off, as SetUp chose item 0, so the text entries of the
            // record are the index labels and the others are skipped.
            if (drawn.Kind != TKind::Text && drawn.Kind != TKind::TextWithin) continue;
            const int width = plot.TextWidth(drawn.Text);
            int left = plot.XToPixel(drawn.X1) + 2;
            // A label of this kind is moved left if it would run past the picture's right side, so
            // its cell is worked out with the same limit.
            if (drawn.Kind == TKind::TextWithin) left = std::min(left, Width(plot) - width);
            indices.push_back(drawn.Text.toInt());
            cells.emplace_back(left, plot.YToPixel(0) + 2, width, plot.TextHeight());
        }
        ASSERT_GE(indices.size(), 2u);
        EXPECT_EQ(indices.front(), 0);
        EXPECT_EQ(indices.back(), count - 1);
        // All of them when they fit: three stems of 734 / 4 pixels apart.
        if (count == 3) {
            EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
        }
        // The others stand at multiples of one step of 1, 2, 5, 10, 20, 50, ...
        const int step = indices.size() > 2 ? indices[1] : 1;
        // Finds the largest power of ten not above the step. A step of 50 gives 10, and 50 = 5 *
        // 10 is accepted; 30 would give 10 as well and match none of the three.
        int decade = 1;
        while (decade * 10 <= step) decade *= 10;
        EXPECT_TRUE(step == decade || step == 2 * decade || step == 5 * decade) << step;
        // The last label is left out of this check, since it shows the final index whether or not
        // that is a multiple of the step: 39 for 40 stems.
        for (std::size_t k = 1; k + 1 < indices.size(); ++k) EXPECT_EQ(indices[k], int(k) * step);
        for (std::size_t k = 1; k < cells.size(); ++k) {
            // QRect::right() is the last column inside the cell, so a strict comparison means that
            // neighbouring labels share no column.
            EXPECT_LT(cells[k - 1].right(), cells[k].left()) << indices[k];
        }
        EXPECT_LE(cells.back().right(), Width(plot) - 1);
        // The record says the last label was drawn; this looks for its pixels, so that a label cut
        // away at the edge would be noticed.
        EXPECT_TRUE(AnyIn(plot, cells.back(), RgbOf(Red)));
    }
}

TEST_F(ShowGraph01Test, AmplitudeLabelsStandAtTheStemTopsOnlyWhenChosen) {
    const double amplitudes[] = {3, -1, 0.5};
    const char* labels[] = {"3", "-1", "0,5"};
    for (const int item : {0, 1}) {
        SCOPED_TRACE(item);
        std::unique_ptr<TGraphXY> expected = ReferencePlot();
        // The spectrum plot has an empty format for X, so the reference needs the same one for the
        // whole pictures to agree.
        expected->SetXLabelFormat(QString());
        // The window of 3, -1, 0.5 with a tenth of the range 4 added above and below, as in the
        // window test.
        expected->SetScaleBounds(-1, 3, -1.4, 3.4);
        // Stem, index and amplitude are drawn term by term, the order in which overlapping pixels
        // must come out the same.
        for (int i = 0; i < 3; ++i) {
            expected->PaintSegmentXY(Red, i, 0, i, amplitudes[i]);
            expected->SubscriptPointXY(Red, QString::number(i), i, 0);
            if (item == 1) {
                expected->SubscriptPointXY(Red, QLatin1String(labels[i]), i, amplitudes[i]);
            }
        }
        spectrScript_.setCurrentIndex(item);
        ShowGraph01::ClearSpectrGraph();
        ShowGraph01::ShowSpectrum(amplitudes, 3, Red);
        EXPECT_EQ(Spectr().Picture(), expected->Picture());
    }
}

// ---- the series from all or from the ticked terms ----

TEST_F(ShowGraph01Test, SeriesValueComesFromTheLastMethodOverAllOrTheTickedTerms) {
    // The results are written straight into the workspace, so the expected sums can be done by
    // hand without a fit.
    MainData::PowerCoeffs = {1, 2, 3};
    MainData::FourierPeriod = 4;
    MainData::FourierCoeffs = {{0, 1, 1, 0}, {2, 0, 2, 0}};
    // Three flags for three power coefficients, but there are two Fourier terms. A selection of
    // the wrong length is ignored and the full series is summed.
    MainData::BasisSelection = {false, false, true};
    struct {
        int mode, kind, type;
        double expected;
    } const cases[] = {
        {0, 1, 1, 17},    // 1 + 2*2 + 3*4
        {1, 1, 1, 12},    // the ticked term 3*4
        {0, 1, 2, 2.75},  // 1 + 2/2 + 3/4
        {0, 2, 101, 3},   // 1 + 2*sin(2*Pi/4 * 1)
        {1, 2, 101, 3},   // the selection does not fit the two terms: all of them
        {0, 2, 1, 0},     // a Fourier run is type 101 only
        {0, 0, 1, 0},    {0, 3, 1, 0},
    };
    for (const auto& c : cases) {
        // For the period 4, x = 1 is a quarter of it, where the sine is 1, so the Fourier series
        // gives 1 + 2 * 1 = 3. The power series are taken at x = 2.
        const double x = c.kind == 2 ? 1.0 : 2.0;
        EXPECT_NEAR(AprroxCentr01::CalcSeriesValue(c.mode, c.kind, c.type, x), c.expected, 1e-12)
            << c.mode << " " << c.kind << " " << c.type;
    }
}

TEST_F(ShowGraph01Test, AllTermsSampleTheSeriesUpToOneStepBeforeTheLastX) {
    RunQuadraticApproximation();
    // 200 samples over X 0..4 make a step of 4 / 200 = 0.02. The last one is number 199, at 199 *
    // 0.02 = 3.98, which is why the window ends there and not at 4.
    AprroxCentr01::PlotBasisSeries(0, 200, 1, 1);
    const TGraphXY& plot = Basis();
    EXPECT_EQ(plot.XMin, 0);
    EXPECT_NEAR(plot.XMax, 3.98, 1e-12);
    EXPECT_NEAR(plot.YMin, 1, 1e-9);
    EXPECT_NEAR(plot.YMax, 1 + 2 * 3.98 + 3.98 * 3.98, 1e-9);
    // The series is (x + 1)^2, so it passes through (2, 9). The curve is drawn in the default
    // basis colour.
    EXPECT_EQ(PixelAt(plot, plot.XToPixel(2), plot.YToPixel(9)), RgbOf(Common::clGreen));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, SelectedTermsWithoutATickDrawTheFullSeriesAndWithATickAnother) {
    RunQuadraticApproximation();
    AprroxCentr01::PlotBasisSeries(0, 200, 1, 1);
    const QImage all = Basis().Picture().copy();
    ShowGraph01::ClearBasisGraph();
    // Mode 1 takes the ticked terms. With no tick set it falls back to the full series, so the
    // picture must be identical.
    AprroxCentr01::PlotBasisSeries(1, 200, 1, 1);
    EXPECT_EQ(Basis().Picture(), all);

    // Ticking the square term alone gives the curve x^2.
    basisList_.topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Called by hand because this test does not connect the list's itemChanged signal; without it
    // the tick would not reach BasisSelection.
    ShowGraph01::BasisItemChanged(basisList_.topLevelItem(2));
    // Without this the second curve would be drawn over the first in its window, and the bounds
    // checked below would be the old ones.
    ShowGraph01::ClearBasisGraph();
    AprroxCentr01::PlotBasisSeries(1, 200, 1, 1);
    EXPECT_NE(Basis().Picture(), all);
    // For x^2 on 0..3.98 the range is 0 to 15.8404, whereas the full series began at 1.
    EXPECT_NEAR(Basis().YMin, 0, 1e-9);
    EXPECT_NEAR(Basis().YMax, 3.98 * 3.98, 1e-9);

    // A press with the same ticks adds the same curve on the same scale.
    AprroxCentr01::PlotBasisSeries(1, 200, 1, 1);
    EXPECT_NEAR(Basis().YMax, 3.98 * 3.98, 1e-9);
    // A curve is one entry in the record, so two entries mean that the second press drew over the
    // first and did not restart the plot.
    EXPECT_EQ(Basis().Record().size(), 2u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ShowGraph01Test, NoBasisCurveWithoutAResultOrWithoutPoints) {
    RunQuadraticApproximation();
    // Each entry takes away one thing a curve needs: a finished method, a known function type or
    // the table that supplies the X range.
    const std::function<void()> noResult[] = {
        [] { MainData::LastMethodKind = 0; },
        [] { MainData::LastMethodKind = -1; },
        [] { MainData::LastFuncType = -1; },
        [] { MainData::TabFun.clear(); },
    };
    for (const auto& take : noResult) {
        // A copy, since the last entry empties the table. It is put back with the kind and type
        // after each round, so that one missing item at a time is tested.
        const auto table = MainData::TabFun;
        take();
        AprroxCentr01::PlotBasisSeries(0, 200, 1, 1);
        EXPECT_FALSE(Basis().IsScaled());
        MainData::TabFun = table;
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 1;
    }
    EXPECT_TRUE(OnlyBackground(Basis()));
}

TEST_F(ShowGraph01Test, TicksGoToTheSelectionAndItemsBeyondItAreUnticked) {
    // Five rows against three flags leave rows 3 and 4 with no place in the selection.
    FillBasisList(5);
    MainData::BasisSelection.assign(3, false);
    // Connected after the list is filled. From here setCheckState calls BasisItemChanged before it
    // returns, so the selection can be checked on the next line.
    QObject::connect(&basisList_, &QTreeWidget::itemChanged,
                     [](QTreeWidgetItem* item, int) { ShowGraph01::BasisItemChanged(item); });

    basisList_.topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(MainData::BasisSelection, (std::vector<bool>{false, true, false}));
    basisList_.topLevelItem(2)->setCheckState(0, Qt::Checked);
    basisList_.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(MainData::BasisSelection, (std::vector<bool>{false, false, true}));

    // Row 4 is beyond the three flags. The handler unticks it again, which itself emits
    // itemChanged for the same row, so it must cope with being called from within its own change.
    basisList_.topLevelItem(4)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(basisList_.topLevelItem(4)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(MainData::BasisSelection, (std::vector<bool>{false, false, true}));

    // Without a selection the ticks are left alone.
    MainData::BasisSelection.clear();
    // The same row keeps its tick now: an empty selection means there is no result to match the
    // rows against, and the handler does nothing.
    basisList_.topLevelItem(4)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(basisList_.topLevelItem(4)->checkState(0), Qt::Checked);
    EXPECT_TRUE(MainData::BasisSelection.empty());
}

// ---- clearing and releasing ----

TEST_F(ShowGraph01Test, ClearCommandsEmptyTheirOwnPlotAndClearAllGraphsAllThree) {
    const TPointXY table[] = {{0, 1}, {1, 2}, {2, 0}};
    const double amplitudes[] = {1, 2};
    const auto drawAll = [&] {
        ShowGraph01::ShowTabFun(table, 3);
        ShowGraph01::ShowSpectrum(amplitudes, 2, Red);
        ShowGraph01::ShowTabFunOnBasis(table, 3);
    };
    struct {
        void (*clear)();
        bool func, spectr, basis;  // emptied
    } const cases[] = {
        {ShowGraph01::ClearFuncGraph, true, false, false},
        {ShowGraph01::ClearSpectrGraph, false, true, false},
        {ShowGraph01::ClearBasisGraph, false, false, true},
        {ShowGraph01::ClearAllGraphs, true, true, true},
    };
    for (const auto& c : cases) {
        // Fills the three plots before each command, so that a plot found empty afterwards was
        // emptied by that command.
        drawAll();
        c.clear();
        // A plot counts as emptied when it has lost both its window and its drawing; comparing
        // with the flag also catches a command that clears a plot it should leave.
        EXPECT_EQ(!Func().IsScaled() && OnlyBackground(Func()), c.func);
        EXPECT_EQ(!Spectr().IsScaled() && OnlyBackground(Spectr()), c.spectr);
        EXPECT_EQ(!Basis().IsScaled() && OnlyBackground(Basis()), c.basis);
        ShowGraph01::ClearAllGraphs();
    }
}

TEST_F(ShowGraph01Test, FreeGraphsRemovesThePlotsAndLaterCommandsDoNothing) {
    // TearDown calls FreeGraphs again after this test, so it has to accept being called with no
    // plots left.
    ShowGraph01::FreeGraphs();
    EXPECT_FALSE(ShowGraph01::GraphFunc);
    EXPECT_FALSE(ShowGraph01::GraphSpectr);
    EXPECT_FALSE(ShowGraph01::GraphBasis);
    // The controls placed on the panels go with the plots; the panels themselves belong to the
    // fixture and stay.
    EXPECT_EQ(funcPanel_.findChild<Platform::TImageControl*>(), nullptr);
    EXPECT_EQ(basisPanel_.findChild<QLabel*>(), nullptr);
    // The window's colour dialog record goes with the window.
    colorDialog_.reset();

    // Gives the workspace a complete result, so that the drawing commands below do nothing for
    // lack of a plot and not for lack of data.
    RunQuadraticApproximation();
    const TPointXY table[] = {{0, 1}, {1, 2}, {2, 0}};
    ShowGraph01::ShowTabFun(table, 3);
    ShowGraph01::ShowAproxCurve(table, 3);
    ShowGraph01::ShowSpectrum(MainData::Spectrum.data(), 3, Red);
    AprroxCentr01::PlotBasisSeries(0, 200, 1, 1);
    ShowGraph01::ClearAllGraphs();
    ShowGraph01::SaveGraphAsJPEG(u'F', TempPath("graph.jpg"));
    Platform::Script::QueueColor(Red);
    // The dialog record and the swatches' plots are gone, yet the answer must still reach
    // AproxColor. The command therefore cannot depend on the pointer given to InitGraphControls.
    ShowGraph01::ChooseColor(1);
    EXPECT_EQ(MainData::AproxColor, Red);
    ShowGraph01::FreeGraphs();
    EXPECT_FALSE(Platform::FileExists(TempPath("graph.jpg")));
    EXPECT_TRUE(Messages().empty());
}

// ---- saving ----

class SaveGraphTest : public ShowGraph01Test {
protected:
    void SetUp() override {
        // Must come first, since it creates the plots that the next lines draw on. The spectrum
        // differs from the two table drawings, so saved files can be told apart.
        ShowGraph01Test::SetUp();
        const TPointXY table[] = {{0, 1}, {1, 2}, {2, 0}};
        const double amplitudes[] = {1, -2, 3};
        ShowGraph01::ShowTabFun(table, 3);
        ShowGraph01::ShowSpectrum(amplitudes, 3, Red);
        ShowGraph01::ShowTabFunOnBasis(table, 3);
        dialog_.SaveMode = true;
    }

    // The bytes the plot itself writes as a JPEG file.
    QByteArray JpegOf(TGraphXY& plot) {
        // The reference goes through the plot's own writer into the test's temporary directory and
        // is overwritten by each call. It adds a file there, which a test that lists the directory
        // has to allow for.
        const QString path = TempPath("reference.jpg");
        plot.SaveToImageFile(path, u'J');
        return TestSupport::ReadBytes(path);
    }

    Platform::TFileDialog dialog_;
};

TEST_F(SaveGraphTest, TheDialogAsksForAJpegAndTheNameGetsItsExtension) {
    struct {
        const char* typed;
        const char* written;
    } const cases[] = {
        {"graph", "graph.jpg"},           {"plot.JPG", "plot.jpg"},
        {"  padded.jpg  ", "padded.jpg"}, {"graph.old", "graph.old.jpg"},
        {"picture.Jpg", "picture.jpg"},
    };
    const QByteArray expected = JpegOf(Func());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QLatin1String(c.typed);
        // Counts the blanks on both sides together: 4 for "  padded.jpg  ". Half go before the
        // complete path and the rest after it, because blanks inside the path would belong to the
        // file name instead of surrounding it.
        const qsizetype lead = typed.size() - typed.trimmed().size();
        Platform::Script::QueueFileName(typed.left(lead / 2) + TempPath(typed.trimmed()) +
                                        typed.right(lead - lead / 2));
        ShowGraph01::SaveGraphDialog(u'F', dialog_);
        // The known extension is written in lower case, while "graph.old" keeps its unknown one
        // and gets ".jpg" after it.
        EXPECT_EQ(TestSupport::ReadBytes(TempPath(QLatin1String(c.written))), expected);
    }
    EXPECT_FALSE(Platform::FileExists(TempPath("plot.JPG")));
    EXPECT_FALSE(Platform::FileExists(TempPath("graph.old")));

    const auto& shown = Platform::Script::FileDialogs();
    // One dialog per typed name. The size is checked before the first entry is read.
    ASSERT_EQ(shown.size(), std::size(cases));
    EXPECT_TRUE(shown[0].SaveMode);
    EXPECT_EQ(shown[0].Title, U("СОХРАНИТЬ КАК ..."));
    EXPECT_EQ(shown[0].Filter,
              "Graphics files (*.jpg)|*.jpg|PNG files (*.png)|*.png|SVG files (*.svg)|*.svg|PDF "
              "files (*.pdf)|*.pdf|Bitmap files (*.bmp)|*.bmp");
    EXPECT_TRUE(Messages().empty());
}

// The kind of a file by its first bytes.
QString KindOf(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8")) return QStringLiteral("JPEG");
    if (bytes.startsWith("\x89PNG")) return QStringLiteral("PNG");
    // Both marks are needed, since other XML files begin in the same way.
    if (bytes.startsWith("<?xml") && bytes.contains("<svg")) return QStringLiteral("SVG");
    if (bytes.startsWith("%PDF")) return QStringLiteral("PDF");
    if (bytes.startsWith("BM")) return QStringLiteral("BMP");
    return QString();
}

TEST_F(SaveGraphTest, TheFormatFollowsTheExtensionOrElseTheChosenFilter) {
    // Formats that ask for a size open a dialog inside SaveGraphDialog. The hook accepts it at
    // once with the values offered, so the loop does not wait for input.
    Platform::Script::SetFormHook([](QDialog& form) { form.accept(); });  // the size
    struct {
        const char* typed;
        int filter;  // 1 JPEG, 2 PNG, 3 SVG, 4 PDF, 5 BMP
        const char* written;
        const char* kind;
    } const cases[] = {
        {"graph", 1, "graph.jpg", "JPEG"},        {"graph", 2, "graph.png", "PNG"},
        {"graph", 3, "graph.svg", "SVG"},         {"graph", 4, "graph.pdf", "PDF"},
        {"graph", 5, "graph.bmp", "BMP"},         {"plot.PNG", 1, "plot.png", "PNG"},
        {"plot.Jpeg", 3, "plot.jpeg", "JPEG"},    {"plot.svg", 4, "plot.svg", "SVG"},
        {"graph.old", 4, "graph.old.pdf", "PDF"}, {"report.v2.pdf", 2, "report.v2.pdf", "PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The written names are all different, so no question about replacing a file comes up and
        // the check for no messages can hold.
        Platform::Script::QueueFileName(TempPath(QLatin1String(c.typed)), c.filter);
        ShowGraph01::SaveGraphDialog(u'F', dialog_);
        EXPECT_EQ(KindOf(TestSupport::ReadBytes(TempPath(QLatin1String(c.written)))),
                  QLatin1String(c.kind));
        // An extension that overrides the filter, as "plot.Jpeg" does with filter 3, leaves the
        // chosen filter index as it was.
        EXPECT_EQ(dialog_.FilterIndex, c.filter);
    }
    // Only the PNG, SVG and PDF figures asked for their size: two, two and three of them.
    EXPECT_EQ(Platform::Script::Forms().size(), 7u);
    EXPECT_FALSE(Platform::FileExists(TempPath("plot.PNG")));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SaveGraphTest, APngAsksForItsSizeAndResolutionAndRemembersTheLastOnes) {
    // Values kept from an earlier run would be offered instead of the defaults, and the sizes
    // expected below would not hold.
    for (const char* key :
         {"Plots/PngResolution", "Plots/FigureWidth", "Plots/FigureHeight", "Plots/FigureAsShown"})
        Platform::Settings().remove(QLatin1String(key));
    std::vector<int> offered;
    int answer = 0;
    // The hook captures by reference, so it reads the answer set for the current press and adds to
    // the list checked at the end. Both variables outlive the presses.
    Platform::Script::SetFormHook([&](QDialog& form) {
        EXPECT_EQ(form.objectName(), "ResolutionDialog");
        auto* spin = form.findChild<QSpinBox*>(QStringLiteral("SpinResolution"));
        ASSERT_NE(spin, nullptr);
        offered.push_back(spin->value());
        // An answer of 0 stands for pressing Cancel, after the offered resolution has been noted.
        if (answer == 0) {
            form.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            return;
        }
        spin->setValue(answer);
        auto* width = form.findChild<QDoubleSpinBox*>(QStringLiteral("SpinWidth"));
        auto* height = form.findChild<QDoubleSpinBox*>(QStringLiteral("SpinHeight"));
        ASSERT_NE(width, nullptr);
        ASSERT_NE(height, nullptr);
        EXPECT_EQ(width->value(), 16.0);
        EXPECT_EQ(height->value(), 10.0);
        // 16 x 10 cm: 16 / 2,54 * 300 = 1889,8 and 10 / 2,54 * 300 = 1181,1 dots; at 150 dpi
        // half of the unrounded ones, 944,9 and 590,6.
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabelSize"))->text(),
                  answer == 150 ? U("945 x 591 точек") : U("1890 x 1181 точек"));
        form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    const QString path = TempPath("graph.png");
    const struct {
        int answer;
        QSize size;  // 0 x 0: no file, cancelled
    } presses[] = {{300, {1890, 1181}}, {150, {945, 591}}, {0, {0, 0}}, {300, {1890, 1181}}};
    for (const auto& press : presses) {
        answer = press.answer;
        // Without this the next press would ask about replacing the file, and after the cancelled
        // one the file of the press before would still be found.
        QFile::remove(path);
        Platform::Script::QueueFileName(path, 2);
        ShowGraph01::SaveGraphDialog(u'F', dialog_);
        // A file that does not exist loads as a null image of size 0 x 0, which is what the
        // cancelled press expects.
        EXPECT_EQ(QImage(path).size(), press.size) << press.answer;
    }
    // The first 300 is the default and the second the value just used. The third press is offered
    // 150 and cancelled, so it stores nothing and the fourth is offered 150 again.
    EXPECT_EQ(offered, (std::vector<int>{300, 300, 150, 150}));
}

TEST_F(SaveGraphTest, AVectorFigureGetsTheChosenSizeAndTheNameOfTheTable) {
    for (const char* key : {"Plots/FigureWidth", "Plots/FigureHeight", "Plots/FigureAsShown"})
        Platform::Settings().remove(QLatin1String(key));
    Platform::Script::SetFormHook([](QDialog& form) {
        // A PDF asks for no resolution.
        EXPECT_TRUE(form.findChild<QSpinBox*>(QStringLiteral("SpinResolution"))->isHidden());
        form.findChild<QDoubleSpinBox*>(QStringLiteral("SpinWidth"))->setValue(8);
        form.findChild<QDoubleSpinBox*>(QStringLiteral("SpinHeight"))->setValue(6);
        form.accept();
    });
    // The proposed name takes the table's base name and replaces ".tf1" with the extension of the
    // current filter.
    MainData::TabFunFileName = TempPath(QStringLiteral("ball.tf1"));
    // The proposed name is the table's with the extension of the filter shown.
    for (const auto& [filter, proposed] : {std::pair{1, "ball.jpg"}, std::pair{4, "ball.pdf"}}) {
        // Set before the call, because the proposed name is made up from the filter before the
        // dialog is shown.
        dialog_.FilterIndex = filter;
        Platform::Script::QueueFileName(TempPath(QStringLiteral("ball")), filter);
        ShowGraph01::SaveGraphDialog(u'F', dialog_);
        EXPECT_EQ(Platform::Script::FileDialogs().back().ProposedName, QLatin1String(proposed));
    }
    // 8 x 6 cm: a page of 8 / 2,54 * 72 = 226,77 by 170,08 points (written in whole points);
    // the choice is kept.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
            .match(QString::fromLatin1(TestSupport::ReadBytes(TempPath("ball.pdf"))));
    ASSERT_TRUE(box.hasMatch());
    // Half a point of tolerance covers the rounding to whole points, 227 by 170.
    EXPECT_NEAR(box.captured(1).toDouble(), 226.77, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 170.08, 0.5);
    EXPECT_EQ(Platform::Settings().value(QStringLiteral("Plots/FigureWidth")).toDouble(), 8.0);
    // Without a file the last name given is proposed the same way.
    MainData::TabFunFileName.clear();
    dialog_.FilterIndex = 2;
    // The name has two dots: only the last extension is replaced, so "report.v2" survives and
    // becomes "report.v2.png".
    dialog_.FileName = QStringLiteral("report.v2.pdf");
    // Cancelling is enough here, as the proposed name is recorded when the dialog is shown.
    Platform::Script::QueueFileCancel();
    ShowGraph01::SaveGraphDialog(u'F', dialog_);
    EXPECT_EQ(Platform::Script::FileDialogs().back().ProposedName, QStringLiteral("report.v2.png"));
}

TEST_F(SaveGraphTest, AnExistingFileIsReplacedOnlyAfterYes) {
    const QString path = TempPath("graph.jpg");
    TestSupport::WriteBytes(path, "old");
    QString shownWhileAsked;
    Platform::Script::SetMessageHook([&](const Platform::Script::TShownMessage&) {
        // Reads the file while the question is still open, which shows that it is not touched
        // before the answer.
        shownWhileAsked = QString::fromLatin1(TestSupport::ReadBytes(path));
    });

    // Both answers are queued before the call, because the file dialog and the question are shown
    // inside it.
    Platform::Script::QueueAnswer(Platform::TMsgResult::No);
    Platform::Script::QueueFileName(TempPath("graph"));
    ShowGraph01::SaveGraphDialog(u'F', dialog_);
    EXPECT_EQ(TestSupport::ReadBytes(path), "old");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Kind, Platform::TMsgKind::Warning);
    EXPECT_EQ(Messages()[0].Title, "Warning");
    EXPECT_EQ(Messages()[0].Buttons, Platform::TMsgButtons::YesNo);
    EXPECT_EQ(Messages()[0].Text,
              U("ФАЙЛ: graph.jpg\r\nУЖЕ СУЩЕСТВУЕТ\r\nПЕРЕЗАПИСАТЬ ЭТОТ ФАЙЛ ?"));

    // The question names the file that will be written, whatever case was typed.
    Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
    // The extension is put into lower case before the check for an existing file, so this is the
    // same graph.jpg and the question reads the same as the first one.
    Platform::Script::QueueFileName(TempPath("graph.JPG"));
    ShowGraph01::SaveGraphDialog(u'F', dialog_);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1].Text, Messages()[0].Text);
    // Still the old content at the moment of the second question; the new bytes arrive after Yes.
    EXPECT_EQ(shownWhileAsked, "old");
    EXPECT_EQ(TestSupport::ReadBytes(path), JpegOf(Func()));
}

TEST_F(SaveGraphTest, EachLetterSavesItsPlotAndOthersNothing) {
    struct {
        QChar letter;
        TGraphXY* plot;
    } const cases[] = {
        {u'F', &Func()}, {u's', &Spectr()}, {u'V', &Basis()}, {u'f', &Func()}, {u'Q', nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.letter).toStdString());
        const QString path = TempPath("view.jpg");
        // The cases share one file name. Removing the file avoids the question about replacing it
        // and makes sure that for 'Q' no file of an earlier case is found.
        QFile::remove(path);
        Platform::Script::QueueFileName(TempPath("view"));
        ShowGraph01::SaveGraphDialog(c.letter, dialog_);
        if (c.plot == nullptr) {
            EXPECT_FALSE(Platform::FileExists(path));
        } else {
            // Comparing with the bytes of the expected plot shows which plot was saved, not just
            // that a file appeared.
            EXPECT_EQ(TestSupport::ReadBytes(path), JpegOf(*c.plot));
        }
    }
    // The spectrum and the function plot differ, so the letters did choose.
    EXPECT_NE(JpegOf(Func()), JpegOf(Spectr()));
}

TEST_F(SaveGraphTest, CancellingOrANameWithoutABaseWritesNothing) {
    Platform::Script::QueueFileCancel();
    ShowGraph01::SaveGraphDialog(u'F', dialog_);
    // A name of blanks leaves only the extension, which no file is written for; an existing
    // file of that name is not asked about.
    TestSupport::WriteBytes(TempPath(".jpg"), "old");
    // The path ends in blanks; once they are trimmed no base name is left, and adding the
    // extension would give ".jpg" in the temporary directory, the file written above.
    Platform::Script::QueueFileName(TempPath("   "));
    ShowGraph01::SaveGraphDialog(u'F', dialog_);
    EXPECT_EQ(TestSupport::ReadBytes(TempPath(".jpg")), "old");
    // A name that begins with a dot counts as hidden on Unix systems, so the listing has to ask
    // for hidden files to see it. Finding it alone shows that nothing else was written.
    EXPECT_EQ(QDir(temp_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".jpg"});
    // The file dialog was shown both times, so the second call was turned down because of the name
    // and not before asking.
    EXPECT_EQ(Platform::Script::FileDialogs().size(), 2u);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
