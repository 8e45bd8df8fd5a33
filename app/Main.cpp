#include "app/Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/About.h"
#include "app/AppIcons.h"
#include "app/FourierExport01.h"
#include "engine/AprroxCentr01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "platform/LineEdit.h"
#include "platform/ListView.h"
#include "platform/Progress.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace Main {

namespace {

// Plot panels: the plots fill them, so they have their size before the window is shown.
constexpr int PlotPanelWidth = 763;
constexpr int PlotPanelHeight = 449;
constexpr int BasisPanelWidth = 545;
constexpr int SwatchSize = 16;

template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool wrap = false) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setWordWrap(wrap);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    return Named(new QPushButton(text, parent), name);
}

Platform::TStaticText* MakeSwatch(QWidget* parent, const char* name, const QString& hint) {
    auto* swatch = Named(new Platform::TStaticText(parent), name);
    swatch->SetSunken(true);
    swatch->setAutoFillBackground(true);
    swatch->setFixedSize(SwatchSize, SwatchSize);
    swatch->setToolTip(hint);
    return swatch;
}

QFrame* MakePlotPanel(QWidget* parent, const char* name, int width, int height) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setFixedSize(width, height);
    return panel;
}

QAction* MakeAction(QMenu* menu, const char* name, const QString& text, const QIcon& icon,
                    const QKeySequence& shortcut = QKeySequence()) {
    auto* action = Named(new QAction(icon, text, menu), name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

// Thin lines between the cells of the basis list, as a grid has.
class TGridLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
    // Room for a whole tick box between the lines above and below it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 4);
    }
};

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowIcon(AppIcons::ApplicationIcon());
    SaveDialog1.SaveMode = true;
    CreatePages();
    CreateMenus();
    CreateStatusBar();
    resize(800, 600);

    FormCreate();
    ConnectWindowCommands();
    ConnectEditorCommands();
    ConnectJournalCommands();
    ConnectPlotCommands();
    ConnectAproxCommands();
    ConnectFileCommands();
}

TFormMain::~TFormMain() {
    // The widgets are destroyed after this body, and a cell editor still open commits its text
    // on the way: nothing they report then may reach the window any more.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    FormDestroy();
    // The import must not keep the open dialog of a window that is gone.
    ImportDialog01::BindImportDialog(nullptr);
}

void TFormMain::FormDestroy() {
    ShowGraph01::FreeGraphs();
}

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

// ---------------------------------------------------------------------------------------------
// The window definition

void TFormMain::CreatePages() {
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setIconSize(QSize(16, 16));
    PageControl1->setDocumentMode(false);
    setCentralWidget(PageControl1);
    PageControl1->addTab(CreateEditPage(), AppIcons::EditorPage(), QStringLiteral("Редактор "));
    PageControl1->addTab(CreateSeriesPage(), AppIcons::SeriesPage(),
                         QStringLiteral("График ряда  "));
    PageControl1->addTab(CreateSpectrPage(), AppIcons::SpectrumPage(),
                         QStringLiteral("Спектр ряда "));
    PageControl1->addTab(CreateBasisPage(), AppIcons::BasisPage(),
                         QStringLiteral("Анализ гармоник"));
    PageControl1->addTab(CreateReportPage(), AppIcons::JournalPage(), QStringLiteral("Журнал "));
    PageControl1->setCurrentIndex(0);
}

QWidget* TFormMain::CreateEditPage() {
    TabSheetEdit = Named(new QWidget(), "TabSheetEdit");
    QWidget* page = TabSheetEdit;

    EdProjectDesc = Named(new Platform::TLineEdit(page), "EdProjectDesc");

    // Left: the point grid with its sort indicator.
    STextNeedSort = Named(new Platform::TStaticText(page), "STextNeedSort");
    STextNeedSort->SetSunken(true);
    STextNeedSort->setAutoFillBackground(true);
    STextNeedSort->setFixedSize(SwatchSize, SwatchSize);
    LabelNeedSortFlag =
        MakeLabel(page, "LabelNeedSortFlag", QStringLiteral("Возможно необходима сортировка по Х"));
    SGEditor1 = Named(new Platform::TStringGrid(page), "SGEditor1");
    SGEditor1->SetColCount(3);
    SGEditor1->SetRowCount(4);
    // The index column is at least as wide as its caption "№ Точки" in the corner (which is
    // drawn with a small indent).
    const int indexWidth =
        std::max(50, SGEditor1->horizontalHeader()->fontMetrics().horizontalAdvance(
                         GridEditor01::GridTitles[0]) +
                         6);
    SGEditor1->SetColWidth(0, indexWidth);
    SGEditor1->SetColWidth(1, 99);
    SGEditor1->SetColWidth(2, 111);
    SGEditor1->SetEditable(true);
    SGEditor1->SetRangeSelect(true);
    SGEditor1->setContextMenuPolicy(Qt::CustomContextMenu);
    SGEditor1->setFixedWidth(indexWidth + 99 + 111 + 22);

    auto* indicatorRow = new QHBoxLayout();
    indicatorRow->setSpacing(6);
    indicatorRow->addWidget(STextNeedSort);
    indicatorRow->addWidget(LabelNeedSortFlag);
    indicatorRow->addStretch(1);
    auto* left = new QVBoxLayout();
    left->addLayout(indicatorRow);
    left->addWidget(SGEditor1, 1);

    // Right: the method, the index, the run and its results.
    Label1 = MakeLabel(page, "Label1",
                       QStringLiteral("Выбор метода аппроксимации и функций Un ряда: F ( X ) = U0 "
                                      "( X ) + U1 ( X ) + .... + Un ( X )"),
                       true);
    CBoxAproxSelect = Named(new QComboBox(page), "CBoxAproxSelect");
    CBoxAproxSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBoxAproxSelect->setMinimumContentsLength(20);
    Label6 = MakeLabel(page, "Label6", QStringLiteral("Необходимый индекс ( степень ) ряда: "));
    EdAproxMaxInd = Named(new Platform::TLineEdit(QStringLiteral("5"), page), "EdAproxMaxInd");
    EdAproxMaxInd->setFixedWidth(48);
    Label7 = MakeLabel(page, "Label7", QStringLiteral("Цвет графика: "));
    STxtCLamp1Aprox =
        MakeSwatch(page, "STxtCLamp1Aprox", QStringLiteral("Выбор цвета аппроксимирующего ряда "));
    BtnRunAprox = MakeButton(page, "BtnRunAprox", QStringLiteral("Аппроксимировать"));
    BtnRunAprox->setIcon(AppIcons::Approximate());
    Label4 = MakeLabel(
        page, "Label4",
        QStringLiteral("Выполнено определение коэффициентов при функциях ряда, имеющих вид:"),
        true);
    STxtTermSeries = Named(new Platform::TStaticText(page), "STxtTermSeries");
    STxtTermSeries->SetSunken(true);
    STxtTermSeries->setWordWrap(true);
    STxtTermSeries->setMinimumHeight(2 * STxtTermSeries->fontMetrics().lineSpacing() + 6);
    STxtTermSeries->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3 = MakeLabel(page, "Label3", QStringLiteral("Коэффициенты для функций ряда:"));
    SG01AproxKoeff = Named(new Platform::TStringGrid(page), "SG01AproxKoeff");
    SG01AproxKoeff->SetColCount(5);
    SG01AproxKoeff->SetRowCount(2);
    SG01AproxKoeff->SetDefaultRowHeight(18);
    SG01AproxKoeff->SetColWidth(0, 34);
    for (int col = 1; col < 5; ++col) SG01AproxKoeff->SetColWidth(col, 104);
    // Every coefficient shows whole; the columns that do not fit scroll sideways.
    SG01AproxKoeff->SetFitColWidths(true);
    SG01AproxKoeff->SetRangeSelect(true);
    SG01AproxKoeff->setContextMenuPolicy(Qt::CustomContextMenu);
    Label2 = MakeLabel(page, "Label2",
                       QStringLiteral("Интегральная относительная ошибка аппроксимации в (%)"));
    STxtRelativError = Named(new Platform::TStaticText(page), "STxtRelativError");
    STxtRelativError->SetSunken(true);
    // Room for the widest number text, after the two blanks it is written with; the caption
    // beside it wraps when the two do not fit on one line.
    STxtRelativError->setMinimumWidth(STxtRelativError->fontMetrics().horizontalAdvance(
                                          QStringLiteral("  8,88888888888888E-308")) +
                                      2 * STxtRelativError->frameWidth() +
                                      2 * STxtRelativError->margin() + 4);
    Label2->setWordWrap(true);

    auto* indexRow = new QHBoxLayout();
    indexRow->addWidget(Label6);
    indexRow->addWidget(EdAproxMaxInd);
    indexRow->addStretch(1);
    auto* runRow = new QHBoxLayout();
    runRow->addWidget(Label7);
    runRow->addWidget(STxtCLamp1Aprox);
    runRow->addStretch(1);
    runRow->addWidget(BtnRunAprox);
    auto* errorRow = new QHBoxLayout();
    errorRow->addWidget(Label2, 1);
    errorRow->addWidget(STxtRelativError);

    auto* right = new QVBoxLayout();
    right->addWidget(Label1);
    right->addWidget(CBoxAproxSelect);
    right->addSpacing(4);
    right->addLayout(indexRow);
    right->addLayout(runRow);
    right->addSpacing(4);
    right->addWidget(Label4);
    right->addWidget(STxtTermSeries);
    right->addSpacing(4);
    right->addWidget(Label3);
    right->addWidget(SG01AproxKoeff, 1);
    right->addLayout(errorRow);

    auto* columns = new QHBoxLayout();
    columns->setSpacing(10);
    columns->addLayout(left);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(EdProjectDesc);
    layout->addLayout(columns, 1);
    return page;
}

QWidget* TFormMain::CreateSeriesPage() {
    TabSheetSeries = Named(new QWidget(), "TabSheetSeries");
    QWidget* page = TabSheetSeries;
    PanelFunction = MakePlotPanel(page, "PanelFunction", PlotPanelWidth, PlotPanelHeight);
    STxtCLampTFunc =
        MakeSwatch(page, "STxtCLampTFunc", QStringLiteral("Выбор цвета табличной функции"));
    BtnShowTFunc = MakeButton(page, "BtnShowTFunc", QStringLiteral("Исходные точки"));
    CBoxFuncSScript = Named(new QComboBox(page), "CBoxFuncSScript");
    CBoxFuncSScript->setMinimumContentsLength(18);
    CBoxFuncSScript->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    STxtCLamp2Aprox =
        MakeSwatch(page, "STxtCLamp2Aprox", QStringLiteral("Выбор цвета аппроксимирующего ряда "));
    BtnShowAprox = MakeButton(page, "BtnShowAprox", QStringLiteral("Обновить аппроксимацию"));
    BtnGraphClean = MakeButton(page, "BtnGraphClean", QStringLiteral("Очистить"));
    BtnSaveFuncAsJPEG = MakeButton(page, "BtnSaveFuncAsJPEG", QStringLiteral("Сохранить как jpeg"));

    auto* row = new QHBoxLayout();
    row->addWidget(STxtCLampTFunc);
    row->addWidget(BtnShowTFunc);
    row->addWidget(CBoxFuncSScript);
    row->addSpacing(10);
    row->addWidget(STxtCLamp2Aprox);
    row->addWidget(BtnShowAprox);
    row->addStretch(1);
    row->addWidget(BtnGraphClean);
    row->addWidget(BtnSaveFuncAsJPEG);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PanelFunction, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* TFormMain::CreateSpectrPage() {
    TabSheetSpectr = Named(new QWidget(), "TabSheetSpectr");
    QWidget* page = TabSheetSpectr;
    PanelSpectr = MakePlotPanel(page, "PanelSpectr", PlotPanelWidth, PlotPanelHeight);
    CBoxSpectrSScript = Named(new QComboBox(page), "CBoxSpectrSScript");
    CBoxSpectrSScript->addItem(QStringLiteral("Не подписывать амплитуды спектра"));
    CBoxSpectrSScript->addItem(QStringLiteral("Подписать значения амплитуд"));
    CBoxSpectrSScript->setCurrentIndex(0);
    BtnSpecrtRefresh = MakeButton(page, "BtnSpecrtRefresh", QStringLiteral("Обновить спектр"));
    BtnSpectrClean = MakeButton(page, "BtnSpectrClean", QStringLiteral("Очистить спектр"));
    BtnSaveSpectrAsJPEG =
        MakeButton(page, "BtnSaveSpectrAsJPEG", QStringLiteral("Сохранить спектр как jpeg"));
    BitBtnExportSpectr = Named(new QToolButton(page), "BitBtnExportSpectr");
    BitBtnExportSpectr->setIcon(AppIcons::ExportSpectrum());
    BitBtnExportSpectr->setIconSize(QSize(16, 16));
    BitBtnExportSpectr->setToolTip(
        QStringLiteral("Экспорт спектра Фурье в текстовый файл ( для системы Ортис )"));

    auto* row = new QHBoxLayout();
    row->addWidget(CBoxSpectrSScript);
    row->addWidget(BtnSpecrtRefresh);
    row->addWidget(BtnSpectrClean);
    row->addStretch(1);
    row->addWidget(BtnSaveSpectrAsJPEG);
    row->addWidget(BitBtnExportSpectr);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PanelSpectr, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* TFormMain::CreateBasisPage() {
    TabSheetBasis = Named(new QWidget(), "TabSheetBasis");
    QWidget* page = TabSheetBasis;
    PanelBasis = MakePlotPanel(page, "PanelBasis", BasisPanelWidth, PlotPanelHeight);
    Label5 = MakeLabel(
        page, "Label5",
        QStringLiteral("Прорисовка аппроксимации с выбранным спектром (коэффициентами):"), true);
    auto* basisList = Named(new Platform::TListView(page), "LViewBasis");
    LViewBasis = basisList;
    LViewBasis->setColumnCount(3);
    LViewBasis->setHeaderLabels({QStringLiteral(" n"), QStringLiteral("An"), QStringLiteral("Bn")});
    LViewBasis->setColumnWidth(0, 50);
    LViewBasis->setColumnWidth(1, 80);
    LViewBasis->setColumnWidth(2, 80);
    // Every coefficient shows whole; the columns that do not fit scroll sideways.
    basisList->SetFitColWidths(true);
    LViewBasis->setRootIsDecorated(false);
    LViewBasis->setItemsExpandable(false);
    LViewBasis->setUniformRowHeights(true);
    LViewBasis->setAllColumnsShowFocus(true);
    LViewBasis->setSortingEnabled(false);
    LViewBasis->header()->setSectionsClickable(false);
    LViewBasis->header()->setSectionsMovable(false);
    LViewBasis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LViewBasis->setItemDelegate(new TGridLinesDelegate(LViewBasis));
    BtnShowAllPoint = MakeButton(page, "BtnShowAllPoint", QStringLiteral("Все точки"));
    BtnShowBasis = MakeButton(page, "BtnShowBasis", QStringLiteral("Выбр. коэфф."));
    STxtLampBasis =
        MakeSwatch(page, "STxtLampBasis", QStringLiteral("Выбор цвета аппроксимирующего ряда "));
    BtnShowAllBasis = MakeButton(page, "BtnShowAllBasis", QStringLiteral("Все коэфф."));
    BtnBasisClean = MakeButton(page, "BtnBasisClean", QStringLiteral("Очистить"));
    BtnSaveBasisAsJPEG =
        MakeButton(page, "BtnSaveBasisAsJPEG", QStringLiteral("Сохранить графики как jpeg"));

    auto* list = new QVBoxLayout();
    list->addWidget(Label5);
    list->addWidget(LViewBasis, 1);
    auto* top = new QHBoxLayout();
    top->addWidget(PanelBasis, 0, Qt::AlignLeft | Qt::AlignTop);
    top->addLayout(list, 1);

    auto* row = new QHBoxLayout();
    row->addWidget(BtnShowAllPoint);
    row->addWidget(BtnShowBasis);
    row->addSpacing(10);
    row->addWidget(STxtLampBasis);
    row->addWidget(BtnShowAllBasis);
    row->addStretch(1);
    row->addWidget(BtnBasisClean);
    row->addWidget(BtnSaveBasisAsJPEG);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* TFormMain::CreateReportPage() {
    TabSheetReport = Named(new QWidget(), "TabSheetReport");
    QWidget* page = TabSheetReport;
    Memo1 = Named(new QPlainTextEdit(page), "Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnReportClean = MakeButton(page, "BtnReportClean", QStringLiteral("Очистить журнал"));
    BtnSaveReportAsTxt =
        MakeButton(page, "BtnSaveReportAsTxt", QStringLiteral("Сохранить журнал как Txt"));

    auto* row = new QHBoxLayout();
    row->addWidget(BtnReportClean);
    row->addWidget(BtnSaveReportAsTxt);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Memo1, 1);
    layout->addLayout(row);
    return page;
}

void TFormMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* files = Named(bar->addMenu(QStringLiteral("Файлы")), "MenuFiles");
    N2 = MakeAction(files, "N2", QStringLiteral("Создать (New)"), AppIcons::NewTable());
    N3 = MakeAction(files, "N3", QStringLiteral("Загрузить (Open)"), AppIcons::OpenTable());
    N35 = MakeAction(files, "N35", QStringLiteral("Импортировать"), AppIcons::ImportTable());
    N4 = MakeAction(files, "N4", QStringLiteral("Сохранить (Save)"), AppIcons::SaveTable());
    N5 = MakeAction(files, "N5", QStringLiteral("Сохранить как ..."), AppIcons::SaveTableAs());
    files->addSeparator();
    N6 = MakeAction(files, "N6", QStringLiteral("Выход (Exit)"), AppIcons::Exit());

    QMenu* edit = Named(bar->addMenu(QStringLiteral("Редактирование")), "MenuEdit");
    N9 = MakeAction(edit, "N9", QStringLiteral("Добавить точку в начало"),
                    AppIcons::AddPointFirst(), QKeySequence(Qt::CTRL | Qt::Key_B));
    N10 = MakeAction(edit, "N10", QStringLiteral("Добавить точку в конец"),
                     AppIcons::AddPointLast(), QKeySequence(Qt::CTRL | Qt::Key_E));
    N14 = MakeAction(edit, "N14", QStringLiteral("Дублировать текущую точку"),
                     AppIcons::DuplicatePoint(), QKeySequence(Qt::CTRL | Qt::Key_M));
    N17 = MakeAction(edit, "N17", QStringLiteral("Удалить точку"), AppIcons::DeletePoint(),
                     QKeySequence(Qt::CTRL | Qt::Key_D));
    edit->addSeparator();
    N15 = MakeAction(edit, "N15", QStringLiteral("Сортировать точки по Х"), AppIcons::SortPoints());

    QMenu* operations = Named(bar->addMenu(QStringLiteral("Операции")), "MenuOperations");
    N31 =
        MakeAction(operations, "N31", QStringLiteral("Аппроксимировать"), AppIcons::Approximate());
    operations->addSeparator();
    QMenu* graphs =
        Named(operations->addMenu(AppIcons::SeriesPage(), QStringLiteral("Графики")), "MenuGraphs");
    N21 = MakeAction(graphs, "N21", QStringLiteral("Очистить графики"), AppIcons::ClearPicture());
    N22 = MakeAction(graphs, "N22", QStringLiteral("Обновить график табличной функции"),
                     AppIcons::RefreshPicture());
    N25 = MakeAction(graphs, "N25", QStringLiteral("Обновить график аппроксимации"),
                     AppIcons::RefreshPicture());
    N32 = MakeAction(graphs, "N32", QStringLiteral("Сохранить графики в jpeg - файл"),
                     AppIcons::SavePicture());
    QMenu* spectra = Named(operations->addMenu(AppIcons::SpectrumPage(), QStringLiteral("Спектры")),
                           "MenuSpectra");
    N23 = MakeAction(spectra, "N23", QStringLiteral("Очистить спектры"), AppIcons::ClearPicture());
    N24 = MakeAction(spectra, "N24", QStringLiteral("Обновить спектр"), AppIcons::RefreshPicture());
    N33 = MakeAction(spectra, "N33", QStringLiteral("Сохранить спектры в jpeg - файл"),
                     AppIcons::SavePicture());
    QMenu* journal = Named(operations->addMenu(AppIcons::JournalPage(), QStringLiteral("Журнал")),
                           "MenuJournal");
    N27 = MakeAction(journal, "N27", QStringLiteral("Очистить журнал"), AppIcons::ClearJournal());
    N34 = MakeAction(journal, "N34", QStringLiteral("Сохранить журнал в txt - файл"),
                     AppIcons::SaveJournal());

    QMenu* help = Named(bar->addMenu(QStringLiteral("Помощь")), "MenuHelp");
    N30 = MakeAction(help, "N30", QStringLiteral("О программе"), AppIcons::About());

    // The pop-up menu shows the same shortcuts; they act through the main menu.
    PopupMenuSGEditor = Named(new QMenu(this), "PopupMenuSGEditor");
    N11 = MakeAction(PopupMenuSGEditor, "N11", QStringLiteral("Добавить точку в начало"),
                     AppIcons::AddPointFirst(), QKeySequence(Qt::CTRL | Qt::Key_B));
    N12 = MakeAction(PopupMenuSGEditor, "N12", QStringLiteral("Добавить точку в конец"),
                     AppIcons::AddPointLast(), QKeySequence(Qt::CTRL | Qt::Key_E));
    N13 = MakeAction(PopupMenuSGEditor, "N13", QStringLiteral("Дублировать текущую точку"),
                     AppIcons::DuplicatePoint(), QKeySequence(Qt::CTRL | Qt::Key_M));
    N16 = MakeAction(PopupMenuSGEditor, "N16", QStringLiteral("Удалить точку"),
                     AppIcons::DeletePoint(), QKeySequence(Qt::CTRL | Qt::Key_D));
    PopupMenuSGEditor->addSeparator();
    N18 = MakeAction(PopupMenuSGEditor, "N18", QStringLiteral("Сортировать точки по Х"),
                     AppIcons::SortPoints());
    PopupMenuSGEditor->addSeparator();
    N36 = MakeAction(PopupMenuSGEditor, "N36", QStringLiteral("Копировать"), AppIcons::CopyPoints(),
                     QKeySequence(Qt::CTRL | Qt::Key_C));
    N37 = MakeAction(PopupMenuSGEditor, "N37", QStringLiteral("Вставить"), AppIcons::PastePoints(),
                     QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* action : PopupMenuSGEditor->actions()) {
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    // The clipboard keys act on the grid itself while it has the focus; in an open cell editor
    // they stay the editor's own.
    SGEditor1->addAction(N36);
    SGEditor1->addAction(N37);

    PopupMenuKoeff = Named(new QMenu(this), "PopupMenuKoeff");
    N38 = MakeAction(PopupMenuKoeff, "N38", QStringLiteral("Копировать"), AppIcons::CopyPoints(),
                     QKeySequence(Qt::CTRL | Qt::Key_C));
    N38->setShortcutContext(Qt::WidgetShortcut);
    SG01AproxKoeff->addAction(N38);
}

void TFormMain::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    StatusPanel0 = MakeLabel(bar, "StatusPanel0", QString());
    StatusPanel0->setMinimumWidth(60);
    StatusPanel1 = MakeLabel(bar, "StatusPanel1", QStringLiteral(" Сообщения:"));
    StatusPanel1->setMinimumWidth(75);
    StatusPanel2 = MakeLabel(bar, "StatusPanel2", QString());
    StatusPanel2->setMinimumWidth(50);
    for (QLabel* panel : {StatusPanel0, StatusPanel1, StatusPanel2}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    bar->addWidget(StatusPanel0);
    bar->addWidget(StatusPanel1);
    bar->addWidget(StatusPanel2, 1);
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

// ---------------------------------------------------------------------------------------------
// Command routing

void TFormMain::ConnectWindowCommands() {
    connect(N6, &QAction::triggered, this, &TFormMain::N6Click);
    connect(N30, &QAction::triggered, this, &TFormMain::N30Click);
    connect(SGEditor1, &Platform::TStringGrid::Click, this, &TFormMain::SGEditor1Click);
    connect(SGEditor1, &QWidget::customContextMenuRequested, this,
            &TFormMain::SGEditor1ContextPopup);
    connect(SG01AproxKoeff, &QWidget::customContextMenuRequested, this,
            &TFormMain::SG01AproxKoeffContextPopup);
}

void TFormMain::ConnectEditorCommands() {
    connect(N2, &QAction::triggered, this, &TFormMain::N2Click);
    connect(N9, &QAction::triggered, this, &TFormMain::N9Click);
    connect(N10, &QAction::triggered, this, &TFormMain::N10Click);
    connect(N14, &QAction::triggered, this, &TFormMain::N14Click);
    connect(N17, &QAction::triggered, this, &TFormMain::N17Click);
    connect(N15, &QAction::triggered, this, &TFormMain::N15Click);
    connect(N11, &QAction::triggered, this, &TFormMain::N11Click);
    connect(N12, &QAction::triggered, this, &TFormMain::N12Click);
    connect(N13, &QAction::triggered, this, &TFormMain::N13Click);
    connect(N16, &QAction::triggered, this, &TFormMain::N16Click);
    connect(N18, &QAction::triggered, this, &TFormMain::N18Click);
    connect(N36, &QAction::triggered, this, &TFormMain::N36Click);
    connect(N37, &QAction::triggered, this, &TFormMain::N37Click);
    connect(SGEditor1, &Platform::TStringGrid::SetEditText, this, &TFormMain::SGEditor1SetEditText);
}

void TFormMain::ConnectJournalCommands() {
    connect(N27, &QAction::triggered, this, &TFormMain::N27Click);
    connect(N34, &QAction::triggered, this, &TFormMain::N34Click);
    connect(BtnReportClean, &QPushButton::clicked, this, &TFormMain::BtnReportCleanClick);
    connect(BtnSaveReportAsTxt, &QPushButton::clicked, this, &TFormMain::BtnSaveReportAsTxtClick);
}

void TFormMain::ConnectFileCommands() {
    connect(N3, &QAction::triggered, this, &TFormMain::N3Click);
    connect(N4, &QAction::triggered, this, &TFormMain::N4Click);
    connect(N5, &QAction::triggered, this, &TFormMain::N5Click);
    connect(N35, &QAction::triggered, this, &TFormMain::N35Click);
    connect(BitBtnExportSpectr, &QToolButton::clicked, this, &TFormMain::BitBtnExportSpectrClick);
}

void TFormMain::N3Click() {
    Platform::RunCommand([this] { GridEditor01::OpenTabFunFile(OpenDialog1, SGEditor1); });
}

void TFormMain::N4Click() {
    Platform::RunCommand([this] { GridEditor01::SaveTabFun(SaveDialog1); });
}

void TFormMain::N5Click() {
    Platform::RunCommand([this] { GridEditor01::SaveTabFunAs(SaveDialog1); });
}

void TFormMain::N35Click() {
    Platform::RunCommand([] { ImportDialog01::ShowImportDialog(); });
}

void TFormMain::BitBtnExportSpectrClick() {
    Platform::RunCommand([this] { FourierExport01::ExportFourierSpectrum(SaveDialog1); });
}

void TFormMain::ConnectAproxCommands() {
    connect(BtnRunAprox, &QPushButton::clicked, this, &TFormMain::BtnRunAproxClick);
    connect(N31, &QAction::triggered, this, &TFormMain::N31Click);
    connect(BtnShowAprox, &QPushButton::clicked, this, &TFormMain::BtnShowAproxClick);
    connect(N25, &QAction::triggered, this, &TFormMain::N25Click);
    connect(N38, &QAction::triggered, this, &TFormMain::N38Click);
    // Only the user's choice counts as a change of method, not a row set by the program.
    connect(CBoxAproxSelect, &QComboBox::activated, this, &TFormMain::CBoxAproxSelectChange);
}

void TFormMain::N2Click() {
    Platform::RunCommand([] { GridEditor01::NewTabFun(GridEditor01::NewTableDescription); });
}

void TFormMain::N6Click() {
    close();
}

void TFormMain::N9Click() {
    Platform::RunCommand([] { GridEditor01::EditTabFunPoint(u'I', u'U', 0); });
}

void TFormMain::N10Click() {
    Platform::RunCommand([] { GridEditor01::EditTabFunPoint(u'I', u'D', 0); });
}

void TFormMain::N14Click() {
    Platform::RunCommand(
        [this] { GridEditor01::EditTabFunPoint(u'I', u'C', SGEditor1->Row() - 1); });
}

void TFormMain::N17Click() {
    Platform::RunCommand(
        [this] { GridEditor01::EditTabFunPoint(u'D', u'C', SGEditor1->Row() - 1); });
}

void TFormMain::N15Click() {
    Platform::RunCommand([] { GridEditor01::SortTabFunByX(); });
}

void TFormMain::N11Click() {
    N9Click();
}
void TFormMain::N12Click() {
    N10Click();
}
void TFormMain::N13Click() {
    N14Click();
}
void TFormMain::N16Click() {
    N17Click();
}
void TFormMain::N18Click() {
    N15Click();
}

void TFormMain::N36Click() {
    Platform::RunCommand([] { GridEditor01::CopyTabFunPoints(); });
}

void TFormMain::N37Click() {
    Platform::RunCommand([this] { GridEditor01::PasteTabFunPoints(SGEditor1->Row() - 1); });
}

void TFormMain::N27Click() {
    Platform::RunCommand([] { Report01::OpenJournal(); });
}

void TFormMain::N34Click() {
    Platform::RunCommand([this] { Report01::SaveJournalAsText(SaveDialog1); });
}

void TFormMain::N30Click() {
    Platform::RunCommand([] { About::ShowAboutBox(); });
}

void TFormMain::N31Click() {
    Platform::RunCommand([] { AprroxCentr01::RunAproximation(); });
    if (CloseWhenRunEnds) {
        CloseWhenRunEnds = false;
        close();
    }
}

void TFormMain::N25Click() {
    Platform::RunCommand([] {
        AprroxCentr01::PlotAproxSeries(200, static_cast<std::int16_t>(MainData::LastMethodKind),
                                       static_cast<std::int16_t>(MainData::LastFuncType));
    });
}

void TFormMain::N38Click() {
    Platform::RunCommand([] { AprroxCentr01::CopyKoeffGrid(); });
}

void TFormMain::BtnRunAproxClick() {
    N31Click();
}

void TFormMain::BtnShowAproxClick() {
    N25Click();
}

void TFormMain::CBoxAproxSelectChange() {
    Platform::RunCommand([] { AprroxCentr01::CBoxAproxSelectChange(); });
}

void TFormMain::BtnReportCleanClick() {
    N27Click();
}

void TFormMain::BtnSaveReportAsTxtClick() {
    N34Click();
}

void TFormMain::SGEditor1Click() {
    StatusPanel0->setText(QStringLiteral(" Ind = ") + QString::number(SGEditor1->Row() - 1));
}

void TFormMain::SGEditor1SetEditText(int col, int row, const QString& text) {
    Platform::RunCommand([&] { GridEditor01::VerifyCellText(SGEditor1, col, row, text); });
}

void TFormMain::SGEditor1ContextPopup(const QPoint& at) {
    PopupMenuSGEditor->popup(SGEditor1->viewport()->mapToGlobal(at));
}

void TFormMain::SG01AproxKoeffContextPopup(const QPoint& at) {
    PopupMenuKoeff->popup(SG01AproxKoeff->viewport()->mapToGlobal(at));
}

// ---------------------------------------------------------------------------------------------
// Plot views

void TFormMain::ConnectPlotCommands() {
    connect(STxtCLampTFunc, &Platform::TStaticText::Click, this, &TFormMain::STxtCLampTFuncClick);
    connect(STxtCLamp1Aprox, &Platform::TStaticText::Click, this, &TFormMain::STxtCLamp1AproxClick);
    connect(STxtCLamp2Aprox, &Platform::TStaticText::Click, this, &TFormMain::STxtCLamp2AproxClick);
    connect(STxtLampBasis, &Platform::TStaticText::Click, this, &TFormMain::STxtLampBasisClick);
    connect(BtnShowTFunc, &QPushButton::clicked, this, &TFormMain::BtnShowTFuncClick);
    connect(BtnGraphClean, &QPushButton::clicked, this, &TFormMain::BtnGraphCleanClick);
    connect(BtnSaveFuncAsJPEG, &QPushButton::clicked, this, &TFormMain::BtnSaveFuncAsJPEGClick);
    connect(BtnSpecrtRefresh, &QPushButton::clicked, this, &TFormMain::BtnSpecrtRefreshClick);
    connect(BtnSpectrClean, &QPushButton::clicked, this, &TFormMain::BtnSpectrCleanClick);
    connect(BtnSaveSpectrAsJPEG, &QPushButton::clicked, this, &TFormMain::BtnSaveSpectrAsJPEGClick);
    connect(BtnShowAllPoint, &QPushButton::clicked, this, &TFormMain::BtnShowAllPointClick);
    connect(BtnShowAllBasis, &QPushButton::clicked, this, &TFormMain::BtnShowAllBasisClick);
    connect(BtnShowBasis, &QPushButton::clicked, this, &TFormMain::BtnShowBasisClick);
    connect(BtnBasisClean, &QPushButton::clicked, this, &TFormMain::BtnBasisCleanClick);
    connect(BtnSaveBasisAsJPEG, &QPushButton::clicked, this, &TFormMain::BtnSaveBasisAsJPEGClick);
    connect(LViewBasis, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { LViewBasisChange(item); });
    connect(N21, &QAction::triggered, this, &TFormMain::N21Click);
    connect(N22, &QAction::triggered, this, &TFormMain::N22Click);
    connect(N32, &QAction::triggered, this, &TFormMain::N32Click);
    connect(N23, &QAction::triggered, this, &TFormMain::N23Click);
    connect(N24, &QAction::triggered, this, &TFormMain::N24Click);
    connect(N33, &QAction::triggered, this, &TFormMain::N33Click);
}

void TFormMain::STxtCLampTFuncClick() {
    Platform::RunCommand([] { ShowGraph01::ChooseColor(0); });
}

void TFormMain::STxtCLamp1AproxClick() {
    Platform::RunCommand([] { ShowGraph01::ChooseColor(1); });
}

void TFormMain::STxtCLamp2AproxClick() {
    STxtCLamp1AproxClick();
}

void TFormMain::STxtLampBasisClick() {
    Platform::RunCommand([] { ShowGraph01::ChooseBasisColor(); });
}

void TFormMain::N22Click() {
    Platform::RunCommand([] {
        ShowGraph01::ShowTabFun(MainData::TabFun.data(), static_cast<int>(MainData::TabFun.size()));
    });
}

void TFormMain::BtnShowTFuncClick() {
    N22Click();
}

void TFormMain::N21Click() {
    Platform::RunCommand([] { ShowGraph01::ClearFuncGraph(); });
}

void TFormMain::BtnGraphCleanClick() {
    N21Click();
}

void TFormMain::N32Click() {
    Platform::RunCommand([this] { ShowGraph01::SaveGraphDialog(u'F', SaveDialog1); });
}

void TFormMain::BtnSaveFuncAsJPEGClick() {
    N32Click();
}

void TFormMain::N24Click() {
    Platform::RunCommand([] {
        ShowGraph01::ShowSpectrum(MainData::Spectrum.data(),
                                  static_cast<int>(MainData::Spectrum.size()),
                                  MainData::AproxColor);
    });
}

void TFormMain::BtnSpecrtRefreshClick() {
    N24Click();
}

void TFormMain::N23Click() {
    Platform::RunCommand([] { ShowGraph01::ClearSpectrGraph(); });
}

void TFormMain::BtnSpectrCleanClick() {
    N23Click();
}

void TFormMain::N33Click() {
    Platform::RunCommand([this] { ShowGraph01::SaveGraphDialog(u'S', SaveDialog1); });
}

void TFormMain::BtnSaveSpectrAsJPEGClick() {
    N33Click();
}

void TFormMain::BtnShowAllPointClick() {
    Platform::RunCommand([] {
        ShowGraph01::ShowTabFunOnBasis(MainData::TabFun.data(),
                                       static_cast<int>(MainData::TabFun.size()));
    });
}

void TFormMain::BtnShowAllBasisClick() {
    Platform::RunCommand([] {
        AprroxCentr01::PlotBasisSeries(0, 200, static_cast<std::int16_t>(MainData::LastMethodKind),
                                       static_cast<std::int16_t>(MainData::LastFuncType));
    });
}

void TFormMain::BtnShowBasisClick() {
    Platform::RunCommand([] {
        AprroxCentr01::PlotBasisSeries(1, 200, static_cast<std::int16_t>(MainData::LastMethodKind),
                                       static_cast<std::int16_t>(MainData::LastFuncType));
    });
}

void TFormMain::BtnBasisCleanClick() {
    Platform::RunCommand([] { ShowGraph01::ClearBasisGraph(); });
}

void TFormMain::BtnSaveBasisAsJPEGClick() {
    Platform::RunCommand([this] { ShowGraph01::SaveGraphDialog(u'V', SaveDialog1); });
}

void TFormMain::LViewBasisChange(QTreeWidgetItem* item) {
    Platform::RunCommand([item] { ShowGraph01::BasisItemChanged(item); });
}

}  // namespace Main
