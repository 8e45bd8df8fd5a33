// The error statistics of a series: errors, areas, relative error, the journal block and the
// relative-error text, computed and shown as a run computes and shows them; and the operations
// on the workspace's last series.

#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "app/AproxWorkspace01.h"
#include "app/AprroxCentr01.h"
#include "engine/AproxStatistics01.h"
#include "engine/LeastSquares01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "workspace/MainData.h"

using AproxStatistics01::CalcAproxValue;
using AproxStatistics01::CalcSeriesArea;
using AproxStatistics01::CalcStatistics;
using AproxStatistics01::TStatisticsOutcome;
using Common::TPointXY;

namespace {

using TestSupport::U;

class AproxStatisticsTest : public TestSupport::TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        MainData::InitWorkspace();
        Report01::BindJournal(&journal_, &panel_);
        AprroxCentr01::BindAproxControls(nullptr, nullptr, nullptr, nullptr, &relativeError_,
                                         nullptr);
        opening_ = Report01::JournalLines().size();
    }
    void TearDown() override {
        AprroxCentr01::BindAproxControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        TScriptedTest::TearDown();
    }

    // A least-squares result of the given type and coefficients, as a run leaves it.
    static void SetPowerSeries(std::int16_t funcType, std::vector<double> coeffs) {
        MainData::PowerCoeffs = std::move(coeffs);
        MainData::LastMethodKind = 1;
        MainData::LastFuncType = funcType;
    }

    QStringList NewJournalLines() const { return Report01::JournalLines().mid(opening_); }

    // The statistics of a power series of X against the table, as a run computes them.
    static TStatisticsOutcome Statistics(const std::vector<TPointXY>& table,
                                         std::vector<double> coeffs) {
        return AproxStatistics01::ComputeStatistics(
            table, [coeffs](double x) { return LeastSquares01::CalcPolinom(1, coeffs, x); },
            nullptr, nullptr, 1);
    }

    // Shown as the window shows a run's statistics: their block in the journal, the values in
    // the workspace and the relative error on the page.
    static void Show(const TStatisticsOutcome& outcome) {
        Report01::AddJournalLines(
            AproxStatistics01::StatisticsLines(outcome.Stat, outcome.RelativErrorKnown));
        AproxStatistics01::KeepStatistics(outcome);
        AprroxCentr01::ShowRelativeError();
    }

    QPlainTextEdit journal_;
    QLabel panel_;
    QLabel relativeError_;
    qsizetype opening_ = 0;
};

struct TStatCase {
    const char* Name;
    std::vector<TPointXY> Table;
    std::vector<double> Coeffs;  // a power series of X
    MainData::TAproxStat Expected;
};

TEST_F(AproxStatisticsTest, ErrorsAndAreas) {
    const TStatCase cases[] = {
        // F = 1 + 2X through every point; the widths 1 and 2 weigh the table's trapezoids,
        // while the series area is taken on 12 equal steps.
        {"exact fit, uneven points", {{0, 1}, {1, 3}, {3, 7}}, {1, 2}, {0, 0, 12, 12, 0, 0}},
        // Errors -1, 1, -1 cancel inside each trapezoid.
        {"errors -1, 1, -1", {{0, 4}, {1, 6}, {2, 4}}, {5}, {1, -1, 10, 10, 0, 0}},
        // The smallest error stays 0 when every error is positive, the largest when negative.
        {"all errors positive", {{0, 1}, {1, 2}, {2, 3}}, {0}, {3, 0, 4, 0, 4, 100}},
        {"all errors negative", {{0, -1}, {1, -2}, {2, -3}}, {0}, {0, -3, 4, 0, 4, 100}},
        // Parts of the table below the axis add to the areas.
        {"table crossing the axis", {{0, 2}, {1, 2}, {2, -2}, {3, -2}}, {0}, {2, -2, 4, 0, 4, 100}},
    };
    for (const TStatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStatisticsOutcome outcome = Statistics(c.Table, c.Coeffs);
        const MainData::TAproxStat& stat = outcome.Stat;
        EXPECT_EQ(stat.MaxAbsError, c.Expected.MaxAbsError);
        EXPECT_EQ(stat.MinAbsError, c.Expected.MinAbsError);
        EXPECT_EQ(stat.TabFunArea, c.Expected.TabFunArea);
        EXPECT_DOUBLE_EQ(stat.AproxArea, c.Expected.AproxArea);
        EXPECT_EQ(stat.ErrorArea, c.Expected.ErrorArea);
        EXPECT_EQ(stat.RelativError, c.Expected.RelativError);
        ASSERT_EQ(outcome.AproxFun.size(), c.Table.size());
        ASSERT_EQ(outcome.ErrorFun.size(), c.Table.size());
        for (std::size_t i = 0; i < c.Table.size(); ++i) {
            const double f = LeastSquares01::CalcPolinom(1, c.Coeffs, c.Table[i].X);
            EXPECT_EQ(outcome.AproxFun[i].X, c.Table[i].X);
            EXPECT_EQ(outcome.AproxFun[i].Y, f);
            EXPECT_EQ(outcome.ErrorFun[i].X, c.Table[i].X);
            EXPECT_EQ(outcome.ErrorFun[i].Y, c.Table[i].Y - f);
        }
    }
}

TEST_F(AproxStatisticsTest, TheBlockHasElevenLinesAndTheTextTwoLeadingBlanks) {
    Show(Statistics({{0, 4}, {1, 6}, {2, 4.5}}, {5}));
    const QStringList expected = {
        U("СТАТИСТИКА:"),
        U(" 1. Максимум абсолютной ошибки аппроксимации: 1"),
        U(" 2. Минимум  абсолютной ошибки аппроксимации: -1"),
        U(" 3.1. Абсолютная площадь под исходной табл.функцией: 10,25"),
        U(" 3.2  Абсолютная площадь под аппроксимирующим рядом: 10"),
        U(" 3.3. Абсолютная площадь под функцией ошибок: 0,25"),
        U(" 4. Относительная (по площади) ошибка в процентах: 2,4390243902439"),
        U("ПРИМЕЧАНИЕ:"),
        U(" Чем больше расходятся значения  п.п. 3.1 и 3.2, тем менее пригоден использованный вид "
          "ряда."),
        U("ВЫВОДЫ:"),
        U(" [ Текст, вводимый Вами с клавиатуры ... ]"),
    };
    EXPECT_EQ(NewJournalLines(), expected);
    // Lines 4 to 6 are notices: the panel shows the last of them.
    EXPECT_EQ(panel_.text(), U("  3.3. Абсолютная площадь под функцией ошибок: 0,25"));
    EXPECT_EQ(relativeError_.text(), U("  2,4390243902439"));
}

TEST_F(AproxStatisticsTest, WithoutAreaUnderTheTableTheRelativeErrorIsUndefined) {
    // A first run leaves a relative error of 100 per cent.
    const std::vector<TPointXY> withArea = {{0, 1}, {1, 2}, {2, 3}};
    Show(Statistics(withArea, {0}));
    ASSERT_EQ(MainData::AproxStat.RelativError, 100);

    // The two trapezoids of this table are each 0; the previous 100 must not come back.
    struct TCase {
        const char* Name;
        std::vector<TPointXY> Table;
    };
    const TCase cases[] = {
        {"trapezoids of zero height", {{0, 1}, {1, -1}, {2, 1}}},
        {"all Y zero", {{0, 0}, {1, 0}, {2, 0}}},
        {"all X equal", {{1, 1}, {1, 2}, {1, 3}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const qsizetype before = Report01::JournalLines().size();
        const TStatisticsOutcome outcome = Statistics(c.Table, {0});
        EXPECT_FALSE(outcome.RelativErrorKnown);
        Show(outcome);
        EXPECT_EQ(MainData::AproxStat.TabFunArea, 0);
        EXPECT_EQ(MainData::AproxStat.RelativError, 0);
        EXPECT_FALSE(AproxStatistics01::RelativErrorDefined());
        const QStringList lines = Report01::JournalLines().mid(before);
        ASSERT_EQ(lines.size(), 11);
        EXPECT_EQ(lines[6], U(" 4. Относительная (по площади) ошибка в процентах: не определена, "
                              "так как площадь под исходной табл.функцией равна 0"));
        EXPECT_EQ(relativeError_.text(), U("  не определена"));
    }

    // The next run with an area reports its value again.
    Show(Statistics(withArea, {0}));
    EXPECT_TRUE(AproxStatistics01::RelativErrorDefined());
    EXPECT_EQ(relativeError_.text(), "  100");
}

TEST_F(AproxStatisticsTest, OnlyTheLastRunIsDescribed) {
    MainData::TabFun = {{0, 1}, {1, 2}, {2, 3}};
    SetPowerSeries(1, {0});
    MainData::AproxStat.MaxAbsError = 42;
    for (auto [kind, type] : {std::pair{2, 101}, std::pair{1, 2}, std::pair{-1, -1}}) {
        CalcStatistics(static_cast<std::int16_t>(kind), static_cast<std::int16_t>(type));
    }
    EXPECT_EQ(MainData::AproxStat.MaxAbsError, 42);
    EXPECT_TRUE(MainData::AproxFun.empty());
    EXPECT_TRUE(NewJournalLines().isEmpty());

    MainData::LastMethodKind = -1;
    MainData::LastFuncType = -1;
    EXPECT_EQ(CalcSeriesArea(12, 1, 1), 0);
}

TEST_F(AproxStatisticsTest, SeriesValueOfEachMethod) {
    MainData::PowerCoeffs = {1, 2};
    MainData::FourierCoeffs = {{0, 3, 3, 0}};
    MainData::FourierPeriod = 2;
    EXPECT_EQ(CalcAproxValue(1, 1, 2), 5);
    EXPECT_EQ(CalcAproxValue(1, 2, 2), 2);
    EXPECT_EQ(CalcAproxValue(2, 101, 7), 3);
    EXPECT_EQ(CalcAproxValue(2, 1, 7), 0);
    EXPECT_EQ(CalcAproxValue(3, 1, 7), 0);
}

TEST_F(AproxStatisticsTest, SeriesAreaOfLargeTablesUsesFourStepsPerPoint) {
    // The trapezoid sum of X^2 over [0, b] with N steps exceeds b^3/3 by b^3/(6 N^2), which
    // tells the step count. 16384 points need 65536 steps, 20000 points 80000: neither fits
    // 16 bits.
    for (int points : {16384, 20000}) {
        SCOPED_TRACE(points);
        std::vector<TPointXY> table;
        for (int i = 0; i < points; ++i) table.push_back({double(i), 1.0});
        const TStatisticsOutcome outcome = Statistics(table, {0, 0, 1});
        const double b = points - 1;
        const double steps = 4.0 * points;
        const double expected = b * b * b / 3 + b * b * b / (6 * steps * steps);
        EXPECT_NEAR(outcome.Stat.AproxArea, expected, expected * 2e-10);
        EXPECT_EQ(outcome.Stat.TabFunArea, b);
    }
}

TEST_F(AproxStatisticsTest, OverflowRaisesAFaultAndStoresNothing) {
    struct TCase {
        const char* Name;
        std::vector<TPointXY> Table;
        std::vector<double> Coeffs;
    };
    const TCase cases[] = {
        {"area under the table", {{0, 1.5e308}, {1, 1.5e308}, {2, 1.5e308}}, {0}},
        {"error at a point", {{0, 1e308}, {1, 1e308}, {2, 1e308}}, {-1e308}},
        {"area under the error", {{0, 0}, {1e300, 0}, {2e300, 0}}, {1e10}},
        {"relative error", {{0, 1e-300}, {1, 1e-300}, {2, 1e-300}}, {1e10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MainData::TabFun = c.Table;
        SetPowerSeries(1, c.Coeffs);
        MainData::AproxStat = {1, 2, 3, 4, 5, 6};
        MainData::AproxFun = {{7, 7}};
        MainData::ErrorFun = {{8, 8}};
        relativeError_.setText("  6");
        EXPECT_THROW(CalcStatistics(1, 1), Platform::EPlatformFault);
        EXPECT_EQ(MainData::AproxStat.AproxArea, 4);
        EXPECT_EQ(MainData::AproxStat.RelativError, 6);
        EXPECT_EQ(MainData::AproxFun.size(), 1u);
        EXPECT_EQ(MainData::ErrorFun.size(), 1u);
        EXPECT_EQ(relativeError_.text(), "  6");
        EXPECT_TRUE(NewJournalLines().isEmpty());
    }
}

}  // namespace
