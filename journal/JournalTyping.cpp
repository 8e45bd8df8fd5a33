#include "journal/JournalTyping.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoStack>
#include <memory>
#include <utility>

namespace Report01::Typing {

namespace {

QPointer<QPlainTextEdit> View;
QPointer<QUndoStack> Stack;  // owned by the view

int ProgramWriting = 0;  // nesting of TProgramWriting
bool Replaying = false;  // the user's history is being undone or redone
// The user's typing is unsaved when the history stands away from its clean step (where the
// journal was last saved or cleared), or when a history that held unsaved typing was dropped.
bool UnsavedDropped = false;

// The view's text as the document counts its positions (a block separator is one character,
// U+2029): what an edit removed is read here after the edit. The program's own writes keep it
// up to date as well.
QString Shadow;
// Typing joins the last edit only while nothing else happened in between: the program writing,
// an undo or a redo start a new edit.
int EditSerial = 0;
// The text the program is inserting, as the view will hold it; empty when none is announced.
QString ProgramText;

QString DocumentText(int from, int count) {
    QTextCursor cursor(View->document());
    cursor.setPosition(from);
    cursor.setPosition(from + count, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

int DocumentLength() {
    return View->document()->characterCount() - 1;  // the last block's end is no character
}

// One edit of the user's: at position, the text removed gave way to the text added.
class TTypedEdit : public QUndoCommand {
public:
    TTypedEdit(int position, QString removed, QString added)
        : position_(position),
          removed_(std::move(removed)),
          added_(std::move(added)),
          serial_(EditSerial) {}

    int id() const override { return 1; }

    // Characters typed one after the other, or removed one after the other with Backspace or
    // Delete, make one edit; a line break starts a new one.
    bool mergeWith(const QUndoCommand* command) override {
        const auto* next = static_cast<const TTypedEdit*>(command);
        if (next->serial_ != serial_ || next->added_.contains(QChar::ParagraphSeparator)) {
            return false;
        }
        if (removed_.isEmpty() && next->removed_.isEmpty() &&
            next->position_ == position_ + added_.size()) {
            added_ += next->added_;
            return true;
        }
        if (!added_.isEmpty() || !next->added_.isEmpty()) return false;
        if (next->position_ + next->removed_.size() == position_) {
            removed_.prepend(next->removed_);
            position_ = next->position_;
            return true;
        }
        if (next->position_ == position_) {
            removed_ += next->removed_;
            return true;
        }
        return false;
    }

    // Whether the view still holds the text the undo (or redo) replaces: only then it can be
    // put back without touching anything else.
    bool Applicable(bool undo) const {
        const QString& present = undo ? added_ : removed_;
        return position_ + present.size() <= Shadow.size() &&
               QStringView(Shadow).mid(position_, present.size()) == present;
    }

    void undo() override { Apply(added_, removed_); }
    void redo() override {
        // Pushed after the edit was made: the first redo has nothing to do.
        if (done_) {
            done_ = false;
            return;
        }
        Apply(removed_, added_);
    }

private:
    void Apply(const QString& present, const QString& wanted) const {
        if (!View) return;
        Replaying = true;
        QTextCursor cursor(View->document());
        cursor.setPosition(position_);
        cursor.setPosition(position_ + static_cast<int>(present.size()), QTextCursor::KeepAnchor);
        cursor.insertText(wanted);
        Replaying = false;
        View->setTextCursor(cursor);
        View->ensureCursorVisible();
    }

    int position_;
    QString removed_;
    QString added_;
    int serial_;
    bool done_ = true;
};

const TTypedEdit* EditAt(int index) {
    return static_cast<const TTypedEdit*>(Stack->command(index));
}

// The history no longer fits the text and goes; typing it held unsaved stays unsaved.
void DropHistory() {
    if (!Stack) return;
    if (!Stack->isClean()) UnsavedDropped = true;
    Stack->clear();
}

void Undo() {
    if (!Stack || !Stack->canUndo()) return;
    ++EditSerial;
    // The history no longer fits the text (the program changed typed text it wrote after): it
    // is dropped rather than applied to the wrong characters.
    if (!EditAt(Stack->index() - 1)->Applicable(true)) {
        DropHistory();
        return;
    }
    Stack->undo();
}

void Redo() {
    if (!Stack || !Stack->canRedo()) return;
    ++EditSerial;
    if (!EditAt(Stack->index())->Applicable(false)) {
        DropHistory();
        return;
    }
    Stack->redo();
}

void ContentsChange(int position, int removed, int added) {
    if (!View) return;
    const bool followed = position >= 0 && removed >= 0 && added >= 0 &&
                          position + removed <= Shadow.size() &&
                          Shadow.size() - removed + added == DocumentLength();
    const bool byUser = ProgramWriting == 0 && !Replaying;
    if (!followed) {
        // The document reported a change that does not add up (as when it is emptied or
        // replaced whole): the text is read anew, and the user's history, which may no longer
        // fit it, is dropped; what the user changed so is unsaved.
        Shadow = DocumentText(0, DocumentLength());
        ++EditSerial;
        if (byUser) {
            DropHistory();
            if (removed > 0 || added > 0) UnsavedDropped = true;
        }
        return;
    }
    QString addedText = !ProgramText.isEmpty() && ProgramText.size() == added
                            ? std::exchange(ProgramText, QString())
                            : DocumentText(position, added);
    if (!byUser) {
        Shadow.replace(position, removed, addedText);
        if (!Replaying) ++EditSerial;
        return;
    }
    QString removedText = Shadow.mid(position, removed);
    Shadow.replace(position, removed, addedText);
    if (removedText == addedText) return;  // a change of format only
    if (!Stack) {
        UnsavedDropped = true;
        return;
    }
    Stack->push(new TTypedEdit(position, std::move(removedText), std::move(addedText)));
}

bool IsRedoKey(const QKeyEvent* key) {
    const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier,
                                  static_cast<Qt::Key>(key->key()));
    return key->matches(QKeySequence::Redo) || pressed == (Qt::CTRL | Qt::Key_Y) ||
           pressed == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

bool IsUndoKey(const QKeyEvent* key) {
    const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier,
                                  static_cast<Qt::Key>(key->key()));
    return !IsRedoKey(key) &&
           (key->matches(QKeySequence::Undo) || pressed == (Qt::CTRL | Qt::Key_Z));
}

// The view's standard pop-up menu, with its undo and redo items going through the user's
// history.
void ShowContextMenu(const QContextMenuEvent& event) {
    const std::unique_ptr<QMenu> menu(View->createStandardContextMenu(event.pos()));
    for (QAction* action : menu->actions()) {
        const bool undo = action->objectName() == QLatin1String("edit-undo");
        const bool redo = action->objectName() == QLatin1String("edit-redo");
        if (!undo && !redo) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, action, undo ? &Undo : &Redo);
        action->setEnabled(Stack && !View->isReadOnly() &&
                           (undo ? Stack->canUndo() : Stack->canRedo()));
    }
    menu->exec(event.globalPos());
}

// Takes the undo and redo keys and the pop-up menu of the view.
class TViewEvents : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only these events are looked at: the others come also while the view is being
        // destroyed, when it is no longer one.
        const QEvent::Type type = event->type();
        if (type != QEvent::ContextMenu && type != QEvent::ShortcutOverride &&
            type != QEvent::KeyPress) {
            return false;
        }
        if (!View) return false;
        if (type == QEvent::ContextMenu) {
            if (watched != View->viewport()) return false;
            ShowContextMenu(*static_cast<QContextMenuEvent*>(event));
            return true;
        }
        if (watched != View || View->isReadOnly()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = IsUndoKey(key);
        if (!undo && !IsRedoKey(key)) return false;
        // The keys stay the journal's own: the window's undo of the table does not see them.
        key->accept();
        if (type == QEvent::KeyPress) undo ? Undo() : Redo();
        return true;
    }
};

}  // namespace

void Bind(QPlainTextEdit* journalView) {
    if (journalView == View) return;
    View = journalView;
    Shadow.clear();
    UnsavedDropped = false;
    if (!View) {
        Stack = nullptr;
        return;
    }
    // The view's own history would hold the program's lines among the user's edits.
    View->setUndoRedoEnabled(false);
    Stack = new QUndoStack(View);
    Shadow = DocumentText(0, DocumentLength());
    QObject::connect(View->document(), &QTextDocument::contentsChange, View, &ContentsChange);
    auto* events = new TViewEvents(View);
    View->installEventFilter(events);
    View->viewport()->installEventFilter(events);
}

TProgramWriting::TProgramWriting() {
    ++ProgramWriting;
}

TProgramWriting::~TProgramWriting() {
    --ProgramWriting;
}

void NoteProgramText(const QString& text) {
    // A line break becomes the end of a block, which the view counts as one character.
    ProgramText = text;
    ProgramText.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
}

void Forget() {
    UnsavedDropped = false;
    ++EditSerial;
    if (Stack) Stack->clear();
}

void NoteSaved() {
    UnsavedDropped = false;
    ++EditSerial;
    if (Stack) Stack->setClean();
}

bool IsUnsaved() {
    return UnsavedDropped || (Stack && !Stack->isClean());
}

QUndoStack* History() {
    return Stack;
}

}  // namespace Report01::Typing
