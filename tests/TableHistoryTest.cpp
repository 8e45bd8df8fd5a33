// The history of the point table (every kind of change undone and redone bit for bit is tested
// through the window): the notices, steps of typing, the changed mark along the steps, a load's
// fresh history; the recent files.

#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QUndoStack>

#include "TableFixture.h"
#include "platform/Settings.h"
#include "table/RecentFiles.h"

namespace {

using TestSupport::U;

class TableHistoryTest : public TestSupport::TTableTest {
protected:
    void SetUp() override {
        TTableTest::SetUp();
        RecentFiles::Clear();
    }

    static QUndoStack& History() { return *GridEditor01::TableHistory(); }

    // Loads the file as "Загрузить (Open)" does once it was chosen.
    static void Load(const QString& path) { GridEditor01::LoadTabFunFile(path); }

    QString TableFile(const QString& name) const {
        return WriteLines(name, {"PROGRAMM=TABLIX02", "PROJECT=опыт", "X0=1", "Y0=10", "X1=2",
                                 "Y1=20", "X2=3", "Y2=30", "X3=4", "Y3=40"});
    }
};

TEST_F(TableHistoryTest, UndoingAndRedoingWritesANotice) {
    GridEditor01::EditTabFunPoint(u'I', u'D', 0);
    GridEditor01::UndoTableChange();
    EXPECT_EQ(Report01::JournalLines().constLast(), U("ОТМЕНЕНО: добавление точки в конец"));
    EXPECT_EQ(panel_->text(), U(" ОТМЕНЕНО: добавление точки в конец"));
    SetTable({{3, 0}, {1, 0}, {2, 0}});
    GridEditor01::SortTabFunByX();
    GridEditor01::UndoTableChange();
    GridEditor01::RedoTableChange();
    EXPECT_EQ(Report01::JournalLines().constLast(), U("ПОВТОРЕНО: сортировка точек по Х"));
}

// Typing a value character by character is one step for the edit of one cell; a second edit of
// the same cell is a step of its own, and an edit typed back to the value there was leaves none.
TEST_F(TableHistoryTest, TheEditOfOneCellIsOneStep) {
    grid_->TypeIntoCell(1, 2, "-1,5e1", true);
    EXPECT_EQ(History().count(), 1);
    grid_->TypeIntoCell(1, 2, "4", true);
    EXPECT_EQ(History().count(), 2);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editors
    grid_->TypeIntoCell(2, 3, "01", false);  // Y of point 2 was 0: 0, then 1
    QTest::keyClick(grid_->findChild<QLineEdit*>(), Qt::Key_Backspace);
    grid_->CommitEditor();
    EXPECT_EQ(History().count(), 2);

    GridEditor01::UndoTableChange();
    EXPECT_EQ(MainData::TabFun[1].X, -15.0);
    GridEditor01::UndoTableChange();
    EXPECT_EQ(MainData::TabFun[1].X, 2.0);
    EXPECT_EQ(GridRows(), (QStringList{"0|1|0", "1|2|0", "2|3|0"}));
}

// "Отменить" chosen while a cell editor is open undoes the edit under way; the editor closes
// with the value there was.
TEST_F(TableHistoryTest, UndoWithACellEditorOpenUndoesItsEdit) {
    grid_->TypeIntoCell(1, 3, "12", false);
    ASSERT_TRUE(grid_->IsEditing());
    GridEditor01::UndoTableChange();
    EXPECT_FALSE(grid_->IsEditing());
    EXPECT_EQ(MainData::TabFun[2].X, 3.0);
    EXPECT_EQ(grid_->Cell(1, 3), "3");
    EXPECT_FALSE(History().canUndo());
}

// The mark follows the step the table stands at: unchanged where it was loaded or saved, or
// where a new table was made; changed everywhere else.
TEST_F(TableHistoryTest, TheChangedMarkFollowsTheSteps) {
    Load(TableFile("marks.tf1"));
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    GridEditor01::EditTabFunPoint(u'D', u'C', 0);
    EXPECT_TRUE(GridEditor01::IsTableChanged());
    GridEditor01::UndoTableChange();
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    GridEditor01::RedoTableChange();

    GridEditor01::SaveTabFunTF1(MainData::TabFunFileName);
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    GridEditor01::UndoTableChange();  // the file now holds the table without the point
    EXPECT_TRUE(GridEditor01::IsTableChanged());
    GridEditor01::RedoTableChange();
    EXPECT_FALSE(GridEditor01::IsTableChanged());

    GridEditor01::EditTabFunPoint(u'I', u'D', 0);
    GridEditor01::RunAsOneStep(GridEditor01::NewTableStep,
                               [] { GridEditor01::NewTabFun(GridEditor01::NewTableDescription); });
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    GridEditor01::EditTabFunPoint(u'I', u'U', 0);
    EXPECT_TRUE(GridEditor01::IsTableChanged());
    GridEditor01::UndoTableChange();
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    GridEditor01::UndoTableChange();
    EXPECT_TRUE(GridEditor01::IsTableChanged());
    EXPECT_EQ(MainData::TabFunFileName, TempPath("marks.tf1"));
}

TEST_F(TableHistoryTest, ALoadStartsAFreshHistory) {
    GridEditor01::EditTabFunPoint(u'I', u'D', 0);
    grid_->TypeIntoCell(1, 1, "9", true);
    Load(TableFile("fresh.tf1"));
    EXPECT_FALSE(History().canUndo());
    EXPECT_FALSE(History().canRedo());
    // A load refused before any point was taken leaves the table, and its history, alone.
    GridEditor01::EditTabFunPoint(u'I', u'D', 0);
    Load(WriteLines("short.tf1", {"PROGRAMM=TABLIX02"}));
    EXPECT_EQ(History().count(), 1);
}

// A command that leaves the table as it was (an import whose file choice was cancelled) is no
// step.
TEST_F(TableHistoryTest, AWholeStepThatChangesNothingIsNotRecorded) {
    GridEditor01::RunAsOneStep(GridEditor01::ImportStep, [] {});
    EXPECT_EQ(History().count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Recent files

TEST_F(TableHistoryTest, TablesLoadedOrSavedLeadTheRecentListOnceEachUpToEight) {
    QStringList paths;
    for (int i = 0; i < 9; ++i) paths.append(TableFile(QStringLiteral("t%1.tf1").arg(i)));
    Load(paths[0]);
    GridEditor01::SaveTabFunTF1(paths[1]);
    EXPECT_EQ(RecentFiles::List(), (QStringList{paths[1], paths[0]}));
    for (const QString& path : paths) Load(path);
    Load(paths[4]);
    EXPECT_EQ(RecentFiles::List(), (QStringList{paths[4], paths[8], paths[7], paths[6], paths[5],
                                                paths[3], paths[2], paths[1]}));

    // Kept in the settings file for the next session.
    Platform::Settings().sync();
    const QSettings nextSession(Platform::Settings().fileName(), QSettings::IniFormat);
    EXPECT_EQ(nextSession.value("RecentFiles/Tables").toStringList(), RecentFiles::List());
}

TEST_F(TableHistoryTest, AMissingRecentFileLeavesTheListWithAnEventLine) {
    const QString kept = TableFile("kept.tf1");
    const QString gone = TempPath("gone.tf1");
    RecentFiles::Add(kept);
    RecentFiles::Add(gone);
    RecentFiles::DropMissing(gone);
    EXPECT_EQ(RecentFiles::List(), QStringList{kept});
    EXPECT_EQ(panel_->text(),
              U(" СОБЫТИЕ: Файл ") + gone +
                  U(" не найден. ДЕЙСТВИЕ: Файл удален из списка последних файлов."));
}

}  // namespace
