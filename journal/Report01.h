#pragma once
// The journal: a running log of every operation in the journal view, with the last event or
// closing text repeated in the status bar's message panel. Every other module writes to the
// journal only through these routines.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "common/JournalLines.h"

class QLabel;
class QPlainTextEdit;

namespace Platform {
struct TFileDialog;
}

namespace Report01 {

// Stores the journal view and the message panel, then opens the journal.
void BindJournal(QPlainTextEdit* journalView, QLabel* messagePanel);
// Clears the journal (also what the user typed) and writes the opening block.
void OpenJournal();

// One line: the text repeated count + 15 times.
void AddRuleLine(const QString& text, std::uint8_t count);
// One line: " ****  ", the time, " **** ", the text repeated count times.
void AddTimedRuleLine(const QString& text, std::uint8_t count);

// Opens an operation block: " ", a timed rule line, the title.
void AddOperationHead(const QString& title);
// Closes an operation block: the closing text, a timed rule line; the panel shows the text.
void AddOperationEnd(const QString& text);

void AddResultLine(const QString& text);   // a line; the panel is left alone
void AddMessageLine(const QString& text);  // a line; the panel is left alone
void AddEventLine(const QString& text);    // a line, repeated in the panel
void AddNoticeLine(const QString& text);   // a line, repeated in the panel
// A line, then the same text in a modal error box.
void AddErrorLine(const QString& text);
// The message panel shows the text; the journal gets no line (a hint about typing).
void ShowInMessagePanel(const QString& text);
// Internal diagnostics: discarded.
void DebugTrace(const QString& text);

// Writes the lines in order, each by the routine of its kind: a head as AddOperationHead, an end
// as AddOperationEnd, an error line as AddErrorLine (with its box), and so on.
void AddJournalLines(const Common::TJournalLines& lines);

// Asks for a file name (with the overwrite question) and writes the journal to it. The dialog
// proposes the name the journal was last saved under, or for a journal not saved yet (or
// cleared since) "Журнал <date>.txt".
void SaveJournalAsText(Platform::TFileDialog& dialog);

// Whether the user typed into the journal (the lines the program writes aside) after it was last
// saved or cleared: closing the program asks first when so.
bool IsTypedTextUnsaved();

// The journal's lines, as they would be saved.
QStringList JournalLines();

}  // namespace Report01
