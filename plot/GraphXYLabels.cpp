// The texts of the grid labels.

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/Regional.h"
#include "plot/GraphXYv02.h"

namespace GraphXYv02 {

namespace {

// Magnitudes that fixed-point text shows well: as NumberToText writes them without exponent.
constexpr double SmallestFixed = 1e-4;
constexpr double LargestFixed = 1e15;
// The most significant digits a label shows.
constexpr int MostDigits = 15;
// A grid value this small against the step is zero that the steps missed by rounding.
constexpr double ZeroAgainstStep = 1e-9;
// A label in significant digits shows its value to within this part of the step.
constexpr double LabelTolerance = 0.05;

// The value in the form of printf's "%.Ne" with a decimal point whatever the C library's locale
// says: d[.ddd]e[+-]xx.
QByteArray ExponentForm(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    return QByteArray(buffer, result.ptr - buffer);
}

// Adds one to a string of decimal digits.
void IncrementDigits(QByteArray& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.prepend('1');
}

// Fixed-point text with the given number of decimals: the value is taken to 18 significant
// digits, then rounded half away from zero. A value that rounds to zero carries no minus sign.
QString FixedText(double value, int decimals) {
    const QByteArray buffer = ExponentForm(std::fabs(value), 17);
    // buffer: d.ddddddddddddddddde[+-]x...
    QByteArray digits(1, buffer[0]);
    digits.append(buffer.constData() + 2, 17);
    const int exponent = std::atoi(buffer.constData() + 20);

    // The digits of |value| * 10^decimals in front of the decimal point.
    const qsizetype keep = exponent + 1 + decimals;
    QByteArray kept;
    if (keep <= 0) {
        kept.append(keep == 0 && digits[0] >= '5' ? '1' : '0');
    } else if (keep >= digits.size()) {
        kept = digits;
        kept.append(keep - digits.size(), '0');
    } else {
        kept = digits.left(keep);
        if (digits[keep] >= '5') IncrementDigits(kept);
    }

    bool zero = true;
    for (const char digit : kept) zero = zero && digit == '0';
    if (kept.size() < decimals + 1) kept.prepend(decimals + 1 - kept.size(), '0');
    // The whole part without leading zeros, but at least one digit.
    const qsizetype wholeDigits = kept.size() - decimals;
    qsizetype firstDigit = 0;
    while (firstDigit < wholeDigits - 1 && kept[firstDigit] == '0') ++firstDigit;

    QString text;
    if (value < 0 && !zero) text += QLatin1Char('-');
    text += QString::fromLatin1(kept.mid(firstDigit, wholeDigits - firstDigit));
    if (decimals > 0) {
        text += Common::DecimalSeparator();
        text += QString::fromLatin1(kept.right(decimals));
    }
    return text;
}

// Value with the given number of significant digits (rounded to nearest), trailing zeros
// dropped, in the form of NumberToText: fixed-point for magnitudes from 1e-4 up to 1e15, else
// the first digit, the other digits after the separator, E and the exponent. Exponent form
// throughout when scientific is set.
QString SignificantText(double value, int digits, bool scientific) {
    if (value == 0.0) return QStringLiteral("0");
    const QByteArray buffer = ExponentForm(std::fabs(value), digits - 1);
    // buffer: d[.ddd]e[+-]x
    QByteArray mantissa;
    const char* p = buffer.constData();
    for (; *p != 'e'; ++p) {
        if (*p != '.') mantissa.append(*p);
    }
    const int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.endsWith('0')) mantissa.chop(1);

    const QChar separator = Common::DecimalSeparator();
    QString text;
    if (value < 0) text += QLatin1Char('-');
    const double magnitude = std::fabs(value);
    if (scientific || magnitude < SmallestFixed || magnitude >= LargestFixed) {
        text += QLatin1Char(mantissa[0]);
        if (mantissa.size() > 1) text += separator + QString::fromLatin1(mantissa.mid(1));
        return text + QLatin1Char('E') + QString::number(exponent);
    }
    if (exponent < 0) {
        text += QLatin1Char('0') + separator + QString(-exponent - 1, QLatin1Char('0'));
        return text + QString::fromLatin1(mantissa);
    }
    const qsizetype whole = exponent + 1;
    for (qsizetype i = 0; i < whole; ++i)
        text += QLatin1Char(i < mantissa.size() ? mantissa[i] : '0');
    if (mantissa.size() > whole) text += separator + QString::fromLatin1(mantissa.mid(whole));
    return text;
}

// Value rounded to the given number of significant digits.
double Rounded(double value, int digits) {
    const QByteArray buffer = ExponentForm(value, digits - 1);
    double rounded = value;
    std::from_chars(buffer.constData(), buffer.constData() + buffer.size(), rounded);
    return rounded;
}

bool NeighboursDiffer(const QStringList& texts) {
    for (qsizetype i = 1; i < texts.size(); ++i) {
        if (texts[i] == texts[i - 1]) return false;
    }
    return true;
}

}  // namespace

QString FormatLabelText(const QString& Format, double Value) {
    if (!std::isfinite(Value)) return QString();
    QString text;
    const qsizetype size = Format.size();
    qsizetype i = 0;
    while (i < size) {
        if (Format[i] != QLatin1Char('%')) {
            text += Format[i++];
            continue;
        }
        if (i + 1 < size && Format[i + 1] == QLatin1Char('%')) {
            text += QLatin1Char('%');
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        bool leftJustified = false;
        if (j < size && Format[j] == QLatin1Char('-')) {
            leftJustified = true;
            ++j;
        }
        int width = 0;
        while (j < size && Format[j].isDigit())
            width = std::min(width * 10 + Format[j++].digitValue(), 1000);
        int precision = -1;
        if (j < size && Format[j] == QLatin1Char('.')) {
            precision = 0;
            ++j;
            while (j < size && Format[j].isDigit()) {
                precision = std::min(precision * 10 + Format[j++].digitValue(), 100);
            }
        }
        if (j < size && (Format[j] == QLatin1Char('f') || Format[j] == QLatin1Char('F'))) {
            QString number = FixedText(Value, precision < 0 ? 2 : precision);
            if (number.size() < width) {
                const QString fill(width - number.size(), QLatin1Char(' '));
                number = leftJustified ? number + fill : fill + number;
            }
            text += number;
            i = j + 1;
        } else {
            // Not a directive of this form: the text stays as written.
            text += Format[i++];
        }
    }
    return text;
}

QStringList GridLabelTexts(const QString& Format, const std::vector<double>& Values, double Step) {
    QStringList texts;
    if (Format.isEmpty()) {
        for (std::size_t i = 0; i < Values.size(); ++i) texts.append(QString());
        return texts;
    }
    std::vector<double> values = Values;
    bool beyondFixed = false;
    for (double& value : values) {
        if (std::fabs(value) < std::fabs(Step) * ZeroAgainstStep) value = 0.0;
        const double magnitude = std::fabs(value);
        beyondFixed = beyondFixed ||
                      (value != 0.0 && (magnitude < SmallestFixed || magnitude >= LargestFixed));
        texts.append(FormatLabelText(Format, value));
    }
    if (!beyondFixed && NeighboursDiffer(texts)) return texts;

    for (int digits = 1; digits <= MostDigits; ++digits) {
        texts.clear();
        bool close = true;
        for (const double value : values) {
            texts.append(SignificantText(value, digits, false));
            close = close &&
                    std::fabs(Rounded(value, digits) - value) <= std::fabs(Step) * LabelTolerance;
        }
        if (close && NeighboursDiffer(texts)) return texts;
    }
    // Neighbours that 15 digits cannot tell apart: their common magnitude in exponent form.
    texts.clear();
    for (const double value : values) texts.append(SignificantText(value, MostDigits, true));
    return texts;
}

}  // namespace GraphXYv02
