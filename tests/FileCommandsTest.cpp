// The file commands of the main window: Open, Save, Save as, Import and the spectrum export
// button, routed to their modules with the window's shared dialogs.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <memory>
#include <numbers>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/Main.h"
#include "common/NumberText.h"
#include "journal/Report01.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace {

class FileCommandsTest : public TestSupport::TWindowTest {
protected:
    void Trigger(const char* action) const {
        auto* item = form_->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }
    static QStringList Cells(const Platform::TStringGrid* grid, int col) {
        QStringList cells;
        for (int row = 1; row < grid->RowCount(); ++row) cells.append(grid->Cell(col, row));
        return cells;
    }
    Platform::TStringGrid* PointGrid() const {
        return form_->findChild<Platform::TStringGrid*>(QStringLiteral("SGEditor1"));
    }
};

TEST_F(FileCommandsTest, SaveAsSaveAndOpenGoThroughTheSharedDialogs) {
    const QString path = TempPath(QStringLiteral("probe.tf1"));
    Platform::Script::QueueFileName(TempPath(QStringLiteral("probe")));
    Trigger("N5");
    EXPECT_EQ(form_->SaveDialog1.Title, QStringLiteral("СОХРАНИТЬ КАК ..."));
    EXPECT_EQ(MainData::TabFunFileName, path);
    EXPECT_TRUE(form_->windowTitle().endsWith(QStringLiteral("probe.tf1")));

    MainData::TabFun = {{3, 1}, {2, 2}, {1, 3}};
    Trigger("N4");
    EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("X2=1\r\nY2=3\r\n"));

    Trigger("N2");
    ShowGraph01::GraphFunc->SetScaleBounds(0, 1, 0, 1);
    Platform::Script::QueueFileName(path);
    Trigger("N3");
    EXPECT_EQ(form_->OpenDialog1.Filter,
              QStringLiteral("Table Definition Function files (*.tf1)|*.tf1"));
    EXPECT_EQ(Cells(PointGrid(), 1), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(MainData::NeedSortFlag, 1);
    EXPECT_FALSE(ShowGraph01::GraphFunc->IsScaled());
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(FileCommandsTest, AnUnreadableFileEndsTheOpenCommandInTheErrorReport) {
    const QString path = TempPath(QStringLiteral("missing.tf1"));
    Platform::Script::QueueFileName(path);
    Trigger("N3");
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(Report01::JournalLines().last(), QStringLiteral("ЗАГРУЗКА ФАЙЛА: ") + path);
    EXPECT_TRUE(form_->windowTitle().endsWith(QStringLiteral("NoName")));
}

TEST_F(FileCommandsTest, ImportShowsTheDialogWhichUsesTheWindowsOpenDialog) {
    ASSERT_NE(ImportDialog01::OKBottomDlg, nullptr);
    EXPECT_EQ(ImportDialog01::OKBottomDlg->parent(), form_.get());

    const QString path = TempPath(QStringLiteral("points.txt"));
    TestSupport::WriteBytes(path, "1;10\r\n2;20\r\n3;30\r\n4;40\r\n");
    Platform::Script::SetFormHook([](QDialog& dialog) {
        auto& import = static_cast<ImportDialog01::TOKBottomDlg&>(dialog);
        import.SetItemIndex(ImportDialog01::SemicolonItem);
        import.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    Platform::Script::QueueFileName(path);
    Trigger("N35");

    ASSERT_EQ(Platform::Script::Forms().size(), 1u);
    EXPECT_EQ(Platform::Script::Forms()[0].Name, QStringLiteral("OKBottomDlg"));
    EXPECT_EQ(form_->OpenDialog1.FileName, path);
    EXPECT_EQ(Cells(PointGrid(), 2), (QStringList{"10", "20", "30", "40"}));
    EXPECT_EQ(form_->findChild<QLineEdit*>(QStringLiteral("EdProjectDesc"))->text(),
              ImportDialog01::ImportedTableDescription);
    EXPECT_EQ(Report01::JournalLines().at(Report01::JournalLines().size() - 2),
              QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА"));
}

TEST_F(FileCommandsTest, TheExportButtonWarnsWithoutAFourierRunAndExportsAfterOne) {
    auto* button = form_->findChild<QToolButton*>(QStringLiteral("BitBtnExportSpectr"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Warning);
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());

    MainData::LastMethodKind = 2;
    MainData::LastFuncType = 101;
    MainData::FourierCoeffs = {{0, 0, 2, 0}};
    const QString path = TempPath(QStringLiteral("spectrum.txt"));
    Platform::Script::QueueFileName(path);
    button->click();
    EXPECT_EQ(form_->SaveDialog1.FileName, path);
    EXPECT_TRUE(TestSupport::ReadBytes(path).endsWith("NoName\r\n  2\t  0\r\n"));
}

TEST_F(FileCommandsTest, AFourierRunOnALoadedTableExportsItsSpectrumAndALeastSquaresRunDoesNot) {
    // y = 3 + cos(2 Pi x) - 0.5 sin(4 Pi x) over one period, from a file in a folder.
    QStringList lines{QStringLiteral("PROGRAMM=TABLIX02"), QStringLiteral("PROJECT=wave")};
    for (int i = 0; i <= 8; ++i) {
        const double x = i / 8.0;
        const double y =
            3.0 + std::cos(2 * std::numbers::pi * x) - 0.5 * std::sin(4 * std::numbers::pi * x);
        lines << QStringLiteral("X%1=").arg(i) + Common::NumberToText(x)
              << QStringLiteral("Y%1=").arg(i) + Common::NumberToText(y);
    }
    ASSERT_TRUE(QDir().mkpath(TempPath(QStringLiteral("tables"))));
    const QString table = TempPath(QStringLiteral("tables/wave.tf1"));
    Platform::WriteTextLines(table, lines);
    Platform::Script::QueueFileName(table);
    Trigger("N3");

    auto* methods = form_->findChild<QComboBox*>(QStringLiteral("CBoxAproxSelect"));
    auto* index = form_->findChild<QLineEdit*>(QStringLiteral("EdAproxMaxInd"));
    auto* run = form_->findChild<QPushButton*>(QStringLiteral("BtnRunAprox"));
    auto* exportButton = form_->findChild<QToolButton*>(QStringLiteral("BitBtnExportSpectr"));
    methods->setCurrentIndex(4);
    Q_EMIT methods->activated(4);
    index->setText(QStringLiteral("2"));
    run->click();
    ASSERT_EQ(MainData::LastMethodKind, 2);

    const QString path = TempPath(QStringLiteral("wave.txt"));
    Platform::Script::QueueFileName(TempPath(QStringLiteral("wave")));
    exportButton->click();
    const QStringList written =
        TestSupport::Decode1251(TestSupport::ReadBytes(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(written.size(), 5);  // four lines, each ended by CR LF
    EXPECT_EQ(written[0], QStringLiteral("// Спектр (Cn, Pn) по данным файла : wave.tf1"));
    for (int k = 0; k <= 2; ++k) {
        const Common::TFourierTerm& term = MainData::FourierCoeffs[static_cast<std::size_t>(k)];
        EXPECT_EQ(written[k + 1], QStringLiteral("  ") + Common::NumberToText(term.Cn) +
                                      QStringLiteral("\t  ") + Common::NumberToText(term.Pn));
    }
    EXPECT_EQ(written[1], QStringLiteral("  3\t  0"));
    EXPECT_TRUE(Platform::Script::Messages().empty());

    methods->setCurrentIndex(0);
    Q_EMIT methods->activated(0);
    run->click();
    ASSERT_EQ(MainData::LastMethodKind, 1);
    Platform::Script::Reset();
    exportButton->click();
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Text,
              QStringLiteral("ВНАЧАЛЕ ВЫПОЛНИТЕ АППРОКСИМАЦИЮ\r\nПО МЕТОДУ ФУРЬЕ ..."));
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());
}

}  // namespace
