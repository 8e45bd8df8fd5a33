#pragma once
// The main window: every widget of the program, the start-up bindings and the command routing.
// Each command only calls one operation of the module it belongs to.

#include <QMainWindow>

#include "platform/Dialogs.h"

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
class QTreeWidget;
class QTreeWidgetItem;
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

protected:
    // "Выход (Exit)" and the window's close button: asks first when work would be lost.
    // Closing during a long run stops the run first; the window closes when it has ended.
    void closeEvent(QCloseEvent* event) override;

private:
    // The window definition.
    void CreatePages();
    QWidget* CreateEditPage();
    QWidget* CreateSeriesPage();
    QWidget* CreateSpectrPage();
    QWidget* CreateBasisPage();
    QWidget* CreateReportPage();
    void CreateMenus();
    void CreateStatusBar();

    // Start-up: the modules are bound to their widgets, in order.
    void FormCreate();
    void FormDestroy();
    // True when the window may close: nothing unsaved, or the user chose to leave it.
    bool FormCloseQuery();

    // Command routing, one function per module.
    void ConnectWindowCommands();
    void ConnectEditorCommands();
    void ConnectJournalCommands();
    void ConnectPlotCommands();
    void ConnectAproxCommands();
    void ConnectFileCommands();

    // Handlers.
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N35Click();
    void BitBtnExportSpectrClick();
    void N6Click();
    void N9Click();
    void N10Click();
    void N14Click();
    void N17Click();
    void N15Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N16Click();
    void N18Click();
    void N36Click();
    void N37Click();
    void N38Click();
    void N27Click();
    void N34Click();
    void N30Click();
    void N31Click();
    void N25Click();
    void BtnRunAproxClick();
    void BtnShowAproxClick();
    void CBoxAproxSelectChange();
    void BtnReportCleanClick();
    void BtnSaveReportAsTxtClick();
    void SGEditor1Click();
    void SGEditor1SetEditText(int col, int row, const QString& text);
    void SGEditor1ContextPopup(const QPoint& at);
    void SG01AproxKoeffContextPopup(const QPoint& at);

    // Plot views.
    void STxtCLampTFuncClick();
    void STxtCLamp1AproxClick();
    void STxtCLamp2AproxClick();
    void STxtLampBasisClick();
    void BtnShowTFuncClick();
    void BtnGraphCleanClick();
    void BtnSaveFuncAsJPEGClick();
    void BtnSpecrtRefreshClick();
    void BtnSpectrCleanClick();
    void BtnSaveSpectrAsJPEGClick();
    void BtnShowAllPointClick();
    void BtnShowAllBasisClick();
    void BtnShowBasisClick();
    void BtnBasisCleanClick();
    void BtnSaveBasisAsJPEGClick();
    void LViewBasisChange(QTreeWidgetItem* item);
    void N21Click();
    void N22Click();
    void N32Click();
    void N23Click();
    void N24Click();
    void N33Click();

    // Set when the window was closed while a run was going on.
    bool CloseWhenRunEnds = false;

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
    QLabel* Label7 = nullptr;
    Platform::TStaticText* STxtCLamp1Aprox = nullptr;
    QPushButton* BtnRunAprox = nullptr;
    QLabel* Label4 = nullptr;
    Platform::TStaticText* STxtTermSeries = nullptr;
    QLabel* Label3 = nullptr;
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

    // "Спектр ряда "
    QWidget* TabSheetSpectr = nullptr;
    QFrame* PanelSpectr = nullptr;
    QComboBox* CBoxSpectrSScript = nullptr;
    QPushButton* BtnSpecrtRefresh = nullptr;
    QPushButton* BtnSpectrClean = nullptr;
    QPushButton* BtnSaveSpectrAsJPEG = nullptr;
    QToolButton* BitBtnExportSpectr = nullptr;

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

    // "Журнал "
    QWidget* TabSheetReport = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnReportClean = nullptr;
    QPushButton* BtnSaveReportAsTxt = nullptr;

    // Status bar panels: grid position, the fixed label, the journal's messages.
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

    // Main menu.
    QAction* N2 = nullptr;   // Создать (New)
    QAction* N3 = nullptr;   // Загрузить (Open)
    QAction* N35 = nullptr;  // Импортировать
    QAction* N4 = nullptr;   // Сохранить (Save)
    QAction* N5 = nullptr;   // Сохранить как ...
    QAction* N6 = nullptr;   // Выход (Exit)
    QAction* N9 = nullptr;   // Добавить точку в начало
    QAction* N10 = nullptr;  // Добавить точку в конец
    QAction* N14 = nullptr;  // Дублировать текущую точку
    QAction* N17 = nullptr;  // Удалить точку
    QAction* N15 = nullptr;  // Сортировать точки по Х
    QAction* N31 = nullptr;  // Аппроксимировать
    QAction* N21 = nullptr;  // Очистить графики
    QAction* N22 = nullptr;  // Обновить график табличной функции
    QAction* N25 = nullptr;  // Обновить график аппроксимации
    QAction* N32 = nullptr;  // Сохранить графики в jpeg - файл
    QAction* N23 = nullptr;  // Очистить спектры
    QAction* N24 = nullptr;  // Обновить спектр
    QAction* N33 = nullptr;  // Сохранить спектры в jpeg - файл
    QAction* N27 = nullptr;  // Очистить журнал
    QAction* N34 = nullptr;  // Сохранить журнал в txt - файл
    QAction* N30 = nullptr;  // О программе

    // The point grid's pop-up menu.
    QMenu* PopupMenuSGEditor = nullptr;
    QAction* N11 = nullptr;  // Добавить точку в начало
    QAction* N12 = nullptr;  // Добавить точку в конец
    QAction* N13 = nullptr;  // Дублировать текущую точку
    QAction* N16 = nullptr;  // Удалить точку
    QAction* N18 = nullptr;  // Сортировать точки по Х
    QAction* N36 = nullptr;  // Копировать
    QAction* N37 = nullptr;  // Вставить

    // The coefficient grid's pop-up menu.
    QMenu* PopupMenuKoeff = nullptr;
    QAction* N38 = nullptr;  // Копировать
};

}  // namespace Main
