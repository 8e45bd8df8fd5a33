#include "app/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStringList>
#include <QTreeWidget>

#include "app/AppIcons.h"
#include "app/AprroxCentr01.h"
#include "app/FitPointsView.h"
#include "app/Results01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "platform/Progress.h"
#include "platform/Settings.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/RecentFiles.h"
#include "workspace/MainData.h"

namespace Main {

namespace {

// What the window keeps between sessions; the weights, the solution and the bands are kept by
// their own modules.
const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString MethodKey = QStringLiteral("Window/Method");
const QString IndexKey = QStringLiteral("Window/Index");

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowIcon(AppIcons::ApplicationIcon());
    SaveDialog1.SaveMode = true;
    CreatePages();
    CreateCommands();
    CreateMenus();
    CreateStatusBar();
    // The window starts at its least size and may grow; the plots grow with it.
    setMinimumSize(800, 600);
    resize(800, 600);
    // The size, place and maximised state of the last session's window.
    restoreGeometry(Platform::Settings().value(GeometryKey).toByteArray());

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
    SaveSession();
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
    AprroxCentr01::BindRunOptionControls(CBoxPointWeights, CBoxSolution, CBoxSigmaScale);
    // A project file keeps the choices of the page and gives them back when it is loaded.
    GridEditor01::BindProjectFitChoices(AprroxCentr01::ChosenFit, AprroxCentr01::SetChosenFit);
    Results01::BindKoeffShowBox(CBoxKoeffShow);
    // A table out of order can be sorted from the run's question, as its own command sorts it.
    AprroxCentr01::BindTableSort([] { GridEditor01::SortTabFunByX(); });
    // The method row and the index of the last session.
    QSettings& settings = Platform::Settings();
    const int method = settings.value(MethodKey, 0).toInt();
    if (method >= 0 && method < CBoxAproxSelect->count()) CBoxAproxSelect->setCurrentIndex(method);
    const QString index = settings.value(IndexKey).toString();
    if (!index.isEmpty()) EdAproxMaxInd->setText(index);
    MainData::SelectedMethod = CBoxAproxSelect->currentIndex();
    // The run's choices are offered as the method row allows.
    AprroxCentr01::CBoxAproxSelectChange();
    ImportDialog01::BindImportDialog(&OpenDialog1);
}

void TFormMain::SaveSession() {
    QSettings& settings = Platform::Settings();
    settings.setValue(GeometryKey, saveGeometry());
    settings.setValue(MethodKey, CBoxAproxSelect->currentIndex());
    settings.setValue(IndexKey, EdAproxMaxInd->text());
}

void TFormMain::FormDestroy() {
    ShowGraph01::FreeGraphs();
    AprroxCentr01::BindTableSort({});
    GridEditor01::BindProjectFitChoices({}, {});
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
    ShowResultsState();
    if (CloseWhenRunEnds) {
        CloseWhenRunEnds = false;
        close();
    }
}

void TFormMain::ShowResultsState() {
    const bool stale = MainData::ResultsForOtherTable();
    if (!LabelStaleResults->isHidden() == stale) return;
    LabelStaleResults->setVisible(stale);
    // The results stay readable, in the colour of text that does not apply.
    for (QWidget* shown : std::initializer_list<QWidget*>{SG01AproxKoeff, STxtRelativError,
                                                          STxtTermSeries}) {
        QPalette colours = shown->palette();
        const QPalette standard = QApplication::palette(shown);
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
            colours.setColor(QPalette::Active, role,
                             standard.color(stale ? QPalette::Disabled : QPalette::Active, role));
            colours.setColor(QPalette::Inactive, role,
                             standard.color(stale ? QPalette::Disabled : QPalette::Inactive, role));
        }
        shown->setPalette(colours);
    }
}

}  // namespace Main
