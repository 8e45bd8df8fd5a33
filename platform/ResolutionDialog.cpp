#include "platform/ResolutionDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/Dialogs.h"

namespace Platform {

namespace {

// The picture's size in pixels at dpi, as the PNG file gets it.
QString SizeText(const QSize& screenSize, int screenDpi, int dpi) {
    const double ratio = static_cast<double>(dpi) / screenDpi;
    return QStringLiteral("%1 x %2 точек")
        .arg(std::lround(screenSize.width() * ratio))
        .arg(std::lround(screenSize.height() * ratio));
}

}  // namespace

bool AskResolution(int& dpi, const QSize& screenSize, int screenDpi) {
    QDialog form(QApplication::activeWindow());
    form.setObjectName(QStringLiteral("ResolutionDialog"));
    form.setWindowTitle(QStringLiteral("Разрешение рисунка PNG"));

    auto* spin = new QSpinBox(&form);
    spin->setObjectName(QStringLiteral("SpinResolution"));
    spin->setRange(LowestResolution, HighestResolution);
    spin->setSingleStep(50);
    spin->setSuffix(QStringLiteral(" dpi"));
    spin->setValue(std::clamp(dpi, LowestResolution, HighestResolution));
    auto* size = new QLabel(SizeText(screenSize, screenDpi, spin->value()), &form);
    size->setObjectName(QStringLiteral("LabelSize"));
    QObject::connect(spin, &QSpinBox::valueChanged, size,
                     [=](int value) { size->setText(SizeText(screenSize, screenDpi, value)); });

    auto* ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), &form);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Разрешение:"), &form), 0, 0);
    grid->addWidget(spin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Размер рисунка:"), &form), 1, 0);
    grid->addWidget(size, 1, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&form);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    if (ExecuteModalForm(form) != QDialog::Accepted) return false;
    dpi = spin->value();
    return true;
}

}  // namespace Platform
