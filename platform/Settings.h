#pragma once
// What the program remembers between sessions (recent files, the folders of the file dialogs,
// the choices of the import dialog): one settings file of the user's, tablix/tablix.ini in the
// user's configuration folder. Tests point it at a file of their own.

#include <QString>

class QSettings;

namespace Platform {

// The program's settings. The object lives until the program ends.
QSettings& Settings();

// From now on the settings are kept in this file (tests: a fresh file per test program), and
// what was read before is forgotten.
void UseSettingsFile(const QString& path);

}  // namespace Platform
