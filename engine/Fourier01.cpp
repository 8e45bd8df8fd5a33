#include "engine/Fourier01.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "common/Faults.h"
#include "engine/FourierSums01.h"

namespace Fourier01 {

namespace {

using Common::TFourierTerm;

constexpr long double TwoPi = 6.283185307179586477L;
constexpr long double Pi = 3.141592653589793238L;
// The smallest period, and the smallest amplitude that keeps its phase.
constexpr long double MinPeriod = 1e-300L;
constexpr long double MinAmplitude = 1e-10L;

// Amplitude and phase of a term from its An and Bn, so that
// An*sin(t) + Bn*cos(t) = Cn*sin(t + Pn). A zero coefficient counts as non-negative.
void SetAmplitudeAndPhase(TFourierTerm& term, bool constantTerm) {
    const long double a = term.An;
    const long double b = term.Bn;
    term.Cn = Common::StoreDouble(std::sqrt(a * a + b * b));
    term.Pn = 0.0;
    if (constantTerm) return;
    if (term.Cn <= MinAmplitude) {
        term.Cn = 0.0;
        return;
    }
    const long double angle = std::asin(std::fabs(b) / term.Cn);
    if (b >= 0) {
        term.Pn = Common::StoreDouble(a >= 0 ? angle : Pi - angle);
    } else {
        term.Pn = Common::StoreDouble(a >= 0 ? TwoPi - angle : Pi + angle);
    }
}

double AngularFrequency(double period) {
    return static_cast<double>(TwoPi / period);
}

// The faults of the series at the X of a range, each met where its value left the double range.
void OfferOverflow(Workers01::TFirstFault& faults, std::size_t index) {
    try {
        Common::RaiseOverflow();
    } catch (...) {
        faults.OfferCurrent(index);
    }
}

// Term k >= 1 from its trapezoid sums.
TFourierTerm TermOf(long double sumA, long double sumB, double period) {
    TFourierTerm term;
    term.An = Common::StoreDouble(2 * sumA / period);
    term.Bn = Common::StoreDouble(2 * sumB / period);
    SetAmplitudeAndPhase(term, false);
    return term;
}

// The series of the terms at the table's points, spread over the threads; with partialSums, one
// index at a time on this thread, with the sums of every index on the way.
void SeriesAtPoints(const std::vector<Common::TPointXY>& table,
                    const std::vector<TFourierTerm>& terms, double w,
                    Workers01::TIndexedValues& atPoints, Workers01::TRunControl* control,
                    const TPartialSums* partialSums) {
    const std::size_t count = table.size();
    std::vector<double> xs(count);
    for (std::size_t i = 0; i < count; ++i) xs[i] = table[i].X;
    const FourierSums01::TSeriesTerms series = FourierSums01::SeriesTermsOf(terms, w);
    Workers01::TFirstFault faults;
    std::vector<double>& values = atPoints.Values;
    values.assign(count, 0.0);
    if (partialSums != nullptr) {
        std::vector<char> failed(count, 0);
        FourierSums01::PartialSumsAt(
            series, xs.data(), count,
            [&](std::size_t k, const std::vector<double>& sums) {
                for (std::size_t i = 0; i < count; ++i) failed[i] = !std::isfinite(sums[i]);
                (*partialSums)(k, sums, failed);
                if (k + 1 == terms.size()) values = sums;
            },
            control);
    } else {
        // About 16384 term evaluations at a time.
        const std::size_t chunk = std::max<std::size_t>(8, 16384 / terms.size());
        Workers01::ForChunks(count, chunk, [&](std::size_t begin, std::size_t end) {
            Workers01::ThrowIfStopped(control);
            FourierSums01::SeriesAt(series, xs.data() + begin, end - begin, values.data() + begin);
        });
    }
    Workers01::ThrowIfStopped(control);
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            OfferOverflow(faults, i);
            break;
        }
    }
    atPoints.Fault = faults.Result();
}

}  // namespace

TFourierOutcome ComputeFourier(const std::vector<Common::TPointXY>& table, std::uint16_t nMax,
                               Workers01::TIndexedValues* atPoints, Workers01::TRunControl* control,
                               const TPartialSums* partialSums) {
    TFourierOutcome outcome;
    if (table.size() <= 2 || nMax == 0) return outcome;
    outcome.Changed = true;

    const std::size_t count = table.size();
    const std::size_t last = count - 1;
    std::vector<TFourierTerm> terms(static_cast<std::size_t>(nMax) + 1);
    std::vector<double> widths(count, 0.0);
    double period = 0.0;
    double w = 0.0;
    try {
        period = Common::StoreDouble(static_cast<long double>(table[last].X) - table[0].X);
        outcome.Period = period;
        if (std::fabs(period) <= MinPeriod) return outcome;
        w = AngularFrequency(period);
        // The widths of the intervals, the same for every term.
        for (std::size_t j = 1; j <= last; ++j) {
            widths[j] = Common::StoreDouble(static_cast<long double>(table[j].X) - table[j - 1].X);
        }
        // Term 0: the mean value of the table over the period.
        terms[0].An = 0.0;
        terms[0].Bn = Common::StoreDouble(FourierSums01::ConstantSum(table, widths) / period);
        SetAmplitudeAndPhase(terms[0], true);
    } catch (const Common::EFault&) {
        outcome.Fault = std::current_exception();
        return outcome;
    }

    // Terms 1..nMax go to the threads in blocks that share an anchor of the sines and cosines:
    // 1..M-1, M..2M-1, ... in ascending order. Each term is formed by one thread alone, the same
    // way whatever the number of threads.
    constexpr std::size_t M = FourierSums01::CoefficientAnchorSpacing;
    const std::size_t blocks = nMax / M + 1;
    FourierSums01::TTableSteps steps = FourierSums01::StepsOf(table, w);
    Workers01::TFirstFault termFaults;
    std::atomic<std::size_t> nextBlock{0};
    std::atomic<bool> termFailed{false};
    auto work = [&] {
        long double sumA[M];
        long double sumB[M];
        for (;;) {
            if (termFailed.load(std::memory_order_relaxed) || Workers01::StopRequested(control)) {
                return;
            }
            const std::size_t block = nextBlock.fetch_add(1, std::memory_order_relaxed);
            if (block >= blocks) return;
            const std::size_t first = std::max<std::size_t>(1, block * M);
            const std::size_t end = std::min<std::size_t>(nMax + 1, block * M + M);
            FourierSums01::CoefficientSums(table, widths, steps, first, end - first, sumA, sumB,
                                           control);
            if (Workers01::StopRequested(control)) return;
            for (std::size_t k = first; k < end; ++k) {
                try {
                    terms[k] = TermOf(sumA[k - first], sumB[k - first], period);
                } catch (...) {
                    termFaults.OfferCurrent(k);
                    termFailed.store(true, std::memory_order_relaxed);
                    break;
                }
            }
            Workers01::Advance(control, static_cast<std::int64_t>(count * (end - first)));
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(static_cast<std::size_t>(Workers01::ThreadCount()), blocks);
    Workers01::RunOnThreads(threads, work);
    steps = {};  // not needed by the series at the points
    Workers01::ThrowIfStopped(control);

    const Workers01::TIndexedFault termFault = termFaults.Result();
    if (atPoints == nullptr) partialSums = nullptr;
    if (termFault.Any()) {
        // The partial sums of the terms before the one that faulted.
        if (partialSums != nullptr && termFault.Index > 0) {
            const std::vector<TFourierTerm> before(terms.begin(), terms.begin() + termFault.Index);
            SeriesAtPoints(table, before, w, *atPoints, control, partialSums);
        }
        outcome.Fault = termFault.Fault;
        return outcome;
    }
    if (atPoints != nullptr) SeriesAtPoints(table, terms, w, *atPoints, control, partialSums);
    outcome.Terms = std::move(terms);
    return outcome;
}

namespace {

// The series of the terms (those ticked in the selection, when given) at X.
double SeriesValue(const std::vector<TFourierTerm>& terms, double period, double x,
                   const std::vector<bool>* selection) {
    if (terms.empty() || std::fabs(period) <= MinPeriod) return 0.0;
    const FourierSums01::TSeriesTerms series =
        FourierSums01::SeriesTermsOf(terms, AngularFrequency(period), selection);
    double value = 0.0;
    FourierSums01::SeriesAt(series, &x, 1, &value);
    if (!std::isfinite(value)) Common::RaiseOverflow();
    return value;
}

}  // namespace

double EvaluateSeries(const std::vector<TFourierTerm>& terms, double period, double x) {
    return SeriesValue(terms, period, x, nullptr);
}

void EvaluateSeriesAt(const std::vector<TFourierTerm>& terms, double period, const double* xs,
                      std::size_t count, double* values) {
    if (terms.empty() || std::fabs(period) <= MinPeriod) {
        std::fill(values, values + count, 0.0);
        return;
    }
    FourierSums01::SeriesAt(FourierSums01::SeriesTermsOf(terms, AngularFrequency(period)), xs,
                            count, values);
}

double EvaluateSeriesOver(const std::vector<bool>& selection,
                          const std::vector<TFourierTerm>& terms, double period, double x) {
    const bool applies = !selection.empty() &&
                         std::find(selection.begin(), selection.end(), true) != selection.end() &&
                         selection.size() == terms.size();
    if (!applies) return EvaluateSeries(terms, period, x);
    // The terms not ticked count as zero.
    return SeriesValue(terms, period, x, &selection);
}

}  // namespace Fourier01
