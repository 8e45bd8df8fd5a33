// Through the main window: the question before a changed table is lost (New, Open, Import,
// closing) with each answer, undo and redo of every kind of change of the table, and the
// journal's own undo.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <bit>
#include <cstdint>
#include <functional>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace {

using Platform::TMsgResult;
using TestSupport::U;

const QString Rows4 = QStringLiteral(
    "PROGRAMM=TABLIX02\r\nPROJECT=опыт\r\nX0=1\r\nY0=10\r\nX1=2\r\nY1=20\r\nX2=3\r\nY2=30\r\n"
    "X3=4\r\nY3=40\r\n");

class UnsavedWorkTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        QApplication::setActiveWindow(form_.get());
    }

    QAction* Action(const char* name) const { return Find<QAction>(name); }
    Platform::TStringGrid* PointGrid() const { return Find<Platform::TStringGrid>("SGEditor1"); }
    QLineEdit* Description() const { return Find<QLineEdit>("EdProjectDesc"); }

    QString WriteTable(const QString& name, const QString& text = Rows4) const {
        const QString path = TempPath(name);
        TestSupport::WriteBytes(path, TestSupport::Encode1251(text));
        return path;
    }
    // A changed table is let go when the next command asks.
    static void LetChangedTableGo() {
        if (GridEditor01::IsTableChanged()) Platform::Script::QueueAnswer(TMsgResult::DontSave);
    }
    // "Загрузить (Open)" of a file, the table before it let go.
    void Load(const QString& path) const {
        LetChangedTableGo();
        Platform::Script::QueueFileName(path);
        Action("N3")->trigger();
    }
    // The import dialog's OK with its tab layout (whatever an earlier test left chosen), and the
    // file chosen.
    static void ImportOnOk(const QString& path) {
        Platform::Script::SetFormHook([](QDialog& dialog) {
            static_cast<ImportDialog01::TOKBottomDlg&>(dialog).SetLayout(
                {ImportDialog01::TabItem, QStringLiteral("&"), 1, 2});
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        Platform::Script::QueueFileName(path);
    }
    static std::vector<double> Xs() {
        std::vector<double> xs;
        for (const Common::TPointXY& p : MainData::TabFun) xs.push_back(p.X);
        return xs;
    }
};

// ---------------------------------------------------------------------------------------------
// The question

// New, Open and Import on a changed table loaded from a file: "Отмена" (and no answer) leaves
// the table and its file; "Не сохранять" goes on; "Сохранить" writes the table over its file,
// then goes on.
TEST_F(UnsavedWorkTest, NewOpenAndImportAskFirstAndFollowEachAnswer) {
    const QString other = WriteTable("other.tf1", QString(Rows4).replace("=1\r", "=9\r"));
    const QString text = TempPath("points.txt");
    TestSupport::WriteBytes(text, "5\t50\r\n6\t60\r\n7\t70\r\n");
    const struct {
        const char* Command;
        std::function<void()> Prepare;  // what the command itself will ask for
        std::vector<double> Replaced;   // the X of the table after the command
    } commands[] = {
        {"N2", [] {}, {1, 2, 3}},
        {"N3", [&] { Platform::Script::QueueFileName(other); }, {9, 2, 3, 4}},
        {"N35", [&] { ImportOnOk(text); }, {5, 6, 7}},
    };
    const struct {
        std::optional<TMsgResult> Answer;
        bool GoesOn;
        bool Saves;
    } answers[] = {{std::nullopt, false, false},
                   {TMsgResult::Cancel, false, false},
                   {TMsgResult::DontSave, true, false},
                   {TMsgResult::Save, true, true}};
    for (const auto& command : commands) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(command.Command) + " answered " +
                         std::to_string(answer.Answer ? static_cast<int>(*answer.Answer) : -1));
            Platform::Script::Reset();
            const QString path = WriteTable("probe.tf1");
            Load(path);
            PointGrid()->SetCurrentCell(1, 1);
            Action("N17")->trigger();  // point 0 deleted
            Platform::Script::Reset();
            if (answer.Answer) Platform::Script::QueueAnswer(*answer.Answer);
            command.Prepare();
            Action(command.Command)->trigger();
            Platform::Script::SetFormHook(nullptr);

            ASSERT_FALSE(Platform::Script::Messages().empty());
            const Platform::Script::TShownMessage& asked = Platform::Script::Messages()[0];
            EXPECT_EQ(asked.Kind, Platform::TMsgKind::Warning);
            EXPECT_EQ(asked.Buttons, Platform::TMsgButtons::SaveDiscardCancel);
            EXPECT_EQ(asked.Text, U("ТАБЛИЧНАЯ ФУНКЦИЯ ИЗМЕНЕНА И НЕ СОХРАНЕНА\r\nТабличная "
                                    "функция: probe.tf1\r\nСОХРАНИТЬ ИЗМЕНЕНИЯ ?"));
            const std::vector<double> kept{2, 3, 4};
            EXPECT_EQ(Xs(), answer.GoesOn ? command.Replaced : kept);
            if (!answer.GoesOn) {
                EXPECT_EQ(MainData::TabFunFileName, path);
                EXPECT_TRUE(Platform::Script::FileDialogs().empty());
                EXPECT_TRUE(Platform::Script::Forms().empty());
            }
            const QString saved = TestSupport::Decode1251(TestSupport::ReadBytes(path));
            EXPECT_EQ(saved.startsWith(U("PROGRAMM=TABLIX02\r\nPROJECT=опыт\r\nX0=2\r\n")),
                      answer.Saves);
        }
    }
}

// An unchanged table is replaced without a question.
TEST_F(UnsavedWorkTest, AnUnchangedTableIsReplacedWithoutAQuestion) {
    Action("N2")->trigger();
    Load(WriteTable("probe.tf1"));
    Action("N9")->trigger();
    Action("N39")->trigger();  // the change taken back
    Action("N2")->trigger();
    EXPECT_TRUE(Platform::Script::Messages().empty());
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3}));
}

// "Сохранить" on a table without a file asks for a name as "Сохранить как ..." does; the
// command goes on only once the table is saved: not when the name is not given, nor when the
// file cannot be written.
TEST_F(UnsavedWorkTest, TheCommandGoesOnOnlyWhenTheSaveSucceeded) {
    Action("N10")->trigger();
    const std::vector<double> typed = Xs();
    const QString unwritable = TempPath("no such folder/probe.tf1");
    for (const QString& chosen : {QString(), unwritable}) {
        Platform::Script::Reset();
        Platform::Script::QueueAnswer(TMsgResult::Save);
        chosen.isEmpty() ? Platform::Script::QueueFileCancel()
                         : Platform::Script::QueueFileName(chosen);
        Action("N2")->trigger();
        EXPECT_EQ(Platform::Script::FileDialogs().size(), 1u);
        EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, U("СОХРАНИТЬ КАК ..."));
        EXPECT_EQ(Xs(), typed);
        EXPECT_TRUE(GridEditor01::IsTableChanged());
    }
    EXPECT_EQ(Platform::Script::Messages().back().Kind, Platform::TMsgKind::Error);

    Platform::Script::QueueAnswer(TMsgResult::Save);
    Platform::Script::QueueFileName(TempPath("saved"));
    Action("N2")->trigger();
    EXPECT_TRUE(Platform::FileExists(TempPath("saved.tf1")));
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3}));
}

// "Сохранить (Save)" and Ctrl+S on a table without a file (new or imported) ask for a name as
// "Сохранить как ..." does; the table then has that file.
TEST_F(UnsavedWorkTest, SaveOnATableWithoutAFileAsksForItsName) {
    const QString text = TempPath("points.txt");
    TestSupport::WriteBytes(text, "5\t6\r\n7\t8\r\n9\t10\r\n");
    const std::function<void()> starts[] = {
        [&] { Action("N2")->trigger(); },
        [&] { ImportOnOk(text), Action("N35")->trigger(), Platform::Script::SetFormHook(nullptr); },
    };
    int n = 0;
    for (const auto& start : starts) {
        LetChangedTableGo();
        start();
        Action("N10")->trigger();
        for (const bool key : {false, true}) {
            SCOPED_TRACE(n);
            Platform::Script::Reset();
            const QString path = TempPath(QStringLiteral("untitled%1.tf1").arg(n++));
            Platform::Script::QueueFileName(path);
            key ? QTest::keyClick(PointGrid(), Qt::Key_S, Qt::ControlModifier)
                : Action("N4")->trigger();
            ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
            EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, U("СОХРАНИТЬ КАК ..."));
            EXPECT_TRUE(Platform::Script::Messages().empty());
            EXPECT_EQ(MainData::TabFunFileName, path);
            EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("X3=0\r\nY3=0\r\n"));
            EXPECT_FALSE(GridEditor01::IsTableChanged());
            // Once it has a file, Save writes over it without asking.
            Action("N10")->trigger();
            Action("N4")->trigger();
            EXPECT_EQ(Platform::Script::FileDialogs().size(), 1u);
            EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("X4=0\r\nY4=0\r\n"));
            LetChangedTableGo();
            start();
            Action("N10")->trigger();
        }
    }
}

// Closing with a changed table and typed journal text: "Отмена" stays, "Не сохранять" closes,
// "Сохранить" saves both (the table over its file, the journal under a name asked for) and
// closes, but stays when the journal's name is not given.
TEST_F(UnsavedWorkTest, ClosingFollowsEachAnswer) {
    const struct {
        std::optional<TMsgResult> Answer;
        bool JournalNamed;
        bool Closes;
    } answers[] = {{std::nullopt, false, false},
                   {TMsgResult::DontSave, false, true},
                   {TMsgResult::Save, false, false},
                   {TMsgResult::Save, true, true}};
    auto* memo = Find<QPlainTextEdit>("Memo1");
    for (const auto& answer : answers) {
        const QString table = WriteTable("closing.tf1");
        Load(table);
        PointGrid()->SetCurrentCell(1, 1);
        Action("N17")->trigger();
        QCoreApplication::processEvents();
        memo->moveCursor(QTextCursor::End);
        TestSupport::Type(memo, U("вывод"));
        Platform::Script::Reset();
        if (answer.Answer) Platform::Script::QueueAnswer(*answer.Answer);
        const QString journal = TempPath("journal.txt");
        if (answer.JournalNamed) {
            Platform::Script::QueueFileName(journal);
        } else {
            Platform::Script::QueueFileCancel();
        }
        QCloseEvent close;
        QApplication::sendEvent(form_.get(), &close);

        EXPECT_EQ(close.isAccepted(), answer.Closes);
        const bool saved = answer.Answer == TMsgResult::Save;
        EXPECT_EQ(GridEditor01::IsTableChanged(), !saved);
        EXPECT_EQ(Platform::FileExists(journal), answer.JournalNamed);
        if (answer.JournalNamed) {
            EXPECT_TRUE(
                TestSupport::Decode1251(TestSupport::ReadBytes(journal)).contains(U("вывод")));
        }
        QFile::remove(journal);
    }
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

struct TTableShot {
    std::vector<std::uint64_t> Bits;
    QString Description;
    QString FileName;
    QString Title;
    int SortFlag;
    Common::TColor Indicator;
    bool Changed;

    bool operator==(const TTableShot&) const = default;
};

void PrintTo(const TTableShot& shot, std::ostream* out) {
    *out << shot.Bits.size() / 2 << " points, " << shot.Description.toStdString() << ", "
         << shot.Title.toStdString() << ", flag " << shot.SortFlag << ", changed " << shot.Changed;
}

class UndoTest : public UnsavedWorkTest {
protected:
    TTableShot Shot() const {
        TTableShot shot{{},
                        Description()->text(),
                        MainData::TabFunFileName,
                        form_->windowTitle(),
                        MainData::NeedSortFlag,
                        Find<Platform::TStaticText>("STextNeedSort")->Color(),
                        GridEditor01::IsTableChanged()};
        for (const Common::TPointXY& p : MainData::TabFun) {
            shot.Bits.push_back(std::bit_cast<std::uint64_t>(p.X));
            shot.Bits.push_back(std::bit_cast<std::uint64_t>(p.Y));
        }
        return shot;
    }
    // The grid's texts, as the table shows them.
    QStringList Cells() const {
        QStringList cells;
        for (int row = 1; row < PointGrid()->RowCount(); ++row) {
            cells.append(PointGrid()->Cell(1, row) + '|' + PointGrid()->Cell(2, row));
        }
        return cells;
    }
};

// Each kind of change, made as the user makes it, is one step: "Отменить" gives back the table
// bit for bit with its description, file, title, sort flag and indicator and changed mark,
// "Повторить" the table after the change.
TEST_F(UndoTest, EveryKindOfChangeIsUndoneAndRedoneBitForBit) {
    const QString text = TempPath("points.txt");
    TestSupport::WriteBytes(text, "5\t6\r\n7\t8\r\n9\t10\r\n");
    const struct {
        const char* Undo;
        std::function<void()> Change;
    } changes[] = {
        {"Отменить изменение X точки 0", [&] { PointGrid()->TypeIntoCell(1, 1, "-7,25", true); }},
        {"Отменить изменение Y точки 1", [&] { PointGrid()->TypeIntoCell(2, 2, "-", true); }},
        {"Отменить добавление точки в начало", [&] { Action("N9")->trigger(); }},
        {"Отменить добавление точки в конец", [&] { Action("N10")->trigger(); }},
        {"Отменить дублирование точки",
         [&] {
             PointGrid()->SetCurrentCell(1, 2);
             Action("N14")->trigger();
         }},
        {"Отменить удаление точки",
         [&] {
             PointGrid()->SetCurrentCell(1, 2);
             Action("N17")->trigger();
         }},
        {"Отменить сортировку точек по Х", [&] { Action("N15")->trigger(); }},
        {"Отменить вставку точек",
         [&] {
             Platform::SetClipboardText("8\t9\n-1;2\n");
             PointGrid()->SetCurrentCell(1, 1);
             Action("N37")->trigger();
         }},
        {"Отменить изменение описания",
         [&] {
             Description()->setFocus();
             QTest::keyClick(Description(), Qt::Key_End);
             TestSupport::Type(Description(), U(", опыт 2"));
         }},
        {"Отменить создание новой таблицы",
         [&] {
             LetChangedTableGo();
             Action("N2")->trigger();
         }},
        {"Отменить импорт файла",
         [&] {
             LetChangedTableGo();
             ImportOnOk(text);
             Action("N35")->trigger();
             Platform::Script::SetFormHook(nullptr);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.Undo);
        Load(WriteTable("loaded.tf1"));
        // 15 digits do not give these back (0.30000000000000004 shows as 0,3), nor the sign of
        // -0 or a subnormal number: an undo through the grid's texts would change them.
        MainData::TabFun = {
            {0.30000000000000004, 5}, {-0.0, 4.9e-324}, {2.0000000000000004, -3}, {1, 7}};
        GridEditor01::TabFunToGrid();
        GridEditor01::CheckSortTabFun();
        const TTableShot before = Shot();
        const QStringList cellsBefore = Cells();
        ASSERT_FALSE(before.Changed);
        ASSERT_FALSE(Action("N39")->isEnabled());

        c.Change();
        const TTableShot after = Shot();
        ASSERT_NE(after, before);
        EXPECT_EQ(Action("N39")->text(), U(c.Undo));
        ASSERT_TRUE(Action("N39")->isEnabled());

        Action("N39")->trigger();
        EXPECT_EQ(Shot(), before);
        EXPECT_EQ(Cells(), cellsBefore);
        EXPECT_FALSE(Action("N39")->isEnabled());
        EXPECT_EQ(Action("N40")->text(), U(c.Undo).replace(U("Отменить"), U("Повторить")));
        Action("N40")->trigger();
        EXPECT_EQ(Shot(), after);
        EXPECT_FALSE(Action("N40")->isEnabled());
    }
}

// The keys: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, wherever the focus is but in a box of
// text, which keeps them for its own typing.
TEST_F(UndoTest, TheKeysUndoAndRedo) {
    PointGrid()->setFocus();
    Action("N10")->trigger();
    Action("N10")->trigger();
    QTest::keyClick(PointGrid(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(PointGrid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(MainData::TabFun.size(), 3u);
    QTest::keyClick(PointGrid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(MainData::TabFun.size(), 4u);
    QTest::keyClick(PointGrid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(MainData::TabFun.size(), 5u);

    // In the description the keys undo its typing, and the table stays.
    Description()->setFocus();
    TestSupport::Type(Description(), "x");
    QTest::keyClick(Description(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Description()->text(), GridEditor01::NewTableDescription);
    EXPECT_EQ(MainData::TabFun.size(), 5u);
}

// In the journal Ctrl+Z takes back only what the user typed, even after the program wrote its
// lines, and leaves the table's history alone.
TEST_F(UndoTest, TheJournalsUndoTakesBackOnlyTheUsersTyping) {
    auto* memo = Find<QPlainTextEdit>("Memo1");
    QCoreApplication::processEvents();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    TestSupport::Type(memo, U("вывод"));
    Action("N10")->trigger();  // the program writes its notice after the typing
    QCoreApplication::processEvents();
    const QStringList written = Report01::JournalLines();
    ASSERT_EQ(written.mid(3), (QStringList{U("вывод"), U("Добавлена точка в КОНЕЦ таблицы")}));

    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Report01::JournalLines(), QStringList(written.mid(0, 3))
                                            << U("Добавлена точка в КОНЕЦ таблицы"));
    EXPECT_EQ(MainData::TabFun.size(), 4u);
    QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Report01::JournalLines(), written);
}

// The unsaved mark and the question follow the table's history: the table is unchanged exactly
// at the step it was last saved, loaded, imported or created at, and at an unchanged table that
// a new or imported one replaced, as long as its file was not written since.
TEST_F(UndoTest, TheMarkFollowsTheSavedStepThroughUndoAndRedo) {
    const QString text = TempPath("points.txt");
    TestSupport::WriteBytes(text, "5\t6\r\n7\t8\r\n9\t10\r\n");
    const QString q9 = TempPath("q9.tf1");
    const auto edit = [&] { PointGrid()->TypeIntoCell(2, 1, "7", true); };
    const auto saveAs = [&](const QString& path) {
        Platform::Script::QueueFileName(path);
        Action("N5")->trigger();
    };
    const auto undo = [&] { Action("N39")->trigger(); };
    const auto redo = [&] { Action("N40")->trigger(); };
    const auto import = [&] {
        LetChangedTableGo();
        ImportOnOk(text);
        Action("N35")->trigger();
        Platform::Script::SetFormHook(nullptr);
    };
    // "Создать (New)", the changed table saved as q9.tf1 from the question.
    const auto newSavedInTheQuestion = [&] {
        Platform::Script::QueueAnswer(TMsgResult::Save);
        Platform::Script::QueueFileName(q9);
        Action("N2")->trigger();
    };
    const struct {
        const char* Name;
        std::function<void()> Steps;
        bool Changed;
    } cases[] = {
        {"new, edit, save as, undo", [&] { Action("N2")->trigger(), edit(), saveAs(q9), undo(); },
         true},
        {"... and redo", [&] { Action("N2")->trigger(), edit(), saveAs(q9), undo(), redo(); },
         false},
        {"import, edit, save as, undo", [&] { import(), edit(), saveAs(q9), undo(); }, true},
        {"import, edit, undo", [&] { import(), edit(), undo(); }, false},
        {"load, edit, save, undo",
         [&] { Load(WriteTable("f.tf1")), edit(), Action("N4")->trigger(), undo(); }, true},
        {"load, edit, undo, save, redo",
         [&] { Load(WriteTable("f.tf1")), edit(), undo(), Action("N4")->trigger(), redo(); }, true},
        {"edit, new saved in the question, undo", [&] { edit(), newSavedInTheQuestion(), undo(); },
         false},
        {"typing in an open cell, new saved in the question, undo",
         [&] {
             PointGrid()->TypeIntoCell(2, 1, "7", false);
             newSavedInTheQuestion(), undo();
         },
         false},
        {"new, edit, new saved in the question, undo",
         [&] { Action("N2")->trigger(), edit(), newSavedInTheQuestion(), undo(); }, false},
        {"load, new, undo", [&] { Load(WriteTable("f.tf1")), Action("N2")->trigger(), undo(); },
         false},
        {"load, new, save as over the loaded file, undo",
         [&] {
             const QString f = WriteTable("f.tf1");
             Load(f), Action("N2")->trigger();
             Platform::Script::QueueAnswer(TMsgResult::Yes);  // overwrite
             saveAs(f), undo();
         },
         true},
        {"load, edit, import, undo", [&] { Load(WriteTable("f.tf1")), edit(), import(), undo(); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(WriteTable("start.tf1"));
        Platform::Script::Reset();
        c.Steps();
        EXPECT_EQ(GridEditor01::IsTableChanged(), c.Changed);
        EXPECT_EQ(TestSupport::ShownTitle(form_.get()).endsWith('*'), c.Changed);
        // Ctrl+N asks exactly when the table is changed; unanswered, it keeps the table.
        Platform::Script::Reset();
        Action("N2")->trigger();
        EXPECT_EQ(Platform::Script::Messages().size(), c.Changed ? 1u : 0u);
        QFile::remove(q9);
    }
}

// Journal text whose typing was all undone, back to where the journal was last saved (or
// cleared), is nothing to lose: closing does not ask about it.
TEST_F(UndoTest, ClosingDoesNotAskAboutJournalTypingThatWasUndone) {
    auto* memo = Find<QPlainTextEdit>("Memo1");
    QCoreApplication::processEvents();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    const auto asksOnClose = [&] {
        Platform::Script::Reset();
        QCloseEvent close;
        QApplication::sendEvent(form_.get(), &close);
        return !Platform::Script::Messages().empty();
    };
    const auto key = [&](Qt::Key k) { QTest::keyClick(memo, k, Qt::ControlModifier); };
    TestSupport::Type(memo, U("вывод"));
    EXPECT_TRUE(asksOnClose());
    key(Qt::Key_Z);
    EXPECT_FALSE(asksOnClose());
    key(Qt::Key_Y);
    EXPECT_TRUE(asksOnClose());

    Platform::Script::QueueFileName(TempPath("journal.txt"));
    Action("N34")->trigger();
    EXPECT_FALSE(asksOnClose());
    TestSupport::Type(memo, U(" 2"));
    EXPECT_TRUE(asksOnClose());
    key(Qt::Key_Z);
    EXPECT_FALSE(asksOnClose());  // back to the saved text
    key(Qt::Key_Z);
    EXPECT_TRUE(asksOnClose());  // before the saved text
}

// A load starts a fresh history: nothing before it can be undone.
TEST_F(UndoTest, ALoadStartsAFreshHistory) {
    Action("N9")->trigger();
    Load(WriteTable("fresh.tf1"));
    EXPECT_FALSE(Action("N39")->isEnabled());
    EXPECT_EQ(Action("N39")->text(), U("Отменить"));
    EXPECT_FALSE(Action("N40")->isEnabled());
}

}  // namespace
