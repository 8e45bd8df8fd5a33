#include "journal/Report01.h"

#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "common/Regional.h"
#include "journal/JournalTyping.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"

namespace Report01 {

namespace {

QPointer<QPlainTextEdit> JournalView;
QPointer<QLabel> MessagePanel;

const QString RuleText = QStringLiteral("=");
const QString OpenLineStart = QStringLiteral("  ЖУРНАЛ ОТКРЫТ  ****  ");
const QString OpenLineEnd = QStringLiteral("  **** ");
const QString TimedRuleStart = QStringLiteral(" ****  ");
const QString TimedRuleMiddle = QStringLiteral(" **** ");
const QString BlockOpener = QStringLiteral(" ");

// Lines appended but not yet shown. A long operation writes thousands of lines; the view takes
// them in one edit when the operation has handed control back (or when the journal is read or
// a box is about to open), instead of laying itself out again for every line.
QStringList PendingLines;
bool FlushRequested = false;

// The file this journal was last saved to; empty until it is saved.
QString JournalFileName;

// The name proposed for a journal not saved yet: it says what the file is and when it was kept.
QString NewJournalName() {
    return QStringLiteral("Журнал ") + QDate::currentDate().toString(Qt::ISODate) +
           QStringLiteral(".txt");
}

using Typing::TProgramWriting;

void ShowPendingLines() {
    FlushRequested = false;
    if (PendingLines.isEmpty()) return;
    if (!JournalView) {
        PendingLines.clear();
        return;
    }
    const TProgramWriting writing;
    QTextDocument* document = JournalView->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    // A line break at the very end (one the user typed after the last line) already starts the
    // line that comes next: the new lines follow without an empty line between.
    const QString last = document->lastBlock().text();
    if (last.endsWith(QChar::LineSeparator)) {
        cursor.deletePreviousChar();
        cursor.insertBlock();
    } else if (!last.isEmpty()) {
        cursor.insertBlock();
    }
    const QString text = PendingLines.join(QLatin1Char('\n'));  // each line its own block
    Typing::NoteProgramText(text);
    cursor.insertText(text);
    cursor.endEditBlock();
    PendingLines.clear();
    // The newest line comes into view from its beginning: a long rule line must not leave the
    // view scrolled to its far end, where the shorter lines show nothing.
    QTextCursor shown = JournalView->textCursor();
    shown.movePosition(QTextCursor::End);
    shown.movePosition(QTextCursor::StartOfBlock);
    JournalView->setTextCursor(shown);
    JournalView->ensureCursorVisible();
}

// Appends the text as one line at the end; a text holding line breaks becomes several lines.
void AppendLine(const QString& text) {
    if (!JournalView) return;
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    PendingLines.append(line);
    if (!FlushRequested) {
        FlushRequested = true;
        QMetaObject::invokeMethod(JournalView, &ShowPendingLines, Qt::QueuedConnection);
    }
}

void ShowInPanel(const QString& text) {
    if (MessagePanel) MessagePanel->setText(BlockOpener + text);
}

}  // namespace

void BindJournal(QPlainTextEdit* journalView, QLabel* messagePanel) {
    PendingLines.clear();
    FlushRequested = false;
    JournalView = journalView;
    MessagePanel = messagePanel;
    Typing::Bind(journalView);
    OpenJournal();
}

void OpenJournal() {
    if (!JournalView) return;
    PendingLines.clear();
    {
        const TProgramWriting writing;
        JournalView->clear();
    }
    // What the user typed is gone by the user's own command: nothing of it is left to lose, or
    // to undo. The journal starts anew, under a name of its own.
    Typing::Forget();
    JournalFileName.clear();
    AddRuleLine(RuleText, 100);
    AppendLine(OpenLineStart + Common::CurrentDateText() + OpenLineEnd);
    AddRuleLine(RuleText, 100);
}

void AddRuleLine(const QString& text, std::uint8_t count) {
    AppendLine(text.repeated(static_cast<int>(count) + 15));
}

void AddTimedRuleLine(const QString& text, std::uint8_t count) {
    AppendLine(TimedRuleStart + Common::CurrentTimeText() + TimedRuleMiddle + text.repeated(count));
}

void AddOperationHead(const QString& title) {
    AppendLine(BlockOpener);
    AddTimedRuleLine(RuleText, 100);
    AppendLine(title);
}

void AddOperationEnd(const QString& text) {
    AppendLine(text);
    AddTimedRuleLine(RuleText, 100);
    ShowInPanel(text);
}

void AddResultLine(const QString& text) {
    AppendLine(text);
}

void AddMessageLine(const QString& text) {
    AppendLine(text);
}

void AddEventLine(const QString& text) {
    AppendLine(text);
    ShowInPanel(text);
}

void AddNoticeLine(const QString& text) {
    AppendLine(text);
    ShowInPanel(text);
}

void AddErrorLine(const QString& text) {
    AppendLine(text);
    ShowPendingLines();
    Platform::ShowError(text);
}

void ShowInMessagePanel(const QString& text) {
    ShowInPanel(text);
}

void DebugTrace(const QString& text) {
    (void)text;
}

void AddJournalLines(const Common::TJournalLines& lines) {
    using Common::TJournalLineKind;
    for (const Common::TJournalLine& line : lines) {
        switch (line.Kind) {
            case TJournalLineKind::Head:
                AddOperationHead(line.Text);
                break;
            case TJournalLineKind::Result:
                AddResultLine(line.Text);
                break;
            case TJournalLineKind::Message:
                AddMessageLine(line.Text);
                break;
            case TJournalLineKind::Event:
                AddEventLine(line.Text);
                break;
            case TJournalLineKind::Notice:
                AddNoticeLine(line.Text);
                break;
            case TJournalLineKind::Error:
                AddErrorLine(line.Text);
                break;
            case TJournalLineKind::End:
                AddOperationEnd(line.Text);
                break;
        }
    }
}

QStringList JournalLines() {
    QStringList lines;
    if (!JournalView) return lines;
    ShowPendingLines();
    const QTextDocument* document = JournalView->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A soft line break typed inside a paragraph is a line break too.
        lines.append(block.text().split(QChar::LineSeparator));
    }
    // A break at the very end (an Enter after the last line, or an emptied view) adds no line.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    return lines;
}

void SaveJournalAsText(Platform::TFileDialog& dialog) {
    // The shared dialog was last left with the name of a table or a picture, perhaps: the
    // journal's own name is proposed instead.
    dialog.Title = QStringLiteral("Сохранить журнал как ...");
    // The second filter writes UTF-8, for editors and programs that expect it.
    dialog.Filter = QStringLiteral("Report text files (*.txt)|*.txt|Текст в UTF-8 (*.txt)|*.txt");
    dialog.Kind = Platform::TFileKind::Journal;
    dialog.FileName = JournalFileName.isEmpty() ? NewJournalName() : JournalFileName;
    if (!Platform::ExecuteFileDialog(dialog)) return;
    const QString name = Platform::SaveNameWithExtension(dialog.FileName, QStringLiteral(".txt"));
    if (!Platform::MayOverwrite(name)) return;
    if (dialog.FilterIndex == 2) {
        Platform::WriteUtf8TextLines(name, JournalLines());
    } else {
        Platform::WriteTextLines(name, JournalLines());
    }
    JournalFileName = name;
    Typing::NoteSaved();
}

bool IsTypedTextUnsaved() {
    return Typing::IsUnsaved();
}

}  // namespace Report01
