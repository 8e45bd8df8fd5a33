// "Подбор индекса" through the window: the command with its key, button and menu item; the
// dialog's figures against the engine's; the suggestion in both modes and in the plot;
// "Применить" and the double click against a plain "Аппроксимировать"; "В журнал"; "Отмена" of
// a long exploration; the refusals before it.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <vector>

#include "NoisyTables.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/IndexExplorerDialog01.h"
#include "engine/IndexExplorer01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "plot/IndexPlot01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using AproxExplore01::TColumn;
using Common::TPointXY;
using IndexExplorerDialog01::TIndexExplorerDialog;
using TestSupport::U;

using namespace TestSupport::MethodRows;

using TestSupport::SameBits;

// Works the real window through scripted hooks. A test fills the table, Choose sets the method and
// the index box, Explore presses the button and runs the test's lambda while the dialog is open.
// Afterwards the test compares the journal, the index box and MainData with the values it noted
// before. Expectations inside a lambda report failures as usual, but an ASSERT there leaves only
// the lambda, not the test.
class IndexExplorerWindowTest : public TestSupport::TWindowTest {
protected:
    // The hooks hold lambdas that capture a test's locals by reference, and some tests set a hook
    // without taking it away. They are therefore removed here, before the base class takes the
    // window down.
    void TearDown() override {
        Platform::Script::SetFormHook(nullptr);
        Platform::Script::SetProgressHook(nullptr);
        TWindowTest::TearDown();
    }

    // Changing the combo box from code does not emit activated, which Qt keeps for the user's own
    // choice, so the signal is emitted by hand. The index is typed last, so it stands whatever the
    // slots of activated do with that box.
    void Choose(int row, const QString& index = QStringLiteral("5")) {
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(row);
        Q_EMIT methods->activated(row);
        Find<QLineEdit>("EdAproxMaxInd")->setText(index);
    }
    // Presses "Подбор индекса"; `act` works the dialog while it is open, shown.
    void Explore(const std::function<void(TIndexExplorerDialog&)>& act) {
        // The hook captures `act` by reference, which is sound only because click() runs the whole
        // command before it returns. The hook is taken away right after the click, so a later
        // dialog cannot call a lambda that is gone.
        Platform::Script::SetFormHook([&](QDialog& dialog) {
            dialog.show();
            // Lets the layout settle before `act` reads cell rectangles, clicks on them or grabs
            // the plot.
            QApplication::processEvents();
            // The cast is to a reference, so any other dialog opening here throws std::bad_cast
            // instead of being worked as the explorer.
            act(dynamic_cast<TIndexExplorerDialog&>(dialog));
        });
        Find<QPushButton>("BtnExploreIndex")->click();
        Platform::Script::SetFormHook(nullptr);
    }
    // Searches the script's record of forms, not the windows open now. A test that has already had
    // the dialog open calls Script::Reset before it asks this.
    static bool DialogShown() {
        for (const auto& form : Platform::Script::Forms()) {
            if (form.Name == QLatin1String("FormIndexExplorer")) return true;
        }
        return false;
    }

    // The exploration the engine makes of the window's table by itself.
    static IndexExplorer01::TExploration EngineExploration(int row, int maxIndex) {
        // The request repeats what the window was given: the method of the row, the largest index
        // and the table as it stands in MainData now. SetTable must therefore come first, and
        // `row` must be a valid method row, for the result of MethodAt is dereferenced unchecked.
        IndexExplorer01::TRequest request;
        request.Method = *AproxMethods01::MethodAt(row);
        request.MaxIndex = maxIndex;
        request.Table = MainData::TabFun;
        return IndexExplorer01::Explore(request, nullptr);
    }

    template <typename TWidget>
    static TWidget* In(QDialog& dialog, const char* name) {
        // ASSERT_NE cannot be used in a function that returns a value, so a missing widget is
        // reported by its name and a null pointer goes back to the caller. The callers dereference
        // it at once; the name in the output then tells which widget it was.
        auto* widget = dialog.findChild<TWidget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void SelectRow(QDialog& dialog, int row) {
        In<QTableWidget>(dialog, "SGExplorer")->selectRow(row);
    }
    static void DoubleClickRow(QDialog& dialog, int row) {
        auto* table = In<QTableWidget>(dialog, "SGExplorer");
        // The rectangle below is in viewport coordinates, so a row out of view would give a point
        // outside the viewport and the click would miss it.
        table->scrollToItem(table->item(row, 1));
        const QPoint at = table->visualItemRect(table->item(row, 1)).center();
        // A widget's double click arrives after the press and release of the first click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }

    // Pixels of the mark's colour in the plot's columns around that index.
    static int MarkPixelsAt(IndexPlot01::TIndexPlot& plot, int index) {
        const QImage image = plot.grab().toImage();
        // The grabbed image is in device pixels while PlotArea and IndexColumn answer in the
        // widget's own units, so each coordinate is multiplied by the ratio. A column of 40.4 at a
        // ratio of 1.5 is 60.6, rounded to 61.
        const double ratio = image.devicePixelRatio();
        const QRectF area = plot.PlotArea();
        const int x = static_cast<int>(std::lround(plot.IndexColumn(index) * ratio));
        int count = 0;
        // Three columns are read, so a mark drawn one pixel aside through rounding is still found:
        // for x = 61 they are 60, 61 and 62. The two units left off at the top and bottom keep the
        // edges of the plot area out of the count.
        for (int column = x - 1; column <= x + 1; ++column) {
            for (int y = static_cast<int>((area.top() + 2) * ratio);
                 y < static_cast<int>((area.bottom() - 2) * ratio); ++y) {
                // The colour must match exactly, so a pixel blended with the background does not
                // count. The callers therefore ask for more than half of the height, not for all
                // of it.
                if (QColor(image.pixel(column, y)) == IndexPlot01::TIndexPlot::MarkColor()) ++count;
            }
        }
        return count;
    }
};

TEST_F(IndexExplorerWindowTest, TheCommandHasItsMenuItemKeyAndButton) {
    QAction* command = form_->Command(QStringLiteral("ExploreIndex"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), U("Подбор индекса"));
    EXPECT_EQ(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
    const QList<QAction*> items = form_->Menu(QStringLiteral("MenuOperations"))->actions();
    // Guards the two subscripts below: the command must stand second in the menu, right after N31.
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("N31"));
    EXPECT_EQ(items[1], command);
    // No other command of the window answers the key.
    for (QAction* action : form_->findChildren<QAction*>()) {
        if (action == command) continue;
        // Looks through the whole list of shortcuts of each action, not just the first. Qt reports
        // a key shared by two enabled actions as ambiguous and triggers neither.
        EXPECT_FALSE(action->shortcuts().contains(command->shortcut()))
            << action->objectName().toStdString();
    }

    SetTable(TestSupport::ExactQuartic());
    Choose(RowX);
    int opened = 0;
    // This hook only counts and checks the title, without working the dialog. It stays set for the
    // key, the button and the menu command, so the count must go 1, 2, 3: one opening for each way
    // in.
    Platform::Script::SetFormHook([&](QDialog& dialog) {
        ++opened;
        EXPECT_EQ(dialog.windowTitle(), U("Подбор индекса"));
    });
    form_->show();
    // Qt matches a shortcut only in the active window, so the form is shown, activated and given
    // the focus before the key is sent.
    QApplication::setActiveWindow(form_.get());
    Find<QWidget>("SGEditor1")->setFocus();
    QTest::keySequence(Find<QWidget>("SGEditor1"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    EXPECT_EQ(opened, 1);
    Find<QPushButton>("BtnExploreIndex")->click();
    EXPECT_EQ(opened, 2);
    command->trigger();
    EXPECT_EQ(opened, 3);
}

// The table holds the engine's figures bit for bit; the suggestion, its text, the row current and
// the plot's mark follow the tolerance typed.
TEST_F(IndexExplorerWindowTest, TheTableIsTheEnginesAndTheSuggestionFollowsTheTolerance) {
    // The tables have names because the cases hold references to them: the cubic and the wave
    // serve two cases each, once with an empty tolerance and once with one no index meets.
    const std::vector<TPointXY> cubic = TestSupport::NoisyCubic();
    const std::vector<TPointXY> wave = TestSupport::NoisyWave();
    const std::vector<TPointXY> quartic = TestSupport::ExactQuartic();
    const QString noneLeastSquares = U(
        "Индекс не предложен: ни один индекс не подходит: нет индекса с погрешностью не более "
        "1E-6 и коэффициентами, сохраняющими не менее 6 значащих цифр");
    // Rows is the largest index explored plus one, for row 0 is index 0. A box of 5 still gives 21
    // rows with least squares, indices 0 to 20, while a box of 100 gives 101 with Fourier.
    // Suggested is empty where no index is within the tolerance. The tolerance "1,0E-6" is typed
    // with a decimal comma and must come back in the text as 1E-6.
    struct TCase {
        const char* Name;
        const std::vector<TPointXY>& Table;
        int Row;
        const char* IndexBox;
        int Rows;
        const char* Tolerance;
        std::optional<int> Suggested;
        QString Text;
    } const cases[] = {
        {"a noisy cubic", cubic, RowX, "5", 21, "", 3,
         U("Предлагаемый индекс: n = 3 ( наименьший BIC )")},
        {"a noisy wave, Fourier up to the index box's 100", wave, RowFourier, "100", 101, "", 3,
         U("Предлагаемый индекс: n = 3 ( наименьший BIC )")},
        {"an exact quartic within 1e-9", quartic, RowX, "5", 21, "1e-9", 4,
         U("Предлагаемый индекс: n = 4 ( наименьший индекс с погрешностью не более 1E-9 )")},
        {"a noisy cubic within 1e-6", cubic, RowX, "5", 21, "1e-6", std::nullopt,
         noneLeastSquares},
        {"a noisy wave within 1e-6, Fourier", wave, RowFourier, "100", 101, "1,0E-6",
         std::nullopt,
         U("Индекс не предложен: ни один индекс не подходит: нет индекса с погрешностью не "
           "более 1E-6")},
    };
    // Room for the dialog over the window, as on a desktop.
    form_->resize(1280, 900);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetTable(c.Table);
        Choose(c.Row, U(c.IndexBox));
        // Made after SetTable and before the dialog opens, so both explorations start from the
        // same table.
        const IndexExplorer01::TExploration engine = EngineExploration(c.Row, c.Rows - 1);
        // Without this flag a command that opened no dialog would pass, since none of the lambda's
        // expectations would have run.
        bool seen = false;
        Explore([&](TIndexExplorerDialog& dialog) {
            seen = true;
            auto* table = In<QTableWidget>(dialog, "SGExplorer");
            ASSERT_EQ(table->rowCount(), c.Rows);
            ASSERT_EQ(engine.Rows.size(), static_cast<std::size_t>(c.Rows));
            for (int r = 0; r < c.Rows; ++r) {
                for (int col = 0; col < AproxExplore01::ColumnCount; ++col) {
                    // FigureOf gives nothing for a figure that does not exist at that index. The
                    // cell must then hold no value and show a dash, so that a missing figure
                    // cannot be taken for a zero.
                    const std::optional<double> expected = AproxExplore01::FigureOf(
                        engine.Rows[static_cast<std::size_t>(r)], static_cast<TColumn>(col));
                    // The user role holds the number itself. The cell's text is not compared with
                    // it, because rounding for display could hide a difference in the last bits.
                    const QVariant shown = table->item(r, col)->data(Qt::UserRole);
                    ASSERT_EQ(shown.isValid(), expected.has_value()) << r << " " << col;
                    if (expected) {
                        EXPECT_TRUE(SameBits(shown.toDouble(), *expected)) << r << " " << col;
                    } else {
                        EXPECT_EQ(table->item(r, col)->text(), U("—")) << r << " " << col;
                    }
                }
            }
            if (c.Row == RowFourier) {
                EXPECT_FALSE(table->item(1, static_cast<int>(TColumn::LooRms))->toolTip().isEmpty());
            }

            auto* plot = In<IndexPlot01::TIndexPlot>(dialog, "PlotExplorer");
            // The number of curves depends on the method: one for the Fourier case, two for least
            // squares.
            EXPECT_EQ(plot->Series().size(), c.Row == RowFourier ? 1u : 2u);
            // True for the first case only, so one picture is saved. It is taken before a
            // tolerance is typed, with the suggestion the dialog opens with.
            if (c.Suggested == 3 && c.Row == RowX) {
                TestSupport::SaveScreenOf({form_.get(), &dialog}, "index_explorer");
            }
            // The checks follow at once, with no Enter and no loss of focus: the text, the
            // suggestion, the mark, the button and the selected row must all change while the
            // tolerance is being typed.
            In<QLineEdit>(dialog, "EdTolerance")->setText(U(c.Tolerance));
            EXPECT_EQ(In<QLabel>(dialog, "STxtSuggestion")->text(), c.Text);
            EXPECT_EQ(dialog.Suggestion().Index, c.Suggested);
            EXPECT_EQ(plot->MarkedIndex(), c.Suggested);
            EXPECT_EQ(In<QPushButton>(dialog, "BtnApply")->isEnabled(), c.Suggested.has_value());
            const QList<QTableWidgetSelectionRange> selected = table->selectedRanges();
            if (c.Suggested) {
                ASSERT_EQ(selected.size(), 1);
                EXPECT_EQ(selected[0].topRow(), *c.Suggested);
                EXPECT_TRUE(table->item(*c.Suggested, 0)->font().bold());
                // The mark stands at the suggested index and nowhere else.
                EXPECT_GT(MarkPixelsAt(*plot, *c.Suggested), plot->PlotArea().height() / 2);
                // Five further on is index 8 or 9, still inside the plot and far enough away for
                // the three columns read not to touch the mark.
                EXPECT_EQ(MarkPixelsAt(*plot, *c.Suggested + 5), 0);
            } else {
                EXPECT_TRUE(selected.isEmpty());
                // Index 3 is what both of these tables suggest with an empty tolerance, so this
                // shows that the earlier mark was removed when the tolerance was typed.
                EXPECT_EQ(MarkPixelsAt(*plot, 3), 0);
            }
        });
        EXPECT_TRUE(seen);
    }
}

// The tolerance box takes a number not below 0 or nothing: anything else suggests nothing and
// lets nothing be applied or written.
TEST_F(IndexExplorerWindowTest, ATextThatIsNoToleranceAppliesNothing) {
    SetTable(TestSupport::ExactQuartic());
    Choose(RowX);
    const qsizetype lines = Report01::JournalLines().size();
    Explore([&](TIndexExplorerDialog& dialog) {
        auto* box = In<QLineEdit>(dialog, "EdTolerance");
        // A negative number, a word, and a number followed by something else.
        for (const char* text : {"-1", "abc", "1 2"}) {
            SCOPED_TRACE(text);
            box->setText(U(text));
            EXPECT_EQ(In<QLabel>(dialog, "STxtSuggestion")->text(),
                      U("Допустимая погрешность - число не меньше 0 или пусто."));
            EXPECT_FALSE(In<QPushButton>(dialog, "BtnApply")->isEnabled());
            EXPECT_FALSE(In<QPushButton>(dialog, "BtnToJournal")->isEnabled());
            EXPECT_FALSE(In<IndexPlot01::TIndexPlot>(dialog, "PlotExplorer")->MarkedIndex());
            // Row 4 is one that could be applied under a valid tolerance, so it is the text alone
            // that keeps the double click from applying it. Row 0 would prove nothing, being
            // refused anyway.
            SelectRow(dialog, 4);
            DoubleClickRow(dialog, 4);
            EXPECT_FALSE(dialog.AppliedIndex());
        }
        // An empty box is valid again, so the refusal must end with the bad text and not last
        // until the dialog is reopened.
        box->clear();
        EXPECT_TRUE(In<QPushButton>(dialog, "BtnToJournal")->isEnabled());
        In<QPushButton>(dialog, "BtnClose")->click();
    });
    EXPECT_EQ(Report01::JournalLines().size(), lines);
    EXPECT_EQ(Find<QLineEdit>("EdAproxMaxInd")->text(), QStringLiteral("5"));
}

// "Применить" writes the exploration's block, puts the index into the box and runs: the run's
// block and results are those of a plain "Аппроксимировать" at that index. A double click on a
// row does the same with its index; row 0 applies nothing, for the command takes no index 0.
TEST_F(IndexExplorerWindowTest, ApplyingRunsAsAPlainApproximationAtThatIndex) {
    SetTable(TestSupport::NoisyCubic());
    Choose(RowX);
    // Row 0: nothing.
    qsizetype lines = Report01::JournalLines().size();
    // The dialog still being visible at the end shows that the double click did not close it. A
    // missing index alone would not tell that from a plain closing.
    Explore([&](TIndexExplorerDialog& dialog) {
        SelectRow(dialog, 0);
        auto* apply = In<QPushButton>(dialog, "BtnApply");
        EXPECT_FALSE(apply->isEnabled());
        EXPECT_EQ(apply->toolTip(),
                  U("Индекс 0 не применяется: «Аппроксимировать» требует индекс не меньше 1"));
        DoubleClickRow(dialog, 0);
        EXPECT_FALSE(dialog.AppliedIndex());
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(Report01::JournalLines().size(), lines);
    EXPECT_EQ(Find<QLineEdit>("EdAproxMaxInd")->text(), QStringLiteral("5"));

    // "Применить" on the suggested row; the row's largest error is the run's.
    double shownError = 0;
    Explore([&](TIndexExplorerDialog& dialog) {
        // Read before the click, while the dialog is still up. No row is selected first: the
        // dialog opens with the suggested row 3 current, and that is the one applied.
        shownError = In<QTableWidget>(dialog, "SGExplorer")
                         ->item(3, static_cast<int>(TColumn::LargestError))
                         ->data(Qt::UserRole)
                         .toDouble();
        In<QPushButton>(dialog, "BtnApply")->click();
        EXPECT_EQ(dialog.AppliedIndex(), 3);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(Find<QLineEdit>("EdAproxMaxInd")->text(), QStringLiteral("3"));
    // The run keeps its extreme errors with their signs, while the table shows one size. With a
    // maximum of 0.2 and a minimum of -0.5 the row must show 0.5.
    EXPECT_TRUE(SameBits(shownError, std::max(std::fabs(MainData::AproxStat.MaxAbsError),
                                              std::fabs(MainData::AproxStat.MinAbsError))));
    // The dates and times are taken out, for they would differ between two runs that are otherwise
    // the same.
    const QStringList afterApply = TestSupport::Dateless(Report01::JournalLines());
    // The search goes from the end, to find the newest block, and the closing line is then looked
    // for from there on. What follows that line is the run that "Применить" started.
    const qsizetype explorerHead = afterApply.lastIndexOf(
        U("ПОДБОР ИНДЕКСА РЯДА. МЕТОД НАИМЕНЬШИХ КВАДРАТОВ"));
    ASSERT_GE(explorerHead, 0);
    const qsizetype explorerEnd = afterApply.indexOf(U("ПОДБОР ИНДЕКСА ЗАВЕРШЕН"), explorerHead);
    ASSERT_GT(explorerEnd, explorerHead);
    EXPECT_EQ(afterApply[explorerEnd - 1], U(" Предлагаемый индекс: n = 3 ( наименьший BIC )"));
    const QStringList appliedRun = afterApply.mid(explorerEnd + 1);
    // Copies, because the plain run below overwrites both in MainData.
    const std::vector<double> appliedCoeffs = MainData::PowerCoeffs;
    const MainData::TAproxStat appliedStat = MainData::AproxStat;

    lines = Report01::JournalLines().size();
    Find<QPushButton>("BtnRunAprox")->click();
    // The new lines are cut off before Dateless is applied: `lines` counts the lines of the full
    // journal, and the shortened list has other positions.
    const QStringList plainRun = TestSupport::Dateless(Report01::JournalLines().mid(lines));
    EXPECT_EQ(appliedRun, plainRun);
    // value() gives an empty string past the end, so a short block fails the comparison instead of
    // stopping the program. Position 2 comes after the blank line and the title.
    EXPECT_EQ(plainRun.value(2), U(" Максимальная степень n = 3"));
    EXPECT_EQ(appliedCoeffs, MainData::PowerCoeffs);
    EXPECT_TRUE(SameBits(appliedStat.MaxAbsError, MainData::AproxStat.MaxAbsError));

    // A double click on row 5.
    Explore([&](TIndexExplorerDialog& dialog) { DoubleClickRow(dialog, 5); });
    // The box held 3 since "Применить", so this 5 comes from the double click.
    EXPECT_EQ(Find<QLineEdit>("EdAproxMaxInd")->text(), QStringLiteral("5"));
    // Degree 5 has six coefficients, the constant term included.
    EXPECT_EQ(MainData::PowerCoeffs.size(), 6u);
}

// "В журнал" writes the block and leaves the dialog open; applying then does not write the same
// block again, and "Закрыть" writes nothing.
TEST_F(IndexExplorerWindowTest, ToTheJournalWritesTheBlockOnce) {
    SetTable(TestSupport::ExactQuartic());
    Choose(RowX);
    const QString title = U("ПОДБОР ИНДЕКСА РЯДА. МЕТОД НАИМЕНЬШИХ КВАДРАТОВ");
    qsizetype lines = Report01::JournalLines().size();
    Explore([&](TIndexExplorerDialog& dialog) {
        // Typed before the block is written, so the block carries both the tolerance and the
        // suggestion made under it.
        In<QLineEdit>(dialog, "EdTolerance")->setText(QStringLiteral("1e-9"));
        In<QPushButton>(dialog, "BtnToJournal")->click();
        EXPECT_TRUE(dialog.isVisible());
        const QStringList block = TestSupport::Dateless(Report01::JournalLines().mid(lines));
        // Counted without the timed rules: a blank line and the title, three lines, the column
        // heads with 21 rows, and three closing lines, 30 in all. The heads are at 5 and index 0
        // at 6, so index 4 is at 10 and the last row at 26.
        ASSERT_EQ(block.size(), 2 + 3 + 22 + 3);
        EXPECT_EQ(block[1], title);
        // simplified() folds the padding between columns into single spaces, so the widths are not
        // tested here.
        EXPECT_EQ(block[5].simplified(),
                  U("n Макс. |ошибка| СКО R2 испр. AIC BIC СКО LOO Цифр"));
        EXPECT_TRUE(block[10].startsWith(U(" 4  ")));
        EXPECT_EQ(block[27], U(" Допустимая погрешность: 1E-9"));
        EXPECT_EQ(block[28],
                  U(" Предлагаемый индекс: n = 4 ( наименьший индекс с погрешностью не более 1E-9 )"));
        EXPECT_EQ(block[29], U("ПОДБОР ИНДЕКСА ЗАВЕРШЕН"));
        EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(), U(" ПОДБОР ИНДЕКСА ЗАВЕРШЕН"));
        In<QPushButton>(dialog, "BtnApply")->click();
    });
    // `lines` is still the count from before the dialog, so this takes in the block, anything
    // "Применить" added and the run. A block written a second time would make the count of titles
    // 2.
    const QStringList journal = Report01::JournalLines().mid(lines);
    EXPECT_EQ(journal.count(title), 1);
    EXPECT_TRUE(journal.contains(U(" Максимальная степень n = 4")));

    lines = Report01::JournalLines().size();
    Explore([&](TIndexExplorerDialog& dialog) { In<QPushButton>(dialog, "BtnClose")->click(); });
    EXPECT_EQ(Report01::JournalLines().size(), lines);
}

// The table copies as text (the cells at full precision) or as CSV whose numbers read back to
// the figures themselves.
TEST_F(IndexExplorerWindowTest, TheTableCopiesAsTextOrCsv) {
    SetTable(TestSupport::NoisyCubic());
    Choose(RowX);
    // 20 is the largest index the dialog explores for this table with the box at 5, which gives
    // the 21 rows counted below.
    const IndexExplorer01::TExploration engine = EngineExploration(RowX, 20);
    Explore([&](TIndexExplorerDialog& dialog) {
        auto* menu = In<QMenu>(dialog, "MenuCopyExplorer");
        ASSERT_EQ(menu->actions().size(), 2);
        // The actions are triggered directly, without opening the menu, and each puts its own form
        // of the table on the clipboard.
        In<QAction>(dialog, "ActCopyExplorerCsv")->trigger();
        const QStringList csv = Platform::ClipboardText().split(QStringLiteral("\r\n"));
        ASSERT_EQ(csv.size(), 21 + 2);  // the header, 21 rows, and nothing after the last CR LF
        EXPECT_EQ(csv[0], U("index,max_error,rms,r2_adjusted,aic,bic,loo_rms,digits"));
        EXPECT_TRUE(csv.last().isEmpty());
        for (int r = 0; r < 21; ++r) {
            const QStringList cells = csv[r + 1].split(QLatin1Char(','));
            ASSERT_EQ(cells.size(), AproxExplore01::ColumnCount);
            for (int col = 0; col < AproxExplore01::ColumnCount; ++col) {
                const std::optional<double> figure = AproxExplore01::FigureOf(
                    engine.Rows[static_cast<std::size_t>(r)], static_cast<TColumn>(col));
                // A missing figure is an empty field here, not the dash of the table, so each
                // field that is filled reads as a number.
                if (!figure) {
                    EXPECT_TRUE(cells[col].isEmpty()) << r << " " << col;
                    continue;
                }
                bool ok = false;
                EXPECT_TRUE(SameBits(cells[col].toDouble(&ok), *figure)) << r << " " << col;
                EXPECT_TRUE(ok);
            }
        }
        In<QAction>(dialog, "ActCopyExplorerText")->trigger();
        const QStringList text = Platform::ClipboardText().split(QLatin1Char('\n'));
        EXPECT_EQ(text[0].split(QLatin1Char('\t')).size(), AproxExplore01::ColumnCount);
        auto* table = In<QTableWidget>(dialog, "SGExplorer");
        const QStringList row3 = text[4].split(QLatin1Char('\t'));
        ASSERT_EQ(row3.size(), AproxExplore01::ColumnCount);
        // The cell's hint holds its figure at full precision, as the copy does.
        EXPECT_EQ(row3[1], table->item(3, 1)->toolTip());
        In<QPushButton>(dialog, "BtnClose")->click();
    });
}

// "Отмена" in the progress window of a long exploration: no dialog, no journal line, nothing
// changed.
TEST_F(IndexExplorerWindowTest, CancellingALongExplorationChangesNothing) {
    std::vector<TPointXY> table;
    // 20000 points and an index of up to 5000 make the exploration long enough for the progress
    // window to appear, which the test needs in order to cancel it.
    for (int i = 0; i < 20000; ++i) table.push_back({i * 1e-3, std::sin(i * 3e-3)});
    SetTable(table);
    Choose(RowFourier, QStringLiteral("5000"));
    const QStringList journal = Report01::JournalLines();
    const QString status = Find<QLabel>("StatusPanel2")->text();
    QString caption;
    Platform::Script::SetProgressHook([&](QDialog& window) {
        caption = window.windowTitle();
        window.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    // Pressed directly and not through Explore, because no dialog is expected to open.
    Find<QPushButton>("BtnExploreIndex")->click();
    // The caption is filled in only by the hook, so this also proves that the progress window came
    // up and "Отмена" was pressed.
    EXPECT_EQ(caption, U("Подбор индекса"));
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Report01::JournalLines(), journal);
    EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(), status);
    EXPECT_EQ(Find<QLineEdit>("EdAproxMaxInd")->text(), QStringLiteral("5000"));
    EXPECT_EQ(MainData::TabFun.size(), table.size());
    // The cursor must be the ordinary one again after a cancelled exploration, as after a finished
    // one.
    EXPECT_EQ(Platform::ScreenCursor(), Platform::TCursorKind::Default);
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

// Before it fits anything the command checks the table as "Аппроксимировать" does.
TEST_F(IndexExplorerWindowTest, AnUnsortedTableIsSortedOnlyWhenTheUserSaysSo) {
    SetTable({{2, 4}, {1, 1}, {3, 9}, {4, 16}, {5, 25}});
    // Raised by hand after SetTable: the flag marks the table as one that has to be sorted before
    // use.
    MainData::NeedSortFlag = 1;
    Choose(RowX);
    // The answer is queued before the click, because the question is asked and answered while
    // click() is still running.
    Platform::Script::QueueAnswer(Platform::TMsgResult::No);
    Find<QPushButton>("BtnExploreIndex")->click();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Text,
              U("Отсортировать таблицу по X и подобрать индекс?"));
    EXPECT_FALSE(DialogShown());
    // "Нет" leaves the rows in their order: X = 2 is still first.
    EXPECT_EQ(MainData::TabFun[0].X, 2.0);

    Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
    int rows = 0;
    Explore([&](TIndexExplorerDialog& dialog) {
        rows = In<QTableWidget>(dialog, "SGExplorer")->rowCount();
    });
    EXPECT_EQ(MainData::TabFun[0].X, 1.0);
    // The number of points limits the index too: five points give the rows 0 to 4, for a
    // polynomial of degree 4 already passes through all five.
    EXPECT_EQ(rows, 5);

    // 1/X over a range holding 0: the run's error box, no dialog.
    Platform::Script::Reset();
    // No X is 0 here, but -1 and 0.5 lie on either side of it, and that is enough for the refusal.
    SetTable({{-1, 1}, {0.5, 2}, {1, 3}});
    Choose(RowInverse);
    Find<QPushButton>("BtnExploreIndex")->click();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
    EXPECT_TRUE(Platform::Script::Messages()[0].Text.contains(U("1 / Х")));
    EXPECT_FALSE(DialogShown());
}

}  // namespace
