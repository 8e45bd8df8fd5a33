// The plots and the harmonics list on a screen of any pixel density. ctest runs these tests a
// second time with QT_SCALE_FACTOR=2, on a screen of two pixels per unit.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <cmath>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/AprroxCentr01.h"
#include "plot/GraphXYv02.h"
#include "workspace/MainData.h"

namespace {

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

class HiDpiPlotTest : public TestSupport::TScriptedTest {};

TEST_F(HiDpiPlotTest, ThePictureHasTheScreensPixelDensityAndFilesTheirOwn) {
    QWidget panel;
    panel.resize(763, 449);
    panel.show();
    TGraphXY plot;
    plot.InitOnPanel(&panel, QStringLiteral("Func"));
    plot.SetBackColor(Common::RGBColor(200, 200, 200));
    plot.SetScaleBounds(0, 10, 0, 10);
    const Common::TPointXY diagonal[] = {{0, 0}, {10, 10}};
    plot.PaintCurveXY(diagonal, 2, Common::clBlue);
    plot.PaintPointXY(Common::clBlue, Common::clBlue, 5, 5, 4);

    const double ratio = panel.devicePixelRatioF();
    const QImage& picture = plot.Picture();
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_EQ(picture.size(), QSize(std::lround(751 * ratio), std::lround(417 * ratio)));
    EXPECT_EQ(plot.PictureSize(), QSize(751, 417));
    // The grid line at x = 1 (column 81) is one unit wide and sharp: as many pixels of pure grey
    // side by side as the ratio, and no blend beside them.
    const int row = static_cast<int>(30 * ratio);
    const QRgb grey = qRgb(128, 128, 128) & 0xFFFFFF;
    const QRgb back = qRgb(200, 200, 200) & 0xFFFFFF;
    int greys = 0;
    for (int x = static_cast<int>(78 * ratio); x < static_cast<int>(84 * ratio); ++x) {
        const QRgb pixel = At(picture, x, row);
        EXPECT_TRUE(pixel == grey || pixel == back) << x;
        if (pixel == grey) ++greys;
    }
    EXPECT_EQ(greys, static_cast<int>(ratio));

    // The JPEG file shows the plot as a screen of one pixel per unit has it.
    const QString path = TempPath(QStringLiteral("graph.jpg"));
    plot.SaveToImageFile(path, u'J');
    const QImage read(path);
    EXPECT_EQ(read.size(), QSize(751, 417));
    const QColor middle = read.pixelColor(375, 208);
    EXPECT_GT(middle.blue(), 150);
    EXPECT_LT(middle.red(), 100);
}

class HiDpiWindowTest : public TestSupport::TWindowTest {};

TEST_F(HiDpiWindowTest, TheHarmonicsListShowsItsTickBoxesWhole) {
    // A Fourier series of four terms fills the list.
    MainData::TabFun = {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 4}, {5, 1}, {6, 2}, {7, 0}};
    Find<QComboBox>("CBoxAproxSelect")->setCurrentIndex(4);
    Q_EMIT Find<QComboBox>("CBoxAproxSelect")->activated(4);
    Find<QLineEdit>("EdAproxMaxInd")->setText(QStringLiteral("3"));
    AprroxCentr01::RunAproximation();
    auto* list = Find<QTreeWidget>("LViewBasis");
    ASSERT_EQ(list->topLevelItemCount(), 4);
    Find<QTabWidget>("PageControl1")->setCurrentIndex(3);
    QApplication::processEvents();

    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = Qt::Unchecked;
        const QRect box =
            list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        // Clear of the grid lines along the row's top and bottom edges.
        EXPECT_GT(box.top(), option.rect.top() - 1) << row;
        EXPECT_LT(box.bottom(), option.rect.bottom()) << row;
    }
}

}  // namespace
