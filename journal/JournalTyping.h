#pragma once
// What the user types into the journal view, kept apart from the lines the program writes: the
// user's own history of edits, undone and redone with the usual keys, which never reaches the
// program's lines, and whether typed text is still unsaved. Only Report01 uses it.

#include <QString>

class QPlainTextEdit;
class QUndoStack;

namespace Report01::Typing {

// Follows the edits of the journal view from now on; the view's own undo is switched off.
void Bind(QPlainTextEdit* journalView);

// While one lives, the program itself changes the view: what changes is not the user's typing.
class TProgramWriting {
public:
    TProgramWriting();
    TProgramWriting(const TProgramWriting&) = delete;
    TProgramWriting& operator=(const TProgramWriting&) = delete;
    ~TProgramWriting();
};

// The program is about to insert this text (lines joined by '\n') into the view: the change it
// makes is taken from here instead of being read back from the view (thousands of lines at once).
void NoteProgramText(const QString& text);

// The journal was cleared: no typed text, no history.
void Forget();
// The journal was saved with what the user typed.
void NoteSaved();
// The user changed the journal after it was last saved or cleared, and did not undo the change.
bool IsUnsaved();

// The user's history of edits: Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) in the journal view, and the
// view's pop-up menu, go through it.
QUndoStack* History();

}  // namespace Report01::Typing
