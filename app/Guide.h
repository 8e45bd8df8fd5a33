#pragma once
// "Руководство" (F1): the user's guide in Russian, compiled into the program, in a window of its
// own beside the main window.

class QWidget;

namespace Guide {

// The guide's text, HTML.
inline constexpr const char* GuidePath = ":/guide/guide.html";

// Shows the guide's window (made on first use, owned by the main window) and raises it.
void ShowGuide(QWidget* mainWindow);

}  // namespace Guide
