// Texts on screen are shown whole at the 800 x 600 window in the program's compact font: the
// coefficients and statistics after a run, and every caption of the window and its dialogs.
//
// With TABLIX_SCREENSHOT_DIR set (run under a display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb)
// the coefficient grid after an Exp run and the point grid's pop-up menu are also saved there.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/About.h"
#include "common/NumberText.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace {

using TestSupport::U;

class WholeTextsTest : public TestSupport::TCompactWindowTest {
protected:
    Platform::TStringGrid* KoeffGrid() const {
        return Find<Platform::TStringGrid>("SG01AproxKoeff");
    }

    // Runs the method row with the index on the table, as the user does on the editor page.
    void Run(const std::vector<Common::TPointXY>& table, int row, const char* index) {
        MainData::TabFun = table;
        GridEditor01::TabFunToGrid();
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(row);
        Q_EMIT methods->activated(row);
        Find<QLineEdit>("EdAproxMaxInd")->setText(QString::fromLatin1(index));
        Find<QPushButton>("BtnRunAprox")->click();
        QApplication::processEvents();
        ASSERT_GT(MainData::LastMethodKind, 0);
    }

    // Every cell of the grid, headers included, shows its text without cutting it: the text
    // fits between the margins the style draws it in.
    static void ExpectCellsWhole(const Platform::TStringGrid* grid) {
        const QStyle* style = grid->style();
        const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
        for (int col = 0; col < grid->ColCount(); ++col) {
            if (grid->ColHidden(col)) continue;
            for (int row = 0; row < grid->RowCount(); ++row) {
                const QString text = grid->Cell(col, row);
                const bool header = col == 0 || row == 0;
                const QFontMetrics metrics =
                    header ? grid->horizontalHeader()->fontMetrics() : grid->fontMetrics();
                const int room = header ? grid->ColWidth(col) - 2 * headerMargin
                                        : grid->ColWidth(col) - 1 - 2 * cellMargin;
                EXPECT_LE(metrics.horizontalAdvance(text), room)
                    << "column " << col << " row " << row << ": " << text.toStdString();
            }
        }
    }

    // Every text of the list's items fits between the margins of its column.
    static void ExpectListWhole(const QTreeWidget* list) {
        const int margin =
            list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        ASSERT_GT(list->topLevelItemCount(), 0);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            for (int col = 1; col < list->columnCount(); ++col) {
                const QString text = list->topLevelItem(i)->text(col);
                EXPECT_LE(list->fontMetrics().horizontalAdvance(text),
                          list->columnWidth(col) - 2 * margin)
                    << "item " << i << " column " << col << ": " << text.toStdString();
            }
        }
    }

    // The widget shows its text whole.
    static void ExpectCaptionWhole(QWidget* widget) {
        SCOPED_TRACE(widget->objectName().toStdString());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty()) return;
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height())
                    << label->text().toStdString();
            } else {
                const int indent = std::max(label->indent(), 0);
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()) + indent,
                          label->contentsRect().width())
                    << label->text().toStdString();
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty()) return;
            // The room the style leaves for the text (and icon) inside the button.
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
            if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
            const QRect room = button->style()->subElementRect(contents, &option, button);
            int need = button->fontMetrics().horizontalAdvance(button->text());
            if (!button->icon().isNull()) need += button->iconSize().width() + 4;
            EXPECT_LE(need, room.width()) << button->text().toStdString();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_LE(group->minimumSizeHint().width(), group->width())
                << group->title().toStdString();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i) {
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), field.width())
                    << combo->itemText(i).toStdString();
            }
        }
    }

    static void ExpectEveryCaptionWhole(QWidget* top) {
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            if (widget->isVisible()) ExpectCaptionWhole(widget);
        }
    }

    static void Shoot(const QPixmap& picture, const char* name) {
        TestSupport::SavePicture(picture, name);
    }
};

// A smooth table on X from 0.5 to 6: Exp(n X) reaches e^18 at n = 3, so the coefficients
// reach down to small values written with an exponent.
std::vector<Common::TPointXY> SmoothTable() {
    std::vector<Common::TPointXY> table;
    for (int i = 0; i < 12; ++i) {
        const double x = 0.5 * (i + 1);
        table.push_back({x, std::round((2 + std::sin(x) + 0.3 * x) * 1000) / 1000});
    }
    return table;
}

TEST_F(WholeTextsTest, CoefficientsAndTheRelativeErrorShowWhole) {
    Run(SmoothTable(), 2, "3");
    Platform::TStringGrid* grid = KoeffGrid();
    ASSERT_EQ(grid->RowCount(), 5);
    // Some coefficient has an exponent; every one shows whole.
    bool exponent = false;
    for (int row = 1; row < 5; ++row) exponent |= grid->Cell(1, row).contains('E');
    EXPECT_TRUE(exponent);
    ExpectCellsWhole(grid);
    ExpectListWhole(Find<QTreeWidget>("LViewBasis"));
    auto* relative = Find<Platform::TStaticText>("STxtRelativError");
    ExpectCaptionWhole(relative);
    Shoot(form_->grab(), "coeff_grid_exp");

    // Coefficients with three-digit exponents, the widest texts of the basis list.
    std::vector<Common::TPointXY> huge;
    for (int i = 1; i <= 4; ++i) huge.push_back({double(i), -1.5e200 * (1 + i + i * i)});
    Run(huge, 0, "2");
    EXPECT_EQ(Find<QTreeWidget>("LViewBasis")->topLevelItem(2)->text(1), U("-1,50000E+200"));
    ExpectCellsWhole(grid);
    ExpectListWhole(Find<QTreeWidget>("LViewBasis"));

    // The widest text a relative error can have fits too.
    relative->setText(QStringLiteral("  ") + Common::NumberToText(-8.88888888888888e-308));
    QApplication::processEvents();
    ExpectCaptionWhole(relative);

    // A Fourier run fills four columns with long values: they scroll sideways, and the last
    // column's right edge can be brought into view.
    std::vector<Common::TPointXY> wave;
    for (int i = 0; i <= 16; ++i) wave.push_back({i / 7.0, std::exp(-i / 3.0) - 0.1 * i});
    Run(wave, 4, "8");
    ExpectCellsWhole(grid);
    ExpectListWhole(Find<QTreeWidget>("LViewBasis"));
    int total = grid->verticalHeader()->width();
    for (int col = 1; col < grid->ColCount(); ++col) total += grid->ColWidth(col);
    ASSERT_GT(total, grid->viewport()->width() + grid->verticalHeader()->width());
    QScrollBar* bar = grid->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    bar->setValue(bar->maximum());
    const int lastRight = grid->horizontalHeader()->sectionViewportPosition(3) + grid->ColWidth(4);
    EXPECT_LE(lastRight, grid->viewport()->width());
}

TEST_F(WholeTextsTest, EveryCaptionOfTheWindowAndItsDialogsShowsWhole) {
    auto* pages = Find<QTabWidget>("PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(page);
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        ExpectEveryCaptionWhole(form_.get());
    }

    // The dialogs, as they are shown.
    Platform::Script::SetFormHook([](QDialog& dialog) {
        SCOPED_TRACE(dialog.objectName().toStdString());
        dialog.show();
        QApplication::processEvents();
        ExpectEveryCaptionWhole(&dialog);
        // A desktop's title bar shows the title in a bold font of about 10 points beside the
        // window's icon and buttons.
        QFont titleFont = dialog.font();
        titleFont.setBold(true);
        titleFont.setPointSize(10);
        EXPECT_LE(QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + 80,
                  dialog.width())
            << dialog.windowTitle().toStdString();
        dialog.reject();
    });
    // The import dialog shows once a file is chosen, with the file's lines in its preview.
    const QString points = TempPath(QStringLiteral("points.txt"));
    TestSupport::WriteBytes(points, "# x y\r\n1 2\r\nabc 3\r\n");
    Platform::Script::QueueFileName(points);
    Find<QAction>("N35")->trigger();
    Find<QAction>("N30")->trigger();
    Platform::Script::SetFormHook(nullptr);
    ASSERT_EQ(Platform::Script::Forms().size(), 2u);
}

// The import dialog with the preview of a file laid out in blank-separated columns "y x" after
// lines of text: every caption shows whole, and so do the point texts of the preview.
TEST_F(WholeTextsTest, TheImportDialogWithItsPreview) {
    const QString path = TempPath(QStringLiteral("probe.txt"));
    TestSupport::WriteBytes(path,
                            "Probe data, lab 3\r\n"
                            "# 2024-03-14, channel B\r\n"
                            "\r\n"
                            "Data:       y          x\r\n"
                            "          0.1        0.2\r\n"
                            "        338.8      337.4\r\n"
                            "       -118.1     118.25\r\n"
                            "      1.5E+01    -2.5e-3\r\n"
                            "          9.2       10.1\r\n"
                            "      -0.0625  123456.75\r\n"
                            "    bad value       12.5\r\n"
                            "       44.125       -7.5\r\n");
    bool shown = false;
    Platform::Script::SetFormHook([&](QDialog& dialog) {
        shown = true;
        static_cast<ImportDialog01::TOKBottomDlg&>(dialog).SetLayout(
            {ImportDialog01::BlanksItem, QStringLiteral("&"), 2, 1});
        dialog.show();
        QApplication::processEvents();
        ExpectEveryCaptionWhole(&dialog);
        auto* preview = dialog.findChild<QTableWidget*>(QStringLiteral("SGPreview"));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->item(9, 3)->text(), U("123456,75"));
        for (int row = 0; row < preview->rowCount(); ++row) {
            for (int col = 2; col < preview->columnCount(); ++col) {
                const QString text = preview->item(row, col)->text();
                EXPECT_LE(preview->fontMetrics().horizontalAdvance(text) + 6,
                          preview->columnWidth(col))
                    << text.toStdString();
            }
        }
        Shoot(dialog.grab(), "import_dialog");
        dialog.reject();
    });
    Platform::Script::QueueFileName(path);
    Find<QAction>("N35")->trigger();
    Platform::Script::SetFormHook(nullptr);
    EXPECT_TRUE(shown);
}

TEST_F(WholeTextsTest, ThePointGridsPopupMenu) {
    if (TestSupport::ScreenshotFolder().isEmpty()) GTEST_SKIP() << "a picture only";
    form_->activateWindow();
    auto* grid = Find<Platform::TStringGrid>("SGEditor1");
    // A point added and one deleted: the first item names the step it would undo.
    Find<QAction>("N10")->trigger();
    grid->SetCurrentCell(1, 3);
    Find<QAction>("N17")->trigger();
    grid->SetCurrentCell(1, 3);
    auto* popup = Find<QMenu>("PopupMenuSGEditor");
    const QRect cell = grid->visualRect(grid->model()->index(2, 0));
    popup->popup(grid->viewport()->mapToGlobal(cell.center()));
    QApplication::processEvents();
    // The window's picture with the menu drawn where it opened.
    QPixmap picture = form_->grab();
    QPainter painter(&picture);
    painter.drawPixmap(form_->mapFromGlobal(popup->pos()), popup->grab());
    painter.end();
    popup->close();
    Shoot(picture, "grid_popup");
}

}  // namespace
