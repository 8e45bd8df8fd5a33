#include "app/Main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTreeWidget>

#include "app/AppIcons.h"
#include "app/FitPointsView.h"
#include "engine/AprroxCentr01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "platform/Progress.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/RecentFiles.h"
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
    FollowTableHistory();
    // The recent files stand between "Сохранить как ..." and "Выход (Exit)".
    RecentFilesEnd =
        Menu(QStringLiteral("MenuFiles"))->insertSeparator(Command(QStringLiteral("N6")));
    ShowRecentFiles();
    RecentFiles::SetListChanged([this] { ShowRecentFiles(); });
    AcceptFileDrops();
}

TFormMain::~TFormMain() {
    // The widgets are destroyed after this body, and a cell editor still open commits its text
    // on the way: nothing they report then may reach the window any more.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    FormDestroy();
    // The import must not keep the open dialog of a window that is gone, nor the recent files
    // its menu.
    ImportDialog01::BindImportDialog(nullptr);
    RecentFiles::SetListChanged(nullptr);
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
    GridEditor01::BindFitRange(EdFitFrom, EdFitTo);
    GridEditor01::SetFitPointsObserver(
        [](const std::vector<int>* changed) { FitPointsView::ShowFitPointsChanged(changed); });
    ShowGraph01::CreateGraphs(PanelFunction, PanelSpectr, PanelBasis, PanelResid);
    FitPointsView::BindPlotClicks(ShowGraph01::GraphFunc.get(), FitPointsView::TPlotKind::Series);
    FitPointsView::BindPlotClicks(ShowGraph01::GraphResid.get(),
                                  FitPointsView::TPlotKind::Residuals);
    ShowGraph01::InitGraphControls(&ColorDialog1, STxtCLamp1Aprox, STxtCLamp2Aprox, STxtCLampTFunc,
                                   STxtLampBasis, CBoxFuncSScript, CBoxSpectrSScript);
    ShowGraph01::BindReportControls(u'F', ReportFunc);
    ShowGraph01::BindReportControls(u'S', ReportSpectr);
    ShowGraph01::BindReportControls(u'V', ReportBasis);
    ShowGraph01::BindReportControls(u'R', ReportResid);
    ShowGraph01::BindBandControls(ActConfidenceBand, ActPredictionBand);
    AprroxCentr01::BindAproxControls(CBoxAproxSelect, EdAproxMaxInd, STxtTermSeries, SG01AproxKoeff,
                                     STxtRelativError, LViewBasis);
    AprroxCentr01::BindRunOptionControls(CBoxPointWeights, CBoxSolution);
    // A table out of order can be sorted from the run's question, as its own command sorts it.
    AprroxCentr01::BindTableSort([] { GridEditor01::SortTabFunByX(); });
    MainData::SelectedMethod = CBoxAproxSelect->currentIndex();
    ImportDialog01::BindImportDialog(&OpenDialog1);
}

void TFormMain::FormDestroy() {
    ShowGraph01::FreeGraphs();
    AprroxCentr01::BindTableSort({});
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

void TFormMain::RunUserCommand(const std::function<void()>& handler) {
    // The window never waits on a file: a named pipe or a device is refused, not read.
    const Platform::TRegularFilesOnly regularFilesOnly;
    Platform::RunCommand(handler);
    if (CloseWhenRunEnds) {
        CloseWhenRunEnds = false;
        close();
    }
}

}  // namespace Main
