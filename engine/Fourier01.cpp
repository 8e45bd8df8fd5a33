#include "engine/Fourier01.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "common/Faults.h"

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

// One term added to the series value s at X: sin((k*w)*X)*Ak + s, then cos((k*w)*X)*Bk + that,
// in extended precision, rounded to double.
double AddTerm(std::size_t k, double w, double x, const TFourierTerm& term, double s) {
    const long double argument = static_cast<long double>(k) * w * x;
    const long double withSine = std::sin(argument) * term.An + s;
    return Common::StoreDouble(std::cos(argument) * term.Bn + withSine);
}

double AngularFrequency(double period) {
    return static_cast<double>(TwoPi / period);
}

// Term k >= 1: trapezoid sums over the intervals in ascending order. The sine and the cosine at
// each point are formed once and serve both intervals that meet there; with sines and cosines
// given, they are also kept there for the series at the points.
TFourierTerm ComputeTerm(std::size_t k, const std::vector<Common::TPointXY>& table,
                         const std::vector<double>& widths, double w, double period,
                         long double* sines, long double* cosines) {
    const long double kw = static_cast<long double>(k) * w;
    double sumA = 0.0;
    double sumB = 0.0;
    long double previousSine = 0.0L;
    long double previousCosine = 0.0L;
    for (std::size_t j = 0; j < table.size(); ++j) {
        const long double argument = kw * table[j].X;
        const long double y = table[j].Y;
        const long double sinus = std::sin(argument);
        const long double cosinus = std::cos(argument);
        if (sines != nullptr) {
            sines[j] = sinus;
            cosines[j] = cosinus;
        }
        const long double sine = sinus * y;
        const long double cosine = cosinus * y;
        if (j > 0) {
            sumA = Common::StoreDouble((previousSine + sine) * widths[j] / 2 + sumA);
            sumB = Common::StoreDouble((previousCosine + cosine) * widths[j] / 2 + sumB);
        }
        previousSine = sine;
        previousCosine = cosine;
    }
    TFourierTerm term;
    term.An = Common::StoreDouble(2 * static_cast<long double>(sumA) / period);
    term.Bn = Common::StoreDouble(2 * static_cast<long double>(sumB) / period);
    SetAmplitudeAndPhase(term, false);
    return term;
}

// The series at the points after term k: each point's value so far plus the term, from the
// sines and cosines of its coefficient sums, as AddTerm adds it. A point whose value leaves the
// double range keeps its fault and takes no further terms.
void AddTermAtPoints(const TFourierTerm& term, const long double* sines, const long double* cosines,
                     Workers01::TIndexedValues& atPoints, std::vector<char>& failed,
                     Workers01::TFirstFault& faults) {
    std::vector<double>& values = atPoints.Values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (failed[i]) continue;
        try {
            const long double withSine = sines[i] * term.An + values[i];
            values[i] = Common::StoreDouble(cosines[i] * term.Bn + withSine);
        } catch (...) {
            failed[i] = 1;
            faults.OfferCurrent(i);
        }
    }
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
        double sumB = 0.0;
        for (std::size_t j = 1; j <= last; ++j) {
            sumB = Common::StoreDouble(
                (static_cast<long double>(table[j].Y) + table[j - 1].Y) * widths[j] / 2 + sumB);
        }
        terms[0].An = 0.0;
        terms[0].Bn = Common::StoreDouble(static_cast<long double>(sumB) / period);
        SetAmplitudeAndPhase(terms[0], true);
    } catch (const Common::EFault&) {
        outcome.Fault = std::current_exception();
        return outcome;
    }

    // Terms 1..nMax are independent: the threads take them in ascending order. The series at
    // the points needs them in ascending order too, so each thread keeps the sines and cosines
    // of its term until the terms before it have been added at the points.
    std::vector<char> pointFailed;
    if (atPoints == nullptr) partialSums = nullptr;
    if (atPoints != nullptr) {
        atPoints->Values.assign(count, terms[0].Bn);
        atPoints->Fault = {};
        pointFailed.assign(count, 0);
        if (partialSums != nullptr) (*partialSums)(0, atPoints->Values, pointFailed);
    }
    Workers01::TFirstFault termFaults;
    Workers01::TFirstFault pointFaults;
    std::atomic<std::size_t> nextTerm{1};
    std::atomic<bool> termFailed{false};
    std::mutex addedMutex;
    std::condition_variable addedChanged;
    std::size_t added = 0;  // the terms added at the points so far: 0..added

    auto work = [&] {
        std::vector<long double> sines;
        std::vector<long double> cosines;
        if (atPoints != nullptr) {
            sines.resize(count);
            cosines.resize(count);
        }
        for (;;) {
            if (termFailed.load(std::memory_order_relaxed) || Workers01::StopRequested(control)) {
                return;
            }
            const std::size_t k = nextTerm.fetch_add(1, std::memory_order_relaxed);
            if (k > nMax) return;
            bool computed = true;
            try {
                terms[k] = ComputeTerm(k, table, widths, w, period,
                                       atPoints != nullptr ? sines.data() : nullptr,
                                       atPoints != nullptr ? cosines.data() : nullptr);
            } catch (...) {
                computed = false;
                termFaults.OfferCurrent(k);
                termFailed.store(true, std::memory_order_relaxed);
            }
            Workers01::Advance(control, static_cast<std::int64_t>(count));
            if (atPoints == nullptr) continue;
            // Every term taken is added (or passed over) in its turn, so no thread waits for a
            // term that nobody finishes.
            std::unique_lock lock(addedMutex);
            addedChanged.wait(lock, [&] { return added == k - 1; });
            if (computed && !termFailed.load(std::memory_order_relaxed)) {
                AddTermAtPoints(terms[k], sines.data(), cosines.data(), *atPoints, pointFailed,
                                pointFaults);
                if (partialSums != nullptr) (*partialSums)(k, atPoints->Values, pointFailed);
            }
            added = k;
            lock.unlock();
            addedChanged.notify_all();
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(static_cast<std::size_t>(Workers01::ThreadCount()), nMax);
    Workers01::RunOnThreads(threads, work);

    const Workers01::TIndexedFault termFault = termFaults.Result();
    if (termFault.Any()) {
        outcome.Fault = termFault.Fault;
        return outcome;
    }
    Workers01::ThrowIfStopped(control);
    if (atPoints != nullptr) atPoints->Fault = pointFaults.Result();
    outcome.Terms = std::move(terms);
    return outcome;
}

double EvaluateSeries(const std::vector<TFourierTerm>& terms, double period, double x) {
    if (terms.empty() || std::fabs(period) <= MinPeriod) return 0.0;
    const double w = AngularFrequency(period);
    double s = terms[0].Bn;
    for (std::size_t k = 1; k < terms.size(); ++k) s = AddTerm(k, w, x, terms[k], s);
    return s;
}

double EvaluateSeriesOver(const std::vector<bool>& selection,
                          const std::vector<TFourierTerm>& terms, double period, double x) {
    const bool applies = !selection.empty() &&
                         std::find(selection.begin(), selection.end(), true) != selection.end() &&
                         selection.size() == terms.size();
    if (!applies) return EvaluateSeries(terms, period, x);

    if (std::fabs(period) <= MinPeriod) return 0.0;
    const double w = AngularFrequency(period);
    double s = 0.0;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        if (!selection[k]) continue;
        s = (k == 0) ? terms[0].Bn : AddTerm(k, w, x, terms[k], s);
    }
    return s;
}

}  // namespace Fourier01
