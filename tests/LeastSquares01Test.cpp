/*
 * Checks the least-squares fit from the normal equations to the finished coefficients, then the
 * basis values, powers and series sums. Fixture tests fit small tables by two routes: Run drives
 * the engine's steps one by one and is expected to leave journal and message boxes untouched,
 * while RunReported goes through AproxLeastSquares, which shows an empty table or an unsolvable
 * system in both. The fixture counts the journal lines present at the start, so a test sees only
 * its own. The basis and series tests run without the fixture.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "app/AproxWorkspace01.h"
#include "engine/LeastSquares01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "workspace/MainData.h"

using Common::TPointXY;
using LeastSquares01::AproxLeastSquares;
using LeastSquares01::BasisPower;
using LeastSquares01::BasisValue;
using LeastSquares01::CalcPolinom;
using LeastSquares01::CalcPolinomOver;
using LeastSquares01::CalcPolinomSelected;
using LeastSquares01::TAproxCB;
using Platform::Script::Messages;

namespace {

class LeastSquares01Test : public TestSupport::TScriptedTest {
protected:
    // The lines are counted last, after the journal is bound, so whatever was written up to then
    // is left out of NewJournalLines.
    void SetUp() override {
        TScriptedTest::SetUp();
        MainData::InitWorkspace();
        Report01::BindJournal(&journal_, &panel_);
        openingLines_ = Report01::JournalLines().size();
    }

    // The lines written since the journal was opened.
    QStringList NewJournalLines() const { return Report01::JournalLines().mid(openingLines_); }

    // A run as the program makes it: the index settled, the coefficients computed, and the
    // outcome taken into the block.
    static TAproxCB Run(std::int16_t funcType, const std::vector<TPointXY>& table, int rqExp) {
        // The block keeps only the address of the table, so the caller's vector must outlive any
        // use of PTabFun in the returned block.
        TAproxCB block;
        block.PTabFun = &table;
        // The request is narrowed to one byte: 255 is the largest that arrives unchanged, and 256
        // would turn into 0.
        block.RqExp = static_cast<std::uint8_t>(rqExp);
        // On a false result nothing is computed and the block is returned as SettleIndex left it.
        // Otherwise the fit uses NExp, the settled index, which can be lower than RqExp.
        if (LeastSquares01::SettleIndex(block)) {
            LeastSquares01::TakeOutcome(
                LeastSquares01::ComputeLeastSquares(funcType, table, block.NExp, nullptr), block);
        }
        return block;
    }

    // The same run through the workspace's operation, which reports fatal errors itself.
    static TAproxCB RunReported(std::int16_t funcType, const std::vector<TPointXY>& table,
                                int rqExp) {
        TAproxCB block;
        block.PTabFun = &table;
        block.RqExp = static_cast<std::uint8_t>(rqExp);
        AproxLeastSquares(funcType, block);
        return block;
    }

    // Report01 gets the addresses of both widgets in SetUp, so they are members and live through
    // the whole test body.
    QPlainTextEdit journal_;
    QLabel panel_;
    qsizetype openingLines_ = 0;
};

std::vector<TPointXY> Table(const std::vector<double>& xs, double (*f)(double)) {
    std::vector<TPointXY> table;
    for (double x : xs) table.push_back({x, f(x)});
    return table;
}

// Each value is computed from the start, so rounding does not add up along the range. Range(1, 1,
// 21) gives 1 to 21; a count of 0 gives an empty list.
std::vector<double> Range(double from, double step, int count) {
    std::vector<double> xs;
    for (int i = 0; i < count; ++i) xs.push_back(from + step * i);
    return xs;
}

}  // namespace

// With the end points at half weight the normal equations are [2 4; 4 9] c = [8; 18], which gives
// c = (0, 2).
TEST_F(LeastSquares01Test, FitsTheExactLine) {
    const std::vector<TPointXY> table = {{1, 2}, {2, 4}, {3, 6}};
    const TAproxCB block = Run(1, table, 1);
    EXPECT_EQ(block.ErrorKind, 0);
    EXPECT_EQ(block.StatusCode, 0);
    EXPECT_TRUE(block.MsgText.isEmpty());
    EXPECT_EQ(block.NExp, 1);
    ASSERT_EQ(block.Coeffs.size(), 2u);
    EXPECT_NEAR(block.Coeffs[0], 0.0, 1e-14);
    EXPECT_NEAR(block.Coeffs[1], 2.0, 1e-14);
    EXPECT_TRUE(NewJournalLines().isEmpty());
    EXPECT_TRUE(Messages().empty());
}

// Every Y is a whole number, at most 4288306 at x = 21, so the table is exact in double and any
// deviation comes from the fit.
TEST_F(LeastSquares01Test, FitsAQuintic) {
    const std::vector<TPointXY> table = Table(Range(1, 1, 21), [](double x) {
        return 1 + x + x * x + x * x * x + x * x * x * x + x * x * x * x * x;
    });
    const TAproxCB block = Run(1, table, 5);
    ASSERT_EQ(block.ErrorKind, 0);
    ASSERT_EQ(block.Coeffs.size(), 6u);
    // The solver rounds the row that moves down in a row exchange to double; on this badly
    // conditioned normal matrix that bounds the coefficients to about 1.2e-7 relative (A0 is
    // the worst; with that row kept in extended precision all of them would be within 4e-10).
    for (int k = 0; k <= 5; ++k) EXPECT_NEAR(block.Coeffs[k], 1.0, 5e-7) << k;
}

TEST_F(LeastSquares01Test, EndPointsWeighHalf) {
    // Index 0 fits the weighted mean: (0/2 + 0 + 3/2) / (1/2 + 1 + 1/2).
    const std::vector<TPointXY> table = {{0, 0}, {1, 0}, {2, 3}};
    const TAproxCB block = Run(1, table, 0);
    ASSERT_EQ(block.Coeffs.size(), 1u);
    EXPECT_EQ(block.Coeffs[0], 0.75);
}

TEST_F(LeastSquares01Test, TheWeightsChoiceReachesTheNormalEquations) {
    // (0, 0), (1, 0), (2, 3). Weights 1/2, 1, 1/2: [2 2; 2 3] c = [1.5; 3], c = (-0.75, 1.5).
    // Equal weights: [3 3; 3 5] c = [3; 6], c = (-0.5, 1.5). Index 0: the weighted mean.
    const std::vector<TPointXY> table = {{0, 0}, {1, 0}, {2, 3}};
    struct TCase {
        LeastSquares01::TWeights Weights;
        int Index;
        std::vector<double> Coeffs;
    } const cases[] = {
        {LeastSquares01::TWeights::HalfAtEnds, 1, {-0.75, 1.5}},
        {LeastSquares01::TWeights::Equal, 1, {-0.5, 1.5}},
        {LeastSquares01::TWeights::HalfAtEnds, 0, {0.75}},
        {LeastSquares01::TWeights::Equal, 0, {1}},
    };
    for (const TCase& c : cases) {
        // The engine is called directly because Run has no parameter for the weights.
        const LeastSquares01::TLeastSquaresOutcome outcome = LeastSquares01::ComputeLeastSquares(
            1, table, static_cast<std::uint8_t>(c.Index), nullptr, c.Weights);
        ASSERT_TRUE(outcome.Solvable);
        ASSERT_EQ(outcome.Coeffs.size(), c.Coeffs.size());
        for (std::size_t k = 0; k < c.Coeffs.size(); ++k) {
            EXPECT_NEAR(outcome.Coeffs[k], c.Coeffs[k], 1e-15) << static_cast<int>(c.Weights);
        }
    }
}

// The point is first and last at once, yet its weight is halved only once, to 1/2 and not 1/4. The
// system is 0.5 c = 3.625, with the right-hand side in the column after the last unknown, and c is
// 7.25 again.
TEST_F(LeastSquares01Test, OnePointGivesItsYWithHalfWeightOnBothSides) {
    const std::vector<TPointXY> table = {{3, 7.25}};
    const TAproxCB block = Run(1, table, 0);
    ASSERT_EQ(block.ErrorKind, 0);
    ASSERT_EQ(block.Coeffs.size(), 1u);
    EXPECT_EQ(block.Coeffs[0], 7.25);
    Gauss01::TEquationsSet set;
    LeastSquares01::BuildNormalSystem(1, table, 0, set, nullptr);
    EXPECT_EQ(set.Matrix[1][1], 0.5L);
    EXPECT_EQ(set.Matrix[1][2], 3.625L);
}

// Two limits apply, points - 1 and 20. Four points with a request of 5 give index 3 and status 1;
// thirty points with 25 give 20 and status 2; 21 points with 20 meet both limits exactly, so the
// status stays 0 without a text.
TEST_F(LeastSquares01Test, LowersTheIndexWithAWarningTextAndRunsOn) {
    struct TCase {
        int Points;
        int RqExp;
        int NExp;
        int StatusCode;
        const char* Text;
    } const cases[] = {
        {4, 5, 3, 1, "Число точек в TabFun, требует понизить RqExp до значения: 3"},
        {1, 3, 0, 1, "Число точек в TabFun, требует понизить RqExp до значения: 0"},
        {30, 25, 20, 2, "Запрос RqExp понижен до максимально возможного значения: 20"},
        {30, 255, 20, 2, "Запрос RqExp понижен до максимально возможного значения: 20"},
        {21, 20, 20, 0, ""},
    };
    for (const auto& c : cases) {
        // The points spread evenly over -1 to 1, four of them 2/3 apart. A single point gets step
        // 0, which avoids a division by zero.
        const std::vector<TPointXY> table =
            Table(Range(-1, c.Points > 1 ? 2.0 / (c.Points - 1) : 0.0, c.Points),
                  [](double x) { return std::cos(3 * x); });
        const TAproxCB block = Run(1, table, c.RqExp);
        EXPECT_EQ(block.ErrorKind, 0) << c.Text;
        EXPECT_EQ(block.NExp, c.NExp) << c.Text;
        EXPECT_EQ(block.StatusCode, c.StatusCode) << c.Text;
        EXPECT_EQ(block.MsgText, QString::fromUtf8(c.Text));
        EXPECT_EQ(block.Coeffs.size(), static_cast<std::size_t>(c.NExp + 1)) << c.Text;
    }
    // Warnings stay in the block: no journal line, no box.
    EXPECT_TRUE(NewJournalLines().isEmpty());
    EXPECT_TRUE(Messages().empty());
}

// A missing table gives ErrorKind 1 and is recorded in the block alone. An empty one gives
// ErrorKind 2 and, through AproxLeastSquares, also one journal line and one error box. Coeffs is
// empty in both cases.
TEST_F(LeastSquares01Test, MissingOrEmptyTableStopsTheRun) {
    TAproxCB noTable;
    noTable.RqExp = 2;
    AproxLeastSquares(1, noTable);
    EXPECT_EQ(noTable.ErrorKind, 1);
    EXPECT_EQ(noTable.StatusCode, 128);
    EXPECT_EQ(noTable.MsgText, QStringLiteral("Аварийное завершение. Пустой указатель на TabFun"));
    EXPECT_TRUE(noTable.Coeffs.empty());
    EXPECT_TRUE(NewJournalLines().isEmpty());
    EXPECT_TRUE(Messages().empty());

    const std::vector<TPointXY> empty;
    EXPECT_EQ(Run(1, empty, 2).ErrorKind, 2);
    // Still empty after Run, so the one line found below comes from RunReported.
    EXPECT_TRUE(NewJournalLines().isEmpty());
    const TAproxCB block = RunReported(1, empty, 2);
    const QString text = QStringLiteral("Аварийное завершение. TabFun содержит менее одной точки");
    EXPECT_EQ(block.ErrorKind, 2);
    EXPECT_EQ(block.StatusCode, 129);
    EXPECT_EQ(block.MsgText, text);
    EXPECT_TRUE(block.Coeffs.empty());
    EXPECT_EQ(NewJournalLines(), QStringList{text});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(Messages()[0].Text, text);
}

// Both points share X = 2, so the normal matrix is [1 2; 2 4]. Its second row is twice the first
// and the determinant is 1 * 4 - 2 * 2 = 0, so no single line is determined.
TEST_F(LeastSquares01Test, EqualXMakeTheSystemUnsolvable) {
    const std::vector<TPointXY> table = {{2, 1}, {2, 3}};
    EXPECT_EQ(Run(1, table, 1).ErrorKind, 3);
    EXPECT_TRUE(Messages().empty());
    const TAproxCB block = RunReported(1, table, 1);
    const QString text = QStringLiteral(
        " Критерий метода наименьших квадратов невыполним, так как\r\n"
        " характер исходных данных и вид функций аппроксимирующего\r\n"
        " ряда плохо совместимы. Выполнение апроксимации отменено.");
    EXPECT_EQ(block.ErrorKind, 3);
    EXPECT_EQ(block.StatusCode, 130);
    EXPECT_EQ(block.MsgText, text);
    // Unlike the empty table, an unsolvable system leaves zeros, one for each of the NExp + 1
    // coefficients.
    EXPECT_EQ(block.Coeffs, (std::vector<double>{0.0, 0.0}));
    // The journal gets the text split at its line breaks into three lines, while the message box
    // gets it whole.
    EXPECT_EQ(
        NewJournalLines(),
        (QStringList{QStringLiteral(" Критерий метода наименьших квадратов невыполним, так как"),
                     QStringLiteral(" характер исходных данных и вид функций аппроксимирующего"),
                     QStringLiteral(" ряда плохо совместимы. Выполнение апроксимации отменено.")}));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(Messages()[0].Text, text);
}

TEST_F(LeastSquares01Test, NormalEntriesBeyondTheDoubleRangeMakeTheSystemUnsolvable) {
    // Squares of X around 1e160 are clamped to 1e300; the matrix then holds entries of about
    // 1e600, which no double can take.
    const std::vector<TPointXY> table = {{1e160, 1}, {2e160, 2}, {3e160, 3}};
    // Declared outside the macro, which runs its statement in a scope of its own, because the
    // block is checked afterwards.
    TAproxCB block;
    ASSERT_NO_THROW(block = Run(1, table, 2));
    EXPECT_EQ(block.ErrorKind, 3);
    EXPECT_EQ(block.Coeffs, (std::vector<double>{0.0, 0.0, 0.0}));
    // The workspace's operation shows it in its error box.
    ASSERT_NO_THROW(RunReported(1, table, 2));
    EXPECT_EQ(Messages().size(), 1u);
}

// Type 2 gives +1e300 close to zero on either side, so -1e-301 does not turn negative. Type 3 is
// held to 1e300 at 1000 but drops to 0 at 12000. Type 4 gives ln(1e-300), about -690.78, at 0 and
// at -1, where no logarithm exists. Types 0, 5 and 101 give 0.
TEST(LeastSquares01Basis, ValuesKeepTheirGuards) {
    struct TCase {
        std::int16_t FuncType;
        double X;
        double Value;
    } const cases[] = {
        {1, -3.5, -3.5},
        {2, 4, 0.25},
        {2, 0, 1e300},
        {2, -1e-301, 1e300},
        {3, 0, 1},
        {3, 1000, 1e300},
        {3, 12000, 0},
        {3, -12000, 0},
        {4, 1, 0},
        {4, 0.5, std::log(0.5)},
        {4, 0, -690.7755278982137},
        {4, -1, -690.7755278982137},
        {0, 2, 0},
        {5, 2, 0},
        {101, 2, 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(BasisValue(c.FuncType, c.X), c.Value) << c.FuncType << " at " << c.X;
    }
}

// Power 0 gives 1 even for V = 0. Large results stop at 1e300 and keep the sign of the true power,
// so an odd power of a negative value stops at -1e300. Results smaller than 1e-300 become 0, as
// 1e-200 squared does, while 1e-300 itself is kept.
TEST(LeastSquares01Basis, PowersAreClampedToTheGuards) {
    struct TCase {
        int N;
        double V;
        double Power;
    } const cases[] = {
        {0, 0, 1},
        {0, 1e300, 1},
        {1, -2, -2},
        {3, 1.5, 3.375},
        {2, 1e300, 1e300},  // the basis value of 1/X at X = 0, squared
        {2, -1e300, 1e300},
        {3, -1e300, -1e300},
        {20, 1e300, 1e300},     // beyond the extended range
        {255, -1e300, -1e300},  // beyond the extended range, odd
        {2, 1e-200, 0},
        {1, 1e-301, 0},
        {1, 1e-300, 1e-300},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(BasisPower(static_cast<std::uint8_t>(c.N), c.V), c.Power) << c.V << "^" << c.N;
    }
}

TEST(LeastSquares01Series, EvaluatesAllOrTheTickedTerms) {
    MainData::InitWorkspace();
    const std::vector<double> coeffs = {1, 2, 3};
    EXPECT_EQ(CalcPolinom(1, coeffs, 2), 17.0);
    EXPECT_EQ(CalcPolinom(2, coeffs, 2), 1 + 2 * 0.5 + 3 * 0.25);
    EXPECT_EQ(CalcPolinom(1, {}, 2), 0.0);

    // The selection applies only when it fits the coefficients and ticks something.
    const std::vector<std::vector<bool>> unusable = {{}, {false, false, false}, {true, true}};
    // An empty selection, one without ticks and one with two entries for three coefficients all
    // fall back to the full sum, 1 + 2 * 2 + 3 * 4 = 17.
    for (const auto& selection : unusable) {
        EXPECT_EQ(CalcPolinomOver(selection, 1, coeffs, 2), 17.0) << selection.size();
    }
    EXPECT_EQ(CalcPolinomOver({true, false, true}, 1, coeffs, 2), 1.0 + 12.0);
    EXPECT_EQ(CalcPolinomOver({false, true, false}, 1, coeffs, 2), 4.0);
    // The window's form takes the ticks of the basis list, and only when asked to.
    MainData::BasisSelection = {true, false, true};
    EXPECT_EQ(CalcPolinomSelected(false, 1, coeffs, 2), 17.0);
    EXPECT_EQ(CalcPolinomSelected(true, 1, coeffs, 2), 1.0 + 12.0);
    // The ticks were set in the shared workspace, which is initialised again so that later tests
    // do not start from them.
    MainData::InitWorkspace();
}

// Both factors are within the guards, but 1e300 * 1e10 = 1e310 exceeds the largest double, about
// 1.8e308. The sum ends in a fault and not in an infinite value, with or without a selection.
TEST(LeastSquares01Series, ASumBeyondTheDoubleRangeIsAFault) {
    MainData::InitWorkspace();
    const std::vector<double> coeffs = {0, 1e300};
    EXPECT_THROW(CalcPolinom(1, coeffs, 1e10), Platform::EPlatformFault);
    EXPECT_THROW(CalcPolinomOver({false, true}, 1, coeffs, 1e10), Platform::EPlatformFault);
    // The same series stays finite where it fits.
    EXPECT_EQ(CalcPolinom(1, coeffs, 1e-10), 1e290);
    MainData::InitWorkspace();
}
