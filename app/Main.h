#pragma once
// The main window: every widget of the program, the start-up bindings and the command routing.
// Each command only calls one operation of the module it belongs to.
//
// The window is written in four files: Main.cpp (creation, start-up bindings), MainPages.cpp
// (the pages and the status bar), MainCommands.cpp (the table of commands, the menus built from
// it, and the widget events) and MainFiles.cpp (the question before work is lost, closing, files
// dropped on the window or given at start, the recent files).

#include <QHash>
#include <QMainWindow>
#include <functional>

#include "platform/Dialogs.h"
#include "plot/ShowGraph01.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace Platform {
class TStaticText;
class TStringGrid;
}  // namespace Platform

namespace Main {

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // The shared dialogs, handed to the modules that ask for file names and colours.
    Platform::TFileDialog OpenDialog1;
    Platform::TFileDialog SaveDialog1;
    Platform::TColorDialog ColorDialog1;

    // The action of a command by its name (N31 ...), the menu of that name (MenuFiles ...);
    // nullptr for an unknown name.
    QAction* Command(const QString& name) const;
    QMenu* Menu(const QString& name) const;

    // Opens a file given by its full path (on the command line, dropped on the window): a table
    // file loads as "Загрузить (Open)" loads it, a text file opens the import dialog with it
    // chosen; both after the question whether to save a changed table.
    void OpenGivenFile(const QString& path);

protected:
    // "Выход (Exit)" and the window's close button: asks first when work would be lost.
    // Closing during a long run stops the run first; the window closes when it has ended.
    void closeEvent(QCloseEvent* event) override;

private:
    // The window definition (MainPages.cpp).
    void CreatePages();
    QWidget* CreateEditPage();
    QWidget* CreateSeriesPage();
    QWidget* CreateSpectrPage();
    QWidget* CreateBasisPage();
    QWidget* CreateResidPage();
    QWidget* CreateReportPage();
    // The row of a plot page with "Оформление для отчета" and the titles of the figure; its
    // widgets are named with the plot's name (ChBoxReportFunc, EdXTitleFunc ...).
    ShowGraph01::TReportControls CreateReportRow(QWidget* page, const char* plotName);
    void CreateStatusBar();
    // Shows the page of that index, counted round: past the last comes the first.
    void ShowPage(int index);

    // The commands, their menus and the widget events (MainCommands.cpp).
    void CreateCommands();
    void CreateMenus();
    void ConnectWidgetEvents();
    // Runs a command of the user: a fault ends it and is shown by the general error report.
    // When the window was closed meanwhile (during a long run), it closes now.
    void RunUserCommand(const std::function<void()>& handler);

    // Start-up: the modules are bound to their widgets, in order.
    void FormCreate();
    void FormDestroy();

    // Files (MainFiles.cpp).
    // True when the window may close: nothing unsaved, or the unsaved work was saved, or the
    // user chose to leave it.
    bool FormCloseQuery();
    // The command that replaces the table by the one in the file (a table file or a text file
    // to import), once the user let a changed table go.
    void OpenFile(const QString& path);
    // Takes drops of table and text files.
    void AcceptFileDrops();
    // The recent files as items 1 to 8 of "Файлы", rebuilt whenever the list changes.
    void ShowRecentFiles();
    void OpenRecentFile(const QString& path);
    // The undo and redo items follow the table's history: enabled while it has a step to undo
    // (redo), named after it.
    void FollowTableHistory();
    // The window's size, place and state, the method row and the index, kept for the next
    // session.
    void SaveSession();
    // The note by the coefficient grid and the greyed results, while the results of the last run
    // belong to another table than the one shown.
    void ShowResultsState();

    // Set when the window was closed while a run was going on.
    bool CloseWhenRunEnds = false;

    QHash<QString, QAction*> Commands;
    QHash<QString, QMenu*> Menus;
    QList<QAction*> RecentFileItems;
    // The separator after the recent files, before "Выход (Exit)".
    QAction* RecentFilesEnd = nullptr;

    QTabWidget* PageControl1 = nullptr;

    // "Редактор "
    QWidget* TabSheetEdit = nullptr;
    QLineEdit* EdProjectDesc = nullptr;
    Platform::TStaticText* STextNeedSort = nullptr;
    QLabel* LabelNeedSortFlag = nullptr;
    Platform::TStringGrid* SGEditor1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CBoxAproxSelect = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* EdAproxMaxInd = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* CBoxPointWeights = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* CBoxSolution = nullptr;
    QLabel* LabelSigmaScale = nullptr;
    QComboBox* CBoxSigmaScale = nullptr;
    QLabel* LabelFitRange = nullptr;
    QLineEdit* EdFitFrom = nullptr;
    QLabel* LabelFitTo = nullptr;
    QLineEdit* EdFitTo = nullptr;
    QLabel* Label7 = nullptr;
    Platform::TStaticText* STxtCLamp1Aprox = nullptr;
    QPushButton* BtnRunAprox = nullptr;
    QPushButton* BtnExploreIndex = nullptr;
    QLabel* Label4 = nullptr;
    Platform::TStaticText* STxtTermSeries = nullptr;
    QLabel* Label3 = nullptr;
    // "Результаты получены для прежней таблицы", shown while the results belong to another table.
    QLabel* LabelStaleResults = nullptr;
    QLabel* LabelKoeffShow = nullptr;
    QComboBox* CBoxKoeffShow = nullptr;
    QToolButton* BtnCopyResults = nullptr;
    QPushButton* BtnDeriveQuantity = nullptr;
    Platform::TStringGrid* SG01AproxKoeff = nullptr;
    QLabel* Label2 = nullptr;
    Platform::TStaticText* STxtRelativError = nullptr;

    // "График ряда  "
    QWidget* TabSheetSeries = nullptr;
    QFrame* PanelFunction = nullptr;
    Platform::TStaticText* STxtCLampTFunc = nullptr;
    QPushButton* BtnShowTFunc = nullptr;
    QComboBox* CBoxFuncSScript = nullptr;
    Platform::TStaticText* STxtCLamp2Aprox = nullptr;
    QPushButton* BtnShowAprox = nullptr;
    QPushButton* BtnGraphClean = nullptr;
    QPushButton* BtnSaveFuncAsJPEG = nullptr;
    QToolButton* BtnBands = nullptr;
    QAction* ActConfidenceBand = nullptr;
    QAction* ActPredictionBand = nullptr;
    ShowGraph01::TReportControls ReportFunc;

    // "Спектр ряда "
    QWidget* TabSheetSpectr = nullptr;
    QFrame* PanelSpectr = nullptr;
    QComboBox* CBoxSpectrSScript = nullptr;
    QPushButton* BtnSpecrtRefresh = nullptr;
    QPushButton* BtnSpectrClean = nullptr;
    QPushButton* BtnSaveSpectrAsJPEG = nullptr;
    QToolButton* BitBtnExportSpectr = nullptr;
    ShowGraph01::TReportControls ReportSpectr;

    // "Анализ гармоник"
    QWidget* TabSheetBasis = nullptr;
    QFrame* PanelBasis = nullptr;
    QLabel* Label5 = nullptr;
    QTreeWidget* LViewBasis = nullptr;
    QPushButton* BtnShowAllPoint = nullptr;
    QPushButton* BtnShowBasis = nullptr;
    Platform::TStaticText* STxtLampBasis = nullptr;
    QPushButton* BtnShowAllBasis = nullptr;
    QPushButton* BtnBasisClean = nullptr;
    QPushButton* BtnSaveBasisAsJPEG = nullptr;
    ShowGraph01::TReportControls ReportBasis;

    // "Остатки"
    QWidget* TabSheetResid = nullptr;
    QFrame* PanelResid = nullptr;
    QPushButton* BtnResidRefresh = nullptr;
    QPushButton* BtnResidClean = nullptr;
    QPushButton* BtnSaveResid = nullptr;
    ShowGraph01::TReportControls ReportResid;

    // "Журнал "
    QWidget* TabSheetReport = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnReportClean = nullptr;
    QPushButton* BtnSaveReportAsTxt = nullptr;

    // Status bar panels: grid position, the fixed label, the journal's messages.
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
};

}  // namespace Main
