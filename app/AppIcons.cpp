#include "app/AppIcons.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>

// The resource file is compiled into the program's static library: naming its registration
// here keeps the linker from leaving it out, and registers it as the program starts. (Outside any
// namespace, as the registration asks.)
[[maybe_unused]] static const bool PicturesRegistered = [] {
    Q_INIT_RESOURCE(AppIcons);
    return true;
}();

namespace AppIcons {

namespace {

const QString ApplicationPictureFile = QStringLiteral(":/tablix.svg");

}  // namespace

QPixmap ApplicationPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(ApplicationPictureFile);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

QIcon ApplicationIcon() {
    return QIcon(ApplicationPictureFile);
}

QIcon Icon(const QString& name) {
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
}

QIcon Standard(QStyle::StandardPixmap kind) {
    return QApplication::style()->standardIcon(kind);
}

}  // namespace AppIcons
