/*
 * Answers Qt's ShortcutOverride question for Ctrl + letter keys before QLineEdit can claim them.
 */
#include "platform/LineEdit.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace Platform {

namespace {

bool LeftToTheWindow(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier && mods != (Qt::ControlModifier | Qt::ShiftModifier)) {
        return false;
    }
    if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z) return false;
    // matches() asks the platform's own key bindings, so the keys left to the box follow the
    // desktop.
    for (const QKeySequence::StandardKey own :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll}) {
        if (key->matches(own)) return false;
    }
    return true;
}

}  // namespace

bool TLineEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (LeftToTheWindow(key)) {
            // An ignored override lets Qt try the key as a shortcut; returning true keeps
            // QLineEdit from accepting it.
            key->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

}  // namespace Platform
