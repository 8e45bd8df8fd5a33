#include "engine/LeastSquares01.h"

#include <algorithm>
#include <cmath>

#include "common/Faults.h"

namespace LeastSquares01 {

namespace {

// Guard constants, held as extended values like every other constant of the computation.
constexpr long double Tiny = 1e-300L;
constexpr long double Huge = 1e300L;
constexpr double HugeValue = 1e300;

}  // namespace

double ClampToGuards(long double value) {
    double result;
    if (std::fabs(value) <= Huge) {
        result = static_cast<double>(value);
    } else {
        result = value > 0 ? HugeValue : -HugeValue;
    }
    if (std::fabs(value) < Tiny) result = 0.0;
    return result;
}

namespace {

// The highest index of a series: 21 unknowns at most.
constexpr int MaxExp = Gauss01::MaxEquations - 1;

// The powers b^0 .. b^(count-1), each equal to BasisPower(k, b): the running product is kept
// unclamped in extended precision and only each copy is clamped.
void FormPowers(double b, int count, double* powers) {
    long double running = 1.0L;
    powers[0] = ClampToGuards(running);
    for (int k = 1; k < count; ++k) {
        running = running * b;
        powers[k] = ClampToGuards(running);
    }
}

const QString NoTableText = QStringLiteral("Аварийное завершение. Пустой указатель на TabFun");
const QString NoPointsText =
    QStringLiteral("Аварийное завершение. TabFun содержит менее одной точки");
const QString LoweredToPointsText =
    QStringLiteral("Число точек в TabFun, требует понизить RqExp до значения: ");
const QString LoweredToMaxText =
    QStringLiteral("Запрос RqExp понижен до максимально возможного значения: ");
const QString UnsolvableText = QStringLiteral(
    " Критерий метода наименьших квадратов невыполним, так как\r\n"
    " характер исходных данных и вид функций аппроксимирующего\r\n"
    " ряда плохо совместимы. Выполнение апроксимации отменено.");

}  // namespace

bool SettleIndex(TAproxCB& block) {
    block.ErrorKind = 0;
    if (block.PTabFun == nullptr) {
        block.ErrorKind = 1;
        block.StatusCode = 128;
        block.MsgText = NoTableText;
        return false;
    }
    const std::size_t count = block.PTabFun->size();
    if (count == 0) {
        block.ErrorKind = 2;
        block.StatusCode = 129;
        block.MsgText = NoPointsText;
        return false;
    }
    if (block.RqExp > count - 1) {
        block.NExp = static_cast<std::uint8_t>(count - 1);
        block.StatusCode = 1;
        block.MsgText = LoweredToPointsText + QString::number(static_cast<int>(block.NExp));
    } else {
        block.NExp = block.RqExp;
    }
    if (block.NExp > MaxExp) {
        block.NExp = MaxExp;
        block.StatusCode = 2;
        block.MsgText = LoweredToMaxText + QString::number(MaxExp);
    }
    block.Coeffs.assign(block.NExp + 1, 0.0);
    return true;
}

namespace {

// Below this many term products the normal equations are summed on one thread.
constexpr std::size_t ParallelProducts = 200000;
// Points whose basis powers are formed together before their terms are added.
constexpr std::size_t PointsPerBlock = 256;

// One entry of the normal equations: its term at a point is the point's value of its column
// times the value of its row. A point's values are its basis powers 0..n-1, then its Y.
struct TEntry {
    int Row;  // row r has the power r - 1
    int Col;  // column c has the power c - 1; the right-hand side, Y
};

// A term in extended precision; the first and the last point weigh 1/2.
template <bool Halve>
long double Term(double colValue, double rowValue) {
    long double term = static_cast<long double>(colValue) * rowValue;
    if (Halve) term = term / 2;
    return term;
}

// Adds the terms of the entries at the points first..end - 1 (their values, stride apart) to
// the entries' sums, point after point. Four entries are summed at a time, their sums held in
// registers while the points go by.
template <bool Halve>
void AddTerms(const double* values, std::size_t stride, std::size_t first, std::size_t end,
              const TEntry* entries, std::size_t count, long double* sums) {
    std::size_t e = 0;
    for (; e + 4 <= count; e += 4) {
        const TEntry a = entries[e];
        const TEntry b = entries[e + 1];
        const TEntry c = entries[e + 2];
        const TEntry d = entries[e + 3];
        long double sumA = sums[e];
        long double sumB = sums[e + 1];
        long double sumC = sums[e + 2];
        long double sumD = sums[e + 3];
        for (std::size_t p = first; p < end; ++p) {
            const double* v = values + p * stride;
            sumA = sumA + Term<Halve>(v[a.Col], v[a.Row]);
            sumB = sumB + Term<Halve>(v[b.Col], v[b.Row]);
            sumC = sumC + Term<Halve>(v[c.Col], v[c.Row]);
            sumD = sumD + Term<Halve>(v[d.Col], v[d.Row]);
        }
        sums[e] = sumA;
        sums[e + 1] = sumB;
        sums[e + 2] = sumC;
        sums[e + 3] = sumD;
    }
    for (; e < count; ++e) {
        long double sum = sums[e];
        for (std::size_t p = first; p < end; ++p) {
            const double* v = values + p * stride;
            sum = sum + Term<Halve>(v[entries[e].Col], v[entries[e].Row]);
        }
        sums[e] = sum;
    }
}

}  // namespace

void BuildNormalSystem(std::int16_t funcType, const std::vector<Common::TPointXY>& table,
                       std::uint8_t nExp, Gauss01::TEquationsSet& set,
                       Workers01::TRunControl* control, TWeights weights,
                       const std::vector<double>* pointWeights) {
    set = Gauss01::TEquationsSet{};
    const int n = std::min<int>(nExp, MaxExp) + 1;
    const int rhs = n + 1;
    set.EqCount = n;
    set.ColCount = rhs;

    // Entry (r, c) and entry (c, r) have the same terms, so only the upper triangle and the
    // right-hand side are summed, each in ascending point order. Each thread takes a share of
    // these entries and walks all the points for them, block by block: it forms the basis
    // powers of a block's points once, then adds the block's terms to its entries.
    // With a weight for every point, a point's values go on with its powers times its weight,
    // and an entry's row takes those: a term is then a product of two values as before.
    const bool pointWeighted = weights == TWeights::Sigma && pointWeights != nullptr &&
                               pointWeights->size() == table.size();
    const int rowOffset = pointWeighted ? n + 1 : 0;
    std::vector<TEntry> entries;
    for (int r = 1; r <= n; ++r) {
        for (int c = r; c <= rhs; ++c) entries.push_back({r - 1 + rowOffset, c - 1});
    }
    const std::size_t products = entries.size() * table.size();
    const std::size_t shares =
        products < ParallelProducts
            ? 1
            : std::min<std::size_t>(static_cast<std::size_t>(Workers01::ThreadCount()),
                                    entries.size());
    const std::size_t share = (entries.size() + shares - 1) / shares;
    const std::size_t count = table.size();
    const std::size_t stride = static_cast<std::size_t>(n) + 1 + rowOffset;

    Workers01::ForChunks(entries.size(), share, [&](std::size_t begin, std::size_t end) {
        const TEntry* const shared = entries.data() + begin;
        const std::size_t sharedCount = end - begin;
        long double sums[(Gauss01::MaxEquations + 1) * Gauss01::MaxEquations] = {};
        // A block of points weighted one by one holds twice the values: half as many points.
        const std::size_t perBlock = pointWeighted ? PointsPerBlock / 2 : PointsPerBlock;
        std::vector<double> values(perBlock * stride);
        for (std::size_t block = 0; block < count; block += perBlock) {
            Workers01::ThrowIfStopped(control);
            const std::size_t points = std::min(perBlock, count - block);
            for (std::size_t p = 0; p < points; ++p) {
                double* v = values.data() + p * stride;
                FormPowers(BasisValue(funcType, table[block + p].X), n, v);
                v[n] = table[block + p].Y;
                if (pointWeighted) {
                    const double w = (*pointWeights)[block + p];
                    for (int k = 0; k < n; ++k) v[n + 1 + k] = v[k] * w;
                }
            }
            // The first and the last point of the table weigh 1/2 (a single point once), or
            // every point 1.
            std::size_t from = 0;
            std::size_t to = points;
            const bool halve = weights == TWeights::HalfAtEnds;
            const bool firstHere = halve && block == 0;
            const bool lastHere = halve && block + points == count;
            if (firstHere) {
                AddTerms<true>(values.data(), stride, 0, 1, shared, sharedCount, sums);
                from = 1;
            }
            if (lastHere && to > from) to = points - 1;
            AddTerms<false>(values.data(), stride, from, to, shared, sharedCount, sums);
            if (lastHere && to < points && points - 1 >= from) {
                AddTerms<true>(values.data(), stride, points - 1, points, shared, sharedCount,
                               sums);
            }
            if (begin == 0) Workers01::Advance(control, static_cast<std::int64_t>(points));
        }
        for (std::size_t e = 0; e < sharedCount; ++e) {
            set.Matrix[shared[e].Row - rowOffset + 1][shared[e].Col + 1] = sums[e];
        }
    });
    for (int r = 2; r <= n; ++r) {
        for (int c = 1; c < r; ++c) set.Matrix[r][c] = set.Matrix[c][r];
    }
}

TLeastSquaresOutcome ComputeLeastSquares(std::int16_t funcType,
                                         const std::vector<Common::TPointXY>& table,
                                         std::uint8_t nExp, Workers01::TRunControl* control,
                                         TWeights weights,
                                         const std::vector<double>* pointWeights) {
    TLeastSquaresOutcome outcome;
    BuildNormalSystem(funcType, table, nExp, outcome.Solved, control, weights, pointWeights);
    outcome.Solvable = Gauss01::ExecGaussEquationsSet(outcome.Solved);
    if (outcome.Solvable) outcome.Coeffs = ClampedSolution(outcome.Solved);
    return outcome;
}

std::vector<double> ClampedSolution(const Gauss01::TEquationsSet& solved) {
    std::vector<double> coeffs(static_cast<std::size_t>(std::max(solved.EqCount, 0)));
    for (std::size_t k = 0; k < coeffs.size(); ++k) {
        coeffs[k] = ClampToGuards(solved.Solution[k + 1]);
    }
    return coeffs;
}

void TakeOutcome(const TLeastSquaresOutcome& outcome, TAproxCB& block) {
    if (!outcome.Solvable) {
        block.ErrorKind = 3;
        block.StatusCode = 130;
        block.MsgText = UnsolvableText;
        return;
    }
    block.Coeffs = outcome.Coeffs;
}

double BasisValue(std::int16_t funcType, double x) {
    // An arithmetic fault inside the computation leaves the value 0.
    double result = 0.0;
    switch (funcType) {
        case 1:
            result = x;
            break;
        case 2:
            result = std::fabs(x) <= Tiny ? HugeValue : static_cast<double>(1.0L / x);
            break;
        case 3: {
            const long double e = std::exp(static_cast<long double>(x));
            // Beyond the extended range (X above about 11356.52) the exponential overflows.
            if (!std::isfinite(e)) return 0.0;
            result = std::fabs(e) <= Huge ? static_cast<double>(e) : HugeValue;
            break;
        }
        case 4:
            result = x <= Tiny ? static_cast<double>(std::log(Tiny))
                               : static_cast<double>(std::log(static_cast<long double>(x)));
            break;
        default:
            break;
    }
    return std::isfinite(result) ? result : 0.0;
}

double BasisPower(std::uint8_t n, double v) {
    long double p = 1.0L;
    for (int k = 0; k < n; ++k) p = p * v;
    return ClampToGuards(p);
}

double CalcPolinom(std::int16_t funcType, const std::vector<double>& coeffs, double x) {
    // No coefficients: no series to evaluate.
    if (coeffs.empty()) return 0.0;
    // Each power equals BasisPower(k, BasisValue(funcType, x)), formed once.
    const double b = BasisValue(funcType, x);
    long double running = 1.0L;
    double sum = coeffs[0];
    for (std::size_t k = 1; k < coeffs.size(); ++k) {
        running = running * b;
        sum =
            Common::StoreDouble(static_cast<long double>(ClampToGuards(running)) * coeffs[k] + sum);
    }
    return sum;
}

double CalcPolinomOver(const std::vector<bool>& selection, std::int16_t funcType,
                       const std::vector<double>& coeffs, double x) {
    const bool applies = !selection.empty() &&
                         std::find(selection.begin(), selection.end(), true) != selection.end() &&
                         selection.size() == coeffs.size();
    if (!applies) return CalcPolinom(funcType, coeffs, x);

    const double b = BasisValue(funcType, x);
    long double running = 1.0L;
    double sum = 0.0;
    for (std::size_t k = 0; k < coeffs.size(); ++k) {
        if (k > 0) running = running * b;
        if (!selection[k]) continue;
        if (k == 0) {
            sum = coeffs[0];
        } else {
            sum = Common::StoreDouble(static_cast<long double>(ClampToGuards(running)) * coeffs[k] +
                                      sum);
        }
    }
    return sum;
}

}  // namespace LeastSquares01
