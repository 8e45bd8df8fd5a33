// The fit report through the window: the choices of a least-squares run, the report block after
// a run, the standard errors in the coefficient grid, the residual page and the bands. The
// expected figures are worked by hand for a line through four points with equal weights:
// X 0, 1, 2, 3 and Y 0, 1, 1, 2 give y = 0,1 + 0,6 x with residuals -0,1, 0,3, -0,3, 0,1,
// RSS = 0,2, s^2 = 0,1 on 2 degrees of freedom, Sxx = 5, mean X 1,5, TSS = 2.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/AprroxCentr01.h"
#include "app/Results01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StringGrid.h"
#include "plot/GraphXYv02.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using TestSupport::U;

using namespace TestSupport::MethodRows;

const std::vector<TPointXY> Line = {{0, 0}, {1, 1}, {2, 1}, {3, 2}};
// The hand-worked figures of the line.
const double S = std::sqrt(0.1);
const double SeA0 = std::sqrt(0.07);  // s * sqrt(1/4 + 1,5^2 / 5)
const double SeA1 = std::sqrt(0.02);  // s / sqrt(5)
const double T975 = 4.302652729749464;  // Student's quantile 0,975 on 2 degrees of freedom
const double Aic = 4 * std::log(0.05) + 4;
const double Bic = 4 * std::log(0.05) + 2 * std::log(4.0);
const double Correlation = -0.03 / (SeA0 * SeA1);  // cov(A0, A1) = -1,5 s^2 / 5

class FitReportWindowTest : public TestSupport::TWindowTest {
protected:
    void TearDown() override {
        AprroxCentr01::SetChosenRunOptions({});
        for (const char* band : {"ActConfidenceBand", "ActPredictionBand"}) {
            if (auto* action = form_->findChild<QAction*>(band)) action->setChecked(false);
        }
        for (const char* box : {"ChBoxEquationFunc", "ChBoxReportFunc"}) {
            if (auto* check = form_->findChild<QAbstractButton*>(box)) check->setChecked(false);
        }
        AprroxCentr01::SetKoeffForReport(false);
        TWindowTest::TearDown();
    }

    QComboBox* Weights() const { return Find<QComboBox>("CBoxPointWeights"); }
    QComboBox* Solution() const { return Find<QComboBox>("CBoxSolution"); }
    Platform::TStringGrid* KoeffGrid() const {
        return Find<Platform::TStringGrid>("SG01AproxKoeff");
    }

    static void Pick(QComboBox* box, int item) {
        box->setCurrentIndex(item);
        Q_EMIT box->activated(item);
    }
    void Run(const std::vector<TPointXY>& table, int row, int index) {
        MainData::TabFun = table;
        MainData::NeedSortFlag = 0;
        GridEditor01::TabFunToGrid();
        Pick(Find<QComboBox>("CBoxAproxSelect"), row);
        Find<QLineEdit>("EdAproxMaxInd")->setText(QString::number(index));
        mark_ = Report01::JournalLines().size();
        Find<QPushButton>("BtnRunAprox")->click();
    }
    QStringList NewLines() const { return Report01::JournalLines().mid(mark_); }

    // The window's picture with that page shown, for docs/screenshots.
    void SavePageShown(const char* page, const char* name) {
        Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>(page));
        QTest::qWait(100);
        TestSupport::SavePicture(form_->grab(), name);
    }

    // The number a journal line or a cell shows, written with the regional comma.
    static double Number(QString text) {
        bool ok = false;
        const double value = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        EXPECT_TRUE(ok) << text.toStdString();
        return value;
    }
    // The number after "name = " in the line of the block that starts with the name.
    static double Figure(const QStringList& lines, const QString& name) {
        for (const QString& line : lines) {
            if (!line.startsWith(name + U(" = "))) continue;
            return Number(line.mid(name.size() + 3).section(QLatin1Char(' '), 0, 0));
        }
        ADD_FAILURE() << "no line " << name.toStdString();
        return NAN;
    }

    qsizetype mark_ = 0;
};

TEST_F(FitReportWindowTest, TheChoicesApplyToLeastSquaresAndAreKept) {
    EXPECT_EQ(Weights()->count(), 3);
    EXPECT_EQ(Weights()->itemText(0), U("½ на концах"));
    EXPECT_EQ(Weights()->itemText(1), U("Равные"));
    EXPECT_EQ(Weights()->itemText(2), U("По погрешностям (1/σ²)"));
    EXPECT_EQ(Solution()->itemText(0), U("Нормальные уравнения"));
    EXPECT_EQ(Solution()->itemText(1), U("Точное (QR)"));
    EXPECT_EQ(Weights()->currentIndex(), 0);
    EXPECT_EQ(Solution()->currentIndex(), 0);
    EXPECT_TRUE(Weights()->isEnabled());

    Pick(Find<QComboBox>("CBoxAproxSelect"), RowFourier);
    EXPECT_FALSE(Weights()->isEnabled());
    EXPECT_FALSE(Solution()->isEnabled());
    Pick(Find<QComboBox>("CBoxAproxSelect"), RowX);
    EXPECT_TRUE(Solution()->isEnabled());

    Pick(Weights(), 1);
    Pick(Solution(), 1);
    // The next session starts with them.
    form_.reset();
    form_ = std::make_unique<Main::TFormMain>();
    Application::CreateForms(form_.get());
    form_->show();
    EXPECT_EQ(Weights()->currentIndex(), 1);
    EXPECT_EQ(Solution()->currentIndex(), 1);
    EXPECT_EQ(AprroxCentr01::ChosenRunOptions().Weights, LeastSquares01::TWeights::Equal);
    EXPECT_EQ(AprroxCentr01::ChosenRunOptions().Solution, AproxAccuracy01::TSolution::Accurate);

    // A run with them says so in its own block, and tells its digits.
    Run(Line, RowX, 1);
    const QStringList run = TestSupport::WithoutFitReports(NewLines());
    EXPECT_TRUE(run.contains(U(" Веса точек: равные (вес каждой точки 1)")));
    EXPECT_TRUE(run.contains(U(" Решение: точное (QR-разложение, без нормальных уравнений)")));
    EXPECT_TRUE(std::any_of(run.cbegin(), run.cend(), [](const QString& line) {
        return line.startsWith(U(" Точность коэффициентов ряда - около "));
    }));
    EXPECT_EQ(run[run.size() - 2], U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));
}

TEST_F(FitReportWindowTest, TheReportFollowsTheRunWithTheHandWorkedFigures) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Run(Line, RowX, 1);
    const QStringList lines = NewLines();
    const qsizetype head = lines.indexOf(U("ПОКАЗАТЕЛИ ПОДГОНКИ РЯДА К ТАБЛИЧНОЙ ФУНКЦИИ"));
    ASSERT_GT(head, 0);
    // The run's block is whole before it.
    EXPECT_EQ(lines[head - 4], U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));
    const QStringList report = lines.mid(head);
    EXPECT_EQ(report[report.size() - 2], U("ПОКАЗАТЕЛИ ПОДГОНКИ РАССЧИТАНЫ"));
    EXPECT_TRUE(report.contains(
        U(" Число точек N = 4, параметров ряда p = 2, степеней свободы N - p = 2")));

    EXPECT_NEAR(Figure(report, U(" A0")), 0.1, 1e-14);
    EXPECT_NEAR(Figure(report, U(" A1")), 0.6, 1e-14);
    // "A1 = 0,6 ± se   95 %: от lower до upper"
    for (const auto& [name, value, se] : {std::tuple{" A0", 0.1, SeA0}, {" A1", 0.6, SeA1}}) {
        const QString* line = nullptr;
        for (const QString& l : report) {
            if (l.startsWith(U(name) + U(" = "))) line = &l;
        }
        ASSERT_NE(line, nullptr);
        const QStringList words = line->split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A1 = value ± se 95 %: от lower до upper
        ASSERT_EQ(words.size(), 11) << line->toStdString();
        EXPECT_NEAR(Number(words[4]), se, 1e-13);
        EXPECT_NEAR(Number(words[8]), value - T975 * se, 1e-12);
        EXPECT_NEAR(Number(words[10]), value + T975 * se, 1e-12);
    }
    // Rounded for a report, right after the full figures.
    const qsizetype quoted = report.indexOf(U(" Для отчета: A0 = 0,10 ± 0,26"));
    ASSERT_GT(quoted, 0);
    EXPECT_EQ(report[quoted + 1], U(" Для отчета: A1 = 0,60 ± 0,14"));
    EXPECT_NEAR(Figure(report, U(" Остаточное стандартное отклонение s")), S, 1e-14);
    EXPECT_NEAR(Figure(report, U(" Сумма квадратов остатков RSS")), 0.2, 1e-14);
    EXPECT_NEAR(Figure(report, U(" Коэффициент детерминации R^2")), 0.9, 1e-14);
    EXPECT_NEAR(Figure(report, U(" Скорректированный R^2")), 0.85, 1e-14);
    EXPECT_NEAR(Figure(report, U(" Информационный критерий Акаике AIC")), Aic, 1e-12);
    EXPECT_NEAR(Figure(report, U(" Байесовский информационный критерий BIC")), Bic, 1e-12);
    // The correlation matrix as tab-separated rows under the names of the coefficients.
    const qsizetype matrix = report.indexOf(U("КОРРЕЛЯЦИОННАЯ МАТРИЦА КОЭФФИЦИЕНТОВ:"));
    ASSERT_GT(matrix, 0);
    EXPECT_EQ(report[matrix + 1], U("\tA0\tA1"));
    const QStringList row = report[matrix + 2].split(QLatin1Char('\t'));
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0], U("A0"));
    EXPECT_NEAR(Number(row[1]), 1.0, 1e-15);
    EXPECT_NEAR(Number(row[2]), Correlation, 1e-13);

    // The grid shows the standard errors beside An, and copies them with the rest.
    auto* grid = KoeffGrid();
    EXPECT_FALSE(grid->ColHidden(5));
    EXPECT_NEAR(Number(grid->Cell(5, 1)), SeA0, 1e-14);
    EXPECT_NEAR(Number(grid->Cell(5, 2)), SeA1, 1e-14);
    QApplication::setActiveWindow(form_.get());
    grid->setFocus();
    grid->clearSelection();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = Platform::ClipboardText().split(QLatin1Char('\n'));
    ASSERT_GE(copied.size(), 3);
    EXPECT_EQ(copied[0], U("n\tAn\t± σ"));
    EXPECT_EQ(copied[2], U("1\t") + grid->Cell(1, 2).trimmed() + U("\t") +
                             grid->Cell(5, 2).trimmed());

    // A Fourier series has no standard errors: its report says why, and the column goes.
    Run({{0, 1}, {1, 2}, {2, 0}, {3, 1}, {4, 3}, {5, 1}, {6, 2}}, RowFourier, 1);
    const QStringList fourier = NewLines();
    EXPECT_TRUE(fourier.contains(U(" Число точек N = 7, параметров ряда p = 3, степеней свободы "
                                   "N - p = 4")));
    EXPECT_FALSE(fourier.contains(U("КОРРЕЛЯЦИОННАЯ МАТРИЦА КОЭФФИЦИЕНТОВ:")));
    EXPECT_TRUE(grid->ColHidden(5));
}

TEST_F(FitReportWindowTest, FiguresThatDoNotExistAreNamedNotPrinted) {
    // Three points and a parabola: N = p, an exact fit.
    Run({{0, 1}, {1, 3}, {2, 2}}, RowX, 2);
    const QStringList lines = NewLines();
    ASSERT_TRUE(lines.contains(U("ПОКАЗАТЕЛИ ПОДГОНКИ РЯДА К ТАБЛИЧНОЙ ФУНКЦИИ")));
    EXPECT_TRUE(lines.contains(U(" Остаточное стандартное отклонение s: не определено (точек не "
                                 "больше, чем параметров ряда: N <= p)")));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(U("inf")) || line.contains(U("nan"))) << line.toStdString();
    }
    EXPECT_EQ(KoeffGrid()->Cell(5, 1), U("не определена"));
    // A constant Y: no R^2.
    Run({{0, 2}, {1, 2}, {2, 2}, {3, 2}}, RowX, 1);
    EXPECT_TRUE(NewLines().contains(
        U(" Коэффициент детерминации R^2: не определено (все Y таблицы равны)")));
}

TEST_F(FitReportWindowTest, TheResidualPageShowsTheResidualsAndTwoS) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Run(Line, RowX, 1);
    // Drawn when the page is looked at, not before.
    EXPECT_TRUE(ShowGraph01::GraphResid->Record().empty());
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheetResid"));
    const GraphXYv02::TGraphXY& plot = *ShowGraph01::GraphResid;
    using TKind = GraphXYv02::TGraphXY::TDrawn::TKind;
    std::vector<std::vector<TPointXY>> curves;
    for (const auto& drawn : plot.Record()) {
        if (drawn.Kind != TKind::Curve) continue;
        curves.emplace_back(plot.RecordPoints().begin() + static_cast<std::ptrdiff_t>(drawn.First),
                            plot.RecordPoints().begin() +
                                static_cast<std::ptrdiff_t>(drawn.First + drawn.Count));
    }
    // The zero line, +2s, -2s, then the residuals.
    ASSERT_EQ(curves.size(), 4u);
    ASSERT_EQ(curves[0].size(), 2u);
    EXPECT_EQ(curves[0][0].X, 0.0);
    EXPECT_EQ(curves[0][1].X, 3.0);
    EXPECT_EQ(curves[0][0].Y, 0.0);
    EXPECT_EQ(curves[0][1].Y, 0.0);
    EXPECT_NEAR(curves[1][0].Y, 2 * S, 1e-14);
    EXPECT_NEAR(curves[2][0].Y, -2 * S, 1e-14);
    const double residuals[] = {-0.1, 0.3, -0.3, 0.1};
    ASSERT_EQ(curves[3].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(curves[3][i].X, Line[i].X);
        EXPECT_NEAR(curves[3][i].Y, residuals[i], 1e-14) << i;
    }
    // Its own save, as a vector drawing of the size the form asks for.
    const QString path = TempPath(QStringLiteral("residuals.svg"));
    Platform::Script::QueueFileName(path);
    Platform::Script::SetFormHook([](QDialog& form) { form.accept(); });
    Find<QAction>("SaveResid")->trigger();
    Platform::Script::SetFormHook({});
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("<svg"));
    // "Очистить остатки" empties it.
    Find<QAction>("ResidClean")->trigger();
    EXPECT_TRUE(ShowGraph01::GraphResid->Record().empty());
}

TEST_F(FitReportWindowTest, BothBandsLieUnderTheCurveInASavedDrawing) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Find<QAction>("ActConfidenceBand")->setChecked(true);
    Find<QAction>("ActPredictionBand")->setChecked(true);
    Run(Line, RowX, 1);
    const GraphXYv02::TGraphXY& plot = *ShowGraph01::GraphFunc;
    using TKind = GraphXYv02::TGraphXY::TDrawn::TKind;
    std::vector<const GraphXYv02::TGraphXY::TDrawn*> bands;
    for (const auto& drawn : plot.Record()) {
        if (drawn.Kind == TKind::Band) bands.push_back(&drawn);
    }
    // The prediction band first, the confidence band on it; the plot's window holds the wider.
    ASSERT_EQ(bands.size(), 2u);
    for (std::size_t i = 0; i < bands[0]->Count; ++i) {
        const TPointXY& at = plot.RecordPoints()[bands[0]->First + i];
        EXPECT_TRUE(at.Y >= plot.YMin && at.Y <= plot.YMax) << i;
    }
    // At the first sample, X = 0: the half widths t s sqrt(1/4 + 1,5^2/5) and
    // t s sqrt(1 + 1/4 + 1,5^2/5), about the line's value 0,1.
    const auto upperAtFirst = [&](const GraphXYv02::TGraphXY::TDrawn* band) {
        return plot.RecordPoints()[band->First];
    };
    EXPECT_EQ(upperAtFirst(bands[0]).X, 0.0);
    EXPECT_NEAR(upperAtFirst(bands[0]).Y, 0.1 + T975 * S * std::sqrt(1.7), 1e-12);
    EXPECT_NEAR(upperAtFirst(bands[1]).Y, 0.1 + T975 * S * std::sqrt(0.7), 1e-12);
    const auto& lowerAtFirst = plot.RecordPoints()[bands[1]->First + bands[1]->Count - 1];
    EXPECT_NEAR(lowerAtFirst.Y, 0.1 - T975 * S * std::sqrt(0.7), 1e-12);

    const QString path = TempPath(QStringLiteral("series.svg"));
    ShowGraph01::SaveGraphAs(u'F', path, GraphXYv02::TPictureFormat::Svg, 0);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray svg = saved.readAll();
    // Light tones of the blue series colour, painted before the curve's own blue.
    const qsizetype prediction = svg.indexOf("fill=\"#d1d1ff\"");
    const qsizetype confidence = svg.indexOf("fill=\"#a6a6ff\"");
    const qsizetype curve = svg.indexOf("stroke=\"#0000ff\"");
    ASSERT_GE(prediction, 0);
    ASSERT_GE(confidence, 0);
    ASSERT_GE(curve, 0);
    EXPECT_LT(prediction, curve);
    EXPECT_LT(confidence, curve);

    // Without the choices a run draws no band.
    Find<QAction>("ActConfidenceBand")->setChecked(false);
    Find<QAction>("ActPredictionBand")->setChecked(false);
    Find<QPushButton>("BtnGraphClean")->click();
    Run(Line, RowX, 1);
    for (const auto& drawn : ShowGraph01::GraphFunc->Record()) EXPECT_NE(drawn.Kind, TKind::Band);
}

// The results stay after the table changed, but say that they belong to the table before; a
// run, or the table the results belong to coming back, ends the note.
TEST_F(FitReportWindowTest, ResultsOfAnotherTableAreMarkedAsSuchUntilTheNextRun) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    auto* note = Find<QLabel>("LabelStaleResults");
    EXPECT_EQ(note->text(), U("Результаты получены для прежней таблицы"));
    const auto greyed = [&] {
        return KoeffGrid()->palette().color(QPalette::Active, QPalette::Text) ==
               QApplication::palette(KoeffGrid()).color(QPalette::Disabled, QPalette::Text);
    };
    const auto marked = [&] { return !note->isHidden() && greyed(); };
    const auto shown = [&] {
        QStringList cells;
        for (int row = 1; row < KoeffGrid()->RowCount(); ++row) {
            for (int col = 1; col < KoeffGrid()->ColCount(); ++col)
                cells.append(KoeffGrid()->Cell(col, row));
        }
        return cells.join('|');
    };
    Run(Line, RowX, 1);
    const QString results = shown();
    EXPECT_TRUE(results.contains(U("0,6")));
    EXPECT_FALSE(marked());
    EXPECT_TRUE(note->isHidden());

    // "Создать": the results stay, marked.
    Find<QAction>("N2")->trigger();
    EXPECT_TRUE(marked());
    EXPECT_EQ(shown(), results);
    TestSupport::SavePicture(form_->grab(), "stale_results");
    // Its undo brings back the table of the results.
    Find<QAction>("N39")->trigger();
    EXPECT_EQ(MainData::TabFun.size(), Line.size());
    EXPECT_FALSE(marked());
    // A paste.
    Platform::SetClipboardText(QStringLiteral("7\t8\n"));
    Find<QAction>("N37")->trigger();
    EXPECT_TRUE(marked());
    // An undo that changes the table to another than the run's.
    Run(Line, RowX, 1);
    EXPECT_FALSE(marked());
    Find<QAction>("N39")->trigger();  // the paste undone: 4 points, but not those of this run
    EXPECT_TRUE(marked());
    // An import.
    Run(Line, RowX, 1);
    GridEditor01::SetTableChanged(false);
    const QString path = TempPath(QStringLiteral("other.txt"));
    TestSupport::WriteBytes(path, "1\t1\n2\t4\n3\t9\n");
    Platform::Script::SetFormHook(
        [](QDialog& form) { form.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
    Platform::Script::QueueFileName(path);
    Find<QAction>("N35")->trigger();
    Platform::Script::SetFormHook({});
    EXPECT_EQ(MainData::TabFun.size(), 3u);
    EXPECT_TRUE(marked());
    // A change of method discards the results, and the note with them.
    Pick(Find<QComboBox>("CBoxAproxSelect"), RowExp);
    EXPECT_FALSE(marked());
}

// Ticking a band draws it at once with the last run's series; the residual legend gives s to
// three significant digits.
TEST_F(FitReportWindowTest, ATickedBandShowsAtOnceAndTheLegendGivesSShort) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Run(Line, RowX, 1);
    using TKind = GraphXYv02::TGraphXY::TDrawn::TKind;
    const auto bands = [] {
        return std::count_if(
            ShowGraph01::GraphFunc->Record().begin(), ShowGraph01::GraphFunc->Record().end(),
            [](const auto& drawn) { return drawn.Kind == TKind::Band; });
    };
    EXPECT_EQ(bands(), 0);
    Find<QAction>("ActConfidenceBand")->setChecked(true);
    EXPECT_EQ(bands(), 1);
    Find<QAction>("ActConfidenceBand")->setChecked(false);
    EXPECT_EQ(bands(), 1);  // unticking draws nothing

    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheetResid"));
    QStringList legend;
    for (const auto& entry : ShowGraph01::GraphResid->Legend()) legend.append(entry.Text);
    // s = sqrt(0,1) = 0,316227...
    EXPECT_TRUE(legend.contains(U("±2s, s = 0,316"))) << legend.join('|').toStdString();
}

// For docs/screenshots: a parabola through 30 scattered measurements with both bands on the
// series page, and its residual page.
TEST_F(FitReportWindowTest, PicturesOfTheBandsAndTheResidualPage) {
    if (TestSupport::ScreenshotFolder().isEmpty()) GTEST_SKIP() << "a picture only";
    std::vector<TPointXY> table;
    for (int i = 0; i < 30; ++i) {
        const double x = 0.5 * i;
        // A fixed scatter of about 1,5 around 2 + 1,2 x - 0,05 x^2.
        table.push_back({x, 2 + 1.2 * x - 0.05 * x * x + 1.5 * std::sin(7.3 * i + 0.4 * i * i)});
    }
    Find<QAction>("ActConfidenceBand")->setChecked(true);
    Find<QAction>("ActPredictionBand")->setChecked(true);
    Run(table, RowX, 2);
    Find<QPushButton>("BtnShowTFunc")->click();
    SavePageShown("TabSheetSeries", "series_bands");
    SavePageShown("TabSheetResid", "residuals_page");
}

// ---------------------------------------------------------------------------------------------
// Results for a report: the rounded grid, copying, derived quantities, the equation in the
// legend. The line's coefficients quote as 0,10 ± 0,26 and 0,60 ± 0,14.

TEST_F(FitReportWindowTest, TheGridShowsTheCoefficientsRoundedForAReport) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Run(Line, RowX, 1);
    auto* show = Find<QComboBox>("CBoxKoeffShow");
    ASSERT_EQ(show->count(), 2);
    EXPECT_EQ(show->itemText(1), U("для отчета"));
    Pick(show, 1);
    Platform::TStringGrid* grid = KoeffGrid();
    EXPECT_EQ(grid->Cell(1, 1), U("0,10"));
    EXPECT_EQ(grid->Cell(5, 1), U("0,26"));
    EXPECT_EQ(grid->Cell(1, 2), U("0,60"));
    EXPECT_EQ(grid->Cell(5, 2), U("0,14"));
    // A new run keeps the choice; full values come back with the other item.
    Run(Line, RowX, 1);
    EXPECT_EQ(grid->Cell(1, 2), U("0,60"));
    Pick(show, 0);
    EXPECT_NEAR(Number(grid->Cell(1, 2)), 0.6, 1e-14);
    EXPECT_NEAR(Number(grid->Cell(5, 2)), SeA1, 1e-14);
    EXPECT_GT(grid->Cell(5, 2).size(), 10);
}

TEST_F(FitReportWindowTest, ResultsCopyInFourForms) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Run(Line, RowX, 1);
    auto* menu = Find<QMenu>("MenuCopyResults");
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(Find<QToolButton>("BtnCopyResults")->menu(), menu);
    const auto copied = [&](const char* action) {
        Platform::SetClipboardText(QString());
        Find<QAction>(action)->trigger();
        return Platform::ClipboardText().split(QLatin1Char('\n'));
    };
    // Text: tab-separated at full precision with the regional comma.
    const QStringList text = copied("CopyResultsText");
    const QStringList a1 = text.at(2).split(QLatin1Char('\t'));
    ASSERT_EQ(a1.size(), 3);
    EXPECT_EQ(a1[0], U("A1"));
    EXPECT_NEAR(Number(a1[1]), 0.6, 1e-14);
    EXPECT_NEAR(Number(a1[2]), SeA1, 1e-14);
    const auto r2 = std::find_if(text.begin(), text.end(),
                                 [](const QString& line) { return line.startsWith(U("R²\t")); });
    ASSERT_NE(r2, text.end());
    EXPECT_NEAR(Number(r2->section(QLatin1Char('\t'), 1, 1)), 0.9, 1e-14);
    // CSV: "." and the shortest numbers, and the quoted form.
    const QStringList csv = copied("CopyResultsCsv");
    EXPECT_EQ(csv.at(0), U("name,value,standard_error,quoted\r"));
    EXPECT_TRUE(csv.at(2).startsWith(U("A1,0.6"))) << csv.at(2).toStdString();
    EXPECT_TRUE(csv.at(2).endsWith(U(",0.60 ± 0.14\r"))) << csv.at(2).toStdString();
    EXPECT_TRUE(copied("CopyResultsLatex").contains(U("$A_{1}$ & $0.60 \\pm 0.14$ \\\\")));
    EXPECT_TRUE(copied("CopyResultsMarkdown").contains(U("| A1 | 0.60 ± 0.14 |")));

    // Without a result nothing is copied.
    Pick(Find<QComboBox>("CBoxAproxSelect"), RowInverse);
    Platform::SetClipboardText(U("kept"));
    Find<QAction>("CopyResultsCsv")->trigger();
    EXPECT_EQ(Platform::ClipboardText(), U("kept"));
}

TEST_F(FitReportWindowTest, ADerivedQuantityGoesToTheJournalAndBadInputChangesNothing) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Run(Line, RowX, 1);
    const auto derive = [&](const QString& typed) {
        Platform::Script::SetFormHook([&](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("EdDerivedExpression"))->setText(typed);
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        mark_ = Report01::JournalLines().size();
        Find<QPushButton>("BtnDeriveQuantity")->click();
        Platform::Script::SetFormHook(nullptr);
        return NewLines();
    };
    // The zero of the line, -A0/A1 = -1/6 with SE^2 = 72,5/324 (worked by hand in
    // DerivedQuantity01Test from the covariance of the line).
    const QStringList block = derive(U("zero = -A0/A1"));
    EXPECT_TRUE(block.contains(U("ПРОИЗВОДНАЯ ВЕЛИЧИНА: zero = -A0/A1")));
    EXPECT_NEAR(Figure(block, U(" Значение zero")), -1.0 / 6.0, 1e-14);
    EXPECT_TRUE(block.contains(U(" Для отчета: zero = -0,17 ± 0,47")));
    EXPECT_EQ(block[block.size() - 2], U("ПРОИЗВОДНАЯ ВЕЛИЧИНА ВЫЧИСЛЕНА"));
    // An expression alone names itself.
    EXPECT_TRUE(derive(U("2*A1")).contains(U(" Для отчета: 2*A1 = 1,20 ± 0,28")));

    // Bad input: a warning that names the fault, nothing in the journal.
    const std::size_t shown = Platform::Script::Messages().size();
    EXPECT_TRUE(derive(U("A0 + A7")).isEmpty());
    ASSERT_EQ(Platform::Script::Messages().size(), shown + 1);
    EXPECT_EQ(Platform::Script::Messages().back().Kind, Platform::TMsgKind::Warning);
    EXPECT_TRUE(Platform::Script::Messages().back().Text.contains(U("A7")));
}

TEST_F(FitReportWindowTest, TheLegendGivesTheEquationWhenAsked) {
    AprroxCentr01::SetChosenRunOptions({LeastSquares01::TWeights::Equal, {}});
    Find<QAbstractButton>("ChBoxReportFunc")->setChecked(true);
    Find<QAbstractButton>("ChBoxEquationFunc")->setChecked(true);
    Run(Line, RowX, 1);
    const QString equation = U("Y = (0,10 ± 0,26) + (0,60 ± 0,14)·X");
    const auto& legend = ShowGraph01::GraphFunc->Legend();
    const auto series = std::find_if(legend.begin(), legend.end(), [](const auto& entry) {
        return entry.Text == U("МНК, X, n = 1");
    });
    ASSERT_NE(series, legend.end());
    EXPECT_EQ(series->Details, QStringList{equation});
    EXPECT_TRUE(ShowGraph01::GraphFunc->ReportLayout().Equation);

    // The saved figure writes it, and leaves it out once the choice is off.
    const auto savedText = [&] {
        const QString path = TempPath(QStringLiteral("figure.svg"));
        ShowGraph01::SaveGraphAs(u'F', path, GraphXYv02::TPictureFormat::Svg, 96);
        // The texts of the drawing, entities read; a text may come in runs of its fonts.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace()) {
                texts.append(xml.text().toString());
            }
        }
        return texts.join(QString());
    };
    EXPECT_TRUE(savedText().contains(equation));
    Find<QAbstractButton>("ChBoxEquationFunc")->setChecked(false);
    EXPECT_FALSE(savedText().contains(equation));
    EXPECT_TRUE(savedText().contains(U("МНК, X, n = 1")));
}

// For docs/screenshots: a figure for a report with the equation of a parabola in its legend.
TEST_F(FitReportWindowTest, PictureOfTheEquationInTheLegend) {
    if (TestSupport::ScreenshotFolder().isEmpty()) GTEST_SKIP() << "a picture only";
    std::vector<TPointXY> table;
    for (int i = 0; i < 12; ++i) {
        const double t = 0.1 * i;
        // A falling body: y = 1,2 + 0,8 t + 4,9 t^2 with a fixed scatter.
        table.push_back({t, 1.2 + 0.8 * t + 4.9 * t * t + 0.05 * std::sin(5.1 * i + 0.7 * i * i)});
    }
    Find<QAbstractButton>("ChBoxReportFunc")->setChecked(true);
    Find<QAbstractButton>("ChBoxEquationFunc")->setChecked(true);
    // Typed, as the page takes them.
    for (const auto& [box, text] : {std::pair{"EdTitleFunc", "Свободное падение"},
                                    {"EdXTitleFunc", "t, с"},
                                    {"EdYTitleFunc", "y, м"}}) {
        auto* edit = Find<QLineEdit>(box);
        edit->clear();
        TestSupport::Type(edit, U(text));
    }
    Run(table, RowX, 2);
    Find<QPushButton>("BtnShowTFunc")->click();
    SavePageShown("TabSheetSeries", "report_equation");
}

// For docs/screenshots: the window enlarged to 1270 x 990 with the series page of a run, and the
// residual page of small residuals under the Russian locale (the C library's decimal comma
// too), whose labels read as numbers.
TEST_F(FitReportWindowTest, PicturesOfAnEnlargedWindowAndTheResidualsUnderTheRussianLocale) {
    if (TestSupport::ScreenshotFolder().isEmpty()) GTEST_SKIP() << "a picture only";
    const TestSupport::TCommaCLocale comma;
    std::vector<TPointXY> table;
    for (int i = 0; i < 25; ++i) {
        const double x = 0.2 * i;
        table.push_back({x, 1.5 + 0.8 * x + 0.003 * std::sin(5.1 * i + 0.7 * i * i)});
    }
    Find<QAction>("ActConfidenceBand")->setChecked(true);
    Run(table, RowX, 1);
    Find<QPushButton>("BtnShowTFunc")->click();
    form_->resize(1270, 990);
    auto* pages = Find<QTabWidget>("PageControl1");
    pages->setCurrentWidget(Find<QWidget>("TabSheetSeries"));
    QTest::qWait(200);
    TestSupport::SavePicture(form_->grab(), "window_enlarged");
    form_->resize(800, 600);
    pages->setCurrentWidget(Find<QWidget>("TabSheetResid"));
    QTest::qWait(200);
    TestSupport::SavePicture(form_->grab(), "residuals_page_ru");
}

}  // namespace
