#pragma once
// The desktop's clipboard, as plain text.

#include <QString>

namespace Platform {

// The clipboard's text; empty when it holds none.
QString ClipboardText();
// Puts the text on the clipboard in place of what it held.
void SetClipboardText(const QString& text);

}  // namespace Platform
