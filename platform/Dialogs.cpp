/*
 * Runs the program's modal windows in one of two ways, chosen at each call by the Enabled flag of
 * one shared state. In scripted mode a box or dialog is noted, answered from a queue or by a hook,
 * and not run; otherwise the Qt dialog runs and its result is translated into the program's own
 * codes. The message helpers all end in MessageBox, so both ways serve them alike. File dialogs
 * also read and write one folder per kind of file through Settings(). The shared state has no
 * locks and the windows are Qt widgets, so calls belong on the GUI thread.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <deque>
#include <utility>

#include "common/Texts.h"
#include "platform/Settings.h"
#include "platform/TextFiles.h"

namespace Platform {

namespace {

// The queues are consumed from the front. In FileNames and Colors an empty optional is a queued
// cancel. The number beside a file name is its filter index, where 0 means that the dialog keeps
// its own.
struct TScriptState {
    bool Enabled = false;
    std::deque<TMsgResult> Answers;
    std::deque<std::optional<std::pair<QString, int>>> FileNames;
    std::deque<std::optional<Common::TColor>> Colors;
    std::vector<Script::TShownMessage> Messages;
    std::vector<Script::TShownFileDialog> FileDialogs;
    int ColorDialogs = 0;
    std::vector<Script::TShownForm> Forms;
    std::function<void(const Script::TShownMessage&)> Hook;
    std::function<void(QDialog&)> FormHook;
    std::function<void(QDialog&)> ProgressHook;
};

// Built at the first call, so it does not depend on the order in which other static objects are
// initialised.
TScriptState& ScriptState() {
    static TScriptState state;
    return state;
}

// The last cursor asked for, kept apart from Qt's own stack of override cursors so that it can be
// set and read even without an application object.
TCursorKind CurrentCursor = TCursorKind::Default;

// Null when none of the program's windows is active; the dialog then has no parent.
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

// The pairs must go first: "a\r\nb" becomes "a\nb", while replacing single "\r" characters first
// would give "a\n\nb".
QString DisplayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString TitleOf(TMsgKind kind) {
    switch (kind) {
        case TMsgKind::Warning:
            return QStringLiteral("Warning");
        case TMsgKind::Error:
            return QStringLiteral("Error");
        case TMsgKind::Plain:
            break;
    }
    return ApplicationTitle();
}

// "description|pattern|..." into the toolkit's name filters. The patterns match in either case
// (file names are case-sensitive here); the toolkit reads them from the last parentheses, which
// the dialog hides, so the user sees each description as it is given.
QStringList NameFilters(const QString& filter) {
    // "Table|*.tf1;*.txt" becomes "Table (*.tf1 *.TF1 *.txt *.TXT)". Each pair must give exactly
    // one entry, in order, because ExecuteFileDialog converts positions in this list to
    // FilterIndex and back.
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps over whole pairs; a last description without a pattern is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            for (const QString& variant : {pattern.toLower(), pattern.toUpper()}) {
                // A pattern without letters, such as "*.*", is the same in both cases and is added
                // once.
                if (!patterns.contains(variant)) patterns.append(variant);
            }
        }
        result.append(parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QStringLiteral(")"));
    }
    return result;
}

// Whether a file of this name is listed under the patterns of the filter the dialog opens with
// (filterIndex, 1 for the first; the first when there is no such filter).
bool FilterShows(const QString& filter, int filterIndex, const QString& name) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Patterns stand at the odd positions of the split list: filter 1 at 1, filter 2 at 3. With
    // "A|*.a|B|*.b", index 3 gives 5, past the four parts, and falls back to 1.
    qsizetype at = 2 * static_cast<qsizetype>(filterIndex) - 1;
    if (filterIndex < 1 || at >= parts.size()) at = 1;
    // Still out of range when the filter has no "|" at all; then no name counts as listed.
    if (at >= parts.size()) return false;
    for (const QString& pattern : parts[at].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The converted expression is anchored at both ends: "*.txt" matches "a.TXT" but not
        // "a.txt.bak".
        const QRegularExpression match(
            QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
            QRegularExpression::CaseInsensitiveOption);
        if (match.match(name).hasMatch()) return true;
    }
    return false;
}

// The name a dialog proposes in its name field.
// The name with its extension, if it has one, replaced by extension.
QString WithExtension(const QString& name, const QString& extension) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place does not start an extension: with ".svg", "plot.png" becomes
    // "plot.svg", "plot" becomes "plot.svg", and ".png" becomes ".png.svg".
    return (dot > 0 ? name.left(dot) : name) + extension;
}

// An empty result makes ExecuteFileDialog leave the name field alone. The filter is consulted only
// for open dialogs with a kind, as a save may well name a file that is not listed.
QString ProposedName(const TFileDialog& dialog) {
    if (dialog.Kind == TFileKind::None) return QFileInfo(dialog.FileName).fileName();
    const QString name = ExtractFileName(dialog.FileName);
    // An open dialog proposing a file its filter hides (the table's name in the import) would
    // only open what the user did not ask for.
    if (!dialog.SaveMode && !FilterShows(dialog.Filter, dialog.FilterIndex, name)) return QString();
    return name;
}

// These keys are where the folders persist: changing one loses the folder remembered under it. The
// empty key for None tells StartFolder and RememberFolder that there is nothing to look up or
// store.
QString FolderKey(TFileKind kind) {
    switch (kind) {
        case TFileKind::Table:
            return QStringLiteral("Folders/Tables");
        case TFileKind::Import:
            return QStringLiteral("Folders/Imports");
        case TFileKind::Picture:
            return QStringLiteral("Folders/Pictures");
        case TFileKind::Journal:
            return QStringLiteral("Folders/Journals");
        case TFileKind::Spectrum:
            return QStringLiteral("Folders/Spectra");
        case TFileKind::None:
            break;
    }
    return QString();
}

// Sets the folder the dialog starts in, for a dialog used for a kind of file.
void PrepareStartFolder(TFileDialog& dialog) {
    if (dialog.Kind != TFileKind::None) dialog.InitialDir = StartFolder(dialog.Kind);
}

}  // namespace

QString ApplicationTitle() {
    return QStringLiteral("Табликс");
}

TMsgResult MessageBox(TMsgKind kind, const QString& text, TMsgButtons buttons) {
    TScriptState& script = ScriptState();
    if (script.Enabled) {
        const Script::TShownMessage shown{kind, TitleOf(kind), text, buttons};
        script.Messages.push_back(shown);
        // The hook runs before the queue is read, so it can still queue the answer to the very box
        // it is told about.
        if (script.Hook) script.Hook(shown);
        TMsgResult answer = TMsgResult::No;
        // An OK box uses up a queued answer too. For a warning followed by a Yes/No question the
        // queue needs two entries, such as Ok and Yes; with Yes alone the warning would take it
        // and the question would get No.
        if (!script.Answers.empty()) {
            answer = script.Answers.front();
            script.Answers.pop_front();
        }
        switch (buttons) {
            case TMsgButtons::Ok:
                return TMsgResult::Ok;
            case TMsgButtons::YesNo:
                return answer;
            case TMsgButtons::SaveDiscardCancel:
                // An answer that this question does not offer, including the No used for an empty
                // queue, becomes Cancel. The project question below does the same.
                return answer == TMsgResult::Save || answer == TMsgResult::DontSave
                           ? answer
                           : TMsgResult::Cancel;
            case TMsgButtons::ProjectOnlyXYCancel:
                return answer == TMsgResult::Project || answer == TMsgResult::OnlyXY
                           ? answer
                           : TMsgResult::Cancel;
        }
        return answer;
    }

    QMessageBox box(DialogParent());
    box.setWindowTitle(TitleOf(kind));
    // Only the box shown gets converted line breaks; the scripted record keeps the text as it was
    // passed.
    box.setText(DisplayText(text));
    switch (kind) {
        case TMsgKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case TMsgKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case TMsgKind::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    if (buttons == TMsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes. No is the one button with a rejecting role, so Qt takes it for
        // Escape.
        box.setDefaultButton(QMessageBox::Yes);
    } else if (buttons == TMsgButtons::SaveDiscardCancel ||
               buttons == TMsgButtons::ProjectOnlyXYCancel) {
        // Both questions before something is lost: saving is the default, Escape cancels.
        const bool project = buttons == TMsgButtons::ProjectOnlyXYCancel;
        // The project question borrows the Save and Discard buttons under other captions, and
        // their codes are translated back after exec(). The buttons must be created here before
        // button() can return them for renaming.
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.button(QMessageBox::Save)
            ->setText(project ? QStringLiteral("Сохранить проект (.tfp)")
                              : QStringLiteral("Сохранить"));
        box.button(QMessageBox::Discard)
            ->setText(project ? QStringLiteral("Сохранить только X и Y")
                              : QStringLiteral("Не сохранять"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int pressed = box.exec();
    // The same pressed code means different things for different questions: Save is Project in one
    // and Save in the other, so the button set decides first. Whatever is neither Save nor Discard
    // counts as Cancel in both.
    switch (buttons) {
        case TMsgButtons::Ok:
            return TMsgResult::Ok;
        case TMsgButtons::YesNo:
            return pressed == QMessageBox::Yes ? TMsgResult::Yes : TMsgResult::No;
        case TMsgButtons::ProjectOnlyXYCancel:
            if (pressed == QMessageBox::Save) return TMsgResult::Project;
            return pressed == QMessageBox::Discard ? TMsgResult::OnlyXY : TMsgResult::Cancel;
        case TMsgButtons::SaveDiscardCancel:
            break;
    }
    if (pressed == QMessageBox::Save) return TMsgResult::Save;
    return pressed == QMessageBox::Discard ? TMsgResult::DontSave : TMsgResult::Cancel;
}

void ShowMessage(const QString& text) {
    MessageBox(TMsgKind::Plain, text);
}
void ShowWarning(const QString& text) {
    MessageBox(TMsgKind::Warning, text);
}
void ShowError(const QString& text) {
    MessageBox(TMsgKind::Error, text);
}

bool AskWarningYesNo(const QString& text) {
    return MessageBox(TMsgKind::Warning, text, TMsgButtons::YesNo) == TMsgResult::Yes;
}

TMsgResult AskSaveChanges(const QString& text) {
    return MessageBox(TMsgKind::Warning, text, TMsgButtons::SaveDiscardCancel);
}

TMsgResult AskSaveProject(const QString& text) {
    return MessageBox(TMsgKind::Warning, text, TMsgButtons::ProjectOnlyXYCancel);
}

QString StartFolder(TFileKind kind) {
    const QString key = FolderKey(kind);
    if (!key.isEmpty()) {
        const QString last = Settings().value(key).toString();
        // Checked at every call, since the folder may have been deleted or its drive removed
        // meanwhile. The stored value is left as it is, so the folder is used again once it is
        // back.
        if (!last.isEmpty() && QDir(last).exists()) return last;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents;
    return QDir::homePath();
}

void RememberFolder(TFileKind kind, const QString& filePath) {
    const QString key = FolderKey(kind);
    // Without a kind or a path the folder remembered earlier stays.
    if (key.isEmpty() || filePath.isEmpty()) return;
    // Stores the folder alone: "/data/a.tf1" leaves "/data". A relative path is resolved against
    // the current directory at this moment.
    Settings().setValue(key, QFileInfo(filePath).absolutePath());
}

// On a cancel FileName and FilterIndex keep their values, but InitialDir has already been replaced
// for a dialog with a kind.
bool ExecuteFileDialog(TFileDialog& dialog) {
    TScriptState& script = ScriptState();
    // Done ahead of the branch, so that the scripted record holds the same start folder that a
    // real dialog would get.
    PrepareStartFolder(dialog);
    if (script.Enabled) {
        // Recorded before the answer is applied, because FileName is overwritten below.
        script.FileDialogs.push_back({dialog.SaveMode, dialog.Title, dialog.Filter,
                                      dialog.InitialDir, dialog.FileName, ProposedName(dialog)});
        std::optional<std::pair<QString, int>> answer;
        if (!script.FileNames.empty()) {
            answer = script.FileNames.front();
            script.FileNames.pop_front();
        }
        // Empty both for a queued cancel and when the queue has run out.
        if (!answer) return false;
        dialog.FileName = answer->first;
        // The index 0 stored by the one-argument QueueFileName leaves the dialog's filter
        // unchanged.
        if (answer->second > 0) dialog.FilterIndex = answer->second;
        RememberFolder(dialog.Kind, dialog.FileName);
        return true;
    }

    QFileDialog box(DialogParent());
    if (!dialog.Title.isEmpty()) box.setWindowTitle(dialog.Title);
    box.setAcceptMode(dialog.SaveMode ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening accepts only one that does.
    box.setFileMode(dialog.SaveMode ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Overwriting is asked by the commands themselves, in their own words.
    box.setOption(QFileDialog::DontConfirmOverwrite, true);
    box.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = NameFilters(dialog.Filter);
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        // FilterIndex counts from 1 and the list from 0; an index outside the list selects the
        // first filter.
        box.selectNameFilter(filters.value(dialog.FilterIndex - 1, filters.front()));
    }
    // Without a kind, as with the system's own file dialogs, a remembered file name that carries
    // its folder opens the dialog in that folder; the initial folder serves until a file has
    // been chosen.
    QString folder = dialog.InitialDir;
    if (dialog.Kind == TFileKind::None && !dialog.FileName.isEmpty()) {
        const QFileInfo chosen(dialog.FileName);
        // A bare name such as "a.txt" says nothing about a folder, and a folder that is gone
        // cannot be opened; in both cases InitialDir stays in force.
        if (chosen.isAbsolute() && chosen.dir().exists()) folder = chosen.absolutePath();
    }
    if (!folder.isEmpty() && QDir(folder).exists()) box.setDirectory(folder);
    const QString proposed = ProposedName(dialog);
    // The proposed name carries no folder, so it refers to the directory set just before.
    if (!proposed.isEmpty()) box.selectFile(proposed);
    if (dialog.SaveMode) {
        // Turning from "*.png" to "*.svg" changes "plot.png" in the name field to "plot.svg". The
        // captured references are locals of this function, which outlive the exec() call during
        // which the signal arrives.
        QObject::connect(&box, &QFileDialog::filterSelected, &box, [&](const QString& chosen) {
            // A filter text that is not in the list gives -1 + 1 = 0, for which FilterExtension
            // returns an empty string, and the name stays.
            const QString extension =
                FilterExtension(dialog.Filter, static_cast<int>(filters.indexOf(chosen)) + 1);
            // The name field is found by the object name it has inside Qt's own dialog widget;
            // when there is no such child, the name is left alone.
            auto* nameEdit = box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (extension.isEmpty() || nameEdit == nullptr || nameEdit->text().isEmpty()) return;
            nameEdit->setText(WithExtension(nameEdit->text(), extension));
        });
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
    dialog.FileName = box.selectedFiles().front();
    const qsizetype chosenFilter = filters.indexOf(box.selectedNameFilter());
    // A filter text not found in the list, as when the dialog was given no filters, keeps the
    // previous index.
    if (chosenFilter >= 0) dialog.FilterIndex = static_cast<int>(chosenFilter) + 1;
    RememberFolder(dialog.Kind, dialog.FileName);
    return true;
}

QString FilterExtension(const QString& filter, int index) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    // For index 2 of "A|*.png|B|*.SVG;*.svgz" this reads position 3 and keeps "*.SVG", which ends
    // up as ".svg". value() returns an empty string for a position outside the list, including the
    // -1 that index 0 leads to.
    const QString pattern =
        parts.value(2 * index - 1).section(QLatin1Char(';'), 0, 0).trimmed();
    // Turns down "*.", which has no extension after the dot, and "*.*", whose second asterisk
    // stands at position 2.
    if (!pattern.startsWith(QLatin1String("*.")) || pattern.size() < 3 ||
        pattern.indexOf(QLatin1Char('*'), 1) >= 0) {
        return QString();
    }
    return pattern.mid(1).toLower();
}

QString SaveNameWithExtension(const QString& fileName, const QString& extension) {
    QString name = Common::TrimText(fileName);
    // With ".txt", "REPORT.TXT" stays as it is, "report" becomes "report.txt" and "report.dat"
    // becomes "report.dat.txt": another extension is kept, not replaced. An empty extension
    // changes nothing but the trimming.
    if (name.right(extension.size()).compare(extension, Qt::CaseInsensitive) != 0) {
        name += extension.toLower();
    }
    return name;
}

bool MayOverwrite(const QString& path) {
    // No question is asked for a new file, so in scripted mode such a save uses up no queued
    // answer.
    if (!FileExists(path)) return true;
    return AskWarningYesNo(QStringLiteral("ФАЙЛ: ") + ExtractFileName(path) +
                           QStringLiteral("\r\nУЖЕ СУЩЕСТВУЕТ\r\nПЕРЕЗАПИСАТЬ ЭТОТ ФАЙЛ ?"));
}

bool ExecuteColorDialog(TColorDialog& dialog) {
    TScriptState& script = ScriptState();
    if (script.Enabled) {
        // Counted before the answer is known, so cancelled dialogs count too.
        ++script.ColorDialogs;
        std::optional<Common::TColor> answer;
        if (!script.Colors.empty()) {
            answer = script.Colors.front();
            script.Colors.pop_front();
        }
        if (!answer) return false;
        dialog.Color = *answer;
        return true;
    }
    const QColor chosen = QColorDialog::getColor(ToQColor(dialog.Color), DialogParent());
    // Qt reports a cancelled dialog by an invalid colour; Color then keeps its value.
    if (!chosen.isValid()) return false;
    dialog.Color = FromQColor(chosen);
    return true;
}

int ExecuteModalForm(QDialog& form) {
    TScriptState& script = ScriptState();
    if (script.Enabled) {
        script.Forms.push_back({form.objectName(), form.windowTitle()});
        // Set first, so that a result left over from an earlier run of the same form is not taken
        // for this one's. A hook that calls accept() on the form changes it to Accepted.
        form.setResult(QDialog::Rejected);
        // A copy: the hook may replace itself.
        const std::function<void(QDialog&)> hook = script.FormHook;
        if (hook) hook(form);
        return form.result();
    }
    return form.exec();
}

TCursorKind ScreenCursor() {
    return CurrentCursor;
}

void SetScreenCursor(TCursorKind cursor) {
    // Repeated requests are not counted: after two calls with HourGlass, a single Default brings
    // the normal cursor back. This also keeps Qt's stack from receiving a second wait cursor from
    // here.
    if (cursor == CurrentCursor) return;
    CurrentCursor = cursor;
    // Without an application object the choice is only remembered.
    if (QGuiApplication::instance() == nullptr) return;
    if (cursor == TCursorKind::HourGlass) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        // Takes every entry off Qt's stack, also those pushed by other code, so that no override
        // is left.
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }
}

QColor ToQColor(Common::TColor color) {
    // The index in the lower bytes is not looked at: each colour with this high byte gives the
    // button face.
    if ((color >> 24) == 0xFF) {
        // System colours by index; only the button face is used by the program.
        if (QGuiApplication::instance() != nullptr) {
            return QGuiApplication::palette().color(QPalette::Button);
        }
        // There is no palette to ask without an application object, so a fixed light grey stands
        // in.
        return QColor(240, 240, 240);
    }
    // Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Takes red, green and blue only; the alpha value is dropped.
Common::TColor FromQColor(const QColor& color) {
    return Common::RGBColor(color.red(), color.green(), color.blue());
}

}  // namespace Platform

namespace Platform::Script {

void Enable() {
    ScriptState().Enabled = true;
}
void Disable() {
    ScriptState().Enabled = false;
}
bool IsEnabled() {
    return ScriptState().Enabled;
}

void Reset() {
    TScriptState& state = ScriptState();
    // Only the mode survives. Replacing the whole state also removes the three hooks, so they must
    // be set again after a reset.
    const bool enabled = state.Enabled;
    state = TScriptState();
    state.Enabled = enabled;
}

void QueueAnswer(TMsgResult answer) {
    ScriptState().Answers.push_back(answer);
}
void QueueFileName(const QString& path) {
    // Filter index 0 marks "not given".
    ScriptState().FileNames.emplace_back(std::pair<QString, int>(path, 0));
}
void QueueFileName(const QString& path, int filterIndex) {
    ScriptState().FileNames.emplace_back(std::pair<QString, int>(path, filterIndex));
}
// Lets a cancel come ahead of file names queued after it, which an empty queue could not express.
void QueueFileCancel() {
    ScriptState().FileNames.emplace_back(std::nullopt);
}
void QueueColor(Common::TColor color) {
    ScriptState().Colors.emplace_back(color);
}
void QueueColorCancel() {
    ScriptState().Colors.emplace_back(std::nullopt);
}

// A reference to the live list: later boxes appear in it. References to single entries should not
// be kept, as a further box may move them in memory.
const std::vector<TShownMessage>& Messages() {
    return ScriptState().Messages;
}
const std::vector<TShownFileDialog>& FileDialogs() {
    return ScriptState().FileDialogs;
}
int ColorDialogCount() {
    return ScriptState().ColorDialogs;
}
const std::vector<TShownForm>& Forms() {
    return ScriptState().Forms;
}

// An empty function removes the hook.
void SetMessageHook(std::function<void(const TShownMessage&)> hook) {
    ScriptState().Hook = std::move(hook);
}

void SetFormHook(std::function<void(QDialog&)> hook) {
    ScriptState().FormHook = std::move(hook);
}

void SetProgressHook(std::function<void(QDialog&)> hook) {
    ScriptState().ProgressHook = std::move(hook);
}

// Unlike ExecuteModalForm this sets no result code and waits for nothing: the caller goes on as
// soon as the hook returns.
void NoteProgressShown(QDialog& form) {
    TScriptState& script = ScriptState();
    if (!script.Enabled) return;
    script.Forms.push_back({form.objectName(), form.windowTitle()});
    // A copy: the hook may replace itself.
    const std::function<void(QDialog&)> hook = script.ProgressHook;
    if (hook) hook(form);
}

}  // namespace Platform::Script
