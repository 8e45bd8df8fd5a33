/*
 * Rounds a value and its error as strings of decimal digits, not as binary numbers, and lays them
 * out as text. QuoteParts takes the decimal place from the error, rounds both numbers to it and
 * decides whether they share a power of ten. QuotedText and QuotedPartText then only swap the
 * separator and append that power. Between the helpers a number travels as unsigned digits plus a
 * place, so the sign is put back at the end.
 */
#include "common/QuotedValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Common {

namespace {

// The shortest decimal form of a finite, non-zero |x|: its significant digits and the power of
// ten of the first one.
struct TDecimal {
    std::string Digits;
    int Exponent = 0;
};

// With no precision given, to_chars writes the fewest digits that read back as the same double:
// 678 becomes "6.78e+02", hence Digits "678" and Exponent 2.
TDecimal ShortestDecimal(double x) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    TDecimal decimal;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') decimal.Digits.push_back(text[i]);
    }
    decimal.Exponent = std::stoi(text.substr(e + 1));
    return decimal;
}

// |x| rounded half away from zero to a whole multiple of 10^place: the digits of the multiple,
// "0" when it rounds to nothing.
std::string RoundToPlace(double x, int place) {
    if (x == 0.0) return "0";
    const TDecimal decimal = ShortestDecimal(x);
    // How many leading digits stand at or above the place: 12345 (Exponent 4) at place 1 keeps 4,
    // "1234", and the dropped 5 raises it to "1235".
    const long long keep = static_cast<long long>(decimal.Exponent) - place + 1;
    // Here the first digit lies at least two places below, so the number is under a tenth of a
    // unit. With keep at 0 the first digit itself decides: 7 at place 1 gives "1", 4 gives "0".
    if (keep < 0) return "0";
    const auto size = static_cast<long long>(decimal.Digits.size());
    std::string kept = decimal.Digits.substr(0, static_cast<std::size_t>(std::min(keep, size)));
    kept.append(static_cast<std::size_t>(std::max(0LL, keep - size)), '0');
    // The carry below needs a digit to raise when none was kept.
    if (kept.empty()) kept = "0";
    if (keep < size && decimal.Digits[static_cast<std::size_t>(keep)] >= '5') {
        // Trailing nines turn to zeros and the digit before them goes up; if all were nines, a new
        // leading 1 makes "99" into "100".
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i - 1];
        }
    }
    const std::size_t first = kept.find_first_not_of('0');
    return first == std::string::npos ? "0" : kept.substr(first);
}

// The multiple `digits` of 10^place written with "." as the separator.
QString PlacedText(const std::string& digits, int place) {
    if (place >= 0) {
        return QString::fromStdString(digits == "0" ? digits : digits + std::string(place, '0'));
    }
    const auto decimals = static_cast<std::size_t>(-place);
    std::string padded = digits;
    // Zeros in front guarantee a digit before the point: "76" at place -3 is padded to "0076" and
    // becomes "0.076".
    if (padded.size() < decimals + 1) padded.insert(0, decimals + 1 - padded.size(), '0');
    padded.insert(padded.size() - decimals, 1, '.');
    return QString::fromStdString(padded);
}

// The power of ten of the first digit of a multiple of 10^place.
int LeadingPower(const std::string& digits, int place) {
    return place + static_cast<int>(digits.size()) - 1;
}

}  // namespace

QString SuperscriptNumber(int number) {
    static const char16_t Digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text = number < 0 ? QStringLiteral("⁻") : QString();
    for (const QChar c : QString::number(std::abs(number))) {
        text.append(QChar(Digits[c.digitValue()]));
    }
    return text;
}

TQuotedParts QuoteParts(double value, double error) {
    TQuotedParts parts;
    if (!std::isfinite(value) || !std::isfinite(error) || !(error > 0.0)) return parts;
    // The error to two significant digits: its decimal place is one below its first digit, one
    // higher when rounding carries it to three digits (99.6 -> 100 becomes 10 at the next place).
    int place = ShortestDecimal(error).Exponent - 1;
    std::string errorDigits = RoundToPlace(error, place);
    // The second rounding starts from the error itself, not from the three digits, so nothing is
    // rounded twice: 0.0996 gives "100" at place -3, then "10" at place -2.
    if (errorDigits.size() > 2) {
        ++place;
        errorDigits = RoundToPlace(error, place);
    }
    const std::string valueDigits = RoundToPlace(value, place);
    // Taken from the rounded digits, so a carry into a new leading digit counts when the power is
    // chosen.
    int power = LeadingPower(errorDigits, place);
    if (valueDigits != "0") power = std::max(power, LeadingPower(valueDigits, place));
    parts.Quoted = true;
    parts.HasPower = power < -3 || power >= 6;
    parts.Power = parts.HasPower ? power : 0;
    // Dividing by the shared power only moves the point. For 0.00001234 ± 0.00000056 the place is
    // -8 and the power -5, so "1234" and "56" at place -3 read 1.234 and 0.056.
    const int shown = place - parts.Power;
    parts.Value = PlacedText(valueDigits, shown);
    // A negative value that rounds to nothing gets no minus: -0.001 ± 5 reads 0.0 ± 5.0.
    if (value < 0.0 && valueDigits != "0") parts.Value.prepend(QLatin1Char('-'));
    parts.Error = PlacedText(errorDigits, shown);
    return parts;
}

QString QuotedText(const TQuotedParts& parts, QChar separator, TPowerForm form) {
    if (!parts.Quoted) return QString();
    const bool latex = form == TPowerForm::Latex;
    QString text = QString(parts.Value).replace(QLatin1Char('.'), separator) +
                   (latex ? QStringLiteral(" \\pm ") : QStringLiteral(" ± ")) +
                   QString(parts.Error).replace(QLatin1Char('.'), separator);
    if (!parts.HasPower) return text;
    const QString power = QString::number(parts.Power);
    // The brackets make the power apply to the value and the error alike.
    switch (form) {
        case TPowerForm::Superscript:
            return QLatin1Char('(') + text + QStringLiteral(")·10") +
                   SuperscriptNumber(parts.Power);
        case TPowerForm::Caret:
            return QLatin1Char('(') + text + QStringLiteral(")·10^") + power;
        case TPowerForm::Exponent:
            return QLatin1Char('(') + text + QStringLiteral(")e") + power;
        case TPowerForm::Latex:
            return QLatin1Char('(') + text + QStringLiteral(")\\cdot 10^{") + power +
                   QLatin1Char('}');
    }
    return text;
}

QString QuotedPartText(const QString& part, const TQuotedParts& parts, QChar separator) {
    QString text = QString(part).replace(QLatin1Char('.'), separator);
    if (parts.HasPower) text += QStringLiteral("·10") + SuperscriptNumber(parts.Power);
    return text;
}

QString QuoteValue(double value, double error, QChar separator, TPowerForm form) {
    return QuotedText(QuoteParts(value, error), separator, form);
}

}  // namespace Common
