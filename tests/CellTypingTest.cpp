// Through the main window: numbers typed into the point grid as the keyboard types them, under
// both decimal separators; a refused key; a cell emptied and left.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "journal/Report01.h"
#include "platform/StringGrid.h"
#include "workspace/MainData.h"

namespace {

using TestSupport::U;

class CellTypingTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        QApplication::setActiveWindow(form_.get());
        // Y of point 0 holds 9.
        Grid()->TypeIntoCell(2, 1, "9", true);
        ASSERT_EQ(MainData::TabFun[0].Y, 9.0);
        Platform::Script::Reset();
    }

    Platform::TStringGrid* Grid() const { return Find<Platform::TStringGrid>("SGEditor1"); }
    // The open cell editor (closed ones wait hidden for their deletion).
    QLineEdit* Editor() const {
        for (QLineEdit* editor : Grid()->findChildren<QLineEdit*>()) {
            if (editor->isVisible()) return editor;
        }
        ADD_FAILURE() << "no cell editor open";
        return nullptr;
    }
    QString Panel() const { return Find<QLabel>("StatusPanel2")->text(); }
    // Opens the editor of Y of point 0 on its text, as F2 does.
    void OpenEditor() const {
        Grid()->setFocus();
        Grid()->SetCurrentCell(2, 1);
        QTest::keyClick(Grid(), Qt::Key_F2);
        ASSERT_TRUE(Grid()->IsEditing());
    }
};

// A "." typed where the regional separator is "," (and the reverse) is taken as the separator:
// the cell shows the regional one and the point gets the number typed, without a box.
TEST_F(CellTypingTest, EitherSeparatorTypedIsTheDecimalSeparator) {
    const struct {
        bool Russian;
        const char* Typed;
        double Value;
        const char* Shown;
    } cases[] = {
        {true, "2.75", 2.75, "2,75"},
        {true, "2,75", 2.75, "2,75"},
        {true, "-1.5e3", -1500, "-1,5e3"},
        {true, ".5", 0.5, ",5"},
        {true, "1.", 1, "1,"},
        {false, "2,75", 2.75, "2.75"},
        {false, "2.75", 2.75, "2.75"},
        {false, "-1,5e3", -1500, "-1.5e3"},
        {false, ",5", 0.5, ".5"},
        {false, "1,", 1, "1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Russian ? "ru " : "en ") + c.Typed);
        c.Russian ? TestSupport::UseRussianSettings() : TestSupport::UseEnglishSettings();
        Grid()->TypeIntoCell(2, 1, "9", true);
        Platform::Script::Reset();
        Grid()->TypeIntoCell(2, 1, QString::fromUtf8(c.Typed), true);
        EXPECT_EQ(MainData::TabFun[0].Y, c.Value);
        EXPECT_EQ(Grid()->Cell(2, 1), QString::fromUtf8(c.Shown));
        EXPECT_TRUE(Platform::Script::Messages().empty());
    }
}

// A separator typed in the middle of the text leaves the cursor after it.
TEST_F(CellTypingTest, ASeparatorTypedInTheMiddleKeepsTheCursorAfterIt) {
    Grid()->TypeIntoCell(2, 1, "275", false);
    QTest::keyClick(Editor(), Qt::Key_Home);
    QTest::keyClick(Editor(), Qt::Key_Right);
    TestSupport::Type(Editor(),
                      "."
                      "1");
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(MainData::TabFun[0].Y, 2.175);
    EXPECT_EQ(Grid()->Cell(2, 1), "2,175");
}

// A refused key in the middle of a number gives the cell back the value it had before the edit,
// not the part typed before the key; that value stands selected, so typing starts anew.
TEST_F(CellTypingTest, ARefusedKeyGivesBackTheValueFromBeforeTheEdit) {
    Grid()->TypeIntoCell(2, 1, "2x", true);
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Text,
              U(" СОБЫТИЕ: Текст: 2x\r\n Невозможно преобразовать в цифру.\r\n ДЕЙСТВИЕ: Вернем "
                "старое значение."));
    EXPECT_EQ(MainData::TabFun[0].Y, 9.0);
    EXPECT_EQ(Grid()->Cell(2, 1), "9");
    // The edit left nothing to undo but the typing of 9 before it.
    EXPECT_EQ(Find<QAction>("N39")->text(), U("Отменить изменение Y точки 0"));
    Find<QAction>("N39")->trigger();
    EXPECT_EQ(MainData::TabFun[0].Y, 0.0);
    Find<QAction>("N40")->trigger();

    Platform::Script::Reset();
    Grid()->TypeIntoCell(2, 1, "2x5", true);
    EXPECT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(MainData::TabFun[0].Y, 5.0);
    EXPECT_EQ(Grid()->Cell(2, 1), "5");
}

// A cell emptied (or left at "-") shows the 0 the point holds once the edit ends, whichever key
// ends it, and the status bar says the empty value was taken as 0; the journal gets no line.
TEST_F(CellTypingTest, AnEmptiedCellShowsZeroAndTheStatusBarSaysSo) {
    const int lines = Report01::JournalLines().size();
    const struct {
        const char* Name;
        Qt::Key Typed;  // Backspace empties the cell; Minus leaves "-"
        Qt::Key Ends;
    } cases[] = {{"Backspace, Enter", Qt::Key_Backspace, Qt::Key_Return},
                 {"Backspace, Tab", Qt::Key_Backspace, Qt::Key_Tab},
                 {"Backspace, Escape", Qt::Key_Backspace, Qt::Key_Escape},
                 {"-, Enter", Qt::Key_Minus, Qt::Key_Return}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Grid()->TypeIntoCell(2, 1, "9", true);
        OpenEditor();
        QTest::keyClick(Editor(), c.Typed);  // over the whole text, which F2 selects
        EXPECT_EQ(MainData::TabFun[0].Y, 0.0);
        QTest::keyClick(Editor(), c.Ends);
        QCoreApplication::sendPostedEvents(Grid()->itemDelegate(), QEvent::MetaCall);
        // The edit of this cell has ended (Tab goes on editing the next one).
        EXPECT_FALSE(Grid()->IsEditing() && Grid()->Col() == 2 && Grid()->Row() == 1);
        EXPECT_EQ(MainData::TabFun[0].Y, 0.0);
        EXPECT_EQ(Grid()->Cell(2, 1), "0");
        EXPECT_EQ(Panel(), U(" Пустое значение Y точки 0 принято равным 0"));
    }
    EXPECT_EQ(Report01::JournalLines().size(), lines);
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

}  // namespace
