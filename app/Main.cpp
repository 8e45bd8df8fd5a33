#include "app/Main.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "journal/Report01.h"
#include "workspace/MainData.h"

namespace Main {

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    resize(800, 600);
    PageControl1 = new QTabWidget(this);
    setCentralWidget(PageControl1);
    auto* report = new QWidget(PageControl1);
    report->setObjectName(QStringLiteral("TabSheetReport"));
    auto* layout = new QVBoxLayout(report);
    Memo1 = new QPlainTextEdit(report);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1);
    PageControl1->addTab(report, QStringLiteral("Журнал "));

    StatusPanel0 = new QLabel(this);
    StatusPanel1 = new QLabel(QStringLiteral(" Сообщения:"), this);
    StatusPanel2 = new QLabel(this);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusPanel2, 1);
    FormCreate();
}

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate() {
    MainData::InitWorkspace();
    Report01::BindJournal(Memo1, StatusPanel2);
}

}  // namespace Main
