// The window's commands: one table holds every command with its name, text, icon, keys and
// handler. One QAction is built from each row and shared by the main menu, the pop-up menus and
// the buttons that run the same command; the menus are laid out from the actions' names.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdint>

#include "app/About.h"
#include "app/Guide.h"
#include "app/AppIcons.h"
#include "app/FitPointsView.h"
#include "app/FourierExport01.h"
#include "app/IndexExplorerDialog01.h"
#include "app/Main.h"
#include "app/AprroxCentr01.h"
#include "app/Results01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace Main {

namespace {

// One row of the table of commands.
struct TCommand {
    // The action's objectName: the name of its item in the window definition (N31), or for a
    // command that only a button runs, the button's name without its kind prefix.
    const char* Name;
    // The item's text; empty keeps the text of an action made by MakeAction.
    QString Text;
    QIcon Icon = {};
    // The keys that run it; the menus show the first.
    QList<QKeySequence> Keys = {};
    // What it does, run as one user command. Empty for an action made by MakeAction that acts
    // by itself.
    std::function<void()> Handler = {};
    // Buttons that run the same command; they keep their own caption, icon and hint.
    QList<QAbstractButton*> Buttons = {};
    // When set, the keys act only while this widget has the focus.
    QWidget* KeysOwner = nullptr;
    // When set, it makes the action (for example QUndoStack::createUndoAction) in place of a
    // new one; the row's name, icon and keys are given to it all the same.
    std::function<QAction*(QObject* parent)> MakeAction = {};
};

QKeySequence Ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}

// A menu of the window: its items are commands of the table, submenus named in the layout, or
// "-" for a separator.
struct TMenuLayout {
    const char* Name;
    // The title on the menu bar or in the parent menu; a pop-up menu has none.
    QString Title = {};
    QIcon Icon = {};
    QStringList Items = {};
    bool OnMenuBar = false;
};

}  // namespace

void TFormMain::CreateCommands() {
    // To add a command, add a row here and name it in a menu of CreateMenus (or give it a
    // button or keys of its own). A row may carry several keys (the menus show the first), take
    // its action from elsewhere through MakeAction (an undo stack's action, whose text follows
    // the stack), and a handler that reads the window's widgets through `this`. Items that come
    // and go at run time (a list of recent files) are added to Menu("MenuFiles") directly.
    const TCommand table[] = {
        // "Файлы"
        // The commands that replace the table ask first whether to save a changed one.
        {.Name = "N2",
         .Text = QStringLiteral("Создать (New)"),
         .Icon = AppIcons::Standard(QStyle::SP_FileIcon),
         .Keys = {Ctrl(Qt::Key_N)},
         .Handler =
             [this] {
                 if (!GridEditor01::MayReplaceTable(SaveDialog1)) return;
                 GridEditor01::RunAsOneStep(GridEditor01::NewTableStep, [] {
                     GridEditor01::NewTabFun(GridEditor01::NewTableDescription);
                 });
             }},
        {.Name = "N3",
         .Text = QStringLiteral("Загрузить (Open)"),
         .Icon = AppIcons::Standard(QStyle::SP_DialogOpenButton),
         .Keys = {Ctrl(Qt::Key_O)},
         .Handler =
             [this] {
                 if (!GridEditor01::MayReplaceTable(SaveDialog1)) return;
                 GridEditor01::OpenTabFunFile(OpenDialog1, SGEditor1);
             }},
        {.Name = "N35",
         .Text = QStringLiteral("Импортировать"),
         .Icon = AppIcons::Icon(QStringLiteral("import-table")),
         .Keys = {Ctrl(Qt::Key_I)},
         .Handler =
             [this] {
                 if (!GridEditor01::MayReplaceTable(SaveDialog1)) return;
                 GridEditor01::RunAsOneStep(GridEditor01::ImportStep,
                                            [] { ImportDialog01::ShowImportDialog(); });
             }},
        {.Name = "N4",
         .Text = QStringLiteral("Сохранить (Save)"),
         .Icon = AppIcons::Standard(QStyle::SP_DialogSaveButton),
         .Keys = {Ctrl(Qt::Key_S)},
         .Handler = [this] { GridEditor01::SaveTabFun(SaveDialog1); }},
        {.Name = "N5",
         .Text = QStringLiteral("Сохранить как ..."),
         .Icon = AppIcons::Icon(QStringLiteral("save-table-as")),
         .Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .Handler = [this] { GridEditor01::SaveTabFunAs(SaveDialog1); }},
        {.Name = "N6",
         .Text = QStringLiteral("Выход (Exit)"),
         .Icon = AppIcons::Standard(QStyle::SP_DialogCloseButton),
         .Keys = {Ctrl(Qt::Key_Q)},
         .Handler = [this] { close(); }},

        // "Редактирование", and the grid's pop-up menu. The undo and redo items are named after
        // the step they undo or redo (FollowTableHistory); in a text box, a cell editor and the
        // journal the keys undo and redo the typing there.
        {.Name = "N39",
         .Text = QStringLiteral("Отменить"),
         .Icon = AppIcons::Standard(QStyle::SP_ArrowBack),
         .Keys = {Ctrl(Qt::Key_Z)},
         .Handler = [] { GridEditor01::UndoTableChange(); }},
        {.Name = "N40",
         .Text = QStringLiteral("Повторить"),
         .Icon = AppIcons::Standard(QStyle::SP_ArrowForward),
         .Keys = {Ctrl(Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         .Handler = [] { GridEditor01::RedoTableChange(); }},
        {.Name = "N9",
         .Text = QStringLiteral("Добавить точку в начало"),
         .Icon = AppIcons::Icon(QStringLiteral("add-point-first")),
         .Keys = {Ctrl(Qt::Key_B)},
         .Handler = [] { GridEditor01::EditTabFunPoint(u'I', u'U', 0); }},
        {.Name = "N10",
         .Text = QStringLiteral("Добавить точку в конец"),
         .Icon = AppIcons::Icon(QStringLiteral("add-point-last")),
         .Keys = {Ctrl(Qt::Key_E)},
         .Handler = [] { GridEditor01::EditTabFunPoint(u'I', u'D', 0); }},
        {.Name = "N14",
         .Text = QStringLiteral("Дублировать текущую точку"),
         .Icon = AppIcons::Icon(QStringLiteral("duplicate-point")),
         .Keys = {Ctrl(Qt::Key_M)},
         .Handler = [this] { GridEditor01::EditTabFunPoint(u'I', u'C', SGEditor1->Row() - 1); }},
        {.Name = "N17",
         .Text = QStringLiteral("Удалить точку"),
         .Icon = AppIcons::Icon(QStringLiteral("delete-point")),
         .Keys = {Ctrl(Qt::Key_D)},
         .Handler = [] { GridEditor01::DeleteSelectedPoints(); }},
        // Points left out of the fit stay in the table, greyed.
        {.Name = "ExcludePoints",
         .Text = QStringLiteral("Исключить из расчета"),
         .Icon = AppIcons::Standard(QStyle::SP_DialogCancelButton),
         .Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
         .Handler = [] { GridEditor01::ExcludeSelectedPoints(true); }},
        {.Name = "IncludePoints",
         .Text = QStringLiteral("Вернуть в расчет"),
         .Icon = AppIcons::Standard(QStyle::SP_DialogApplyButton),
         .Keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
         .Handler = [] { GridEditor01::ExcludeSelectedPoints(false); }},
        {.Name = "N15",
         .Text = QStringLiteral("Сортировать точки по Х"),
         .Icon = AppIcons::Icon(QStringLiteral("sort-points")),
         .Handler = [] { GridEditor01::SortTabFunByX(); }},
        // The clipboard keys act on a grid while it has the focus; in an open cell editor they
        // stay the editor's own.
        {.Name = "N36",
         .Text = QStringLiteral("Копировать"),
         .Icon = AppIcons::Icon(QStringLiteral("copy-points")),
         .Keys = {Ctrl(Qt::Key_C)},
         .Handler = [] { GridEditor01::CopyTabFunPoints(); },
         .KeysOwner = SGEditor1},
        {.Name = "N37",
         .Text = QStringLiteral("Вставить"),
         .Icon = AppIcons::Icon(QStringLiteral("paste-points")),
         .Keys = {Ctrl(Qt::Key_V)},
         .Handler = [this] { GridEditor01::PasteTabFunPoints(SGEditor1->Row() - 1); },
         .KeysOwner = SGEditor1},
        {.Name = "N38",
         .Text = QStringLiteral("Копировать"),
         .Icon = AppIcons::Icon(QStringLiteral("copy-points")),
         .Keys = {Ctrl(Qt::Key_C)},
         .Handler = [] { AprroxCentr01::CopyKoeffGrid(); },
         .KeysOwner = SG01AproxKoeff},

        // "Операции"
        {.Name = "N31",
         .Text = QStringLiteral("Аппроксимировать"),
         .Icon = AppIcons::Icon(QStringLiteral("approximate")),
         .Keys = {QKeySequence(Qt::Key_F9)},
         .Handler = [] { AprroxCentr01::RunAproximation(); },
         .Buttons = {BtnRunAprox}},
        {.Name = "ExploreIndex",
         .Text = QStringLiteral("Подбор индекса"),
         .Icon = AppIcons::Icon(QStringLiteral("explore-index")),
         .Keys = {QKeySequence(Qt::CTRL | Qt::Key_F9)},
         .Handler = [this] { IndexExplorerDialog01::ShowIndexExplorer(this); },
         .Buttons = {BtnExploreIndex}},
        {.Name = "DeriveQuantity",
         .Text = QStringLiteral("Производная величина..."),
         .Icon = AppIcons::Icon(QStringLiteral("derive-quantity")),
         .Handler = [this] { Results01::AskDerivedQuantity(this); },
         .Buttons = {BtnDeriveQuantity}},
        {.Name = "CopyResultsText",
         .Text = QStringLiteral("Текст"),
         .Icon = AppIcons::Icon(QStringLiteral("copy-results")),
         .Handler = [] { Results01::CopyResultsAs(ResultTables01::TForm::Text); }},
        {.Name = "CopyResultsCsv",
         .Text = QStringLiteral("CSV"),
         .Icon = AppIcons::Icon(QStringLiteral("copy-results")),
         .Handler = [] { Results01::CopyResultsAs(ResultTables01::TForm::Csv); }},
        {.Name = "CopyResultsLatex",
         .Text = QStringLiteral("LaTeX"),
         .Icon = AppIcons::Icon(QStringLiteral("copy-results")),
         .Handler = [] { Results01::CopyResultsAs(ResultTables01::TForm::Latex); }},
        {.Name = "CopyResultsMarkdown",
         .Text = QStringLiteral("Markdown"),
         .Icon = AppIcons::Icon(QStringLiteral("copy-results")),
         .Handler = [] { Results01::CopyResultsAs(ResultTables01::TForm::Markdown); }},
        {.Name = "N21",
         .Text = QStringLiteral("Очистить графики"),
         .Icon = AppIcons::Icon(QStringLiteral("clear-picture")),
         .Handler = [] { ShowGraph01::ClearFuncGraph(); },
         .Buttons = {BtnGraphClean}},
        {.Name = "N22",
         .Text = QStringLiteral("Обновить график табличной функции"),
         .Icon = AppIcons::Standard(QStyle::SP_BrowserReload),
         .Handler =
             [] {
                 FitPointsView::ShowTableOnSeriesPage();
             },
         .Buttons = {BtnShowTFunc}},
        {.Name = "N25",
         .Text = QStringLiteral("Обновить график аппроксимации"),
         .Icon = AppIcons::Standard(QStyle::SP_BrowserReload),
         .Handler =
             [] {
                 AprroxCentr01::PlotAproxSeries(200,
                                                static_cast<std::int16_t>(MainData::LastMethodKind),
                                                static_cast<std::int16_t>(MainData::LastFuncType));
             },
         .Buttons = {BtnShowAprox}},
        {.Name = "N32",
         .Text = QStringLiteral("Сохранить графики в jpeg - файл"),
         .Icon = AppIcons::Icon(QStringLiteral("save-picture")),
         .Handler = [this] { ShowGraph01::SaveGraphDialog(u'F', SaveDialog1); },
         .Buttons = {BtnSaveFuncAsJPEG}},
        {.Name = "N23",
         .Text = QStringLiteral("Очистить спектры"),
         .Icon = AppIcons::Icon(QStringLiteral("clear-picture")),
         .Handler = [] { ShowGraph01::ClearSpectrGraph(); },
         .Buttons = {BtnSpectrClean}},
        {.Name = "N24",
         .Text = QStringLiteral("Обновить спектр"),
         .Icon = AppIcons::Standard(QStyle::SP_BrowserReload),
         .Handler =
             [] {
                 ShowGraph01::ShowSpectrum(MainData::Spectrum.data(),
                                           static_cast<int>(MainData::Spectrum.size()),
                                           MainData::AproxColor,
                                           AprroxCentr01::LastSeriesLegend());
             },
         .Buttons = {BtnSpecrtRefresh}},
        {.Name = "N33",
         .Text = QStringLiteral("Сохранить спектры в jpeg - файл"),
         .Icon = AppIcons::Icon(QStringLiteral("save-picture")),
         .Handler = [this] { ShowGraph01::SaveGraphDialog(u'S', SaveDialog1); },
         .Buttons = {BtnSaveSpectrAsJPEG}},
        {.Name = "ResidRefresh",
         .Text = QStringLiteral("Обновить остатки"),
         .Icon = AppIcons::Standard(QStyle::SP_BrowserReload),
         .Handler = [] { AprroxCentr01::PlotResiduals(); },
         .Buttons = {BtnResidRefresh}},
        {.Name = "ResidClean",
         .Text = QStringLiteral("Очистить остатки"),
         .Icon = AppIcons::Icon(QStringLiteral("clear-picture")),
         .Handler = [] { ShowGraph01::ClearResidGraph(); },
         .Buttons = {BtnResidClean}},
        {.Name = "SaveResid",
         .Text = QStringLiteral("Сохранить остатки как ..."),
         .Icon = AppIcons::Icon(QStringLiteral("save-picture")),
         .Handler = [this] { ShowGraph01::SaveGraphDialog(u'R', SaveDialog1); },
         .Buttons = {BtnSaveResid}},
        {.Name = "N27",
         .Text = QStringLiteral("Очистить журнал"),
         .Icon = AppIcons::Icon(QStringLiteral("clear-journal")),
         .Handler = [] { Report01::OpenJournal(); },
         .Buttons = {BtnReportClean}},
        {.Name = "N34",
         .Text = QStringLiteral("Сохранить журнал в txt - файл"),
         .Icon = AppIcons::Icon(QStringLiteral("save-journal")),
         .Handler = [this] { Report01::SaveJournalAsText(SaveDialog1); },
         .Buttons = {BtnSaveReportAsTxt}},

        // "Помощь"
        {.Name = "N41",
         .Text = QStringLiteral("Руководство"),
         .Icon = AppIcons::Standard(QStyle::SP_DialogHelpButton),
         .Keys = {QKeySequence(Qt::Key_F1)},
         .Handler = [this] { Guide::ShowGuide(this); }},
        {.Name = "N30",
         .Text = QStringLiteral("О программе"),
         .Icon = AppIcons::Standard(QStyle::SP_MessageBoxInformation),
         .Handler = [] { About::ShowAboutBox(); }},

        // Moves between the pages, wherever the focus is.
        {.Name = "NextPage",
         .Text = QStringLiteral("Следующая страница"),
         .Keys = {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         .Handler = [this] { ShowPage(PageControl1->currentIndex() + 1); }},
        {.Name = "PriorPage",
         .Text = QStringLiteral("Предыдущая страница"),
         .Keys = {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         .Handler = [this] { ShowPage(PageControl1->currentIndex() - 1); }},

        // Commands that only a button runs.
        {.Name = "ExportSpectr",
         .Text = QStringLiteral("Экспорт спектра Фурье в текстовый файл ( для системы Ортис )"),
         .Handler = [this] { FourierExport01::ExportFourierSpectrum(SaveDialog1); },
         .Buttons = {BitBtnExportSpectr}},
        {.Name = "ShowAllPoint",
         .Text = QStringLiteral("Все точки"),
         .Handler =
             [] {
                 ShowGraph01::ShowTabFunOnBasis(MainData::TabFun.data(),
                                                static_cast<int>(MainData::TabFun.size()));
             },
         .Buttons = {BtnShowAllPoint}},
        {.Name = "ShowBasis",
         .Text = QStringLiteral("Выбр. коэфф."),
         .Handler =
             [] {
                 AprroxCentr01::PlotBasisSeries(1, 200,
                                                static_cast<std::int16_t>(MainData::LastMethodKind),
                                                static_cast<std::int16_t>(MainData::LastFuncType));
             },
         .Buttons = {BtnShowBasis}},
        {.Name = "ShowAllBasis",
         .Text = QStringLiteral("Все коэфф."),
         .Handler =
             [] {
                 AprroxCentr01::PlotBasisSeries(0, 200,
                                                static_cast<std::int16_t>(MainData::LastMethodKind),
                                                static_cast<std::int16_t>(MainData::LastFuncType));
             },
         .Buttons = {BtnShowAllBasis}},
        {.Name = "BasisClean",
         .Text = QStringLiteral("Очистить"),
         .Handler = [] { ShowGraph01::ClearBasisGraph(); },
         .Buttons = {BtnBasisClean}},
        {.Name = "SaveBasisAsJPEG",
         .Text = QStringLiteral("Сохранить графики как jpeg"),
         .Handler = [this] { ShowGraph01::SaveGraphDialog(u'V', SaveDialog1); },
         .Buttons = {BtnSaveBasisAsJPEG}},
    };

    for (const TCommand& row : table) {
        QAction* action = row.MakeAction ? row.MakeAction(this) : new QAction(this);
        action->setObjectName(QLatin1String(row.Name));
        if (!row.Text.isEmpty()) action->setText(row.Text);
        if (!row.Icon.isNull()) action->setIcon(row.Icon);
        if (!row.Keys.isEmpty()) action->setShortcuts(row.Keys);
        if (row.KeysOwner != nullptr) {
            action->setShortcutContext(Qt::WidgetShortcut);
            row.KeysOwner->addAction(action);
        } else {
            // The keys work wherever the focus is in the window, menus open or not.
            addAction(action);
        }
        if (row.Handler) {
            connect(action, &QAction::triggered, this,
                    [this, handler = row.Handler] { RunUserCommand(handler); });
        }
        for (QAbstractButton* button : row.Buttons) {
            connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        }
        Commands.insert(action->objectName(), action);
    }
}

void TFormMain::CreateMenus() {
    // In menu order; a submenu comes before the menu that holds it. The grid's pop-up menu
    // shows the editing menu's own actions (they stand for its items N11, N12, N13, N16 and N18
    // of the window definition).
    const TMenuLayout layout[] = {
        {.Name = "MenuFiles",
         .Title = QStringLiteral("Файлы"),
         .Items = {"N2", "N3", "N35", "N4", "N5", "-", "N6"},
         .OnMenuBar = true},
        {.Name = "MenuEdit",
         .Title = QStringLiteral("Редактирование"),
         .Items = {"N39", "N40", "-", "N9", "N10", "N14", "N17", "-", "ExcludePoints",
                   "IncludePoints", "-", "N15"},
         .OnMenuBar = true},
        {.Name = "MenuGraphs",
         .Title = QStringLiteral("Графики"),
         .Icon = AppIcons::Icon(QStringLiteral("series-page")),
         .Items = {"N21", "N22", "N25", "N32"}},
        {.Name = "MenuSpectra",
         .Title = QStringLiteral("Спектры"),
         .Icon = AppIcons::Icon(QStringLiteral("stems-page")),
         .Items = {"N23", "N24", "N33"}},
        {.Name = "MenuResiduals",
         .Title = QStringLiteral("Остатки"),
         .Icon = AppIcons::Icon(QStringLiteral("residuals-page")),
         .Items = {"ResidRefresh", "ResidClean", "SaveResid"}},
        {.Name = "MenuJournal",
         .Title = QStringLiteral("Журнал"),
         .Icon = AppIcons::Icon(QStringLiteral("journal-page")),
         .Items = {"N27", "N34"}},
        {.Name = "MenuCopyResults",
         .Title = QStringLiteral("Копировать результаты как"),
         .Icon = AppIcons::Icon(QStringLiteral("copy-results")),
         .Items = {"CopyResultsText", "CopyResultsCsv", "CopyResultsLatex", "CopyResultsMarkdown"}},
        {.Name = "MenuOperations",
         .Title = QStringLiteral("Операции"),
         .Items = {"N31", "ExploreIndex", "-", "MenuCopyResults", "DeriveQuantity", "-",
                   "MenuGraphs", "MenuSpectra", "MenuResiduals", "MenuJournal"},
         .OnMenuBar = true},
        {.Name = "MenuHelp",
         .Title = QStringLiteral("Помощь"),
         .Items = {"N41", "-", "N30"},
         .OnMenuBar = true},
        {.Name = "PopupMenuSGEditor",
         .Items = {"N39", "N40", "-", "N9", "N10", "N14", "N17", "-", "ExcludePoints",
                   "IncludePoints", "-", "N15", "-", "N36", "N37"}},
        {.Name = "PopupMenuKoeff", .Items = {"N38", "MenuCopyResults"}},
    };

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const TMenuLayout& entry : layout) {
        auto* menu = new QMenu(entry.Title, this);
        menu->setObjectName(QLatin1String(entry.Name));
        menu->setIcon(entry.Icon);
        for (const QString& item : entry.Items) {
            if (item == QLatin1String("-")) {
                menu->addSeparator();
            } else if (QMenu* submenu = Menu(item)) {
                menu->addMenu(submenu);
            } else if (QAction* action = Command(item)) {
                menu->addAction(action);
            } else {
                qFatal("The menu %s names no command %s", entry.Name, qPrintable(item));
            }
        }
        Menus.insert(menu->objectName(), menu);
    }
    for (const TMenuLayout& entry : layout) {
        if (entry.OnMenuBar) bar->addMenu(Menu(QLatin1String(entry.Name)));
    }
    BtnCopyResults->setMenu(Menu(QStringLiteral("MenuCopyResults")));
}

// ---------------------------------------------------------------------------------------------
// Widget events

void TFormMain::ConnectWidgetEvents() {
    connect(SGEditor1, &Platform::TStringGrid::Click, this, [this] {
        StatusPanel0->setText(QStringLiteral(" Ind = ") + QString::number(SGEditor1->Row() - 1));
    });
    connect(SGEditor1, &Platform::TStringGrid::SetEditText, this,
            [this](int col, int row, const QString& text) {
                RunUserCommand([&] { GridEditor01::VerifyCellText(SGEditor1, col, row, text); });
            });
    connect(SGEditor1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Menu(QStringLiteral("PopupMenuSGEditor"))->popup(SGEditor1->viewport()->mapToGlobal(at));
    });
    connect(SG01AproxKoeff, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Menu(QStringLiteral("PopupMenuKoeff"))->popup(SG01AproxKoeff->viewport()->mapToGlobal(at));
    });
    // Only the user's choice counts as a change of method, not a row set by the program.
    connect(CBoxAproxSelect, &QComboBox::activated, this,
            [this] { RunUserCommand([] { AprroxCentr01::CBoxAproxSelectChange(); }); });
    connect(CBoxKoeffShow, &QComboBox::activated, this,
            [this] { RunUserCommand([] { Results01::KoeffShowChosen(); }); });
    // The choices of a least-squares run, and of the bands drawn with it.
    for (QComboBox* box : {CBoxPointWeights, CBoxSolution, CBoxSigmaScale}) {
        connect(box, &QComboBox::activated, this,
                [this] { RunUserCommand([] { AprroxCentr01::RunOptionsChosen(); }); });
    }
    for (QAction* band : {ActConfidenceBand, ActPredictionBand}) {
        connect(band, &QAction::toggled, this, [this](bool checked) {
            RunUserCommand([] { ShowGraph01::BandChoiceChanged(); });
            // A band ticked shows at once, drawn with the series as "Обновить аппроксимацию"
            // draws it.
            if (checked) Command(QStringLiteral("N25"))->trigger();
        });
    }
    connect(LViewBasis, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        RunUserCommand([item] { ShowGraph01::BasisItemChanged(item); });
    });

    // The colour swatches.
    const auto chooseSeriesColor = [this] { RunUserCommand([] { ShowGraph01::ChooseColor(1); }); };
    connect(STxtCLamp1Aprox, &Platform::TStaticText::Click, this, chooseSeriesColor);
    connect(STxtCLamp2Aprox, &Platform::TStaticText::Click, this, chooseSeriesColor);
    connect(STxtCLampTFunc, &Platform::TStaticText::Click, this,
            [this] { RunUserCommand([] { ShowGraph01::ChooseColor(0); }); });
    connect(STxtLampBasis, &Platform::TStaticText::Click, this,
            [this] { RunUserCommand([] { ShowGraph01::ChooseBasisColor(); }); });

    // The report layout of the plot pages. The title of a figure is the table's description:
    // typing it on a plot page is typing the description.
    const std::pair<QChar, const ShowGraph01::TReportControls*> reportRows[] = {
        {u'F', &ReportFunc}, {u'S', &ReportSpectr}, {u'V', &ReportBasis}, {u'R', &ReportResid}};
    for (const auto& row : reportRows) {
        // A lambda may not capture a structured binding before C++20 compilers all allow it.
        const QChar letter = row.first;
        const ShowGraph01::TReportControls* controls = row.second;
        const auto changed = [this, letter] {
            RunUserCommand([letter] { ShowGraph01::ReportControlsChanged(letter); });
        };
        connect(controls->LayoutBox, &QAbstractButton::toggled, this, changed);
        if (controls->EquationBox != nullptr) {
            connect(controls->EquationBox, &QAbstractButton::toggled, this, changed);
        }
        connect(controls->XTitleBox, &QLineEdit::textEdited, this, changed);
        connect(controls->YTitleBox, &QLineEdit::textEdited, this, changed);
        controls->TitleBox->setMaxLength(EdProjectDesc->maxLength());
        connect(controls->TitleBox, &QLineEdit::textEdited, this, [this](const QString& text) {
            EdProjectDesc->setText(text);
            Q_EMIT EdProjectDesc->textEdited(text);
        });
        connect(controls->TitleBox, &QLineEdit::editingFinished, this,
                [this] { Q_EMIT EdProjectDesc->editingFinished(); });
    }
    connect(EdProjectDesc, &QLineEdit::textChanged, this, &ShowGraph01::ShowFigureTitle);
    ShowGraph01::ShowFigureTitle(EdProjectDesc->text());
}

}  // namespace Main
