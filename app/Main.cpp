#include "app/Main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QStringList>

#include "app/AppIcons.h"
#include "engine/AprroxCentr01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "platform/Progress.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace Main {

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowIcon(AppIcons::ApplicationIcon());
    SaveDialog1.SaveMode = true;
    CreatePages();
    CreateCommands();
    CreateMenus();
    CreateStatusBar();
    resize(800, 600);

    FormCreate();
    ConnectWidgetEvents();
}

TFormMain::~TFormMain() {
    // The widgets are destroyed after this body, and a cell editor still open commits its text
    // on the way: nothing they report then may reach the window any more.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    FormDestroy();
    // The import must not keep the open dialog of a window that is gone.
    ImportDialog01::BindImportDialog(nullptr);
}

QAction* TFormMain::Command(const QString& name) const {
    return Commands.value(name, nullptr);
}

QMenu* TFormMain::Menu(const QString& name) const {
    return Menus.value(name, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TFormMain::FormCreate() {
    // Every start begins from the defaults.
    MainData::InitWorkspace();
    MainData::BindWorkspace(CBoxAproxSelect, SGEditor1, SG01AproxKoeff, STxtTermSeries, LViewBasis);
    Report01::BindJournal(Memo1, StatusPanel2);
    GridEditor01::BindGridEditor(this, EdProjectDesc, SGEditor1, STextNeedSort);
    ShowGraph01::CreateGraphs(PanelFunction, PanelSpectr, PanelBasis);
    ShowGraph01::InitGraphControls(&ColorDialog1, STxtCLamp1Aprox, STxtCLamp2Aprox, STxtCLampTFunc,
                                   STxtLampBasis, CBoxFuncSScript, CBoxSpectrSScript);
    AprroxCentr01::BindAproxControls(CBoxAproxSelect, EdAproxMaxInd, STxtTermSeries, SG01AproxKoeff,
                                     STxtRelativError, LViewBasis);
    MainData::SelectedMethod = CBoxAproxSelect->currentIndex();
    ImportDialog01::BindImportDialog(&OpenDialog1);
}

void TFormMain::FormDestroy() {
    ShowGraph01::FreeGraphs();
}

// ---------------------------------------------------------------------------------------------
// Closing

void TFormMain::closeEvent(QCloseEvent* event) {
    if (Platform::BackgroundRunActive()) {
        // The run is asked to stop; the window closes as usual once it has.
        CloseWhenRunEnds = true;
        Platform::StopBackgroundRun();
        event->ignore();
        return;
    }
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool TFormMain::FormCloseQuery() {
    const bool tableChanged = GridEditor01::IsTableChanged();
    const bool journalTyped = Report01::IsTypedTextUnsaved();
    if (!tableChanged && !journalTyped) return true;
    QStringList lines;
    if (tableChanged) lines.append(QStringLiteral("ТАБЛИЧНАЯ ФУНКЦИЯ ИЗМЕНЕНА И НЕ СОХРАНЕНА"));
    if (journalTyped) lines.append(QStringLiteral("ТЕКСТ, ВВЕДЕННЫЙ В ЖУРНАЛ, НЕ СОХРАНЕН"));
    lines.append(QStringLiteral("ВЫЙТИ ИЗ ПРОГРАММЫ ?"));
    return Platform::AskWarningYesNo(lines.join(QStringLiteral("\r\n")));
}

void TFormMain::RunUserCommand(const std::function<void()>& handler) {
    Platform::RunCommand(handler);
    if (CloseWhenRunEnds) {
        CloseWhenRunEnds = false;
        close();
    }
}

}  // namespace Main
