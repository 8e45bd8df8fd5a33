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
enum class TMsgButtons { Ok, YesNo };
enum class TMsgResult { Ok, Yes, No };

// A modal box. Warnings are titled "Warning", errors "Error", plain boxes carry no icon and the
// application's title. "\r\n" in the text breaks the line.
TMsgResult MessageBox(TMsgKind kind, const QString& text, TMsgButtons buttons = TMsgButtons::Ok);
void ShowMessage(const QString& text);      // plain, OK
void ShowWarning(const QString& text);      // warning, OK
void ShowError(const QString& text);        // error, OK
bool AskWarningYesNo(const QString& text);  // warning with Yes and No; true for Yes

// A file dialog that keeps its settings between uses. Filter is "description|pattern|...".
// After a confirmed choice FileName holds the full path chosen and FilterIndex the filter it
// was chosen under (1 for the first; the dialog opens with that filter).
struct TFileDialog {
    bool SaveMode = false;
    QString Title;  // empty: the toolkit's default title
    QString Filter;
    QString InitialDir;
    QString FileName;
    int FilterIndex = 1;
};
bool ExecuteFileDialog(TFileDialog& dialog);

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
    QString InitialDir;
    QString FileName;  // as it stood when the dialog opened
};

// Scripted mode: on or off. Off shows real windows.
void Enable();
void Disable();
bool IsEnabled();

// Forgets the queued answers and the recorded boxes and dialogs.
void Reset();

// Answers, used in order. Without one, an OK box is confirmed, a question gets No, and a file
// or colour dialog is cancelled.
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
