// The point grid's column "σ Y" through the main window: typing a sigma and its refusals, the
// sigma following its point through the table commands and their undo, copy and paste.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <optional>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "engine/PointSigma01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using PointSigma01::TSigmas;
using TestSupport::U;

constexpr int SigmaCol = 3;

class SigmaColumnTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        QApplication::setActiveWindow(form_.get());
        Platform::SetClipboardText(QString());
        grid_ = Find<Platform::TStringGrid>("SGEditor1");
    }

    // The table with its sigmas into the workspace and the grid.
    static void SetTable(const std::vector<Common::TPointXY>& points, const TSigmas& sigmas) {
        MainData::TabFunSigma = sigmas;
        TWindowTest::SetTable(points);
    }

    // Each row of the grid as "X|Y|σ".
    QStringList Rows() const {
        QStringList rows;
        for (int row = 1; row < grid_->RowCount(); ++row) {
            rows.append(grid_->Cell(1, row) + '|' + grid_->Cell(2, row) + '|' +
                        grid_->Cell(SigmaCol, row));
        }
        return rows;
    }

    void Trigger(const char* action) const { Find<QAction>(action)->trigger(); }

    Platform::TStringGrid* grid_ = nullptr;
};

TEST_F(SigmaColumnTest, TheColumnFollowsYAndIsEmptyForANewTable) {
    EXPECT_EQ(grid_->ColCount(), 4);
    EXPECT_EQ(grid_->Cell(SigmaCol, 0), U(" σ Y "));
    EXPECT_EQ(Rows(), (QStringList{"1|0|", "2|0|", "3|0|"}));
    EXPECT_TRUE(MainData::TabFunSigma.empty());
}

// A sigma typed in: the partial texts on the way to 0,05 pass without a word; an edit that ends
// on no positive number is refused with a warning, and the point keeps the sigma it had.
TEST_F(SigmaColumnTest, ATypedSigmaMustBeAboveZeroOrEmpty) {
    struct TCase {
        const char* Typed;
        std::optional<double> Sigma;  // after the edit, from 0.5
        const char* Box;              // the warning's first line, or none
    };
    const TCase cases[] = {
        {"0,05", 0.05, nullptr},
        {"2.5", 2.5, nullptr},
        {"", std::nullopt, nullptr},
        {"0", 0.5, " СОБЫТИЕ: Погрешность σ: 0"},
        {"0,000", 0.5, " СОБЫТИЕ: Погрешность σ: 0,000"},
        // The refused "-" gives back 0,5 selected, and the 1 typed next replaces it.
        {"-1", 1.0, " СОБЫТИЕ: Текст: -"},
        {"a", 0.5, " СОБЫТИЕ: Текст: a"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetTable({{1, 1}, {2, 2}, {3, 3}}, {std::nullopt, 0.5, std::nullopt});
        const std::size_t boxes = Platform::Script::Messages().size();
        grid_->TypeIntoCell(SigmaCol, 2, U(c.Typed), true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const std::optional<double> stored =
            MainData::TabFunSigma.size() > 1 ? MainData::TabFunSigma[1] : std::nullopt;
        EXPECT_EQ(stored, c.Sigma);
        EXPECT_EQ(grid_->Cell(SigmaCol, 2),
                  c.Sigma ? QString::number(*c.Sigma).replace('.', ',') : QString());
        const auto& shown = Platform::Script::Messages();
        if (c.Box == nullptr) {
            EXPECT_EQ(shown.size(), boxes);
        } else {
            ASSERT_EQ(shown.size(), boxes + 1);
            EXPECT_EQ(shown.back().Kind, Platform::TMsgKind::Warning);
            EXPECT_TRUE(shown.back().Text.startsWith(U(c.Box))) << shown.back().Text.toStdString();
        }
    }
}

TEST_F(SigmaColumnTest, EditingASigmaIsOneStepOfTheHistory) {
    SetTable({{1, 1}, {2, 2}, {3, 3}}, {});
    grid_->TypeIntoCell(SigmaCol, 3, "0,25", true);
    EXPECT_EQ(Rows(), (QStringList{"1|1|", "2|2|", "3|3|0,25"}));
    Trigger("N39");
    EXPECT_EQ(Report01::JournalLines().constLast(), U("ОТМЕНЕНО: изменение σ Y точки 2"));
    EXPECT_EQ(Rows(), (QStringList{"1|1|", "2|2|", "3|3|"}));
    EXPECT_FALSE(GridEditor01::IsTableChanged());
    Trigger("N40");
    EXPECT_EQ(Rows(), (QStringList{"1|1|", "2|2|", "3|3|0,25"}));
    ASSERT_EQ(MainData::TabFunSigma.size(), 3u);
    EXPECT_EQ(MainData::TabFunSigma[2], 0.25);
}

// Each table command moves the sigma with its point, and its undo puts it back.
TEST_F(SigmaColumnTest, TheSigmaMovesWithItsPointAndBackOnUndo) {
    const QStringList start{"3|30|0,3", "1|10|", "2|20|0,2", "4|40|"};
    struct TCase {
        const char* Action;
        int Row;  // the current row
        QStringList After;
    };
    const TCase cases[] = {
        {"N15", 1, {"1|10|", "2|20|0,2", "3|30|0,3", "4|40|"}},
        {"N14", 1, {"3|30|0,3", "3|30|0,3", "1|10|", "2|20|0,2", "4|40|"}},
        {"N17", 1, {"1|10|", "2|20|0,2", "4|40|"}},
        {"N9", 1, {"0|0|", "3|30|0,3", "1|10|", "2|20|0,2", "4|40|"}},
        {"N10", 1, {"3|30|0,3", "1|10|", "2|20|0,2", "4|40|", "0|0|"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Action);
        SetTable({{3, 30}, {1, 10}, {2, 20}, {4, 40}}, {0.3, std::nullopt, 0.2, std::nullopt});
        grid_->SetCurrentCell(1, c.Row);
        Trigger(c.Action);
        EXPECT_EQ(Rows(), c.After);
        Trigger("N39");
        EXPECT_EQ(Rows(), start);
        Trigger("N40");
        EXPECT_EQ(Rows(), c.After);
    }
}

// Selected rows deleted at once take their sigmas with them; undo brings both back.
TEST_F(SigmaColumnTest, DeletingSelectedRowsKeepsTheSigmasOfTheRest) {
    SetTable({{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}},
             {0.1, std::nullopt, 0.3, std::nullopt, 0.5});
    grid_->SelectRows(2, 3);
    Trigger("N17");
    EXPECT_EQ(Rows(), (QStringList{"1|10|0,1", "4|40|", "5|50|0,5"}));
    Trigger("N39");
    EXPECT_EQ(Rows(), (QStringList{"1|10|0,1", "2|20|", "3|30|0,3", "4|40|", "5|50|0,5"}));
}

TEST_F(SigmaColumnTest, ANewTableHasNoSigma) {
    SetTable({{1, 10}, {2, 20}, {3, 30}}, {0.1, 0.2, 0.3});
    GridEditor01::NewTabFun(GridEditor01::NewTableDescription);
    EXPECT_TRUE(MainData::TabFunSigma.empty());
    EXPECT_EQ(Rows(), (QStringList{"1|0|", "2|0|", "3|0|"}));
}

// Copy writes the sigma as a third column (empty where a point has none) once any point copied
// has one; a paste takes a third column as the sigma, and two columns as points without one.
TEST_F(SigmaColumnTest, CopyAndPasteCarryTheSigma) {
    SetTable({{1, 10}, {2, 20}, {3, 30}}, {0.1, std::nullopt, 0.3});
    Trigger("N36");
    EXPECT_EQ(Platform::ClipboardText(), "1\t10\t0,1\n2\t20\t\n3\t30\t0,3\n");
    grid_->SelectRows(2, 2);
    Trigger("N36");
    EXPECT_EQ(Platform::ClipboardText(), "2\t20\n");

    grid_->SetCurrentCell(1, 3);
    Platform::SetClipboardText("4\t40\t0,4\n5\t50\n6\t60\t\n7\t70\t0\n8\t80\tx\n");
    Trigger("N37");
    EXPECT_EQ(Rows(), (QStringList{"1|10|0,1", "2|20|", "3|30|0,3", "4|40|0,4", "5|50|", "6|60|"}));
    Trigger("N39");
    EXPECT_EQ(Rows(), (QStringList{"1|10|0,1", "2|20|", "3|30|0,3"}));

    // Into a table without sigma, three pasted columns bring the first sigmas in.
    SetTable({{1, 10}, {2, 20}, {3, 30}}, {});
    grid_->SetCurrentCell(1, 1);
    Platform::SetClipboardText("1,5\t15\t0,15\n");
    Trigger("N37");
    EXPECT_EQ(Rows(), (QStringList{"1|10|", "1,5|15|0,15", "2|20|", "3|30|"}));
    Trigger("N39");
    Trigger("N40");
    EXPECT_EQ(Rows(), (QStringList{"1|10|", "1,5|15|0,15", "2|20|", "3|30|"}));
}

}  // namespace
