#pragma once
// The controls the point table editor is bound to, shared by the editor's own source files
// (the table operations and the table-definition file). Other modules go through
// GridEditor01.h.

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
