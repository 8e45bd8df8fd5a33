#pragma once
// Everything modal: message boxes, the shared open and save dialogs, the colour dialog, and the
// busy cursor. Tests switch the layer to scripted mode (Platform::Script), in which nothing is
// shown: every question is answered from a queue and every box and dialog is recorded.

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "common/SharedTypes.h"

class QDialog;

namespace Platform {

// The caption of the plain boxes and of the main window's product prefix.
QString ApplicationTitle();

enum class TMsgKind { Plain, Warning, Error };
enum class TMsgButtons { Ok, YesNo, SaveDiscardCancel, ProjectOnlyXYCancel };
enum class TMsgResult { Ok, Yes, No, Save, DontSave, Cancel, Project, OnlyXY };

// A modal box. Warnings are titled "Warning", errors "Error", plain boxes carry no icon and the
// application's title. "\r\n" in the text breaks the line.
TMsgResult MessageBox(TMsgKind kind, const QString& text, TMsgButtons buttons = TMsgButtons::Ok);
void ShowMessage(const QString& text);      // plain, OK
void ShowWarning(const QString& text);      // warning, OK
void ShowError(const QString& text);        // error, OK
bool AskWarningYesNo(const QString& text);  // warning with Yes and No; true for Yes

// Asked before unsaved work would be lost: a warning with "Сохранить" (the default button, so
// Enter saves), "Не сохранять" and "Отмена" (also Escape and the window's close button). The
// result is Save, DontSave or Cancel.
TMsgResult AskSaveChanges(const QString& text);

// Asked before a table file (.tf1) would lose what only a project keeps: a warning with
// «Сохранить проект (.tfp)» (the default button), «Сохранить только X и Y» and «Отмена» (also
// Escape). The result is Project, OnlyXY or Cancel.
TMsgResult AskSaveProject(const QString& text);

// The kinds of file the file dialogs are used for. Each kind has its own folder, the one last
// used for it, kept between sessions.
enum class TFileKind { None, Table, Import, Picture, Journal, Spectrum };

// A file dialog that keeps its settings between uses. Filter is "description|pattern|...".
// After a confirmed choice FileName holds the full path chosen and FilterIndex the filter it
// was chosen under (1 for the first; the dialog opens with that filter).
//
// A dialog used for a kind of file starts in the folder last used for that kind (the first time
// in the user's documents folder), which it sets as its InitialDir when it opens; it proposes the
// remembered file name without its folder, and an open dialog only a name its filter shows. The
// folder of a confirmed choice is remembered for the kind. A dialog without a kind starts in
// InitialDir, or in the folder of a remembered file name.
struct TFileDialog {
    bool SaveMode = false;
    QString Title;  // empty: the toolkit's default title
    QString Filter;
    QString InitialDir;
    QString FileName;
    int FilterIndex = 1;
    TFileKind Kind = TFileKind::None;
};
// A save dialog whose filters name one extension each ("*.png") gives the proposed name the
// extension of the filter the user turns to.
bool ExecuteFileDialog(TFileDialog& dialog);
// The extension (".png") of the filter at index (from 1) of "description|pattern|...", taken
// from its first pattern; empty when that is no "*.ext".
QString FilterExtension(const QString& filter, int index);

// The folder a dialog for this kind of file starts in: the one last used for it while it
// exists, otherwise the user's documents folder (the home folder when there is none).
QString StartFolder(TFileKind kind);
// The folder of this file becomes the one last used for its kind (a table loaded or saved
// without a dialog counts too).
void RememberFolder(TFileKind kind, const QString& filePath);

// The name chosen in a save dialog, trimmed, with the extension (".txt") added in lower case
// unless the name already ends with it in any case.
QString SaveNameWithExtension(const QString& fileName, const QString& extension);

// Whether the file may be written: true when it does not exist, otherwise the answer to the
// question "ФАЙЛ: <name> УЖЕ СУЩЕСТВУЕТ ПЕРЕЗАПИСАТЬ ЭТОТ ФАЙЛ ?".
bool MayOverwrite(const QString& path);

// The colour dialog opens with Color, and Color becomes the colour confirmed.
struct TColorDialog {
    Common::TColor Color = Common::clBlack;
};
bool ExecuteColorDialog(TColorDialog& dialog);

// Shows one of the program's own modal forms (the About box, the import dialog) and returns
// its result code (QDialog::Accepted or QDialog::Rejected).
int ExecuteModalForm(QDialog& form);

enum class TCursorKind { Default, HourGlass };
TCursorKind ScreenCursor();
void SetScreenCursor(TCursorKind cursor);

// Colours: 0x00BBGGRR, or a system colour by index when the high byte is 0xFF.
QColor ToQColor(Common::TColor color);
Common::TColor FromQColor(const QColor& color);

}  // namespace Platform

namespace Platform::Script {

struct TShownMessage {
    TMsgKind Kind;
    QString Title;
    QString Text;
    TMsgButtons Buttons;
};

struct TShownFileDialog {
    bool SaveMode;
    QString Title;
    QString Filter;
    QString InitialDir;    // the folder it started in
    QString FileName;      // as it stood when the dialog opened
    QString ProposedName;  // the name the dialog proposed in its name field
};

// Scripted mode: on or off. Off shows real windows.
void Enable();
void Disable();
bool IsEnabled();

// Forgets the queued answers and the recorded boxes and dialogs.
void Reset();

// Answers, used in order. Without one, an OK box is confirmed, a question gets No (the questions
// before work is lost: Cancel, the answer that loses nothing), and a file or colour dialog is
// cancelled.
void QueueAnswer(TMsgResult answer);
void QueueFileName(const QString& path);
// A file chosen under the filter of that index (1 for the first).
void QueueFileName(const QString& path, int filterIndex);
void QueueFileCancel();
void QueueColor(Common::TColor color);
void QueueColorCancel();

// A modal form as it stood when it was shown.
struct TShownForm {
    QString Name;   // objectName
    QString Title;  // window title
};

const std::vector<TShownMessage>& Messages();
const std::vector<TShownFileDialog>& FileDialogs();
int ColorDialogCount();
const std::vector<TShownForm>& Forms();

// Called while a box is "open", before it is answered.
void SetMessageHook(std::function<void(const TShownMessage&)> hook);
// Called while a modal form is "open": the test reads it and presses its buttons. Without a
// hook, or when the hook closes nothing, the form counts as cancelled.
void SetFormHook(std::function<void(QDialog&)> hook);

// Called once a progress window of a long run has come up (it is recorded among the forms):
// the test may press its buttons, or start what it wants done while the run goes on.
void SetProgressHook(std::function<void(QDialog&)> hook);
// For the layer itself: records the progress window that has come up and calls the hook.
void NoteProgressShown(QDialog& form);

}  // namespace Platform::Script
