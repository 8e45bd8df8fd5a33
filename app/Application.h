#pragma once
// Start-up of the program: the application object, the main window and its dialogs, the event
// loop.

class QWidget;

namespace Application {

int Run(int argc, char* argv[]);

// Creates the program's dialogs once the main window stands: the import dialog, then the About
// box.
void CreateForms(QWidget* mainForm);

}  // namespace Application
