#include "engine/AproxAccuracy01.h"

#include <algorithm>
#include <cmath>

#include "engine/Gauss01.h"
#include "engine/LeastSquares01.h"

namespace AproxAccuracy01 {

namespace {

// The deviation of coefficients that differ from those of a zero problem: no digit is kept.
constexpr long double Unbounded = 1.0L;

// At most 21 unknowns, as in the least-squares run.
constexpr int MaxColumns = Gauss01::MaxEquations;

// Rows factorised at a time: the block of the basis matrix and the right-hand side stays in the
// first-level cache while its Householder reflections are applied.
constexpr int BlockRows = 128;

// Within these bounds LeastSquares01::BasisPower only rounds its extended product to double.
constexpr double PlainPowerMin = 1e-299;
constexpr double PlainPowerMax = 1e299;

// The powers b^0 .. b^(count-1), each equal to LeastSquares01::BasisPower(k, b); power k goes to
// powers[k * stride]. The running product is the very product BasisPower forms; where it leaves
// the range in which BasisPower merely rounds it, BasisPower itself gives the clamped value.
void FormPowers(double b, int count, double* powers, std::size_t stride) {
    const auto plain = [](double power) {
        const double magnitude = std::fabs(power);
        return magnitude >= PlainPowerMin && magnitude <= PlainPowerMax;
    };
    long double running = 1.0L;
    bool allPlain = true;
    powers[0] = 1.0;
    for (int k = 1; k < count; ++k) {
        running = running * b;
        const double rounded = static_cast<double>(running);
        powers[k * stride] = rounded;
        allPlain = allPlain && plain(rounded);
    }
    if (allPlain) return;
    for (int k = 1; k < count; ++k) {
        if (!plain(powers[k * stride])) {
            powers[k * stride] = LeastSquares01::BasisPower(static_cast<std::uint8_t>(k), b);
        }
    }
}

// The squared length of a weighted column: the sum of w*p^2 with w = 1/2 at the first and the
// last point (a single point is halved once) and 1 elsewhere.
long double WeightedSquares(const double* column, std::size_t count) {
    const std::size_t last = count - 1;
    // Two partial sums keep the extended adds from waiting on each other.
    long double even = 0.0L;
    long double odd = 0.0L;
    std::size_t i = 1;
    for (; i + 1 < last; i += 2) {
        const long double p = column[i];
        const long double q = column[i + 1];
        even += p * p;
        odd += q * q;
    }
    if (i < last) {
        const long double p = column[i];
        even += p * p;
    }
    const long double inner = even + odd;
    const long double first = column[0];
    long double ends = first * first;
    if (last > 0) {
        const long double p = column[last];
        ends += p * p;
    }
    return inner + ends / 2;
}

// The weighted length of the table's Y over the points, with the weights of WeightedSquares.
long double WeightedLength(const std::vector<Common::TPointXY>& table) {
    const std::size_t count = table.size();
    long double sum = 0.0L;
    for (std::size_t i = 0; i < count; ++i) {
        const long double y = table[i].Y;
        const bool end = i == 0 || i + 1 == count;
        sum += end ? y * y / 2 : y * y;
    }
    return std::sqrt(sum);
}

// The upper triangle R of the factorisation and Q'y beside it, built up block by block: each
// block of rows is stacked under R and reduced with one Householder reflection per column, so
// that R stays the triangle of all rows so far.
struct TTriangle {
    int Columns = 0;
    // Row k: R[k][k..Columns-1], then (Q'y)[k] in column Columns.
    long double R[MaxColumns][MaxColumns + 1] = {};
};

// One column of a block. An extended value is kept as the sum of two doubles, the value rounded
// to double and the rest: storing an extended value whole costs about twice as much as the two
// doubles, and the stores bound the speed of the reduction. The pair holds every extended value
// between about 1e-290 and the largest double exactly; tinier values keep fewer digits, which
// does not matter beside columns of unit length.
struct TColumn {
    double* Hi;
    double* Lo;

    long double operator[](int r) const { return static_cast<long double>(Hi[r]) + Lo[r]; }
    void Put(int r, long double value) const {
        const double hi = static_cast<double>(value);
        Hi[r] = hi;
        Lo[r] = static_cast<double>(value - hi);
    }
};

// Rows of the weighted, unit-column problem waiting to be reduced, column by column; the column
// after the last basis column holds the right-hand side. All values stay well inside the double
// range: the basis columns have unit length and the right-hand side is scaled below 1. Sigma and
// Products belong to column 0: its squared length and its products with the columns after it.
struct TBlock {
    int Rows = 0;
    std::vector<double> Hi;
    std::vector<double> Lo;
    long double Sigma = 0.0L;
    long double Products[MaxColumns + 1] = {};

    TColumn Column(int j) { return {Hi.data() + j * BlockRows, Lo.data() + j * BlockRows}; }
};

// Loads the points first .. first + rows - 1: power k times factors[k], Y times yFactor.
void LoadBlock(const double* powers, std::size_t count, const std::vector<Common::TPointXY>& table,
               std::size_t first, int rows, int m, const long double* factors, long double yFactor,
               TBlock& block) {
    block.Rows = rows;
    const double* base = powers + first;
    const TColumn x = block.Column(0);
    long double sigma = 0.0L;
    for (int r = 0; r < rows; ++r) {
        const long double value = base[r] * factors[0];
        x.Put(r, value);
        sigma += value * value;
    }
    block.Sigma = sigma;
    for (int j = 1; j <= m; ++j) {
        const TColumn column = block.Column(j);
        long double product = 0.0L;
        if (j < m) {
            const double* power = base + j * count;
            for (int r = 0; r < rows; ++r) {
                const long double value = power[r] * factors[j];
                column.Put(r, value);
                product += (base[r] * factors[0]) * value;
            }
        } else {
            for (int r = 0; r < rows; ++r) {
                const long double value = table[first + r].Y * yFactor;
                column.Put(r, value);
                product += (base[r] * factors[0]) * value;
            }
        }
        block.Products[j] = product;
    }
}

// Stacks the block's rows under the triangle and reduces them; the block is used up.
//
// Column k of the block is the lower part of the reflection vector of step k. The pass that
// applies reflection k to the columns right of it also forms, from the values just written, the
// squared length of column k + 1 and its products with the columns after it: what step k + 1
// needs. Each step thus reads the block once, and two columns share the loads of the reflection
// vectors.
void ReduceBlock(TTriangle& triangle, TBlock& block) {
    const int m = triangle.Columns;
    const int rows = block.Rows;
    long double sigma = block.Sigma;
    long double* products = block.Products;
    for (int k = 0; k < m; ++k) {
        const TColumn x = block.Column(k);
        const TColumn next = block.Column(k + 1);
        // Nothing below the diagonal to annihilate: the columns stay, and column k + 1 needs
        // its length and products formed afresh.
        if (sigma == 0.0L) {
            if (k + 1 == m) break;
            for (int r = 0; r < rows; ++r) sigma += next[r] * next[r];
            for (int j = k + 2; j <= m; ++j) {
                const TColumn column = block.Column(j);
                long double sum = 0.0L;
                for (int r = 0; r < rows; ++r) sum += next[r] * column[r];
                products[j] = sum;
            }
            continue;
        }

        // The reflection I - g*u*u' with u = (alpha - beta, x) maps (alpha, x) to (beta, 0);
        // beta takes the sign opposite to alpha so that alpha - beta does not cancel.
        long double* rowK = triangle.R[k];
        const long double alpha = rowK[k];
        const long double norm = std::sqrt(alpha * alpha + sigma);
        const long double beta = alpha > 0 ? -norm : norm;
        const long double u0 = alpha - beta;
        const long double g = 1.0L / (beta * (beta - alpha));
        rowK[k] = beta;

        // Column j becomes column j - f*u with f = g*(u'column j).
        const auto factor = [&](int j) {
            const long double f = (u0 * rowK[j] + products[j]) * g;
            rowK[j] -= f * u0;
            return f;
        };
        const long double fNext = factor(k + 1);
        sigma = 0.0L;
        for (int r = 0; r < rows; ++r) {
            const long double value = next[r] - fNext * x[r];
            next.Put(r, value);
            sigma += value * value;
        }
        int j = k + 2;
        for (; j + 1 <= m; j += 2) {
            const TColumn first = block.Column(j);
            const TColumn second = block.Column(j + 1);
            const long double f1 = factor(j);
            const long double f2 = factor(j + 1);
            long double p1 = 0.0L;
            long double p2 = 0.0L;
            for (int r = 0; r < rows; ++r) {
                const long double xr = x[r];
                const long double nr = next[r];
                const long double v1 = first[r] - f1 * xr;
                first.Put(r, v1);
                p1 += nr * v1;
                const long double v2 = second[r] - f2 * xr;
                second.Put(r, v2);
                p2 += nr * v2;
            }
            products[j] = p1;
            products[j + 1] = p2;
        }
        for (; j <= m; ++j) {
            const TColumn column = block.Column(j);
            const long double f = factor(j);
            long double p = 0.0L;
            for (int r = 0; r < rows; ++r) {
                const long double value = column[r] - f * x[r];
                column.Put(r, value);
                p += next[r] * value;
            }
            products[j] = p;
        }
    }
}

}  // namespace

std::uint8_t CalcAccurateCoeffs(const std::vector<Common::TPointXY>& table, std::int16_t funcType,
                                int nExp, std::vector<long double>& coeffs,
                                std::vector<long double>* columnLengths) {
    coeffs.clear();
    if (columnLengths != nullptr) columnLengths->clear();
    const int m = nExp + 1;
    const std::size_t count = table.size();
    if (nExp < 0 || m > MaxColumns || count == 0 || static_cast<std::size_t>(m) > count) return 1;

    // The clamped powers of every point's basis value, column by column (column k of point i at
    // powers[k * count + i]).
    std::vector<double> powers(static_cast<std::size_t>(m) * count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(table[i].Y)) return 2;
        FormPowers(LeastSquares01::BasisValue(funcType, table[i].X), m, powers.data() + i, count);
    }

    // The factors that make the weighted columns unit length, for weight 1 and for weight 1/2.
    const std::size_t last = count - 1;
    const long double halfRoot = std::sqrt(0.5L);
    long double scale[MaxColumns];
    long double halfScale[MaxColumns];
    for (int k = 0; k < m; ++k) {
        const double* column = powers.data() + k * count;
        const long double squares = WeightedSquares(column, count);
        if (squares == 0.0L) return 3;
        scale[k] = 1.0L / std::sqrt(squares);
        halfScale[k] = halfRoot * scale[k];
    }

    // The right-hand side is scaled by a power of two below 1, which changes no digit.
    double largestY = 0.0;
    for (const Common::TPointXY& point : table) largestY = std::max(largestY, std::fabs(point.Y));
    const long double yScale = largestY > 0 ? std::ldexp(1.0L, -std::ilogb(largestY) - 1) : 1.0L;

    // Rows sqrt(w)*f(X)^k scaled to unit columns, and sqrt(w)*Y, a block at a time: the two end
    // points (weight 1/2) on their own, then the inner points. The order of the rows does not
    // change the least-squares solution.
    TTriangle triangle;
    triangle.Columns = m;
    TBlock block;
    block.Hi.resize(static_cast<std::size_t>(m + 1) * BlockRows);
    block.Lo.resize(block.Hi.size());
    const auto reduce = [&](std::size_t first, int rows, const long double* factors,
                            long double yFactor) {
        LoadBlock(powers.data(), count, table, first, rows, m, factors, yFactor, block);
        ReduceBlock(triangle, block);
    };
    reduce(0, 1, halfScale, halfRoot * yScale);
    if (last > 0) reduce(last, 1, halfScale, halfRoot * yScale);
    for (std::size_t first = 1; first < last; first += BlockRows) {
        reduce(first, static_cast<int>(std::min<std::size_t>(BlockRows, last - first)), scale,
               yScale);
    }

    // Back substitution in the scaled unknowns, then back to the coefficients of the table.
    long double solution[MaxColumns];
    for (int k = m - 1; k >= 0; --k) {
        const long double* rowK = triangle.R[k];
        if (rowK[k] == 0.0L) return 3;
        long double sum = rowK[m];
        for (int j = k + 1; j < m; ++j) sum -= rowK[j] * solution[j];
        solution[k] = sum / rowK[k];
    }
    std::vector<long double> result(m);
    for (int k = 0; k < m; ++k) {
        result[k] = solution[k] * scale[k] / yScale;
        if (!std::isfinite(result[k])) return 2;
    }
    coeffs = std::move(result);
    if (columnLengths != nullptr) {
        for (int k = 0; k < m; ++k) columnLengths->push_back(1.0L / scale[k]);
    }
    return 0;
}

int SignificantDigits(long double deviation) {
    // floor(-lg d) is the largest K with d <= 10^-K.
    static constexpr long double Powers[MaxDigits + 1] = {
        1e0L,  1e-1L, 1e-2L,  1e-3L,  1e-4L,  1e-5L,  1e-6L,  1e-7L,
        1e-8L, 1e-9L, 1e-10L, 1e-11L, 1e-12L, 1e-13L, 1e-14L, 1e-15L};
    for (int k = MaxDigits; k > 0; --k) {
        if (deviation <= Powers[k]) return k;
    }
    return 0;
}

TAproxAccuracy CalcAccuracy(const std::vector<Common::TPointXY>& table, std::int16_t funcType,
                            const std::vector<double>& coeffs) {
    TAproxAccuracy result;
    if (coeffs.empty()) {
        result.ErrorKind = 1;
        return result;
    }
    for (double c : coeffs) {
        if (!std::isfinite(c)) {
            result.ErrorKind = 2;
            return result;
        }
    }
    std::vector<long double> accurate;
    std::vector<long double> lengths;
    result.ErrorKind = CalcAccurateCoeffs(table, funcType, static_cast<int>(coeffs.size()) - 1,
                                          accurate, &lengths);
    if (result.ErrorKind != 0) return result;

    // Each coefficient counts by what its term adds up to over the table, against the larger of
    // the largest term and the data themselves: a series that is nearly the zero function has
    // only rounding noise in its coefficients, which loses no digit of the fit.
    long double largestError = 0.0L;
    long double largestTerm = 0.0L;
    for (std::size_t k = 0; k < coeffs.size(); ++k) {
        largestError = std::max(largestError, std::fabs(coeffs[k] - accurate[k]) * lengths[k]);
        largestTerm = std::max(largestTerm, std::fabs(accurate[k]) * lengths[k]);
    }
    const long double size = std::max(largestTerm, WeightedLength(table));
    long double deviation = 0.0L;
    if (largestError > 0.0L) deviation = size > 0.0L ? largestError / size : Unbounded;
    result.Coeffs = std::move(accurate);
    result.Deviation = deviation;
    result.Digits = SignificantDigits(deviation);
    return result;
}

}  // namespace AproxAccuracy01
