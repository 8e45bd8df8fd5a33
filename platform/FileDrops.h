#pragma once
// Files dropped on a window from the file manager.

#include <QString>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace Platform {

// The one local file the data carries whose extension (without the dot, in any case) is one
// of `extensions`; empty for anything else (several files, a web address, other text).
QString DroppedFile(const QMimeData* data, const QStringList& extensions);

// A drop of such a file anywhere on the window calls `dropped` with its full path. The parts of
// the window that take drops of text themselves (text boxes, the journal) pass a file on to the
// window instead of taking its name as text; they must exist when this is called.
void AcceptFileDrops(QWidget* window, const QStringList& extensions,
                     std::function<void(const QString&)> dropped);

}  // namespace Platform
