#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "common/QuotedValue.h"

using Common::QuoteParts;
using Common::QuoteValue;
using Common::TPowerForm;
using TestSupport::U;

namespace {

struct TQuoteCase {
    double Value;
    double Error;
    const char* Quoted;  // with ".", a shared power as "e-5"
};

// Worked by hand: the error's second significant digit fixes the decimal place, rounding half
// away from zero on the decimal digits as written.
TEST(QuotedValue, RoundsTheErrorToTwoDigitsAndTheValueToTheSamePlace) {
    const TQuoteCase cases[] = {
        {0.5, 0.0351448, "0.500 ± 0.035"},
        {4.93363636363636, 0.0351448620579708, "4.934 ± 0.035"},
        {1.0, 0.0996, "1.00 ± 0.10"},          // 99.6 carries to 100: one place up
        {100.0, 9.96, "100 ± 10"},             // the same above the decimal point
        {12345.0, 678.0, "12350 ± 680"},       // 1234.5 rounds away from zero
        {-0.7754, 0.07634, "-0.775 ± 0.076"},  // negative values
        {-1.44449, 0.17, "-1.44 ± 0.17"},
        {2.6745, 0.011, "2.675 ± 0.011"},  // the double lies below 2.6745; the text does not
        {9.9996, 0.01, "10.000 ± 0.010"},  // the value carries into a new digit
        {-0.0004, 0.5, "0.00 ± 0.50"},     // rounds to zero: no minus sign
        {0.0, 0.25, "0.00 ± 0.25"},
        {12345.0, 0.5, "12345.00 ± 0.50"},
        {0.0012, 0.0003, "0.00120 ± 0.00030"},  // 10^-3 still in fixed form
        {123456.0, 78.0, "123456 ± 78"},
        {1.2e-7, 3.4e-9, "(1.200 ± 0.034)e-7"},
        {-1.2344e-5, 5.55e-7, "(-1.234 ± 0.056)e-5"},
        {1234567.0, 89.0, "(1.234567 ± 0.000089)e6"},
        {3.0e-9, 4.0e-6, "(0.0 ± 4.0)e-6"},  // the error is the larger: its power is shared
        {6.02214076e23, 1.23e21, "(6.022 ± 0.012)e23"},
    };
    for (const TQuoteCase& c : cases) {
        EXPECT_EQ(QuoteValue(c.Value, c.Error, QLatin1Char('.'), TPowerForm::Exponent),
                  QString::fromUtf8(c.Quoted))
            << c.Value << " ± " << c.Error;
    }
}

TEST(QuotedValue, NothingIsQuotedWithoutAnErrorOrANumber) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][2] = {{1.5, 0.0}, {1.5, -0.1}, {1.5, nan},
                               {1.5, inf}, {nan, 0.1},  {-inf, 0.1}};
    for (const auto& c : cases) {
        EXPECT_FALSE(QuoteParts(c[0], c[1]).Quoted) << c[0] << " ± " << c[1];
        EXPECT_TRUE(QuoteValue(c[0], c[1], QLatin1Char(','), TPowerForm::Caret).isEmpty());
    }
}

TEST(QuotedValue, TheSeparatorAndThePowerAreWrittenForTheirReader) {
    EXPECT_EQ(QuoteValue(-0.7754, 0.07634, QLatin1Char(','), TPowerForm::Superscript),
              U("-0,775 ± 0,076"));
    const double v = 1.2344e-5;
    const double e = 5.55e-7;
    EXPECT_EQ(QuoteValue(v, e, QLatin1Char(','), TPowerForm::Superscript),
              U("(1,234 ± 0,056)·10⁻⁵"));
    EXPECT_EQ(QuoteValue(v, e, QLatin1Char(','), TPowerForm::Caret), U("(1,234 ± 0,056)·10^-5"));
    EXPECT_EQ(QuoteValue(v, e, QLatin1Char('.'), TPowerForm::Latex),
              U("(1.234 \\pm 0.056)\\cdot 10^{-5}"));
    EXPECT_EQ(QuoteValue(1234567.0, 89.0, QLatin1Char(','), TPowerForm::Superscript),
              U("(1,234567 ± 0,000089)·10⁶"));
    EXPECT_EQ(QuoteValue(-0.7754, 0.07634, QLatin1Char('.'), TPowerForm::Latex),
              U("-0.775 \\pm 0.076"));
}

}  // namespace
