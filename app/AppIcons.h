#pragma once
// The program's pictures: the 16 x 16 icons of the pages, menu items and buttons, drawn as SVG
// files in app/icons/, and the application's icon, desktop/tablix.svg. Both are compiled into the
// program as the Qt resource file AppIcons.qrc.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>

namespace AppIcons {

// The application's picture at any size.
QPixmap ApplicationPicture(int size);
QIcon ApplicationIcon();

// One of the program's own icons: app/icons/<name>.svg.
QIcon Icon(const QString& name);

// The style's icon for a command every program has (new, open, save, exit, refresh, about).
QIcon Standard(QStyle::StandardPixmap kind);

}  // namespace AppIcons
