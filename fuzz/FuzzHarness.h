#pragma once
// What both fuzz targets need: an offscreen application with every modal box scripted, the
// point editor bound to its controls as the main window binds it, and checks of the table that
// abort the run when they fail.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"

namespace Platform {
class TStringGrid;
}

namespace FuzzHarness {

// Creates the application and the controls once; later calls do nothing.
void Start();

Platform::TStringGrid* Grid();

// A fresh journal and a fresh three-point table, as before each command of a user.
void NewSession();

// Writes the bytes to this process's scratch file and returns its path.
QString WriteScratchFile(const QByteArray& bytes, const char* suffix);

// Aborts unless TabFun holds 3 to 65535 finite points, the grid shows exactly those points
// (one row each below the header, its number with the mark of a point left out) and no cell
// quotes a text beyond the quoting limit.
void CheckTable();
// Aborts unless the table is still the one NewSession made, without a file: a refused file
// leaves it so.
void CheckTableKept();

// Aborts with the message when the condition fails.
void Require(bool condition, const char* message);

// The same points, bit for bit.
bool SamePoints(const std::vector<Common::TPointXY>& a, const std::vector<Common::TPointXY>& b);
// A number written in the 15 significant digits of the table's number form and read back.
bool Close(double written, double read);

}  // namespace FuzzHarness
