// The string grid under a real (not scripted) modal box, and its column widths.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "TestSupport.h"
#include "platform/StringGrid.h"

namespace {

// Real boxes for the length of a test.
class TRealBoxes {
public:
    TRealBoxes() { Platform::Script::Disable(); }
    ~TRealBoxes() { Platform::Script::Enable(); }
};

TEST(StringGridTest, ARealBoxOpenedByTheNotificationKeepsTheEditorAliveAndShowsTheRevert) {
    QWidget window;
    auto* grid = new Platform::TStringGrid(&window);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetEditable(true);
    grid->SetCell(2, 1, "2");
    // A handler that refuses letters the way the point editor does: a modal box, then the old
    // text back into the cell.
    int notifications = 0;
    QObject::connect(grid, &Platform::TStringGrid::SetEditText, grid,
                     [&](int col, int row, const QString& text) {
                         ++notifications;
                         if (text.contains(QLatin1Char('a'))) {
                             Platform::ShowWarning(QStringLiteral("not a number"));
                             grid->SetCell(col, row, QStringLiteral("2"));
                         }
                     });
    window.show();
    window.activateWindow();
    QApplication::processEvents();

    const TRealBoxes realBoxes;
    int boxes = 0;
    bool editorOpenDuringBox = false;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!box->isVisible() || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            ++boxes;
            editorOpenDuringBox = grid->IsEditing();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();

    // The box takes the focus from the cell editor while the editor is reporting its change.
    grid->TypeIntoCell(2, 1, "a", false);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(editorOpenDuringBox);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditorText(), "2");
    EXPECT_EQ(grid->Cell(2, 1), "2");

    // The editor goes on working and closes with the text it shows: no second box.
    grid->TypeIntoCell(2, 1, "5", true);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->Cell(2, 1), "25");
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(notifications, 3);  // "a", "25" while typing, "25" on closing
}

TEST(StringGridTest, ColumnWidthsSurviveChangesOfTheLayout) {
    Platform::TStringGrid grid;
    grid.SetColCount(3);
    grid.SetColWidth(0, 50);
    grid.SetColWidth(1, 99);
    grid.SetColWidth(2, 111);
    grid.SetFixedCols(0);
    EXPECT_EQ(grid.ColWidth(0), 50);
    grid.SetFixedCols(1);
    grid.SetFixedRows(0);
    grid.SetFixedRows(1);
    grid.SetColCount(4);
    EXPECT_EQ(grid.ColWidth(0), 50);
    EXPECT_EQ(grid.ColWidth(1), 99);
    EXPECT_EQ(grid.ColWidth(2), 111);
}

TEST(StringGridTest, CellsWrittenInAnUpdateAreShownAtItsEnd) {
    Platform::TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    int changes = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    grid.BeginUpdate();
    grid.SetCell(1, 1, "a");
    grid.SetCell(2, 2, "b");
    EXPECT_EQ(grid.Cell(1, 1), "a");
    EXPECT_EQ(changes, 0);
    grid.EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "b");
}

}  // namespace
