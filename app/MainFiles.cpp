// The window's files: the question before unsaved work is lost on closing, the files given at
// start or dropped on the window, the recent files in "Файлы", and the undo and redo items that
// follow the table's history.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QUndoStack>

#include "app/Main.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "platform/FileDrops.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/RecentFiles.h"

namespace Main {

namespace {

// Files that open in the import dialog; any other file is loaded as a table.
const QStringList TextFileExtensions = {QStringLiteral("txt"), QStringLiteral("dat"),
                                        QStringLiteral("csv"), QStringLiteral("tsv"),
                                        QStringLiteral("prn")};

bool IsTextFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& extension : TextFileExtensions) {
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The widest a recent file's name is shown in the menu; a longer path loses its middle.
constexpr int RecentFileWidth = 420;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Closing

bool TFormMain::FormCloseQuery() {
    const bool tableChanged = GridEditor01::IsTableChanged();
    const bool journalTyped = Report01::IsTypedTextUnsaved();
    if (!tableChanged && !journalTyped) return true;
    QStringList lines;
    if (tableChanged) lines.append(GridEditor01::ChangedTableText());
    if (journalTyped) lines.append(QStringLiteral("ТЕКСТ, ВВЕДЕННЫЙ В ЖУРНАЛ, НЕ СОХРАНЕН"));
    lines.append(QStringLiteral("ВЫЙТИ ИЗ ПРОГРАММЫ ?"));
    switch (Platform::AskSaveChanges(lines.join(QStringLiteral("\r\n")))) {
        case Platform::TMsgResult::DontSave:
            return true;
        case Platform::TMsgResult::Save:
            break;
        default:
            return false;
    }
    // Saved as the save commands save; the window closes only when all of it was saved.
    bool saved = false;
    Platform::RunCommand([&] {
        if (tableChanged && !GridEditor01::SaveChangedTable(SaveDialog1)) return;
        if (journalTyped) {
            Report01::SaveJournalAsText(SaveDialog1);
            if (Report01::IsTypedTextUnsaved()) return;
        }
        saved = true;
    });
    return saved;
}

// ---------------------------------------------------------------------------------------------
// Files given at start or dropped on the window

void TFormMain::OpenGivenFile(const QString& path) {
    RunUserCommand([this, path] {
        if (GridEditor01::MayReplaceTable(SaveDialog1)) OpenFile(path);
    });
}

void TFormMain::OpenFile(const QString& path) {
    if (IsTextFile(path)) {
        GridEditor01::RunAsOneStep(GridEditor01::ImportStep,
                                   [&path] { ImportDialog01::ShowImportDialog(path); });
    } else {
        GridEditor01::LoadTabFunFile(path);
    }
}

void TFormMain::AcceptFileDrops() {
    Platform::AcceptFileDrops(this,
                              QStringList{QStringLiteral("tf1"), QStringLiteral("tfp")} +
                                  TextFileExtensions,
                              [this](const QString& path) { OpenGivenFile(path); });
}

// ---------------------------------------------------------------------------------------------
// Recent files

void TFormMain::ShowRecentFiles() {
    QMenu* files = Menu(QStringLiteral("MenuFiles"));
    for (QAction* item : RecentFileItems) {
        files->removeAction(item);
        item->setObjectName(QString());
        item->deleteLater();  // it may be the item whose command changed the list
    }
    RecentFileItems.clear();
    const QStringList paths = RecentFiles::List();
    const QFontMetrics metrics(files->font());
    for (int i = 0; i < paths.size(); ++i) {
        auto* item = new QAction(files);
        item->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        // The digit is the item's key while the menu is open.
        QString shown = metrics.elidedText(QDir::toNativeSeparators(paths[i]), Qt::ElideMiddle,
                                           RecentFileWidth);
        item->setText(QStringLiteral("&%1 ").arg(i + 1) + shown.replace('&', QStringLiteral("&&")));
        item->setStatusTip(paths[i]);
        connect(item, &QAction::triggered, this, [this, path = paths[i]] { OpenRecentFile(path); });
        files->insertAction(RecentFilesEnd, item);
        RecentFileItems.append(item);
    }
    RecentFilesEnd->setVisible(!paths.isEmpty());
}

void TFormMain::OpenRecentFile(const QString& path) {
    RunUserCommand([this, path] {
        // A file that is gone is dropped from the list before anything is asked.
        if (!Platform::FileExists(path)) {
            RecentFiles::DropMissing(path);
            return;
        }
        if (GridEditor01::MayReplaceTable(SaveDialog1)) GridEditor01::LoadTabFunFile(path);
    });
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

void TFormMain::FollowTableHistory() {
    QUndoStack* history = GridEditor01::TableHistory();
    QAction* undo = Command(QStringLiteral("N39"));
    QAction* redo = Command(QStringLiteral("N40"));
    const auto follow = [=] {
        undo->setEnabled(history->canUndo());
        redo->setEnabled(history->canRedo());
        // "Отменить удаление точки"; without a step, the bare "Отменить".
        const auto named = [](const QString& verb, bool can, const QString& step) {
            return can ? verb + QLatin1Char(' ') + step : verb;
        };
        undo->setText(named(QStringLiteral("Отменить"), history->canUndo(), history->undoText()));
        redo->setText(named(QStringLiteral("Повторить"), history->canRedo(), history->redoText()));
    };
    connect(history, &QUndoStack::indexChanged, this, follow);
    connect(history, &QUndoStack::indexChanged, this, [this] { ShowResultsState(); });
    connect(history, &QUndoStack::cleanChanged, this, follow);
    follow();
}

}  // namespace Main
