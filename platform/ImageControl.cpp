#include "platform/ImageControl.h"

#include <QPainter>

namespace Platform {

TImageControl::TImageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageControl::paintEvent(QPaintEvent* /*event*/) {
    if (!picture_.isNull() && picture_.devicePixelRatio() != devicePixelRatioF() &&
        DensityChanged) {
        DensityChanged();
    }
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), palette().color(backgroundRole()));
        return;
    }
    // The picture keeps the size it was created with; a larger control shows the rest blank.
    painter.drawImage(0, 0, picture_);
    const QSize shown = picture_.deviceIndependentSize().toSize();
    if (shown.width() < width() || shown.height() < height()) {
        const QColor blank = palette().color(backgroundRole());
        painter.fillRect(shown.width(), 0, width() - shown.width(), height(), blank);
        painter.fillRect(0, shown.height(), shown.width(), height() - shown.height(), blank);
    }
}

}  // namespace Platform
