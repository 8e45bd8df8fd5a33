// The main window: its pages, menus and status bar, the start-up bindings, and the routing of
// the editor, journal, About and Exit commands.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/About.h"
#include "app/Application.h"
#include "app/Main.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/GraphXYv02.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/RecentFiles.h"
#include "workspace/MainData.h"

namespace {

using TestSupport::Type;
using TestSupport::U;

// Commands are found by object name and triggered as a menu would do it; their effects are read
// from the workspace, the journal lines and the widgets. Boxes and file dialogs go through the
// platform script: a test queues the answer or file name before the command and then looks at what
// was recorded. Resetting the script between steps makes the recorded counts speak of the last
// step.
class MainWindowTest : public TestSupport::TWindowTest {
protected:
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    Platform::TStringGrid* PointGrid() const { return Find<Platform::TStringGrid>("SGEditor1"); }

    // Writes the points straight into the workspace and then redraws the grid, without going
    // through the editing commands. The y values count up from 10, so a point can be recognised
    // after it has moved: {3, 1, 2} gives (3; 10), (1; 11), (2; 12). A test that depends on the
    // sort flag calls CheckSortTabFun afterwards.
    static void SetTable(std::initializer_list<double> xs) {
        MainData::TabFun.clear();
        double y = 10.0;
        for (double x : xs) MainData::TabFun.push_back({x, y++});
        GridEditor01::TabFunToGrid();
    }
    // The arguments in table order, not sorted, so one comparison checks which points are there,
    // how many, and in what order.
    static std::vector<double> Xs() {
        std::vector<double> xs;
        for (const Common::TPointXY& p : MainData::TabFun) xs.push_back(p.X);
        return xs;
    }

    // The text of the only box shown since the script was last reset; empty when none or more.
    static QString OnlyMessage() {
        // Because several boxes give an empty string as well, comparing the result with an
        // expected text also fails when a second box was shown.
        const auto& shown = Platform::Script::Messages();
        return shown.size() == 1 ? shown[0].Text : QString();
    }
    // Whether "Выход (Exit)" asks first; the question is answered No and the window stays.
    // "Создать (New)", a changed table let go at the question.
    void NewTable() const {
        // The answer is queued only when the question is due, so that none is left waiting for
        // some later question.
        if (GridEditor01::IsTableChanged()) {
            Platform::Script::QueueAnswer(Platform::TMsgResult::DontSave);
        }
        Action("N2")->trigger();
    }

    // Triggers the exit with no answer queued. With unsaved work the box appears and the window
    // stays; otherwise the window closes and is shown again here, so that the test can go on. The
    // script is reset on both sides: before, so that older boxes are not counted, and after, so
    // that the caller does not find this one.
    bool AsksOnClose() const {
        Platform::Script::Reset();
        Action("N6")->trigger();
        const bool asked = !Platform::Script::Messages().empty();
        if (!form_->isVisible()) form_->show();
        Platform::Script::Reset();
        return asked;
    }

    // Takes grid coordinates, in which the fixed title row and index column count. The model
    // leaves them out, hence the subtraction: with one fixed row, grid row 1 is model row 0.
    void ClickCell(int col, int row) const {
        Platform::TStringGrid* grid = PointGrid();
        const QModelIndex at =
            grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
        const QPoint point = grid->visualRect(at).center();
        const QPoint global = grid->viewport()->mapToGlobal(point);
        // Item views take mouse input on their viewport, so the events go there and the position
        // is in viewport coordinates. The press lists the left button as held down, the release
        // lists none, as with a real click.
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
    }
};

// The state a window has before a command has run. Other tests lean on it, above all on the table
// of three points, the three journal lines and the method row 0.
TEST_F(MainWindowTest, StateRightAfterStart) {
    EXPECT_EQ(form_->size(), QSize(800, 600));
    EXPECT_TRUE(TestSupport::ShownTitle(form_.get()).endsWith(U("Табличная функция: NoName")));
    EXPECT_TRUE(TestSupport::ShownTitle(form_.get()).startsWith(U("Табликс")));

    auto* methods = Find<QComboBox>("CBoxAproxSelect");
    // Stops the test if the count differs, because the loop below indexes the selector table by
    // the same row numbers: row n of the box has to be row n of the table.
    ASSERT_EQ(methods->count(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(methods->itemText(row),
                  MainData::SelectorTable[static_cast<std::size_t>(row)].MethodName);
    }
    EXPECT_EQ(methods->currentIndex(), 0);
    EXPECT_EQ(MainData::SelectedMethod, 0);
    EXPECT_EQ(Find<QLineEdit>("EdAproxMaxInd")->text(), "5");

    auto* koeff = Find<Platform::TStringGrid>("SG01AproxKoeff");
    EXPECT_EQ(koeff->ColCount(), 6);
    EXPECT_EQ(koeff->RowCount(), 2);
    EXPECT_EQ(koeff->FixedCols(), 1);
    EXPECT_EQ(koeff->FixedRows(), 1);
    const char* headers[] = {" n", " An", " Bn", " Cn", " Pn", " ± σ"};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(koeff->Cell(col, 0), U(headers[col]));
        EXPECT_EQ(koeff->Cell(col, 1), "");
    }
    // The standard errors show only after a least-squares run.
    EXPECT_TRUE(koeff->ColHidden(5));

    const QStringList journal = Report01::JournalLines();
    // The opening block is a rule of 115 signs, the line saying that the journal was opened, and
    // one more line. Later tests count on these 3 lines as the length of a cleared journal.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0], QString(115, QLatin1Char('=')));
    EXPECT_TRUE(journal[1].startsWith(U("  ЖУРНАЛ ОТКРЫТ  ****  ")));
    // The text box has to show the same lines as the journal module holds, joined by line feeds
    // and with nothing after the last one.
    EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->toPlainText(), journal.join('\n'));

    EXPECT_EQ(Find<QLabel>("StatusPanel0")->text(), "");
    EXPECT_EQ(Find<QLabel>("StatusPanel1")->text(), U(" Сообщения:"));
    EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(), "");

    // The point grid: the initial table, with the window's column widths kept by the binding;
    // the index column is 50 wide or as wide as its caption needs.
    Platform::TStringGrid* grid = PointGrid();
    // One title row and three points. Column 1 holds X, so row 3 shows the argument of the third
    // point.
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cell(1, 3), "3");
    EXPECT_GE(grid->ColWidth(0), 50);
    EXPECT_GE(grid->ColWidth(0), grid->horizontalHeader()->fontMetrics().horizontalAdvance(
                                     GridEditor01::GridTitles[0]));
    EXPECT_EQ(grid->ColWidth(1), 99);
    EXPECT_EQ(grid->ColWidth(2), 111);
    EXPECT_EQ(Find<QLineEdit>("EdProjectDesc")->text(),
              U("НОВЫЙ ПУСТОЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ ФУНКЦИИ"));
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(MainData::LastMethodKind, 0);
    EXPECT_EQ(Find<QTabWidget>("PageControl1")->currentWidget(), Find<QWidget>("TabSheetEdit"));
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

// The workspace consists of variables outside the window, so they outlive it. The test spoils a
// number of them and checks that constructing a window puts them back.
TEST_F(MainWindowTest, ASecondWindowStartsFromTheDefaults) {
    SetTable({3, 2, 1, 0});
    GridEditor01::SetSortIndicator(u'U');
    MainData::TabFunFileName = "/data/probe.tf1";
    MainData::LastMethodKind = 2;
    MainData::LastFuncType = 101;
    MainData::Spectrum = {1.0};
    Find<QComboBox>("CBoxAproxSelect")->setCurrentIndex(3);

    // The new window is built first and the old one destroyed after that, when the pointer is
    // assigned. The row 3 chosen above therefore does not come back here, as it does in the
    // session test further down, where the old window is destroyed before the new one is made.
    form_ = std::make_unique<Main::TFormMain>();
    EXPECT_EQ(MainData::TabFun.size(), 3u);
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
    EXPECT_EQ(MainData::LastMethodKind, 0);
    EXPECT_EQ(MainData::LastFuncType, 0);
    EXPECT_TRUE(MainData::Spectrum.empty());
    EXPECT_EQ(MainData::SelectedMethod, 0);
    EXPECT_EQ(Report01::JournalLines().size(), 3);
    EXPECT_TRUE(TestSupport::ShownTitle(form_.get()).endsWith("NoName"));
}

// Checks the fixed texts and sizes of the widgets. The lookups go by object name, so renaming a
// widget in the window breaks this test and the others that use the name.
TEST_F(MainWindowTest, PagesCarryTheirCaptionsAndWidgets) {
    auto* pages = Find<QTabWidget>("PageControl1");
    const char* pageNames[] = {"TabSheetEdit",  "TabSheetSeries", "TabSheetSpectr",
                               "TabSheetBasis", "TabSheetResid",  "TabSheetReport"};
    const char* captions[] = {"Редактор ",       "График ряда  ", "Спектр ряда ",
                              "Анализ гармоник", "Остатки",       "Журнал "};
    // The two arrays above run in parallel, and the loop needs six pages: for an index out of
    // range the tab widget returns a null page, which would then be dereferenced.
    ASSERT_EQ(pages->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), pageNames[i]);
        EXPECT_EQ(pages->tabText(i), U(captions[i]));
        EXPECT_FALSE(pages->tabIcon(i).isNull());
    }
    EXPECT_EQ(pages->iconSize(), QSize(16, 16));

    struct TTextCase {
        const char* Name;
        const char* Text;
    };
    const TTextCase labels[] = {
        {"LabelNeedSortFlag", "Возможно необходима сортировка по Х"},
        {"Label1",
         "Выбор метода аппроксимации и функций Un ряда: F ( X ) = U0 ( X ) + U1 ( X ) + "
         ".... + Un ( X )"},
        {"Label6", "Необходимый индекс ( степень ) ряда: "},
        {"Label7", "Цвет графика: "},
        {"Label4", "Выполнено определение коэффициентов при функциях ряда, имеющих вид:"},
        {"Label3", "Коэффициенты для функций ряда:"},
        {"Label2", "Интегральная относительная ошибка аппроксимации в (%)"},
        {"Label5", "Прорисовка аппроксимации с выбранным спектром (коэффициентами):"},
    };
    for (const TTextCase& c : labels) {
        // A widget that is not found is skipped, so that the remaining rows of the table are still
        // checked.
        if (auto* label = Find<QLabel>(c.Name)) {
            EXPECT_EQ(label->text(), U(c.Text)) << c.Name;
        }
    }
    const TTextCase buttons[] = {
        {"BtnRunAprox", "Аппроксимировать"},
        {"BtnShowTFunc", "Исходные точки"},
        {"BtnShowAprox", "Обновить аппроксимацию"},
        {"BtnGraphClean", "Очистить"},
        {"BtnSaveFuncAsJPEG", "Сохранить как jpeg"},
        {"BtnSpecrtRefresh", "Обновить спектр"},
        {"BtnSpectrClean", "Очистить спектр"},
        {"BtnSaveSpectrAsJPEG", "Сохранить спектр как jpeg"},
        {"BtnShowAllPoint", "Все точки"},
        {"BtnShowBasis", "Выбр. коэфф."},
        {"BtnShowAllBasis", "Все коэфф."},
        {"BtnBasisClean", "Очистить"},
        {"BtnSaveBasisAsJPEG", "Сохранить графики как jpeg"},
        {"BtnReportClean", "Очистить журнал"},
        {"BtnSaveReportAsTxt", "Сохранить журнал как Txt"},
    };
    for (const TTextCase& c : buttons) {
        if (auto* button = Find<QPushButton>(c.Name)) {
            EXPECT_EQ(button->text(), U(c.Text)) << c.Name;
        }
    }
    const TTextCase hints[] = {
        {"STxtCLamp1Aprox", "Выбор цвета аппроксимирующего ряда "},
        {"STxtCLamp2Aprox", "Выбор цвета аппроксимирующего ряда "},
        {"STxtLampBasis", "Выбор цвета аппроксимирующего ряда "},
        {"STxtCLampTFunc", "Выбор цвета табличной функции"},
    };
    for (const TTextCase& c : hints) {
        auto* swatch = Find<Platform::TStaticText>(c.Name);
        // Goes on with the next swatch when this one is missing, instead of dereferencing a null
        // pointer.
        if (swatch == nullptr) continue;
        EXPECT_EQ(swatch->toolTip(), U(c.Text)) << c.Name;
        EXPECT_EQ(swatch->size(), QSize(16, 16)) << c.Name;
        EXPECT_EQ(swatch->frameShadow(), QFrame::Sunken) << c.Name;
    }
    auto* indicator = Find<Platform::TStaticText>("STextNeedSort");
    EXPECT_EQ(indicator->size(), QSize(16, 16));
    // At the start the sort indicator has no colour of its own. It gets one once the order of the
    // table has been judged: the button-face colour when in order, yellow when not.
    EXPECT_FALSE(indicator->HasColor());
    for (const char* name : {"STxtTermSeries", "STxtRelativError"})
        Find<Platform::TStaticText>(name);

    auto* exportButton = Find<QToolButton>("BitBtnExportSpectr");
    EXPECT_EQ(exportButton->toolTip(),
              U("Экспорт спектра Фурье в текстовый файл ( для системы Ортис )"));
    EXPECT_FALSE(exportButton->icon().isNull());

    auto* amplitudes = Find<QComboBox>("CBoxSpectrSScript");
    ASSERT_EQ(amplitudes->count(), 2);
    EXPECT_EQ(amplitudes->itemText(0), U("Не подписывать амплитуды спектра"));
    EXPECT_EQ(amplitudes->itemText(1), U("Подписать значения амплитуд"));
    EXPECT_EQ(amplitudes->currentIndex(), 0);
    Find<QComboBox>("CBoxFuncSScript");

    auto* basis = Find<QTreeWidget>("LViewBasis");
    ASSERT_EQ(basis->columnCount(), 3);
    EXPECT_EQ(basis->headerItem()->text(0), " n");
    EXPECT_EQ(basis->headerItem()->text(1), "An");
    EXPECT_EQ(basis->headerItem()->text(2), "Bn");
    EXPECT_EQ(basis->columnWidth(0), 50);
    EXPECT_EQ(basis->columnWidth(1), 80);
    EXPECT_EQ(basis->columnWidth(2), 80);
    EXPECT_FALSE(basis->rootIsDecorated());
    // The list must not sort itself, so its items stay in the order in which they were added.
    EXPECT_FALSE(basis->isSortingEnabled());

    auto* memo = Find<QPlainTextEdit>("Memo1");
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The journal stays editable because users type their own conclusions into it, which the
    // closing tests below count as work that can be lost.
    EXPECT_FALSE(memo->isReadOnly());

    // The plot panels are large, and sized before the plots are placed on them.
    for (const char* name : {"PanelFunction", "PanelSpectr", "PanelBasis"}) {
        auto* panel = Find<QFrame>(name);
        EXPECT_GE(panel->width(), 500) << name;
        EXPECT_GE(panel->height(), 400) << name;
    }
    // The two dialogs differ in this flag: one asks for a name to save under, the other for a file
    // to open.
    EXPECT_TRUE(form_->SaveDialog1.SaveMode);
    EXPECT_FALSE(form_->OpenDialog1.SaveMode);
}

// One table of items serves two checks: the properties of each action, and the order of the
// actions in their menu.
TEST_F(MainWindowTest, MenusInOrderWithShortcutsAndIcons) {
    RecentFiles::Clear();  // tables of other tests would stand in "Файлы"
    QStringList titles;
    for (QAction* menu : form_->menuBar()->actions()) titles.append(menu->text());
    EXPECT_EQ(titles, QStringList({U("Файлы"), U("Редактирование"), U("Операции"), U("Помощь")}));

    struct TItem {
        const char* Menu;
        const char* Name;
        const char* Text;
        const char* Shortcut;
    };
    // The order of the rows matters: within one menu they stand as the menu shows them. An item in
    // both the editing menu and the pop-up menu has two rows with the same name, and both lookups
    // by that name must give an action with the same text and shortcut.
    const TItem items[] = {
        {"MenuFiles", "N2", "Создать (New)", "Ctrl+N"},
        {"MenuFiles", "N3", "Загрузить (Open)", "Ctrl+O"},
        {"MenuFiles", "N35", "Импортировать", "Ctrl+I"},
        {"MenuFiles", "N4", "Сохранить (Save)", "Ctrl+S"},
        {"MenuFiles", "N5", "Сохранить как ...", "Ctrl+Shift+S"},
        {"MenuFiles", "N6", "Выход (Exit)", "Ctrl+Q"},
        {"MenuEdit", "N39", "Отменить", "Ctrl+Z"},
        {"MenuEdit", "N40", "Повторить", "Ctrl+Y"},
        {"MenuEdit", "N9", "Добавить точку в начало", "Ctrl+B"},
        {"MenuEdit", "N10", "Добавить точку в конец", "Ctrl+E"},
        {"MenuEdit", "N14", "Дублировать текущую точку", "Ctrl+M"},
        {"MenuEdit", "N17", "Удалить точку", "Ctrl+D"},
        {"MenuEdit", "ExcludePoints", "Исключить из расчета", "Ctrl+Shift+E"},
        {"MenuEdit", "IncludePoints", "Вернуть в расчет", "Ctrl+Shift+R"},
        {"MenuEdit", "N15", "Сортировать точки по Х", ""},
        {"MenuOperations", "N31", "Аппроксимировать", "F9"},
        {"MenuOperations", "ExploreIndex", "Подбор индекса", "Ctrl+F9"},
        {"MenuOperations", "DeriveQuantity", "Производная величина...", ""},
        {"MenuCopyResults", "CopyResultsText", "Текст", ""},
        {"MenuCopyResults", "CopyResultsCsv", "CSV", ""},
        {"MenuCopyResults", "CopyResultsLatex", "LaTeX", ""},
        {"MenuCopyResults", "CopyResultsMarkdown", "Markdown", ""},
        {"MenuGraphs", "N21", "Очистить графики", ""},
        {"MenuGraphs", "N22", "Обновить график табличной функции", ""},
        {"MenuGraphs", "N25", "Обновить график аппроксимации", ""},
        {"MenuGraphs", "N32", "Сохранить графики в jpeg - файл", ""},
        {"MenuSpectra", "N23", "Очистить спектры", ""},
        {"MenuSpectra", "N24", "Обновить спектр", ""},
        {"MenuSpectra", "N33", "Сохранить спектры в jpeg - файл", ""},
        {"MenuResiduals", "ResidRefresh", "Обновить остатки", ""},
        {"MenuResiduals", "ResidClean", "Очистить остатки", ""},
        {"MenuResiduals", "SaveResid", "Сохранить остатки как ...", ""},
        {"MenuJournal", "N27", "Очистить журнал", ""},
        {"MenuJournal", "N34", "Сохранить журнал в txt - файл", ""},
        {"MenuHelp", "N41", "Руководство", "F1"},
        {"MenuHelp", "N30", "О программе", ""},
        // The grid's pop-up menu holds the editing menu's own actions.
        {"PopupMenuSGEditor", "N39", "Отменить", "Ctrl+Z"},
        {"PopupMenuSGEditor", "N40", "Повторить", "Ctrl+Y"},
        {"PopupMenuSGEditor", "N9", "Добавить точку в начало", "Ctrl+B"},
        {"PopupMenuSGEditor", "N10", "Добавить точку в конец", "Ctrl+E"},
        {"PopupMenuSGEditor", "N14", "Дублировать текущую точку", "Ctrl+M"},
        {"PopupMenuSGEditor", "N17", "Удалить точку", "Ctrl+D"},
        {"PopupMenuSGEditor", "ExcludePoints", "Исключить из расчета", "Ctrl+Shift+E"},
        {"PopupMenuSGEditor", "IncludePoints", "Вернуть в расчет", "Ctrl+Shift+R"},
        {"PopupMenuSGEditor", "N15", "Сортировать точки по Х", ""},
        {"PopupMenuSGEditor", "N36", "Копировать", "Ctrl+C"},
        {"PopupMenuSGEditor", "N37", "Вставить", "Ctrl+V"},
        {"PopupMenuKoeff", "N38", "Копировать", "Ctrl+C"},
    };
    // The map sorts the menus by name, which does not matter here; the list kept for a menu holds
    // its items in the order of the table.
    QMap<QString, QStringList> order;
    for (const TItem& item : items) {
        QAction* action = Action(item.Name);
        if (action == nullptr) continue;
        EXPECT_EQ(action->text(), U(item.Text)) << item.Name;
        // An empty string makes an empty key sequence, so for items without a shortcut this checks
        // that they have none.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.Shortcut)))
            << item.Name;
        EXPECT_FALSE(action->icon().isNull()) << item.Name;
        order[item.Menu].append(item.Name);
    }
    // Each menu holds its items in this order; the five submenus sit in "Операции".
    for (auto it = order.cbegin(); it != order.cend(); ++it) {
        auto* menu = Find<QMenu>(it.key().toLatin1().constData());
        QStringList names;
        for (QAction* action : menu->actions()) {
            // Separators and submenus have no row in the table. Left in, they would make the two
            // lists differ, so the submenus are checked on their own below.
            if (!action->isSeparator() && action->menu() == nullptr)
                names.append(action->objectName());
        }
        EXPECT_EQ(names, it.value()) << it.key().toStdString();
    }
    QStringList submenus;
    for (QAction* action : Find<QMenu>("MenuOperations")->actions()) {
        if (action->menu() != nullptr) submenus.append(action->text());
    }
    EXPECT_EQ(submenus, QStringList({U("Копировать результаты как"), U("Графики"), U("Спектры"),
                                     U("Остатки"), U("Журнал")}));
}

// The event goes to the viewport, where a right click in the grid would arrive. The call has to
// return with the menu still open, so the menu must be shown without waiting for a choice.
TEST_F(MainWindowTest, TheGridsContextMenuIsItsPopupMenu) {
    auto* popup = Find<QMenu>("PopupMenuSGEditor");
    const QPoint at(20, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, PointGrid()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(PointGrid()->viewport(), &event);
    EXPECT_TRUE(popup->isVisible());
    popup->close();
}

TEST_F(MainWindowTest, EditingCommandsActOnTheCurrentRow) {
    SetTable({0, 1, 2, 3, 4, 5});
    // Grid row 5 is point 4, since row 0 holds the titles. The point with X = 4 goes, and the
    // journal names it by its argument.
    PointGrid()->SetCurrentCell(1, 5);
    Action("N17")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 1, 2, 3, 5}));
    EXPECT_EQ(Report01::JournalLines().constLast(), U("Удалена точка с аргументом X = 4"));

    PointGrid()->SetCurrentCell(2, 2);
    // The current row 2 is now the point with X = 1, and its copy goes in beside it.
    Action("N14")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 1, 1, 2, 3, 5}));
    Action("N9")->trigger();
    Action("N10")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 0, 1, 1, 2, 3, 5, 0}));
    // Six points, one added at either end, make eight; the title row is the ninth.
    EXPECT_EQ(PointGrid()->RowCount(), 9);
    // The points added at the ends both have X = 0. The last one stands after 5, so the table is
    // out of order until it is sorted.
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    Action("N15")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 0, 0, 1, 1, 2, 3, 5}));
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(),
              U(" ТАБЛИЧНАЯ ФУНКЦИЯ ОТСОРТИРОВАНА ПО ВОЗРАСТАНИЮ АРГУМЕНТА"));
}

// "Удалить точку" with several rows selected deletes all their points as one step, which one
// undo gives back; a selection that would leave fewer than three points deletes nothing.
TEST_F(MainWindowTest, DeletingSelectedRowsIsOneStep) {
    // Seven points with y from 10 to 16, so the point with X = 5 has y = 15.
    SetTable({0, 1, 2, 3, 4, 5, 6});
    // Rows of points 1 and 2, then with Ctrl that of point 5.
    QItemSelectionModel* selection = PointGrid()->selectionModel();
    PointGrid()->SelectRows(2, 3);
    // The model does not count the title row, so its row 5 is point 5, whereas SelectRows(2, 3)
    // above takes grid rows and means points 1 and 2. The Select flag adds to the selection
    // without clearing it.
    selection->select(PointGrid()->model()->index(5, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Action("N17")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 3, 4, 6}));
    EXPECT_EQ(Report01::JournalLines().constLast(), U("Удалены выделенные точки в количестве = 3"));
    EXPECT_EQ(PointGrid()->Row(), 2);  // where the first deleted point was
    EXPECT_EQ(Action("N39")->text(), U("Отменить удаление точек"));
    Action("N39")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(MainData::TabFun[5].Y, 15.0);  // each point back with its Y
    Action("N40")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 3, 4, 6}));

    // Two of four selected: three would be too few.
    PointGrid()->SelectRows(1, 2);
    Action("N17")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0, 3, 4, 6}));
    EXPECT_EQ(Report01::JournalLines().constLast(),
              U("ОТМЕНА УДАЛЕНИЯ ТОЧЕК. После удаления в таблице осталось бы меньше трех точек"));
    EXPECT_EQ(Action("N39")->text(), U("Отменить удаление точек"));
}

// The point added at the beginning (Ctrl+B) or at the end (Ctrl+E) becomes the current one.
TEST_F(MainWindowTest, APointAddedAtEitherEndBecomesTheCurrentOne) {
    SetTable({1, 2, 3, 4});
    // Shortcuts are delivered to the active window, so the window is made active before keys are
    // sent.
    QApplication::setActiveWindow(form_.get());
    PointGrid()->setFocus();
    PointGrid()->SetCurrentCell(2, 3);
    QTest::keyClick(PointGrid(), Qt::Key_E, Qt::ControlModifier);
    // The fifth point is in grid row 5. The column stays at 2, so the user can go on typing in the
    // same column.
    EXPECT_EQ(PointGrid()->Row(), 5);
    EXPECT_EQ(PointGrid()->Col(), 2);
    QTest::keyClick(PointGrid(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(PointGrid()->Row(), 1);
    EXPECT_EQ(Xs(), std::vector<double>({0, 1, 2, 3, 4, 0}));
}

// One action for each command: a key runs it once, from the menu or the grid's pop-up menu.
TEST_F(MainWindowTest, EachKeyRunsItsCommandOnce) {
    SetTable({5, 4, 3, 2, 1});
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    PointGrid()->setFocus();
    PointGrid()->SetCurrentCell(1, 2);
    // Row 2 is point 1, with X = 4. After the deletion the row stays where it is and holds X = 3,
    // which is the point the next key doubles.
    QTest::keyClick(PointGrid(), Qt::Key_D, Qt::ControlModifier);  // point 1 goes
    EXPECT_EQ(Xs(), std::vector<double>({5, 3, 2, 1}));
    QTest::keyClick(PointGrid(), Qt::Key_M, Qt::ControlModifier);  // point 1 doubled
    EXPECT_EQ(Xs(), std::vector<double>({5, 3, 3, 2, 1}));
    QTest::keyClick(PointGrid(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(PointGrid(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Xs(), std::vector<double>({0, 5, 3, 3, 2, 1, 0}));
}

// The keys of the file commands and of the run act from the grid, the text boxes and the
// journal alike, each running its command once.
TEST_F(MainWindowTest, FileAndRunKeysActWhereverTheFocusIs) {
    const std::pair<QKeySequence, const char*> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), "N2"},
        {QKeySequence(Qt::CTRL | Qt::Key_O), "N3"},
        {QKeySequence(Qt::CTRL | Qt::Key_I), "N35"},
        {QKeySequence(Qt::CTRL | Qt::Key_S), "N4"},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "N5"},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), "N6"},
        {QKeySequence(Qt::Key_F9), "N31"},
        {QKeySequence(Qt::CTRL | Qt::Key_F9), "ExploreIndex"},
    };
    auto* pages = Find<QTabWidget>("PageControl1");
    const std::pair<int, QWidget*> places[] = {
        {0, PointGrid()},
        {0, Find<QLineEdit>("EdProjectDesc")},
        {0, Find<Platform::TStringGrid>("SG01AproxKoeff")},
        {4, Find<QPlainTextEdit>("Memo1")},
    };
    for (const auto& [page, widget] : places) {
        for (const auto& [key, command] : keys) {
            SCOPED_TRACE(widget->objectName().toStdString() + " " + command);
            // The exit key closes the window when there is nothing to ask about, so it is shown
            // again before the next key.
            if (!form_->isVisible()) form_->show();
            QApplication::setActiveWindow(form_.get());
            pages->setCurrentIndex(page);
            widget->setFocus();
            // The counter belongs to one pass of the loop. The connection refers to it, so it is
            // cut before the counter goes out of scope.
            int runs = 0;
            const auto counted =
                QObject::connect(Action(command), &QAction::triggered, [&] { ++runs; });
            QTest::keySequence(widget, key);
            QObject::disconnect(counted);
            EXPECT_EQ(runs, 1);
        }
    }
}

// Each button runs the command of its menu item, or the command only it runs.
TEST_F(MainWindowTest, ButtonsRunTheirCommands) {
    const std::pair<const char*, const char*> bound[] = {
        {"BtnRunAprox", "N31"},
        {"BtnShowTFunc", "N22"},
        {"BtnShowAprox", "N25"},
        {"BtnGraphClean", "N21"},
        {"BtnSaveFuncAsJPEG", "N32"},
        {"BtnSpecrtRefresh", "N24"},
        {"BtnSpectrClean", "N23"},
        {"BtnSaveSpectrAsJPEG", "N33"},
        {"BtnReportClean", "N27"},
        {"BtnSaveReportAsTxt", "N34"},
        {"BitBtnExportSpectr", "ExportSpectr"},
        {"BtnShowAllPoint", "ShowAllPoint"},
        {"BtnShowBasis", "ShowBasis"},
        {"BtnShowAllBasis", "ShowAllBasis"},
        {"BtnBasisClean", "BasisClean"},
        {"BtnSaveBasisAsJPEG", "SaveBasisAsJPEG"},
    };
    for (const auto& [button, command] : bound) {
        SCOPED_TRACE(button);
        QAction* action = Action(command);
        // Looked up by the common base class, because the export button is a tool button and the
        // others are push buttons.
        auto* widget = Find<QAbstractButton>(button);
        if (action == nullptr || widget == nullptr) continue;
        int runs = 0;
        const auto counted = QObject::connect(action, &QAction::triggered, [&] { ++runs; });
        widget->click();
        QObject::disconnect(counted);
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(MainWindowTest, TypedTextGoesThroughTheCellCheck) {
    // Column 2 is Y and row 2 is point 1. The decimal comma is read as a point, so "-1,5" is
    // stored as -1.5.
    PointGrid()->TypeIntoCell(2, 2, "-1,5", true);
    EXPECT_EQ(MainData::TabFun[1].Y, -1.5);
    // The last argument is false, so the edit is not finished from here; the letter is refused
    // while it is being typed, with one box, and the old text returns to the cell.
    PointGrid()->TypeIntoCell(1, 3, "q", false);
    EXPECT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(PointGrid()->Cell(1, 3), "3");
}

TEST_F(MainWindowTest, AClickIntoTheGridShowsThePointIndex) {
    SetTable({1, 2, 3, 4});
    PointGrid()->SetCurrentCell(1, 3);
    auto* panel = Find<QLabel>("StatusPanel0");
    // The status bar counts points from 0 while grid row 0 holds the titles: row 3 is index 2.
    EXPECT_EQ(panel->text(), " Ind = 2");
    // The click is a real pair of mouse events, so this covers the way from the mouse to the
    // current cell to the status bar, not just a cell set from code.
    ClickCell(2, 1);
    EXPECT_EQ(PointGrid()->Row(), 1);
    EXPECT_EQ(panel->text(), " Ind = 0");
    ClickCell(1, 4);
    EXPECT_EQ(panel->text(), " Ind = 3");
}

// A new table is in order, whatever the table before it; undo and redo give each its own flag.
TEST_F(MainWindowTest, NewTableFromTheFileMenuIsInOrder) {
    SetTable({3, 1, 2});
    // The table was written past the editor, so the order is checked explicitly. The flag must be
    // 1 here, or the checks below that it returns to 0 would prove nothing.
    GridEditor01::CheckSortTabFun();
    ASSERT_EQ(MainData::NeedSortFlag, 1);
    Find<QLineEdit>("EdProjectDesc")->setText("old");
    // No answer is queued, so the command has to go through without asking about the table it
    // replaces.
    Action("N2")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({1, 2, 3}));
    EXPECT_EQ(PointGrid()->RowCount(), 4);
    EXPECT_EQ(Find<QLineEdit>("EdProjectDesc")->text(),
              U("НОВЫЙ ПУСТОЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ ФУНКЦИИ"));
    auto* indicator = Find<Platform::TStaticText>("STextNeedSort");
    EXPECT_EQ(indicator->Color(), Common::clBtnFace);
    EXPECT_EQ(MainData::NeedSortFlag, 0);

    // Undo brings back the points together with the state of their order: the flag is 1 again and
    // the indicator yellow. Redo turns both back.
    Action("N39")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({3, 1, 2}));
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    EXPECT_EQ(indicator->Color(), Common::RGBColor(255, 255, 0));
    Action("N40")->trigger();
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    EXPECT_EQ(indicator->Color(), Common::clBtnFace);
}

// Points pasted into the table "Создать" made replace its three points; into any other table,
// or once something was done to the new one, they go in among the points.
TEST_F(MainWindowTest, PastingIntoTheUntouchedNewTableReplacesItsPoints) {
    // Four points, one a line, with a tab between X and Y and with decimal commas.
    Platform::SetClipboardText(QStringLiteral("0,5\t1\n1,5\t2\n2,5\t3\n3,5\t4\n"));
    Action("N2")->trigger();
    Action("N37")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({0.5, 1.5, 2.5, 3.5}));
    EXPECT_EQ(MainData::TabFun[3].Y, 4.0);
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    // Four points and the title row: the three points of the new table are gone.
    EXPECT_EQ(PointGrid()->RowCount(), 5);
    EXPECT_TRUE(Report01::JournalLines().contains(
        U("Вставленные точки заменили три точки новой таблицы.")));
    // One step to undo, back to the new table.
    Action("N39")->trigger();
    EXPECT_EQ(Xs(), std::vector<double>({1, 2, 3}));

    // A new table with a point typed over is no longer untouched: the paste goes in after the
    // current point.
    Action("N2")->trigger();
    PointGrid()->SetCurrentCell(1, 1);
    // This call stores the value without an editor being open, so the mark that the table has
    // changed is set by hand on the next line.
    GridEditor01::VerifyCellText(PointGrid(), 2, 1, QStringLiteral("7"));
    GridEditor01::SetTableChanged(true);
    Action("N37")->trigger();
    // The current point is the first one, so the four pasted points stand between it and the other
    // two. The paste does not sort them in.
    EXPECT_EQ(Xs(), std::vector<double>({1, 0.5, 1.5, 2.5, 3.5, 2, 3}));
    // Fewer than three points never replace the table.
    GridEditor01::SetTableChanged(false);
    Action("N2")->trigger();
    Platform::SetClipboardText(QStringLiteral("9\t9\n"));
    Action("N37")->trigger();
    // The single pasted point joins the three of the new table.
    EXPECT_EQ(MainData::TabFun.size(), 4u);
}

// F1 and "Помощь" → "Руководство" open the Russian user's guide that comes with the program, in
// a window beside the main one.
TEST_F(MainWindowTest, F1OpensTheUsersGuide) {
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    QTest::keyClick(PointGrid(), Qt::Key_F1);
    auto* guide = form_->findChild<QDialog*>(QStringLiteral("GuideWindow"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    // The window is a child of the main window and is found by name among its children.
    EXPECT_FALSE(guide->isModal());
    const QString text = guide->findChild<QTextBrowser*>(QStringLiteral("GuideText"))->toPlainText();
    for (const char* words : {"Табликс: руководство пользователя", "Импорт текстового файла",
                              "Результаты получены для прежней таблицы", "man tablix"}) {
        EXPECT_TRUE(text.contains(U(words))) << words;
    }
    guide->close();
    // Closing the guide hides it and does not delete it: the same pointer is used again here, and
    // the count of 1 below shows that the second command reopened the window instead of making
    // another.
    Action("N41")->trigger();
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(form_->findChildren<QDialog*>(QStringLiteral("GuideWindow")).size(), 1);
}

// The window's size, place and maximised state, the method row and the index come back in the
// next session; a first session starts at 800 x 600, which is also the least size.
TEST_F(MainWindowTest, TheNextSessionStartsAsTheLastOneEnded) {
    EXPECT_EQ(form_->size(), QSize(800, 600));
    EXPECT_EQ(form_->minimumSize(), QSize(800, 600));
    form_->resize(1000, 700);
    Find<QComboBox>("CBoxAproxSelect")->setCurrentIndex(3);
    Find<QLineEdit>("EdAproxMaxInd")->setText(QStringLiteral("7"));
    // The old window has to be gone before the new one is built, because the new one is to start
    // from what the old one left behind. Assigning the new window directly would build it first.
    form_.reset();
    form_ = std::make_unique<Main::TFormMain>();
    form_->show();
    EXPECT_EQ(form_->size(), QSize(1000, 700));
    EXPECT_EQ(Find<QComboBox>("CBoxAproxSelect")->currentIndex(), 3);
    // The combo box and the workspace are checked separately, since restoring the row on screen
    // must also set the method a run will use.
    EXPECT_EQ(MainData::SelectedMethod, 3);
    EXPECT_EQ(Find<QLineEdit>("EdAproxMaxInd")->text(), QStringLiteral("7"));

    form_->showMaximized();
    form_.reset();
    form_ = std::make_unique<Main::TFormMain>();
    // The state is checked without showing the window, so it has to be restored by the constructor
    // already.
    EXPECT_TRUE(form_->windowState() & Qt::WindowMaximized);
}

// The plot panels grow with the window, and each plot's picture with its panel.
TEST_F(MainWindowTest, ThePlotsGrowAndShrinkWithTheWindow) {
    auto* panel = Find<QFrame>("PanelFunction");
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheetSeries"));
    const QSize start = panel->size();
    EXPECT_GE(start.width(), 763);
    EXPECT_GE(start.height(), 449);
    form_->resize(1270, 990);
    // Layouts are brought up to date through posted events, so the new sizes can be read once
    // these have been handled.
    QApplication::processEvents();
    const QSize large = panel->size();
    // The window grew from 800 to 1270, which is 470, and from 600 to 990, which is 390. The panel
    // must take up the whole difference.
    EXPECT_EQ(large.width() - start.width(), 470);
    EXPECT_EQ(large.height() - start.height(), 390);
    // The picture is smaller than its panel by a fixed 12 pixels across and 32 down, whatever the
    // size of the window.
    EXPECT_EQ(ShowGraph01::GraphFunc->PictureSize(), large - QSize(12, 32));
    form_->resize(800, 600);
    QApplication::processEvents();
    // Shrinking needs its own check: a plot that insisted on the size of its picture could let the
    // panel grow but hold it open on the way back.
    EXPECT_EQ(panel->size(), start);
    EXPECT_EQ(ShowGraph01::GraphFunc->PictureSize(), start - QSize(12, 32));
}

TEST_F(MainWindowTest, JournalCommandsClearAndSave) {
    auto* memo = Find<QPlainTextEdit>("Memo1");
    memo->appendPlainText("my conclusions");
    Action("N27")->trigger();
    // Clearing starts the journal afresh, so its three opening lines are there again and the typed
    // text is gone. The menu item and the button are both tried.
    EXPECT_EQ(Report01::JournalLines().size(), 3);
    memo->appendPlainText("again");
    Find<QPushButton>("BtnReportClean")->click();
    EXPECT_EQ(Report01::JournalLines().size(), 3);

    // The table saved first leaves its name in the shared dialog; the journal's dialog proposes
    // a journal's name instead, and its own name once the journal was saved.
    Platform::Script::QueueFileName(TempPath("table.tf1"));
    Action("N5")->trigger();
    // Drops the record of the table's dialog, so that the count of dialogs below covers the two
    // journal saves.
    Platform::Script::Reset();
    // The name has no extension, and ".txt" is added to it. The second name below ends in ".TXT"
    // and is kept as it is, so the extension is recognised in either case.
    const QString first = TempPath("journal");
    Platform::Script::QueueFileName(first);
    Action("N34")->trigger();
    EXPECT_TRUE(Platform::FileExists(first + ".txt"));
    const QString second = TempPath("second.TXT");
    Platform::Script::QueueFileName(second);
    Find<QPushButton>("BtnSaveReportAsTxt")->click();
    EXPECT_TRUE(Platform::FileExists(second));
    ASSERT_EQ(Platform::Script::FileDialogs().size(), 2u);
    EXPECT_TRUE(Platform::Script::FileDialogs()[0].SaveMode);
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, U("Сохранить журнал как ..."));
    EXPECT_EQ(Platform::Script::FileDialogs()[0].ProposedName,
              U("Журнал ") + QDate::currentDate().toString("yyyy-MM-dd") + ".txt");
    // The second proposal is the name of the first save, extension included and without the
    // folder.
    EXPECT_EQ(Platform::Script::FileDialogs()[1].ProposedName, "journal.txt");
}

TEST_F(MainWindowTest, AFailedJournalSaveIsShownByTheGeneralErrorReport) {
    // The folder does not exist, so the file cannot be created. One error box must appear, and the
    // journal must keep its three lines, without a block that reports a save.
    Platform::Script::QueueFileName(TempPath("no-such-folder/journal.txt"));
    Action("N34")->trigger();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(Report01::JournalLines().size(), 3);
}

TEST_F(MainWindowTest, AboutBoxShowsTheProductAndVersionAndClosesWithOk) {
    QString title, product, version, authors, comments;
    QSize size;
    bool okIsDefault = false;
    // The box is modal, so the command does not return until it is closed. The hook therefore runs
    // while the box is up, copies its texts into the locals above and presses OK itself; without
    // that press the box would stay open.
    Platform::Script::SetFormHook([&](QDialog& form) {
        title = form.windowTitle();
        size = form.size();
        product = form.findChild<QLabel*>("ProductName")->text();
        version = form.findChild<QLabel*>("Version")->text();
        authors = form.findChild<QLabel*>("Copyright")->text();
        comments = form.findChild<QLabel*>("Comments")->text();
        EXPECT_TRUE(form.findChild<QLabel*>("ProductName")->font().bold());
        EXPECT_FALSE(form.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
        auto* ok = form.findChild<QPushButton*>("OKButton");
        okIsDefault = ok->isDefault();
        ok->click();
    });
    Action("N30")->trigger();

    ASSERT_EQ(Platform::Script::Forms().size(), 1u);
    EXPECT_EQ(Platform::Script::Forms()[0].Name, "AboutBox");
    EXPECT_EQ(title, U("О ПРОГРАММЕ"));
    EXPECT_EQ(size, QSize(299, 254));
    EXPECT_EQ(product, U("Табликс таблично заданных функций"));
    EXPECT_EQ(version, U("Версия :  v.2.06. 18.10.2012"));
    EXPECT_FALSE(authors.isEmpty());
    EXPECT_FALSE(comments.isEmpty());
    EXPECT_TRUE(okIsDefault);
    // The box still exists after closing, so its result can be read. Accepted shows that it was
    // closed by OK and not by being dismissed.
    EXPECT_EQ(About::AboutBox->result(), QDialog::Accepted);
    EXPECT_FALSE(About::AboutBox->isVisible());
}

// Building blocks of the closing question. What would be lost comes first, table before journal,
// and the question itself comes last, the parts joined by line breaks.
const QString TableUnsaved =
    QStringLiteral("ТАБЛИЧНАЯ ФУНКЦИЯ ИЗМЕНЕНА И НЕ СОХРАНЕНА\r\nТабличная функция: NoName");
const QString JournalUnsaved = QStringLiteral("ТЕКСТ, ВВЕДЕННЫЙ В ЖУРНАЛ, НЕ СОХРАНЕН");
const QString ExitQuestion = QStringLiteral("ВЫЙТИ ИЗ ПРОГРАММЫ ?");

// Three edits that leave the table as it was: retyping the same value, and adding a point that
// undo takes away again. The mark for unsaved work has to follow the content, not the fact that a
// command was used.
TEST_F(MainWindowTest, ExitWithNothingUnsavedClosesAtOnce) {
    PointGrid()->TypeIntoCell(1, 1, "1", true);  // the value the point has
    Action("N10")->trigger();                    // a point added ...
    Action("N39")->trigger();                    // ... and taken back
    ASSERT_TRUE(form_->isVisible());
    Action("N6")->trigger();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(Platform::Script::Messages().empty());
    EXPECT_TRUE(Platform::Script::Forms().empty());
}

// Closing asks one warning question, naming what would be lost; "Отмена" (here: no answer) keeps
// the window open.
TEST_F(MainWindowTest, ClosingWithUnsavedWorkAsksFirst) {
    PointGrid()->TypeIntoCell(2, 1, "7", true);
    // No answer is queued, which stands for a cancelled question: the box is recorded, the window
    // stays and the typed 7 is kept.
    Action("N6")->trigger();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    const Platform::Script::TShownMessage& asked = Platform::Script::Messages()[0];
    EXPECT_EQ(asked.Kind, Platform::TMsgKind::Warning);
    EXPECT_EQ(asked.Title, U("Warning"));
    EXPECT_EQ(asked.Buttons, Platform::TMsgButtons::SaveDiscardCancel);
    EXPECT_EQ(asked.Text, TableUnsaved + "\r\n" + ExitQuestion);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(MainData::TabFun[0].Y, 7.0);

    // The user's conclusions typed at the end of the journal; the window's close button.
    auto* memo = Find<QPlainTextEdit>("Memo1");
    // The journal box is brought up to date through the event loop, so it gets its chance before
    // keys are sent to it.
    QCoreApplication::processEvents();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    Type(memo, U("Вывод: прямая"));
    Platform::Script::Reset();
    // The event is sent directly so that it can be examined afterwards: a refused close leaves it
    // not accepted.
    QCloseEvent closeButton;
    QApplication::sendEvent(form_.get(), &closeButton);
    EXPECT_FALSE(closeButton.isAccepted());
    EXPECT_EQ(OnlyMessage(), TableUnsaved + "\r\n" + JournalUnsaved + "\r\n" + ExitQuestion);
    EXPECT_TRUE(form_->isVisible());

    // The table saved: only the journal is left to lose.
    Platform::Script::QueueFileName(TempPath("table.tf1"));
    // Saving the table takes its part out of the question, and the text typed into the journal
    // remains.
    Action("N5")->trigger();
    Platform::Script::Reset();
    Action("N6")->trigger();
    EXPECT_EQ(OnlyMessage(), JournalUnsaved + "\r\n" + ExitQuestion);
    // A step taken back from the saved table: the table is to lose again, named by its file.
    Action("N9")->trigger();
    Action("N39")->trigger();
    Action("N39")->trigger();
    Platform::Script::Reset();
    Action("N6")->trigger();
    EXPECT_EQ(OnlyMessage(), U("ТАБЛИЧНАЯ ФУНКЦИЯ ИЗМЕНЕНА И НЕ СОХРАНЕНА\r\nТабличная функция: "
                               "table.tf1\r\n") +
                                 JournalUnsaved + "\r\n" + ExitQuestion);
    // Redo returns to the state that was saved, so the table has nothing to lose any more.
    Action("N40")->trigger();

    // The journal saved too: nothing is asked.
    Platform::Script::QueueFileName(TempPath("journal.txt"));
    Action("N34")->trigger();
    Platform::Script::Reset();
    QCloseEvent again;
    QApplication::sendEvent(form_.get(), &again);
    // Table and journal are both saved, so the event is accepted and no box comes up.
    EXPECT_TRUE(again.isAccepted());
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

// Without the script the toolkit shows the question: a warning box with "Сохранить", "Не
// сохранять" and "Отмена", which the test answers "Отмена". With TABLIX_SCREENSHOT_DIR set
// (under a display) the screen with the window and the question is saved there as
// closing_question.png.
TEST_F(MainWindowTest, TheClosingQuestionIsAWarningBoxWithThreeAnswers) {
    const QString shotDir = TestSupport::ScreenshotFolder();
    // For the picture, the program's look: its compact font and the toolkit's Russian buttons.
    const QFont font = QApplication::font();
    QTranslator toolkitTexts;
    if (!shotDir.isEmpty()) {
        QFont compact = font;
        compact.setPointSize(8);
        QApplication::setFont(compact);
        if (toolkitTexts.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QApplication::installTranslator(&toolkitTexts);
        }
    }
    // Both kinds of unsaved work are made, so the box has to show its longest text.
    PointGrid()->TypeIntoCell(2, 1, "7", true);
    auto* memo = Find<QPlainTextEdit>("Memo1");
    QCoreApplication::processEvents();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    Type(memo, U("Вывод: прямая"));
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The real box runs its own event loop inside the exit command, so the test code after that
    // command waits for an answer. The timer fires in that inner loop, finds the box, notes its
    // properties and answers it. It has to be started before the command.
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) continue;
            // Stopped before the events are processed for the picture below. Otherwise a further
            // tick could enter this function again for the same box.
            timer.stop();
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            if (!shotDir.isEmpty()) {
                QApplication::processEvents();
                // The rectangle that holds both the window and the box is taken from the screen
                // itself, because the two are separate top-level windows.
                const QRect area = form_->frameGeometry().united(box->frameGeometry());
                TestSupport::SavePicture(
                    box->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                    "closing_question");
            }
            box->button(QMessageBox::Cancel)->click();
            return;
        }
    });
    timer.start();
    // The script is switched off just for the one command, so that the toolkit shows the question,
    // and is switched on again for the checks and tests after it.
    Platform::Script::Disable();
    Action("N6")->trigger();
    Platform::Script::Enable();

    EXPECT_EQ(title, U("Warning"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The box has plain line feeds where the scripted text has carriage returns as well.
    EXPECT_EQ(text, QString(TableUnsaved).replace("\r\n", "\n") + "\n" + JournalUnsaved + "\n" +
                        ExitQuestion);
    EXPECT_TRUE(form_->isVisible());
    // Installing a translator does not hand it over to the application, and this one is a local
    // variable, so it is taken out before the function ends.
    QApplication::removeTranslator(&toolkitTexts);
    QApplication::setFont(font);
}

// What counts as a change of the table, and what makes it stand as saved again.
TEST_F(MainWindowTest, EveryChangeOfTheTableAndOnlyThatIsUnsavedWork) {
    const QString tf1 = TempPath("saved.tf1");
    const QString txt = TempPath("points.txt");
    TestSupport::WriteBytes(txt, "1\t2\r\n3\t4\r\n5\t6\r\n");
    struct TCase {
        const char* Name;
        std::function<void()> Act;
        bool Changed;
    };
    // A case starts from the new table with X = 1, 2, 3, and the flag says whether the action
    // leaves unsaved work. Some actions run but change nothing: typing 2 where 2 stands, deleting
    // at the minimum of three points, sorting what is in order already.
    const TCase cases[] = {
        {"a typed value", [&] { PointGrid()->TypeIntoCell(1, 2, "2,5", true); }, true},
        {"the value the point has", [&] { PointGrid()->TypeIntoCell(1, 2, "2", true); }, false},
        {"a point added at the beginning", [&] { Action("N9")->trigger(); }, true},
        {"a point added at the end", [&] { Action("N10")->trigger(); }, true},
        {"a point duplicated", [&] { Action("N14")->trigger(); }, true},
        {"a deletion refused at three points", [&] { Action("N17")->trigger(); }, false},
        {"an ordered table sorted", [&] { Action("N15")->trigger(); }, false},
        {"the description typed into", [&] { Type(Find<QLineEdit>("EdProjectDesc"), "x"); }, true},
        {"the description set by the program",
         [&] { Find<QLineEdit>("EdProjectDesc")->setText("x"); }, false},
        {"an approximation run", [&] { Find<QPushButton>("BtnRunAprox")->click(); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Gives the case a fresh table and lets go of what the case before it changed, so that the
        // order of the cases does not matter.
        NewTable();
        c.Act();
        EXPECT_EQ(TestSupport::ShownTitle(form_.get()).endsWith("NoName*"), c.Changed);
        Platform::Script::Reset();
        Action("N6")->trigger();
        EXPECT_EQ(Platform::Script::Messages().size(), c.Changed ? 1u : 0u);
        // The cases without a change have really closed the window, so it is shown again for the
        // next one.
        if (!form_->isVisible()) form_->show();
    }

    // An unsorted table sorted, and a point deleted from four.
    SetTable({3, 1, 2, 4});
    // Takes away the mark left by the cases above. The points are then written past the editor, so
    // that the question can be put down to the sort.
    NewTable();
    SetTable({3, 1, 2, 4});
    Action("N15")->trigger();
    EXPECT_TRUE(AsksOnClose());
    NewTable();
    SetTable({3, 1, 2, 4});
    // Four points, so one can go and leave the minimum of three; the same command was refused in
    // the cases above.
    Action("N17")->trigger();
    EXPECT_TRUE(AsksOnClose());

    // Saving, loading and importing leave nothing unsaved.
    for (const char* command : {"N5", "N3", "N35"}) {
        SCOPED_TRACE(command);
        Action("N9")->trigger();
        // Makes sure there is something unsaved before the command, or the check after it would
        // hold for the wrong reason.
        ASSERT_TRUE(AsksOnClose());
        if (QString::fromUtf8(command) == "N35") {
            // Importing shows a dialog of its own after the file is chosen. The hook accepts it as
            // it stands, and is removed after the command.
            Platform::Script::SetFormHook(
                [](QDialog& dialog) { dialog.findChild<QPushButton*>("OKBtn")->click(); });
        }
        // Loading and importing ask first; the changed table is let go.
        if (QString::fromUtf8(command) != "N5") {
            Platform::Script::QueueAnswer(Platform::TMsgResult::DontSave);
        }
        Platform::Script::QueueFileName(QString::fromUtf8(command) == "N35" ? txt : tf1);
        Action(command)->trigger();
        Platform::Script::SetFormHook(nullptr);
        EXPECT_FALSE(AsksOnClose());
        EXPECT_FALSE(TestSupport::ShownTitle(form_.get()).endsWith("*"));
    }
}

// The title shows "*" after the file name while the table has unsaved changes.
TEST_F(MainWindowTest, TheTitleMarksUnsavedChangesAfterTheFileName) {
    const auto title = [this] { return TestSupport::ShownTitle(form_.get()); };
    EXPECT_EQ(title(), U("Табликс - Табличная функция: NoName"));
    // Adding a point marks the table. Besides the shown title the test asks for the window's
    // modified flag, the Qt property meant for such a star.
    Action("N10")->trigger();
    EXPECT_EQ(title(), U("Табликс - Табличная функция: NoName*"));
    EXPECT_TRUE(form_->isWindowModified());
    Platform::Script::QueueFileName(TempPath("marked.tf1"));
    Action("N5")->trigger();
    EXPECT_EQ(title(), U("Табликс - Табличная функция: marked.tf1"));
    PointGrid()->TypeIntoCell(2, 1, "4", true);
    EXPECT_EQ(title(), U("Табликс - Табличная функция: marked.tf1*"));
    // The table has a file by now, so saving goes to it without a dialog; no name is queued for
    // this call.
    Action("N4")->trigger();
    EXPECT_EQ(title(), U("Табликс - Табличная функция: marked.tf1"));
    EXPECT_FALSE(form_->isWindowModified());
}

// Only what the user types counts for the journal; clearing it leaves nothing to lose.
TEST_F(MainWindowTest, OnlyTextTypedIntoTheJournalIsUnsavedWork) {
    auto* memo = Find<QPlainTextEdit>("Memo1");
    // The run writes its block into the same text box the user types in. The program's own text
    // must not count as typed, so exit asks nothing.
    Find<QPushButton>("BtnRunAprox")->click();  // a whole operation block
    QCoreApplication::processEvents();
    EXPECT_FALSE(AsksOnClose());
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Backspace);  // deleting counts as well
    EXPECT_TRUE(AsksOnClose());
    // Clearing also takes away the mark for typed text, though the box was edited just before.
    Action("N27")->trigger();
    EXPECT_FALSE(AsksOnClose());
}

// Text typed after the last line of the journal, ended with a line break, is followed by the
// next operation's block without an empty line.
TEST_F(MainWindowTest, TypedTextEndingInALineBreakGetsNoEmptyLineAfterIt) {
    auto* memo = Find<QPlainTextEdit>("Memo1");
    QCoreApplication::processEvents();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    Type(memo, U("Выводы: точки лежат на прямой"));
    QTest::keyClick(memo, Qt::Key_Return);
    Platform::Script::QueueFileName(TempPath("first.tf1"));
    Action("N5")->trigger();
    QCoreApplication::processEvents();  // the journal shows the block before the next key
    // A soft line break (Shift+Enter) at the end counts as one too.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    Type(memo, U("Ещё"));
    // Shift+Enter puts a line separator character into the text instead of starting a new
    // paragraph, so the end of the text has to be recognised in that form too.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    Platform::Script::QueueFileName(TempPath("second.tf1"));
    Action("N5")->trigger();

    const QStringList lines = Report01::JournalLines();
    ASSERT_EQ(lines.size(), 3 + 1 + 5 + 1 + 5);
    EXPECT_EQ(lines[3], U("Выводы: точки лежат на прямой"));
    EXPECT_EQ(lines[4], " ");
    EXPECT_TRUE(lines[5].startsWith(" ****  "));
    EXPECT_EQ(lines[6], U("СОХРАНЕНИЕ ФАЙЛА: ") + TempPath("first.tf1"));
    EXPECT_EQ(lines[9], U("Ещё"));
    EXPECT_EQ(lines[10], " ");
    EXPECT_EQ(lines[12], U("СОХРАНЕНИЕ ФАЙЛА: ") + TempPath("second.tf1"));

    // The saved journal holds the same lines.
    Platform::Script::QueueFileName(TempPath("journal.txt"));
    Action("N34")->trigger();
    // The file is in the Windows-1251 code page, with a carriage return and line feed after every
    // line, the last one included.
    EXPECT_EQ(TestSupport::Decode1251(TestSupport::ReadBytes(TempPath("journal.txt"))),
              lines.join("\r\n") + "\r\n");
}

// Ctrl+E is "end of line" and Ctrl+D "delete" to the line editors of some desktops; in the
// window's text boxes and the cell editor they stay the menu's shortcuts, while the clipboard
// keys stay the boxes' own. (The offscreen platform has no such line keys; under xcb a plain
// line editor fails the first check.)
TEST_F(MainWindowTest, MenuShortcutsReachTheWindowFromEveryTextBox) {
    QApplication::setActiveWindow(form_.get());
    // Left unfinished on purpose, so that the cell editor is open and can be questioned together
    // with the two text boxes.
    PointGrid()->TypeIntoCell(1, 2, "2", false);
    ASSERT_TRUE(PointGrid()->IsEditing());
    auto* cellEditor = PointGrid()->findChild<QLineEdit*>();
    ASSERT_NE(cellEditor, nullptr);
    for (QLineEdit* box :
         {Find<QLineEdit>("EdProjectDesc"), Find<QLineEdit>("EdAproxMaxInd"), cellEditor}) {
        SCOPED_TRACE(box->objectName().toStdString());
        for (const Qt::Key letter : {Qt::Key_E, Qt::Key_D, Qt::Key_B, Qt::Key_M}) {
            QKeyEvent query(QEvent::ShortcutOverride, letter, Qt::ControlModifier);
            QApplication::sendEvent(box, &query);
            EXPECT_FALSE(query.isAccepted()) << letter;
        }
        for (const Qt::Key letter : {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_A}) {
            QKeyEvent query(QEvent::ShortcutOverride, letter, Qt::ControlModifier);
            QApplication::sendEvent(box, &query);
            EXPECT_TRUE(query.isAccepted()) << letter;
        }
    }
    for (QLineEdit* box : {Find<QLineEdit>("EdProjectDesc"), Find<QLineEdit>("EdAproxMaxInd")}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        // Besides the answer to the query, the effect is checked: Ctrl+E in a text box adds one
        // point to the table. The cell editor is left out of this second loop.
        const size_t before = MainData::TabFun.size();
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(MainData::TabFun.size(), before + 1);
    }
}

// The cell shows 15 digits, and 0.1 + 0.2 reads back from its "0,3" as 0.3, one step lower.
TEST_F(MainWindowTest, ACellEditorLeftUnchangedKeepsTheValueBitForBit) {
    // In binary the sum is 0.30000000000000004, one step above the double nearest to 0.3. Shown
    // with 15 digits both read "0,3", so storing the shown text back would change the value
    // without a sign of it.
    const double sum = 0.1 + 0.2;
    ASSERT_NE(sum, 0.3);
    MainData::TabFun = {{sum, 2.0 / 3.0}, {2, 0}, {3, 0}};
    GridEditor01::TabFunToGrid();
    Platform::TStringGrid* grid = PointGrid();
    ASSERT_EQ(grid->Cell(1, 1), "0,3");
    form_->activateWindow();
    grid->setFocus();

    // F2 opens the editor on the text shown, Return closes it.
    for (const int col : {1, 2}) {
        grid->SetCurrentCell(col, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(grid->IsEditing());
        QLineEdit* editor = nullptr;
        // The grid may hold more than one line editor as a child; the open one is the one that is
        // visible.
        for (auto* box : grid->findChildren<QLineEdit*>()) {
            if (box->isVisible()) editor = box;
        }
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), grid->Cell(col, 1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The item delegate finishes an edit ended by Return through a queued call. Delivering
        // that call here closes the editor before the next line looks at it.
        QCoreApplication::sendPostedEvents(grid->itemDelegate(), QEvent::MetaCall);
        ASSERT_FALSE(grid->IsEditing());
    }
    // An exact comparison on purpose: a tolerance would hide the very step that is being tested.
    EXPECT_EQ(MainData::TabFun[0].X, sum);
    EXPECT_EQ(MainData::TabFun[0].Y, 2.0 / 3.0);

    // A letter typed over it is refused and the text shown comes back: still unchanged.
    grid->TypeIntoCell(1, 1, "x", true);
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(grid->Cell(1, 1), "0,3");
    EXPECT_EQ(MainData::TabFun[0].X, sum);

    // Typed digits are the user's number.
    grid->TypeIntoCell(1, 1, "0,3", true);
    EXPECT_EQ(MainData::TabFun[0].X, 0.3);
}

TEST_F(MainWindowTest, ClosingWithACellEditorOpenIsSafe) {
    form_->activateWindow();
    QApplication::processEvents();
    // The editor is left open with an 8 that has not been confirmed.
    PointGrid()->TypeIntoCell(1, 2, "8", false);
    ASSERT_TRUE(PointGrid()->IsEditing());
    // The editor reports its text while the window's widgets are being destroyed.
    form_.reset();
    // The workspace outlives the window, so the value can be read after it is gone. The text of
    // the open editor still reaches the second point, which needs the objects that handle it to
    // exist while the grid is being destroyed.
    EXPECT_EQ(MainData::TabFun[1].X, 8.0);
}

}  // namespace
