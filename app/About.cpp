/*
 * Builds the modal About dialog and keeps a single instance of it behind a global pointer.
 * CreateAboutBox has to run before ShowAboutBox has anything to show. The constructor lays out all
 * child widgets at fixed positions and finishes with FormCreate, which fills in the version text.
 * Each time the dialog is shown, showEvent places it on its screen, and the OK button closes it
 * through accept.
 */
#include "app/About.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/AppIcons.h"
#include "platform/Dialogs.h"

namespace About {

// A QPointer turns null by itself when the dialog is deleted, for example along with its owner, so
// a null test is enough before use.
QPointer<TAboutBox> AboutBox;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О ПРОГРАММЕ"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The sizes fit together: the panel leaves 8 on either side (8 + 283 + 8 = 299), and the
    // button is centred (112 + 75 + 112 = 299). Change them together.
    setFixedSize(299, 254);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 283, 198);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 100, 100);
    ProgramIcon->setPixmap(AppIcons::ApplicationPicture(100));

    ProductName = new QLabel(QStringLiteral("Табликс таблично заданных функций"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    ProductName->setAlignment(Qt::AlignCenter);
    ProductName->setWordWrap(true);
    ProductName->setGeometry(114, 14, 161, 52);

    Version = new QLabel(Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setGeometry(114, 74, 161, 20);

    Copyright = new QLabel(QStringLiteral("Авторы: коллектив разработчиков Табликс"), Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setWordWrap(true);
    Copyright->setGeometry(8, 116, 267, 20);

    Comments = new QLabel(QStringLiteral("Аппроксимация таблично заданных функций рядами: "
                                         "метод наименьших квадратов и ряды Фурье."),
                          Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Comments->setGeometry(8, 140, 267, 52);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    OKButton->setGeometry(112, 216, 75, 27);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Must come last, because it writes to the Version label made above.
    FormCreate();
}

void TAboutBox::FormCreate() {
    Version->setText(QStringLiteral("Версия :  v.2.06. 18.10.2012"));
}

// The box opens in the middle of the screen.
void TAboutBox::showEvent(QShowEvent* event) {
    if (const QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        // move() places the top left corner of the frame, hence the half size taken off. With a
        // 1920 x 1040 area at the origin and a 299 x 254 frame, the centre is (959, 519) and the
        // corner lands at (810, 392).
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(event);
}

void CreateAboutBox(QWidget* owner) {
    // Deleting null does nothing, so the first call needs no test; a repeated call replaces the
    // earlier box.
    delete AboutBox.data();
    AboutBox = new TAboutBox(owner);
}

void ShowAboutBox() {
    if (AboutBox) Platform::ExecuteModalForm(*AboutBox);
}

}  // namespace About
