/*
 * Reference versions of the least-squares fit, the series sums, the Fourier analysis and the error
 * statistics. LeastSquares builds the normal matrix, solves a copy and limits the solution; basis
 * values, powers and the Gauss solver come from the engine itself, so only the assembly and the
 * summing are independent. Terms are formed in long double, and the running sums outside the
 * matrix are rounded to double at each step, so the places of the casts and the order of the
 * additions are part of the result.
 */
#pragma once
// The engine's computations written out step by step as they are described, with every basis
// power recomputed for every matrix entry and every endpoint's sine and cosine formed twice.
// The engine must give the same bits; the benchmarks time both.

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/Gauss01.h"
#include "engine/LeastSquares01.h"

namespace LiteralEngine {

using Common::TFourierTerm;
using Common::TPointXY;

// Entry (r, c) is the sum over the points of weight * b^(r-1) * b^(c-1); column n + 1 takes Y in
// place of the second power. For (0, 0), (1, 0), (2, 3) with type 1 and index 1 the rows are 2 2
// 1.5 and 2 3 3. The table must not be empty, because size() - 1 would wrap round.
inline void BuildNormalEquations(std::int16_t funcType, const std::vector<TPointXY>& table,
                                 std::uint8_t nExp, Gauss01::TEquationsSet& set) {
    using LeastSquares01::BasisPower;
    using LeastSquares01::BasisValue;
    // The entries are accumulated below, so they must start from zero whatever the caller's set
    // held.
    set = Gauss01::TEquationsSet{};
    const int n = nExp + 1;
    set.EqCount = n;
    set.ColCount = n + 1;
    const std::size_t last = table.size() - 1;
    for (int r = 1; r <= n; ++r) {
        for (std::size_t i = 0; i <= last; ++i) {
            const double b = BasisValue(funcType, table[i].X);
            const double p = BasisPower(static_cast<std::uint8_t>(r - 1), b);
            for (int c = 1; c <= n + 1; ++c) {
                long double term;
                if (c <= n) {
                    // The cast comes before the multiplication: two powers of 1e300 multiplied in
                    // double would overflow.
                    term =
                        static_cast<long double>(BasisPower(static_cast<std::uint8_t>(c - 1), b)) *
                        p;
                } else {
                    term = static_cast<long double>(table[i].Y) * p;
                }
                // One condition covers both ends, so the only point of a one-point table is halved
                // once.
                if (i == 0 || i == last) term = term / 2;
                set.Matrix[r][c] = set.Matrix[r][c] + term;
            }
        }
    }
}

// The solver numbers the unknowns from 1, the coefficients start at 0. Sizes are limited on the
// way: 1e305 becomes 1e300, -1e305 becomes -1e300 and 1e-301 becomes 0.
inline std::vector<double> ClampedSolution(const Gauss01::TEquationsSet& set) {
    std::vector<double> coeffs(set.EqCount);
    for (int k = 0; k < set.EqCount; ++k) {
        const long double s = set.Solution[k + 1];
        if (std::fabs(s) <= 1e300L) {
            coeffs[k] = static_cast<double>(s);
        } else {
            coeffs[k] = s > 0 ? 1e300 : -1e300;
        }
        if (std::fabs(s) < 1e-300L) coeffs[k] = 0.0;
    }
    return coeffs;
}

// A least-squares run on a table of at least one point with nExp <= min(20, points - 1):
// the built matrix, the solved system and the coefficients (empty when unsolvable).
struct TLeastSquaresRun {
    Gauss01::TEquationsSet Built;
    Gauss01::TEquationsSet Solved;
    bool Solvable = false;
    std::vector<double> Coeffs;
};

inline TLeastSquaresRun LeastSquares(std::int16_t funcType, const std::vector<TPointXY>& table,
                                     std::uint8_t nExp) {
    TLeastSquaresRun run;
    BuildNormalEquations(funcType, table, nExp, run.Built);
    // The solver works on the set it is given, so it gets a copy and Built stays as assembled for
    // comparison.
    run.Solved = run.Built;
    run.Solvable = Gauss01::ExecGaussEquationsSet(run.Solved);
    if (run.Solvable) run.Coeffs = ClampedSolution(run.Solved);
    return run;
}

// The sum is rounded to double after each term; keeping it in long double to the end could change
// the last bits. The power is passed as one byte, so coeffs may hold at most 256 entries.
inline double CalcPolinom(std::int16_t funcType, const std::vector<double>& coeffs, double x) {
    using LeastSquares01::BasisPower;
    using LeastSquares01::BasisValue;
    if (coeffs.empty()) return 0.0;
    double s = coeffs[0];
    for (std::size_t k = 1; k < coeffs.size(); ++k) {
        s = static_cast<double>(static_cast<long double>(BasisPower(static_cast<std::uint8_t>(k),
                                                                    BasisValue(funcType, x))) *
                                    coeffs[k] +
                                s);
    }
    return s;
}

// The selection is indexed without a size check and needs at least as many entries as coeffs. With
// nothing ticked the result is 0, not the full series.
inline double CalcPolinomSelected(const std::vector<bool>& selection, std::int16_t funcType,
                                  const std::vector<double>& coeffs, double x) {
    using LeastSquares01::BasisPower;
    using LeastSquares01::BasisValue;
    double s = 0.0;
    for (std::size_t k = 0; k < coeffs.size(); ++k) {
        if (!selection[k]) continue;
        if (k == 0) {
            s = coeffs[0];
        } else {
            s = static_cast<double>(static_cast<long double>(BasisPower(
                                        static_cast<std::uint8_t>(k), BasisValue(funcType, x))) *
                                        coeffs[k] +
                                    s);
        }
    }
    return s;
}

// The Fourier terms 0..nMax of a table of at least 3 points whose period is above 1e-300.
struct TFourierRun {
    double Period = 0.0;
    std::vector<TFourierTerm> Terms;
};

// Integrates by the trapezoid rule between neighbouring points: An comes from the sine, Bn from
// the cosine, and the period is the last X minus the first. Term 0 is the mean: (0, 1), (1, 3),
// (2, 1) have area 4 over period 2, so Bn is 2.
inline TFourierRun FourierCoeffs(const std::vector<TPointXY>& table, std::uint16_t nMax) {
    constexpr long double TwoPi = 6.283185307179586477L;
    constexpr long double Pi = 3.141592653589793238L;
    TFourierRun run;
    run.Terms.resize(static_cast<std::size_t>(nMax) + 1);
    const std::size_t last = table.size() - 1;
    run.Period = static_cast<double>(static_cast<long double>(table[last].X) - table[0].X);
    const double period = run.Period;
    const double w = static_cast<double>(TwoPi / period);
    // The counter is wider than nMax, since a 16-bit one could never pass 65535 and the loop would
    // not end.
    for (std::size_t k = 0; k <= nMax; ++k) {
        double sa = 0.0;
        double sb = 0.0;
        for (std::size_t j = 1; j <= last; ++j) {
            const double h =
                static_cast<double>(static_cast<long double>(table[j].X) - table[j - 1].X);
            const double x0 = table[j - 1].X;
            const double x1 = table[j].X;
            const double y0 = table[j - 1].Y;
            const double y1 = table[j].Y;
            if (k == 0) {
                sb = static_cast<double>((static_cast<long double>(y1) + y0) * h / 2 + sb);
            } else {
                const long double kw = static_cast<long double>(k) * w;
                sa = static_cast<double>((std::sin(kw * x0) * y0 + std::sin(kw * x1) * y1) * h / 2 +
                                         sa);
                sb = static_cast<double>((std::cos(kw * x0) * y0 + std::cos(kw * x1) * y1) * h / 2 +
                                         sb);
            }
        }
        TFourierTerm& term = run.Terms[k];
        if (k == 0) {
            term.An = 0.0;
            term.Bn = static_cast<double>(static_cast<long double>(sb) / period);
        } else {
            term.An = static_cast<double>(2 * static_cast<long double>(sa) / period);
            term.Bn = static_cast<double>(2 * static_cast<long double>(sb) / period);
        }
        const long double a = term.An;
        const long double b = term.Bn;
        term.Cn = static_cast<double>(std::sqrt(a * a + b * b));
        term.Pn = 0.0;
        // A vanishing amplitude is set to 0 and the phase stays 0, which also keeps the division
        // by Cn below away from zero. An and Bn keep their small values.
        if (k >= 1 && term.Cn <= 1e-10L) {
            term.Cn = 0.0;
        } else if (k >= 1) {
            // The arcsine gives an angle from 0 to Pi / 2, and the signs of a and b place it in
            // the right quadrant. For a = -1, b = 1 the angle is Pi / 4 and Pn is 3 Pi / 4, so
            // that Cn * sin(kwx + Pn) equals the two terms together.
            const long double angle = std::asin(std::fabs(b) / term.Cn);
            if (b >= 0) {
                term.Pn = static_cast<double>(a >= 0 ? angle : Pi - angle);
            } else {
                term.Pn = static_cast<double>(a >= 0 ? TwoPi - angle : Pi + angle);
            }
        }
    }
    return run;
}

// The Fourier series over all terms at X.
inline double FourierSeries(const std::vector<TFourierTerm>& terms, double period, double x) {
    constexpr long double TwoPi = 6.283185307179586477L;
    if (terms.empty() || std::fabs(period) <= 1e-300L) return 0.0;
    const double w = static_cast<double>(TwoPi / period);
    double s = terms[0].Bn;
    for (std::size_t k = 1; k < terms.size(); ++k) {
        // The sine part is added in long double and the sum is rounded only after the cosine part,
        // once per term.
        const long double t = std::sin((static_cast<long double>(k) * w) * x) * terms[k].An + s;
        s = static_cast<double>(std::cos((static_cast<long double>(k) * w) * x) * terms[k].Bn + t);
    }
    return s;
}

// The error statistics of a series against a table, step by step: the series at each point,
// the error, the extremes and the trapezoids in point order, then the area under the series on
// 4 * points steps from the last X to the first.
struct TStatistics {
    std::vector<double> AtPoints;
    std::vector<double> Errors;
    // Both extremes are signed and start from 0: errors of -3 and 1 give a minimum of -3 and a
    // maximum of 1, while errors of 0.2 and 0.5 leave the minimum at 0.
    double MaxAbsError = 0;
    double MinAbsError = 0;
    double TabFunArea = 0;
    double AproxArea = 0;
    double ErrorArea = 0;
    double RelativError = 0;
};

// The series is any callable that takes X and returns a value. The table must hold at least one
// point, since front() and back() are read.
template <typename TSeries>
TStatistics Statistics(const std::vector<TPointXY>& table, TSeries series) {
    TStatistics s;
    const std::size_t count = table.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double f = series(table[i].X);
        const double e = static_cast<double>(static_cast<long double>(table[i].Y) - f);
        s.AtPoints.push_back(f);
        s.Errors.push_back(e);
        if (e < s.MinAbsError) s.MinAbsError = e;
        if (e > s.MaxAbsError) s.MaxAbsError = e;
        if (i >= 1) {
            const long double width = static_cast<long double>(table[i].X) - table[i - 1].X;
            // The absolute value is taken per strip, after the two ends are added, so strips below
            // the axis count as positive but a strip from -1 to 1 adds 0.
            s.TabFunArea = static_cast<double>(
                s.TabFunArea +
                std::fabs((static_cast<long double>(table[i].Y) + table[i - 1].Y) * width / 2));
            s.ErrorArea = static_cast<double>(
                s.ErrorArea +
                std::fabs((static_cast<long double>(e) + s.Errors[i - 1]) * width / 2));
        }
    }
    const std::uint32_t steps = static_cast<std::uint32_t>(4 * count);
    const double first = table.front().X;
    const double last = table.back().X;
    // For ascending X the step is negative: three points from 0 to 2 give 12 steps of -1/6. The
    // absolute value below makes each strip positive.
    const double h = static_cast<double>((static_cast<long double>(first) - last) / steps);
    double previous = series(last);
    for (std::uint32_t i = 1; i <= steps; ++i) {
        // Each node is computed from the last X, so the rounding of the step does not build up
        // from node to node.
        const double node = static_cast<double>(last + static_cast<long double>(i) * h);
        const double value = series(node);
        s.AproxArea = static_cast<double>(
            s.AproxArea + std::fabs((static_cast<long double>(value) + previous) * h / 2));
        previous = value;
    }
    // With no area under the table the percentage stays 0 and nothing is divided by zero. An error
    // area of 0.5 against 4 gives 12.5.
    if (s.TabFunArea != 0) {
        s.RelativError = static_cast<double>(100.0L * s.ErrorArea / s.TabFunArea);
    }
    return s;
}

}  // namespace LiteralEngine
