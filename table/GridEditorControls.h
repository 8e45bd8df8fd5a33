#pragma once
// The controls the point table editor is bound to and the state of its table, shared by the
// editor's own source files (the table operations and the table-definition file). Other modules
// go through GridEditor01.h.

#include <QPointer>

class QLineEdit;
class QWidget;

namespace Platform {
class TStaticText;
class TStringGrid;
}  // namespace Platform

namespace GridEditor01::Controls {

extern QPointer<QWidget> MainWindow;
extern QPointer<QLineEdit> ProjectDesc;
extern QPointer<Platform::TStringGrid> Grid;
extern QPointer<Platform::TStaticText> NeedSortIndicator;

}  // namespace GridEditor01::Controls

namespace GridEditor01::State {

// The table was taken from its file with errors (values read as 0, lines skipped) or with its
// description cut: it does not hold the whole file, so Save asks for the name first instead of
// writing over the file.
extern bool FileTakenInPart;

}  // namespace GridEditor01::State
