/*
 * Lets a window take one dropped local file with a listed extension and passes its path to a
 * callback. AcceptFileDrops puts a single filter object on the window and on its children that
 * accept drops; the filter asks DroppedFile about each drag and drop event and leaves what does
 * not fit to the widget.
 */
#include "platform/FileDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace Platform {

namespace {

// Takes the drag and drop events of a file for the window, on the window and its text boxes.
class TFileDropFilter : public QObject {
public:
    // The parent owns the filter; a queued call still waiting when the filter is deleted is
    // discarded by Qt.
    TFileDropFilter(QObject* parent, QStringList extensions,
                    std::function<void(const QString&)> dropped)
        : QObject(parent), extensions_(std::move(extensions)), dropped_(std::move(dropped)) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                // Returning false passes the event on, so a text box still handles dragged text
                // itself.
                if (DroppedFile(drag->mimeData(), extensions_).isEmpty()) return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                const QString file = DroppedFile(drop->mimeData(), extensions_);
                if (file.isEmpty()) return false;
                drop->acceptProposedAction();
                // The file manager waits for the drop to end: the command (which may ask
                // questions) runs once it has.
                QMetaObject::invokeMethod(
                    this, [this, file] { dropped_(file); }, Qt::QueuedConnection);
                return true;
            }
            default:
                return false;
        }
    }

private:
    QStringList extensions_;
    std::function<void(const QString&)> dropped_;
};

}  // namespace

QString DroppedFile(const QMimeData* data, const QStringList& extensions) {
    if (data == nullptr || !data->hasUrls()) return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
    const QString path = urls.front().toLocalFile();
    // The suffix has no dot, so extensions are given as "tf1", not ".tf1"; "a.b.TF1" matches it.
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& extension : extensions) {
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0) return path;
    }
    return QString();
}

void AcceptFileDrops(QWidget* window, const QStringList& extensions,
                     std::function<void(const QString&)> dropped) {
    auto* filter = new TFileDropFilter(window, extensions, std::move(dropped));
    window->setAcceptDrops(true);
    window->installEventFilter(filter);
    // Reaches only children that exist now, at any depth, so the window must be fully built first.
    for (QWidget* part : window->findChildren<QWidget*>()) {
        if (part->acceptDrops()) part->installEventFilter(filter);
    }
}

}  // namespace Platform
