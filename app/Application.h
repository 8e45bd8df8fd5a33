#pragma once
// Start-up of the program: the command line, the application object, the main window and its
// dialogs, the event loop.

#include <QString>
#include <QStringList>

class QWidget;

namespace Application {

int Run(int argc, char* argv[]);

// Creates the program's dialogs once the main window stands: the import dialog, then the About
// box.
void CreateForms(QWidget* mainForm);

// What the command line asks for: "tablix [FILE]", "tablix --help", "tablix --version". A
// command line with "--run" runs without a window (Batch01).
struct TCommandLine {
    bool Help = false;
    bool Version = false;
    QString File;   // the file to open at start, as given
    QString Error;  // why the command line cannot be followed; empty when it can
};
// Reads the arguments after the program's name (the toolkit's own options already taken out).
TCommandLine ParseCommandLine(const QStringList& arguments);
// The texts "tablix --help" and "tablix --version" print.
QString HelpText();
QString VersionText();

// The application's font: the window is laid out for 800 x 600 with many texts side by side, so
// the font is compact; plots drawn without the window use it too.
void UseCompactFont();

}  // namespace Application
