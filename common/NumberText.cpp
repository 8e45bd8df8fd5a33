#include "common/NumberText.h"

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "common/Regional.h"

namespace Common {

namespace {

// A positive decimal value 0.Digits x 10^Exp. Digits has no trailing zeros; empty means zero.
struct TDecimal {
    std::string Digits;
    int Exp = 0;
};

// Parses the output of "%.Ne": d.ddd...e+XX.
TDecimal ParseExponentForm(const char* text) {
    TDecimal result;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') result.Digits.push_back(*p);
    }
    result.Exp = std::atoi(p + 1) + 1;
    return result;
}

// The first 18 significant digits of a positive finite double, correctly rounded, as "%.17e"
// writes them (d.ddd...e+XX); std::to_chars gives the same text several times faster.
TDecimal Digits18(double a) {
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer - 1, a, std::chars_format::scientific, 17);
    *written.ptr = '\0';
    return ParseExponentForm(buffer);
}

// The exact decimal expansion of a positive finite double (it has at most 767 significant digits).
TDecimal ExactDecimal(double a) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%.800e", a);
    return ParseExponentForm(buffer);
}

void TrimTrailingZeros(TDecimal& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
}

// 1 when the digits from `from` on are above one half of the unit before them, -1 when below,
// 0 on an exact half.
int CompareTailWithHalf(const std::string& digits, std::size_t from) {
    if (from >= digits.size()) return -1;
    if (digits[from] != '5') return digits[from] > '5' ? 1 : -1;
    for (std::size_t i = from + 1; i < digits.size(); ++i) {
        if (digits[i] != '0') return 1;
    }
    return 0;
}

// |a| rounded half away from zero to `keep` significant digits counted from its first digit;
// keep <= 0 puts the rounding place before the first digit.
TDecimal RoundedDecimal(double a, int keep) {
    TDecimal result;
    if (a == 0.0) return result;
    TDecimal approx = Digits18(a);
    if (keep < 0) return result;  // below a tenth of the rounding unit
    if (keep >= static_cast<int>(approx.Digits.size())) {
        TrimTrailingZeros(approx);
        return approx;
    }
    int side = CompareTailWithHalf(approx.Digits, static_cast<std::size_t>(keep));
    if (side == 0) {
        // The 18 digits end in an exact half: only the whole expansion can tell.
        TDecimal exact = ExactDecimal(a);
        side = CompareTailWithHalf(exact.Digits, static_cast<std::size_t>(keep));
    }
    result.Exp = approx.Exp;
    result.Digits = approx.Digits.substr(0, static_cast<std::size_t>(keep));
    if (side >= 0) {  // round up, a half going away from zero
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (result.Digits[static_cast<std::size_t>(i)] == '9') {
                result.Digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++result.Digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            result.Digits.insert(result.Digits.begin(), '1');
            ++result.Exp;
        }
    }
    TrimTrailingZeros(result);
    return result;
}

QString NonFiniteText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// d1[,d2d3...]E[-]exp
QString ScientificText(bool negative, const TDecimal& d, QChar separator) {
    QString text;
    if (negative) text += QLatin1Char('-');
    text += QLatin1Char(d.Digits[0]);
    if (d.Digits.size() > 1) {
        text += separator;
        text +=
            QString::fromLatin1(d.Digits.data() + 1, static_cast<qsizetype>(d.Digits.size() - 1));
    }
    text += QLatin1Char('E');
    text += QString::number(d.Exp - 1);
    return text;
}

locale_t CNumericLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

namespace {

// The general form with `digits` significant digits: fixed notation for 0.0001 <= |v| below
// 10^fixedDigits, otherwise scientific.
QString GeneralText(double value, int digits, int fixedDigits) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0.0) return QStringLiteral("0");
    const QChar separator = Common::DecimalSeparator();
    const TDecimal d = RoundedDecimal(std::fabs(value), digits);
    const bool negative = value < 0;
    if (d.Exp < -3 || d.Exp > fixedDigits) return ScientificText(negative, d, separator);

    QString text;
    if (negative) text += QLatin1Char('-');
    const int count = static_cast<int>(d.Digits.size());
    if (d.Exp <= 0) {
        text += QLatin1Char('0');
        text += separator;
        text += QString(-d.Exp, QLatin1Char('0'));
        text += QString::fromLatin1(d.Digits.data(), count);
    } else {
        for (int i = 0; i < d.Exp; ++i) text += QLatin1Char(i < count ? d.Digits[i] : '0');
        if (count > d.Exp) {
            text += separator;
            text += QString::fromLatin1(d.Digits.data() + d.Exp, count - d.Exp);
        }
    }
    return text;
}

}  // namespace

QString NumberToText(double value) {
    return GeneralText(value, 15, 15);
}

QString NumberToShortText(double value, int digits) {
    const int kept = std::clamp(digits, 1, 15);
    return GeneralText(value, kept, kept);
}

QString NumberToFixedText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const QChar separator = Common::DecimalSeparator();
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e14)
        return ScientificText(value < 0, RoundedDecimal(magnitude, 14), separator);

    TDecimal d;
    if (magnitude != 0.0) {
        // magnitude = 0.x * 10^exponent
        const int exponent = Digits18(magnitude).Exp;
        d = RoundedDecimal(magnitude, std::min(14, exponent + 7));
    }
    QString text;
    if (value < 0 && !d.Digits.empty()) text += QLatin1Char('-');
    const int count = static_cast<int>(d.Digits.size());
    auto digitAt = [&](int i) {
        return i >= 0 && i < count ? QLatin1Char(d.Digits[i]) : QLatin1Char('0');
    };
    if (d.Digits.empty() || d.Exp <= 0) {
        text += QLatin1Char('0');
    } else {
        for (int i = 0; i < d.Exp; ++i) text += digitAt(i);
    }
    text += separator;
    for (int place = 1; place <= 7; ++place)
        text += d.Digits.empty() ? QLatin1Char('0') : digitAt(d.Exp + place - 1);
    return text;
}

QString NumberToExpText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const QChar separator = Common::DecimalSeparator();
    TDecimal d = RoundedDecimal(std::fabs(value), 6);
    QString text;
    int exponent = 0;
    if (d.Digits.empty()) {
        d.Digits.assign(1, '0');
    } else {
        if (value < 0) text += QLatin1Char('-');
        exponent = d.Exp - 1;
    }
    d.Digits.resize(6, '0');
    text += QLatin1Char(d.Digits[0]);
    text += separator;
    text += QString::fromLatin1(d.Digits.data() + 1, 5);
    text += QLatin1Char('E');
    text += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += QString::number(std::abs(exponent));
    return text;
}

namespace {

// The largest double written in the 15-digit number form is 1,79769313486232E308, which lies
// above the largest double itself: as 0.179769313486232 x 10^309.
constexpr std::string_view WrittenLargestDigits = "179769313486232";
constexpr long long WrittenLargestExponent = 309;

// Whether the magnitude of a number in the C form ([sign] digits [. digits] [e [sign] digits])
// is at most the largest double as the number form writes it. Compared digit by digit, so that
// no rounding lets a larger text pass.
bool NotAboveWrittenLargest(const std::string& number) {
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    std::string digits;
    long long pointAt = -1;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        if (number[i] == '.') {
            pointAt = static_cast<long long>(digits.size());
        } else {
            digits.push_back(number[i]);
        }
    }
    if (pointAt < 0) pointAt = static_cast<long long>(digits.size());
    long long exponent = 0;
    if (i < number.size()) {
        ++i;  // 'e'
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
        // Far beyond any double either way: the exact size no longer matters.
        constexpr long long Saturated = 1'000'000'000'000LL;
        for (; i < number.size(); ++i) {
            exponent = std::min(Saturated, exponent * 10 + (number[i] - '0'));
        }
        if (negative) exponent = -exponent;
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return true;  // zero
    const std::size_t last = digits.find_last_not_of('0');
    // The value is 0.<significant> x 10^scale.
    const long long scale = pointAt - static_cast<long long>(first) + exponent;
    if (scale != WrittenLargestExponent) return scale < WrittenLargestExponent;
    // Neither string ends in a zero, so a shorter one that begins the other is the smaller.
    return std::string_view(digits).substr(first, last - first + 1) <= WrittenLargestDigits;
}

// The number grammar with the given decimal separator.
bool ReadNumber(const QString& text, QChar separator, double& value) {
    const qsizetype length = text.size();
    qsizetype i = 0;
    std::string number;
    number.reserve(static_cast<std::size_t>(length) + 2);

    while (i < length && text[i] == QLatin1Char(' ')) ++i;
    if (i < length && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        number.push_back(static_cast<char>(text[i].unicode()));
        ++i;
    }
    bool hasDigit = false;
    bool hasSeparator = false;
    for (; i < length; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.push_back(static_cast<char>(c.unicode()));
            hasDigit = true;
        } else if (c == separator && !hasSeparator) {
            number.push_back('.');
            hasSeparator = true;
        } else {
            break;
        }
    }
    if (!hasDigit && !hasSeparator) return false;
    if (!hasDigit) number.assign(1, '0');  // a lone separator reads as zero

    if (i < length && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ++i;
        std::string exponent;
        if (i < length && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            exponent.push_back(static_cast<char>(text[i].unicode()));
            ++i;
        }
        bool exponentDigits = false;
        for (; i < length && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
            exponent.push_back(static_cast<char>(text[i].unicode()));
            exponentDigits = true;
        }
        if (exponentDigits && hasDigit) number += 'e' + exponent;  // no digits means exponent 0
    }
    while (i < length && text[i] == QLatin1Char(' ')) ++i;
    if (i != length) return false;

    errno = 0;
    char* end = nullptr;
    const double parsed = strtod_l(number.c_str(), &end, CNumericLocale());
    if (end != number.c_str() + number.size()) return false;
    if (std::isinf(parsed)) {
        // Beyond the range of a 64-bit float, unless it is the largest double as the number
        // form writes it, rounded up to 15 digits: that reads back as the largest double.
        if (!NotAboveWrittenLargest(number)) return false;
        value = std::copysign(std::numeric_limits<double>::max(), parsed);
        return true;
    }
    value = parsed;
    return true;
}

// "." for ",", and "," for "." (or for any other regional separator).
QChar OtherSeparator(QChar separator) {
    return separator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
}

}  // namespace

bool TextToNumber(const QString& text, double& value) {
    return ReadNumber(text, Common::DecimalSeparator(), value);
}

bool FileTextToNumber(const QString& text, double& value, QString* regionalText) {
    const QChar separator = Common::DecimalSeparator();
    if (ReadNumber(text, separator, value)) {
        if (regionalText) *regionalText = text;
        return true;
    }
    // The grammar knows no thousands separator, so a text that reads with the other separator
    // could not have meant anything else.
    const QChar other = OtherSeparator(separator);
    if (!text.contains(other) || !ReadNumber(text, other, value)) return false;
    if (regionalText) {
        *regionalText = text;
        regionalText->replace(other, separator);
    }
    return true;
}

}  // namespace Common
