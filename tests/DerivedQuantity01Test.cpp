#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "engine/DerivedQuantity01.h"

using DerivedQuantity01::Derive;
using DerivedQuantity01::TFault;
using FitReport01::TFigure;
using TestSupport::U;

namespace {

// The line through (0, 0), (1, 1), (2, 1), (3, 2) with equal weights, worked by hand:
// A0 = 0,1, A1 = 0,6, s^2 = RSS/(N - p) = 0,2/2 = 0,1, A'A = [[4, 6], [6, 14]], so
//   Cov = s^2 (A'A)^-1 = 0,1 * [[14, -6], [-6, 4]] / 20 = [[0,07, -0,03], [-0,03, 0,02]].
const std::vector<double> LineCoeffs = {0.1, 0.6};
const std::vector<double> LineCovariance = {0.07, -0.03, -0.03, 0.02};
const TFigure LineT{4.302652729749464};  // Student's t0.975 on 2 degrees of freedom

TEST(DerivedQuantity01, PropagatesWithTheFullCovariance) {
    struct TCase {
        const char* Expression;
        double Value;
        double Variance;
    };
    const TCase cases[] = {
        // Linear: 2^2 * 0,02.
        {"2*A1", 1.2, 0.08},
        // The off-diagonal term matters: 0,07 + 0,02 + 2 * (-0,03) = 0,03, not 0,09.
        {"A0 + A1", 0.7, 0.03},
        // The line's zero X = -A0/A1: gradient (-1/A1, A0/A1^2) = (-5/3, 5/18), so
        //   SE^2 = 25/9 * 0,07 + 2 * (-5/3) * (5/18) * (-0,03) + 25/324 * 0,02 = 72,5/324.
        {"-A0/A1", -1.0 / 6.0, 72.5 / 324.0},
        // sqrt(A1) * pi: gradient pi / (2 sqrt(A1)), SE^2 = pi^2 / (4 * 0,6) * 0,02.
        {"sqrt(A1)*pi", std::sqrt(0.6) * M_PI, M_PI * M_PI / 2.4 * 0.02},
        // exp and ln undo each other: the same as A1 alone.
        {"ln(exp(A1))", 0.6, 0.02},
        // A Cyrillic А reads as A; the power binds tighter than the sign: -(A1^2),
        // gradient -2 A1 = -1,2, SE^2 = 1,44 * 0,02.
        {"-\xD0\x90"
         "1^2",
         -0.36, 1.44 * 0.02},
    };
    for (const TCase& c : cases) {
        const DerivedQuantity01::TDerived d =
            Derive(U(c.Expression), LineCoeffs, LineCovariance, LineT);
        ASSERT_TRUE(d.Ok()) << c.Expression << ": " << d.Message.toStdString();
        EXPECT_NEAR(d.Value, c.Value, 1e-15) << c.Expression;
        ASSERT_TRUE(d.StandardError.Defined()) << c.Expression;
        const double se = std::sqrt(c.Variance);
        EXPECT_NEAR(d.StandardError.Value, se, 1e-10 * se) << c.Expression;
        EXPECT_NEAR(d.Lower.Value, c.Value - LineT.Value * se, 1e-9) << c.Expression;
        EXPECT_NEAR(d.Upper.Value, c.Value + LineT.Value * se, 1e-9) << c.Expression;
    }
    // -1/6 ± 0,4730 as a report quotes it.
    const auto zero = Derive(U("-A0/A1"), LineCoeffs, LineCovariance, LineT);
    EXPECT_EQ(DerivedQuantity01::QuotedDerived(zero, QLatin1Char(','), Common::TPowerForm::Caret),
              U("-0,17 ± 0,47"));
    // Without a covariance only the value.
    const auto bare = Derive(U("2*A1"), LineCoeffs, {}, LineT);
    ASSERT_TRUE(bare.Ok());
    EXPECT_EQ(bare.Value, 1.2);
    EXPECT_FALSE(bare.StandardError.Defined());
    EXPECT_TRUE(DerivedQuantity01::QuotedDerived(bare, QLatin1Char(','), Common::TPowerForm::Caret)
                    .isEmpty());
}

TEST(DerivedQuantity01, BadInputIsNamed) {
    struct TCase {
        const char* Expression;
        TFault Fault;
        const char* Named;  // what the message must hold
    };
    const TCase cases[] = {
        {"  ", TFault::Empty, "не задано"},
        {"x + A0", TFault::UnknownName, "«x»"},
        {"tan(A0)", TFault::UnknownName, "«tan»"},
        {"a1", TFault::UnknownName, "«a1»"},
        {"A01", TFault::UnknownName, "«A01»"},
        {"2*A2", TFault::BeyondSeries, "A2"},
        {"2*(A0", TFault::Syntax, "скобки"},
        {"A0 +", TFault::Syntax, "оборвано"},
        {"A0 < A1", TFault::Syntax, "«<"},
        {"A0, A1", TFault::Syntax, "запятая"},
        {"A0 A1", TFault::Syntax, "знак 4"},
        {"A0/(A1 - A1)", TFault::DivisionByZero, "Деление на ноль"},
        {"sqrt(-A1)", TFault::NotFinite, "конечным"},
        {"ln(A1 - A1)", TFault::NotFinite, "конечным"},
        {"exp(2000*A1)", TFault::NotFinite, "конечным"},
        {"sqrt(A1 - 0.6)", TFault::NotDifferentiable, "не дифференцируемо"},
    };
    for (const TCase& c : cases) {
        const auto d = Derive(U(c.Expression), LineCoeffs, LineCovariance, LineT);
        EXPECT_EQ(d.Fault, c.Fault) << c.Expression << ": " << d.Message.toStdString();
        EXPECT_TRUE(d.Message.contains(U(c.Named)))
            << c.Expression << ": " << d.Message.toStdString();
    }
    EXPECT_EQ(Derive(U("1"), {}, {}, LineT).Fault, TFault::NoCoefficients);
}

TEST(DerivedQuantity01, NamesSplitFromTheirExpressions) {
    QString name;
    QString expression;
    ASSERT_TRUE(DerivedQuantity01::SplitNamed(U(" g = 2*A2 "), name, expression));
    EXPECT_EQ(name, U("g"));
    EXPECT_EQ(expression, U("2*A2"));
    ASSERT_TRUE(DerivedQuantity01::SplitNamed(U("T_0=sqrt(A0/A2)"), name, expression));
    EXPECT_EQ(name, U("T_0"));
    for (const char* wrong : {"2*A2", "=A1", "2g=A1", "a b=A1"}) {
        EXPECT_FALSE(DerivedQuantity01::SplitNamed(U(wrong), name, expression)) << wrong;
    }
}

}  // namespace
