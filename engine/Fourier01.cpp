#include "engine/Fourier01.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "workspace/MainData.h"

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
    term.Cn = Platform::StoreDouble(std::sqrt(a * a + b * b));
    term.Pn = 0.0;
    if (constantTerm) return;
    if (term.Cn <= MinAmplitude) {
        term.Cn = 0.0;
        return;
    }
    const long double angle = std::asin(std::fabs(b) / term.Cn);
    if (b >= 0) {
        term.Pn = Platform::StoreDouble(a >= 0 ? angle : Pi - angle);
    } else {
        term.Pn = Platform::StoreDouble(a >= 0 ? TwoPi - angle : Pi + angle);
    }
}

// One term added to the series value s at X: sin((k*w)*X)*Ak + s, then cos((k*w)*X)*Bk + that,
// in extended precision, rounded to double.
double AddTerm(std::size_t k, double w, double x, const TFourierTerm& term, double s) {
    const long double argument = static_cast<long double>(k) * w * x;
    const long double withSine = std::sin(argument) * term.An + s;
    return Platform::StoreDouble(std::cos(argument) * term.Bn + withSine);
}

}  // namespace

void CalcFourierCoeffs(std::uint16_t nMax) {
    const std::vector<Common::TPointXY>& table = MainData::TabFun;
    if (table.size() <= 2 || nMax == 0) return;

    // Terms are published only when all of them are computed: a period too small to use and a
    // floating-point fault both leave FourierCoeffs empty, so that no zero or stale terms of an
    // earlier run can pass for the result of this one.
    MainData::FourierCoeffs.clear();
    const std::size_t last = table.size() - 1;
    const double period =
        Platform::StoreDouble(static_cast<long double>(table[last].X) - table[0].X);
    MainData::FourierPeriod = period;
    if (std::fabs(period) <= MinPeriod) return;

    const double w = static_cast<double>(TwoPi / period);
    // The widths of the intervals, the same for every term.
    std::vector<double> widths(last + 1, 0.0);
    for (std::size_t j = 1; j <= last; ++j) {
        widths[j] = Platform::StoreDouble(static_cast<long double>(table[j].X) - table[j - 1].X);
    }

    std::vector<TFourierTerm> terms(static_cast<std::size_t>(nMax) + 1);

    // Term 0: the mean value of the table over the period.
    double sumB = 0.0;
    for (std::size_t j = 1; j <= last; ++j) {
        sumB = Platform::StoreDouble(
            (static_cast<long double>(table[j].Y) + table[j - 1].Y) * widths[j] / 2 + sumB);
    }
    terms[0].An = 0.0;
    terms[0].Bn = Platform::StoreDouble(static_cast<long double>(sumB) / period);
    SetAmplitudeAndPhase(terms[0], true);

    // Terms 1..nMax: trapezoid sums over the intervals in ascending order. The sine and the
    // cosine at each point are formed once per term and serve both intervals that meet there.
    for (std::size_t k = 1; k <= nMax; ++k) {
        const long double kw = static_cast<long double>(k) * w;
        double sumA = 0.0;
        sumB = 0.0;
        long double previousSine = 0.0L;
        long double previousCosine = 0.0L;
        for (std::size_t j = 0; j <= last; ++j) {
            const long double argument = kw * table[j].X;
            const long double y = table[j].Y;
            const long double sine = std::sin(argument) * y;
            const long double cosine = std::cos(argument) * y;
            if (j > 0) {
                sumA = Platform::StoreDouble((previousSine + sine) * widths[j] / 2 + sumA);
                sumB = Platform::StoreDouble((previousCosine + cosine) * widths[j] / 2 + sumB);
            }
            previousSine = sine;
            previousCosine = cosine;
        }
        terms[k].An = Platform::StoreDouble(2 * static_cast<long double>(sumA) / period);
        terms[k].Bn = Platform::StoreDouble(2 * static_cast<long double>(sumB) / period);
        SetAmplitudeAndPhase(terms[k], false);
    }
    MainData::FourierCoeffs = std::move(terms);
}

double CalcFourierFuncAB(double x) {
    const std::vector<TFourierTerm>& terms = MainData::FourierCoeffs;
    if (terms.empty()) {
        Report01::DebugTrace(QStringLiteral(
            "Fourier01.CalcFourierFuncAB:  Поытка вычислить ряд Фурье с нулевым массивом "
            "коэффициентов"));
        return 0.0;
    }
    const double period = MainData::FourierPeriod;
    if (std::fabs(period) <= MinPeriod) return 0.0;
    const double w = static_cast<double>(TwoPi / period);
    double s = terms[0].Bn;
    for (std::size_t k = 1; k < terms.size(); ++k) s = AddTerm(k, w, x, terms[k], s);
    return s;
}

double CalcFourierFuncABSelected(bool useSelection, double x) {
    const std::vector<TFourierTerm>& terms = MainData::FourierCoeffs;
    const std::vector<bool>& selection = MainData::BasisSelection;
    const bool applies = useSelection && !selection.empty() &&
                         std::find(selection.begin(), selection.end(), true) != selection.end() &&
                         selection.size() == terms.size();
    if (!applies) return CalcFourierFuncAB(x);

    const double period = MainData::FourierPeriod;
    if (std::fabs(period) <= MinPeriod) return 0.0;
    const double w = static_cast<double>(TwoPi / period);
    double s = 0.0;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        if (!selection[k]) continue;
        s = (k == 0) ? terms[0].Bn : AddTerm(k, w, x, terms[k], s);
    }
    return s;
}

}  // namespace Fourier01
