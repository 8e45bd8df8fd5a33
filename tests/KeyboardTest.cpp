// The window with the keyboard alone: the way Tab, Shift+Tab, Ctrl+Tab and Ctrl+Shift+Tab take
// through the editor page and out of the grids, the colour swatch chosen by a key, and the pages
// reached with Ctrl+PgDown and Ctrl+PgUp.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

class KeyboardTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        QApplication::setActiveWindow(form_.get());
    }

    Platform::TStringGrid* PointGrid() const { return Find<Platform::TStringGrid>("SGEditor1"); }

    // Presses the key where the focus is and names the widget that has the focus afterwards.
    static QString Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Focus on the point grid's cell (whole-grid numbering).
    void FocusCell(int col, int row) const {
        PointGrid()->setFocus();
        PointGrid()->SetCurrentCell(col, row);
    }
};

TEST_F(KeyboardTest, TabMovesThroughThePointGridAndLeavesItAtItsEnds) {
    Platform::TStringGrid* grid = PointGrid();  // three points: cells (1, 1) to (3, 3)
    FocusCell(1, 1);
    EXPECT_EQ(Press(Qt::Key_Tab), "SGEditor1");
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(Press(Qt::Key_Tab), "SGEditor1");
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(Press(Qt::Key_Tab), "SGEditor1");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "SGEditor1");
    EXPECT_EQ(grid->Row(), 1);

    FocusCell(3, 3);
    EXPECT_EQ(Press(Qt::Key_Tab), "CBoxAproxSelect");
    FocusCell(1, 1);
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "EdProjectDesc");

    // Ctrl+Tab and Ctrl+Shift+Tab leave from any cell.
    FocusCell(1, 2);
    EXPECT_EQ(Press(Qt::Key_Tab, Qt::ControlModifier), "CBoxAproxSelect");
    FocusCell(2, 2);
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), "EdProjectDesc");
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentIndex(), 0);
}

// Tab in an open cell editor stores the value; from the last cell it also leaves the grid.
TEST_F(KeyboardTest, TabInTheCellEditorOfTheLastCellStoresTheValueAndLeaves) {
    Platform::TStringGrid* grid = PointGrid();
    grid->TypeIntoCell(3, 2, "5", false);
    Press(Qt::Key_Tab);  // on to the editor of the next cell
    EXPECT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(MainData::TabFunSigma.at(1), 5.0);
    grid->TypeIntoCell(3, 3, "7", false);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(Press(Qt::Key_Tab), "CBoxAproxSelect");
    EXPECT_EQ(MainData::TabFunSigma.at(2), 7.0);
    EXPECT_FALSE(grid->IsEditing());
}

// Description, point grid, method list, index box, "Подбор индекса", the point weights, the
// solution, the σ choice, colour swatch, "Аппроксимировать", «Показывать», coefficient grid,
// «Копировать результаты как», «Производная величина»; and back.
TEST_F(KeyboardTest, TheEditorPageIsWalkedInItsTabOrder) {
    Find<QLineEdit>("EdProjectDesc")->setFocus();
    EXPECT_EQ(Press(Qt::Key_Tab), "SGEditor1");
    EXPECT_EQ(Press(Qt::Key_Tab, Qt::ControlModifier), "CBoxAproxSelect");
    EXPECT_EQ(Press(Qt::Key_Tab), "EdAproxMaxInd");
    EXPECT_EQ(Press(Qt::Key_Tab), "BtnExploreIndex");
    EXPECT_EQ(Press(Qt::Key_Tab), "CBoxPointWeights");
    EXPECT_EQ(Press(Qt::Key_Tab), "CBoxSolution");
    EXPECT_EQ(Press(Qt::Key_Tab), "CBoxSigmaScale");
    EXPECT_EQ(Press(Qt::Key_Tab), "EdFitFrom");
    EXPECT_EQ(Press(Qt::Key_Tab), "EdFitTo");
    EXPECT_EQ(Press(Qt::Key_Tab), "STxtCLamp1Aprox");
    EXPECT_EQ(Press(Qt::Key_Tab), "BtnRunAprox");
    EXPECT_EQ(Press(Qt::Key_Tab), "CBoxKoeffShow");
    EXPECT_EQ(Press(Qt::Key_Tab), "SG01AproxKoeff");
    EXPECT_EQ(Press(Qt::Key_Tab, Qt::ControlModifier), "BtnCopyResults");
    EXPECT_EQ(Press(Qt::Key_Tab), "BtnDeriveQuantity");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "BtnCopyResults");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "SG01AproxKoeff");

    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), "CBoxKoeffShow");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "BtnRunAprox");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "STxtCLamp1Aprox");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "EdFitTo");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "EdFitFrom");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "CBoxSigmaScale");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "CBoxSolution");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "CBoxPointWeights");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "BtnExploreIndex");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "EdAproxMaxInd");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "CBoxAproxSelect");
    EXPECT_EQ(Press(Qt::Key_Backtab, Qt::ShiftModifier), "SGEditor1");
}

TEST_F(KeyboardTest, SpaceOrEnterOnAColourSwatchChoosesTheColour) {
    auto* swatch = Find<Platform::TStaticText>("STxtCLamp1Aprox");
    swatch->setFocus();
    ASSERT_TRUE(swatch->hasFocus());
    Platform::Script::QueueColor(Common::RGBColor(10, 20, 30));
    Press(Qt::Key_Space);
    EXPECT_EQ(Platform::Script::ColorDialogCount(), 1);
    EXPECT_EQ(MainData::AproxColor, Common::RGBColor(10, 20, 30));
    Platform::Script::QueueColor(Common::RGBColor(40, 50, 60));
    Press(Qt::Key_Return);
    EXPECT_EQ(Platform::Script::ColorDialogCount(), 2);
    EXPECT_EQ(swatch->Color(), Common::RGBColor(40, 50, 60));
}

// Ctrl+PgDown goes to the next page and past the last to the first; Ctrl+PgUp goes back. It
// does so from the grids (with a cell editor open too), the text boxes and the journal.
TEST_F(KeyboardTest, CtrlPageDownAndUpReachEveryPageFromAnywhere) {
    auto* pages = Find<QTabWidget>("PageControl1");
    const auto currentPage = [pages] { return pages->currentWidget()->objectName(); };
    const QStringList names = {"TabSheetEdit",  "TabSheetSeries", "TabSheetSpectr",
                               "TabSheetBasis", "TabSheetResid",  "TabSheetReport"};
    const int count = static_cast<int>(names.size());
    FocusCell(1, 1);
    for (int step = 1; step <= count; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(currentPage(), names[step % count]) << step;
    }
    for (int step = 1; step <= count; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(currentPage(), names[(count - step) % count]) << step;
    }

    struct TPlace {
        int Page;
        const char* Name;
    };
    const TPlace places[] = {{5, "Memo1"},
                             {0, "EdProjectDesc"},
                             {0, "EdAproxMaxInd"},
                             {0, "SG01AproxKoeff"},
                             {3, "LViewBasis"}};
    for (const TPlace& place : places) {
        SCOPED_TRACE(place.Name);
        pages->setCurrentIndex(place.Page);
        Find<QWidget>(place.Name)->setFocus();
        QTest::keyClick(Find<QWidget>(place.Name), Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), (place.Page + 1) % count);
        pages->setCurrentIndex(place.Page);
        Find<QWidget>(place.Name)->setFocus();
        QTest::keyClick(Find<QWidget>(place.Name), Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), (place.Page + count - 1) % count);
    }

    pages->setCurrentIndex(0);
    PointGrid()->TypeIntoCell(1, 2, "4", false);
    ASSERT_TRUE(PointGrid()->IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 1);
}

// For docs/screenshots: the "Файлы" menu with its keys, and the editor page with the focus
// brought to the colour swatch by Tab.
TEST_F(KeyboardTest, PicturesOfTheFileMenuAndTheFocusedSwatch) {
    if (TestSupport::ScreenshotFolder().isEmpty()) GTEST_SKIP() << "a picture only";
    form_->activateWindow();
    auto* menu = Find<QMenu>("MenuFiles");
    menu->popup(form_->mapToGlobal(QPoint(4, form_->menuBar()->height())));
    QTest::qWait(200);
    QPixmap picture = form_->grab();
    QPainter painter(&picture);
    painter.drawPixmap(form_->mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    menu->close();
    TestSupport::SavePicture(picture, "file_menu_keys");

    QTest::qWait(100);
    Find<QComboBox>("CBoxSolution")->setFocus();
    EXPECT_EQ(Press(Qt::Key_Tab), "STxtCLamp1Aprox");
    QTest::qWait(100);
    TestSupport::SavePicture(form_->grab(), "swatch_focus");
}

}  // namespace
