#include "engine/AproxStatistics01.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/Faults.h"
#include "common/NumberText.h"

namespace AproxStatistics01 {

namespace {

using Common::TPointXY;

// Every stored value goes through the rounding check: a value beyond the double range ends
// the command as a floating-point fault instead of being stored.
using Common::StoreDouble;

// The magnitude of the trapezoid of the two heights over the width, in extended precision.
long double Trapezoid(long double height1, long double height2, long double width) {
    return std::fabs((height1 + height2) * width / 2);
}

const QString UndefinedLineText =
    QStringLiteral("не определена, так как площадь под исходной табл.функцией равна 0");

// Work handed to one thread at a time: about this many term evaluations.
constexpr std::int64_t ChunkWork = 16384;

std::size_t ChunkFor(std::int64_t unitsPerEvaluation) {
    return static_cast<std::size_t>(std::max<std::int64_t>(1, ChunkWork / unitsPerEvaluation));
}

// Abscissas handed to a series evaluated many at a time, at most.
constexpr std::size_t SeriesAtBatch = 256;

// The series at count abscissas, spread over the threads. Forming abscissa i may itself fault.
// With seriesAt, each chunk's abscissas go to it together.
template <typename TAbscissa>
Workers01::TIndexedValues EvaluateAt(std::size_t count, TAbscissa abscissa, const TSeries& series,
                                     Workers01::TRunControl* control,
                                     std::int64_t unitsPerEvaluation, const TSeriesAt* seriesAt) {
    Workers01::TIndexedValues result;
    result.Values.assign(count, 0.0);
    Workers01::TFirstFault faults;
    Workers01::ForChunks(
        count, ChunkFor(unitsPerEvaluation), [&](std::size_t begin, std::size_t end) {
            Workers01::ThrowIfStopped(control);
            if (seriesAt != nullptr) {
                // A few abscissas at a time, however long the chunk.
                std::vector<double> xs;
                for (std::size_t from = begin; from < end; from += SeriesAtBatch) {
                    const std::size_t to = std::min(end, from + SeriesAtBatch);
                    xs.clear();
                    std::size_t i = from;
                    bool faulted = false;
                    try {
                        for (; i < to; ++i) xs.push_back(abscissa(i));
                    } catch (const Common::EFault&) {
                        faults.OfferCurrent(i);
                        faulted = true;
                    }
                    (*seriesAt)(xs.data(), xs.size(), result.Values.data() + from);
                    for (std::size_t j = from; j < from + xs.size(); ++j) {
                        try {
                            result.Values[j] = StoreDouble(result.Values[j]);
                        } catch (const Common::EFault&) {
                            faults.OfferCurrent(j);
                            faulted = true;
                            break;
                        }
                    }
                    if (faulted) break;  // the values after a fault are not used
                }
            } else {
                for (std::size_t i = begin; i < end; ++i) {
                    try {
                        result.Values[i] = StoreDouble(series(abscissa(i)));
                    } catch (const Common::EFault&) {
                        faults.OfferCurrent(i);
                        break;  // the values after a fault are not used
                    }
                }
            }
            Workers01::Advance(control,
                               static_cast<std::int64_t>(end - begin) * unitsPerEvaluation);
        });
    result.Fault = faults.Result();
    return result;
}

// The area under the series between the first and the last X, by trapezoids on stepCount
// steps walked from the last X to the first, each taken in magnitude.
double SeriesArea(const std::vector<TPointXY>& table, std::uint32_t stepCount,
                  const TSeries& series, Workers01::TRunControl* control,
                  std::int64_t unitsPerEvaluation, const TSeriesAt* seriesAt = nullptr) {
    if (stepCount == 0 || table.empty()) return 0.0;
    // From the last X towards the first: the step is negative for an ascending table.
    const double first = table.front().X;
    const double last = table.back().X;
    const double step = StoreDouble((static_cast<long double>(first) - last) / stepCount);
    // Node 0 is the last X itself.
    const Workers01::TIndexedValues nodes = EvaluateAt(
        std::size_t{stepCount} + 1,
        [&](std::size_t i) {
            return i == 0 ? last : StoreDouble(last + static_cast<long double>(i) * step);
        },
        series, control, unitsPerEvaluation, seriesAt);
    nodes.Fault.RaiseIfAt(0);
    double previous = nodes.Values[0];
    double area = 0.0;
    for (std::size_t i = 1; i <= stepCount; ++i) {
        nodes.Fault.RaiseIfAt(i);
        const double value = nodes.Values[i];
        area = StoreDouble(area + Trapezoid(value, previous, step));
        previous = value;
    }
    return area;
}

}  // namespace

std::int64_t EvaluationCount(std::size_t points) {
    // Once at every point, then at the 4 * points + 1 nodes of the series area.
    return static_cast<std::int64_t>(points) * 5 + (points > 0 ? 1 : 0);
}

TStatisticsOutcome ComputeStatistics(const std::vector<TPointXY>& table, const TSeries& series,
                                     const Workers01::TIndexedValues* atPoints,
                                     Workers01::TRunControl* control,
                                     std::int64_t unitsPerEvaluation, const TSeriesAt* seriesAt) {
    const std::size_t count = table.size();
    Workers01::TIndexedValues evaluated;
    if (atPoints == nullptr) {
        evaluated = EvaluateAt(
            count, [&](std::size_t i) { return table[i].X; }, series, control, unitsPerEvaluation,
            seriesAt);
        atPoints = &evaluated;
    }

    TStatisticsOutcome outcome;
    outcome.AproxFun.resize(count);
    outcome.ErrorFun.resize(count);
    Common::TAproxStat& stat = outcome.Stat;
    double tabSum = 0.0;
    double errorSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        atPoints->Fault.RaiseIfAt(i);
        const double x = table[i].X;
        const double y = table[i].Y;
        const double f = atPoints->Values[i];
        const double e = StoreDouble(static_cast<long double>(y) - f);
        outcome.AproxFun[i] = {x, f};
        outcome.ErrorFun[i] = {x, e};
        if (e < stat.MinAbsError) stat.MinAbsError = e;
        if (e > stat.MaxAbsError) stat.MaxAbsError = e;
        if (i >= 1) {
            const long double width = static_cast<long double>(x) - outcome.ErrorFun[i - 1].X;
            tabSum = StoreDouble(tabSum + Trapezoid(y, table[i - 1].Y, width));
            errorSum = StoreDouble(errorSum + Trapezoid(e, outcome.ErrorFun[i - 1].Y, width));
        }
    }
    stat.TabFunArea = tabSum;
    stat.ErrorArea = errorSum;
    // Four steps per point; the count is wide enough for the largest table.
    stat.AproxArea = SeriesArea(table, static_cast<std::uint32_t>(4 * count), series, control,
                                unitsPerEvaluation, seriesAt);
    outcome.RelativErrorKnown = stat.TabFunArea != 0.0;
    if (outcome.RelativErrorKnown) {
        stat.RelativError = StoreDouble(100.0L * stat.ErrorArea / stat.TabFunArea);
    }
    return outcome;
}

double SeriesArea(const std::vector<TPointXY>& table, std::uint32_t stepCount,
                  const TSeries& series) {
    return SeriesArea(table, stepCount, series, nullptr, 1);
}

Common::TJournalLines StatisticsLines(const Common::TAproxStat& stat, bool relativeKnown) {
    using Common::NumberToText;
    using Kind = Common::TJournalLineKind;
    const QString relative = relativeKnown ? NumberToText(stat.RelativError) : UndefinedLineText;
    return {
        {Kind::Result, QStringLiteral("СТАТИСТИКА:")},
        {Kind::Result, QStringLiteral(" 1. Максимум абсолютной ошибки аппроксимации: ") +
                           NumberToText(stat.MaxAbsError)},
        {Kind::Result, QStringLiteral(" 2. Минимум  абсолютной ошибки аппроксимации: ") +
                           NumberToText(stat.MinAbsError)},
        {Kind::Notice, QStringLiteral(" 3.1. Абсолютная площадь под исходной табл.функцией: ") +
                           NumberToText(stat.TabFunArea)},
        {Kind::Notice, QStringLiteral(" 3.2  Абсолютная площадь под аппроксимирующим рядом: ") +
                           NumberToText(stat.AproxArea)},
        {Kind::Notice, QStringLiteral(" 3.3. Абсолютная площадь под функцией ошибок: ") +
                           NumberToText(stat.ErrorArea)},
        {Kind::Result,
         QStringLiteral(" 4. Относительная (по площади) ошибка в процентах: ") + relative},
        {Kind::Result, QStringLiteral("ПРИМЕЧАНИЕ:")},
        {Kind::Result, QStringLiteral(" Чем больше расходятся значения  п.п. 3.1 и 3.2, тем менее "
                                      "пригоден использованный вид ряда.")},
        {Kind::Result, QStringLiteral("ВЫВОДЫ:")},
        {Kind::Result, QStringLiteral(" [ Текст, вводимый Вами с клавиатуры ... ]")},
    };
}

}  // namespace AproxStatistics01
