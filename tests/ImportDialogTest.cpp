// The text import: the dialog TOKBottomDlg, the cleaning of the file's lines, the layouts of
// the separator choice, and the journal report.

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "TableFixture.h"
#include "platform/ErrorReport.h"
#include "table/ImportDialog01.h"

namespace {

using ImportDialog01::TOKBottomDlg;
using TestSupport::TPoints;

const QString ImportDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА");
const QString ImportWithErrors = QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");

QString Skipped(int count) {
    return QStringLiteral(
               "В процессе импорта нераспознаны и пропущены строки файла в количестве "
               "равном = ") +
           QString::number(count);
}

QString NotANumber(const char* text, int point, char coordinate) {
    return QStringLiteral("СОБЫТИЕ: Текст [") + QString::fromUtf8(text) +
           QStringLiteral("] не является цифрой. ДЕЙСТВИЕ: Для точки ") + QString::number(point) +
           QStringLiteral(" присвоено значение ") + QLatin1Char(coordinate) +
           QStringLiteral(" равное НОЛЬ.");
}

class ImportDialogTest : public TestSupport::TTableTest {
protected:
    void SetUp() override {
        TTableTest::SetUp();
        ImportDialog01::CreateImportDialog(window_.get());
        ImportDialog01::BindImportDialog(&openDialog_);
        SetTable({{5, 50}, {6, 60}, {7, 70}, {8, 80}});
        MainData::TabFunFileName = TempPath(QStringLiteral("old.tf1"));
        GridEditor01::SetSortIndicator(u'U');
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = 1;
    }
    void TearDown() override {
        ImportDialog01::BindImportDialog(nullptr);
        TTableTest::TearDown();
    }

    static TOKBottomDlg& Dialog() { return *ImportDialog01::OKBottomDlg; }

    // The table, grid, description, file name, title and sort flag stand as SetUp left them.
    void ExpectTableAsBefore() const {
        EXPECT_EQ(Table(), (TPoints{{5, 50}, {6, 60}, {7, 70}, {8, 80}}));
        EXPECT_EQ(GridRows(), (QStringList{"0|5|50", "1|6|60", "2|7|70", "3|8|80"}));
        EXPECT_EQ(desc_->text(), GridEditor01::NewTableDescription);
        EXPECT_EQ(MainData::TabFunFileName, TempPath(QStringLiteral("old.tf1")));
        EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith(QStringLiteral("NoName")));
        EXPECT_EQ(MainData::NeedSortFlag, 1);
    }
    template <typename TWidget>
    static TWidget* Child(const char* name) {
        auto* widget = Dialog().findChild<TWidget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Chooses the layout in the dialog and presses OK, answering the file dialog with the file.
    void Import(const QString& path, int item, const QString& separator = QStringLiteral("&")) {
        Child<QRadioButton>(QStringLiteral("RadioItem%1").arg(item).toLatin1().constData())
            ->click();
        Child<QLineEdit>("EditSep")->setText(separator);
        Platform::Script::QueueFileName(path);
        Child<QPushButton>("OKBtn")->click();
    }

    Platform::TFileDialog openDialog_;
};

TEST_F(ImportDialogTest, TheDialogIsLaidOutAsTheFormDefinesIt) {
    TOKBottomDlg& dialog = Dialog();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("OKBottomDlg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Импорт из текстового файла"));
    // The form is 250 wide unless its title needs more; its contents then sit in the middle.
    EXPECT_GE(dialog.width(), 250);
    EXPECT_EQ(dialog.height(), 238);
    const int dx = (dialog.width() - 250) / 2;
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.parent(), window_.get());

    auto* label = Child<QLabel>("Label1");
    EXPECT_EQ(label->text(),
              QStringLiteral("Если текстовый файл содержит только строки вида: X разделитель Y, то "
                             "такой файл можно импортировать в таблицу исходных данных сисиемы "
                             "\"Табликс\"."));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->geometry(), QRect(8 + dx, 5, 233, 57));
    EXPECT_EQ(Child<QFrame>("Bevel1")->geometry(), QRect(8 + dx, 64, 233, 129));

    auto* group = Child<QGroupBox>("RadioGroup1");
    EXPECT_EQ(group->title(), QStringLiteral("Выбор разелителя между X и Y"));
    EXPECT_EQ(group->geometry(), QRect(16 + dx, 72, 217, 113));
    const QStringList items{QStringLiteral("Знак абзаца"), QStringLiteral("Знак табуляции"),
                            QStringLiteral("Точка с запятой"), QStringLiteral("Другой знак")};
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        auto* item = group->findChild<QRadioButton*>(QStringLiteral("RadioItem%1").arg(i));
        ASSERT_NE(item, nullptr);
        shown.append(item->text());
        EXPECT_EQ(item->isChecked(), i == 1);
    }
    EXPECT_EQ(shown, items);
    EXPECT_EQ(dialog.ItemIndex(), ImportDialog01::TabItem);

    auto* edit = Child<QLineEdit>("EditSep");
    EXPECT_EQ(edit->text(), QStringLiteral("&"));
    EXPECT_EQ(edit->geometry(), QRect(120 + dx, 156, 20, 20));

    // In the program's 8 pt font every caption shows whole, inside the group, and the last item
    // stops before EditSep.
    QFont compact = dialog.font();
    compact.setPointSize(8);
    dialog.setFont(compact);
    for (int i = 0; i < 4; ++i) {
        auto* item = group->findChild<QRadioButton*>(QStringLiteral("RadioItem%1").arg(i));
        SCOPED_TRACE(item->text().toStdString());
        const int needed = item->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                           item->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
                           item->fontMetrics().horizontalAdvance(item->text());
        EXPECT_GE(item->width(), needed);
        EXPECT_LE(item->geometry().right(), group->width() - 1);
        if (i == 3) {
            EXPECT_LT(item->mapTo(&dialog, QPoint(item->width() - 1, 0)).x(), edit->x());
        }
    }

    auto* ok = Child<QPushButton>("OKBtn");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->geometry(), QRect(23 + dx, 204, 75, 25));
    EXPECT_TRUE(ok->isDefault());
    auto* cancel = Child<QPushButton>("CancelBtn");
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->geometry(), QRect(151 + dx, 204, 75, 25));
}

TEST_F(ImportDialogTest, EveryLayoutReadsItsLinesAndReportsTheSkippedOnes) {
    struct TCase {
        const char* Name;
        int Item;
        QString Separator;
        QString Text;
        TPoints Points;
        QStringList Report;  // between the head line and the closing text
        bool Done;
    };
    const TCase cases[] = {
        {"tab layout",
         ImportDialog01::TabItem,
         "&",
         "1\t2\n2\t4\n3\t8\n4\t16\n5\t32\n",
         {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}},
         {},
         true},
        {"a header line",
         ImportDialog01::TabItem,
         "&",
         "X\tY\n1\t2\n3\t4\n",
         {{0, 0}, {1, 2}, {3, 4}},
         {NotANumber("X", 0, 'X'), NotANumber("Y", 0, 'Y'), Skipped(1)},
         false},
        {"the header as a comment",
         ImportDialog01::TabItem,
         "&",
         "//X\tY\n1\t2\n3\t4\n5\t6\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {},
         true},
        {"blank and comment lines anywhere",
         ImportDialog01::TabItem,
         "&",
         "  // first\r\n\r\n \t \r\n1\t2\r\n// between\r\n\x01\r\n3\t4\r\n\r\n5\t6\r\n  //last",
         {{1, 2}, {3, 4}, {5, 6}},
         {},
         true},
        {"two tabs",
         ImportDialog01::TabItem,
         "&",
         "1\t\t2\n3\t4\n5\t6\n",
         {{0, 0}, {3, 4}, {5, 6}},
         {Skipped(1)},
         false},
        {"blanks around the parts",
         ImportDialog01::TabItem,
         "&",
         " 1,5 \t -2 \n\t3\t4\t\n5\t6",
         {{1.5, -2}, {3, 4}, {5, 6}},
         {},
         true},
        {"semicolons",
         ImportDialog01::SemicolonItem,
         "&",
         "1;2;3\n4;5\n6;7\n",
         {{1, 2}, {4, 5}, {6, 7}},
         {},
         true},
        {"a comma under the Russian separator",
         ImportDialog01::OtherItem,
         " , ",
         "1,5,2\n3,4\n5,6\n",
         {{1, 5}, {3, 4}, {5, 6}},
         {},
         true},
        {"numbers written with the other decimal separator",
         ImportDialog01::TabItem,
         "&",
         "1.5\t-2.25\n3,5\t4.0e1\n.5\t6\n",
         {{1.5, -2.25}, {3.5, 40}, {0.5, 6}},
         {},
         true},
        {"a comma separates before it is read as a decimal separator",
         ImportDialog01::OtherItem,
         ",",
         "1.5,2\n3.25,4,9\n5,6.5\n",
         {{1.5, 2}, {3.25, 4}, {5, 6.5}},
         {},
         true},
        {"a blank separator",
         ImportDialog01::OtherItem,
         " \t ",
         "1 2\n3 4\n5 6\n7 8\n",
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {Skipped(4)},
         false},
        {"seven paragraph lines",
         ImportDialog01::ParagraphItem,
         "&",
         "1\n2\n3\n4\n5\n6\n7\n",
         {{1, 2}, {3, 4}, {5, 6}},
         {},
         true},
        {"paragraphs with the other decimal separator",
         ImportDialog01::ParagraphItem,
         "&",
         "0.25\n1\n-3.5e-1\n1.2.3\n5\n6\n",
         {{0.25, 1}, {-0.35, 0}, {5, 6}},
         {NotANumber("1.2.3", 1, 'Y'), Skipped(1)},
         false},
        {"paragraphs with tabs",
         ImportDialog01::ParagraphItem,
         "&",
         "\t12\n\t7\n3\n4\n5\n6\n",
         {{0, 7}, {3, 4}, {5, 6}},
         {NotANumber("\t12", 0, 'X'), Skipped(1)},
         false},
        {"a two-line file",
         ImportDialog01::TabItem,
         "&",
         "1\t2\n3\t4\n",
         {{1, 0}, {2, 0}, {3, 0}},
         {Skipped(0)},
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Report01::OpenJournal();
        const QString path = TempPath(QStringLiteral("import.txt"));
        TestSupport::WriteBytes(path, TestSupport::Encode1251(c.Text));
        Import(path, c.Item, c.Separator);

        EXPECT_EQ(Table(), c.Points);
        EXPECT_EQ(GridRows().size(), static_cast<qsizetype>(c.Points.size()));
        QStringList expected{QStringLiteral("ИМПОРТ ФАЙЛА: ") + path};
        expected << c.Report << (c.Done ? ImportDone : ImportWithErrors);
        EXPECT_EQ(OperationLines(), expected);
    }
}

TEST_F(ImportDialogTest, TheImportMakesANewTableWithoutAFileAndKeepsTheRest) {
    const QString path = WriteLines(QStringLiteral("import.txt"), {"3\t1", "2\t2", "1\t3"});
    Import(path, ImportDialog01::TabItem);

    EXPECT_EQ(Table(), (TPoints{{3, 1}, {2, 2}, {1, 3}}));
    EXPECT_EQ(GridRows(), (QStringList{"0|3|1", "1|2|2", "2|1|3"}));
    EXPECT_EQ(desc_->text(), ImportDialog01::ImportedTableDescription);
    EXPECT_TRUE(MainData::TabFunFileName.isEmpty());
    EXPECT_TRUE(TestSupport::ShownTitle(window_.get()).endsWith(QStringLiteral("NoName")));
    // The results are left alone.
    EXPECT_EQ(MainData::LastMethodKind, 1);
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
    EXPECT_FALSE(Dialog().isVisible());

    ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
    EXPECT_FALSE(Platform::Script::FileDialogs()[0].SaveMode);
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Title, QString());
    EXPECT_EQ(Platform::Script::FileDialogs()[0].Filter,
              QStringLiteral("Import Table Definition Function files (*.txt)|*.txt"));
}

// The table gives way only to a file that was chosen and read.
TEST_F(ImportDialogTest, OkThenCancellingTheFileChoiceChangesNothing) {
    DrawOnEveryPlot();
    Platform::Script::QueueFileCancel();
    Child<QPushButton>("OKBtn")->click();
    ExpectTableAsBefore();
    EXPECT_TRUE(AnyPlotDrawn());
    EXPECT_TRUE(OperationLines().isEmpty());
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
}

TEST_F(ImportDialogTest, CancelChangesNothing) {
    Dialog().setResult(QDialog::Accepted);
    Child<QPushButton>("CancelBtn")->click();
    EXPECT_EQ(Table(), (TPoints{{5, 50}, {6, 60}, {7, 70}, {8, 80}}));
    EXPECT_EQ(desc_->text(), GridEditor01::NewTableDescription);
    EXPECT_FALSE(MainData::TabFunFileName.isEmpty());
    EXPECT_TRUE(Platform::Script::FileDialogs().empty());
    EXPECT_EQ(Dialog().result(), QDialog::Rejected);
}

TEST_F(ImportDialogTest, TheDialogKeepsItsChoiceFromOneUseToTheNext) {
    int shown = 0;
    Platform::Script::SetFormHook([&](QDialog& form) {
        auto& dialog = static_cast<TOKBottomDlg&>(form);
        if (++shown == 1) {
            dialog.findChild<QRadioButton*>(QStringLiteral("RadioItem3"))->click();
            dialog.findChild<QLineEdit*>(QStringLiteral("EditSep"))->setText(QStringLiteral("|"));
            dialog.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        } else {
            EXPECT_EQ(dialog.ItemIndex(), ImportDialog01::OtherItem);
            EXPECT_EQ(dialog.SeparatorText(), QStringLiteral("|"));
        }
    });
    ImportDialog01::ShowImportDialog();
    ImportDialog01::ShowImportDialog();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(Platform::Script::Forms().size(), 2u);
    EXPECT_EQ(Platform::Script::Forms()[0].Title, QStringLiteral("Импорт из текстового файла"));
}

TEST_F(ImportDialogTest, AFileThatCannotBeReadIsReportedAndTheTableStays) {
    const QString path = TempPath(QStringLiteral("missing.txt"));
    DrawOnEveryPlot();
    Import(path, ImportDialog01::TabItem);
    ExpectTableAsBefore();
    EXPECT_TRUE(AnyPlotDrawn());
    EXPECT_EQ(OperationLines(), QStringList{QStringLiteral("ИМПОРТ ФАЙЛА: ") + path});
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(Platform::Script::Messages()[0].Text, QStringLiteral("Не удалось прочитать файл \"") +
                                                        path +
                                                        QStringLiteral("\".\r\nФайл не найден."));
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
}

TEST_F(ImportDialogTest, AFileBeyondThePointLimitIsRefused) {
    // One line per point: one point too many.
    QStringList lines;
    for (int i = 0; i <= Common::MaxTabFunPoints; ++i) lines.append(QStringLiteral("%1\t1").arg(i));
    const QString beyond = WriteLines(QStringLiteral("beyond.txt"), lines);
    Import(beyond, ImportDialog01::TabItem);
    EXPECT_EQ(Table(), (TPoints{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(OperationLines(),
              (QStringList{QStringLiteral("ИМПОРТ ФАЙЛА: ") + beyond,
                           QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального "
                                          "числа 65535. ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН."),
                           Skipped(0), ImportWithErrors}));

    // Paragraphs: twice as many lines and one more make the largest table; the odd line is
    // ignored.
    lines = QStringList(2 * Common::MaxTabFunPoints + 1, QStringLiteral("1"));
    Import(WriteLines(QStringLiteral("paragraphs.txt"), lines), ImportDialog01::ParagraphItem);
    EXPECT_EQ(MainData::TabFun.size(), static_cast<std::size_t>(Common::MaxTabFunPoints));
    EXPECT_EQ(grid_->RowCount(), Common::MaxTabFunPoints + 1);
    EXPECT_EQ(OperationLines().last(), ImportDone);
}

TEST_F(ImportDialogTest, HostileContentImportsWithErrorsAndKeepsTheTableWhole) {
    // A line of control bytes around one letter, lines of megabytes, numbers beyond the range.
    QByteArray bytes("\x00\x01\x02\t\xFF\r\n", 7);
    bytes += QByteArray(3 * 1024 * 1024, 'z') + "\t1\r";
    bytes += "1\t" + QByteArray(2 * 1024 * 1024, ' ') + "2\n";
    bytes += "1e400\t-1e-400\n";
    const QString path = TempPath(QStringLiteral("hostile.txt"));
    TestSupport::WriteBytes(path, bytes);
    Import(path, ImportDialog01::TabItem);

    EXPECT_EQ(Table(), (TPoints{{0, 0}, {0, 1}, {1, 2}, {0, -0.0}}));
    EXPECT_EQ(GridRows().size(), 4);
    const QStringList report = OperationLines();
    ASSERT_EQ(report.size(), 5);
    EXPECT_EQ(report[1], QStringLiteral("СОБЫТИЕ: Текст [") +
                             QString(GridEditor01::MaxQuotedTextLength, QLatin1Char('z')) +
                             QStringLiteral("...] не является цифрой. ДЕЙСТВИЕ: Для точки 1 "
                                            "присвоено значение X равное НОЛЬ."));
    EXPECT_EQ(report.mid(2),
              (QStringList{NotANumber("1e400", 3, 'X'), Skipped(3), ImportWithErrors}));
}

}  // namespace
