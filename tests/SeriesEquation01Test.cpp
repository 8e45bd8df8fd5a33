#include <vector>

#include "TestSupport.h"
#include "engine/SeriesEquation01.h"

using SeriesEquation01::EquationLines;
using SeriesEquation01::EquationTerms;
using TestSupport::U;

namespace {

FitReport01::TCoefficient WithError(double value, double error) {
    FitReport01::TCoefficient c;
    c.Value = value;
    c.StandardError = {error};
    return c;
}

TEST(SeriesEquation01, EachTermIsQuotedWithItsSignAndBasis) {
    TestSupport::UseRussianSettings();
    const std::vector<double> a = {1.44, -0.7754, 0.03121};
    const std::vector<FitReport01::TCoefficient> errors = {
        WithError(a[0], 0.17), WithError(a[1], 0.07634), WithError(a[2], 0.0051)};
    EXPECT_EQ(EquationTerms(1, a, &errors, QLatin1Char(',')),
              QStringList(
                  {U("Y = (1,44 ± 0,17)"), U("− (0,775 ± 0,076)·X"), U("+ (0,0312 ± 0,0051)·X²")}));
    // The bases of the other function types; six digits where there is no error.
    struct TCase {
        std::int16_t Type;
        const char* Second;
        const char* Third;
    };
    const TCase cases[] = {{2, "− 0,7754/X", "+ 0,03121/X²"},
                           {3, "− 0,7754·exp(X)", "+ 0,03121·exp(2X)"},
                           {4, "− 0,7754·ln(X)", "+ 0,03121·ln²(X)"}};
    for (const TCase& c : cases) {
        const QStringList terms = EquationTerms(c.Type, a, nullptr, QLatin1Char(','));
        ASSERT_EQ(terms.size(), 3) << c.Type;
        EXPECT_EQ(terms[0], U("Y = 1,44"));
        EXPECT_EQ(terms[1], U(c.Second));
        EXPECT_EQ(terms[2], U(c.Third));
    }
    // A negative first coefficient, a shared power of ten, another separator.
    const std::vector<double> small = {-2.5e-7, 1.0};
    const std::vector<FitReport01::TCoefficient> smallErrors = {WithError(small[0], 3.4e-9),
                                                                WithError(small[1], 0.0)};
    EXPECT_EQ(EquationTerms(1, small, &smallErrors, QLatin1Char('.')),
              QStringList({U("Y = −(2.500 ± 0.034)·10⁻⁷"), U("+ 1·X")}));
    EXPECT_TRUE(EquationTerms(101, a, nullptr, QLatin1Char(',')).isEmpty());
}

TEST(SeriesEquation01, ALongEquationIsWrappedThenAbridgedAndSaysSo) {
    QStringList terms;
    for (int k = 0; k < 9; ++k) terms.append(QStringLiteral("t%1").arg(k));
    EXPECT_EQ(EquationLines(terms.mid(0, 3), 2, 4), QStringList({"t0 t1", "t2"}));
    // Eight terms fill four lines of two exactly.
    EXPECT_EQ(EquationLines(terms.mid(0, 8), 2, 4),
              QStringList({"t0 t1", "t2 t3", "t4 t5", "t6 t7"}));
    // Nine do not: the eighth place goes to "+ …", and a line counts what was left out.
    EXPECT_EQ(EquationLines(terms, 2, 4), QStringList({"t0 t1", "t2 t3", "t4 t5", U("t6 + …"),
                                                       U("… не показано членов ряда: 2")}));
}

}  // namespace
