// The window definition: the five pages with their widgets, and the status bar.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

#include "app/AppIcons.h"
#include "app/Main.h"
#include "platform/LineEdit.h"
#include "platform/ListView.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"

namespace Main {

namespace {

// Plot panels: the plots fill them, so they have their size before the window is shown.
constexpr int PlotPanelWidth = 763;
constexpr int PlotPanelHeight = 449;
// Narrower than the other plots because the basis page sets a coefficient list to the right of
// this one. The difference, 763 - 545 = 218, is close to the starting widths of that list's
// columns, 50 + 80 + 80 = 210.
constexpr int BasisPanelWidth = 545;
constexpr int SwatchSize = 16;

// Returns the same pointer with its own type, so a widget can be created, named and stored in its
// member in one expression. The name is read as Latin-1 and kept by Qt as its own string, so the
// caller's buffer need not outlive the call; CreateReportRow relies on this when it passes a
// temporary.
template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The label belongs to its parent from the start. Wrapping is off unless asked for, so a short
// caption holds its full width, while a long sentence passes true and can give up width to the
// page.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool wrap = false) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setWordWrap(wrap);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
    return Named(new QPushButton(text, parent), name);
}

// The square has no text, so its tooltip is what tells the user which colour it stands for. The
// automatic background fill makes Qt paint the palette's background behind the widget, and the
// fixed size keeps a layout from stretching it.
Platform::TStaticText* MakeSwatch(QWidget* parent, const char* name, const QString& hint) {
    auto* swatch = Named(new Platform::TStaticText(parent), name);
    swatch->SetSunken(true);
    swatch->setAutoFillBackground(true);
    swatch->setFixedSize(SwatchSize, SwatchSize);
    swatch->setToolTip(hint);
    swatch->SetKeyboardClick(true);
    return swatch;
}

// The row of the report layout's controls below a plot page's buttons.
QHBoxLayout* ReportRowLayout(const ShowGraph01::TReportControls& controls) {
    // The row has no parent yet: it must be added to a page's layout, which then owns it. The
    // widgets in it already belong to the page.
    auto* row = new QHBoxLayout();
    row->addWidget(controls.LayoutBox);
    row->addSpacing(10);
    // Stretch 1 gives the fields the width left over by the tick box. While Fields is hidden the
    // layout leaves it out.
    row->addWidget(controls.Fields, 1);
    return row;
}

// A plot panel starts at its size, its least, and grows with the window; the plot follows it.
QFrame* MakePlotPanel(QWidget* parent, const char* name, int width, int height) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMinimumSize(width, height);
    // The layout has not run yet at this point. Without this call a child widget would report Qt's
    // default size of 100 x 30 to a plot made before the window is shown.
    panel->resize(width, height);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return panel;
}

// Thin lines between the cells of the basis list, as a grid has.
class TGridLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cell is painted first and the lines after it, so that a selection or background does
        // not cover them.
        QStyledItemDelegate::paint(painter, option, index);
        // The painter is shared with the cells painted later, so the pen set here must be undone
        // by restore().
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // Each cell draws its right and bottom edges alone, so two neighbours share one line
        // instead of doubling it. QRect's right edge lies inside the cell: one at x = 50 with
        // width 80 draws its line at x = 129.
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

// Each builder returns a page without a parent, fills the window's members with its widgets, and
// hands the page to addTab, which puts it under the tab widget. The builders create and arrange;
// they connect no signals. The order of the addTab calls fixes the page indexes, 0 for the editor
// to 5 for the journal, which ShowPage and setCurrentIndex go by, so a new page in the middle
// shifts those after it.
void TFormMain::CreatePages() {
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->setIconSize(QSize(16, 16));
    PageControl1->setDocumentMode(false);
    setCentralWidget(PageControl1);
    PageControl1->addTab(CreateEditPage(), AppIcons::Icon(QStringLiteral("editor-page")),
                         QStringLiteral("Редактор "));
    PageControl1->addTab(CreateSeriesPage(), AppIcons::Icon(QStringLiteral("series-page")),
                         QStringLiteral("График ряда  "));
    PageControl1->addTab(CreateSpectrPage(), AppIcons::Icon(QStringLiteral("stems-page")),
                         QStringLiteral("Спектр ряда "));
    PageControl1->addTab(CreateBasisPage(), AppIcons::Icon(QStringLiteral("basis-page")),
                         QStringLiteral("Анализ гармоник"));
    PageControl1->addTab(CreateResidPage(), AppIcons::Icon(QStringLiteral("residuals-page")),
                         QStringLiteral("Остатки"));
    PageControl1->addTab(CreateReportPage(), AppIcons::Icon(QStringLiteral("journal-page")),
                         QStringLiteral("Журнал "));
    PageControl1->setCurrentIndex(0);
}

// Steps past either end wrap round, so a caller may pass the current index plus or minus one.
// CreatePages must have run before, since the count is a divisor and may not be zero.
void TFormMain::ShowPage(int index) {
    const int count = PageControl1->count();
    // The remainder of a negative number is negative in C++, hence the added count. With 6 pages,
    // -1 gives (-1 + 6) % 6 = 5, the last page, and 6 gives 0, the first.
    PageControl1->setCurrentIndex((index % count + count) % count);
}

// Works in three passes: the widgets are made as children of the page, then rows and columns are
// built around them, then the tab order is set. The layouts place the widgets and do not decide
// which of them exist, so a new control needs a place in all three passes if the keyboard is to
// reach it in order.
QWidget* TFormMain::CreateEditPage() {
    TabSheetEdit = Named(new QWidget(), "TabSheetEdit");
    QWidget* page = TabSheetEdit;

    EdProjectDesc = Named(new Platform::TLineEdit(page), "EdProjectDesc");

    // Left: the point grid with its sort indicator.
    STextNeedSort = Named(new Platform::TStaticText(page), "STextNeedSort");
    // Built by hand rather than with MakeSwatch: it has the look and size of a swatch but is an
    // indicator, so it gets no hint and no keyboard click.
    STextNeedSort->SetSunken(true);
    STextNeedSort->setAutoFillBackground(true);
    STextNeedSort->setFixedSize(SwatchSize, SwatchSize);
    LabelNeedSortFlag =
        MakeLabel(page, "LabelNeedSortFlag", QStringLiteral("Возможно необходима сортировка по Х"));
    SGEditor1 = Named(new Platform::TStringGrid(page), "SGEditor1");
    SGEditor1->SetColCount(4);
    SGEditor1->SetRowCount(4);
    // The index column is at least as wide as its caption "№ Точки" in the corner (which is
    // drawn with a small indent).
    const int indexWidth =
        std::max(50, SGEditor1->horizontalHeader()->fontMetrics().horizontalAdvance(
                         GridEditor01::GridTitles[0]) +
                         6);
    SGEditor1->SetColWidth(0, indexWidth);
    // The widths 99, 111 and 90 of these three columns are written again in the grid's minimum and
    // maximum width below. A change here must be made there too.
    SGEditor1->SetColWidth(1, 99);
    SGEditor1->SetColWidth(2, 111);
    SGEditor1->SetColWidth(3, 90);
    // The part of the 90 pixels of the last column that stays in sight when the grid is at its
    // narrowest.
    constexpr int SigmaShown = 24;
    SGEditor1->SetEditable(true);
    SGEditor1->SetRangeSelect(true);
    // Qt then emits customContextMenuRequested on a right click instead of opening a menu of the
    // widget's own.
    SGEditor1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The page is laid out for a window of 800 x 600: there the grid shows the start of «σ Y»
    // and scrolls to the rest of it (as to any cell out of sight) when it becomes current. A
    // wider window widens the grid until «σ Y» shows whole.
    SGEditor1->setMinimumWidth(indexWidth + 99 + 111 + SigmaShown + 22);
    // With an index column of 50 the grid can be from 50 + 99 + 111 + 24 + 22 = 306 to 50 + 99 +
    // 111 + 90 + 22 = 372 pixels wide. The left side of the page takes over this upper limit
    // further down.
    SGEditor1->setMaximumWidth(indexWidth + 99 + 111 + 90 + 22);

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
    // The box takes its width from the 20 characters set below and not from its longest item, so a
    // long method name cannot push the page wider than the window.
    CBoxAproxSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBoxAproxSelect->setMinimumContentsLength(20);
    Label6 = MakeLabel(page, "Label6", QStringLiteral("Необходимый индекс ( степень ) ряда: "));
    EdAproxMaxInd = Named(new Platform::TLineEdit(QStringLiteral("5"), page), "EdAproxMaxInd");
    EdAproxMaxInd->setFixedWidth(48);
    Label8 = MakeLabel(page, "Label8", QStringLiteral("Веса точек:"));
    CBoxPointWeights = Named(new QComboBox(page), "CBoxPointWeights");
    CBoxPointWeights->setToolTip(QStringLiteral(
        "Метод наименьших квадратов: вес 1/2 у первой и последней точек или у всех точек вес 1"));
    Label9 = MakeLabel(page, "Label9", QStringLiteral("Решение:"));
    CBoxSolution = Named(new QComboBox(page), "CBoxSolution");
    CBoxSolution->setToolTip(QStringLiteral(
        "Метод наименьших квадратов: система нормальных уравнений или точное решение "
        "QR-разложением, которое не теряет цифр на плохо обусловленных задачах"));
    LabelSigmaScale = MakeLabel(page, "LabelSigmaScale", QStringLiteral("Погрешности σ:"));
    CBoxSigmaScale = Named(new QComboBox(page), "CBoxSigmaScale");
    CBoxSigmaScale->setToolTip(QStringLiteral(
        "Веса по погрешностям: σ точек как абсолютные погрешности или с масштабом √(χ²/ν), "
        "взятым из разброса точек"));
    // None of these captions has an & in it, so the buddy gives no shortcut key; it ties the
    // caption to its box for screen readers and other accessibility tools.
    LabelSigmaScale->setBuddy(CBoxSigmaScale);
    Label8->setBuddy(CBoxPointWeights);
    Label9->setBuddy(CBoxSolution);
    LabelFitRange = MakeLabel(page, "LabelFitRange", QStringLiteral("Диапазон X для расчета: от"));
    EdFitFrom = Named(new Platform::TLineEdit(page), "EdFitFrom");
    LabelFitTo = MakeLabel(page, "LabelFitTo", QStringLiteral("до"));
    EdFitTo = Named(new Platform::TLineEdit(page), "EdFitTo");
    // Both bounds are set up alike. The placeholder shows only while a box is empty and is not
    // part of its text: text() still returns an empty string, which stands for an open bound.
    for (QLineEdit* edit : {EdFitFrom, EdFitTo}) {
        edit->setFixedWidth(96);
        edit->setPlaceholderText(QStringLiteral("не ограничен"));
        edit->setToolTip(QStringLiteral(
            "Точки с X вне диапазона исключаются из расчета; пустая граница не ограничивает"));
    }
    LabelFitRange->setBuddy(EdFitFrom);
    BtnExploreIndex = MakeButton(page, "BtnExploreIndex", QStringLiteral("Подбор индекса"));
    BtnExploreIndex->setIcon(AppIcons::Icon(QStringLiteral("explore-index")));
    // The key is only named in this text, not set here, so a change of the shortcut has to be made
    // in the hint as well.
    BtnExploreIndex->setToolTip(
        QStringLiteral("Подобрать ряд с каждым индексом и предложить индекс (Ctrl+F9)"));
    Label7 = MakeLabel(page, "Label7", QStringLiteral("Цвет графика: "));
    // The series and basis pages have swatches with the same hint. They are separate widgets, and
    // nothing in these builders links their colours.
    STxtCLamp1Aprox =
        MakeSwatch(page, "STxtCLamp1Aprox", QStringLiteral("Выбор цвета аппроксимирующего ряда "));
    BtnRunAprox = MakeButton(page, "BtnRunAprox", QStringLiteral("Аппроксимировать"));
    BtnRunAprox->setIcon(AppIcons::Icon(QStringLiteral("approximate")));
    Label4 = MakeLabel(
        page, "Label4",
        QStringLiteral("Выполнено определение коэффициентов при функциях ряда, имеющих вид:"),
        true);
    STxtTermSeries = Named(new Platform::TStaticText(page), "STxtTermSeries");
    STxtTermSeries->SetSunken(true);
    STxtTermSeries->setWordWrap(true);
    // Keeps room for two lines of the formula and its frame, so the page does not jump when a
    // short formula gives way to one that wraps. With a line spacing of 16 this is 2 * 16 + 6 = 38
    // pixels.
    STxtTermSeries->setMinimumHeight(2 * STxtTermSeries->fontMetrics().lineSpacing() + 6);
    STxtTermSeries->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3 = MakeLabel(page, "Label3", QStringLiteral("Коэффициенты для функций ряда:"));
    LabelStaleResults = MakeLabel(page, "LabelStaleResults",
                                  QStringLiteral("Результаты получены для прежней таблицы"));
    LabelStaleResults->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // Hidden explicitly, so showing the page does not bring the note up with it; it must be made
    // visible by its own call.
    LabelStaleResults->setVisible(false);
    LabelKoeffShow = MakeLabel(page, "LabelKoeffShow", QStringLiteral("Показывать:"));
    CBoxKoeffShow = Named(new QComboBox(page), "CBoxKoeffShow");
    CBoxKoeffShow->setToolTip(QStringLiteral(
        "Коэффициенты МНК полностью или округленными для отчета: погрешность до двух значащих "
        "цифр, значение до того же разряда"));
    LabelKoeffShow->setBuddy(CBoxKoeffShow);
    BtnCopyResults = Named(new QToolButton(page), "BtnCopyResults");
    BtnCopyResults->setText(QStringLiteral("Копировать результаты как"));
    // A press opens the button's menu at once and does not trigger the button itself, so the work
    // belongs to the menu's actions and not to a click handler.
    BtnCopyResults->setPopupMode(QToolButton::InstantPopup);
    BtnCopyResults->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnCopyResults->setIcon(AppIcons::Icon(QStringLiteral("copy-results")));
    BtnCopyResults->setToolTip(QStringLiteral(
        "Коэффициенты с погрешностями и показатели подгонки: текстом, CSV, LaTeX или Markdown"));
    BtnDeriveQuantity =
        MakeButton(page, "BtnDeriveQuantity", QStringLiteral("Производная величина"));
    BtnDeriveQuantity->setIcon(AppIcons::Icon(QStringLiteral("derive-quantity")));
    BtnDeriveQuantity->setToolTip(QStringLiteral(
        "Величина, выраженная через коэффициенты ряда МНК (например g = 2*A2), с погрешностью"));
    SG01AproxKoeff = Named(new Platform::TStringGrid(page), "SG01AproxKoeff");
    SG01AproxKoeff->SetColCount(5);
    SG01AproxKoeff->SetRowCount(2);
    SG01AproxKoeff->SetDefaultRowHeight(18);
    SG01AproxKoeff->SetColWidth(0, 34);
    // Starts at 1 because column 0 has its own narrow width. The columns begin at 34 + 4 * 104 =
    // 450 pixels in all.
    for (int col = 1; col < 5; ++col) SG01AproxKoeff->SetColWidth(col, 104);
    // Every coefficient shows whole; the columns that do not fit scroll sideways.
    SG01AproxKoeff->SetFitColWidths(true);
    SG01AproxKoeff->SetRangeSelect(true);
    SG01AproxKoeff->setContextMenuPolicy(Qt::CustomContextMenu);
    Label2 = MakeLabel(page, "Label2",
                       QStringLiteral("Интегральная относительная ошибка аппроксимации в (%)"));
    STxtRelativError = Named(new Platform::TStaticText(page), "STxtRelativError");
    // The frame has to be settled before the minimum width is worked out, because that sum adds
    // frameWidth() for both sides.
    STxtRelativError->SetSunken(true);
    // Room for the widest number text, after the two blanks it is written with; the caption
    // beside it wraps when the two do not fit on one line.
    STxtRelativError->setMinimumWidth(STxtRelativError->fontMetrics().horizontalAdvance(
                                          QStringLiteral("  8,88888888888888E-308")) +
                                      2 * STxtRelativError->frameWidth() +
                                      2 * STxtRelativError->margin() + 4);
    Label2->setWordWrap(true);

    // The stretch at the end of this row and of the rows like it takes the spare width, so
    // captions and boxes stay together at the left instead of spreading over the column.
    auto* indexRow = new QHBoxLayout();
    indexRow->addWidget(Label6);
    indexRow->addWidget(EdAproxMaxInd);
    indexRow->addSpacing(6);
    indexRow->addWidget(BtnExploreIndex);
    indexRow->addStretch(1);
    // The choices of a least-squares run.
    auto* optionsRow = new QHBoxLayout();
    optionsRow->addWidget(Label8);
    optionsRow->addWidget(CBoxPointWeights);
    optionsRow->addStretch(1);
    // The solution and the reading of σ, each on a row of its own: the page is not wide enough
    // for the boxes side by side.
    auto* solutionRow = new QHBoxLayout();
    solutionRow->addWidget(Label9);
    solutionRow->addWidget(CBoxSolution);
    solutionRow->addStretch(1);
    auto* sigmaRow = new QHBoxLayout();
    sigmaRow->addWidget(LabelSigmaScale);
    sigmaRow->addWidget(CBoxSigmaScale);
    sigmaRow->addStretch(1);
    auto* rangeRow = new QHBoxLayout();
    rangeRow->addWidget(LabelFitRange);
    rangeRow->addWidget(EdFitFrom);
    rangeRow->addWidget(LabelFitTo);
    rangeRow->addWidget(EdFitTo);
    rangeRow->addStretch(1);
    auto* runRow = new QHBoxLayout();
    runRow->addWidget(Label7);
    runRow->addWidget(STxtCLamp1Aprox);
    runRow->addStretch(1);
    runRow->addWidget(BtnRunAprox);
    auto* errorRow = new QHBoxLayout();
    errorRow->addWidget(Label2, 1);
    errorRow->addWidget(STxtRelativError);

    // The coefficient table is the one item here with a stretch factor, so extra height goes to it
    // and the rows above and below keep their places. The rows are made without a parent and get
    // one when they are added.
    auto* right = new QVBoxLayout();
    right->addWidget(Label1);
    right->addWidget(CBoxAproxSelect);
    right->addSpacing(4);
    right->addLayout(indexRow);
    right->addLayout(optionsRow);
    right->addLayout(solutionRow);
    right->addLayout(sigmaRow);
    right->addLayout(rangeRow);
    right->addLayout(runRow);
    right->addSpacing(4);
    right->addWidget(Label4);
    right->addWidget(STxtTermSeries);
    right->addSpacing(4);
    auto* koeffRow = new QHBoxLayout();
    koeffRow->addWidget(Label3);
    koeffRow->addStretch(1);
    koeffRow->addWidget(LabelKoeffShow);
    koeffRow->addWidget(CBoxKoeffShow);
    auto* resultsRow = new QHBoxLayout();
    resultsRow->addWidget(BtnCopyResults);
    resultsRow->addWidget(BtnDeriveQuantity);
    resultsRow->addStretch(1);
    right->addLayout(koeffRow);
    // The note stands on the greyed results it speaks of, and takes room only while it shows.
    right->addWidget(LabelStaleResults);
    right->addWidget(SG01AproxKoeff, 1);
    right->addLayout(resultsRow);
    right->addLayout(errorRow);

    auto* columns = new QHBoxLayout();
    columns->setSpacing(10);
    // The right side needs the room of the starting window; in a wider window the grid takes a
    // third of the width until it shows every column whole, and the right side takes the rest.
    auto* leftSide = new QWidget(page);
    // Inside a widget of its own this layout would get the style's default margins, while the
    // right column, a nested layout, has none. Zero margins keep the tops of the two columns
    // level.
    left->setContentsMargins(0, 0, 0, 0);
    leftSide->setLayout(left);
    // A layout cannot be given a maximum width, which is why the left column sits in a widget.
    // Without this limit the column would go on taking its third of a wide window after the grid
    // had reached its own limit, and leave a gap beside it.
    leftSide->setMaximumWidth(SGEditor1->maximumWidth());
    columns->addWidget(leftSide, 1);
    columns->addLayout(right, 2);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(EdProjectDesc);
    layout->addLayout(columns, 1);

    // The keyboard's way through the page.
    const QList<QWidget*> tabOrder = {
        EdProjectDesc,   SGEditor1,        CBoxAproxSelect, EdAproxMaxInd,
        BtnExploreIndex, CBoxPointWeights, CBoxSolution,    CBoxSigmaScale,
        EdFitFrom,       EdFitTo,          STxtCLamp1Aprox, BtnRunAprox,
        CBoxKoeffShow,   SG01AproxKoeff,   BtnCopyResults,  BtnDeriveQuantity};
    // Links the 16 widgets in 15 pairs. Each call places the second widget right after the first,
    // so the pairs must run from front to back; in another order a later call could pull a widget
    // out of a chain already made.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    return page;
}

// From top to bottom the page has the plot panel, the row of drawing buttons and the report row.
// Only the panel stretches in height. It is an empty frame here, with its size already set for the
// plot that goes into it.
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

    // The bands of a least-squares series, drawn with it: two choices in the menu of a button
    // at the end of the report row, where the page has room for them.
    BtnBands = Named(new QToolButton(page), "BtnBands");
    BtnBands->setText(QStringLiteral("Полосы 95 %"));
    BtnBands->setToolTip(QStringLiteral(
        "Полосы вокруг ряда метода наименьших квадратов; рисуются с рядом (аппроксимация, "
        "«Обновить аппроксимацию»)"));
    BtnBands->setPopupMode(QToolButton::InstantPopup);
    BtnBands->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // setMenu does not take ownership of the menu, so the button is made its parent and deletes
    // it.
    auto* bands = new QMenu(BtnBands);
    ActConfidenceBand = Named(bands->addAction(QStringLiteral("Доверительная полоса 95 %")),
                              "ActConfidenceBand");
    ActConfidenceBand->setToolTip(
        QStringLiteral("Где с вероятностью 95 % лежит истинная кривая"));
    ActPredictionBand = Named(bands->addAction(QStringLiteral("Полоса предсказания 95 %")),
                              "ActPredictionBand");
    ActPredictionBand->setToolTip(
        QStringLiteral("Где с вероятностью 95 % окажется новое измерение"));
    // The two actions are in no action group, so the bands switch independently: none, either or
    // both may be ticked.
    for (QAction* band : {ActConfidenceBand, ActPredictionBand}) band->setCheckable(true);
    // A QMenu does not show the tooltips of its actions by default, and the hints set above would
    // stay unseen.
    bands->setToolTipsVisible(true);
    BtnBands->setMenu(bands);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PanelFunction, 1);
    layout->addLayout(row);
    // The shared row must exist before the equation box is made, because the box goes into its
    // Fields widget and so shows and hides together with the titles. The other plot pages do not
    // set EquationBox, so code that handles all the report rows alike cannot count on it.
    ReportFunc = CreateReportRow(page, "Func");
    ReportFunc.EquationBox =
        Named(new QCheckBox(QStringLiteral("Уравнение в легенде"), ReportFunc.Fields),
              "ChBoxEquationFunc");
    ReportFunc.EquationBox->setToolTip(
        QStringLiteral("Уравнение ряда МНК с округленными коэффициентами и погрешностями под его "
                       "именем в легенде"));
    // layout() returns a plain QLayout, which has no addSpacing. The cast holds because
    // CreateReportRow gives Fields a QHBoxLayout; if that layout changes its type, this line must
    // change with it.
    static_cast<QHBoxLayout*>(ReportFunc.Fields->layout())->addSpacing(6);
    ReportFunc.Fields->layout()->addWidget(ReportFunc.EquationBox);
    QHBoxLayout* reportRow = ReportRowLayout(ReportFunc);
    reportRow->addSpacing(10);
    // The alignment keeps the button at its natural size and at the right end of its cell, also
    // while Fields is hidden and no longer takes up the spare width.
    reportRow->addWidget(BtnBands, 0, Qt::AlignRight);
    layout->addLayout(reportRow);
    return page;
}

QWidget* TFormMain::CreateSpectrPage() {
    TabSheetSpectr = Named(new QWidget(), "TabSheetSpectr");
    QWidget* page = TabSheetSpectr;
    PanelSpectr = MakePlotPanel(page, "PanelSpectr", PlotPanelWidth, PlotPanelHeight);
    CBoxSpectrSScript = Named(new QComboBox(page), "CBoxSpectrSScript");
    // Item 0 leaves the amplitudes without labels and item 1 labels them. The order matters to
    // code that goes by the index, as the call below does when it picks the starting choice.
    CBoxSpectrSScript->addItem(QStringLiteral("Не подписывать амплитуды спектра"));
    CBoxSpectrSScript->addItem(QStringLiteral("Подписать значения амплитуд"));
    CBoxSpectrSScript->setCurrentIndex(0);
    BtnSpecrtRefresh = MakeButton(page, "BtnSpecrtRefresh", QStringLiteral("Обновить спектр"));
    BtnSpectrClean = MakeButton(page, "BtnSpectrClean", QStringLiteral("Очистить спектр"));
    BtnSaveSpectrAsJPEG =
        MakeButton(page, "BtnSaveSpectrAsJPEG", QStringLiteral("Сохранить спектр как jpeg"));
    // This button has an icon and no text, so the tooltip is what explains it to the user.
    BitBtnExportSpectr = Named(new QToolButton(page), "BitBtnExportSpectr");
    BitBtnExportSpectr->setIcon(AppIcons::Icon(QStringLiteral("export-spectrum")));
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
    layout->addWidget(PanelSpectr, 1);
    layout->addLayout(row);
    ReportSpectr = CreateReportRow(page, "Spectr");
    layout->addLayout(ReportRowLayout(ReportSpectr));
    return page;
}

QWidget* TFormMain::CreateBasisPage() {
    TabSheetBasis = Named(new QWidget(), "TabSheetBasis");
    QWidget* page = TabSheetBasis;
    PanelBasis = MakePlotPanel(page, "PanelBasis", BasisPanelWidth, PlotPanelHeight);
    Label5 = MakeLabel(
        page, "Label5",
        QStringLiteral("Прорисовка аппроксимации с выбранным спектром (коэффициентами):"), true);
    // The local pointer keeps the TListView type for SetFitColWidths below; the other settings go
    // through the member.
    auto* basisList = Named(new Platform::TListView(page), "LViewBasis");
    LViewBasis = basisList;
    LViewBasis->setColumnCount(3);
    LViewBasis->setHeaderLabels({QStringLiteral(" n"), QStringLiteral("An"), QStringLiteral("Bn")});
    LViewBasis->setColumnWidth(0, 50);
    LViewBasis->setColumnWidth(1, 80);
    LViewBasis->setColumnWidth(2, 80);
    // Every coefficient shows whole; the columns that do not fit scroll sideways.
    basisList->SetFitColWidths(true);
    // Together with the next line this makes the tree a flat list, with no branch marks and no
    // rows that open.
    LViewBasis->setRootIsDecorated(false);
    LViewBasis->setItemsExpandable(false);
    // The view measures one row and uses its height for all, so the 4 pixels added by
    // TGridLinesDelegate apply throughout and long lists lay out faster. A row that needed a
    // different height would not get it.
    LViewBasis->setUniformRowHeights(true);
    LViewBasis->setAllColumnsShowFocus(true);
    // Rows stay in the order they are added and the columns stay n, An, Bn: sorting is off, and
    // the header can be neither clicked nor dragged.
    LViewBasis->setSortingEnabled(false);
    LViewBasis->header()->setSectionsClickable(false);
    LViewBasis->header()->setSectionsMovable(false);
    // This stops the editing of cell text alone. Tick boxes still answer, because the delegate
    // handles them by the item's flags and not by the edit triggers.
    LViewBasis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its delegate, so the list is passed as its parent to have it deleted
    // with the list.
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
    // Plot and list share the width 3 to 1, but the panel does not go below its minimum of 545
    // pixels.
    top->addWidget(PanelBasis, 3);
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
    layout->addLayout(top, 1);
    layout->addLayout(row);
    ReportBasis = CreateReportRow(page, "Basis");
    layout->addLayout(ReportRowLayout(ReportBasis));
    return page;
}

// The plainest of the plot pages: it has no colour swatch and no choice of labels, just the panel,
// one row of buttons and the shared report row.
QWidget* TFormMain::CreateResidPage() {
    TabSheetResid = Named(new QWidget(), "TabSheetResid");
    QWidget* page = TabSheetResid;
    PanelResid = MakePlotPanel(page, "PanelResid", PlotPanelWidth, PlotPanelHeight);
    BtnResidRefresh = MakeButton(page, "BtnResidRefresh", QStringLiteral("Обновить остатки"));
    BtnResidClean = MakeButton(page, "BtnResidClean", QStringLiteral("Очистить"));
    BtnSaveResid = MakeButton(page, "BtnSaveResid", QStringLiteral("Сохранить остатки как ..."));

    auto* row = new QHBoxLayout();
    row->addWidget(BtnResidRefresh);
    row->addStretch(1);
    row->addWidget(BtnResidClean);
    row->addWidget(BtnSaveResid);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PanelResid, 1);
    layout->addLayout(row);
    ReportResid = CreateReportRow(page, "Resid");
    layout->addLayout(ReportRowLayout(ReportResid));
    return page;
}

// Builds the controls that the four plot pages have in common. The struct is returned by value and
// holds plain pointers; the widgets themselves belong to the page. plotName is the ending of each
// object name, so it must differ from page to page, or a search by name could find the control of
// another plot.
ShowGraph01::TReportControls TFormMain::CreateReportRow(QWidget* page, const char* plotName) {
    // Joins the kind and the plot: "EdTitle" with "Func" gives "EdTitleFunc". The result is a
    // temporary whose constData() is valid until the end of the statement, long enough for Named
    // to copy it.
    const auto name = [plotName](const char* kind) {
        return QByteArray(kind) + QByteArray(plotName);
    };
    ShowGraph01::TReportControls controls;
    controls.LayoutBox = Named(new QCheckBox(QStringLiteral("Оформление для отчета"), page),
                               name("ChBoxReport").constData());
    controls.LayoutBox->setToolTip(QStringLiteral(
        "Рисунок для отчета: заголовок, подписи осей, круглые деления и легенда"));
    // One container for all the titles, so a single call shows or hides them together. The tick
    // box is a child of the page and not of this widget, and so stays in sight to bring them back.
    controls.Fields = Named(new QWidget(page), name("PanelReport").constData());
    controls.TitleBox = Named(new Platform::TLineEdit(controls.Fields), name("EdTitle").constData());
    controls.TitleBox->setToolTip(QStringLiteral("Заголовок рисунка: описание таблицы"));
    controls.XTitleBox =
        Named(new Platform::TLineEdit(controls.Fields), name("EdXTitle").constData());
    controls.XTitleBox->setToolTip(QStringLiteral("Подпись оси X"));
    controls.YTitleBox =
        Named(new Platform::TLineEdit(controls.Fields), name("EdYTitle").constData());
    controls.YTitleBox->setToolTip(QStringLiteral("Подпись оси Y"));

    auto* fields = new QHBoxLayout(controls.Fields);
    // The row around Fields already spaces it; margins of its own would make the report row taller
    // and set the boxes off from the tick box.
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Заголовок:"), controls.Fields));
    // The title and the two axis captions share the spare width 3 : 2 : 2, so of 700 pixels the
    // title gets about 300 and each axis about 200.
    fields->addWidget(controls.TitleBox, 3);
    fields->addSpacing(6);
    fields->addWidget(new QLabel(QStringLiteral("Ось X:"), controls.Fields));
    fields->addWidget(controls.XTitleBox, 2);
    fields->addSpacing(6);
    fields->addWidget(new QLabel(QStringLiteral("Ось Y:"), controls.Fields));
    fields->addWidget(controls.YTitleBox, 2);
    // Agrees with the tick box, which starts unticked. The two must be kept in step whenever the
    // box is set from code.
    controls.Fields->hide();
    return controls;
}

QWidget* TFormMain::CreateReportPage() {
    TabSheetReport = Named(new QWidget(), "TabSheetReport");
    QWidget* page = TabSheetReport;
    // The memo is not made read-only, so the user can type into the journal. Such text is what
    // FormCloseQuery asks about, through Report01, before the window closes.
    Memo1 = Named(new QPlainTextEdit(page), "Memo1");
    // Long lines run on to the right instead of breaking, so text set in columns keeps its shape.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With both bars always on, the visible area does not change its size as the journal grows.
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

// The panels are added with addWidget and not addPermanentWidget, so Qt hides them while the bar
// shows a temporary message, such as the status tip with a recent file's path, and brings them
// back afterwards.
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
    // The last panel takes the rest of the bar, and the two before it stay near the width of their
    // text, not below their minimum.
    bar->addWidget(StatusPanel2, 1);
}

}  // namespace Main
