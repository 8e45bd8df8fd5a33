/*
 * A label that turns a left click, or Space and Enter when keyboard clicks are on, into the Click
 * signal. A mouse click needs the press and the release on the label, with pressed_ carrying the
 * first to the second.
 */
#include "platform/StaticText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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

void TStaticText::SetKeyboardClick(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
    const bool clickKey = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                          event->key() == Qt::Key_Enter;
    // The focus policy doubles as the switch set by SetKeyboardClick; with a modifier held the key
    // goes on to QLabel.
    if (focusPolicy() != Qt::NoFocus && clickKey && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Q_EMIT Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TStaticText::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The focus reached by the keyboard shows as a dotted black and white ring inside the
    // border, seen on any colour.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QPainter painter(this);
    // drawRect covers one pixel more than the rectangle's width: contents 20 wide give a ring 17
    // wide, painted on pixels 1 to 18.
    const QRect ring = contentsRect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(ring);
}

void TStaticText::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, so that left release is
    // no click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // Sent last, when the pressed state is already reset and QLabel has handled the release.
    if (click) Q_EMIT Click();
}

}  // namespace Platform
