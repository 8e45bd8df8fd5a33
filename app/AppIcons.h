#pragma once
// The program's own small pictures: the 16 x 16 icons of the pages, menu items and buttons, and
// the application's icon, all drawn here.

#include <QIcon>
#include <QPixmap>

namespace AppIcons {

// The application's picture (points and a fitted curve) at any size.
QPixmap ApplicationPicture(int size);
QIcon ApplicationIcon();

// Pages.
QIcon EditorPage();
QIcon SeriesPage();
QIcon SpectrumPage();
QIcon BasisPage();
QIcon JournalPage();

// Table commands.
QIcon NewTable();
QIcon OpenTable();
QIcon ImportTable();
QIcon SaveTable();
QIcon SaveTableAs();
QIcon Exit();
QIcon AddPointFirst();
QIcon AddPointLast();
QIcon DuplicatePoint();
QIcon DeletePoint();
QIcon SortPoints();
QIcon CopyPoints();
QIcon PastePoints();
QIcon UndoChange();
QIcon RedoChange();

// Operations.
QIcon Approximate();
QIcon ClearPicture();
QIcon RefreshPicture();
QIcon SavePicture();
QIcon ClearJournal();
QIcon SaveJournal();
QIcon ExportSpectrum();
QIcon About();

}  // namespace AppIcons
