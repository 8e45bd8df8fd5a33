#pragma once
// Fourier coefficients and series taken exactly enough to judge the engine and the literal
// computation by: the same trapezoid sums with the same w (2*Pi/period rounded to double) and
// the period and the widths rounded to double as the computation rounds them, but every sine
// and cosine from libquadmath's sinq and cosq of k*w*x formed in __float128 (113 bits) and every
// sum in __float128. The rounding left is some 2^-110 of the sums' size, far below a double's
// unit in the last place.

#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"

namespace ExactFourier {

using Quad = __float128;

inline double AngularFrequency(double period) {
    constexpr long double TwoPi = 6.283185307179586477L;
    return static_cast<double>(TwoPi / period);
}

struct TTerms {
    std::vector<Quad> A;
    std::vector<Quad> B;
};

// Terms 0..nMax of a table of at least 3 points whose period is not 0.
inline TTerms Coefficients(const std::vector<Common::TPointXY>& table, std::uint16_t nMax) {
    const std::size_t last = table.size() - 1;
    // The period and the widths are the doubles the computation rounds them to.
    const auto difference = [](double a, double b) {
        return static_cast<double>(static_cast<long double>(a) - b);
    };
    const double period = difference(table[last].X, table[0].X);
    const Quad w = AngularFrequency(period);
    TTerms terms;
    terms.A.assign(nMax + 1, 0);
    terms.B.assign(nMax + 1, 0);
    std::vector<Quad> sines(table.size());
    std::vector<Quad> cosines(table.size());
    for (std::size_t k = 0; k <= nMax; ++k) {
        for (std::size_t j = 0; j <= last; ++j) {
            const Quad angle = static_cast<Quad>(static_cast<double>(k)) * w * table[j].X;
            sines[j] = sinq(angle);
            cosines[j] = cosq(angle);
        }
        Quad sumA = 0;
        Quad sumB = 0;
        for (std::size_t j = 1; j <= last; ++j) {
            const Quad h = difference(table[j].X, table[j - 1].X);
            sumA += (sines[j - 1] * table[j - 1].Y + sines[j] * table[j].Y) * h / 2;
            sumB += (cosines[j - 1] * table[j - 1].Y + cosines[j] * table[j].Y) * h / 2;
        }
        terms.A[k] = k == 0 ? 0 : 2 * sumA / period;
        terms.B[k] = (k == 0 ? sumB : 2 * sumB) / period;
    }
    return terms;
}

// The series of double terms at X.
inline Quad Series(const std::vector<Common::TFourierTerm>& terms, double period, double x) {
    const Quad w = AngularFrequency(period);
    Quad sum = terms[0].Bn;
    for (std::size_t k = 1; k < terms.size(); ++k) {
        const Quad angle = static_cast<Quad>(static_cast<double>(k)) * w * x;
        sum += terms[k].An * sinq(angle) + terms[k].Bn * cosq(angle);
    }
    return sum;
}

inline double Distance(double value, Quad exact) {
    return static_cast<double>(fabsq(static_cast<Quad>(value) - exact));
}

// One unit in the last place of the double nearest the exact value.
inline double Ulp(Quad exact) {
    const double d = std::fabs(static_cast<double>(exact));
    return std::nextafter(d, INFINITY) - d;
}

}  // namespace ExactFourier
