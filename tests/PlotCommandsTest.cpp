// The plot views in the main window: their state after start-up, and every swatch, button, menu
// item and basis-list event of the plot pages reaching its operation.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Main.h"
#include "app/AprroxCentr01.h"
#include "platform/ImageControl.h"
#include "platform/StaticText.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

using Common::TColor;
using Platform::Script::Messages;

namespace {

using TestSupport::U;

const TColor Red = Common::RGBColor(255, 0, 0);

// Each test works through the widget and action names of the real form, then looks for the effect
// in the globals of ShowGraph01 and MainData. Whether a plot has a scale (IsScaled) serves as the
// sign that something is drawn on it: drawing sets the scale and clearing drops it.
class PlotCommandsTest : public TestSupport::TWindowTest {
protected:
    Platform::TStaticText* Swatch(const char* name) const {
        return Find<Platform::TStaticText>(QLatin1String(name));
    }

    // A button click or a menu item, by name.
    std::function<void()> Command(const char* name) const {
        // Buttons are tried first. findChild gives null when no button has the name, and the name
        // is then looked up as a menu action. The returned function holds a bare pointer, so it
        // must not outlive the form.
        if (auto* button = form_->findChild<QPushButton*>(QLatin1String(name))) {
            return [button] { button->click(); };
        }
        QAction* action = Find<QAction>(QLatin1String(name));
        return [action] { action->trigger(); };
    }

    // sendEvent delivers both events before it returns, so whatever the click sets off has
    // finished when the caller makes its checks.
    static void Click(QWidget* widget) {
        const QPoint at = widget->rect().center();
        const QPoint global = widget->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        // The button state of a release is the state after the event, hence NoButton here while
        // the press carries LeftButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // Something on each plot, and a result that the basis plot can draw.
    static void DrawOnEveryPlot() {
        MainData::PowerCoeffs = {1, 1};
        MainData::Spectrum = {1, 2};
        // Positive kinds stand for a successful run. With 0 or -1 the basis commands draw nothing,
        // as BasisCurvesNeedASuccessfulRun shows.
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 1;
        ShowGraph01::ShowTabFun(MainData::TabFun.data(), 3);
        ShowGraph01::ShowSpectrum(MainData::Spectrum.data(), 2, Red);
        AprroxCentr01::PlotBasisSeries(0, 200, 1, 1);
    }

    // The order is function, spectrum, basis; the expected vectors in the tests below rely on it.
    static std::vector<bool> Scaled() {
        return {ShowGraph01::GraphFunc->IsScaled(), ShowGraph01::GraphSpectr->IsScaled(),
                ShowGraph01::GraphBasis->IsScaled()};
    }
};

TEST_F(PlotCommandsTest, AfterStartTheSwatchesShowTheDefaultsAndThePlotsTheirTitles) {
    EXPECT_EQ(Swatch("STxtCLampTFunc")->Color(), Common::clWhite);
    EXPECT_EQ(Swatch("STxtCLamp1Aprox")->Color(), Common::clBlue);
    EXPECT_EQ(Swatch("STxtCLamp2Aprox")->Color(), Common::clBlue);
    EXPECT_EQ(Swatch("STxtLampBasis")->Color(), Common::clGreen);
    // Color() is the swatch's own record, while the palette is what Qt paints with, so both must
    // agree on the green (0, 128, 0).
    EXPECT_EQ(Swatch("STxtLampBasis")->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(Find<QComboBox>("CBoxFuncSScript")->currentText(), U(" Точки без подписей"));
    EXPECT_EQ(Find<QComboBox>("CBoxSpectrSScript")->currentIndex(), 0);

    // The table is built inside the test body because the plot pointers are taken here, once the
    // window has been set up.
    struct {
        const char* panel;
        const char* name;
        const char* title;
        TGraphXY* plot;
    } const plots[] = {
        {"PanelFunction", "Func", "Графики табличной функции и ее аппроксимации",
         ShowGraph01::GraphFunc.get()},
        {"PanelSpectr", "Spectr", "Графики коэффициентов аппроксимации (спектр)",
         ShowGraph01::GraphSpectr.get()},
        {"PanelBasis", "Basis",
         "График аппроксимирующего ряда с выбранным спектром (коэффициентами).",
         ShowGraph01::GraphBasis.get()},
    };
    for (const auto& p : plots) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.plot, nullptr);
        auto* panel = Find<QWidget>(QLatin1String(p.panel));
        const QString name = QLatin1String(p.name);
        EXPECT_EQ(panel->findChild<QLabel*>("Label" + name)->text(), U(p.title));
        auto* image = panel->findChild<Platform::TImageControl*>("Img" + name);
        ASSERT_NE(image, nullptr);
        // pixel() returns the alpha in the top byte. The mask drops it on both sides, so the grey
        // is compared as 0xC8C8C8.
        EXPECT_EQ(image->Picture().pixel(10, 10) & 0xFFFFFF, qRgb(200, 200, 200) & 0xFFFFFFu);
        EXPECT_FALSE(p.plot->IsScaled());
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlotCommandsTest, SwatchClicksChooseTheColours) {
    // The answer must be queued before the click, since the colour dialog is opened and answered
    // within it. Each queued colour serves one dialog.
    Platform::Script::QueueColor(Red);
    Click(Swatch("STxtCLamp2Aprox"));
    EXPECT_EQ(MainData::AproxColor, Red);
    // Both series swatches mirror the one AproxColor, so a click on either must repaint the two.
    EXPECT_EQ(Swatch("STxtCLamp1Aprox")->Color(), Red);
    EXPECT_EQ(Swatch("STxtCLamp2Aprox")->Color(), Red);
    EXPECT_EQ(form_->ColorDialog1.Color, Red);

    // With nothing left in the queue the dialog counts as cancelled. That does not keep the
    // earlier red: the colour becomes clBtnFace, on the other swatch as well.
    Click(Swatch("STxtCLamp1Aprox"));  // cancelled
    EXPECT_EQ(MainData::AproxColor, Common::clBtnFace);
    EXPECT_EQ(Swatch("STxtCLamp2Aprox")->Color(), Common::clBtnFace);

    Platform::Script::QueueColor(Common::clYellow);
    Click(Swatch("STxtCLampTFunc"));
    EXPECT_EQ(MainData::TabFunColor, Common::clYellow);
    EXPECT_EQ(Swatch("STxtCLampTFunc")->Color(), Common::clYellow);

    Platform::Script::QueueColor(Common::clBlack);
    Click(Swatch("STxtLampBasis"));
    EXPECT_EQ(MainData::BasisColor, Common::clBlack);
    EXPECT_EQ(Swatch("STxtLampBasis")->Color(), Common::clBlack);
    // Three answered dialogs and the cancelled one.
    EXPECT_EQ(Platform::Script::ColorDialogCount(), 4);
}

TEST_F(PlotCommandsTest, DrawingCommandsDrawOnTheirPlot) {
    struct {
        const char* command;
        std::vector<bool> scaled;  // function, spectrum, basis
    } const cases[] = {
        {"BtnShowTFunc", {true, false, false}},     {"N22", {true, false, false}},
        {"BtnSpecrtRefresh", {false, true, false}}, {"N24", {false, true, false}},
        {"BtnShowAllPoint", {false, false, true}},  {"BtnShowAllBasis", {false, false, true}},
        {"BtnShowBasis", {false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        DrawOnEveryPlot();
        // Clearing drops the scales but leaves the data in MainData, from which the command must
        // draw again. Without this step all three flags would already be true and would not tell
        // which plot the command reached.
        ShowGraph01::ClearAllGraphs();
        Command(c.command)();
        EXPECT_EQ(Scaled(), c.scaled);
    }
    // The spectrum is drawn in the series colour.
    MainData::AproxColor = Red;
    ShowGraph01::ClearAllGraphs();
    Command("N24")();
    const TGraphXY& spectr = *ShowGraph01::GraphSpectr;
    // Spectrum is {1, 2}, so the stem of coefficient 1 rises from 0 to 2, and the point (1, 1)
    // lies halfway up it, clear of the dot at its end.
    EXPECT_EQ(spectr.Picture().pixel(spectr.XToPixel(1), spectr.YToPixel(1)) & 0xFFFFFF,
              qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlotCommandsTest, BasisCurvesNeedASuccessfulRun) {
    MainData::PowerCoeffs = {1, 1};
    // Coefficients are present in both rounds, so only the method and function kinds can hold the
    // curves back.
    for (const int kind : {0, -1}) {
        MainData::LastMethodKind = kind;
        MainData::LastFuncType = kind;
        Command("BtnShowAllBasis")();
        Command("BtnShowBasis")();
        EXPECT_FALSE(ShowGraph01::GraphBasis->IsScaled());
    }
    // The refusal is silent: no message box appears.
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlotCommandsTest, ClearCommandsClearTheirPlot) {
    struct {
        const char* command;
        std::vector<bool> scaled;
    } const cases[] = {
        {"BtnGraphClean", {false, true, true}},  {"N21", {false, true, true}},
        {"BtnSpectrClean", {true, false, true}}, {"N23", {true, false, true}},
        {"BtnBasisClean", {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        DrawOnEveryPlot();
        // All three plots must be drawn first, or a false flag after the command could be left
        // from before it. BtnGraphClean, for example, must turn {true, true, true} into {false,
        // true, true}.
        ASSERT_EQ(Scaled(), (std::vector<bool>{true, true, true}));
        Command(c.command)();
        EXPECT_EQ(Scaled(), c.scaled);
        // The command cleared one plot; this clears the other two, so that the next round starts
        // from empty plots.
        ShowGraph01::ClearAllGraphs();
    }
}

TEST_F(PlotCommandsTest, SaveCommandsSaveTheirPlotThroughTheSharedSaveDialog) {
    DrawOnEveryPlot();
    struct {
        const char* command;
        TGraphXY* plot;
    } const cases[] = {
        {"BtnSaveFuncAsJPEG", ShowGraph01::GraphFunc.get()},
        {"N32", ShowGraph01::GraphFunc.get()},
        {"BtnSaveSpectrAsJPEG", ShowGraph01::GraphSpectr.get()},
        {"N33", ShowGraph01::GraphSpectr.get()},
        {"BtnSaveBasisAsJPEG", ShowGraph01::GraphBasis.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A file name of its own for each command keeps a file saved in an earlier round from
        // satisfying the comparison.
        const QString name = TempPath(QLatin1String(c.command));
        Platform::Script::QueueFileName(name);
        Command(c.command)();
        // The dialog keeps the name as chosen, without an extension; the ".jpg" is added when the
        // file is written.
        EXPECT_EQ(form_->SaveDialog1.FileName, name);
        EXPECT_EQ(form_->SaveDialog1.Title, U("СОХРАНИТЬ КАК ..."));
        // The expected plot writes the reference directly. Equal bytes then show that the command
        // saved this plot and not one of the other two.
        c.plot->SaveToImageFile(TempPath("reference"), u'J');
        EXPECT_EQ(TestSupport::ReadBytes(name + ".jpg"),
                  TestSupport::ReadBytes(TempPath("reference.jpg")));
    }
    EXPECT_TRUE(Platform::Script::FileDialogs().back().SaveMode);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PlotCommandsTest, APictureThatCannotBeWrittenIsShownByTheGeneralErrorReport) {
    // The folder "missing" is never created, so the write fails although the dialog itself was
    // answered.
    Platform::Script::QueueFileName(TempPath("missing/graph"));
    Command("BtnSaveFuncAsJPEG")();
    // This has to stop the test on failure, because the next line reads the first message.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Kind, Platform::TMsgKind::Error);
    EXPECT_FALSE(Platform::FileExists(TempPath("missing/graph.jpg")));
}

TEST_F(PlotCommandsTest, TicksInTheBasisListReachTheSelection) {
    auto* list = Find<QTreeWidget>("LViewBasis");
    for (int n = 0; n < 4; ++n) {
        auto* item = new QTreeWidgetItem({QString::number(n)});
        // The state is set before the item joins the list, so the list sends no change event for
        // it.
        item->setCheckState(0, Qt::Unchecked);
        list->addTopLevelItem(item);
    }
    // Three flags stand against four rows, which leaves row 3 without a place in the selection.
    MainData::BasisSelection.assign(3, false);

    list->topLevelItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(MainData::BasisSelection, (std::vector<bool>{false, false, true}));
    // Index 3 is past the last flag, 2. The tick is taken back, and the selection neither grows
    // nor changes.
    list->topLevelItem(3)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(list->topLevelItem(3)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(MainData::BasisSelection, (std::vector<bool>{false, false, true}));
}

}  // namespace
