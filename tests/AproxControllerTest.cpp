// The command "Аппроксимировать" in a whole main window: its refusals, the index lowering, the
// domain checks, the published results of both methods, the change of method, the refresh of
// the series curve, faults and the busy cursor.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/Main.h"
#include "common/NumberText.h"
#include "app/AprroxCentr01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

using Common::TPointXY;
using Platform::TMsgKind;
using Platform::Script::Messages;

namespace {

using TestSupport::U;

// Method rows of the list.
constexpr int RowPowerX = 0;
// The rows stand in the order of the method list. A run of RowPowerX leaves LastFuncType at 1 and
// a run of RowLn leaves it at 4, while RowFourier gives 101, so the row is not the function type.
constexpr int RowInverse = 1;
constexpr int RowExp = 2;
constexpr int RowLn = 3;
constexpr int RowFourier = 4;

// The journal keeps a head on one line however long it is, so the tests compare it with a single
// entry, the third of a run's block. The two heads differ only in the method's name.
const char* const LeastSquaresHead =
    "АППРОКСИМАЦИЯ. МЕТОД НАИМЕНЬШИХ КВАДРАТОВ. РЯД ВИДА:  F ( X ) = U0 ( X ) + U1 ( X ) + ... + "
    "Un ( X )";
const char* const FourierHead =
    "АППРОКСИМАЦИЯ. МЕТОД ФУРЬЕ. РЯД ВИДА:  F ( X ) = U0 ( X ) + U1 ( X ) + ... + Un ( X )";
// A run that reaches its end writes one of these two texts as the last but one line of its block,
// just before the closing " ****  " line. The status panel shows the same text with a space in
// front.
const char* const SuccessText = "АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА";
const char* const FailureText = "АППРОКСИМАЦИЯ ЗАВЕРШЕНА С ОШИБКАМИ";

// The box texts are compared whole, with their leading space, their \r\n breaks and their
// spelling, so a change of a single character in the program's text has to be repeated here.
const char* const LeastSquaresLowered =
    " Запрошенный индекс ряда понижен в связи с\r\n ограничениями метода или недостатком "
    "точек\r\n в исходной табличной функции.";
const char* const FourierLowered =
    " Запрошенный индекс ряда понижен до уровня\r\n интерполяции (см. теорему Котельникова).\r\n"
    " Чтобы повысить индекс добавьте точки\r\n в исходную табличную функциию.";
const char* const InverseDomain =
    " Область определения табличной функции содерхит значение\r\n Х = 0, что абсолютно "
    "недопустимо для функций вида 1 / Х\r\n Заказанная аппроксимация является невыполнимой.";
const char* const LnDomain =
    " Область определения табличной функции содерхит значение\r\n Х = 0, что абсолютно "
    "недопустимо для функций вида Ln ( Х )\r\n Заказанная аппроксимация является невыполнимой.";

// The point number counts from 0. In a table of 20 points with one more appended, the box names
// the appended one as point 20.
QString ClosenessText(int point) {
    return U(" Значение X в точке ( № = ") + QString::number(point) +
           U(" ) слишком приближается к нулю\r\n Для выполнения аппроксимации необходимо либо\r\n"
             " понизить индекс ряда, либо удалить эту точку.");
}

// X comes as text because the box shows it with a decimal comma: for a last X of 5.5 the caller
// passes "5,5". The number n is the index as requested, not a lowered one.
QString ExpRangeText(const char* x, int n) {
    return U(" Слишком большие значения аргумента табличной функции ( X = ") + U(x) +
           U(" ) \r\n или значение максимального индекса ряда ( n = ") + QString::number(n) +
           U(" )\r\n Необходимо понизить индекс до ограничения ( n * X < 100 )");
}

// Points at the given X, Y = 1, 2, 3, ...
std::vector<TPointXY> AtX(std::vector<double> xs) {
    std::vector<TPointXY> table;
    // The Y values differ from point to point, so after a sort they tell which point went where;
    // with equal Y a sort that moved X alone would go unnoticed.
    double y = 1;
    for (double x : xs) table.push_back({x, y++});
    return table;
}

// count points X = from, from + step, ...
std::vector<TPointXY> Evenly(int count, double from = 0, double step = 1) {
    std::vector<double> xs;
    // X is computed from the start by a multiplication, not by repeated addition, so the rounding
    // errors of a step such as 0.1 do not pile up along the table.
    for (int i = 0; i < count; ++i) xs.push_back(from + step * i);
    return AtX(xs);
}

// Drives the main window through its own widgets and reads the outcome where the program leaves
// it: in the widgets, the journal, MainData and the plots. Widgets are looked up by object name at
// each call, so renaming one in the window breaks these tests.
class AproxControllerTest : public TestSupport::TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        // Several tests check that a command leaves the cursor at Default. Setting it here keeps a
        // cursor left by earlier code from deciding their result.
        Platform::SetScreenCursor(Platform::TCursorKind::Default);
    }

    QComboBox* MethodList() const { return Find<QComboBox>("CBoxAproxSelect"); }
    QLineEdit* IndexBox() const { return Find<QLineEdit>("EdAproxMaxInd"); }
    Platform::TStringGrid* KoeffGrid() const {
        return Find<Platform::TStringGrid>("SG01AproxKoeff");
    }
    QTreeWidget* BasisList() const { return Find<QTreeWidget>("LViewBasis"); }
    QString TermText() const { return Find<Platform::TStaticText>("STxtTermSeries")->text(); }
    QString RelativeText() const { return Find<Platform::TStaticText>("STxtRelativError")->text(); }
    QString StatusText() const { return Find<QLabel>("StatusPanel2")->text(); }

    // The user picks a row of the method list.
    void ChooseMethod(int row) const {
        // Qt emits activated only when a user picks a row, not for setCurrentIndex, so the signal
        // is sent by hand. It goes out even when the row was already current, as it does for a
        // real user; a bare setCurrentIndex in a test therefore stands for a list that changed
        // without the user's choice.
        MethodList()->setCurrentIndex(row);
        Q_EMIT MethodList()->activated(row);
    }
    void SetIndex(const QString& text) const { IndexBox()->setText(text); }
    void PressRun() const { Find<QPushButton>("BtnRunAprox")->click(); }

    // Sets the table, the method and the index, and presses the button.
    void Run(const std::vector<TPointXY>& table, int row, const QString& index) {
        // The mark is set last, right before the press, so that NewLines holds what the command
        // wrote and nothing the preparation may have written. Choosing another row than before
        // also discards an earlier result; choosing the same row keeps it, and some tests depend
        // on that.
        SetTable(table);
        ChooseMethod(row);
        SetIndex(index);
        Mark();
        PressRun();
    }

    // The journal is not emptied between runs. The mark is its length at this moment, and NewLines
    // returns what was appended later; two presses after one mark are seen together.
    void Mark() { mark_ = Report01::JournalLines().size(); }
    // The journal lines since the mark, without the fit reports that follow the runs' blocks.
    QStringList NewLines() const {
        return TestSupport::WithoutFitReports(Report01::JournalLines().mid(mark_));
    }

    qsizetype mark_ = 0;
};

// One refused command: the input, the box expected and the index box afterwards. Without a Kind
// the command must end silently and Text is not looked at. IndexAfter differs from Index just
// where the refusal lowers the index.
struct TRefusal {
    const char* Name;
    std::vector<TPointXY> Table;
    int Row;
    const char* Index;
    std::optional<TMsgKind> Kind;  // no box when empty
    QString Text;
    const char* IndexAfter;  // the index box afterwards
};

// A refusal has to leave no trace besides its box and, where the index is too high, the lowered
// index: no journal line, no change of the last method, no busy cursor.
TEST_F(AproxControllerTest, RefusalsShowTheirBoxAndWriteNothing) {
    // Twenty points from -2 to about -0.1, then -1e-10 as point 20. The X stay in ascending order
    // and below zero, so neither the question about sorting nor the refusal for X = 0 comes first,
    // and the check of closeness is the one that answers.
    std::vector<TPointXY> nearZero = Evenly(20, -2.0, 0.1);
    nearZero.push_back({-1e-10, 0});
    // Least squares lowers the index to the number of points less one, and to 20 at most: 5 points
    // give 4, 40 points give 20. Fourier lowers 5 to 4 for 9 points. The Exp limit uses the last
    // X: 4 * 30 = 120 and 20 * 5.5 = 110 are both beyond 100. The index 99999999999 still reads as
    // an integer, held at the 32-bit maximum, so it is lowered to 4 and not refused silently like
    // "abc".
    const TRefusal cases[] = {
        {"2 points", Evenly(2), RowPowerX, "1", std::nullopt, {}, "1"},
        {"2 points, Fourier", Evenly(2), RowFourier, "1", std::nullopt, {}, "1"},
        {"index abc", Evenly(5), RowPowerX, "abc", std::nullopt, {}, "abc"},
        {"index 0", Evenly(5), RowPowerX, "0", std::nullopt, {}, "0"},
        {"index -3", Evenly(5), RowPowerX, "-3", std::nullopt, {}, "-3"},
        {"index empty", Evenly(5), RowFourier, "", std::nullopt, {}, ""},
        {"index 2.5", Evenly(5), RowPowerX, "2,5", std::nullopt, {}, "2,5"},
        {"5 points, index 7", Evenly(5), RowPowerX, "7", TMsgKind::Warning, U(LeastSquaresLowered),
         "4"},
        {"40 points, index 25", Evenly(40), RowExp, "25", TMsgKind::Warning, U(LeastSquaresLowered),
         "20"},
        {"index beyond 32 bits", Evenly(5), RowLn, "99999999999", TMsgKind::Warning,
         U(LeastSquaresLowered), "4"},
        {"9 points, Fourier index 5", Evenly(9), RowFourier, "5", TMsgKind::Warning,
         U(FourierLowered), "4"},
        {"Exp, last X 30, index 4", Evenly(5, 26), RowExp, "4", TMsgKind::Error,
         ExpRangeText("30", 4), "4"},
        {"Exp, last X 5,5, index 20", Evenly(21, -14.5), RowExp, "20", TMsgKind::Error,
         ExpRangeText("5,5", 20), "20"},
        {"1/X, X from -1 to 1", Evenly(3, -1), RowInverse, "2", TMsgKind::Error, U(InverseDomain),
         "2"},
        {"1/X, X from 0 to 5", Evenly(6, 0), RowInverse, "2", TMsgKind::Error, U(InverseDomain),
         "2"},
        {"1/X, X near 0 at point 20", nearZero, RowInverse, "20", TMsgKind::Error,
         ClosenessText(20), "20"},
        {"Ln, X from -1 to 1", Evenly(3, -1), RowLn, "2", TMsgKind::Error, U(LnDomain), "2"},
        {"Ln, X from 1e-320", AtX({1e-320, 1, 2, 3, 4, 5}), RowLn, "3", TMsgKind::Error,
         ClosenessText(0), "3"},
        {"Ln, all X negative", Evenly(5, -5), RowLn, "3", TMsgKind::Error, ClosenessText(0), "3"},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list of shown boxes is emptied for each case; otherwise the box of an earlier case
        // would be counted in the size check below.
        Platform::Script::Reset();
        SetTable(c.Table);
        ChooseMethod(c.Row);
        SetIndex(U(c.Index));
        // Taken after the method was chosen, because that choice can itself discard a result. From
        // here on the refusal must not change it.
        const std::int32_t kind = MainData::LastMethodKind;
        Mark();
        PressRun();
        if (c.Kind) {
            // An ASSERT, because the next lines read element 0: with no box shown the test has to
            // stop here and not read beyond the list.
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0].Kind, *c.Kind);
            EXPECT_EQ(Messages()[0].Text, c.Text);
            EXPECT_EQ(Messages()[0].Buttons, Platform::TMsgButtons::Ok);
        } else {
            EXPECT_TRUE(Messages().empty());
        }
        EXPECT_EQ(IndexBox()->text(), U(c.IndexAfter));
        EXPECT_TRUE(NewLines().isEmpty());
        EXPECT_EQ(MainData::LastMethodKind, kind);
        EXPECT_EQ(Platform::ScreenCursor(), Platform::TCursorKind::Default);
    }

    // A list that shows no row: nothing either.
    SetTable(Evenly(5));
    // Row -1 is set without the activated signal, since a user cannot pick an empty row. The table
    // and the index are good, so the absent method alone makes the command do nothing.
    MethodList()->setCurrentIndex(-1);
    SetIndex("2");
    Platform::Script::Reset();
    Mark();
    PressRun();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(NewLines().isEmpty());
}

// "Аппроксимировать" on a table out of order asks whether to sort it first: "Нет" (and no
// answer) ends the command with nothing changed or written; "Да" sorts the table as "Сортировать
// точки по Х" does, as a step that can be undone, and runs.
TEST_F(AproxControllerTest, AnUnsortedTableIsSortedWhenTheUserAgreesAndThenRun) {
    // The pass without an answer comes first and puts nothing in the queue, so it covers a
    // question that was never answered. It must end with the table and the last method as they
    // were.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Platform::Script::Reset();
        SetTable(AtX({3, 1, 2, 4}));
        GridEditor01::CheckSortTabFun();
        ChooseMethod(RowPowerX);
        SetIndex("1");
        Mark();
        const std::int32_t kind = MainData::LastMethodKind;
        if (yes) Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
        PressRun();
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(Messages()[0].Buttons, Platform::TMsgButtons::YesNo);
        EXPECT_EQ(Messages()[0].Text, U("Отсортировать таблицу по X и аппроксимировать?"));
        std::vector<double> xs;
        std::vector<double> ys;
        for (const TPointXY& p : MainData::TabFun) xs.push_back(p.X), ys.push_back(p.Y);
        if (!yes) {
            EXPECT_EQ(xs, (std::vector<double>{3, 1, 2, 4}));
            EXPECT_EQ(MainData::NeedSortFlag, 1);
            EXPECT_TRUE(NewLines().isEmpty());
            EXPECT_EQ(MainData::LastMethodKind, kind);
            continue;
        }
        // The pairs (3, 1), (1, 2), (2, 3), (4, 4) become (1, 2), (2, 3), (3, 1), (4, 4): each Y
        // has to travel with its X.
        EXPECT_EQ(xs, (std::vector<double>{1, 2, 3, 4}));
        EXPECT_EQ(ys, (std::vector<double>{2, 3, 1, 4}));
        EXPECT_EQ(MainData::NeedSortFlag, 0);
        ASSERT_FALSE(NewLines().isEmpty());
        // The line about the sort is the first one after the press, ahead of the run's own block,
        // so the journal shows the two steps in the order in which they happened.
        EXPECT_EQ(NewLines()[0], U("ТАБЛИЧНАЯ ФУНКЦИЯ ОТСОРТИРОВАНА ПО ВОЗРАСТАНИЮ АРГУМЕНТА"));
        EXPECT_TRUE(NewLines().contains(U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА")));
        EXPECT_EQ(MainData::LastMethodKind, 1);
        auto* undo = Find<QAction>("N39");
        EXPECT_EQ(undo->text(), U("Отменить сортировку точек по Х"));
        // The sort made by the run is a step of its own: one undo brings back both the old order
        // and the flag that the table needs sorting.
        undo->trigger();
        EXPECT_EQ(MainData::TabFun[0].X, 3.0);
        EXPECT_EQ(MainData::NeedSortFlag, 1);
    }
}

TEST_F(AproxControllerTest, ALoweredIndexRunsOnTheNextPress) {
    // The first press only lowers the index to 4 and stops, which lets the user see the new value.
    // A second press on the unchanged window must then run with it.
    Run(Evenly(5), RowPowerX, "7");
    EXPECT_EQ(IndexBox()->text(), "4");
    EXPECT_TRUE(NewLines().isEmpty());
    PressRun();
    // Still the one warning of the first press: the second press finds an index that is allowed
    // and shows no box.
    EXPECT_EQ(Messages().size(), 1u);
    const QStringList lines = NewLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[3], U(" Максимальная степень n = 4"));
    EXPECT_EQ(lines[lines.size() - 2], U(SuccessText));
    EXPECT_EQ(MainData::PowerCoeffs.size(), 5u);

    // Fourier: 9 points allow 4 terms besides the constant, 8 points with index 4 run at once.
    Run(Evenly(9), RowFourier, "5");
    EXPECT_EQ(IndexBox()->text(), "4");
    // The index box still holds the 4 from the lowering. With 8 points that is allowed too, so the
    // run starts without a warning and gives five terms, the constant and four more.
    SetTable(Evenly(8));
    Platform::Script::Reset();
    PressRun();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(MainData::LastMethodKind, 2);
    EXPECT_EQ(MainData::FourierCoeffs.size(), 5u);
    EXPECT_EQ(NewLines().at(NewLines().size() - 2), U(SuccessText));
}

TEST_F(AproxControllerTest, DomainChecksAtTheirLimits) {
    // The checks are called directly, without the command around them, to reach their limits
    // exactly. CheckLnDomain takes no index and does not fit this function pointer, so it is
    // tested after the loop.
    struct TCheck {
        const char* Name;
        std::vector<TPointXY> Table;
        bool (*Check)(std::int32_t);
        int Index;
        std::optional<QString> Refusal;  // the error box, or empty when the check passes
    };
    // For Exp the product of index and last X may reach 100 but not pass it, and negative X pass
    // whatever the index. For 1/X the power of the nearest X decides: 0.001^20 = 1e-60 and
    // 1e-10^14 = 1e-140 pass, 1e-10^16 = 1e-160 does not. When two points are equally near, the
    // box names the first.
    const TCheck checks[] = {
        {"Exp: 3 * 30 = 90", Evenly(5, 26), AprroxCentr01::CheckExpRange, 3, std::nullopt},
        {"Exp: 4 * 25 = 100", Evenly(5, 21), AprroxCentr01::CheckExpRange, 4, std::nullopt},
        {"Exp: negative X", Evenly(5, -500), AprroxCentr01::CheckExpRange, 20, std::nullopt},
        {"Exp: only the last X counts", AtX({-1000, 0.5, 1}), AprroxCentr01::CheckExpRange, 20,
         std::nullopt},
        {"1/X: X from -5 to -1", Evenly(5, -5), AprroxCentr01::CheckInverseDomain, 3, std::nullopt},
        {"1/X: 0.001 at point 3, index 20", AtX({-5, -4, -3, -0.001}),
         AprroxCentr01::CheckInverseDomain, 20, std::nullopt},
        {"1/X: 1e-10 at point 3, index 20", AtX({-5, -4, -3, -1e-10}),
         AprroxCentr01::CheckInverseDomain, 20, ClosenessText(3)},
        {"1/X: 1e-10 at point 3, index 14", AtX({-5, -4, -3, -1e-10}),
         AprroxCentr01::CheckInverseDomain, 14, std::nullopt},
        {"1/X: the first of equal distances", AtX({-5, -1e-10, -1e-10}),
         AprroxCentr01::CheckInverseDomain, 20, ClosenessText(1)},
        {"1/X: positive X, nearest first", AtX({1e-10, 1, 2}), AprroxCentr01::CheckInverseDomain,
         16, ClosenessText(0)},
    };
    for (const TCheck& c : checks) {
        SCOPED_TRACE(c.Name);
        Platform::Script::Reset();
        SetTable(c.Table);
        // A check returns true when the run may go on. It shows its own box when it returns false,
        // so both the value and the box are compared.
        EXPECT_EQ(c.Check(c.Index), !c.Refusal.has_value());
        if (c.Refusal) {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0].Kind, TMsgKind::Error);
            EXPECT_EQ(Messages()[0].Text, *c.Refusal);
        } else {
            EXPECT_TRUE(Messages().empty());
        }
    }

    // Ln: the first X must exceed the extended 1e-300, like every guard of the engine. The
    // double nearest to 1e-300 lies above it (1.0000000000000000250e-300); the double below
    // it does not.
    SetTable(AtX({std::nextafter(1e-300, 0.0), 1, 2}));
    // nextafter gives the double right below 1e-300, the largest one that must be refused. The
    // loop below starts with its neighbour, the smallest that must pass, so the limit is held from
    // both sides.
    EXPECT_FALSE(AprroxCentr01::CheckLnDomain());
    for (double first : {1e-300, 2e-300}) {
        SetTable(AtX({first, 1, 2}));
        // The refusal above and the round before are cleared away, so that the empty list below
        // speaks for this call alone.
        Platform::Script::Reset();
        EXPECT_TRUE(AprroxCentr01::CheckLnDomain()) << first;
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(AproxControllerTest, ASuccessfulLeastSquaresRunPublishesItsResult) {
    // The points lie on y = 1 + 2x with small integers, so the expected coefficients are 1 and 2
    // and the errors can be compared with 0 exactly.
    Run({{0, 1}, {1, 3}, {2, 5}}, RowPowerX, "1");
    EXPECT_TRUE(Messages().empty());

    const QStringList lines = NewLines();
    ASSERT_EQ(lines.size(), 3 + 5 + 11 + 2);
    EXPECT_EQ(lines[0], " ");
    EXPECT_TRUE(lines[1].startsWith(" ****  "));
    EXPECT_EQ(lines[2], U(LeastSquaresHead));
    EXPECT_EQ(lines[3], U(" Максимальная степень n = 1"));
    EXPECT_EQ(lines[4], U("ВИД ФУНКЦИЙ РЯДА :  Un = An * ( X ^ n )"));
    EXPECT_EQ(lines[5], U("КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ РЯДА : "));
    EXPECT_EQ(lines[6], " A0 = 1");
    EXPECT_EQ(lines[7], " A1 = 2");
    EXPECT_EQ(lines[8], U("СТАТИСТИКА:"));
    EXPECT_EQ(lines[9], U(" 1. Максимум абсолютной ошибки аппроксимации: 0"));
    // The area is the trapezoid sum of 1, 3, 5 at unit steps: (1 + 3) / 2 + (3 + 5) / 2 = 6.
    EXPECT_EQ(lines[11], U(" 3.1. Абсолютная площадь под исходной табл.функцией: 6"));
    EXPECT_EQ(lines[14], U(" 4. Относительная (по площади) ошибка в процентах: 0"));
    EXPECT_EQ(lines[18], U(" [ Текст, вводимый Вами с клавиатуры ... ]"));
    EXPECT_EQ(lines[19], U(SuccessText));
    EXPECT_TRUE(lines[20].startsWith(" ****  "));
    EXPECT_EQ(StatusText(), U(" АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА"));

    // The exact fit.
    const MainData::TAproxStat& stat = MainData::AproxStat;
    EXPECT_EQ(stat.MaxAbsError, 0);
    EXPECT_EQ(stat.MinAbsError, 0);
    EXPECT_EQ(stat.ErrorArea, 0);
    EXPECT_EQ(stat.RelativError, 0);
    EXPECT_EQ(RelativeText(), "  0");

    EXPECT_EQ(MainData::LastMethodKind, 1);
    EXPECT_EQ(MainData::LastFuncType, 1);
    // For a power series the spectrum holds the coefficients themselves; for a Fourier series it
    // holds the amplitudes Cn.
    EXPECT_EQ(MainData::PowerCoeffs, (std::vector<double>{1, 2}));
    EXPECT_EQ(MainData::Spectrum, (std::vector<double>{1, 2}));
    EXPECT_EQ(TermText(), U(" Un = An * ( X ^ n )"));

    Platform::TStringGrid* grid = KoeffGrid();
    // One heading row and one row for each coefficient, so the coefficient k stands in row k + 1.
    // The three columns that only a Fourier series fills hold a single space, not an empty text.
    ASSERT_EQ(grid->RowCount(), 3);
    const QStringList row1 = {"0", "1", " ", " ", " "};
    const QStringList row2 = {"1", "2", " ", " ", " "};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(grid->Cell(col, 1), row1[col]);
        EXPECT_EQ(grid->Cell(col, 2), row2[col]);
    }
    EXPECT_EQ(grid->Cell(1, 0), " An");

    QTreeWidget* basis = BasisList();
    ASSERT_EQ(basis->topLevelItemCount(), 2);
    // The columns are the number of the term, its coefficient, and a second coefficient that stays
    // empty here. New terms start unchecked, and BasisSelection has one entry for each of them.
    EXPECT_EQ(basis->topLevelItem(1)->text(0), "1");
    EXPECT_EQ(basis->topLevelItem(1)->text(1), "2,00000E+0");
    EXPECT_EQ(basis->topLevelItem(1)->text(2), "");
    EXPECT_EQ(basis->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(MainData::BasisSelection, (std::vector<bool>{false, false}));

    // 200 samples of the series from the first X, one step short of the last; the spectrum
    // from one unit left of the first stem to one unit right of the last.
    const TGraphXY& func = *ShowGraph01::GraphFunc;
    // The step is 2 / 200 = 0.01, so the last sample lies at X = 1.99 and the curve ends at Y = 1
    // + 2 * 1.99 = 4.98, not at the last table point.
    EXPECT_EQ(func.XMin, 0);
    EXPECT_DOUBLE_EQ(func.XMax, 2.0 * 199 / 200);
    EXPECT_EQ(func.YMin, 1);
    EXPECT_DOUBLE_EQ(func.YMax, 1 + 2 * 2.0 * 199 / 200);
    EXPECT_EQ(ShowGraph01::GraphSpectr->XMin, -1);
    EXPECT_EQ(ShowGraph01::GraphSpectr->XMax, 2);
}

TEST_F(AproxControllerTest, ASuccessfulFourierRunPublishesItsResult) {
    // y = 1 + sin(w x) over one period of 8 intervals.
    std::vector<TPointXY> table;
    // Nine points include both ends of the period, so the first and the last Y agree and the
    // period X last - X first is 8, as the sine needs.
    for (int i = 0; i <= 8; ++i)
        table.push_back({double(i), 1 + std::sin(2 * std::numbers::pi * i / 8)});
    Run(table, RowFourier, "3");
    EXPECT_TRUE(Messages().empty());

    const QStringList lines = NewLines();
    ASSERT_EQ(lines.size(), 3 + 2 + 4 + 2 + 4 + 11 + 2);
    EXPECT_EQ(lines[2], U(FourierHead));
    EXPECT_EQ(lines[3],
              U("    1. ВИД ФУНКЦИЙ РЯДА :  Un =  An * Sin ( n * ( 2 * Pi / Period ) * X ) + Bn * "
                "Cos ( n * ( 2 * Pi / Period ) * X )   где: Period = ( X кон - X нач )"));
    EXPECT_EQ(lines[4], U("    КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ ВИДА-1 :"));
    EXPECT_EQ(lines[5], U(" A0 = 0,0000000\t B0 = 1"));
    EXPECT_EQ(lines[6],
              U(" A1 = 1,0000000\t B1 = ") + Common::NumberToText(MainData::FourierCoeffs[1].Bn));
    EXPECT_EQ(lines[9], U("    2. ВИД ФУНКЦИЙ РЯДА : Un = Cn * SIN( n * ( 2 * Pi / Period )* X  + "
                          "Pn )   где: Period = ( X кон - X нач )"));
    EXPECT_EQ(lines[10], U("    КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ ВИДА-2 :"));
    EXPECT_EQ(lines[11], U(" C0 = 1,0000000\t P0 = 0"));
    // C1 is printed as a rounded 1, but P1 follows from the tiny computed B1 and its digits depend
    // on rounding, so the line is compared only up to the phase. For the same reason B1 above is
    // taken from the stored coefficient.
    EXPECT_TRUE(lines[12].startsWith(U(" C1 = 1,0000000\t P1 = ")));
    EXPECT_EQ(lines[15], U("СТАТИСТИКА:"));
    EXPECT_EQ(lines[26], U(SuccessText));

    EXPECT_EQ(MainData::LastMethodKind, 2);
    EXPECT_EQ(MainData::LastFuncType, 101);
    ASSERT_EQ(MainData::Spectrum.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(MainData::Spectrum[k], MainData::FourierCoeffs[k].Cn);
    }
    EXPECT_EQ(TermText(), MainData::SelectorTable[RowFourier].TermForm);

    Platform::TStringGrid* grid = KoeffGrid();
    // A heading row and the four terms 0 to 3. Row 3 therefore holds the term 2, which is the one
    // compared column by column with the stored values.
    ASSERT_EQ(grid->RowCount(), 5);
    const Common::TFourierTerm& term = MainData::FourierCoeffs[2];
    const QStringList row3 = {"2", Common::NumberToText(term.An), Common::NumberToText(term.Bn),
                              Common::NumberToText(term.Cn), Common::NumberToText(term.Pn)};
    for (int col = 0; col < 5; ++col) EXPECT_EQ(grid->Cell(col, 3), row3[col]);
    EXPECT_EQ(grid->Cell(2, 1), "1");

    QTreeWidget* basis = BasisList();
    ASSERT_EQ(basis->topLevelItemCount(), 4);
    // For a Fourier series the list shows An and Bn side by side. The constant 1 of the table sits
    // in B0, because the sine of the term 0 vanishes, so A0 is 0.
    EXPECT_EQ(basis->topLevelItem(0)->text(1), "0,00000E+0");
    EXPECT_EQ(basis->topLevelItem(0)->text(2), "1,00000E+0");
    EXPECT_EQ(basis->topLevelItem(1)->text(1), "1,00000E+0");
    EXPECT_EQ(MainData::BasisSelection.size(), 4u);
}

TEST_F(AproxControllerTest, ErrorsThatChangeSign) {
    // The weighted line through (0, 4), (1, 6), (2, 4) is F = 5.
    Run({{0, 4}, {1, 6}, {2, 4}}, RowPowerX, "1");
    const MainData::TAproxStat& stat = MainData::AproxStat;
    // With the ends weighing one half the mean is (2 + 6 + 2) / 2 = 5, and the table lies 1 away
    // from F on alternating sides. The errors keep their sign: the largest is 1, the smallest -1,
    // and their trapezoid area cancels to 0, so the relative error by area is 0 although no point
    // is met.
    EXPECT_DOUBLE_EQ(stat.MaxAbsError, 1);
    EXPECT_DOUBLE_EQ(stat.MinAbsError, -1);
    EXPECT_NEAR(stat.ErrorArea, 0, 1e-14);
    EXPECT_NEAR(stat.RelativError, 0, 1e-12);
    EXPECT_EQ(stat.TabFunArea, 10);
    EXPECT_DOUBLE_EQ(stat.AproxArea, 10);
}

TEST_F(AproxControllerTest, AChangeOfMethodDiscardsTheResult) {
    Run(Evenly(6), RowPowerX, "2");
    ASSERT_EQ(MainData::LastMethodKind, 1);
    // The result must be visible before it is discarded; the checks that it is gone would
    // otherwise hold for a window that never showed it.
    const QString relative = RelativeText();
    ASSERT_FALSE(relative.trimmed().isEmpty());
    const std::vector<double> spectrum = MainData::Spectrum;
    ASSERT_TRUE(ShowGraph01::GraphSpectr->IsScaled());
    // The basis plot is given a scale by hand, so that its clearing by the change of method can be
    // observed.
    ShowGraph01::GraphBasis->SetScaleBounds(0, 1, 0, 1);
    Mark();

    // The row already shown: nothing changes.
    ChooseMethod(RowPowerX);
    EXPECT_EQ(MainData::LastMethodKind, 1);
    EXPECT_EQ(KoeffGrid()->RowCount(), 4);
    EXPECT_EQ(BasisList()->topLevelItemCount(), 3);
    EXPECT_EQ(RelativeText(), relative);
    EXPECT_TRUE(ShowGraph01::GraphSpectr->IsScaled());
    EXPECT_TRUE(ShowGraph01::GraphBasis->IsScaled());

    ChooseMethod(RowLn);
    EXPECT_EQ(MainData::SelectedMethod, RowLn);
    // The value -1 means that no result is held. The refresh commands draw nothing in that state.
    EXPECT_EQ(MainData::LastMethodKind, -1);
    EXPECT_EQ(MainData::LastFuncType, -1);
    EXPECT_TRUE(MainData::PowerCoeffs.empty());
    // The emptied grid keeps its heading and one row of blanks, so it never shrinks to the heading
    // alone.
    EXPECT_EQ(KoeffGrid()->RowCount(), 2);
    for (int col = 1; col < 5; ++col) EXPECT_EQ(KoeffGrid()->Cell(col, 1), " ");
    EXPECT_EQ(TermText(), " ");
    EXPECT_TRUE(RelativeText().isEmpty());
    EXPECT_EQ(BasisList()->topLevelItemCount(), 0);
    EXPECT_TRUE(MainData::BasisSelection.empty());
    EXPECT_FALSE(ShowGraph01::GraphSpectr->IsScaled());
    EXPECT_FALSE(ShowGraph01::GraphBasis->IsScaled());
    // The function plot, the spectrum values and the journal stay.
    EXPECT_TRUE(ShowGraph01::GraphFunc->IsScaled());
    // Only the picture of the spectrum is cleared. Its values stay in MainData, so code that reads
    // them after a change of method must look at LastMethodKind to know whether a result stands
    // behind them.
    EXPECT_EQ(MainData::Spectrum, spectrum);
    EXPECT_TRUE(NewLines().isEmpty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AproxControllerTest, AFailedLeastSquaresRunKeepsTheFourierResult) {
    Run(Evenly(8), RowFourier, "3");
    ASSERT_EQ(MainData::LastMethodKind, 2);
    const std::vector<Common::TFourierTerm> terms = MainData::FourierCoeffs;

    // The list shows the power series without a change of method; two equal X make the
    // normal equations of a parabola singular.
    MethodList()->setCurrentIndex(RowPowerX);
    // Three points allow the index 2, so nothing is lowered, and equal X count as sorted, so
    // nothing is asked. With two distinct X, though, a parabola is not determined, and the run
    // fails inside the solver.
    SetTable({{0, 1}, {0, 2}, {1, 3}});
    SetIndex("2");
    Mark();
    PressRun();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Kind, TMsgKind::Error);
    const QStringList lines = NewLines();
    // The text comes twice: from the computation with its box, then from the run.
    ASSERT_EQ(lines.size(), 3 + 3 + 3 + 2);
    EXPECT_EQ(lines[2], U(LeastSquaresHead));
    // The box joins the three lines with \r\n, while the journal keeps them as separate entries;
    // put together again they must give the same text.
    EXPECT_EQ(lines[3] + "\r\n" + lines[4] + "\r\n" + lines[5], Messages()[0].Text);
    EXPECT_EQ(lines.mid(6, 3), lines.mid(3, 3));
    EXPECT_EQ(lines[9], U(FailureText));
    EXPECT_EQ(StatusText(), U(" АППРОКСИМАЦИЯ ЗАВЕРШЕНА С ОШИБКАМИ"));
    // A failure in the solver comes before anything is published, so the last method, its terms
    // and the grid of one heading and four terms are still those of the Fourier run.
    EXPECT_EQ(MainData::LastMethodKind, 2);
    EXPECT_EQ(MainData::LastFuncType, 101);
    EXPECT_EQ(MainData::FourierCoeffs.size(), terms.size());
    EXPECT_EQ(KoeffGrid()->RowCount(), 5);

    // The refresh still draws the Fourier series.
    ShowGraph01::ClearFuncGraph();
    // The plot is cleared first, so a scale afterwards proves that the button drew. The series is
    // chosen by the last result, not by the row that the list shows.
    Find<QPushButton>("BtnShowAprox")->click();
    EXPECT_TRUE(ShowGraph01::GraphFunc->IsScaled());
    EXPECT_EQ(ShowGraph01::GraphFunc->XMin, 0);
}

TEST_F(AproxControllerTest, AFourierRunWithoutTermsClosesItsBlockWithErrors) {
    // All X equal: there is no period to expand over.
    Run({{1, 1}, {1, 2}, {1, 3}}, RowFourier, "1");
    // Here the failure is reported by the journal and the status panel alone, without a box. The
    // block consists of its three head lines and two closing lines, with no coefficients or
    // statistics between them.
    EXPECT_TRUE(Messages().empty());
    const QStringList lines = NewLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], U(FourierHead));
    EXPECT_EQ(lines[3], U(FailureText));
    EXPECT_TRUE(lines[4].startsWith(" ****  "));
    EXPECT_EQ(StatusText(), U(" АППРОКСИМАЦИЯ ЗАВЕРШЕНА С ОШИБКАМИ"));
    EXPECT_EQ(MainData::LastMethodKind, -1);
    EXPECT_EQ(MainData::LastFuncType, -1);
    EXPECT_EQ(Platform::ScreenCursor(), Platform::TCursorKind::Default);
}

TEST_F(AproxControllerTest, ARunWithoutAValidResultLeavesNoEarlierResultOnScreen) {
    // A Fourier run, its basis plot drawn; then a table whose X are all equal: no terms.
    Run(Evenly(8), RowFourier, "3");
    // The next run uses the same row, so choosing the method discards nothing. What is blank
    // afterwards was cleared by the run itself.
    ASSERT_EQ(KoeffGrid()->RowCount(), 5);
    ShowGraph01::GraphBasis->SetScaleBounds(0, 1, 0, 1);
    Run({{1, 1}, {1, 2}, {1, 3}}, RowFourier, "1");
    EXPECT_EQ(MainData::LastMethodKind, -1);
    EXPECT_EQ(KoeffGrid()->RowCount(), 2);
    for (int col = 1; col < 5; ++col) EXPECT_EQ(KoeffGrid()->Cell(col, 1), " ");
    EXPECT_EQ(TermText(), " ");
    EXPECT_EQ(BasisList()->topLevelItemCount(), 0);
    EXPECT_FALSE(ShowGraph01::GraphSpectr->IsScaled());
    EXPECT_FALSE(ShowGraph01::GraphBasis->IsScaled());
    // The failure text follows the three head lines at once, because there are no terms to list.
    EXPECT_EQ(NewLines()[3], U(FailureText));

    // A least-squares run, then one whose statistics overflow after its coefficients were
    // stored: the screen shows those coefficients and none of the earlier run's pictures or
    // relative error.
    Run(Evenly(5), RowPowerX, "2");
    ShowGraph01::GraphBasis->SetScaleBounds(0, 1, 0, 1);
    // The relative error has to be on screen before the overflowing run, or its absence afterwards
    // would prove nothing.
    ASSERT_FALSE(RelativeText().trimmed().isEmpty());
    Platform::Script::Reset();
    Run({{0, 1.5e308}, {1, 1.5e308}, {2, 1.5e308}}, RowPowerX, "1");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, U("Переполнение при вычислениях с плавающей точкой."));
    // The coefficients are stored before the statistics are computed. The area of a constant
    // 1.5e308 over a length of 2 is 3e308, beyond the double range, so the run stops between the
    // two with its method already recorded.
    EXPECT_EQ(MainData::LastMethodKind, 1);
    ASSERT_EQ(KoeffGrid()->RowCount(), 3);
    // A0 = 1.5e308 is clamped to 1e300.
    EXPECT_EQ(KoeffGrid()->Cell(1, 1), U("1E300"));
    EXPECT_EQ(KoeffGrid()->Cell(1, 2), U("0"));
    ASSERT_EQ(BasisList()->topLevelItemCount(), 2);
    EXPECT_EQ(BasisList()->topLevelItem(0)->text(1), U("1,00000E+300"));
    // The coefficients belong to this run, but its statistics were not completed. The field stays
    // empty, since the earlier run's number beside the new coefficients would mislead.
    EXPECT_TRUE(RelativeText().isEmpty());
    EXPECT_FALSE(ShowGraph01::GraphSpectr->IsScaled());
    EXPECT_FALSE(ShowGraph01::GraphBasis->IsScaled());
}

TEST_F(AproxControllerTest, LnRunsFromTheSmallestXAboveTheGuard) {
    // 1e-300 as a double lies just above the extended guard 1e-300 of the engine.
    Run({{1e-300, 1}, {1, 2}, {2, 3}, {3, 4}}, RowLn, "2");
    EXPECT_TRUE(Messages().empty());
    // The whole command is run at the limit that the domain check accepts, which shows that the
    // computation behind the check accepts the same X.
    EXPECT_EQ(MainData::LastFuncType, 4);
    EXPECT_TRUE(NewLines().contains(U(SuccessText)));
}

TEST_F(AproxControllerTest, ARunSaysHowManyDigitsOfItsCoefficientsCanBeTrusted) {
    // points X = from, from + step, ... with Y = f(X)
    auto table = [](double from, double step, int count, double (*f)(double)) {
        // The function comes as a plain pointer, so the lambdas in the cases cannot capture
        // anything. Their formulas have to carry their constants themselves.
        std::vector<TPointXY> points;
        for (int i = 0; i < count; ++i) points.push_back({from + step * i, f(from + step * i)});
        return points;
    };
    // Three outcomes are covered: enough digits and no warning (-1), a warning with a run that
    // still succeeds (5), and no digit at all (0), where the same warning is written and the run
    // closes as failed.
    struct TCase {
        const char* Name;
        std::vector<TPointXY> Table;
        int Row;
        const char* Index;
        int Digits;  // -1: no warning
    } const cases[] = {
        {"1 + x + ... + x^5 on 0..20",
         table(0, 1, 21, [](double x) { return 1 + x * (1 + x * (1 + x * (1 + x * (1 + x)))); }),
         RowPowerX, "5", -1},
        {"(x - 50)^5 + 1 on 40..60: the run keeps 5 digits of the exact integers",
         table(40, 0.5, 41, [](double x) { return std::pow(x - 50, 5) + 1; }), RowPowerX, "5", 5},
        {"index 10 on 290..310", table(290, 0.5, 41, [](double x) { return 1000 / x; }), RowPowerX,
         "10", 0},
        {"Exp, index 15 on 0..3", table(0, 0.05, 61, [](double x) { return 1 / (1 + x); }), RowExp,
         "15", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Platform::Script::Reset();
        // Each series on fresh plots: the plots keep the scale of their first drawing.
        Find<QPushButton>("BtnGraphClean")->click();
        Find<QPushButton>("BtnSpectrClean")->click();
        Run(c.Table, c.Row, U(c.Index));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(MainData::LastMethodKind, 1);
        const QStringList lines = NewLines();
        // The line of the last coefficient, An.
        qsizetype lastCoeff = -1;
        // The coefficient lines are searched for, not counted, because their number changes with
        // the index. For the index 10 the line begins with " A10 = ", and the warning, if there is
        // one, must follow directly.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(U(" A") + U(c.Index) + U(" = "))) lastCoeff = i;
        }
        // Without this stop a line that was not found would leave -1, and the lines after it would
        // be read from the top of the block.
        ASSERT_GT(lastCoeff, 0);
        if (c.Digits < 0) {
            // When the digits suffice the statistics follow the last coefficient directly, so a
            // warning that slipped in would be caught here.
            EXPECT_EQ(lines[lastCoeff + 1], U("СТАТИСТИКА:"));
        } else {
            EXPECT_EQ(lines[lastCoeff + 1],
                      U("ВНИМАНИЕ: Точность коэффициентов ряда - около ") +
                          QString::number(c.Digits) +
                          U(" значащих цифр (система нормальных уравнений плохо обусловлена)."));
            EXPECT_EQ(lines[lastCoeff + 2],
                      U("РЕКОМЕНДАЦИЯ: понизьте порядок ряда или перенесите начало отсчета X "
                        "ближе к середине таблицы."));
            EXPECT_EQ(lines[lastCoeff + 3],
                      U("РЕКОМЕНДАЦИЯ: или выберите решение «Точное (QR)»: оно обходится без "
                        "нормальных уравнений."));
            EXPECT_EQ(lines[lastCoeff + 4], U("СТАТИСТИКА:"));
        }
        // Without a single trustworthy digit the run still shows its coefficients and
        // statistics, but closes as failed.
        const char* closing = c.Digits == 0 ? FailureText : SuccessText;
        EXPECT_EQ(lines[lines.size() - 2], U(closing));
        EXPECT_EQ(StatusText(), U(" ") + U(closing));
        // A series of index n has n + 1 coefficients, and the heading adds a row: the index 5
        // gives 7 rows, even when the run closes as failed.
        EXPECT_EQ(KoeffGrid()->RowCount(), U(c.Index).toInt() + 2);
        EXPECT_FALSE(RelativeText().trimmed().isEmpty());
    }
}

TEST_F(AproxControllerTest, TheBusyCursorShowsDuringARunOnly) {
    std::vector<Platform::TCursorKind> atBoxes;
    // The hook runs while a box is being shown, which is the one moment when a test can see the
    // cursor in the middle of the synchronous command.
    Platform::Script::SetMessageHook([&](const Platform::Script::TShownMessage&) {
        atBoxes.push_back(Platform::ScreenCursor());
    });
    // The error box of an unsolvable system opens while the run is under way.
    Run({{0, 1}, {0, 2}, {1, 3}}, RowPowerX, "2");
    // A refusal happens before any run.
    Run(Evenly(5), RowPowerX, "7");
    // The error from the solver appears under the hourglass, the refusal of the index under the
    // normal cursor, because the run had not begun.
    EXPECT_EQ(atBoxes,
              (std::vector{Platform::TCursorKind::HourGlass, Platform::TCursorKind::Default}));
    EXPECT_EQ(Platform::ScreenCursor(), Platform::TCursorKind::Default);
    // A successful run shows no box, so the hook sees nothing here; what is checked is that the
    // cursor is set back on the normal way out as well.
    Run(Evenly(5), RowPowerX, "2");
    EXPECT_EQ(Platform::ScreenCursor(), Platform::TCursorKind::Default);
}

TEST_F(AproxControllerTest, AFaultEndsTheRunThroughTheGeneralErrorReport) {
    // One overflow in each method, at different stages. LinesKept is what the journal holds when
    // the fault breaks off the run, and KindAfter tells whether coefficients had been stored by
    // then: -1 for Fourier, 1 for least squares.
    struct TCase {
        const char* Name;
        int Row;
        const char* Index;
        // The head, and for least squares its result lines with the accuracy warning: its A0 of
        // 1.5e308 is clamped to 1e300 and keeps no digit.
        qsizetype LinesKept;
        std::int32_t KindAfter;
        std::vector<TPointXY> Table;
    };
    const TCase cases[] = {
        // Y = 1.5e308 alternating in sign, w = Pi: every cosine meets its Y with the same sign,
        // and B1 = 2 * 3e308 / 2 is beyond the double range.
        {"Fourier coefficients",
         RowFourier,
         "1",
         3,
         -1,
         {{0, 1.5e308}, {1, -1.5e308}, {2, 1.5e308}}},
        // Three values of 1.5e308: the area under the table overflows.
        {"statistics of a least-squares run",
         RowPowerX,
         "1",
         3 + 5 + 3,
         1,
         {{0, 1.5e308}, {1, 1.5e308}, {2, 1.5e308}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Platform::Script::Reset();
        std::vector<Platform::TCursorKind> atBoxes;
        Platform::Script::SetMessageHook([&](const Platform::Script::TShownMessage&) {
            atBoxes.push_back(Platform::ScreenCursor());
        });
        Run(c.Table, c.Row, U(c.Index));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Messages()[0].Text, U("Переполнение при вычислениях с плавающей точкой."));
        // The general report opens after the run has been left, so the cursor is already back at
        // Default. The solver's own error box differs: it opens within the run, under the
        // hourglass.
        EXPECT_EQ(atBoxes, std::vector{Platform::TCursorKind::Default});
        const QStringList lines = NewLines();
        // A fault writes no closing lines, so the block ends with what was written before it: the
        // 3 head lines for Fourier, and 3 + 5 + 3 lines with results and warning for least
        // squares.
        EXPECT_EQ(lines.size(), c.LinesKept);
        EXPECT_FALSE(lines.contains(U(SuccessText)));
        EXPECT_EQ(MainData::LastMethodKind, c.KindAfter);
        // The overflowed area must not reach the published statistics, where later code would read
        // an infinity. The sampled series stays empty for the same reason.
        EXPECT_TRUE(std::isfinite(MainData::AproxStat.TabFunArea));
        EXPECT_TRUE(MainData::AproxFun.empty());
    }
}

TEST_F(AproxControllerTest, TheRefreshCommandsDrawTheLastSeries) {
    // The run and the refresh are also reached through the menu. The test uses both ways and
    // expects the same from each.
    QAction* menuRun = Find<QAction>("N31");
    QAction* menuRefresh = Find<QAction>("N25");
    QPushButton* refresh = Find<QPushButton>("BtnShowAprox");

    // Before any result: nothing.
    refresh->click();
    menuRefresh->trigger();
    EXPECT_FALSE(ShowGraph01::GraphFunc->IsScaled());

    SetTable(Evenly(5, 10));
    SetIndex("2");
    menuRun->trigger();
    // No method was chosen in this test, so this also shows that a fresh window starts on a
    // least-squares row.
    ASSERT_EQ(MainData::LastMethodKind, 1);
    // The two lambdas have different types; std::function gives them a common one so that they can
    // stand in one list.
    for (auto command : {std::function<void()>([&] { refresh->click(); }),
                         std::function<void()>([&] { menuRefresh->trigger(); })}) {
        ShowGraph01::ClearFuncGraph();
        command();
        EXPECT_TRUE(ShowGraph01::GraphFunc->IsScaled());
        EXPECT_EQ(ShowGraph01::GraphFunc->XMin, 10);
        // Four units of X in 200 steps of 0.02: the last sample lies one step before 14, at 13.98.
        EXPECT_DOUBLE_EQ(ShowGraph01::GraphFunc->XMax, 10 + 4.0 * 199 / 200);
    }
    // The series of the last run over the table as it stands now.
    SetTable(Evenly(5, 20));
    // Setting a new table leaves the last result in place. Its coefficients, fitted on 10 to 14,
    // are now drawn over 20 to 24, and nothing is computed anew.
    ShowGraph01::ClearFuncGraph();
    refresh->click();
    EXPECT_EQ(ShowGraph01::GraphFunc->XMin, 20);
    EXPECT_TRUE(Messages().empty());
}

// The basis plot's curve over all terms comes from the same sampling as the run's own curve:
// the same samples, bit for bit.
TEST_F(AproxControllerTest, TheBasisPlotDrawsTheSamplesOfTheRunsCurve) {
    // The spacing is uneven, so samples taken at the table's points or at a different step could
    // not agree with the curve by chance. Eight points allow the index 3 for each method used.
    const std::vector<TPointXY> table = {{0.5, 1},  {1.25, 3}, {2, 2.5}, {3.5, 4},
                                         {4, 1.75}, {5, 2},    {6.5, 3}, {7, 0.5}};
    for (const int row : {RowPowerX, RowExp, RowFourier}) {
        SCOPED_TRACE(row);
        // The plots keep the scale of their first drawing and may hold points of the round before,
        // so each method starts on empty ones.
        ShowGraph01::ClearAllGraphs();
        Run(table, row, "3");
        ASSERT_EQ(NewLines()[NewLines().size() - 2], U(SuccessText));
        Find<QPushButton>("BtnShowAllBasis")->click();
        const std::vector<TPointXY>& curve = ShowGraph01::GraphFunc->RecordPoints();
        const std::vector<TPointXY>& basis = ShowGraph01::GraphBasis->RecordPoints();
        // Both lengths are asserted before memcmp reads 200 points from each. The comparison by
        // bytes also tells 0 from -0, which an ordinary comparison of doubles would not.
        ASSERT_EQ(curve.size(), 200u);
        ASSERT_EQ(basis.size(), 200u);
        EXPECT_EQ(std::memcmp(curve.data(), basis.data(), 200 * sizeof(TPointXY)), 0);
    }
}

// A plain TEST without the window: TextToIndex works on a text and a number alone. It tells a text
// that is no integer, which the command refuses silently, from an integer that is too large, which
// the command lowers.
TEST(AproxIndexTextTest, WhatCountsAsAnInteger) {
    struct TCase {
        const char* Text;
        std::optional<std::int32_t> Index;
    };
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // Spaces around the number are skipped, a tab is not, and a sign must stand directly before
    // the digits. Values beyond 32 bits are held at the nearest limit: 2147483648 becomes
    // 2147483647. Fractions, exponents, hexadecimal forms and digits of other scripts do not count
    // as integers.
    const TCase cases[] = {
        {"5", 5},
        {"  12  ", 12},
        {"+3", 3},
        {"-3", -3},
        {" -0", 0},
        {"007", 7},
        {"2147483647", Max},
        {"2147483648", Max},
        {"99999999999999999999999", Max},
        {"-2147483648", Min},
        {"-99999999999", Min},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"5a", std::nullopt},
        {"1 2", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"+ 1", std::nullopt},
        {"1.0", std::nullopt},
        {"1,5", std::nullopt},
        {"1e2", std::nullopt},
        {"0x10", std::nullopt},
        {"\t5", std::nullopt},
        {"\xd9\xa5", std::nullopt},  // an Arabic-Indic five
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // The value -77 occurs in no case, so finding it afterwards proves that a refused text
        // left the output argument untouched.
        std::int32_t index = -77;
        EXPECT_EQ(AprroxCentr01::TextToIndex(U(c.Text), index), c.Index.has_value());
        EXPECT_EQ(index, c.Index.value_or(-77));
    }
}

}  // namespace
