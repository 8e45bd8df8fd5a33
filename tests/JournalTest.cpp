/*
 * Checks the journal's functions against a real text view and status label, bound afresh for each
 * test. The results are read back from the journal's lines, the panel's text, the script's record
 * of boxes and file dialogs, and the bytes of the saved files. Binding writes a three-line opening
 * block, which is why many tests skip the first three lines. File names and answers are queued
 * before the call that asks for them, since the call takes them while it runs. The second fixture
 * sends key presses to the view, to test the undo of what the user types.
 */
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include "TestSupport.h"
#include "journal/Report01.h"
#include "platform/TextFiles.h"

namespace {

// The first and the third line of the opening block; a saved journal therefore begins with it too.
const QString Rule = QString(115, QLatin1Char('='));

// The view and the panel are members, so each test starts with empty ones. The journal is given
// their addresses and writes through them, so they must live as long as the test makes calls to
// it.
class JournalTest : public TestSupport::TScriptedTest {
protected:
    void SetUp() override {
        TestSupport::TScriptedTest::SetUp();
        // Binding alone writes the opening block: the first test calls nothing else and finds its
        // three lines.
        Report01::BindJournal(&view_, &panel_);
    }
    QStringList Lines() const { return Report01::JournalLines(); }

    QPlainTextEdit view_;
    QLabel panel_;
    // One dialog object serves all the saves of a test, as a shared dialog would, so a file name
    // left in it by one use is still there at the next.
    Platform::TFileDialog dialog_{true, {}, {}, {}, {}};
};

TEST_F(JournalTest, AFreshJournalIsTheOpeningBlock) {
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], Rule);
    EXPECT_EQ(lines[1], QStringLiteral("  ЖУРНАЛ ОТКРЫТ  ****  ") + Common::CurrentDateText() +
                            QStringLiteral("  **** "));
    EXPECT_EQ(lines[2], Rule);
    // The opening block is written to the view only.
    EXPECT_TRUE(panel_.text().isEmpty());
}

TEST_F(JournalTest, AnOperationBlockHasItsLayoutAndTheClosingTextReachesThePanel) {
    Report01::AddOperationHead(QStringLiteral("ЗАГРУЗКА ФАЙЛА: a.tf1"));
    Report01::AddResultLine(QStringLiteral("result"));
    Report01::AddMessageLine(QStringLiteral("message"));
    EXPECT_TRUE(panel_.text().isEmpty());  // result and message lines leave the panel alone
    Report01::AddOperationEnd(QStringLiteral("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));

    const QStringList lines = Lines().mid(3);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral(" "));
    const QRegularExpression timedRule(QStringLiteral("^ \\*\\*\\*\\*  (.+) \\*\\*\\*\\* (=+)$"));
    for (int i : {1, 6}) {
        const auto match = timedRule.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(2).size(), 100);
        // Seven characters stand before the time and six between it and the rule. With a time of 8
        // characters the line is 7 + 8 + 6 + 100 = 121 long. The time's length is taken from the
        // match, as it depends on the regional settings.
        EXPECT_EQ(lines[i].size(), 7 + match.captured(1).size() + 6 + 100);
    }
    EXPECT_EQ(lines[2], QStringLiteral("ЗАГРУЗКА ФАЙЛА: a.tf1"));
    EXPECT_EQ(lines[3], QStringLiteral("result"));
    EXPECT_EQ(lines[4], QStringLiteral("message"));
    EXPECT_EQ(lines[5], QStringLiteral("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));
    // The panel repeats the closing text with a space before it, which the journal's line does not
    // have.
    EXPECT_EQ(panel_.text(), QStringLiteral(" АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));
}

TEST_F(JournalTest, TheTimedRuleCarriesTheLongTimeForm) {
    // Set before the line is written. Dashes between hours, minutes and seconds are an unusual
    // form, so a match shows that the time follows these settings and not a fixed format.
    Common::SetRegionalSettings(
        {QLatin1Char(','), QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH-mm-ss")});
    Report01::AddTimedRuleLine(QStringLiteral("="), 100);
    const QString line = Lines().last();
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^ \\*\\*\\*\\*  \\d\\d-\\d\\d-\\d\\d \\*\\*\\*\\* ={100}$"))
                    .match(line)
                    .hasMatch())
        << line.toStdString();
}

TEST_F(JournalTest, EventAndNoticeLinesAreRepeatedInThePanel) {
    Report01::AddEventLine(QStringLiteral("событие"));
    EXPECT_EQ(panel_.text(), QStringLiteral(" событие"));
    Report01::AddNoticeLine(QStringLiteral("заметка"));
    EXPECT_EQ(panel_.text(), QStringLiteral(" заметка"));
    // A trace goes neither to the panel nor to the journal: the panel still shows the notice, and
    // the list at the end has three lines without it.
    Report01::DebugTrace(
        QStringLiteral("Gauss01.ExecGaussEquationsSet: Матрица плохо обусловлена"));
    Report01::AddResultLine(QStringLiteral("r"));
    EXPECT_EQ(panel_.text(), QStringLiteral(" заметка"));
    EXPECT_EQ(Lines().mid(3), (QStringList{QStringLiteral("событие"), QStringLiteral("заметка"),
                                           QStringLiteral("r")}));
}

TEST_F(JournalTest, AnErrorLineAlsoShowsAnErrorBox) {
    QStringList linesWhileOpen;
    // The hook runs while the box is open, so the lines it collects were written before the box
    // appeared. Reading them after the call would not show that order.
    Platform::Script::SetMessageHook(
        [&](const Platform::Script::TShownMessage&) { linesWhileOpen = Lines(); });
    Report01::AddErrorLine(QStringLiteral(" первая\r\n вторая"));
    const auto& boxes = Platform::Script::Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(boxes[0].Title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[0].Text, QStringLiteral(" первая\r\n вторая"));
    // The CR LF inside the text makes two journal lines, each keeping its leading space, while the
    // box gets the text whole.
    EXPECT_EQ(linesWhileOpen.mid(3),
              (QStringList{QStringLiteral(" первая"), QStringLiteral(" вторая")}));
}

TEST_F(JournalTest, OpenJournalRemovesEverythingAndLeavesThePanel) {
    Report01::AddNoticeLine(QStringLiteral("заметка"));
    // Put straight into the view, past the journal's functions, as the user's typing would be.
    view_.appendPlainText(QStringLiteral("typed by the user"));
    Report01::OpenJournal();
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_EQ(panel_.text(), QStringLiteral(" заметка"));
}

TEST_F(JournalTest, SavingAsksForANameAndWritesCrLfInWindows1251WithTheUsersText) {
    QCoreApplication::processEvents();  // the journal is on screen before the user types
    view_.moveCursor(QTextCursor::End);
    // The line feed comes first because the cursor stands at the end of the opening block's last
    // rule, and the text would otherwise join it.
    view_.insertPlainText(QStringLiteral("\nВыводы пользователя"));
    const QString path = TempPath(QStringLiteral("report"));
    // The two spaces at the end must be cut off before ".txt" is added, or the file would not be
    // at the path read below.
    Platform::Script::QueueFileName(path + QStringLiteral("  "));
    Report01::SaveJournalAsText(dialog_);

    const auto& dialogs = Platform::Script::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Title, QStringLiteral("Сохранить журнал как ..."));
    EXPECT_EQ(dialogs[0].Filter,
              QStringLiteral("Report text files (*.txt)|*.txt|Текст в UTF-8 (*.txt)|*.txt"));
    const QByteArray bytes = TestSupport::ReadBytes(path + QStringLiteral(".txt"));
    QByteArray expected;
    // Built from the journal's lines, with the user's among them. Each ends in CR LF, the last one
    // too.
    for (const QString& line : Lines()) expected += TestSupport::Encode1251(line) + "\r\n";
    EXPECT_EQ(bytes, expected);
    // The last line is also given as plain bytes, so an error in the test's own encoder cannot
    // hide one in the saved file.
    EXPECT_TRUE(bytes.endsWith(QByteArray(
        "\xc2\xfb\xe2\xee\xe4\xfb \xef\xee\xeb\xfc\xe7\xee\xe2\xe0\xf2\xe5\xeb\xff\r\n")));
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(JournalTest, TheSecondFilterSavesUtf8) {
    const QString path = TempPath(QStringLiteral("utf8.txt"));
    // Filters are counted from 1, so 2 is the UTF-8 one, named second in the dialog's filter list.
    Platform::Script::QueueFileName(path, 2);
    Report01::SaveJournalAsText(dialog_);
    QByteArray expected;
    for (const QString& line : Lines()) expected += line.toUtf8() + "\r\n";
    EXPECT_EQ(TestSupport::ReadBytes(path), expected);
    // The journal's Russian letters in UTF-8: two bytes each, the first D0 or D1.
    EXPECT_TRUE(TestSupport::ReadBytes(path).contains("\xD0"));
}

// A soft line break (Shift+Enter) in the user's text is a line break of the saved file, and an
// Enter after the last line adds no empty line; a journal emptied by hand saves as no lines.
TEST_F(JournalTest, TypedLineBreaksAreTheSavedFilesLines) {
    QCoreApplication::processEvents();
    view_.moveCursor(QTextCursor::End);
    // LineSeparator is the character Shift+Enter puts into the text: it breaks the line inside one
    // paragraph. The line feed at the end leaves an empty last paragraph, which must not become a
    // line.
    view_.insertPlainText(QStringLiteral("\nfirst") + QChar(QChar::LineSeparator) +
                          QStringLiteral("second\n"));
    const QStringList lines = Lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"first", "second"}));

    const QString path = TempPath(QStringLiteral("typed.txt"));
    Platform::Script::QueueFileName(path);
    Report01::SaveJournalAsText(dialog_);
    EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("\r\nfirst\r\nsecond\r\n"));

    view_.clear();
    // Even an empty document has one paragraph, so this case has to give an empty list and not a
    // list with one empty line.
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(JournalTest, SavedNamesGetTxtUnlessTheyEndInItInAnyCase) {
    // Another extension is kept and ".txt" goes after it, so "d.bak" becomes "d.bak.txt". Spaces
    // at the end are dropped before the ending is looked at, so "e.txt  " does not get a second
    // one. The five names differ, so no save meets a file of an earlier one.
    const struct {
        const char* Chosen;
        const char* Written;
    } cases[] = {
        {"a", "a.txt"},         {"b.TXT", "b.TXT"},   {"c.TxT", "c.TxT"},
        {"d.bak", "d.bak.txt"}, {"e.txt  ", "e.txt"},
    };
    for (const auto& c : cases) {
        const QString folder = temp_.path() + QLatin1Char('/');
        Platform::Script::QueueFileName(folder + QString::fromUtf8(c.Chosen));
        Report01::SaveJournalAsText(dialog_);
        EXPECT_TRUE(Platform::FileExists(folder + QString::fromUtf8(c.Written))) << c.Chosen;
    }
}

TEST_F(JournalTest, AnExistingFileIsReplacedOnlyAfterYes) {
    const QString path = TempPath(QStringLiteral("old.txt"));
    TestSupport::WriteBytes(path, "old");
    Platform::Script::QueueFileName(path);
    Platform::Script::QueueAnswer(Platform::TMsgResult::No);
    Report01::SaveJournalAsText(dialog_);
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    // A reference into the record of boxes, so it is read before the second save can add another
    // box to it.
    const auto& question = Platform::Script::Messages()[0];
    EXPECT_EQ(question.Kind, Platform::TMsgKind::Warning);
    EXPECT_EQ(question.Buttons, Platform::TMsgButtons::YesNo);
    EXPECT_EQ(question.Text,
              QStringLiteral("ФАЙЛ: old.txt\r\nУЖЕ СУЩЕСТВУЕТ\r\nПЕРЕЗАПИСАТЬ ЭТОТ ФАЙЛ ?"));
    // After "Нет" the old bytes must be whole: the question comes before the file is opened for
    // writing.
    EXPECT_EQ(TestSupport::ReadBytes(path), QByteArray("old"));

    Platform::Script::QueueFileName(path);
    Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
    Report01::SaveJournalAsText(dialog_);
    // The rule stands at the very start, so the old contents were replaced and not added to.
    EXPECT_TRUE(TestSupport::ReadBytes(path).startsWith(TestSupport::Encode1251(Rule)));
}

TEST_F(JournalTest, CancellingTheDialogWritesNothing) {
    Platform::Script::QueueFileCancel();
    Report01::SaveJournalAsText(dialog_);
    EXPECT_TRUE(QDir(temp_.path()).entryList(QDir::Files).isEmpty());
}

// The dialog proposes a journal's name, never the one the shared dialog was left with by a
// table: the name the journal was saved under, or a new one, also after the journal was cleared.
TEST_F(JournalTest, TheDialogProposesTheJournalsOwnName) {
    // The name proposed for a journal not saved yet, or cleared since, with today's date in it.
    const QString fresh = QStringLiteral("Журнал ") +
                          QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral(".txt");
    // Leaves a table's name in the shared dialog, as loading or saving a table would. The proposal
    // must not take it up.
    dialog_.FileName = TempPath(QStringLiteral("table.tf1"));
    const QString path = TempPath(QStringLiteral("first.txt"));
    Platform::Script::QueueFileName(path);
    Report01::SaveJournalAsText(dialog_);
    // A cancelled dialog is enough to see the proposal, for the script records it before the
    // cancel is answered.
    Platform::Script::QueueFileCancel();
    Report01::SaveJournalAsText(dialog_);
    // Opening the journal anew forgets the name it was saved under, so the third proposal is the
    // dated one and not "first.txt".
    Report01::OpenJournal();
    dialog_.FileName = TempPath(QStringLiteral("table.tf1"));
    Platform::Script::QueueFileCancel();
    Report01::SaveJournalAsText(dialog_);
    const auto& shown = Platform::Script::FileDialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].ProposedName, fresh);
    EXPECT_EQ(shown[1].ProposedName, QStringLiteral("first.txt"));
    EXPECT_EQ(shown[2].ProposedName, fresh);
}

// ---------------------------------------------------------------------------------------------
// What the user types, with its own undo

class JournalTypingTest : public JournalTest {
protected:
    // The base class binds the journal first, so the opening block is there before the cursor goes
    // to the end. What is typed then begins right after the last rule, on the same line unless
    // Enter is pressed.
    void SetUp() override {
        JournalTest::SetUp();
        QCoreApplication::processEvents();  // the journal is on screen before the user types
        view_.setFocus();
        view_.moveCursor(QTextCursor::End);
    }
    // Sends a key press and release to the view, so typing and undo go through its key handling
    // and not through calls on the document.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view_, key, modifiers);
    }
    // The lines after the opening block.
    QStringList Written() const { return Lines().mid(3); }
};

// Ctrl+Z takes back what the user typed, also after the program wrote its lines, and never the
// program's lines; Ctrl+Y and Ctrl+Shift+Z bring the typing back.
TEST_F(JournalTypingTest, UndoTakesBackOnlyWhatTheUserTyped) {
    // Starts a new line; without it the word would be added to the closing rule.
    Press(Qt::Key_Return);
    TestSupport::Type(&view_, QStringLiteral("вывод"));
    Report01::AddNoticeLine(QStringLiteral("заметка"));
    QCoreApplication::processEvents();
    ASSERT_EQ(Written(), (QStringList{"вывод", "заметка"}));

    Press(Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back the word and the Enter before it, although the program's line now stands
    // after them, and that line stays.
    EXPECT_EQ(Written(), QStringList{"заметка"});
    Press(Qt::Key_Z, Qt::ControlModifier);  // nothing typed is left to take back
    // The three opening lines and the notice: a further undo finds nothing typed and must not go
    // on to the program's lines.
    EXPECT_EQ(Lines().size(), 4);
    EXPECT_EQ(Lines()[0], Rule);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Written(), (QStringList{"вывод", "заметка"}));
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Written(), (QStringList{"вывод", "заметка"}));
}

// A program's line the user deleted is the user's edit: Ctrl+Z gives it back, and then nothing
// typed is left to lose.
TEST_F(JournalTypingTest, UndoGivesBackWhatTheUserDeleted) {
    Report01::AddNoticeLine(QStringLiteral("заметка"));
    QCoreApplication::processEvents();
    view_.moveCursor(QTextCursor::End);
    // Selects the notice from its end back to its start. Delete then empties the line, and
    // Backspace joins the empty line to the rule above, which brings the journal back to three
    // lines.
    view_.moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Backspace);
    ASSERT_EQ(Lines().size(), 3);
    EXPECT_TRUE(Report01::IsTypedTextUnsaved());
    Press(Qt::Key_Z, Qt::ControlModifier);
    // A single undo gives back both steps, the text and the line it stood on.
    EXPECT_EQ(Written(), QStringList{"заметка"});
    EXPECT_FALSE(Report01::IsTypedTextUnsaved());
}

// The program turns a soft line break typed at the very end into the end of a line before its
// next lines: the typing there no longer stands as typed, and Ctrl+Z leaves the journal alone.
TEST_F(JournalTypingTest, TypingTheProgramRewroteIsNotTakenBack) {
    TestSupport::Type(&view_, QStringLiteral("x"));
    Press(Qt::Key_Return, Qt::ShiftModifier);
    Report01::AddNoticeLine(QStringLiteral("заметка"));
    // Noted after the notice, when the program has already rewritten the soft break, so it is this
    // rewritten form that the undo must leave as it is.
    const QStringList before = Lines();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Lines(), before);
}

TEST_F(JournalTypingTest, ClearingTheJournalForgetsTheTyping) {
    TestSupport::Type(&view_, QStringLiteral("x"));
    Report01::OpenJournal();
    QCoreApplication::processEvents();
    Press(Qt::Key_Z, Qt::ControlModifier);
    // Had the history outlived the clearing, undo could have put "x" back or damaged the new
    // opening block.
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_FALSE(Report01::IsTypedTextUnsaved());
}

// The view's pop-up menu undoes through the same history.
TEST_F(JournalTypingTest, ThePopupMenusUndoTakesBackTheTyping) {
    TestSupport::Type(&view_, QStringLiteral("x"));
    bool enabled = false;
    // The pop-up menu runs its own event loop, so sendEvent below does not return while the menu
    // is open. The timer is set beforehand and fires inside that loop, where it can reach the
    // menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
        ASSERT_NE(undo, nullptr);
        // Noted before the trigger, because the undo uses up the only typing there is.
        enabled = undo->isEnabled();
        undo->trigger();
        // Closing the menu ends its loop and lets sendEvent return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            view_.viewport()->mapToGlobal(QPoint(5, 5)));
    // Sent to the viewport, which is where a scroll area gets its mouse and menu events.
    QApplication::sendEvent(view_.viewport(), &event);
    EXPECT_TRUE(enabled);
    // The "x" was typed onto the last rule, so the undo must leave that line exactly a rule again.
    EXPECT_EQ(Lines().last(), Rule);
}

}  // namespace
