#pragma once
// The About box: the product name, the version, the authors and a word on what the program
// does.

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QPushButton;

namespace About {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};

// The program's About box, created at start-up after the main window.
extern QPointer<TAboutBox> AboutBox;

// Creates the About box, owned by the main window.
void CreateAboutBox(QWidget* owner);

// Shows the About box modally; nothing when it has not been created.
void ShowAboutBox();

}  // namespace About
