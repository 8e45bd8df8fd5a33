#pragma once
// Tables of known functions for the tests of index choice: evenly spaced points, with Gaussian
// noise of a fixed seed where wanted.

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "common/SharedTypes.h"

namespace TestSupport {

inline const double Pi = std::acos(-1.0);

// Gaussian noise of a fixed seed, the same with every standard library: uniform numbers from
// the raw output of mt19937 (whose sequence the standard fixes), then Box-Muller.
class TNoise {
public:
    explicit TNoise(unsigned seed) : random_(seed) {}
    double operator()(double sigma) {
        const double u1 = (random_() + 0.5) / 4294967296.0;
        const double u2 = (random_() + 0.5) / 4294967296.0;
        return sigma * std::sqrt(-2 * std::log(u1)) * std::cos(2 * Pi * u2);
    }

private:
    std::mt19937 random_;
};

// count points evenly spaced on [from, to] with Y = f(X).
inline std::vector<Common::TPointXY> Table(double from, double to, int count,
                                           const std::function<double(double)>& f) {
    std::vector<Common::TPointXY> table;
    for (int i = 0; i < count; ++i) {
        const double x = from + (to - from) * i / (count - 1);
        table.push_back({x, f(x)});
    }
    return table;
}

// The cubic 1 - 2x + x²/2 + x³ with noise of σ = 0.1 on 200 points of [-2, 2]: index 3 by BIC.
inline std::vector<Common::TPointXY> NoisyCubic() {
    TNoise noise(20240601);
    return Table(-2, 2, 200, [&](double x) {
        return 1 - 2 * x + 0.5 * x * x + x * x * x + noise(0.1);
    });
}

// 1 + sin x + cos 3x / 2 with noise of σ = 0.1 on 200 points of a full period: index 3 by BIC
// for a Fourier series. The noise follows that of NoisyCubic.
inline std::vector<Common::TPointXY> NoisyWave() {
    TNoise noise(20240601);
    for (int i = 0; i < 200; ++i) noise(0.1);
    return Table(0, 2 * Pi, 200,
                 [&](double x) { return 1 + std::sin(x) + 0.5 * std::cos(3 * x) + noise(0.1); });
}

// The exact quartic x⁴ - 2x² + x/2 - 1 on 21 points of [0, 2]: index 4 within 1e-9.
inline std::vector<Common::TPointXY> ExactQuartic() {
    return Table(0, 2, 21, [](double x) { return x * x * x * x - 2 * x * x + 0.5 * x - 1; });
}

}  // namespace TestSupport
