#pragma once
// A one-line text box that leaves the window's Ctrl + letter menu shortcuts to the window.

#include <QLineEdit>

namespace Platform {

// The Ctrl + letter keys that are not clipboard, undo or select-all keys belong to the window's
// menu shortcuts even while the box has the focus; a plain line editor would take some of them
// for itself on desktops with Emacs-style line editing keys (Ctrl+E to the end of the line,
// Ctrl+D to delete).
class TLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override;
};

}  // namespace Platform
