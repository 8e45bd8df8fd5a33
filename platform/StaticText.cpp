#include "platform/StaticText.h"

#include <QMouseEvent>

#include "platform/Dialogs.h"

namespace Platform {

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {}

void TStaticText::SetColor(Common::TColor color) {
    color_ = color;
    hasColor_ = true;
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
}

void TStaticText::SetSunken(bool sunken) {
    if (sunken) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

void TStaticText::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) Q_EMIT Click();
}

}  // namespace Platform
