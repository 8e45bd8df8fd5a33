#include "engine/FourierSums01.h"

#include <algorithm>
#include <cmath>

namespace FourierSums01 {

namespace {

// Splits an extended number into a high part of at most 32 significant bits and the rest
// (Veltkamp), so that each part times a 16-bit integer is exact.
constexpr long double SplitFactor = 4294967297.0L;  // 2^32 + 1

// Knuth's error-free addition: sum + error == a + b exactly.
template <typename T>
inline void TwoSum(T a, T b, T& sum, T& error) {
    sum = a + b;
    const T z = sum - a;
    error = (a - (sum - z)) + (b - z);
}

// An extended running sum with its rounding error kept apart.
struct TCompensated {
    long double Sum = 0.0L;
    long double Error = 0.0L;

    void Add(long double value) {
        long double error;
        TwoSum(Sum, value, Sum, error);
        Error += error;
    }
    long double Value() const { return Sum + Error; }
};

// Pi/2 in three parts (Cody and Waite): the first two of 41 bits, so that their products with
// a quadrant count below 2^22 are exact in extended precision.
constexpr long double HalfPi1 = 0x1.921fb54442p+0L;
constexpr long double HalfPi2 = 0x1.a308d3131ap-41L;
constexpr long double HalfPi3 = -0xe.ba3f92p-86L;
constexpr long double TwoOverPi = 0.636619772367581343076L;
constexpr long double MaxQuadrants = 4194304.0L;  // 2^22
// Added and taken away again, it rounds an extended number below 2^62 to a whole one.
constexpr long double RoundingShift = 0x1.8p63L;

// sin and cos of Hi + Lo (Lo below an extended unit of Hi): the angle brought into
// [-Pi/4, Pi/4] by whole quadrants, so that the library's sine needs no reduction of its own.
void SinCosOf(long double hi, long double lo, long double& sine, long double& cosine) {
    const long double quadrants = hi * TwoOverPi;
    long double s;
    long double c;
    if (!(std::fabs(quadrants) < MaxQuadrants)) {
        sincosl(hi, &s, &c);
        sine = s + lo * c;
        cosine = c - lo * s;
        return;
    }
    const long double n = (quadrants + RoundingShift) - RoundingShift;
    const long double reduced = ((hi - n * HalfPi1) - n * HalfPi2) + (lo - n * HalfPi3);
    sincosl(reduced, &s, &c);
    switch (static_cast<long long>(n) & 3) {
        case 0:
            sine = s, cosine = c;
            break;
        case 1:
            sine = c, cosine = -s;
            break;
        case 2:
            sine = -s, cosine = -c;
            break;
        default:
            sine = -c, cosine = s;
            break;
    }
}

// alpha = 2*sin^2(angle/2) and beta = sin(angle) of the rotation through the angle.
void RotationOf(const TAngle& angle, long double& alpha, long double& beta) {
    long double sine;
    long double cosine;
    SinCosOf(angle.Hi / 2, angle.Lo / 2, sine, cosine);
    alpha = 2 * sine * sine;
    beta = 2 * sine * cosine;
}

// k*angle as Hi + Lo, exact up to about 2^-128 of it.
TAngle MultipleOf(const TAngle& angle, std::uint32_t k) {
    const long double scaled = angle.Hi * SplitFactor;
    const long double high = scaled - (scaled - angle.Hi);
    const long double low = angle.Hi - high;
    const long double k1 = k;
    const long double p1 = k1 * high;                 // exact
    const long double p2 = k1 * low + k1 * angle.Lo;  // small beside p1
    TAngle multiple;
    multiple.Hi = p1 + p2;
    multiple.Lo = (p1 - multiple.Hi) + p2;
    return multiple;
}

// Work between two looks at the stop request: about this many points.
constexpr std::size_t StopCheckPoints = 4096;
// Intervals summed in plain extended precision before the partial sum joins the compensated
// total.
constexpr std::size_t FoldIntervals = 64;

}  // namespace

TAngle AngleOf(double w, double x) {
    const double product = w * x;
    const double error = std::fma(w, x, -product);  // w*x == product + error exactly
    TAngle angle;
    angle.Hi = static_cast<long double>(product) + error;
    angle.Lo = (static_cast<long double>(product) - angle.Hi) + error;
    return angle;
}

void SinCosOfMultiple(const TAngle& angle, std::uint32_t k, long double& sine,
                      long double& cosine) {
    if (k == 0) {
        sine = 0.0L;
        cosine = 1.0L;
        return;
    }
    const TAngle multiple = MultipleOf(angle, k);
    SinCosOf(multiple.Hi, multiple.Lo, sine, cosine);
}

long double ConstantSum(const std::vector<Common::TPointXY>& table,
                        const std::vector<double>& widths) {
    TCompensated total;
    for (std::size_t j = 1; j < table.size(); ++j) {
        total.Add((static_cast<long double>(table[j].Y) + table[j - 1].Y) * widths[j] / 2);
    }
    return total.Value();
}

TTableSteps StepsOf(const std::vector<Common::TPointXY>& table, double w) {
    TTableSteps steps;
    steps.W = w;
    steps.Angles.resize(table.size());
    steps.Alpha.resize(table.size());
    steps.Beta.resize(table.size());
    for (std::size_t j = 0; j < table.size(); ++j) {
        steps.Angles[j] = AngleOf(w, table[j].X);
        RotationOf(steps.Angles[j], steps.Alpha[j], steps.Beta[j]);
    }
    return steps;
}

void CoefficientSums(const std::vector<Common::TPointXY>& table, const std::vector<double>& widths,
                     const TTableSteps& steps, std::size_t first, std::size_t count,
                     long double* sumA, long double* sumB, const Workers01::TRunControl* control) {
    constexpr std::size_t M = CoefficientAnchorSpacing;
    // The pairs of the span start from its middle term and go both ways from it.
    const std::size_t spanStart = (first / M) * M;
    const std::size_t middle = spanStart + M / 2;
    count = std::min(count, spanStart + M - first);
    long double sines[2][M];
    long double cosines[2][M];
    long double previousSine[M];
    long double previousCosine[M];
    long double runA[M];
    long double runB[M];
    TCompensated totalA[M];
    TCompensated totalB[M];
    for (std::size_t i = 0; i < count; ++i) runA[i] = runB[i] = 0.0L;
    const std::size_t end = first + count;
    const std::size_t up = std::max(first, middle);
    const std::size_t down = std::min(end, middle);  // terms first..down-1 lie below the middle

    // The pairs of the terms at point j.
    auto pairsAt = [&](std::size_t j, long double* sine, long double* cosine) {
        const long double alpha = steps.Alpha[j];
        const long double beta = steps.Beta[j];
        long double s0;
        long double c0;
        SinCosOfMultiple(steps.Angles[j], static_cast<std::uint32_t>(middle), s0, c0);
        // Upwards: k = middle, middle + 1, ... ; the terms before first are passed over.
        long double s = s0;
        long double c = c0;
        for (std::size_t k = middle; k < end; ++k) {
            if (k > middle) {
                const long double dc = alpha * c + beta * s;
                const long double ds = alpha * s - beta * c;
                c -= dc;
                s -= ds;
            }
            if (k >= up) {
                sine[k - first] = s;
                cosine[k - first] = c;
            }
        }
        // Downwards: k = middle - 1, middle - 2, ..., first.
        s = s0;
        c = c0;
        for (std::size_t k = middle; k-- > first;) {
            const long double dc = alpha * c - beta * s;
            const long double ds = alpha * s + beta * c;
            c -= dc;
            s -= ds;
            if (k < down) {
                sine[k - first] = s;
                cosine[k - first] = c;
            }
        }
    };

    // The points two at a time: the running sums of the terms are read and written once for
    // both intervals that end at them.
    const std::size_t points = table.size();
    std::size_t sinceFold = 0;
    for (std::size_t j = 0; j < points; j += 2) {
        if (j % StopCheckPoints == 0 && Workers01::StopRequested(control)) return;
        const bool two = j + 1 < points;
        pairsAt(j, sines[0], cosines[0]);
        if (two) pairsAt(j + 1, sines[1], cosines[1]);
        const long double y0 = table[j].Y;
        const long double width0 = widths[j];
        const long double y1 = two ? table[j + 1].Y : 0.0L;
        const long double width1 = two ? widths[j + 1] : 0.0L;
        for (std::size_t i = 0; i < count; ++i) {
            long double sine = sines[0][i] * y0;
            long double cosine = cosines[0][i] * y0;
            long double a = runA[i];
            long double b = runB[i];
            if (j > 0) {
                a += (previousSine[i] + sine) * width0 / 2;
                b += (previousCosine[i] + cosine) * width0 / 2;
            }
            if (two) {
                const long double nextSine = sines[1][i] * y1;
                const long double nextCosine = cosines[1][i] * y1;
                a += (sine + nextSine) * width1 / 2;
                b += (cosine + nextCosine) * width1 / 2;
                sine = nextSine;
                cosine = nextCosine;
            }
            runA[i] = a;
            runB[i] = b;
            previousSine[i] = sine;
            previousCosine[i] = cosine;
        }
        sinceFold += 2;
        if (sinceFold >= FoldIntervals || j + 2 >= points) {
            for (std::size_t i = 0; i < count; ++i) {
                totalA[i].Add(runA[i]);
                totalB[i].Add(runB[i]);
                runA[i] = runB[i] = 0.0L;
            }
            sinceFold = 0;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        sumA[i] = totalA[i].Value();
        sumB[i] = totalB[i].Value();
    }
}

// ---------------------------------------------------------------------------------------------
// The series at several X side by side.

namespace {

// The state of the series at up to Width X: the pair of the current term and the sum so far.
class TSeriesLanes {
public:
    static constexpr std::size_t Width = 8;

    // Lanes beyond count repeat the first X.
    void Start(const TSeriesTerms& terms, const double* xs, std::size_t count) {
        for (std::size_t p = 0; p < Width; ++p) {
            const TAngle angle = AngleOf(terms.W, xs[p < count ? p : 0]);
            angleHi_[p] = angle.Hi;
            angleLo_[p] = angle.Lo;
            long double alpha;
            long double beta;
            RotationOf(angle, alpha, beta);
            alpha_[p] = static_cast<double>(alpha);
            beta_[p] = static_cast<double>(beta);
            RotationOf(MultipleOf(angle, SeriesAnchorSpacing), anchorAlpha_[p], anchorBeta_[p]);
            anchorSine_[p] = 0.0L;
            anchorCosine_[p] = 1.0L;
            sine_[p] = 0.0;
            cosine_[p] = 1.0;
            sum_[p] = terms.B[0];
            error_[p] = 0.0;
        }
    }

    // Adds term k >= 1: its pair from the anchor or by one rotation, then the term.
    void Add(std::size_t k, double a, double b) {
        if (k % SeriesAnchorSpacing == 0) {
            Anchor(static_cast<std::uint32_t>(k));
        } else {
            for (std::size_t p = 0; p < Width; ++p) {
                const double dc = alpha_[p] * cosine_[p] + beta_[p] * sine_[p];
                const double ds = alpha_[p] * sine_[p] - beta_[p] * cosine_[p];
                cosine_[p] -= dc;
                sine_[p] -= ds;
            }
        }
        for (std::size_t p = 0; p < Width; ++p) {
            const double term = a * sine_[p] + b * cosine_[p];
            double error;
            TwoSum(sum_[p], term, sum_[p], error);
            error_[p] += error;
        }
    }

    void Values(double* values, std::size_t count) const {
        for (std::size_t p = 0; p < count; ++p) values[p] = sum_[p] + error_[p];
    }

private:
    // The pair of term k from the anchors' own extended rotation through SeriesAnchorSpacing
    // times the angle, formed afresh from the exact angle every ExactAnchors anchors.
    void Anchor(std::uint32_t k) {
        for (std::size_t p = 0; p < Width; ++p) {
            long double s = anchorSine_[p];
            long double c = anchorCosine_[p];
            if (k % (SeriesAnchorSpacing * ExactAnchors) == SeriesAnchorSpacing) {
                SinCosOfMultiple({angleHi_[p], angleLo_[p]}, k, s, c);
            } else {
                const long double dc = anchorAlpha_[p] * c + anchorBeta_[p] * s;
                const long double ds = anchorAlpha_[p] * s - anchorBeta_[p] * c;
                c -= dc;
                s -= ds;
            }
            anchorSine_[p] = s;
            anchorCosine_[p] = c;
            sine_[p] = static_cast<double>(s);
            cosine_[p] = static_cast<double>(c);
        }
    }

    static constexpr std::size_t ExactAnchors = 8;

    long double angleHi_[Width];
    long double angleLo_[Width];
    long double anchorAlpha_[Width];
    long double anchorBeta_[Width];
    long double anchorSine_[Width];
    long double anchorCosine_[Width];
    double alpha_[Width];
    double beta_[Width];
    double sine_[Width];
    double cosine_[Width];
    double sum_[Width];
    double error_[Width];
};

}  // namespace

TSeriesTerms SeriesTermsOf(const std::vector<Common::TFourierTerm>& terms, double w,
                           const std::vector<bool>* selection) {
    TSeriesTerms series;
    series.W = w;
    series.A.resize(terms.size());
    series.B.resize(terms.size());
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const bool kept = selection == nullptr || (*selection)[k];
        series.A[k] = kept && k > 0 ? terms[k].An : 0.0;
        series.B[k] = kept ? terms[k].Bn : 0.0;
    }
    return series;
}

// The lanes go side by side in the widest vectors the processor has; the results are the same.
__attribute__((target_clones("avx2", "default"))) void SeriesAt(const TSeriesTerms& terms,
                                                                const double* xs, std::size_t count,
                                                                double* values) {
    const std::size_t n = terms.A.size();
    if (n == 0) {
        std::fill(values, values + count, 0.0);
        return;
    }
    TSeriesLanes lanes;
    for (std::size_t begin = 0; begin < count; begin += TSeriesLanes::Width) {
        const std::size_t lanesUsed = std::min(TSeriesLanes::Width, count - begin);
        lanes.Start(terms, xs + begin, lanesUsed);
        for (std::size_t k = 1; k < n; ++k) lanes.Add(k, terms.A[k], terms.B[k]);
        lanes.Values(values + begin, lanesUsed);
    }
}

void PartialSumsAt(const TSeriesTerms& terms, const double* xs, std::size_t count,
                   const TPartialSumsAt& partialSums, const Workers01::TRunControl* control) {
    const std::size_t n = terms.A.size();
    if (n == 0) return;
    const std::size_t groups = (count + TSeriesLanes::Width - 1) / TSeriesLanes::Width;
    std::vector<TSeriesLanes> lanes(groups);
    std::vector<double> values(count);
    auto emit = [&](std::size_t k) {
        for (std::size_t g = 0; g < groups; ++g) {
            const std::size_t begin = g * TSeriesLanes::Width;
            lanes[g].Values(values.data() + begin, std::min(TSeriesLanes::Width, count - begin));
        }
        partialSums(k, values);
    };
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t begin = g * TSeriesLanes::Width;
        lanes[g].Start(terms, xs + begin, std::min(TSeriesLanes::Width, count - begin));
    }
    emit(0);
    for (std::size_t k = 1; k < n; ++k) {
        if (Workers01::StopRequested(control)) return;
        for (TSeriesLanes& group : lanes) group.Add(k, terms.A[k], terms.B[k]);
        emit(k);
    }
}

}  // namespace FourierSums01
