#pragma once
// The tables loaded or saved last, newest first, for the menu "Файлы"; the list is kept between
// sessions.

#include <QString>
#include <QStringList>
#include <functional>

namespace RecentFiles {

// The list holds this many tables at most.
inline constexpr int MaxRecentFiles = 8;

// The full paths, newest first.
QStringList List();
// The table at this path was loaded or saved: it goes to the top of the list (once).
void Add(const QString& path);
// A table picked from the list whose file is gone: it leaves the list, and an event line says so.
void DropMissing(const QString& path);
// Empties the list.
void Clear();

// Called after every change of the list (the window rebuilds its menu items).
void SetListChanged(std::function<void()> handler);

}  // namespace RecentFiles
