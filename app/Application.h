#pragma once
// Start-up of the program: the application object, the main window and its dialogs, the event
// loop.

namespace Application {

int Run(int argc, char* argv[]);

}  // namespace Application
