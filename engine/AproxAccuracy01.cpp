#include "engine/AproxAccuracy01.h"

#include <algorithm>
#include <cmath>

#include "engine/Gauss01.h"
#include "engine/LeastSquares01.h"

namespace AproxAccuracy01 {

namespace {

// The deviation of coefficients that differ from those of a zero problem: no digit is kept.
constexpr long double Unbounded = 1.0L;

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

// A basis power as the extended product it is formed from: where LeastSquares01::BasisPower
// only rounds the product to double, the product itself; where it clamps, its clamped value.
long double ExtendedPower(long double running) {
    const double magnitude = std::fabs(static_cast<double>(running));
    if (magnitude >= PlainPowerMin && magnitude <= PlainPowerMax) return running;
    return LeastSquares01::ClampToGuards(running);
}

// The squared length of a weighted column: the sum of w*p^2 with w = 1/2 at the first and the
// last point (a single point is halved once) and 1 elsewhere, or w = 1 everywhere.
long double WeightedSquares(const double* column, std::size_t count, bool halveEnds) {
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
    return halveEnds ? inner + ends / 2 : inner + ends;
}

// The weighted length of the table's Y over the points, with the weights of WeightedSquares.
long double WeightedLength(const std::vector<Common::TPointXY>& table, bool halveEnds) {
    const std::size_t count = table.size();
    long double sum = 0.0L;
    for (std::size_t i = 0; i < count; ++i) {
        const long double y = table[i].Y;
        const bool end = halveEnds && (i == 0 || i + 1 == count);
        sum += end ? y * y / 2 : y * y;
    }
    return std::sqrt(sum);
}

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

// Loads the points first .. first + rows - 1: power k times factors[k], Y times yFactor; with
// Rooted, every value of point i also times roots[i].
template <bool Rooted = false>
void LoadBlock(const double* powers, std::size_t count, const std::vector<Common::TPointXY>& table,
               std::size_t first, int rows, int m, const long double* factors, long double yFactor,
               TBlock& block, const long double* roots = nullptr) {
    block.Rows = rows;
    const double* base = powers + first;
    const TColumn x = block.Column(0);
    const auto scaled = [&](long double value, int r) {
        if constexpr (Rooted) value = value * roots[first + r];
        return value;
    };
    // With Rooted, column 0's values are kept for the products rather than formed again.
    long double first0[Rooted ? BlockRows : 1];
    const auto column0 = [&](int r) -> long double {
        if constexpr (Rooted) {
            return first0[r];
        } else {
            return base[r] * factors[0];
        }
    };
    long double sigma = 0.0L;
    for (int r = 0; r < rows; ++r) {
        const long double value = scaled(base[r] * factors[0], r);
        if constexpr (Rooted) first0[r] = value;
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
                const long double value = scaled(power[r] * factors[j], r);
                column.Put(r, value);
                product += column0(r) * value;
            }
        } else {
            for (int r = 0; r < rows; ++r) {
                const long double value = scaled(table[first + r].Y * yFactor, r);
                column.Put(r, value);
                product += column0(r) * value;
            }
        }
        block.Products[j] = product;
    }
}

// Stacks the block's rows under the triangle R of the factorisation (Q'y beside it) and reduces
// them with one Householder reflection per column, so that R stays the triangle of all rows so
// far; the block is used up.
//
// Column k of the block is the lower part of the reflection vector of step k. The pass that
// applies reflection k to the columns right of it also forms, from the values just written, the
// squared length of column k + 1 and its products with the columns after it: what step k + 1
// needs. Each step thus reads the block once, and two columns share the loads of the reflection
// vectors.
void ReduceBlock(TFactorisation& triangle, TBlock& block) {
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

// A power of two below 1 over the largest value of the right-hand side.
long double YScaleOf(long double largest) {
    return largest > 0 ? std::ldexp(1.0L, -std::ilogb(largest) - 1) : 1.0L;
}

// Factorise with a weight of its own for every point: the rows sqrt(w_i)*f(X_i)^k scaled to
// unit columns and sqrt(w_i)*Y_i, in point order.
std::uint8_t FactoriseWeighted(const std::vector<Common::TPointXY>& table, std::int16_t funcType,
                               int m, const std::vector<double>& weights, TFactorisation& f,
                               int* usableColumns) {
    const std::size_t count = table.size();
    std::vector<double> powers(static_cast<std::size_t>(m) * count);
    std::vector<double> basisValues(count);
    std::vector<long double> roots(count);
    long double largestY = 0.0L;
    long double ySquares = 0.0L;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(table[i].Y)) return 2;
        basisValues[i] = LeastSquares01::BasisValue(funcType, table[i].X);
        FormPowers(basisValues[i], m, powers.data() + i, count);
        roots[i] = std::sqrt(static_cast<long double>(weights[i]));
        const long double y = table[i].Y;
        largestY = std::max(largestY, std::fabs(y) * roots[i]);
        ySquares += weights[i] * (y * y);
    }
    long double scale[MaxColumns];
    for (int k = 0; k < m; ++k) {
        const double* column = powers.data() + k * count;
        long double squares = 0.0L;
        for (std::size_t i = 0; i < count; ++i) {
            const long double p = column[i];
            squares += weights[i] * (p * p);
        }
        if (squares == 0.0L || !std::isfinite(squares)) return 3;
        if (usableColumns != nullptr) *usableColumns = k + 1;
        scale[k] = 1.0L / std::sqrt(squares);
    }
    const long double yScale = YScaleOf(largestY);

    f = TFactorisation{};
    f.Columns = m;
    f.Points = count;
    f.FuncType = funcType;
    f.Weights = LeastSquares01::TWeights::Sigma;
    TBlock block;
    block.Hi.resize(static_cast<std::size_t>(m + 1) * BlockRows);
    block.Lo.resize(block.Hi.size());
    for (std::size_t first = 0; first < count; first += BlockRows) {
        const int rows = static_cast<int>(std::min<std::size_t>(BlockRows, count - first));
        LoadBlock<true>(powers.data(), count, table, first, rows, m, scale, yScale, block,
                        roots.data());
        ReduceBlock(f, block);
    }
    for (int k = 0; k < m; ++k) f.Scale[k] = scale[k];
    f.YScale = yScale;
    f.YLength = std::sqrt(ySquares);
    f.PointWeights = weights;
    f.Powers = std::move(powers);
    f.BasisValues = std::move(basisValues);
    return 0;
}

}  // namespace

std::uint8_t Factorise(const std::vector<Common::TPointXY>& table, std::int16_t funcType, int nExp,
                       LeastSquares01::TWeights weights, TFactorisation& factorisation,
                       int* usableColumns, const std::vector<double>* pointWeights) {
    TFactorisation& f = factorisation;
    f.Columns = 0;
    f.Points = 0;
    f.Powers.clear();
    const int m = nExp + 1;
    const std::size_t count = table.size();
    if (usableColumns != nullptr) *usableColumns = 0;
    if (nExp < 0 || m > MaxColumns || count == 0 || static_cast<std::size_t>(m) > count) return 1;
    const bool halveEnds = weights == LeastSquares01::TWeights::HalfAtEnds;
    if (weights == LeastSquares01::TWeights::Sigma && pointWeights != nullptr) {
        if (pointWeights->size() != count) return 1;
        return FactoriseWeighted(table, funcType, m, *pointWeights, factorisation, usableColumns);
    }

    // The clamped powers of every point's basis value, column by column (column k of point i at
    // powers[k * count + i]).
    std::vector<double> powers(static_cast<std::size_t>(m) * count);
    std::vector<double> basisValues(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(table[i].Y)) return 2;
        basisValues[i] = LeastSquares01::BasisValue(funcType, table[i].X);
        FormPowers(basisValues[i], m, powers.data() + i, count);
    }

    // The factors that make the weighted columns unit length, for weight 1 and for weight 1/2.
    const std::size_t last = count - 1;
    const long double halfRoot = std::sqrt(0.5L);
    long double scale[MaxColumns];
    long double halfScale[MaxColumns];
    for (int k = 0; k < m; ++k) {
        const double* column = powers.data() + k * count;
        const long double squares = WeightedSquares(column, count, halveEnds);
        if (squares == 0.0L) return 3;
        if (usableColumns != nullptr) *usableColumns = k + 1;
        scale[k] = 1.0L / std::sqrt(squares);
        halfScale[k] = halveEnds ? halfRoot * scale[k] : scale[k];
    }
    const long double endRoot = halveEnds ? halfRoot : 1.0L;

    // The right-hand side is scaled by a power of two below 1, which changes no digit.
    double largestY = 0.0;
    for (const Common::TPointXY& point : table) largestY = std::max(largestY, std::fabs(point.Y));
    const long double yScale = YScaleOf(largestY);

    // Rows sqrt(w)*f(X)^k scaled to unit columns, and sqrt(w)*Y, a block at a time: the two end
    // points on their own, then the inner points. The order of the rows does not change the
    // least-squares solution.
    f = TFactorisation{};
    f.Columns = m;
    f.Points = count;
    f.FuncType = funcType;
    f.Weights = weights;
    TBlock block;
    block.Hi.resize(static_cast<std::size_t>(m + 1) * BlockRows);
    block.Lo.resize(block.Hi.size());
    const auto reduce = [&](std::size_t first, int rows, const long double* factors,
                            long double yFactor) {
        LoadBlock(powers.data(), count, table, first, rows, m, factors, yFactor, block);
        ReduceBlock(f, block);
    };
    reduce(0, 1, halfScale, endRoot * yScale);
    if (last > 0) reduce(last, 1, halfScale, endRoot * yScale);
    for (std::size_t first = 1; first < last; first += BlockRows) {
        reduce(first, static_cast<int>(std::min<std::size_t>(BlockRows, last - first)), scale,
               yScale);
    }
    for (int k = 0; k < m; ++k) f.Scale[k] = scale[k];
    f.YScale = yScale;
    f.YLength = WeightedLength(table, halveEnds);
    f.Powers = std::move(powers);
    f.BasisValues = std::move(basisValues);
    return 0;
}

std::uint8_t SolveFactorised(const TFactorisation& factorisation, int columns,
                             std::vector<long double>& coeffs) {
    coeffs.clear();
    const TFactorisation& f = factorisation;
    if (columns < 1 || columns > f.Columns) return 1;
    // Back substitution in the scaled unknowns, then back to the coefficients of the table.
    long double solution[MaxColumns];
    for (int k = columns - 1; k >= 0; --k) {
        const long double* rowK = f.R[k];
        if (rowK[k] == 0.0L) return 3;
        long double sum = rowK[f.Columns];
        for (int j = k + 1; j < columns; ++j) sum -= rowK[j] * solution[j];
        solution[k] = sum / rowK[k];
    }
    std::vector<long double> result(columns);
    for (int k = 0; k < columns; ++k) {
        result[k] = solution[k] * f.Scale[k] / f.YScale;
        if (!std::isfinite(result[k])) return 2;
    }
    coeffs = std::move(result);
    return 0;
}

std::uint8_t CalcAccurateCoeffs(const std::vector<Common::TPointXY>& table, std::int16_t funcType,
                                int nExp, std::vector<long double>& coeffs,
                                std::vector<long double>* columnLengths,
                                LeastSquares01::TWeights weights) {
    coeffs.clear();
    if (columnLengths != nullptr) columnLengths->clear();
    TFactorisation factorisation;
    std::uint8_t kind = Factorise(table, funcType, nExp, weights, factorisation);
    if (kind == 0) kind = SolveFactorised(factorisation, nExp + 1, coeffs);
    if (kind == 0 && columnLengths != nullptr) {
        for (int k = 0; k <= nExp; ++k) columnLengths->push_back(1.0L / factorisation.Scale[k]);
    }
    return kind;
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

namespace {

// The deviation of the coefficients from the accurate ones, each counted by what its term adds
// up to over the table, against the larger of the largest term and the data themselves: a
// series that is nearly the zero function has only rounding noise in its coefficients, which
// loses no digit of the fit.
long double Deviation(const TFactorisation& f, const std::vector<double>& coeffs,
                      const std::vector<long double>& accurate) {
    long double largestError = 0.0L;
    long double largestTerm = 0.0L;
    for (std::size_t k = 0; k < coeffs.size(); ++k) {
        const long double length = 1.0L / f.Scale[k];
        largestError = std::max(largestError, std::fabs(coeffs[k] - accurate[k]) * length);
        largestTerm = std::max(largestTerm, std::fabs(accurate[k]) * length);
    }
    const long double size = std::max(largestTerm, f.YLength);
    if (largestError > 0.0L) return size > 0.0L ? largestError / size : Unbounded;
    return 0.0L;
}

// The error kind of coefficients to be checked: 1 none or more than the columns, 2 one that is
// not finite.
std::uint8_t CoefficientsKind(const std::vector<double>& coeffs, int columns) {
    if (coeffs.empty() || static_cast<int>(coeffs.size()) > columns) return 1;
    for (double c : coeffs) {
        if (!std::isfinite(c)) return 2;
    }
    return 0;
}

}  // namespace

TAproxAccuracy CheckCoefficients(const TFactorisation& factorisation,
                                 const std::vector<double>& coeffs) {
    TAproxAccuracy result;
    result.ErrorKind = CoefficientsKind(coeffs, factorisation.Columns);
    if (result.ErrorKind != 0) return result;
    std::vector<long double> accurate;
    result.ErrorKind = SolveFactorised(factorisation, static_cast<int>(coeffs.size()), accurate);
    if (result.ErrorKind != 0) return result;
    result.Deviation = Deviation(factorisation, coeffs, accurate);
    result.Digits = SignificantDigits(result.Deviation);
    result.Coeffs = std::move(accurate);
    return result;
}

TAproxAccuracy CalcAccuracy(const std::vector<Common::TPointXY>& table, std::int16_t funcType,
                            const std::vector<double>& coeffs, LeastSquares01::TWeights weights) {
    TAproxAccuracy result;
    result.ErrorKind = CoefficientsKind(coeffs, MaxColumns);
    if (result.ErrorKind != 0) return result;
    TFactorisation factorisation;
    result.ErrorKind =
        Factorise(table, funcType, static_cast<int>(coeffs.size()) - 1, weights, factorisation);
    if (result.ErrorKind != 0) return result;
    return CheckCoefficients(factorisation, coeffs);
}

std::vector<long double> RefineSolution(const TFactorisation& factorisation,
                                        const std::vector<Common::TPointXY>& table,
                                        const std::vector<long double>& x) {
    const TFactorisation& f = factorisation;
    const int m = static_cast<int>(x.size());
    const std::size_t count = f.Points;
    if (m < 1 || m > f.Columns || table.size() != count || f.BasisValues.size() != count) {
        return {};
    }
    // g = A'W*r, r = Y - A*x at every point, the points in order, all in extended precision:
    // also the basis powers, each the extended product BasisPower rounds to double (where it
    // clamps, its clamped value).
    long double g[MaxColumns] = {};
    long double power[MaxColumns];
    for (std::size_t i = 0; i < count; ++i) {
        const double b = f.BasisValues[i];
        long double running = 1.0L;
        power[0] = 1.0L;
        for (int k = 1; k < m; ++k) {
            running = running * b;
            power[k] = ExtendedPower(running);
        }
        long double r = table[i].Y;
        for (int k = 0; k < m; ++k) r -= power[k] * x[k];
        const long double wr = r * LeastSquares01::WeightAt(f.Weights, &f.PointWeights, i, count);
        for (int k = 0; k < m; ++k) g[k] += power[k] * wr;
    }
    // R'R v = S g, then d = S v.
    long double v[MaxColumns];
    for (int k = 0; k < m; ++k) {
        long double sum = f.Scale[k] * g[k];
        for (int j = 0; j < k; ++j) sum -= f.R[j][k] * v[j];
        if (f.R[k][k] == 0.0L) return {};
        v[k] = sum / f.R[k][k];
    }
    for (int k = m - 1; k >= 0; --k) {
        long double sum = v[k];
        for (int j = k + 1; j < m; ++j) sum -= f.R[k][j] * v[j];
        v[k] = sum / f.R[k][k];
    }
    std::vector<long double> refined(m);
    for (int k = 0; k < m; ++k) {
        refined[k] = x[k] + v[k] * f.Scale[k];
        if (!std::isfinite(refined[k])) return {};
    }
    return refined;
}

TAccurateSolution SolveAccurately(const TFactorisation& factorisation,
                                  const std::vector<Common::TPointXY>& table, int columns) {
    TAccurateSolution result;
    std::vector<long double> accurate;
    result.ErrorKind = SolveFactorised(factorisation, columns, accurate);
    if (result.ErrorKind != 0) return result;
    std::vector<long double> refined = RefineSolution(factorisation, table, accurate);
    if (refined.empty()) {
        result.ErrorKind = 2;
        return result;
    }
    result.Coeffs.resize(columns);
    for (int k = 0; k < columns; ++k) {
        result.Coeffs[k] = LeastSquares01::ClampToGuards(accurate[k]);
    }
    result.Deviation = Deviation(factorisation, result.Coeffs, refined);
    result.Digits = SignificantDigits(result.Deviation);
    result.Refined = std::move(refined);
    return result;
}

}  // namespace AproxAccuracy01
