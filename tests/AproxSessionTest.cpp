// A session as a user has it: a table typed into the point grid, each of the five methods run
// on it, every page looked at, the journal saved and read back.
//
// With TABLIX_SCREENSHOT_DIR set (run under a display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb)
// the pages are also saved there as PNG pictures, in the program's own font size.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/Main.h"
#include "common/NumberText.h"
#include "journal/Report01.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

namespace {

using TestSupport::U;

class AproxSessionTest : public TestSupport::TCompactWindowTest {
protected:
    // Shows the page and, when asked for, saves the window's picture.
    void LookAt(int page, const char* shotName) {
        Find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        QApplication::processEvents();
        EXPECT_TRUE(Find<QTabWidget>("PageControl1")->currentWidget()->isVisible());
        TestSupport::SavePicture(form_->grab(), shotName);
    }
};

TEST_F(AproxSessionTest, FiveMethodsOnATypedTable) {
    Platform::TStringGrid* grid = Find<Platform::TStringGrid>("SGEditor1");
    auto* methods = Find<QComboBox>("CBoxAproxSelect");
    auto* index = Find<QLineEdit>("EdAproxMaxInd");
    auto* run = Find<QPushButton>("BtnRunAprox");

    // Twelve points: the grid starts with three, nine more are added at the end.
    constexpr int Points = 12;
    for (int i = 3; i < Points; ++i) Find<QAction>("N10")->trigger();
    ASSERT_EQ(grid->RowCount(), Points + 1);
    for (int i = 0; i < Points; ++i) {
        const double x = 0.5 * (i + 1);
        const double y = std::round((2 + std::sin(x) + 0.3 * x) * 1000) / 1000;
        grid->TypeIntoCell(1, i + 1, Common::NumberToText(x), true);
        grid->TypeIntoCell(2, i + 1, Common::NumberToText(y), true);
    }
    ASSERT_EQ(MainData::TabFun.size(), std::size_t{Points});
    EXPECT_EQ(MainData::TabFun[11].X, 6);
    EXPECT_EQ(MainData::TabFun[3].Y, 3.509);
    EXPECT_EQ(MainData::NeedSortFlag, 0);
    LookAt(0, "aprox_edit_table");

    struct TStep {
        int Row;
        const char* Index;
        int Terms;
        const char* Shot;  // the editor page after the run
    };
    const TStep steps[] = {
        {0, "3", 4, "aprox_edit_power_x"},
        {1, "3", 4, nullptr},
        {2, "3", 4, nullptr},
        {3, "3", 4, nullptr},
        {4, "5", 6, "aprox_edit_fourier"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Row);
        methods->setCurrentIndex(step.Row);
        Q_EMIT methods->activated(step.Row);
        index->setText(U(step.Index));
        run->click();
        EXPECT_TRUE(Platform::Script::Messages().empty());
        const QStringList journal = TestSupport::WithoutFitReports(Report01::JournalLines());
        EXPECT_EQ(journal[journal.size() - 2], U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));
        EXPECT_EQ(Find<Platform::TStringGrid>("SG01AproxKoeff")->RowCount(), step.Terms + 1);
        EXPECT_EQ(Find<QTreeWidget>("LViewBasis")->topLevelItemCount(), step.Terms);
        EXPECT_EQ(Find<Platform::TStaticText>("STxtTermSeries")->text(),
                  MainData::SelectorTable[static_cast<std::size_t>(step.Row)].TermForm);
        // A smooth table: every series fits it within ten per cent.
        EXPECT_LT(MainData::AproxStat.RelativError, 10.0);
        EXPECT_TRUE(Find<Platform::TStaticText>("STxtRelativError")->text().startsWith("  "));
        if (step.Shot != nullptr) LookAt(0, step.Shot);
    }

    // The curves of all five runs stay on the function plot; the spectrum and the basis list
    // are those of the last run.
    EXPECT_TRUE(ShowGraph01::GraphFunc->IsScaled());
    EXPECT_TRUE(ShowGraph01::GraphSpectr->IsScaled());
    EXPECT_EQ(ShowGraph01::GraphSpectr->XMax, 6);
    LookAt(1, "aprox_series");
    LookAt(2, "aprox_spectrum");
    LookAt(3, "aprox_basis");
    LookAt(4, "aprox_report");

    // The series plot with the table's points, saved for a report as a PDF page and as a PNG
    // picture at 300 dpi, for the screenshot folder.
    if (!TestSupport::ScreenshotFolder().isEmpty()) {
        Find<QPushButton>("BtnShowTFunc")->click();
        const QDir shots(TestSupport::ScreenshotFolder());
        const QString pdf = TempPath("series.pdf");
        ShowGraph01::SaveGraphAs(u'F', pdf, GraphXYv02::TPictureFormat::Pdf, 96);
        ShowGraph01::SaveGraphAs(u'F', shots.filePath("plot_saved_300dpi.png"),
                                 GraphXYv02::TPictureFormat::Png, 300);
        QProcess pdftoppm;
        pdftoppm.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf,
                                    shots.filePath("plot_saved_pdf_page")});
        EXPECT_TRUE(pdftoppm.waitForFinished(60000));
    }

    // The journal saved to disk reads back line for line.
    const QString path = TempPath("session.txt");
    Platform::Script::QueueFileName(path);
    Find<QPushButton>("BtnSaveReportAsTxt")->click();
    const QStringList saved = Platform::ReadTextLines(path);
    EXPECT_EQ(saved, Report01::JournalLines());
    EXPECT_EQ(saved.count(U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА")), 5);
    EXPECT_EQ(saved.count(U("СТАТИСТИКА:")), 5);
    EXPECT_EQ(saved.filter(U("АППРОКСИМАЦИЯ. МЕТОД НАИМЕНЬШИХ КВАДРАТОВ.")).size(), 4);
    EXPECT_EQ(saved.filter(U("АППРОКСИМАЦИЯ. МЕТОД ФУРЬЕ.")).size(), 1);
}

}  // namespace
