#pragma once
// A value with its standard error as a report quotes it: the error to two significant digits and
// the value to the same decimal place, "-0,775 ± 0,076". Very large or very small numbers share a
// power of ten, "(1,234 ± 0,056)·10⁻⁵". Plain data in, plain text out.

#include <QChar>
#include <QString>

namespace Common {

// The rounded digits of a value and its error, written with "." as the separator.
struct TQuotedParts {
    // False when there is nothing to quote: the error is 0, negative or not finite, or the
    // value is not finite. Nothing else is then set.
    bool Quoted = false;
    QString Value;  // "-0.775", "12350", "1.200" (the mantissa when Power is set)
    QString Error;  // "0.076", "680", "0.034"
    // The shared power of ten, when HasPower: value and error are the mantissas times 10^Power.
    bool HasPower = false;
    int Power = 0;
};

// The error rounded half away from zero to two significant digits (0.0996 gives 0.10, 9.96
// gives 10), the value to the same decimal place. The rounding works on the shortest decimal
// form of each double, the digits a user reads, so 12345 ± 678 gives 12350 ± 680. The power is
// shared when the larger of the rounded numbers lies below 0.001 or reaches 10^6.
TQuotedParts QuoteParts(double value, double error);

// How the shared power of ten is written.
enum class TPowerForm {
    Superscript,  // "(1,234 ± 0,056)·10⁻⁵": the window (grid, plot legend)
    Caret,        // "(1,234 ± 0,056)·10^-5": the journal, whose files hold Windows-1251 only
    Exponent,     // "(1.234 ± 0.056)e-5": JSON, CSV, Markdown
    Latex,        // "(1.234 \pm 0.056)\cdot 10^{-5}", inside $...$ in a LaTeX table
};

// "value ± error" with that decimal separator, the power written in that form; empty when the
// parts are not quoted.
QString QuotedText(const TQuotedParts& parts, QChar separator, TPowerForm form);

// One part (Value or Error) alone, as a grid cell shows it: the separator given, the shared
// power written as "·10⁻⁵" after it.
QString QuotedPartText(const QString& part, const TQuotedParts& parts, QChar separator);

// The whole number in superscript digits: "⁻⁵", "¹²".
QString SuperscriptNumber(int number);

// QuoteParts then QuotedText.
QString QuoteValue(double value, double error, QChar separator, TPowerForm form);

}  // namespace Common
