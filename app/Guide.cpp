#include "app/Guide.h"

#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The guide is compiled into the library the program links; a reference to its resources here
// keeps the linker from leaving them out. (Outside any namespace, as the registration asks.)
[[maybe_unused]] static const bool GuideRegistered = [] {
    Q_INIT_RESOURCE(Guide);
    return true;
}();

namespace Guide {

void ShowGuide(QWidget* mainWindow) {
    auto* window =
        mainWindow ? mainWindow->findChild<QDialog*>(QStringLiteral("GuideWindow")) : nullptr;
    if (window == nullptr) {
        window = new QDialog(mainWindow);
        window->setObjectName(QStringLiteral("GuideWindow"));
        window->setWindowTitle(QStringLiteral("Руководство пользователя Табликс"));
        // It stays open beside the main window while the user works there.
        window->setModal(false);
        auto* browser = new QTextBrowser(window);
        browser->setObjectName(QStringLiteral("GuideText"));
        browser->setOpenExternalLinks(true);
        browser->setSource(QUrl(QStringLiteral("qrc") + QLatin1String(GuidePath)));
        auto* close = new QPushButton(QStringLiteral("Закрыть"), window);
        close->setObjectName(QStringLiteral("CloseBtn"));
        QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(browser, 1);
        layout->addWidget(close, 0, Qt::AlignRight);
        window->resize(720, 640);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace Guide
