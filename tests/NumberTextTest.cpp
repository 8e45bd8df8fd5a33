/*
 * Checks how numbers turn into text and back, running each case once with a comma and once with a
 * point as the decimal separator. The fixture installs the separator in the shared regional
 * settings before a test body runs, because the conversion functions take no separator argument.
 * The writing tests compare rounded text in several forms. The reading tests check the accept or
 * refuse answer, and also that a refused text leaves the caller's variables alone. A last test
 * joins both directions by writing values and reading them back.
 */
#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "common/NumberText.h"

using Common::NumberToExpText;
using Common::NumberToFixedText;
using Common::NumberToText;
using Common::TextToNumber;

namespace {

// Cases are written with "," and checked under both separators: under "." every "," becomes ".".
QString UnderSeparator(QString text, QChar separator) {
    // Works on the by-value copy, so the caller's text stays as written. In the comma run this
    // replaces a comma by itself and changes nothing.
    text.replace(QLatin1Char(','), separator);
    return text;
}

// One row of the writing tests: the number and its expected text, spelled with a comma whichever
// separator is being tested.
struct TFormCase {
    double Value;
    const char* Text;
};

// The parameter is the decimal separator of the run. Tests must build expected text through
// Expected, since a literal with a comma would fail in the point run.
class NumberFormsTest : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override {
        // Has to happen before any conversion in the test body. The date and time formats only
        // complete the settings; no test here depends on them.
        Common::SetRegionalSettings(
            {GetParam(), QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")});
    }
    QString Expected(const char* text) const {
        return UnderSeparator(QString::fromUtf8(text), GetParam());
    }
};

// The rows pin both ends of the fixed form: 0.0001 is still fixed while 0.000099999 becomes
// 9,9999E-5, and 999999999999999 is fixed while 1e15 takes an exponent. Fifteen significant digits
// are kept and trailing zeros dropped, so 0.30000000000000004 gives 0,3. Negative zero loses its
// sign.
TEST_P(NumberFormsTest, NumberToTextUsesFixedFormInsideItsRangeAndScientificOutside) {
    const TFormCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2,5"},
        {0.0001, "0,0001"},
        {250.0, "250"},
        {1e-5, "1E-5"},
        {1.5e20, "1,5E20"},
        {1e15, "1E15"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {0.1, "0,1"},
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {-123456.789, "-123456,789"},
        {0.00012345, "0,00012345"},
        {0.000099999, "9,9999E-5"},
        {1e300, "1E300"},
        {-1e-300, "-1E-300"},
        {4.9406564584124654e-324, "4,94065645841247E-324"},
        {1.7976931348623157e308, "1,79769313486232E308"},
        {9.9999999999999999e14, "1E15"},
        {0.30000000000000004, "0,3"},
        {-690.7755278982137, "-690,775527898214"},
        {100.5, "100,5"},
    };
    for (const TFormCase& c : cases) {
        // The message shows the comma spelling in both runs; the suffix of the test name tells
        // which separator failed.
        EXPECT_EQ(NumberToText(c.Value), Expected(c.Text)) << c.Text;
    }
}

// The digit limit can be stricter than the seven decimals: 12345678901.23456789 has 11 whole
// digits, which leaves three decimals, 235, and four filler zeros. The form follows the value
// before rounding, so 99999999999999.99 stays fixed although it rounds to 100000000000000, while
// 1e14 itself gets an exponent.
TEST_P(NumberFormsTest, NumberToFixedTextHasSevenDecimalsAndAtMostFourteenDigits) {
    const TFormCase cases[] = {
        {0.5, "0,5000000"},
        {-12.3456789, "-12,3456789"},
        {0.0, "0,0000000"},
        {1.0, "1,0000000"},
        {0.00000006, "0,0000001"},
        {-0.00000006, "-0,0000001"},
        {0.01171875, "0,0117188"},
        {0.00000004, "0,0000000"},
        {-0.00000004, "0,0000000"},  // rounds to zero: no sign
        {0.00390625, "0,0039063"},   // an exact binary half, rounded away from zero
        {-0.00390625, "-0,0039063"},
        {1234567.123456789, "1234567,1234568"},
        {12345678901.23456789, "12345678901,2350000"},  // 14 significant digits, then zeros
        {99999999999999.99, "100000000000000,0000000"},
        {1e14, "1E14"},
        {-1.5e20, "-1,5E20"},
        {123456789012345678.0, "1,2345678901235E17"},
        {1e-12, "0,0000000"},
    };
    for (const TFormCase& c : cases) {
        EXPECT_EQ(NumberToFixedText(c.Value), Expected(c.Text)) << c.Text;
    }
}

// Rounding may carry into the exponent: 999999.5 becomes 1,00000E+6, not 10,00000E+5. The exponent
// always shows its sign and is not padded with zeros.
TEST_P(NumberFormsTest, NumberToExpTextHasSixSignificantDigitsAndSignedExponent) {
    const TFormCase cases[] = {
        {1234.5, "1,23450E+3"},
        {-0.000123, "-1,23000E-4"},
        {0.0, "0,00000E+0"},
        {1.0, "1,00000E+0"},
        {999999.5, "1,00000E+6"},
        {1.234565, "1,23456E+0"},  // the nearest double lies below the half
        {2.5, "2,50000E+0"},
        {1.0000005, "1,00000E+0"},
        {2.000005, "2,00000E+0"},  // just below the half
        {1.000005, "1,00001E+0"},  // just above it
        {-2.5e-300, "-2,50000E-300"},
        {1e300, "1,00000E+300"},
        {0.125, "1,25000E-1"},
    };
    for (const TFormCase& c : cases) {
        EXPECT_EQ(NumberToExpText(c.Value), Expected(c.Text)) << c.Text;
    }
}

// Here the form is chosen after rounding: 0.000099999999 rounds to 0,0001 at six digits and is
// written fixed, though the value itself lies below that bound.
TEST_P(NumberFormsTest, NumberToShortTextRoundsToItsDigitsInTheGeneralForm) {
    const TFormCase cases[] = {
        {0.82915619758885, "0,829156"},
        {-245.3127, "-245,313"},
        {123456.7, "123457"},
        {1234567.0, "1,23457E6"},  // more whole digits than kept: the exponent form
        {999999.5, "1E6"},         // rounding up past the kept digits
        {0.00012345678, "0,000123457"},
        {0.000099999999, "0,0001"},
        {1.2345e-5, "1,2345E-5"},
        {2.0, "2"},
        {-0.0, "0"},
        {0.0, "0"},
    };
    for (const TFormCase& c : cases) {
        EXPECT_EQ(Common::NumberToShortText(c.Value, 6), Expected(c.Text)) << c.Text;
    }
    // With 15 digits it is the general form itself.
    for (const double value : {0.1, 1.0 / 3, 123456789012345.6, 1e15, -2.5e-300}) {
        EXPECT_EQ(Common::NumberToShortText(value, 15), NumberToText(value)) << value;
    }
}

// One row of the reading test. In refused rows Value is a filler that is never compared.
struct TReadCase {
    const char* Text;
    bool Accepted;
    double Value;
};

// Spaces around the number are allowed, but tabs and inner spaces are not. Digits may be missing
// on one side of the separator, and an exponent mark without digits is ignored, so "1e" reads as
// 1. Too large a number is refused, while too small a one reads as 0.
TEST_P(NumberFormsTest, TextToNumberAcceptsOnlyTheNumberForm) {
    // Differs from the values of all accepted rows, so a reader that reports success without
    // storing a result is caught too.
    const double untouched = 42.0;
    const TReadCase cases[] = {
        {"1,5", true, 1.5},
        {"-2", true, -2.0},
        {"1e3", true, 1000.0},
        {"1E-4", true, 1e-4},
        {"7,", true, 7.0},
        {",5", true, 0.5},
        {"+3", true, 3.0},
        {"  -1,25e+2  ", true, -125.0},
        {"1e", true, 1.0},
        {"1e+", true, 1.0},
        {"-", false, 0},
        {"+", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"x1", false, 0},
        {"1 2", false, 0},
        {"1,5,", false, 0},
        {"\t1", false, 0},
        {"1\t", false, 0},
        {"1 000", false, 0},
        {"e5", false, 0},
        {"1e5x", false, 0},
        {"--1", false, 0},
        {"1e400", false, 0},  // beyond a 64-bit float: refused
        {"-1e400", false, 0},
        {"1e-400", true, 0.0},  // below the smallest double: read as 0
        {"1e-320", true, 1e-320},
        {"0e999999", true, 0.0},
        {"1,7976931348623157e308", true, 1.7976931348623157e308},
        // The largest double as the 15-digit form writes it lies above that double: up to that
        // text, a value reads as the largest double; one digit further it is out of range.
        {"1,79769313486232E308", true, std::numeric_limits<double>::max()},
        {"-1,79769313486232E308", true, -std::numeric_limits<double>::max()},
        {" +0,0179769313486232000e310 ", true, std::numeric_limits<double>::max()},
        {"17976931348623200000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000",
         true, std::numeric_limits<double>::max()},
        {"1,7976931348623199999E308", true, std::numeric_limits<double>::max()},
        {"1,79769313486231E308", true, 1.79769313486231e308},
        {"1,79769313486232000000001E308", false, 0},
        {"-1,79769313486233E308", false, 0},
        {"1,8e308", false, 0},
        {"0,1e310", false, 0},
        {"1E309", false, 0},
    };
    for (const TReadCase& c : cases) {
        // Set afresh for each row; otherwise the result of an earlier row could hide a missing or
        // unwanted write.
        double value = untouched;
        const QString text = Expected(c.Text);
        EXPECT_EQ(TextToNumber(text, value), c.Accepted) << c.Text;
        // Compared exactly, without a tolerance: the text must give the very double that the
        // literal in the row gives.
        EXPECT_EQ(value, c.Accepted ? c.Value : untouched) << c.Text;
    }
}

TEST_P(NumberFormsTest, TextToNumberRefusesTheOtherSeparator) {
    // Picks the spelling that is wrong for the current run: "1.5" under a comma, "1,5" under a
    // point.
    const QString other =
        GetParam() == QLatin1Char(',') ? QStringLiteral("1.5") : QStringLiteral("1,5");
    double value = 7.0;
    EXPECT_FALSE(TextToNumber(other, value));
    EXPECT_EQ(value, 7.0);
}

// A file's text may come from a machine with the other separator. Cases are written with R for
// the regional separator and O for the other one.
TEST_P(NumberFormsTest, FileTextToNumberAlsoReadsTheOtherSeparatorAlone) {
    const QChar regional = GetParam();
    const QChar other = regional == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // Turns a row into real text for this run: "1O5" becomes "1.5" under a comma and "1,5" under a
    // point. No row uses the capitals R and O for anything else.
    const auto spelled = [&](const char* text) {
        QString result = QString::fromUtf8(text);
        result.replace(QLatin1Char('R'), regional);
        result.replace(QLatin1Char('O'), other);
        return result;
    };
    const struct {
        const char* Text;
        bool Accepted;
        double Value;
        const char* Regional;  // the text as the grid shows it
    } cases[] = {
        {"1R5", true, 1.5, "1R5"},
        {"1O5", true, 1.5, "1R5"},
        {" -2O50e1 ", true, -25.0, " -2R50e1 "},
        {"O5", true, 0.5, "R5"},
        {"7O", true, 7.0, "7R"},
        {"0O30000000000000004", true, 0.30000000000000004, "0R30000000000000004"},
        {"1R5O3", false, 0, ""},  // both separators: no thousands separator in the grammar
        {"1O5O3", false, 0, ""},
        {"1O5R", false, 0, ""},
        {"1O0e400", false, 0, ""},
        {"-1O79769313486232E308", true, -std::numeric_limits<double>::max(),
         "-1R79769313486232E308"},
        {"1O79769313486233E308", false, 0, ""},
        {"x1O5", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        const QString text = spelled(c.Text);
        double value = 42.0;
        // A marker to show that a refused text leaves this output alone as well.
        QString regionalText = QStringLiteral("untouched");
        EXPECT_EQ(Common::FileTextToNumber(text, value, &regionalText), c.Accepted) << c.Text;
        EXPECT_EQ(value, c.Accepted ? c.Value : 42.0) << c.Text;
        // Only the separator may change in the returned text: spaces, exponent and surplus digits
        // stay, so 0O30000000000000004 is not shortened to 0R3. The empty Regional of refused rows
        // is not used.
        EXPECT_EQ(regionalText, c.Accepted ? spelled(c.Regional) : QStringLiteral("untouched"))
            << c.Text;
    }
}

// Holds only for values of at most 15 significant digits, such as 123456789012345. A value like
// 0.30000000000000004 would be written as 0,3 and read back as a different double, so it must not
// be added here.
TEST_P(NumberFormsTest, NumberToTextReadsBackExactlyWhenItKeepsAllDigits) {
    for (double value : {0.1, -3.75, 1e-5, 123456789012345.0, 6.02214076e23, 1e-300}) {
        double back = 0;
        ASSERT_TRUE(TextToNumber(NumberToText(value), back)) << value;
        EXPECT_EQ(back, value);
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, NumberFormsTest,
                         ::testing::Values(QChar(QLatin1Char(',')), QChar(QLatin1Char('.'))),
                         [](const ::testing::TestParamInfo<QChar>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // separators are named by words instead of by themselves.
                             return info.param == QLatin1Char(',') ? std::string("Comma")
                                                                   : std::string("Point");
                         });

}  // namespace
