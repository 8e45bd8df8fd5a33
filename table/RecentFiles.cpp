#include "table/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "journal/Report01.h"
#include "platform/Settings.h"

namespace RecentFiles {

namespace {

const QString ListKey = QStringLiteral("RecentFiles/Tables");

std::function<void()> ListChanged;

// The same file named in one form, so that it is listed once.
QString Normalized(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void Store(const QStringList& list) {
    Platform::Settings().setValue(ListKey, list);
    if (ListChanged) ListChanged();
}

}  // namespace

QStringList List() {
    QStringList list = Platform::Settings().value(ListKey).toStringList();
    // A list edited by hand in the settings file keeps to the length of the menu.
    list.removeAll(QString());
    if (list.size() > MaxRecentFiles) list.resize(MaxRecentFiles);
    return list;
}

void Add(const QString& path) {
    if (path.isEmpty()) return;
    const QString file = Normalized(path);
    QStringList list = List();
    list.removeAll(file);
    list.prepend(file);
    if (list.size() > MaxRecentFiles) list.resize(MaxRecentFiles);
    Store(list);
}

void DropMissing(const QString& path) {
    QStringList list = List();
    list.removeAll(path);
    Store(list);
    Report01::AddEventLine(QStringLiteral("СОБЫТИЕ: Файл ") + path +
                           QStringLiteral(" не найден. ДЕЙСТВИЕ: Файл удален из списка последних "
                                          "файлов."));
}

void Clear() {
    Store({});
}

void SetListChanged(std::function<void()> handler) {
    ListChanged = std::move(handler);
}

}  // namespace RecentFiles
