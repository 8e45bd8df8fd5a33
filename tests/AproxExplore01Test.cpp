// An exploration on plain data: what bounds its indices or refuses it, how a tolerance is read,
// and its journal block for a table worked by hand.

#include <cmath>
#include <optional>
#include <vector>

#include "TestSupport.h"
#include "engine/AproxExplore01.h"

namespace {

using AproxExplore01::TPreparationStep;
using Common::TPointXY;
using TestSupport::U;

using namespace TestSupport::MethodRows;

std::vector<TPointXY> Line(const std::vector<double>& xs) {
    std::vector<TPointXY> table;
    for (const double x : xs) table.push_back({x, 2 * x + 1});
    return table;
}

AproxExplore01::TExploreRequest Request(const std::vector<TPointXY>& table, int row,
                                        std::int32_t maxIndex = 20) {
    AproxExplore01::TExploreRequest request;
    request.Table = table;
    request.Method = *AproxMethods01::MethodAt(row);
    request.MaxIndex = maxIndex;
    return request;
}

class AproxExplore01Test : public TestSupport::TScriptedTest {};

TEST_F(AproxExplore01Test, TheDomainBoundsTheIndicesOrRefusesAsARunWould) {
    std::vector<double> toThirty;
    for (int i = 0; i <= 6; ++i) toThirty.push_back(5.0 * i);
    // 21 points whose X nearest to 0 is 1e-10, at point 20: (1/|X|)^n passes 1e150 from n = 16.
    std::vector<double> nearZero;
    for (int i = -20; i <= -1; ++i) nearZero.push_back(i);
    nearZero.push_back(-1e-10);
    const std::vector<TPointXY> thirty = Line(toThirty);
    const std::vector<TPointXY> beyond = Line({0, 50, 150});
    const std::vector<TPointXY> acrossZero = Line({-1, 0.5, 1});
    const std::vector<TPointXY> fromZero = Line({0, 1, 2, 3});

    struct TCase {
        const char* Name;
        AproxExplore01::TExploreRequest Request;
        TPreparationStep Step;
        int MaxIndex;
        QString Text;  // the box's text, or the note on the bound
    } const cases[] = {
        {"X on 5 points", Request(Line({1, 2, 3, 4, 5}), RowX), TPreparationStep::Ready, 4, {}},
        {"X up to index 2", Request(Line({1, 2, 3, 4, 5}), RowX, 2), TPreparationStep::Ready, 2,
         {}},
        {"Exp(X) up to X = 30: 3 * 30 <= 100 < 4 * 30",
         Request(thirty, RowExp),
         TPreparationStep::Ready,
         3,
         U("Индексы выше 3 не подбираются: n * X ( X = 30 ) не должно превышать 100.")},
        {"Exp(X) up to X = 150: no index", Request(beyond, RowExp), TPreparationStep::Refused, -1,
         AproxRun01::ExpRangeRefusal(beyond, 1)},
        {"1/X near 0",
         Request(Line(nearZero), RowInverse),
         TPreparationStep::Ready,
         15,
         U("Индексы выше 15 не подбираются: значение X в точке ( № = 20 ) слишком приближается "
           "к нулю.")},
        {"1/X across 0", Request(acrossZero, RowInverse), TPreparationStep::Refused, -1,
         AproxRun01::InverseDomainRefusal(acrossZero, 1)},
        {"Ln(X) from 0", Request(fromZero, RowLn), TPreparationStep::Refused, -1,
         AproxRun01::LnDomainRefusal(fromZero)},
        {"Fourier on 9 points up to 5", Request(Line({1, 2, 3, 4, 5, 6, 7, 8, 9}), RowFourier, 5),
         TPreparationStep::Ready, 4, {}},
        {"Fourier up to 0", Request(Line({1, 2, 3}), RowFourier, 0), TPreparationStep::Silent, -1,
         {}},
        {"2 points", Request(Line({1, 2}), RowX), TPreparationStep::Silent, -1, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const AproxExplore01::TPreparation preparation = AproxExplore01::Prepare(c.Request);
        EXPECT_EQ(preparation.Step, c.Step);
        EXPECT_EQ(preparation.MaxIndex, c.MaxIndex);
        EXPECT_EQ(c.Step == TPreparationStep::Ready ? preparation.BoundNote : preparation.BoxText,
                  c.Text);
    }
    // The refusals' texts are those of a run: the domain texts, not empty.
    EXPECT_TRUE(AproxRun01::InverseDomainRefusal(acrossZero, 1).contains(U("1 / Х")));

    AproxExplore01::TExploreRequest unsorted = Request(Line({2, 1, 3}), RowX);
    unsorted.Unsorted = true;
    const AproxExplore01::TPreparation refused = AproxExplore01::Prepare(unsorted);
    EXPECT_EQ(refused.Step, TPreparationStep::Unsorted);
    EXPECT_EQ(refused.BoxText, AproxRun01::SortText);
}

TEST_F(AproxExplore01Test, AToleranceIsANumberNotBelowZeroOrNothing) {
    struct TCase {
        const char* Text;
        bool Read;
        std::optional<double> Tolerance;
    } const cases[] = {
        {"", true, std::nullopt},     {"  ", true, std::nullopt}, {"1e-9", true, 1e-9},
        {"1,5E-3", true, 1.5e-3},     {"1.5e-3", true, 1.5e-3},   {" 2 ", true, 2.0},
        {"0", true, 0.0},             {"-0", true, 0.0},          {"-1", false, 7.0},
        {"1e-3x", false, 7.0},        {"abc", false, 7.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        std::optional<double> tolerance = 7.0;
        EXPECT_EQ(AproxExplore01::ReadTolerance(U(c.Text), tolerance), c.Read);
        EXPECT_EQ(tolerance, c.Tolerance);
        if (tolerance) {
            EXPECT_FALSE(std::signbit(*tolerance));
        }
    }
}

// y = x at x = -1.5, -0.5, 0.5, 1.5 with the weights 1/2, 1, 1, 1/2, worked by hand (X symmetric
// about 0, so that the normal equations of the line are diagonal and solved exactly).
// Index 0: the weighted mean 0; residuals -1.5, -0.5, 0.5, 1.5; RSS = TSS = 2.75; RMS =
// sqrt(2.75 / 4); R2 = 0, so adjusted R2 = 0; AIC = 4 ln(0.6875) + 2; BIC = 4 ln(0.6875) + ln 4;
// the hat values w/3 (1/6 at the ends, 1/3 inside) leave -1.8, -0.75, 0.75, 1.8 out, so the
// leave-one-out RMS is sqrt(4.365 / 4). Index 1 is the line itself: no residual, adjusted R2 = 1,
// no AIC and BIC, and the least BIC of all.
TEST_F(AproxExplore01Test, TheJournalBlockOfATableWorkedByHand) {
    const std::vector<TPointXY> table = {{-1.5, -1.5}, {-0.5, -0.5}, {0.5, 0.5}, {1.5, 1.5}};
    const AproxExplore01::TExploreRequest request = Request(table, RowX, 1);
    const AproxExplore01::TPreparation preparation = AproxExplore01::Prepare(request);
    ASSERT_EQ(preparation.Step, TPreparationStep::Ready);
    const AproxExplore01::TExplored explored =
        AproxExplore01::Explore(request, preparation, nullptr);
    const QStringList head = {
        QStringLiteral(" "),
        U("ПОДБОР ИНДЕКСА РЯДА. МЕТОД НАИМЕНЬШИХ КВАДРАТОВ"),
        U(" ВИД ФУНКЦИЙ РЯДА :  Un = An * ( X ^ n )"),
        U(" Точек: N = 4. Индексы: n = 0 ... 1."),
        U(" Веса точек: первая и последняя 1/2, остальные 1. Решение: система нормальных уравнений."),
        U(" n  Макс. |ошибка|  СКО               R2 испр.  AIC                BIC                 "
          "СКО LOO           Цифр"),
        U(" 0  1,5             0,82915619758885  0         0,501226202234357  -0,112479436645752  "
          "1,04462912078881  15"),
        U(" 1  0               0                 1         —                  —                   "
          "0                 15"),
    };

    const IndexExplorer01::TSuggestion byBic = IndexExplorer01::Suggest(explored.Exploration, {});
    const QStringList expectedByBic = head + QStringList{
        U(" Допустимая погрешность: не задана"), U(" Предлагаемый индекс: n = 1 ( наименьший BIC )"),
        U("ПОДБОР ИНДЕКСА ЗАВЕРШЕН")};
    EXPECT_EQ(Common::JournalTexts(AproxExplore01::JournalLines(explored, {}, byBic)),
              expectedByBic);

    const IndexExplorer01::TSuggestion within = IndexExplorer01::Suggest(explored.Exploration, 2.0);
    const Common::TJournalLines lines = AproxExplore01::JournalLines(explored, 2.0, within);
    const QStringList expectedWithin =
        head + QStringList{U(" Допустимая погрешность: 2"),
                           U(" Предлагаемый индекс: n = 0 ( наименьший индекс с погрешностью не "
                             "более 2 )"),
                           U("ПОДБОР ИНДЕКСА ЗАВЕРШЕН")};
    EXPECT_EQ(Common::JournalTexts(lines), expectedWithin);
    EXPECT_EQ(lines.front().Kind, Common::TJournalLineKind::Head);
    EXPECT_EQ(lines.back().Kind, Common::TJournalLineKind::End);
}

}  // namespace
