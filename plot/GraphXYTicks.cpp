// The round ticks of a figure's axes and their labels.

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/Regional.h"
#include "plot/GraphXYv02.h"

namespace GraphXYv02 {

namespace {

// The window reaches this part of the ticks' range past data that come closer to its edge.
constexpr long double WindowMargin = 0.03L;
// A value this close to a tick, in steps, counts as lying on it (0.1 + 0.2 on 0.3).
constexpr long double OnTick = 1e-9L;
// The exponent form is taken when its longest label is at least this much shorter.
constexpr qsizetype ExponentGain = 2;

// The integer Digits written with the decimal separator Decimals places from its right (zeros
// appended for a negative number of places).
QString DecimalText(std::int64_t digits, int decimals) {
    QByteArray text = QByteArray::number(static_cast<qlonglong>(std::llabs(digits)));
    if (decimals <= 0) {
        if (digits != 0) text.append(-decimals, '0');
    } else {
        if (text.size() <= decimals) text.prepend(decimals + 1 - text.size(), '0');
        text.insert(text.size() - decimals, '.');
    }
    QString result = QString::fromLatin1(text);
    result.replace(QLatin1Char('.'), Common::DecimalSeparator());
    if (digits < 0) result.prepend(QLatin1Char('-'));
    return result;
}

qsizetype LongestText(const QStringList& texts) {
    qsizetype longest = 0;
    for (const QString& text : texts) longest = std::max(longest, text.size());
    return longest;
}

// The labels of the ticks Multiples[k] * 10^Power: in fixed form with -Power decimals, or each
// scaled by the power of ten of the largest magnitude with the decimals the step needs.
QStringList TickLabels(const std::vector<std::int64_t>& multiples, int power) {
    QStringList fixed;
    std::int64_t largest = 0;
    for (const std::int64_t m : multiples) {
        fixed.append(DecimalText(m, -power));
        largest = std::max<std::int64_t>(largest, std::llabs(m));
    }
    const int exponent = static_cast<int>(QByteArray::number(static_cast<qlonglong>(largest)).size()) -
                         1 + power;
    QStringList scientific;
    for (const std::int64_t m : multiples) {
        scientific.append(m == 0 ? QStringLiteral("0")
                                 : DecimalText(m, exponent - power) + QLatin1Char('E') +
                                       QString::number(exponent));
    }
    return LongestText(scientific) + ExponentGain <= LongestText(fixed) ? scientific : fixed;
}

}  // namespace

TAxisTicks RoundTicks(double Low, double High, int MostTicks, bool Whole) {
    TAxisTicks ticks;
    if (!std::isfinite(Low) || !std::isfinite(High)) return ticks;
    long double low = std::min(Low, High);
    long double high = std::max(Low, High);
    if (low == high) {
        const long double reach = low == 0 ? 1.0L : Whole ? 1.0L : std::fabs(low) / 10;
        low -= reach;
        high += reach;
    }
    MostTicks = std::max(MostTicks, 2);

    // The smallest step of 1, 2 or 5 times a power of ten with at most MostTicks ticks from the
    // last one at or below the data to the first one at or above them, all of them distinct.
    int power = static_cast<int>(std::floor(std::log10((high - low) / MostTicks))) - 1;
    if (Whole) power = std::max(power, 0);
    // Beyond the powers of ten of the double range no step does.
    constexpr int LargestPower = 308;
    for (; power <= LargestPower; ++power) {
        for (const int mantissa : {1, 2, 5}) {
            const long double step = mantissa * std::pow(10.0L, power);
            const long double first = std::floor(low / step + OnTick);
            const long double last = std::ceil(high / step - OnTick);
            if (last - first + 1 > MostTicks) continue;
            std::vector<std::int64_t> multiples;
            std::vector<double> values;
            for (long double k = first; k <= last; ++k) {
                const auto multiple = static_cast<std::int64_t>(k) * mantissa;
                // The double nearest the decimal value.
                const QByteArray decimal =
                    QByteArray::number(static_cast<qlonglong>(multiple)) + 'e' +
                    QByteArray::number(power);
                const double value = std::strtod(decimal.constData(), nullptr);
                if (!std::isfinite(value) || (!values.empty() && !(value > values.back()))) break;
                multiples.push_back(multiple);
                values.push_back(value);
            }
            if (static_cast<long double>(values.size()) != last - first + 1) continue;
            const long double margin = WindowMargin * (values.back() - values.front());
            ticks.Low = static_cast<double>(std::min<long double>(values.front(), low - margin));
            ticks.High = static_cast<double>(std::max<long double>(values.back(), high + margin));
            ticks.Step = static_cast<double>(step);
            ticks.Values = std::move(values);
            ticks.Labels = TickLabels(multiples, power);
            return ticks;
        }
    }
    // Data reaching the ends of the double range: their window without ticks.
    ticks.Low = Low;
    ticks.High = High;
    return ticks;
}

}  // namespace GraphXYv02
