/*
 * Works out a figure's size in pixels and asks for that size in a modal form. The form's controls
 * are read through one small function, which feeds both the pixel label and its updates on every
 * change. The caller's size is written after the form has been accepted, so cancelling leaves it
 * as it was. Centimetres are the stored unit; pixels are derived from them and the resolution.
 */
#include "platform/ResolutionDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/Dialogs.h"

namespace Platform {

namespace {

constexpr double CentimetresPerInch = 2.54;

// The screen's dots per inch that the picture on the screen stands for.
constexpr double ScreenDpi = 96.0;

// Takes the size by value, so replacing the centimetres for the "as shown" case does not reach the
// caller. A plot of 960 x 480 points at 96 dpi is 25.4 x 12.7 cm, which at 300 dpi gives "3000 x
// 1500".
QString SizeText(TFigureSize size, QSize shownSize) {
    if (size.AsShown) {
        size.Centimetres = QSizeF(shownSize) * (CentimetresPerInch / ScreenDpi);
    }
    const QSize pixels = PixelsOf(size);
    return QStringLiteral("%1 x %2 точек").arg(pixels.width()).arg(pixels.height());
}

QDoubleSpinBox* CentimetreBox(QWidget* parent, const char* name, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // One decimal is kept, so a value of 12.34 is shown, and later handed back, as 12.3.
    box->setDecimals(1);
    box->setRange(SmallestFigure, LargestFigure);
    box->setSingleStep(0.5);
    box->setValue(std::clamp(value, SmallestFigure, LargestFigure));
    return box;
}

}  // namespace

// Each side is rounded to the nearest pixel by itself: 16 x 10 cm at 300 dpi is 1889.76 x 1181.10,
// which gives 1890 x 1181.
QSize PixelsOf(const TFigureSize& size) {
    const double perCentimetre = size.Dpi / CentimetresPerInch;
    return {static_cast<int>(std::lround(size.Centimetres.width() * perCentimetre)),
            static_cast<int>(std::lround(size.Centimetres.height() * perCentimetre))};
}

// Values outside the limits are clamped on the way in, so confirming the form without a change can
// still alter them.
bool AskFigureSize(TFigureSize& size, bool askDpi, QSize shownSize) {
    QDialog form(QApplication::activeWindow());
    form.setObjectName(QStringLiteral("ResolutionDialog"));
    form.setWindowTitle(askDpi ? QStringLiteral("Размер и разрешение рисунка PNG")
                               : QStringLiteral("Размер рисунка"));

    auto* width = CentimetreBox(&form, "SpinWidth", size.Centimetres.width());
    auto* height = CentimetreBox(&form, "SpinHeight", size.Centimetres.height());
    auto* spin = new QSpinBox(&form);
    spin->setObjectName(QStringLiteral("SpinResolution"));
    spin->setRange(LowestResolution, HighestResolution);
    spin->setSingleStep(50);
    spin->setSuffix(QStringLiteral(" dpi"));
    spin->setValue(std::clamp(size.Dpi, LowestResolution, HighestResolution));
    const QSizeF shown = QSizeF(shownSize) * (CentimetresPerInch / ScreenDpi);
    auto* asShown = new QCheckBox(QStringLiteral("Как на экране (%1 × %2 см)")
                                      .arg(QLocale().toString(shown.width(), 'f', 1))
                                      .arg(QLocale().toString(shown.height(), 'f', 1)),
                                  &form);
    asShown->setObjectName(QStringLiteral("CheckAsShown"));
    asShown->setChecked(size.AsShown);
    // Captures the control pointers by value; they stay valid because the form owns the controls
    // and outlives the connections.
    const auto chosen = [=] {
        return TFigureSize{QSizeF(width->value(), height->value()), spin->value(),
                           asShown->isChecked()};
    };
    auto* pixels = new QLabel(SizeText(chosen(), shownSize), &form);
    pixels->setObjectName(QStringLiteral("LabelSize"));
    const auto showChoice = [=] {
        pixels->setText(SizeText(chosen(), shownSize));
        width->setEnabled(!asShown->isChecked());
        height->setEnabled(!asShown->isChecked());
    };
    // Called once by hand, since no signal has come yet and the width and height boxes must start
    // disabled when the "as shown" box is checked.
    showChoice();
    QObject::connect(spin, &QSpinBox::valueChanged, pixels, showChoice);
    QObject::connect(width, &QDoubleSpinBox::valueChanged, pixels, showChoice);
    QObject::connect(height, &QDoubleSpinBox::valueChanged, pixels, showChoice);
    QObject::connect(asShown, &QCheckBox::toggled, pixels, showChoice);

    auto* ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), &form);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    auto* sizeRow = new QHBoxLayout();
    sizeRow->addWidget(width);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), &form));
    sizeRow->addWidget(height);
    sizeRow->addStretch(1);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Размер рисунка: ширина × высота, см"), &form), 0,
                    0);
    grid->addLayout(sizeRow, 0, 1);
    grid->addWidget(asShown, 1, 1);
    if (askDpi) {
        grid->addWidget(new QLabel(QStringLiteral("Разрешение:"), &form), 2, 0);
        grid->addWidget(spin, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Размер в точках:"), &form), 3, 0);
        grid->addWidget(pixels, 3, 1);
    } else {
        // These two are children of the form but not in its layout here, so without hiding they
        // would appear in its top left corner.
        spin->hide();
        pixels->hide();
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&form);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    if (ExecuteModalForm(form) != QDialog::Accepted) return false;
    // The centimetres are those of the boxes even when "as shown" is chosen, so the user's own
    // size is kept for the next time.
    size.Centimetres = QSizeF(width->value(), height->value());
    size.AsShown = asShown->isChecked();
    // Without the question the resolution stays exactly as the caller gave it, not as the hidden
    // box clamped it.
    if (askDpi) size.Dpi = spin->value();
    return true;
}

}  // namespace Platform
