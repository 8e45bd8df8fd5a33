// The history of the point table: every kind of change undone and redone bit for bit, with the
// sort flag and the changed mark; steps of typing; a load's fresh history; the recent files.

#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QUndoStack>
#include <bit>
#include <cstdint>
#include <functional>

#include "TableFixture.h"
#include "platform/Clipboard.h"
#include "platform/Settings.h"
#include "table/ImportDialog01.h"
#include "table/RecentFiles.h"

namespace {

using TestSupport::U;

using TBits = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Everything of the table a step may change, the numbers as their bits.
struct TTableShot {
    TBits Points;
    QStringList GridRows;
    QString Description;
    QString FileName;
    int SortFlag;
    bool Changed;

    bool operator==(const TTableShot&) const = default;
};

void PrintTo(const TTableShot& shot, std::ostream* out) {
    *out << shot.Points.size() << " points, " << shot.GridRows.join(' ').toStdString() << ", "
         << shot.Description.toStdString() << ", file " << shot.FileName.toStdString() << ", flag "
         << shot.SortFlag << ", changed " << shot.Changed;
}

class TableHistoryTest : public TestSupport::TTableTest {
protected:
    void SetUp() override {
        TTableTest::SetUp();
        RecentFiles::Clear();
    }

    TTableShot Shot() const {
        TTableShot shot{{},
                        GridRows(),
                        desc_->text(),
                        MainData::TabFunFileName,
                        MainData::NeedSortFlag,
                        GridEditor01::IsTableChanged()};
        for (const Common::TPointXY& p : MainData::TabFun) {
            shot.Points.emplace_back(std::bit_cast<std::uint64_t>(p.X),
                                     std::bit_cast<std::uint64_t>(p.Y));
        }
        return shot;
    }

    static QUndoStack& History() { return *GridEditor01::TableHistory(); }

    // Loads the file as "Загрузить (Open)" does once it was chosen.
    static void Load(const QString& path) { GridEditor01::LoadTabFunFile(path); }

    QString TableFile(const QString& name) const {
        return WriteLines(name, {"PROGRAMM=TABLIX02", "PROJECT=опыт", "X0=1", "Y0=10", "X1=2",
                                 "Y1=20", "X2=3", "Y2=30", "X3=4", "Y3=40"});
    }

    Platform::TFileDialog openDialog_;
};

// Values that 15 digits do not give back (0.30000000000000004 is shown as 0,3), a negative zero
// and a subnormal number: an undo that went through the grid's texts would change them.
const std::vector<Common::TPointXY> Awkward = {
    {0.30000000000000004, 5}, {-0.0, 4.9e-324}, {2.0000000000000004, -3}, {1, 7}};

TEST_F(TableHistoryTest, EveryKindOfChangeIsUndoneAndRedoneBitForBit) {
    const QString imported = TempPath("import.txt");
    TestSupport::WriteBytes(imported, "5\t6\r\n7\t8\r\n9\t10\r\n");
    const struct {
        const char* Undo;  // the item's text after "Отменить"
        std::function<void()> Change;
        bool ChangedAfter;
    } changes[] = {
        {"изменение X точки 0", [this] { grid_->TypeIntoCell(1, 1, "-7,25", true); }, true},
        {"изменение Y точки 1", [this] { grid_->TypeIntoCell(2, 2, "-", true); }, true},
        {"добавление точки в начало", [] { GridEditor01::EditTabFunPoint(u'I', u'U', 0); }, true},
        {"добавление точки в конец", [] { GridEditor01::EditTabFunPoint(u'I', u'D', 0); }, true},
        {"дублирование точки", [] { GridEditor01::EditTabFunPoint(u'I', u'C', 1); }, true},
        {"удаление точки", [] { GridEditor01::EditTabFunPoint(u'D', u'C', 1); }, true},
        {"сортировку точек по Х", [] { GridEditor01::SortTabFunByX(); }, true},
        {"вставку точек",
         [] {
             Platform::SetClipboardText("8\t9\n-1;2\n");
             GridEditor01::PasteTabFunPoints(0);
         },
         true},
        {"изменение описания",
         [this] {
             desc_->setFocus();
             QTest::keyClick(desc_, Qt::Key_End);
             TestSupport::Type(desc_, U(", опыт 2"));
             QTest::keyClick(desc_, Qt::Key_Backspace);
         },
         true},
        {"создание новой таблицы",
         [] {
             GridEditor01::RunAsOneStep(GridEditor01::NewTableStep, [] {
                 GridEditor01::NewTabFun(GridEditor01::NewTableDescription);
             });
         },
         false},
        {"импорт файла",
         [this, &imported] {
             Platform::Script::QueueFileName(imported);
             GridEditor01::RunAsOneStep(GridEditor01::ImportStep,
                                        [&] { ImportDialog01::ImportTabFunFile(openDialog_); });
         },
         false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.Undo);
        Load(TableFile("loaded.tf1"));
        MainData::TabFun = Awkward;
        GridEditor01::TabFunToGrid();
        GridEditor01::CheckSortTabFun();
        const TTableShot before = Shot();
        ASSERT_EQ(before.SortFlag, 1);
        ASSERT_FALSE(before.Changed);

        c.Change();
        // A typed cell shows the text as typed ("-") until the table is written to the grid.
        GridEditor01::TabFunToGrid();
        const TTableShot after = Shot();
        ASSERT_NE(after, before);
        EXPECT_EQ(after.Changed, c.ChangedAfter);
        EXPECT_EQ(History().count(), 1);  // the change is one step, however it was typed
        EXPECT_EQ(History().undoText(), U(c.Undo));

        GridEditor01::UndoTableChange();
        EXPECT_EQ(Shot(), before);
        EXPECT_EQ(History().redoText(), U(c.Undo));
        GridEditor01::RedoTableChange();
        EXPECT_EQ(Shot(), after);
        GridEditor01::UndoTableChange();
        EXPECT_EQ(Shot(), before);
    }
}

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
