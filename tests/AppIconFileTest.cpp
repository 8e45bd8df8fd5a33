// The icons installed for the desktop are rendered from the hand-drawn desktop/tablix.svg by
// rsvg-convert; the program draws the same file for its window and its About box with Qt SVG. The
// two renderers must show the same picture: the file keeps to what both draw alike.

#include <QImage>
#include <QString>
#include <cstdlib>

#include "app/AppIcons.h"

namespace {

// Mean difference of two pictures over all pixels and the four premultiplied channels, 0..255.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(InstalledIcon, EverySizeIsRenderedAtItsSize) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage file(QStringLiteral(TABLIX_ICON_DIR "/%1x%1/tablix.png").arg(size));
        EXPECT_EQ(file.size(), QSize(size, size)) << size;
    }
}

// At the small sizes the two renderers place thin lines on different pixels; from 64 px up the
// same picture differs by well under one step in 255, while a moved curve, a missing point or
// another colour differs by one step or more.
TEST(InstalledIcon, ShowsThePictureOfTheWindowIconAndTheAboutBox) {
    for (int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage file(QStringLiteral(TABLIX_ICON_DIR "/%1x%1/tablix.png").arg(size));
        ASSERT_EQ(file.size(), QSize(size, size));
        const QImage painted = AppIcons::ApplicationPicture(size).toImage();
        EXPECT_LT(MeanDifference(Premultiplied(file), Premultiplied(painted)), 0.75);
        const QImage windowIcon = AppIcons::ApplicationIcon().pixmap(size, size).toImage();
        ASSERT_EQ(windowIcon.size(), QSize(size, size));
        EXPECT_LT(MeanDifference(Premultiplied(file), Premultiplied(windowIcon)), 0.75);
    }
}

}  // namespace
