// Points left out of the fit without being deleted: a run with points left out (by hand or by
// the X range of the fit) gives bit for bit what the same run gives on the table without them,
// through the window and the batch mode; the report and the JSON list the points left out; the
// marks follow the points through the table's edits and their undo; a click on a plot toggles
// the point under it.

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <bit>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Batch01.h"
#include "common/NumberText.h"
#include "engine/AproxRun01.h"
#include "app/AprroxCentr01.h"
#include "engine/FitPoints01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"
#include "platform/StringGrid.h"
#include "plot/GraphXYv02.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using FitPoints01::TFitRange;
using TestSupport::Dateless;
using TestSupport::U;

using namespace TestSupport::MethodRows;

using TestSupport::SameBits;

// Twelve measured points, X from 0,5 to 6, with an outlier at X = 3.
std::vector<TPointXY> Measured() {
    std::vector<TPointXY> table;
    for (int i = 0; i < 12; ++i) {
        const double x = 0.5 * (i + 1);
        table.push_back({x, 1.0 + 0.8 * x - 0.05 * x * x + 0.03 * std::sin(7.0 * x)});
    }
    table[5].Y += 4.0;
    return table;
}

// The points of the table that stay in the fit.
std::vector<TPointXY> Kept(const std::vector<TPointXY>& table, const std::set<int>& excluded,
                           const TFitRange& range) {
    std::vector<TPointXY> kept;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!excluded.contains(static_cast<int>(i)) && range.Holds(table[i].X))
            kept.push_back(table[i]);
    }
    return kept;
}

// The lines without the list of the points left out (its heading, its column titles and one
// line per point).
QStringList WithoutExcludedList(const QStringList& lines) {
    QStringList kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(FitPoints01::ExcludedHead)) {
            i += 1;
            while (i + 1 < lines.size() && lines[i + 1].startsWith(QLatin1Char(' ')) &&
                   lines[i + 1].contains(QLatin1Char('\t')))
                ++i;
            continue;
        }
        kept.append(lines[i]);
    }
    return kept;
}

struct TProgramRun {
    int Status = -1;
    QByteArray Out;
    QString Errors;
};

TProgramRun RunProgram(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TABLIX_PROGRAM), arguments);
    EXPECT_TRUE(program.waitForStarted(30000));
    program.closeWriteChannel();
    EXPECT_TRUE(program.waitForFinished(120000));
    return {program.exitCode(), program.readAllStandardOutput(),
            QString::fromUtf8(program.readAllStandardError())};
}

QJsonObject JsonOf(const TProgramRun& run) {
    return QJsonDocument::fromJson(run.Out.split('\n').value(0)).object();
}

class FitPointsTest : public TestSupport::TWindowTest {
protected:
    void TearDown() override {
        AprroxCentr01::SetChosenRunOptions({});
        TWindowTest::TearDown();
    }

    // The table with its points left out and its range, as the window holds them.
    static void SetFit(const std::vector<TPointXY>& table, const std::set<int>& excluded,
                       const TFitRange& range) {
        SetTable(table);
        MainData::TabFunExcluded.assign(table.size(), 0);
        for (const int i : excluded) MainData::TabFunExcluded[static_cast<std::size_t>(i)] = 1;
        MainData::FitRange = range;
        GridEditor01::ShowFitRange();
        GridEditor01::TabFunToGrid();
    }

    // What a run shows: its journal lines and the numbers it left in the workspace.
    struct TShown {
        QStringList Journal;
        std::vector<double> Numbers;
    };
    TShown Run(int row, int index, LeastSquares01::TWeights weights) {
        AprroxCentr01::SetChosenRunOptions({weights, AproxAccuracy01::TSolution::NormalEquations});
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(row);
        Q_EMIT methods->activated(row);
        Find<QLineEdit>("EdAproxMaxInd")->setText(QString::number(index));
        const qsizetype mark = Report01::JournalLines().size();
        Find<QPushButton>("BtnRunAprox")->click();
        TShown shown{Dateless(Report01::JournalLines().mid(mark)), {}};
        for (const double c : MainData::PowerCoeffs) shown.Numbers.push_back(c);
        if (row == RowFourier) {
            shown.Numbers.clear();
            for (const Common::TFourierTerm& t : MainData::FourierCoeffs)
                shown.Numbers.insert(shown.Numbers.end(), {t.An, t.Bn, t.Cn, t.Pn});
            shown.Numbers.push_back(MainData::FourierPeriod);
        }
        const MainData::TAproxStat& s = MainData::AproxStat;
        shown.Numbers.insert(shown.Numbers.end(), {s.MaxAbsError, s.MinAbsError, s.TabFunArea,
                                                   s.AproxArea, s.ErrorArea, s.RelativError});
        return shown;
    }

    QString Write(const QString& name, const std::vector<TPointXY>& table) const {
        QStringList lines;
        for (const TPointXY& p : table)
            lines << QString::number(p.X, 'g', 17) + QLatin1Char(' ') +
                         QString::number(p.Y, 'g', 17);
        const QString path = TempPath(name);
        TestSupport::WriteBytes(path, lines.join(QLatin1Char('\n')).toUtf8() + '\n');
        return path;
    }

    Platform::TStringGrid* Grid() const { return Find<Platform::TStringGrid>("SGEditor1"); }
};

// ---------------------------------------------------------------------------------------------
// The rule: bit for bit the run on the table without the points

struct TRuleCase {
    const char* Name;
    int Row;
    const char* Method;
    int Index;
    bool Equal;  // equal weights, else ½ at the ends
    std::set<int> Excluded;
    TFitRange Range;
    const char* Exclude;    // --exclude
    const char* RangeText;  // --range
};

const TRuleCase RuleCases[] = {
    {"X, first point, ½ at the ends", RowX, "x", 3, false, {0}, {}, "0", nullptr},
    {"X, last point, equal weights", RowX, "x", 3, true, {11}, {}, "11", nullptr},
    {"1/X, the outlier in the middle", RowInverse, "1/x", 2, false, {5}, {}, "5", nullptr},
    {"Exp(X), two in the middle, equal", RowExp, "exp", 2, true, {4, 5}, {}, "4-5", nullptr},
    {"Ln(X), both ends", RowLn, "ln", 2, false, {0, 11}, {}, "0,11", nullptr},
    {"Fourier, the outlier", RowFourier, "fourier", 3, false, {5}, {}, "5", nullptr},
    {"Fourier, the first point: the period shrinks", RowFourier, "fourier", 2, false, {0}, {},
     "0", nullptr},
    {"X, range open at the right", RowX, "x", 2, true, {}, {1.25, std::nullopt}, nullptr, "1.25:"},
    {"Fourier, range open at the left", RowFourier, "fourier", 2, false, {}, {std::nullopt, 4.5},
     nullptr, ":4,5"},
    {"X, range and a point", RowX, "x", 2, false, {5}, {1.0, 5.0}, "5", "1:5"},
};

TEST_F(FitPointsTest, ARunWithPointsLeftOutIsTheRunOnTheTableWithoutThem) {
    const std::vector<TPointXY> table = Measured();
    for (const TRuleCase& c : RuleCases) {
        SCOPED_TRACE(c.Name);
        const auto weights = c.Equal ? LeastSquares01::TWeights::Equal
                                     : LeastSquares01::TWeights::HalfAtEnds;
        const std::vector<TPointXY> kept = Kept(table, c.Excluded, c.Range);

        // The window.
        SetFit(table, c.Excluded, c.Range);
        const TShown left = Run(c.Row, c.Index, weights);
        ASSERT_TRUE(left.Journal.contains(U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА")));
        const int out = static_cast<int>(table.size() - kept.size());
        EXPECT_TRUE(left.Journal.contains(FitPoints01::ExcludedHead + U(" (точек: ") +
                                          QString::number(out) + U("):")));
        SetFit(kept, {}, {});
        const TShown without = Run(c.Row, c.Index, weights);
        EXPECT_EQ(WithoutExcludedList(left.Journal), without.Journal);
        ASSERT_EQ(left.Numbers.size(), without.Numbers.size());
        for (std::size_t k = 0; k < left.Numbers.size(); ++k)
            EXPECT_TRUE(SameBits(left.Numbers[k], without.Numbers[k])) << k;

        // The batch mode.
        const QString full = Write("full.txt", table);
        const QString reduced = Write("kept.txt", kept);
        QStringList options{"--run", c.Method, QString::number(c.Index), "--format", "json",
                            "--weights", c.Equal ? "equal" : "ends"};
        if (c.Exclude) options << "--exclude" << c.Exclude;
        if (c.RangeText) options << QStringLiteral("--range=") + QLatin1String(c.RangeText);
        const TProgramRun batchLeft = RunProgram(options + QStringList{full});
        ASSERT_EQ(batchLeft.Status, 0) << batchLeft.Errors.toStdString();
        options.resize(7);
        const TProgramRun batchWithout = RunProgram(options + QStringList{reduced});
        QJsonObject a = JsonOf(batchLeft);
        QJsonObject b = JsonOf(batchWithout);
        EXPECT_EQ(a["points"].toInt(), static_cast<int>(kept.size()));
        EXPECT_EQ(a["table_points"].toInt(), static_cast<int>(table.size()));
        EXPECT_EQ(a["excluded"].toArray().size(), out);
        EXPECT_EQ(b["table_points"].toInt(), static_cast<int>(kept.size()));
        // The journal from the run's head on: the reading of the files differs.
        const auto fromRun = [&](const QJsonObject& json) {
            QStringList lines;
            for (const QJsonValue& line : json["journal"].toArray()) lines << line.toString();
            const QString head = AproxRun01::HeadText(*AproxMethods01::MethodAt(c.Row));
            return WithoutExcludedList(lines.mid(lines.indexOf(head)));
        };
        EXPECT_EQ(fromRun(a), fromRun(b));
        for (const char* key : {"file", "journal", "excluded", "table_points"}) {
            a.remove(QLatin1String(key));
            b.remove(QLatin1String(key));
        }
        // Every number of the JSON reads back to the same double.
        EXPECT_EQ(a, b);
        // And the window's own numbers.
        const QJsonArray coefficients = a["coefficients"].toArray();
        if (c.Row != RowFourier) {
            for (qsizetype k = 0; k < coefficients.size(); ++k)
                EXPECT_TRUE(SameBits(coefficients[k].toDouble(), without.Numbers[k])) << k;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The list of the points left out

// A line y = x through five points and one far off it: left out, the fit is exact and the point
// lies 7 above it.
const std::vector<TPointXY> Straight = {{0, 0}, {1, 1}, {2, 2}, {3, 10}, {4, 4}, {5, 5}};

TEST_F(FitPointsTest, TheReportAndTheJsonListThePointsLeftOut) {
    SetFit(Straight, {3}, {});
    const TShown shown = Run(RowX, 1, LeastSquares01::TWeights::Equal);
    const qsizetype at = shown.Journal.indexOf(U("Исключены из расчета (точек: 1):"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(shown.Journal[at + 1], U(" №\tX\tY\tY - F(X)"));
    QStringList cells = shown.Journal[at + 2].split(QLatin1Char('\t'));
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0], U(" 3"));
    EXPECT_EQ(cells[1], U("3"));
    EXPECT_EQ(cells[2], U("10"));
    EXPECT_NEAR(cells[3].replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 7.0, 1e-12);
    // N counts the points in the fit, and the list stands in the report's block.
    EXPECT_TRUE(std::any_of(shown.Journal.begin(), shown.Journal.end(), [](const QString& line) {
        return line.startsWith(U(" Число точек N = 5,"));
    }));
    EXPECT_LT(at, shown.Journal.indexOf(U("ПОКАЗАТЕЛИ ПОДГОНКИ РАССЧИТАНЫ")));

    const QString path = Write("straight.txt", Straight);
    const QJsonObject json = JsonOf(RunProgram(
        {"--run", "x", "1", "--weights", "equal", "--format", "json", "--exclude", "3", path}));
    EXPECT_EQ(json["points"].toInt(), 5);
    EXPECT_EQ(json["table_points"].toInt(), 6);
    const QJsonArray excluded = json["excluded"].toArray();
    ASSERT_EQ(excluded.size(), 1);
    const QJsonObject point = excluded[0].toObject();
    EXPECT_EQ(point["point"].toInt(), 3);
    EXPECT_EQ(point["x"].toDouble(), 3.0);
    EXPECT_EQ(point["y"].toDouble(), 10.0);
    EXPECT_NEAR(point["residual"].toDouble(), 7.0, 1e-12);

    // With --sort the numbers are those of the file, as the grid shows it when loaded.
    const std::vector<TPointXY> reversed(Straight.rbegin(), Straight.rend());
    const QJsonObject sorted = JsonOf(RunProgram({"--run", "x", "1", "--format", "json", "--sort",
                                                  "--exclude", "2",
                                                  Write("reversed.txt", reversed)}));
    EXPECT_EQ(sorted["excluded"][0]["point"].toInt(), 2);
    EXPECT_EQ(sorted["excluded"][0]["y"].toDouble(), 10.0);
    // No point left out: an empty list.
    const QJsonObject all = JsonOf(RunProgram({"--run", "x", "1", "--format", "json", path}));
    EXPECT_TRUE(all["excluded"].toArray().isEmpty());
    EXPECT_EQ(all["points"].toInt(), 6);
}

TEST_F(FitPointsTest, TheExplorerWorksOnThePointsInTheFit) {
    SetFit(Straight, {3}, {});
    auto* methods = Find<QComboBox>("CBoxAproxSelect");
    methods->setCurrentIndex(RowX);
    Q_EMIT methods->activated(RowX);
    const std::optional<AproxExplore01::TExplored> explored = AprroxCentr01::ExploreIndices();
    ASSERT_TRUE(explored.has_value());
    EXPECT_EQ(explored->Points, 5u);
    // Without the outlier the line is exact.
    const IndexExplorer01::TRow& line = explored->Exploration.Rows.at(1);
    ASSERT_TRUE(line.Fitted());
    EXPECT_LT(line.LargestError, 1e-12);
}

TEST_F(FitPointsTest, BadListsAndRangesAreRefused) {
    const QString path = Write("straight.txt", Straight);
    struct TBad {
        QStringList Options;
        int Status;
        const char* Named;  // what the message names
    };
    const TBad cases[] = {
        {{"--exclude", "a"}, 64, "--exclude"},
        {{"--exclude", "1-"}, 64, "1-"},
        {{"--exclude", "3-1"}, 64, "3-1"},
        {{"--exclude", "1,,2"}, 64, "1,,2"},
        {{"--exclude", "-1"}, 64, ""},
        {{"--range", "1"}, 64, "A:B"},
        {{"--range", "a:2"}, 64, "a:2"},
        {{"--range", "3:1"}, 64, "3:1"},
        {{"--exclude", "6"}, 1, "6"},
        {{"--exclude", "2-9"}, 1, "9"},
        {{"--exclude", "0-3"}, 1, "3"},
        {{"--range", "4:"}, 1, "2"},
        {{"--exclude", "0", "--range", ":2"}, 1, "2"},
    };
    for (const TBad& c : cases) {
        SCOPED_TRACE(c.Options.join(' ').toStdString());
        const TProgramRun run = RunProgram(QStringList{"--run", "x", "1"} + c.Options +
                                           QStringList{path});
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_TRUE(run.Errors.contains(QLatin1String(c.Named))) << run.Errors.toStdString();
        EXPECT_TRUE(run.Out.isEmpty() || c.Status == 1);
    }
    // The explorer takes them too.
    const TProgramRun explored =
        RunProgram({"--explore", "x", "--max", "2", "--format", "json", "--exclude", "3", path});
    EXPECT_EQ(JsonOf(explored)["points"].toInt(), 5);
    EXPECT_EQ(JsonOf(explored)["table_points"].toInt(), 6);
}

TEST_F(FitPointsTest, FewerThanThreePointsInTheFitRefuseTheRun) {
    SetFit(Straight, {0, 1, 2, 3}, {});
    const qsizetype mark = Report01::JournalLines().size();
    Find<QPushButton>("BtnRunAprox")->click();
    EXPECT_EQ(Report01::JournalLines().size(), mark);
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_TRUE(Platform::Script::Messages()[0].Text.contains(U("осталось точек: 2")));
}

// ---------------------------------------------------------------------------------------------
// The grid, the commands and the history

TEST_F(FitPointsTest, TheCommandsMarkTheRowsAndEachChangeIsOneStep) {
    SetFit(Straight, {}, {});
    Platform::TStringGrid* grid = Grid();
    grid->SelectRows(2, 3);  // points 1 and 2
    Find<QAction>("ExcludePoints")->trigger();
    EXPECT_EQ(MainData::LeftOutMarks(), (std::vector<char>{0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(grid->Cell(0, 2), U("1") + GridEditor01::ExcludedMark);
    EXPECT_EQ(grid->Cell(0, 4), U("3"));
    EXPECT_TRUE(grid->RowGreyed(3));
    EXPECT_FALSE(grid->RowGreyed(4));
    // Excluding them again changes nothing and records nothing.
    const int steps = GridEditor01::TableHistory()->count();
    Find<QAction>("ExcludePoints")->trigger();
    EXPECT_EQ(GridEditor01::TableHistory()->count(), steps);

    grid->SetCurrentCell(1, 3);  // point 2
    Find<QAction>("IncludePoints")->trigger();
    EXPECT_EQ(MainData::LeftOutMarks(), (std::vector<char>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(grid->Cell(0, 3), U("2"));

    // The range greys the rows outside it with their own mark.
    auto* from = Find<QLineEdit>("EdFitFrom");
    from->setText(QStringLiteral("3,5"));
    Q_EMIT from->editingFinished();
    EXPECT_EQ(MainData::FitRange, (TFitRange{3.5, std::nullopt}));
    EXPECT_EQ(MainData::LeftOutMarks(), (std::vector<char>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(grid->Cell(0, 1), U("0") + GridEditor01::OutOfRangeMark);
    // A point typed into the range, and back out by undo.
    grid->TypeIntoCell(1, 1, QStringLiteral("4"), true);
    EXPECT_EQ(grid->Cell(0, 1), U("0"));
    EXPECT_FALSE(grid->RowGreyed(1));
    GridEditor01::UndoTableChange();
    EXPECT_EQ(grid->Cell(0, 1), U("0") + GridEditor01::OutOfRangeMark);
    // A side that is no number is refused and shown as it was.
    Find<QLineEdit>("EdFitTo")->setText(QStringLiteral("x"));
    Q_EMIT Find<QLineEdit>("EdFitTo")->editingFinished();
    EXPECT_EQ(Find<QLineEdit>("EdFitTo")->text(), QString());
    EXPECT_EQ(Platform::Script::Messages().size(), 1u);

    // Back step by step, and forward again.
    const std::vector<std::vector<char>> states = {
        {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0}};
    for (int k = 2; k >= 0; --k) {
        GridEditor01::UndoTableChange();
        EXPECT_EQ(MainData::LeftOutMarks(), states[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_EQ(from->text(), QString());
    EXPECT_EQ(grid->Cell(0, 2), U("1"));
    for (int k = 1; k <= 3; ++k) {
        GridEditor01::RedoTableChange();
        EXPECT_EQ(MainData::LeftOutMarks(), states[static_cast<std::size_t>(k)]) << k;
    }
    EXPECT_EQ(from->text(), QStringLiteral("3,5"));
}

TEST_F(FitPointsTest, TheMarksFollowThePointsThroughTheTablesEdits) {
    // Points 1 (X 5) and 3 (X 2) left out of an unsorted table.
    SetFit({{0, 0}, {5, 5}, {1, 1}, {2, 2}, {4, 4}}, {1, 3}, {});
    const auto marks = [] { return MainData::LeftOutMarks(); };
    using M = std::vector<char>;

    Find<QAction>("N15")->trigger();  // sort: X 0 1 2 4 5
    EXPECT_EQ(marks(), (M{0, 0, 1, 0, 1}));
    Grid()->SetCurrentCell(1, 3);  // point 2 (X 2, left out)
    Find<QAction>("N14")->trigger();  // its copy comes in as included
    EXPECT_EQ(marks(), (M{0, 0, 1, 0, 0, 1}));
    Grid()->SetCurrentCell(1, 3);
    Find<QAction>("N17")->trigger();  // delete it
    EXPECT_EQ(marks(), (M{0, 0, 0, 0, 1}));
    Find<QAction>("N9")->trigger();  // a point at the beginning
    EXPECT_EQ(marks(), (M{0, 0, 0, 0, 0, 1}));
    Grid()->SelectRows(2, 3);
    Find<QAction>("N17")->trigger();  // two deleted at once
    EXPECT_EQ(marks(), (M{0, 0, 0, 1}));

    const std::vector<M> back = {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 1},
                                 {0, 0, 1, 0, 1}, {0, 1, 0, 1, 0}};
    for (const M& expected : back) {
        GridEditor01::UndoTableChange();
        EXPECT_EQ(marks(), expected);
    }
    for (auto it = back.rbegin() + 1; it != back.rend(); ++it) {
        GridEditor01::RedoTableChange();
        EXPECT_EQ(marks(), *it);
    }
    GridEditor01::RedoTableChange();
    EXPECT_EQ(marks(), (M{0, 0, 0, 1}));
    // Pasted points come in as included, after the current point.
    Platform::SetClipboardText(QStringLiteral("7\t7\n8\t8\n"));
    GridEditor01::PasteTabFunPoints(1);
    EXPECT_EQ(marks(), (M{0, 0, 0, 0, 0, 1}));
    GridEditor01::UndoTableChange();
    EXPECT_EQ(marks(), (M{0, 0, 0, 1}));

    // A new table takes every point in; its undo brings the marks back.
    GridEditor01::SetTableChanged(false);
    Find<QAction>("N2")->trigger();
    EXPECT_TRUE(MainData::TabFunExcluded.empty());
    GridEditor01::UndoTableChange();
    EXPECT_EQ(marks(), (M{0, 0, 0, 1}));
}

// ---------------------------------------------------------------------------------------------
// The plots

// The rings of the points left out, on a table coloured blue.
constexpr Common::TColor Blue = 0x00FF0000;
std::vector<double> RingsX(const GraphXYv02::TGraphXY& plot) {
    std::vector<double> xs;
    for (const auto& d : plot.Record()) {
        if (d.Kind == GraphXYv02::TGraphXY::TDrawn::TKind::Point && d.Color == Blue &&
            d.Fill == 0x00FFFFFF)
            xs.push_back(d.X1);
    }
    return xs;
}

TEST_F(FitPointsTest, AClickOnAPlotTogglesThePointUnderIt) {
    SetFit(Straight, {}, {});
    MainData::TabFunColor = Blue;
    Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    Find<QAction>("N22")->trigger();
    GraphXYv02::TGraphXY& plot = *ShowGraph01::GraphFunc;
    ASSERT_TRUE(plot.IsScaled());
    QWidget* image = plot.Image.data();
    const auto pixel = [&](int i) {
        return QPoint(plot.XToPixel(Straight[i].X), plot.YToPixel(Straight[i].Y));
    };

    QTest::mouseClick(image, Qt::LeftButton, {}, pixel(3) + QPoint(2, -1));
    EXPECT_EQ(MainData::LeftOutMarks(), (std::vector<char>{0, 0, 0, 1, 0, 0}));
    // The page is drawn again with the point hollow: a ring in the table's colour on white.
    EXPECT_EQ(RingsX(plot), std::vector<double>{3.0});
    QTest::mouseClick(image, Qt::LeftButton, {}, pixel(3));
    EXPECT_TRUE(std::ranges::all_of(MainData::LeftOutMarks(), [](char m) { return m == 0; }));
    // Far from every point: nothing.
    QTest::mouseClick(image, Qt::LeftButton, {}, (pixel(0) + pixel(1)) / 2 + QPoint(0, 30));
    EXPECT_TRUE(std::ranges::all_of(MainData::LeftOutMarks(), [](char m) { return m == 0; }));

    // A rectangle dragged with Shift toggles points 1 and 2 as one step.
    const QPoint a = pixel(1) + QPoint(-4, 4);
    const QPoint b = pixel(2) + QPoint(4, -4);
    QTest::mousePress(image, Qt::LeftButton, Qt::ShiftModifier, a);
    QMouseEvent move(QEvent::MouseMove, b, image->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(image, &move);
    QTest::mouseRelease(image, Qt::LeftButton, Qt::ShiftModifier, b);
    EXPECT_EQ(MainData::LeftOutMarks(), (std::vector<char>{0, 1, 1, 0, 0, 0}));
    GridEditor01::UndoTableChange();
    EXPECT_TRUE(std::ranges::all_of(MainData::LeftOutMarks(), [](char m) { return m == 0; }));

    // On the residual page, after a run, the residual of the point is under the click.
    SetFit(Straight, {3}, {});
    Run(RowX, 1, LeastSquares01::TWeights::Equal);
    Find<QTabWidget>("PageControl1")->setCurrentIndex(4);
    ShowGraph01::DrawPendingResiduals();
    GraphXYv02::TGraphXY& resid = *ShowGraph01::GraphResid;
    ASSERT_TRUE(resid.IsScaled());
    const QPoint at(resid.XToPixel(3.0), resid.YToPixel(10.0 - 3.0));
    QTest::mouseClick(resid.Image.data(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(std::ranges::all_of(MainData::LeftOutMarks(), [](char m) { return m == 0; }));
}

TEST_F(FitPointsTest, TheSeriesPageShowsThePointsLeftOutAndTheRange) {
    SetFit(Measured(), {5}, {1.25, 5.0});
    MainData::TabFunColor = Blue;
    Run(RowX, 2, LeastSquares01::TWeights::HalfAtEnds);
    Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    ShowGraph01::ClearFuncGraph();
    Find<QAction>("N22")->trigger();
    AprroxCentr01::PlotAproxSeries(AproxRun01::CurveSamples, 1, 1);
    const GraphXYv02::TGraphXY& plot = *ShowGraph01::GraphFunc;
    // Points 0 and 1 (X 0,5 and 1) below the range, 5 by hand, 10 and 11 (X 5,5 and 6) above.
    EXPECT_EQ(RingsX(plot), (std::vector<double>{0.5, 1.0, 3.0, 5.5, 6.0}));
    // The ends of the range: thin vertical lines.
    int lines = 0;
    for (const auto& d : plot.Record()) {
        if (d.Kind != GraphXYv02::TGraphXY::TDrawn::TKind::Curve || d.Count != 2) continue;
        const auto& p = plot.RecordPoints();
        if (p[d.First].X == p[d.First + 1].X && (p[d.First].X == 1.25 || p[d.First].X == 5.0))
            ++lines;
    }
    EXPECT_EQ(lines, 2);
    const auto& legend = plot.Legend();
    EXPECT_TRUE(std::any_of(legend.begin(), legend.end(), [](const auto& entry) {
        return entry.Text == ShowGraph01::LeftOutLegend;
    }));
    // The curve still covers the table's X range.
    EXPECT_EQ(MainData::AproxFun.empty(), false);
    TestSupport::SavePicture(form_->grab(), "fit_points_series");
    Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    TestSupport::SavePicture(form_->grab(), "fit_points_editor");
}

}  // namespace
