// The program's icons come from its SVG files: every file is in the resource and draws, and
// every icon the window shows has a picture.

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSvgRenderer>
#include <QTabWidget>

#include "WindowFixture.h"
#include "app/AppIcons.h"

namespace {

// Pixels of the 16 x 16 picture that are not fully transparent.
int PaintedPixels(const QIcon& icon) {
    const QImage image = icon.pixmap(16, 16).toImage();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return painted;
}

// A missing, empty or unreadable icon shows fewer pixels than the smallest of the program's
// pictures (the sorting arrow and its bars, some 50).
constexpr int LeastPaintedPixels = 30;

TEST(IconFiles, EveryIconFileIsInTheResourceAndDraws) {
    const QStringList files = QDir(QStringLiteral(TABLIX_SOURCE_DIR "/app/icons"))
                                  .entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(QDir(QStringLiteral(":/icons")).entryList(QDir::Files), files);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(QSvgRenderer(QStringLiteral(":/icons/") + file).isValid());
        EXPECT_GE(PaintedPixels(AppIcons::Icon(file.chopped(4))), LeastPaintedPixels);
    }
    EXPECT_TRUE(AppIcons::Icon(QStringLiteral("no-such-icon")).isNull());
}

class WindowIconsTest : public TestSupport::TWindowTest {};

TEST_F(WindowIconsTest, EveryMenuItemPageAndIconButtonShowsAPicture) {
    for (QMenu* menu : form_->findChildren<QMenu*>()) {
        if (menu->objectName().isEmpty()) continue;  // the toolkit's own, such as the overflow
        for (QAction* action : menu->actions()) {
            // The recent files that earlier tests loaded or saved are names, not commands.
            if (action->isSeparator() || action->objectName().startsWith("RecentFile")) continue;
            SCOPED_TRACE(action->objectName().toStdString() + " " + action->text().toStdString());
            EXPECT_GE(PaintedPixels(action->icon()), LeastPaintedPixels);
        }
    }
    auto* pages = Find<QTabWidget>("PageControl1");
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(pages->widget(i)->objectName().toStdString());
        EXPECT_GE(PaintedPixels(pages->tabIcon(i)), LeastPaintedPixels);
    }
    for (const char* button : {"BtnRunAprox", "BitBtnExportSpectr"}) {
        SCOPED_TRACE(button);
        EXPECT_GE(PaintedPixels(Find<QAbstractButton>(button)->icon()), LeastPaintedPixels);
    }
    EXPECT_GE(PaintedPixels(form_->windowIcon()), LeastPaintedPixels);
}

}  // namespace
