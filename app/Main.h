#pragma once
// The main window: every widget of the program, the start-up bindings and the command routing.

#include <QMainWindow>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace Main {

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

private:
    void FormCreate();

    QTabWidget* PageControl1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
};

}  // namespace Main
