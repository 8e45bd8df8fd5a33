// A long approximation in the main window: the progress window comes up, its "Отмена" stops the
// run and leaves everything as it was, nothing else can be started meanwhile, and closing the
// window stops the run. A short run shows no progress window.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "journal/Report01.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using TestSupport::U;

// Rows of the method selector, counted from 0. They are not the numbers kept in LastMethodKind: a
// run started from row 4 leaves LastMethodKind at 2.
constexpr int RowPowerX = 0;
constexpr int RowFourier = 4;

// count points of a wave on [0, 10].
std::vector<TPointXY> Wave(int count) {
    // The points run in rising order of x with both ends of the interval included, so the step is
    // 10 / (count - 1): Wave(40) goes 0, 0.256, 0.513 and so on up to 10. The count must be at
    // least 2, since 1 would divide zero by zero.
    std::vector<TPointXY> table;
    for (int i = 0; i < count; ++i) {
        const double x = 10.0 * i / (count - 1);
        table.push_back({x, std::sin(3 * x) + 0.1 * x});
    }
    return table;
}

// Compares bit patterns, not values. Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to
// a copy with the same bits, so a result that was merely recomputed to something close does not
// pass for an untouched one.
bool SameBytes(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

// Everything a run publishes, as the workspace and the window hold it.
struct TPublished {
    // From here to AproxStat the fields are copies of workspace variables; the later ones are read
    // back from the widgets and the plots. Published() fills the first group by position, so a
    // field added or moved here has to be added or moved there as well.
    std::int32_t LastMethodKind;
    std::int32_t LastFuncType;
    std::vector<double> PowerCoeffs;
    std::vector<Common::TFourierTerm> FourierCoeffs;
    double FourierPeriod;
    std::vector<double> Spectrum;
    std::vector<TPointXY> AproxFun;
    std::vector<TPointXY> ErrorFun;
    MainData::TAproxStat AproxStat;
    QStringList KoeffCells;
    QStringList BasisItems;
    QString TermText;
    QString RelativeText;
    QImage Func;
    QImage Spectr;
    QImage Basis;

    // The size comparisons have to stand before the byte comparisons they belong to. The length
    // given to SameBytes comes from this side, and && stops at a difference in size, so a shorter
    // vector on the other side is not read past its end.
    bool operator==(const TPublished& o) const {
        return LastMethodKind == o.LastMethodKind && LastFuncType == o.LastFuncType &&
               PowerCoeffs == o.PowerCoeffs && FourierCoeffs.size() == o.FourierCoeffs.size() &&
               SameBytes(FourierCoeffs.data(), o.FourierCoeffs.data(),
                         FourierCoeffs.size() * sizeof(Common::TFourierTerm)) &&
               SameBytes(&FourierPeriod, &o.FourierPeriod, sizeof FourierPeriod) &&
               Spectrum == o.Spectrum && AproxFun.size() == o.AproxFun.size() &&
               SameBytes(AproxFun.data(), o.AproxFun.data(), AproxFun.size() * sizeof(TPointXY)) &&
               ErrorFun.size() == o.ErrorFun.size() &&
               SameBytes(ErrorFun.data(), o.ErrorFun.data(), ErrorFun.size() * sizeof(TPointXY)) &&
               SameBytes(&AproxStat, &o.AproxStat, sizeof AproxStat) &&
               KoeffCells == o.KoeffCells && BasisItems == o.BasisItems && TermText == o.TermText &&
               RelativeText == o.RelativeText && Func == o.Func && Spectr == o.Spectr &&
               Basis == o.Basis;
    }
};

class LongRunTest : public TestSupport::TWindowTest {
protected:
    // The hooks set by these tests capture locals of the test body by reference, and those are
    // gone by now. The hook is dropped before the base class tears down, so nothing that happens
    // there can call it.
    void TearDown() override {
        Platform::Script::SetProgressHook(nullptr);
        TWindowTest::TearDown();
    }

    // Starts a run the way a user would: method row, index, button. The click is synchronous, so a
    // progress hook has to be set before the call, and the results can be checked as soon as it
    // returns.
    void Run(int row, const char* index) {
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(row);
        // Changing a combo box from code does not emit activated, which Qt keeps for a choice made
        // by the user, so the signal is emitted by hand.
        Q_EMIT methods->activated(row);
        Find<QLineEdit>("EdAproxMaxInd")->setText(U(index));
        Find<QPushButton>("BtnRunAprox")->click();
    }

    // Takes a snapshot by value, so a run that follows cannot alter it. Two snapshots, one before
    // and one after a run, are then compared with operator==.
    TPublished Published() const {
        // The initialisers follow the order of the fields in TPublished. The seven empty ones
        // stand for the cells, the basis items, the two texts and the three pictures, which are
        // filled in below.
        TPublished p{MainData::LastMethodKind,
                     MainData::LastFuncType,
                     MainData::PowerCoeffs,
                     MainData::FourierCoeffs,
                     MainData::FourierPeriod,
                     MainData::Spectrum,
                     MainData::AproxFun,
                     MainData::ErrorFun,
                     MainData::AproxStat,
                     {},
                     {},
                     {},
                     {},
                     {},
                     {},
                     {}};
        auto* grid = Find<Platform::TStringGrid>("SG01AproxKoeff");
        // The title row is included, and the cells are laid out row after row in one flat list.
        // With 6 columns, the cell at column 2 of row 1 becomes entry 8.
        for (int row = 0; row < grid->RowCount(); ++row) {
            for (int col = 0; col < grid->ColCount(); ++col) p.KoeffCells << grid->Cell(col, row);
        }
        auto* list = Find<QTreeWidget>("LViewBasis");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // The check state goes into the string as a number, 0 for unchecked and 2 for checked,
            // so a tick that changed shows up as a difference just as a changed coefficient does.
            p.BasisItems << item->text(0) + item->text(1) + item->text(2) +
                                QString::number(item->checkState(0));
        }
        p.TermText = Find<Platform::TStaticText>("STxtTermSeries")->text();
        p.RelativeText = Find<Platform::TStaticText>("STxtRelativError")->text();
        p.Func = ShowGraph01::GraphFunc->Picture();
        p.Spectr = ShowGraph01::GraphSpectr->Picture();
        p.Basis = ShowGraph01::GraphBasis->Picture();
        return p;
    }

    // Looks through the forms the script has recorded, which still lists a window after it has
    // closed. That is why the tests can ask once the run is over.
    static bool ProgressWindowShown() {
        for (const auto& form : Platform::Script::Forms()) {
            if (form.Name == QLatin1String("FormProgress")) return true;
        }
        return false;
    }

    QStringList LastLines(int count) const {
        const QStringList lines = TestSupport::WithoutFitReports(Report01::JournalLines());
        return lines.mid(lines.size() - count);
    }
};

// A Fourier run on 20,000 points with 5,000 terms takes many seconds.
constexpr int LongTablePoints = 20000;
// Kept as text because Run() types it into the index box.
constexpr const char* LongIndex = "5000";

// A short run publishes a result first, so that the cancelled run has something it could spoil.
// The snapshot is taken between the two and compared after the second.
TEST_F(LongRunTest, CancelLeavesTheWorkspaceTheWindowAndThePlotsAsTheyWere) {
    SetTable(Wave(40));
    Run(RowFourier, "6");
    // Without a published Fourier result the comparison further down would merely hold one empty
    // state against another, so the test stops here if the short run failed.
    ASSERT_EQ(MainData::LastMethodKind, 2);
    Find<QPushButton>("BtnShowAllBasis")->click();
    // The record of shown forms builds up during the test. It has to be free of the progress
    // window here for the later check to speak of the long run.
    ASSERT_FALSE(ProgressWindowShown());

    SetTable(Wave(LongTablePoints));
    // Taken after the long table is in place, so that effects of changing the table are in the
    // snapshot already and a difference can come from the run alone.
    const TPublished before = Published();
    QString caption;
    QString cancelText;
    int barRange = 0;
    // The hook is called while the run is going on and its window is up. It copies what it sees
    // into locals, which are checked after the run, and then presses the cancel button.
    Platform::Script::SetProgressHook([&](QDialog& window) {
        TestSupport::SaveScreen("progress_window");
        caption = window.windowTitle();
        barRange = window.findChild<QProgressBar*>()->maximum();
        auto* cancel = window.findChild<QPushButton*>(QStringLiteral("BtnCancel"));
        cancelText = cancel->text();
        cancel->click();
    });
    Run(RowFourier, LongIndex);

    EXPECT_TRUE(ProgressWindowShown());
    EXPECT_EQ(caption, U("Аппроксимация"));
    EXPECT_EQ(cancelText, U("Отмена"));
    // A QProgressBar whose minimum and maximum are both 0 is a busy indicator without a measure. A
    // positive maximum shows that this one has a range to fill.
    EXPECT_GT(barRange, 0);
    EXPECT_TRUE(Published() == before);
    // A cancelled run ends its journal block with four lines: the method, the interruption, the
    // outcome and the closing line with the asterisks.
    const QStringList block = LastLines(4);
    EXPECT_EQ(block[0], U("АППРОКСИМАЦИЯ. МЕТОД ФУРЬЕ. РЯД ВИДА:  F ( X ) = U0 ( X ) + U1 ( X ) + "
                          "... + Un ( X )"));
    EXPECT_EQ(block[1], U("ВЫПОЛНЕНИЕ ПРЕРВАНО ПОЛЬЗОВАТЕЛЕМ"));
    EXPECT_EQ(block[2], U("АППРОКСИМАЦИЯ ОТМЕНЕНА"));
    EXPECT_TRUE(block[3].startsWith(U(" ****  ")));
    EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(), U(" АППРОКСИМАЦИЯ ОТМЕНЕНА"));
    EXPECT_EQ(Platform::ScreenCursor(), Platform::TCursorKind::Default);
    EXPECT_TRUE(Platform::Script::Messages().empty());

    // The window works as before: the same short run again succeeds.
    SetTable(Wave(40));
    Run(RowFourier, "6");
    // The last line closes the block, so the outcome is the one before it, entry 0 of the last
    // two.
    EXPECT_EQ(LastLines(2)[0], U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));
}

// No hook is set, so nothing would press a button if a progress window came up. The Fourier run
// comes second, and the method kind of 2 shows that it went through to the end.
TEST_F(LongRunTest, AShortRunShowsNoProgressWindow) {
    SetTable(Wave(200));
    Run(RowPowerX, "8");
    Run(RowFourier, "50");
    EXPECT_FALSE(ProgressWindowShown());
    EXPECT_EQ(MainData::LastMethodKind, 2);
}

// The hook plays an impatient user: it tries to start and delete things while the run is going on,
// then cancels. The table and the length of the journal show whether one of the attempts got
// through.
TEST_F(LongRunTest, NothingElseCanBeStartedWhileTheProgressWindowIsShown) {
    SetTable(Wave(LongTablePoints));
    const qsizetype lines = Report01::JournalLines().size();
    Platform::Script::SetProgressHook([&](QDialog& window) {
        // A second run, a deletion by its shortcut and by the menu's key: all held back.
        QTest::mouseClick(Find<QPushButton>("BtnRunAprox"), Qt::LeftButton);
        QTest::keyClick(form_.get(), Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(Find<Platform::TStringGrid>("SGEditor1"), Qt::Key_D, Qt::ControlModifier);
        window.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    Run(RowFourier, LongIndex);
    EXPECT_TRUE(ProgressWindowShown());
    // A deletion that got through would leave 19,999 points or fewer.
    EXPECT_EQ(MainData::TabFun.size(), static_cast<std::size_t>(LongTablePoints));
    // One block: the head with its opening lines, the stop, the end.
    EXPECT_EQ(Report01::JournalLines().size(), lines + 6);
}

TEST_F(LongRunTest, ClosingTheWindowDuringARunStopsTheRunAndCloses) {
    SetTable(Wave(LongTablePoints));
    // The close request arrives in the middle of the run, from inside its own progress hook. The
    // window is hidden, not destroyed, so form_ can still be asked afterwards.
    Platform::Script::SetProgressHook([&](QDialog&) { form_->close(); });
    Run(RowFourier, LongIndex);
    EXPECT_TRUE(ProgressWindowShown());
    EXPECT_FALSE(form_->isVisible());
    // The last three lines are the interruption, the outcome and the closing line, so the outcome
    // is entry 1.
    EXPECT_EQ(LastLines(3)[1], U("АППРОКСИМАЦИЯ ОТМЕНЕНА"));
}

}  // namespace
