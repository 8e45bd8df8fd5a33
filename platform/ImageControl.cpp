#include "platform/ImageControl.h"

#include <QPainter>

namespace Platform {

TImageControl::TImageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), palette().color(backgroundRole()));
        return;
    }
    // The picture keeps the size it was created with; a larger control shows the rest blank.
    painter.drawImage(0, 0, picture_);
    if (picture_.width() < width() || picture_.height() < height()) {
        const QColor blank = palette().color(backgroundRole());
        painter.fillRect(picture_.width(), 0, width() - picture_.width(), height(), blank);
        painter.fillRect(0, picture_.height(), picture_.width(), height() - picture_.height(),
                         blank);
    }
}

}  // namespace Platform
