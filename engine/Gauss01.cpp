#include "engine/Gauss01.h"

#include <cmath>

namespace Gauss01 {

namespace {

// The smallest usable pivot magnitude, held as an extended value. It lies just below the double
// nearest to 1e-100, so a pivot equal to that double is still usable.
constexpr long double MinPivot = 1e-100L;

// Rounds an extended value into a double working scalar. A value beyond the double range (or
// not a number) cannot be held there; the caller then gives the system up as unsolvable rather
// than going on with an infinity. Within the double range nothing differs from a plain rounding.
bool LoadWorking(long double value, double& scalar) {
    scalar = static_cast<double>(value);
    return std::isfinite(scalar);
}

void ClearSolution(TEquationsSet& set) {
    for (long double& value : set.Solution) value = 0.0L;
}

// The matrix is ill-conditioned (a pivot too small), or a working value does not fit a double:
// the system counts as unsolvable.
bool GiveUp(TEquationsSet& set) {
    ClearSolution(set);
    return false;
}

}  // namespace

bool ExecGaussEquationsSet(TEquationsSet& set) {
    ClearSolution(set);
    const int n = set.EqCount;
    const int m = set.ColCount;
    // A system that does not fit the record is refused like an empty one.
    if (n < 1 || n > MaxEquations || m != n + 1) return false;

    auto& a = set.Matrix;
    for (int i = 1; i <= n; ++i) {
        // Pivot search. Each candidate is compared at full precision with the best magnitude so
        // far, which is held as a double; ties keep the upper row.
        double best;
        if (!LoadWorking(std::fabs(a[i][i]), best)) return GiveUp(set);
        int p = i;
        for (int k = i; k <= n; ++k) {
            if (std::fabs(a[k][i]) > best) {
                if (!LoadWorking(std::fabs(a[k][i]), best)) return GiveUp(set);
                p = k;
            }
        }

        // Row exchange. The row that moves up keeps its precision; the row that moves down
        // passes through a double temporary.
        if (p != i) {
            for (int c = 1; c <= m; ++c) {
                double probe;
                if (!LoadWorking(a[i][c], probe)) return GiveUp(set);
            }
            for (int c = 1; c <= m; ++c) {
                const double temporary = static_cast<double>(a[i][c]);
                a[i][c] = a[p][c];
                a[p][c] = temporary;
            }
        }

        double pivot;
        if (!LoadWorking(a[i][i], pivot)) return GiveUp(set);
        if (std::fabs(pivot) <= MinPivot) return GiveUp(set);

        // Normalisation of the pivot row over all its columns.
        for (int c = 1; c <= m; ++c) a[i][c] = a[i][c] / pivot;

        // Elimination below the pivot only.
        for (int k = i + 1; k <= n; ++k) {
            double factor;
            if (!LoadWorking(a[k][i], factor)) return GiveUp(set);
            for (int c = 1; c <= m; ++c) a[k][c] = a[k][c] - a[i][c] * factor;
        }
    }

    // Back substitution. The normalised diagonal counts as exactly 1. Every row sums over all
    // columns: the variables not yet found are still 0 and the entries below the diagonal are
    // eliminated, so only the columns right of the diagonal contribute.
    set.Solution[n] = a[n][m];
    if (!std::isfinite(set.Solution[n])) return GiveUp(set);
    for (int r = n - 1; r >= 1; --r) {
        double sum;
        if (!LoadWorking(a[r][m], sum)) return GiveUp(set);
        for (int c = 1; c <= m - 1; ++c) {
            if (!LoadWorking(sum - set.Solution[c] * a[r][c], sum)) return GiveUp(set);
        }
        set.Solution[r] = sum;
    }
    return true;
}

}  // namespace Gauss01
