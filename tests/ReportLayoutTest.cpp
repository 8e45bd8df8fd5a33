// The report layout of the plot pages ("Оформление для отчета"): round ticks worked out by
// hand, and through the window the figures a lab report takes: saved with their titles, legend
// and ticks, the same on screen and on file, today's pictures while the layout is off, and the
// choices kept across a restart.
//
// With TABLIX_SCREENSHOT_DIR set (run under a display, e.g. xvfb-run with QT_QPA_PLATFORM=xcb)
// the pages in the report layout and a saved PDF page are also saved there as PNG pictures.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTransform>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "SvgDrawing.h"
#include "WindowFixture.h"
#include "common/NumberText.h"
#include "app/AprroxCentr01.h"
#include "platform/Settings.h"
#include "platform/StaticText.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using GraphXYv02::RoundTicks;
using GraphXYv02::TPictureFormat;
using TestSupport::ReadSvg;
using TestSupport::TickLabelsOf;
using TestSupport::TSvgCircle;
using TestSupport::TSvgDrawing;
using TestSupport::TSvgText;
using TestSupport::TTickLabels;
using TestSupport::U;

// ---------------------------------------------------------------------------------------------
// Round ticks, worked out by hand: the smallest step of 1, 2 or 5 times a power of ten that
// covers the data with at most ten ticks; the window reaches 3 % of the ticks' range past data
// that come closer to its edge.

TEST(RoundTicksTest, HandWorkedCases) {
    TestSupport::UseRussianSettings();
    struct {
        const char* Name;
        double Low, High;
        bool Whole;
        double Step;
        std::vector<double> Values;
        QStringList Labels;
        double WindowLow, WindowHigh;
    } const cases[] = {
        // Step 1 would give 11 ticks; 0 and 10 lie on ticks, so the window reaches 0.3 past.
        {"0..10", 0, 10, false, 2, {0, 2, 4, 6, 8, 10}, {"0", "2", "4", "6", "8", "10"}, -0.3,
         10.3},
        // Step 0.5 gives 13 ticks (-9 .. -3); -8.78 is 0.22 inside -9 (more than 0.18), -3.13
        // only 0.13 inside -3: the window reaches -3.13 + 0.18.
        {"-8.78..-3.13",
         -8.78,
         -3.13,
         false,
         1,
         {-9, -8, -7, -6, -5, -4, -3},
         {"-9", "-8", "-7", "-6", "-5", "-4", "-3"},
         -9,
         -2.95},
        // Step 0.002 gives 11 ticks; labels with the three decimals of the step.
        {"0.99..1.01",
         0.99,
         1.01,
         false,
         0.005,
         {0.99, 0.995, 1, 1.005, 1.01},
         {"0,990", "0,995", "1,000", "1,005", "1,010"},
         0.9894,
         1.0106},
        // Step 2e-8 gives 11 ticks; "0,00000030" against "3,0E-7": the exponent form.
        {"1e-7..3e-7",
         1e-7,
         3e-7,
         false,
         5e-8,
         {1e-7, 1.5e-7, 2e-7, 2.5e-7, 3e-7},
         {"1,0E-7", "1,5E-7", "2,0E-7", "2,5E-7", "3,0E-7"},
         0.94e-7,
         3.06e-7},
        // Step 1 gives 11 ticks; step 2 reaches from -6 to 6.
        {"-5..5",
         -5,
         5,
         false,
         2,
         {-6, -4, -2, 0, 2, 4, 6},
         {"-6", "-4", "-2", "0", "2", "4", "6"},
         -6,
         6},
        // A single value: a tenth of it to either side, 4.5 .. 5.5; step 0.1 gives 11 ticks.
        {"5 alone",
         5,
         5,
         false,
         0.2,
         {4.4, 4.6, 4.8, 5, 5.2, 5.4, 5.6},
         {"4,4", "4,6", "4,8", "5,0", "5,2", "5,4", "5,6"},
         4.4,
         5.6},
        // Zero alone: -1 .. 1, which lie on ticks.
        {"0 alone",
         0,
         0,
         false,
         0.5,
         {-1, -0.5, 0, 0.5, 1},
         {"-1,0", "-0,5", "0,0", "0,5", "1,0"},
         -1.06,
         1.06},
        // 0.1 + 0.2 lies a rounding above 0.3: no tick at 0.35 for it.
        {"0..0.1+0.2",
         0,
         0.1 + 0.2,
         false,
         0.05,
         {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3},
         {"0,00", "0,05", "0,10", "0,15", "0,20", "0,25", "0,30"},
         -0.009,
         0.1 + 0.2 + 0.009},
        // "30000000" against "3,0E7".
        {"0..3e7",
         0,
         3e7,
         false,
         5e6,
         {0, 5e6, 1e7, 1.5e7, 2e7, 2.5e7, 3e7},
         {"0", "0,5E7", "1,0E7", "1,5E7", "2,0E7", "2,5E7", "3,0E7"},
         -0.09e7,
         3.09e7},
        // Term numbers: no step below 1, a single term one unit to either side.
        {"terms 0..3", 0, 3, true, 1, {0, 1, 2, 3}, {"0", "1", "2", "3"}, -0.09, 3.09},
        {"term 0 alone", 0, 0, true, 1, {-1, 0, 1}, {"-1", "0", "1"}, -1.06, 1.06},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const GraphXYv02::TAxisTicks ticks = RoundTicks(c.Low, c.High, 10, c.Whole);
        EXPECT_DOUBLE_EQ(ticks.Step, c.Step);
        EXPECT_EQ(ticks.Values, c.Values);
        EXPECT_EQ(ticks.Labels, c.Labels);
        EXPECT_NEAR(ticks.Low, c.WindowLow, 1e-12 * std::max(1.0, std::fabs(c.WindowLow)));
        EXPECT_NEAR(ticks.High, c.WindowHigh, 1e-12 * std::max(1.0, std::fabs(c.WindowHigh)));
    }
    // Bounds that are not numbers give no ticks.
    EXPECT_TRUE(RoundTicks(0, std::nan(""), 10).Values.empty());
    // With the decimal point of English settings.
    TestSupport::UseEnglishSettings();
    EXPECT_EQ(RoundTicks(0.99, 1.01).Labels[1], QStringLiteral("0.995"));
    TestSupport::UseRussianSettings();
}

// ---------------------------------------------------------------------------------------------
// Whether the values are round: multiples of one step of 1, 2 or 5 times a power of ten, each
// next one a step above the one before.
::testing::AssertionResult Round(const std::vector<double>& values) {
    if (values.size() < 2) return ::testing::AssertionFailure() << "fewer than two ticks";
    const double step = values[1] - values[0];
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / power;
    if (std::fabs(mantissa - std::round(mantissa)) > 1e-6 ||
        (std::lround(mantissa) != 1 && std::lround(mantissa) != 2 && std::lround(mantissa) != 5)) {
        return ::testing::AssertionFailure() << "step " << step;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double multiple = values[i] / step;
        if (std::fabs(multiple - std::round(multiple)) > 1e-6) {
            return ::testing::AssertionFailure() << values[i] << " is no multiple of " << step;
        }
        if (i > 0 && std::fabs(values[i] - values[i - 1] - step) > 1e-9 * step) {
            return ::testing::AssertionFailure() << "uneven step before " << values[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Through the window

// The three plot pages: the plot's name in its widgets' names, its view letter, its page, its
// save button.
struct TPage {
    const char* Name;
    QChar Letter;
    int Index;
    const char* SaveButton;
};
const TPage Pages[] = {{"Func", u'F', 1, "BtnSaveFuncAsJPEG"},
                       {"Spectr", u'S', 2, "BtnSaveSpectrAsJPEG"},
                       {"Basis", u'V', 3, "BtnSaveBasisAsJPEG"}};

TGraphXY& PlotOf(const TPage& page) {
    return page.Letter == u'F'   ? *ShowGraph01::GraphFunc
           : page.Letter == u'S' ? *ShowGraph01::GraphSpectr
                                 : *ShowGraph01::GraphBasis;
}

const QString LabDescription = QStringLiteral("Колебания груза на пружине");

class ReportLayoutTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        // Every test starts from the choices of a first session.
        Platform::Settings().remove(QStringLiteral("Plots"));
        TWindowTest::SetUp();
    }
    void TearDown() override {
        TWindowTest::TearDown();
        Platform::Settings().remove(QStringLiteral("Plots"));
    }

    // Loads the points with the description from a table file, as "Загрузить" does.
    void Load(const QString& description, const std::vector<TPointXY>& points) {
        QByteArray file = "PROGRAMM=TABLIX02\r\nPROJECT=" +
                          TestSupport::Encode1251(description) + "\r\n";
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QByteArray n = QByteArray::number(static_cast<qulonglong>(i));
            file += "X" + n + "=" + QByteArray::number(points[i].X, 'g', 17) + "\r\n";
            file += "Y" + n + "=" + QByteArray::number(points[i].Y, 'g', 17) + "\r\n";
        }
        const QString path = TempPath(QStringLiteral("table%1.tf1").arg(++loads_));
        TestSupport::WriteBytes(path, file);
        form_->OpenGivenFile(path);
        ASSERT_EQ(MainData::TabFun.size(), points.size());
    }

    // Twelve points of y = 2 + sin x + 0.3 x at x = 0.5, 1, ... 6, loaded from a table file,
    // fitted by a cubic in X; the points numbered on the series page, the amplitudes written on
    // the spectrum, and on the harmonics page the series of terms 1 and 2, the whole series and
    // the points. (The pictures in tests/data were drawn by these steps before the report
    // layout existed.)
    void DrawTheLabTable() {
        std::vector<TPointXY> points;
        for (int i = 0; i < 12; ++i) {
            const double x = 0.5 * (i + 1);
            points.push_back({x, std::round((2 + std::sin(x) + 0.3 * x) * 1000) / 1000});
        }
        Load(LabDescription, points);
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(0);
        Q_EMIT methods->activated(0);
        Find<QLineEdit>("EdAproxMaxInd")->setText("3");
        Find<QPushButton>("BtnRunAprox")->click();
        Find<QComboBox>("CBoxFuncSScript")->setCurrentIndex(1);
        Find<QPushButton>("BtnShowTFunc")->click();
        Find<QComboBox>("CBoxSpectrSScript")->setCurrentIndex(1);
        Find<QPushButton>("BtnSpecrtRefresh")->click();
        auto* list = Find<QTreeWidget>("LViewBasis");
        list->topLevelItem(1)->setCheckState(0, Qt::Checked);
        list->topLevelItem(2)->setCheckState(0, Qt::Checked);
        Find<QPushButton>("BtnShowBasis")->click();
        Find<QPushButton>("BtnShowAllBasis")->click();
        Find<QPushButton>("BtnShowAllPoint")->click();
        EXPECT_TRUE(Platform::Script::Messages().empty());
    }

    QCheckBox* LayoutBox(const TPage& page) const {
        return Find<QCheckBox>(QStringLiteral("ChBoxReport") + QLatin1String(page.Name));
    }
    QLineEdit* Box(const char* kind, const TPage& page) const {
        return Find<QLineEdit>(QLatin1String(kind) + QLatin1String(page.Name));
    }
    // Types into a box of the page as the user does, over what it held.
    void TypeInto(const char* kind, const TPage& page, const QString& text) const {
        QLineEdit* box = Box(kind, page);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        TestSupport::Type(box, text);
    }
    // Saves the page's plot through its save button under that name, as the screen shows it.
    QString SaveThroughPage(const TPage& page, const QString& name) {
        const QString path = TempPath(name);
        Platform::Script::QueueFileName(path);
        Platform::Script::SetFormHook([](QDialog& form) {
            form.findChild<QAbstractButton*>(QStringLiteral("CheckAsShown"))->setChecked(true);
            form.accept();
        });
        Find<QPushButton>(page.SaveButton)->click();
        Platform::Script::SetFormHook({});
        return path;
    }
    void Restart() {
        form_.reset();
        form_ = std::make_unique<Main::TFormMain>();
        Application::CreateForms(form_.get());
        form_->show();
    }

    int loads_ = 0;
};

TEST_F(ReportLayoutTest, ASavedSvgHoldsTitlesLegendAndRoundTicksCoveringEveryPoint) {
    DrawTheLabTable();
    struct {
        const TPage& Page;
        const char* XTitle;
        const char* YTitle;
        QStringList Legend;
    } const cases[] = {
        {Pages[0], "Время t, с", "Смещение x, см", {U("МНК, X, n = 3"), U("Точки таблицы")}},
        {Pages[1], "Номер члена n", "Коэффициент", {U("МНК, X, n = 3")}},
        {Pages[2], "Время t, с", "Смещение x, см", {U("МНК, X, n = 3"), U("Точки таблицы")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page.Name);
        LayoutBox(c.Page)->click();
        ASSERT_TRUE(PlotOf(c.Page).ReportLayout().On);
        TypeInto("EdXTitle", c.Page, U(c.XTitle));
        TypeInto("EdYTitle", c.Page, U(c.YTitle));
        const TSvgDrawing svg =
            ReadSvg(SaveThroughPage(c.Page, QLatin1String(c.Page.Name) + ".svg"));

        // The title, the axis titles (Y's upright) and the legend, each a text of its own.
        const QStringList black = svg.TextsIn(QStringLiteral("#000000"));
        EXPECT_TRUE(black.contains(LabDescription));
        EXPECT_TRUE(black.contains(U(c.XTitle)));
        const auto upright = std::find_if(svg.Texts.begin(), svg.Texts.end(),
                                          [&](const TSvgText& t) { return t.Text == U(c.YTitle); });
        ASSERT_NE(upright, svg.Texts.end());
        EXPECT_TRUE(upright->Upright);
        for (const QString& entry : c.Legend) EXPECT_TRUE(black.contains(entry)) << entry.toStdString();

        // Round ticks covering the data: the table's points, or the stems from zero to each
        // amplitude.
        const TTickLabels ticks = TickLabelsOf(svg);
        EXPECT_TRUE(Round(ticks.X));
        EXPECT_TRUE(Round(ticks.Y));
        EXPECT_GE(ticks.X.size(), 4u);
        EXPECT_LE(ticks.X.size(), 10u);
        EXPECT_GE(ticks.Y.size(), 4u);
        EXPECT_LE(ticks.Y.size(), 10u);
        std::vector<TPointXY> data = MainData::TabFun;
        if (c.Page.Letter == u'S') {
            data.clear();
            for (std::size_t i = 0; i < MainData::Spectrum.size(); ++i) {
                data.push_back({double(i), 0});
                data.push_back({double(i), MainData::Spectrum[i]});
            }
        }
        for (const TPointXY& point : data) {
            EXPECT_LE(ticks.X.front(), point.X);
            EXPECT_GE(ticks.X.back(), point.X);
            EXPECT_LE(ticks.Y.front(), point.Y);
            EXPECT_GE(ticks.Y.back(), point.Y);
        }

        // No marker reaches the frame, and the legend covers none of them nor any line.
        ASSERT_EQ(svg.Frames.size(), 1u);
        const QRectF frame = svg.Frames[0];
        ASSERT_FALSE(svg.Circles.empty());
        for (const TSvgCircle& circle : svg.Circles) {
            EXPECT_GT(circle.Centre.x() - circle.Radius, frame.left());
            EXPECT_LT(circle.Centre.x() + circle.Radius, frame.right());
            EXPECT_GT(circle.Centre.y() - circle.Radius, frame.top());
            EXPECT_LT(circle.Centre.y() + circle.Radius, frame.bottom());
        }
        ASSERT_EQ(svg.Legends.size(), 1u);
        const QRectF legend = svg.Legends[0];
        EXPECT_TRUE(frame.contains(legend));
        const auto inLegend = [&](const QPointF& p) { return legend.contains(p); };
        const auto circlesInLegend =
            std::count_if(svg.Circles.begin(), svg.Circles.end(),
                          [&](const TSvgCircle& circle) { return inLegend(circle.Centre); });
        // Only its own symbols: a marker for the table's points, a dot for the stems.
        EXPECT_EQ(circlesInLegend, 1);
        const auto linePointsInLegend =
            std::count_if(svg.LinePoints.begin(), svg.LinePoints.end(), inLegend);
        EXPECT_LE(linePointsInLegend, 2);  // its own symbol's line
    }
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(ReportLayoutTest, WithTheLayoutOffThePlotsShowTodaysPixels) {
    DrawTheLabTable();
    const struct {
        const TPage& Page;
        const char* Picture;
    } cases[] = {{Pages[0], "plain_series.png"},
                 {Pages[1], "plain_spectrum.png"},
                 {Pages[2], "plain_basis.png"}};
    const auto expectToday = [&](const char* when) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Page.Name) + when);
            const QImage today(QStringLiteral(TABLIX_SOURCE_DIR "/tests/data/") +
                               QLatin1String(c.Picture));
            ASSERT_FALSE(today.isNull());
            EXPECT_EQ(PlotOf(c.Page).Picture().convertToFormat(QImage::Format_RGB32),
                      today.convertToFormat(QImage::Format_RGB32));
        }
    };
    expectToday(", never on");
    // On and off again, with titles typed meanwhile.
    for (const TPage& page : Pages) {
        LayoutBox(page)->click();
        TypeInto("EdXTitle", page, QStringLiteral("t"));
        EXPECT_NE(PlotOf(page).Picture().pixel(3, 3), qRgb(200, 200, 200));
        LayoutBox(page)->click();
        EXPECT_FALSE(PlotOf(page).ReportLayout().On);
        EXPECT_TRUE(Find<QWidget>(QStringLiteral("PanelReport") + page.Name)->isHidden());
    }
    expectToday(", after on and off");
}

TEST_F(ReportLayoutTest, TheChoicesAndAxisTitlesOfEachPageAreKeptAcrossARestart) {
    // A first session: every page plain, the axis titles at their defaults.
    const char* const defaults[][2] = {{"X", "Y"}, {"Индекс", "Амплитуда"}, {"X", "Y"}};
    for (std::size_t i = 0; i < std::size(Pages); ++i) {
        SCOPED_TRACE(Pages[i].Name);
        EXPECT_FALSE(LayoutBox(Pages[i])->isChecked());
        EXPECT_EQ(Box("EdXTitle", Pages[i])->text(), U(defaults[i][0]));
        EXPECT_EQ(Box("EdYTitle", Pages[i])->text(), U(defaults[i][1]));
    }

    LayoutBox(Pages[1])->click();
    TypeInto("EdXTitle", Pages[0], U("Время t, с"));
    TypeInto("EdYTitle", Pages[2], U("Смещение x, см"));
    // The table file stays as it is: no axis title in it.
    Platform::Script::QueueFileName(TempPath("kept.tf1"));
    Find<QAction>("N5")->trigger();
    const QString saved = TestSupport::Decode1251(TestSupport::ReadBytes(TempPath("kept.tf1")));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("PROGRAMM=TABLIX02\r\nPROJECT=")));
    EXPECT_FALSE(saved.contains(U("Время")));
    EXPECT_FALSE(saved.contains(U("Смещение")));

    Restart();
    EXPECT_FALSE(LayoutBox(Pages[0])->isChecked());
    EXPECT_TRUE(LayoutBox(Pages[1])->isChecked());
    EXPECT_FALSE(LayoutBox(Pages[2])->isChecked());
    EXPECT_FALSE(PlotOf(Pages[0]).ReportLayout().On);
    EXPECT_TRUE(PlotOf(Pages[1]).ReportLayout().On);
    EXPECT_FALSE(Find<QWidget>("PanelReportSpectr")->isHidden());
    EXPECT_TRUE(Find<QWidget>("PanelReportFunc")->isHidden());
    EXPECT_EQ(Box("EdXTitle", Pages[0])->text(), U("Время t, с"));
    EXPECT_EQ(PlotOf(Pages[0]).ReportLayout().XTitle, U("Время t, с"));
    EXPECT_EQ(Box("EdYTitle", Pages[2])->text(), U("Смещение x, см"));
    EXPECT_EQ(Box("EdXTitle", Pages[1])->text(), U("Индекс"));
}

TEST_F(ReportLayoutTest, TheTitleIsTheTablesDescriptionEditedOnAnyPage) {
    Load(LabDescription, {{1, 1}, {2, 4}, {3, 9}});
    for (const TPage& page : Pages) {
        EXPECT_EQ(Box("EdTitle", page)->text(), LabDescription);
        EXPECT_EQ(PlotOf(page).ReportLayout().Title, LabDescription);
    }
    EXPECT_FALSE(form_->isWindowModified());

    // Typed on the spectrum page: the table's description, so a change of the table.
    LayoutBox(Pages[1])->click();
    TypeInto("EdTitle", Pages[1], U("Опыт 2"));
    QTest::keyClick(Box("EdTitle", Pages[1]), Qt::Key_Return);
    EXPECT_EQ(Find<QLineEdit>("EdProjectDesc")->text(), U("Опыт 2"));
    for (const TPage& page : Pages) {
        EXPECT_EQ(Box("EdTitle", page)->text(), U("Опыт 2"));
        EXPECT_EQ(PlotOf(page).ReportLayout().Title, U("Опыт 2"));
    }
    EXPECT_TRUE(form_->isWindowModified());
    const TSvgDrawing svg = ReadSvg(SaveThroughPage(Pages[1], QStringLiteral("title.svg")));
    EXPECT_TRUE(svg.TextsIn(QStringLiteral("#000000")).contains(U("Опыт 2")));

    // Undone as one edit of the description.
    Find<QAction>("N39")->trigger();
    EXPECT_EQ(Find<QLineEdit>("EdProjectDesc")->text(), LabDescription);
    EXPECT_EQ(Box("EdTitle", Pages[0])->text(), LabDescription);
    EXPECT_EQ(PlotOf(Pages[1]).ReportLayout().Title, LabDescription);
    EXPECT_FALSE(form_->isWindowModified());
}

TEST_F(ReportLayoutTest, LongTitlesAreShortenedAndFewOrTinyValuesGetASensibleRange) {
    const QString longTitle =
        U("Зависимость амплитуды вынужденных колебаний от частоты вынуждающей силы при "
          "различных значениях коэффициента затухания, серия измерений номер семнадцать");
    struct {
        const char* Name;
        std::vector<TPointXY> Points;
        std::vector<double> X;  // the tick labels, read as numbers
        std::vector<double> Y;
        const char* SomeYLabel;
    } const cases[] = {
        // All Y equal: a tenth of it to either side.
        {"Y all 5", {{1, 5}, {2, 5}, {3, 5}}, {1, 1.5, 2, 2.5, 3}, {4.4, 4.6, 4.8, 5, 5.2, 5.4, 5.6},
         "5,0"},
        // One point three times over.
        {"a single point",
         {{1, 5}, {1, 5}, {1, 5}},
         {0.9, 0.95, 1, 1.05, 1.1},
         {4.4, 4.6, 4.8, 5, 5.2, 5.4, 5.6},
         "4,4"},
        // Tiny values in the exponent form.
        {"1e-7..3e-7",
         {{1, 1e-7}, {2, 2e-7}, {3, 3e-7}},
         {1, 1.5, 2, 2.5, 3},
         {1e-7, 1.5e-7, 2e-7, 2.5e-7, 3e-7},
         "2,5E-7"},
    };
    LayoutBox(Pages[0])->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(longTitle, c.Points);
        Find<QComboBox>("CBoxFuncSScript")->setCurrentIndex(0);
        Find<QPushButton>("BtnShowTFunc")->click();
        const TSvgDrawing svg =
            ReadSvg(SaveThroughPage(Pages[0], QLatin1String(c.Name) + QStringLiteral(".svg")));
        const TTickLabels ticks = TickLabelsOf(svg);
        EXPECT_EQ(ticks.X, c.X);
        ASSERT_EQ(ticks.Y.size(), c.Y.size());
        for (std::size_t i = 0; i < c.Y.size(); ++i) {
            EXPECT_NEAR(ticks.Y[i], c.Y[i], 1e-12 * std::fabs(c.Y[i]));
        }
        EXPECT_TRUE(svg.TextsIn(QStringLiteral("#000000")).contains(U(c.SomeYLabel)));
        // The title shortened to the picture's width, not drawn over the frame.
        const auto title = std::find_if(svg.Texts.begin(), svg.Texts.end(), [](const TSvgText& t) {
            return t.Text.endsWith(QChar(0x2026));
        });
        ASSERT_NE(title, svg.Texts.end());
        EXPECT_TRUE(longTitle.startsWith(title->Text.chopped(1)));
        EXPECT_GT(title->Text.size(), 20);
        ASSERT_EQ(svg.Frames.size(), 1u);
        EXPECT_LT(title->At.y(), svg.Frames[0].top());
        ShowGraph01::ClearFuncGraph();
    }
    EXPECT_TRUE(Platform::Script::Messages().empty());
}

TEST_F(ReportLayoutTest, ALegendWithNoFreeCornerGetsRoomAboveTheData) {
    // Points in all four corners of their window.
    Load(QStringLiteral("corners"), {{0, 0}, {0.2, 10}, {5, 5}, {9.8, 0}, {10, 10}});
    LayoutBox(Pages[0])->click();
    Find<QPushButton>("BtnShowTFunc")->click();
    const TSvgDrawing svg = ReadSvg(SaveThroughPage(Pages[0], QStringLiteral("corners.svg")));
    ASSERT_EQ(svg.Legends.size(), 1u);
    ASSERT_EQ(svg.Frames.size(), 1u);
    const QRectF legend = svg.Legends[0];
    // Top right, and every table point's marker below it.
    EXPECT_NEAR(legend.right(), svg.Frames[0].right() - 6, 1);
    EXPECT_NEAR(legend.top(), svg.Frames[0].top() + 6, 1);
    int below = 0;
    for (const TSvgCircle& circle : svg.Circles) {
        if (!legend.contains(circle.Centre)) {
            EXPECT_GT(circle.Centre.y() - circle.Radius, legend.bottom());
            ++below;
        }
    }
    EXPECT_EQ(below, 5);
    // The Y ticks reach above 10 to hold it.
    EXPECT_GT(TickLabelsOf(svg).Y.back(), 10);
}

TEST_F(ReportLayoutTest, SavedFilesShowThePictureOfThePage) {
    DrawTheLabTable();
    const TPage& page = Pages[0];
    LayoutBox(page)->click();
    const QImage screen = PlotOf(page).Picture().convertToFormat(QImage::Format_RGB32);
    // The screen's own picture at 96 dpi, pixel for pixel.
    ShowGraph01::SaveGraphAs(page.Letter, TempPath("screen.png"), TPictureFormat::Png, 96);
    EXPECT_EQ(QImage(TempPath("screen.png")).convertToFormat(QImage::Format_RGB32), screen);

    // At 300 dpi the same figure, 3.125 times larger: the frame's black corners where the
    // screen has them, times the scale.
    ShowGraph01::SaveGraphAs(page.Letter, TempPath("print.png"), TPictureFormat::Png, 300);
    const QImage print(TempPath("print.png"));
    ASSERT_EQ(print.size(), QSize(qRound(screen.width() * 3.125), qRound(screen.height() * 3.125)));
    const QRectF frame = ReadSvg(SaveThroughPage(page, QStringLiteral("frame.svg"))).Frames.at(0);
    const auto darkest = [](const QImage& image, QPointF at) {
        int gray = 255;
        for (int y = qRound(at.y()) - 1; y <= qRound(at.y()) + 1; ++y) {
            for (int x = qRound(at.x()) - 1; x <= qRound(at.x()) + 1; ++x) {
                if (image.valid(x, y)) gray = std::min(gray, qGray(image.pixel(x, y)));
            }
        }
        return gray;
    };
    for (const QPointF corner : {frame.topLeft(), frame.bottomRight()}) {
        EXPECT_LT(darkest(screen, corner), 60);
        EXPECT_LT(darkest(print, corner * 3.125), 60);
    }


    // The PDF page rendered at 96 dpi: the screen's picture, give or take the smoothing of its
    // texts and edges.
    const QString pdf = SaveThroughPage(page, QStringLiteral("page.pdf"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"),
                                                 QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf,
                                                 TempPath(QStringLiteral("page"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000)) << "pdftoppm (poppler-utils) did not run";
    const QImage rendered =
        QImage(TempPath("page.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(rendered.isNull());
    // Compared in blocks of 8 x 8 pixels, whose mean greys differ little however the edges
    // and glyphs are smoothed, and much where a text, a line or the legend is missing.
    constexpr int Block = 8;
    int largest = 0;
    for (int top = 0; top + Block <= screen.height(); top += Block) {
        for (int left = 0; left + Block <= screen.width(); left += Block) {
            int difference = 0;
            for (int y = top; y < top + Block; ++y) {
                for (int x = left; x < left + Block; ++x) {
                    difference += qGray(screen.pixel(x, y)) - qGray(rendered.pixel(x, y));
                }
            }
            largest = std::max(largest, std::abs(difference) / (Block * Block));
        }
    }
    EXPECT_LT(largest, 48);
    // Its texts are texts: the title, the axis titles and the legend.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString& expected :
         {LabDescription, QStringLiteral("X"), QStringLiteral("Y"), U("МНК, X, n = 3"),
          U("Точки таблицы")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }

}

// The series named in the legend: the method, its function type and index, and the ticked
// terms a harmonics curve is drawn from.
TEST_F(ReportLayoutTest, TheLegendNamesTheSeriesByMethodIndexAndTickedTerms) {
    struct {
        int Kind, Type;
        std::size_t Terms;
        std::vector<bool> Ticks;
        const char* All;
        const char* Ticked;
    } const cases[] = {
        {1, 1, 4, {}, "МНК, X, n = 3", "МНК, X, n = 3"},
        {1, 2, 3, {false, true, false}, "МНК, 1/X, n = 2", "МНК, 1/X, n = 2, члены 1"},
        {1, 3, 5, {true, false, true, true, false}, "МНК, Exp(X), n = 4",
         "МНК, Exp(X), n = 4, члены 0, 2, 3"},
        // No tick, or ticks of another run: the whole series, as it is drawn.
        {1, 4, 2, {false, false}, "МНК, Ln(X), n = 1", "МНК, Ln(X), n = 1"},
        {2, 101, 6, {true, true}, "Фурье, n = 5", "Фурье, n = 5"},
        {0, 0, 4, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.All);
        MainData::LastMethodKind = c.Kind;
        MainData::LastFuncType = c.Type;
        MainData::PowerCoeffs.assign(c.Kind == 1 ? c.Terms : 0, 1.0);
        MainData::FourierCoeffs.assign(c.Kind == 2 ? c.Terms : 0, Common::TFourierTerm{});
        MainData::BasisSelection = c.Ticks;
        EXPECT_EQ(AprroxCentr01::LastSeriesLegend(), U(c.All));
        EXPECT_EQ(AprroxCentr01::LastSeriesLegend(true), U(c.Ticked));
    }
    MainData::InitWorkspace();
}

// The pages in the report layout, in the program's own font size, and a saved PDF page, for the
// screenshot folder: the lab table fitted by a cubic and by a Fourier series.
class ReportLayoutPicturesTest : public ReportLayoutTest {
protected:
    void SetUp() override {
        savedFont_ = QApplication::font();
        QFont font = savedFont_;
        font.setPointSize(8);
        QApplication::setFont(font);
        ReportLayoutTest::SetUp();
    }
    void TearDown() override {
        ReportLayoutTest::TearDown();
        QApplication::setFont(savedFont_);
    }

private:
    QFont savedFont_;
};

TEST_F(ReportLayoutPicturesTest, ThePagesInTheReportLayout) {
    if (TestSupport::ScreenshotFolder().isEmpty()) GTEST_SKIP() << "no screenshot folder";
    std::vector<TPointXY> points;
    for (int i = 0; i < 12; ++i) {
        const double x = 0.5 * (i + 1);
        points.push_back({x, std::round((2 + std::sin(x) + 0.3 * x) * 1000) / 1000});
    }
    Load(LabDescription, points);
    // A cubic in blue, then a Fourier series in red, and the table's points.
    const auto run = [this](int method, const char* index) {
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(method);
        Q_EMIT methods->activated(method);
        Find<QLineEdit>("EdAproxMaxInd")->setText(QLatin1String(index));
        Find<QPushButton>("BtnRunAprox")->click();
    };
    run(0, "3");
    Platform::Script::QueueColor(Common::RGBColor(200, 0, 0));
    Find<Platform::TStaticText>("STxtCLamp1Aprox")->Click();
    run(4, "5");
    Find<QPushButton>("BtnShowTFunc")->click();
    Find<QPushButton>("BtnShowAllBasis")->click();
    Find<QPushButton>("BtnShowAllPoint")->click();
    ASSERT_TRUE(Platform::Script::Messages().empty());

    const char* const shots[] = {"report_series", "report_spectrum", "report_basis"};
    for (std::size_t i = 0; i < std::size(Pages); ++i) {
        const TPage& page = Pages[i];
        LayoutBox(page)->click();
        TypeInto("EdXTitle", page, page.Letter == u'S' ? U("Номер члена n") : U("Время t, с"));
        TypeInto("EdYTitle", page, page.Letter == u'S' ? U("Амплитуда, см") : U("Смещение x, см"));
        Find<QTabWidget>("PageControl1")->setCurrentIndex(page.Index);
        QApplication::processEvents();
        TestSupport::SavePicture(form_->grab(), shots[i]);
    }
    const QString pdf = SaveThroughPage(Pages[0], QStringLiteral("series.pdf"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf,
                    QDir(TestSupport::ScreenshotFolder()).filePath("report_saved_pdf_page")});
    EXPECT_TRUE(pdftoppm.waitForFinished(60000));
}

}  // namespace
