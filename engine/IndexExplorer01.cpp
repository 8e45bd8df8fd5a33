/*
 * Rates a table's fits at rising indices and picks one from the finished rows. Explore sizes and
 * numbers the rows, then passes them to the least-squares or the Fourier path. Each path sets the
 * parameter counts first, then completes a row through FillFigures or gives it up through
 * MarkFailed. Explore and WorkUnits take their bound from the same LargestIndex, so the announced
 * progress matches the rows fitted. Suggest needs nothing but the exploration it is given and an
 * optional tolerance.
 */
#include "engine/IndexExplorer01.h"

#include <algorithm>
#include <cmath>

#include "engine/Fourier01.h"
#include "engine/Gauss01.h"

namespace IndexExplorer01 {

namespace {

using Common::TPointXY;
using FitReport01::FigureOf;
using FitReport01::TFigure;
using FitReport01::TUndefined;
using FitReport01::Undefined;

// Index k has the k + 1 unknowns A0..Ak, so 21 equations allow index 20 at most.
constexpr int MaxLeastSquaresIndex = Gauss01::MaxEquations - 1;

// Below this, 1 - h of a point counts as 0: the point alone decides part of the fit.
constexpr long double LeverageLimit = 1e-12L;

// The figures of a row out of its sums over the points.
void FillFigures(TRow& row, std::size_t points, long double rss, long double tss, bool constantY) {
    // Reads row.Parameters, so a path must have set it before. The point count is at least 1 here,
    // because LargestIndex allows no rows for an empty table.
    const FitReport01::TGoodness goodness =
        FitReport01::CalcGoodness(points, row.Parameters, rss, tss, constantY);
    row.Rms = FigureOf(std::sqrt(rss / static_cast<long double>(points)));
    row.R2Adjusted = goodness.R2Adjusted;
    row.Aic = goodness.Aic;
    row.Bic = goodness.Bic;
}

// A row that has no figures.
void MarkFailed(TRow& row, TRowState state) {
    // Only a fault reports a value out of range; an unsolvable row has nothing that could have
    // been assessed.
    const TUndefined reason =
        state == TRowState::Fault ? TUndefined::BeyondRange : TUndefined::NotAssessed;
    row.State = state;
    row.LargestError = 0.0;
    row.Rms = row.R2Adjusted = row.Aic = row.Bic = row.LooRms = Undefined(reason);
    // Fourier rows carry NotApplicable from the start and keep it when they fail, since digits
    // have no meaning for them in any state.
    if (row.Digits.Undefined != TUndefined::NotApplicable) row.Digits = Undefined(reason);
}

// The sums of one block of points for every row.
struct TRowSums {
    double LargestError = 0.0;
    long double Rss = 0.0L;
    long double Loo = 0.0L;
    // Once set, the row skips the remaining points of this block; a single faulted block fails the
    // whole row.
    bool Fault = false;
    // A point has 1 - h at or below LeverageLimit, so Loo lacks its term and must not be reported.
    bool FullLeverage = false;
};

// ---------------------------------------------------------------------------------------------
// Least squares.

// The normal equations of index k: the leading block of the system of a larger index.
Gauss01::TEquationsSet LeadingSystem(const Gauss01::TEquationsSet& full, int k) {
    // Each index gets its own copy because the elimination changes the matrix in place. The
    // right-hand side moves next to the smaller block: with 21 equations in full and k = 2, column
    // 22 goes to column 4 of a 3-row system.
    Gauss01::TEquationsSet set;
    const int n = k + 1;
    const int rhs = full.EqCount + 1;
    set.EqCount = n;
    set.ColCount = n + 1;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) set.Matrix[r][c] = full.Matrix[r][c];
        set.Matrix[r][n + 1] = full.Matrix[r][rhs];
    }
    return set;
}

// The number of leading columns whose triangle has no zero on its diagonal.
int InvertibleColumns(const AproxAccuracy01::TFactorisation& f) {
    // Stops at the first zero even when later entries are not zero: a diagonal of 3, 2, 0, 5 gives
    // 2. The inverse of a leading block needs only that block.
    int columns = 0;
    while (columns < f.Columns && f.R[columns][columns] != 0.0L) ++columns;
    return columns;
}

// Works in stages that depend on each other: the shared system and factorisation, the coefficients
// of each row, the hat values, the residual sums by blocks of points, and last the figures. The
// solved flags carry the outcome from stage to stage, so a row given up early is left out of all
// later sums.
void ExploreLeastSquares(const TRequest& request, int maxIndex, Workers01::TRunControl* control,
                         TExploration& exploration) {
    const std::vector<TPointXY>& table = request.Table;
    const std::size_t count = table.size();
    const auto units = static_cast<std::int64_t>(count);
    const int rowCount = maxIndex + 1;
    const bool normal = request.Solution == AproxAccuracy01::TSolution::NormalEquations;
    std::vector<TRow>& rows = exploration.Rows;
    for (int k = 0; k < rowCount; ++k) {
        rows[k].Parameters = k + 1;
        rows[k].Digits = Undefined(TUndefined::NotAssessed);
    }

    // The normal equations of the largest index, built once.
    Gauss01::TEquationsSet full;
    if (normal) {
        LeastSquares01::BuildNormalSystem(AproxMethods01::FuncTypeOf(request.Method), table,
                                          static_cast<std::uint8_t>(maxIndex), full, control,
                                          request.Weights, &request.PointWeights);
    }
    // The stop is checked before full is used; the exception ends the exploration and is caught in
    // Explore.
    Workers01::ThrowIfStopped(control);

    // One factorisation of the largest basis; with a basis column of zero length, of the
    // columns before it (the rows after it cannot be solved).
    AproxAccuracy01::TFactorisation f;
    int usable = 0;
    const std::int16_t funcType = AproxMethods01::FuncTypeOf(request.Method);
    std::uint8_t kind =
        AproxAccuracy01::Factorise(table, funcType, maxIndex, request.Weights, f, &usable,
                                   &request.PointWeights);
    // The second call takes an index, not a column count: with 4 usable columns it factorises
    // index 3, so rows 0..3 can still be fitted while the larger ones are marked unsolvable.
    if (kind == 3 && usable > 0) {
        kind = AproxAccuracy01::Factorise(table, funcType, usable - 1, request.Weights, f, nullptr,
                                          &request.PointWeights);
    }
    // Any other failure leaves 0 here, and the loop after the solutions then marks every row as
    // unsolvable.
    const int factorised = kind == 0 ? f.Columns : 0;
    Workers01::Advance(control, units);
    Workers01::ThrowIfStopped(control);

    // The coefficients and digits of every row.
    std::vector<char> solved(rowCount, 0);
    if (normal) {
        for (int k = 0; k < rowCount; ++k) {
            Gauss01::TEquationsSet set = LeadingSystem(full, k);
            // A failed elimination gives up this index alone; the row keeps solved = 0 and the
            // loop goes on to the next.
            if (!Gauss01::ExecGaussEquationsSet(set)) continue;
            solved[k] = 1;
            rows[k].Coeffs = LeastSquares01::ClampedSolution(set);
            if (k < factorised) {
                const AproxAccuracy01::TAproxAccuracy check =
                    AproxAccuracy01::CheckCoefficients(f, rows[k].Coeffs);
                if (check.Assessed()) rows[k].Digits = {static_cast<double>(check.Digits)};
            }
        }
    } else {
        // Each index's refinement walks the points once; the indices go to the threads, the
        // largest first.
        Workers01::ForChunks(static_cast<std::size_t>(factorised), 1,
                             [&](std::size_t begin, std::size_t end) {
                                 for (std::size_t at = begin; at < end; ++at) {
                                     Workers01::ThrowIfStopped(control);
                                     // Turns the chunk position into an index from the top: with
                                     // 21 factorised columns, position 0 is index 20 and position
                                     // 20 is index 0.
                                     const int k = factorised - 1 - static_cast<int>(at);
                                     AproxAccuracy01::TAccurateSolution accurate =
                                         AproxAccuracy01::SolveAccurately(f, table, k + 1);
                                     if (!accurate.Assessed()) continue;
                                     // Threads write neighbouring flags at the same time. That
                                     // works because each char is its own memory location; the
                                     // packed bits of a vector<bool> would race.
                                     solved[k] = 1;
                                     rows[k].Coeffs = std::move(accurate.Coeffs);
                                     rows[k].Digits = {static_cast<double>(accurate.Digits)};
                                 }
                             });
        // The normal equations were given the control while they were built; this path adds its
        // share of the three passes in WorkUnits itself.
        Workers01::Advance(control, units);
    }
    for (int k = 0; k < rowCount; ++k) {
        // A row beyond the factorised columns has a basis column of zero length: its normal
        // equations are singular too.
        if (!solved[k] || k >= factorised) {
            MarkFailed(rows[k], TRowState::Unsolvable);
            // The elimination may have solved such a row through rounding. Clearing the flag keeps
            // the residual loop from evaluating it with powers that were never loaded.
            solved[k] = 0;
        }
    }

    // The hat values of every index out of the inverse of the triangle.
    FitReport01::TInverseFactor inverse;
    // Inverting only the columns before the first zero on the diagonal keeps the hat values of the
    // smaller indices when a larger one has none.
    const int invertible = factorised > 0 ? InvertibleColumns(f) : 0;
    const bool leverages = invertible > 0 && FitReport01::InvertFactor(f, invertible, inverse);

    // The residuals of every row at every point, a block of points at a time; the sums of each
    // block are kept apart and added in block order afterwards.
    const std::size_t blocks = (count + FitReport01::SumBlock - 1) / FitReport01::SumBlock;
    // One slot per block and row, at b * rowCount + k. Threads never share a slot, and the fixed
    // order of adding makes the rounding independent of the number of threads.
    std::vector<TRowSums> sums(blocks * rowCount);
    Workers01::ForChunks(count, FitReport01::SumBlock, [&](std::size_t begin, std::size_t end) {
        Workers01::ThrowIfStopped(control);
        // Relies on each chunk starting at a multiple of SumBlock, so that the division gives the
        // block's own number.
        TRowSums* blockSums = sums.data() + (begin / FitReport01::SumBlock) * rowCount;
        const long double(*h)[AproxAccuracy01::MaxColumns] = inverse.H;
        long double leverage[AproxAccuracy01::MaxColumns] = {};
        double powers[AproxAccuracy01::MaxColumns];
        for (std::size_t i = begin; i < end; ++i) {
            // The powers are stored column after column, count values each; this gathers those of
            // one point.
            for (int l = 0; l < factorised; ++l) powers[l] = f.Powers[l * count + i];
            const double w =
                LeastSquares01::WeightAt(request.Weights, &request.PointWeights, i, count);
            if (leverages) {
                // The hat value of index j is w times the sum of z squared over columns 0..j, so
                // one running sum serves all indices. With 10 points of weight 1, index 0 has z =
                // 1/sqrt(10) in magnitude and a leverage of 0.1; each further column can only add
                // to it.
                long double cumulative = 0.0L;
                for (int j = 0; j < inverse.Columns; ++j) {
                    long double z = 0.0L;
                    for (int l = 0; l <= j; ++l) z += h[l][j] * powers[l];
                    cumulative += z * z;
                    leverage[j] = w * cumulative;
                }
            }
            for (int k = 0; k < rowCount; ++k) {
                TRowSums& s = blockSums[k];
                if (!solved[k] || s.Fault) continue;
                double value = 0.0;
                double e = 0.0;
                if (!FitReport01::SeriesAtPowers(powers, 1, rows[k].Coeffs.data(), k + 1, value) ||
                    !FitReport01::ResidualOf(table[i].Y, value, e)) {
                    s.Fault = true;
                    continue;
                }
                s.LargestError = std::max(s.LargestError, std::fabs(e));
                s.Rss += FitReport01::WeightedSquare(e, w);
                if (k < inverse.Columns) {
                    // The residual a point would have if the fit were made without it is e / (1 -
                    // h), which saves a refit per point. For e = 0.2 and h = 0.75 it is 0.8. When
                    // 1 - h is nearly 0, the quotient would be mostly rounding error, so the point
                    // is flagged instead.
                    const long double left = 1.0L - leverage[k];
                    if (left > LeverageLimit) {
                        const long double loo = e / left;
                        s.Loo += w * (loo * loo);
                    } else {
                        s.FullLeverage = true;
                    }
                }
            }
        }
        Workers01::Advance(control, static_cast<std::int64_t>(end - begin));
    });

    // The total sum of squares and the constant-Y test depend on the table and weights alone, so
    // one value serves all rows.
    const long double tss =
        FitReport01::TotalSumOfSquares(table, request.Weights, &request.PointWeights);
    const bool constantY = FitReport01::ConstantY(table);
    const auto n = static_cast<long double>(count);
    for (int k = 0; k < rowCount; ++k) {
        TRow& row = rows[k];
        if (!solved[k]) continue;
        TRowSums total;
        // Blocks are added in ascending order whatever order the threads finished them in.
        for (std::size_t b = 0; b < blocks; ++b) {
            const TRowSums& s = sums[b * rowCount + k];
            total.Fault = total.Fault || s.Fault;
            total.FullLeverage = total.FullLeverage || s.FullLeverage;
            total.LargestError = std::max(total.LargestError, s.LargestError);
            total.Rss += s.Rss;
            total.Loo += s.Loo;
        }
        if (total.Fault) {
            MarkFailed(row, TRowState::Fault);
            continue;
        }
        row.State = TRowState::Fitted;
        row.LargestError = total.LargestError;
        FillFigures(row, count, total.Rss, tss, constantY);
        // Index 0 is the weighted mean, which explains nothing of the spread about it: its
        // adjusted R2 is 0 exactly, not what rounding leaves of 1 - RSS/TSS.
        if (row.Index == 0 && row.R2Adjusted.Undefined == TUndefined::None) {
            row.R2Adjusted.Value = 0.0;
        }
        if (request.Weights == LeastSquares01::TWeights::Sigma) {
            // The subtraction is done in signed numbers. At the largest index the table allows, N
            // - p can be 0, as with 5 points at index 4, and the quotient is then undefined.
            const long long nu = static_cast<long long>(count) - row.Parameters;
            row.Chi2Reduced = nu > 0 ? FigureOf(total.Rss / nu)
                                     : Undefined(TUndefined::NoDegreesOfFreedom);
        }
        // Tested first because a fit with as many parameters as points passes through them; the
        // missing degrees of freedom are the reason to report, not the full leverage that comes
        // with them.
        if (count <= static_cast<std::size_t>(row.Parameters)) {
            row.LooRms = Undefined(TUndefined::NoDegreesOfFreedom);
        } else if (k >= inverse.Columns) {
            row.LooRms = Undefined(TUndefined::NotAssessed);
        } else if (total.FullLeverage) {
            row.LooRms = Undefined(TUndefined::FullLeverage);
        } else {
            row.LooRms = FigureOf(std::sqrt(total.Loo / n));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Fourier series.

void ExploreFourier(const TRequest& request, int maxIndex, Workers01::TRunControl* control,
                    TExploration& exploration) {
    const std::vector<TPointXY>& table = request.Table;
    const std::size_t count = table.size();
    std::vector<TRow>& rows = exploration.Rows;
    const long double tss = FitReport01::TotalSumOfSquares(table, LeastSquares01::TWeights::Equal);
    const bool constantY = FitReport01::ConstantY(table);
    // Tells rows that got a partial sum from those that never did, so that the loop at the end
    // does not overwrite a state already set.
    std::vector<char> reached(rows.size(), 0);
    // One buffer reused by each callback, which is sound only while the calls come one after
    // another.
    std::vector<double> errors(count);
    for (TRow& row : rows) {
        // The constant term plus a sine and a cosine coefficient per term: index 3 has 7
        // parameters.
        row.Parameters = 2 * row.Index + 1;
        row.Digits = Undefined(TUndefined::NotApplicable);
    }

    // The partial sums come one index at a time, in ascending order.
    const Fourier01::TPartialSums partialSums =
        [&](std::size_t k, const std::vector<double>& values, const std::vector<char>& failed) {
            // At least one term is requested below even when only row 0 exists, so the call for k
            // = 1 can have no row to fill.
            if (k >= rows.size()) return;
            TRow& row = rows[k];
            // Set before the points are looked at, so a row that faults here counts as reached and
            // keeps its own state.
            reached[k] = 1;
            double largest = 0.0;
            for (std::size_t i = 0; i < count; ++i) {
                if (failed[i] || !FitReport01::ResidualOf(table[i].Y, values[i], errors[i])) {
                    MarkFailed(row, TRowState::Fault);
                    return;
                }
                largest = std::max(largest, std::fabs(errors[i]));
            }
            row.State = TRowState::Fitted;
            row.LargestError = largest;
            FillFigures(row, count,
                        FitReport01::ResidualSumOfSquares(errors, LeastSquares01::TWeights::Equal),
                        tss, constantY);
            row.LooRms = Undefined(TUndefined::NotApplicable);
        };
    Workers01::TIndexedValues atPoints;
    const Fourier01::TFourierOutcome outcome = Fourier01::ComputeFourier(
        table, static_cast<std::uint16_t>(std::max(maxIndex, 1)), &atPoints, control, &partialSums);
    // No terms at all (too short a period), or the terms from one whose coefficients faulted
    // on (and those a thread had computed but not yet added by then).
    const TRowState missing = outcome.Fault ? TRowState::Fault : TRowState::Unsolvable;
    // Partial sums that never arrived leave their rows without figures; the outcome decides which
    // state they share.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!reached[k]) MarkFailed(rows[k], missing);
    }
}

}  // namespace

// A negative request counts as 0. Of 9 points with 20 requested, a Fourier series gets index 4 and
// least squares index 8; with 100 points and 50 requested, least squares stops at 20.
int LargestIndex(AproxMethods01::TMethod method, std::size_t points, int requested) {
    const long long wanted = std::max(requested, 0);
    if (!AproxMethods01::IsLeastSquares(method)) {
        if (points < 3) return -1;
        return static_cast<int>(std::min<long long>(wanted, static_cast<long long>(points / 2)));
    }
    if (points == 0) return -1;
    return static_cast<int>(
        std::min<long long>({wanted, static_cast<long long>(MaxLeastSquaresIndex),
                             static_cast<long long>(points) - 1}));
}

std::int64_t WorkUnits(const TRequest& request) {
    const auto points = static_cast<std::int64_t>(request.Table.size());
    const int maxIndex = LargestIndex(request.Method, request.Table.size(), request.MaxIndex);
    if (maxIndex < 0) return 0;
    // Matches the Fourier path, which computes at least one term: 1000 points at index 0 still
    // make 1000 units.
    if (!AproxMethods01::IsLeastSquares(request.Method)) return points * std::max(maxIndex, 1);
    // The normal equations or the accurate solutions, the factorisation, the residuals.
    return 3 * points;
}

TExploration Explore(const TRequest& request, Workers01::TRunControl* control) {
    TExploration exploration;
    exploration.Method = request.Method;
    exploration.Points = request.Table.size();
    const int maxIndex = LargestIndex(request.Method, request.Table.size(), request.MaxIndex);
    if (maxIndex < 0) return exploration;
    exploration.MaxIndex = maxIndex;
    exploration.Rows.resize(static_cast<std::size_t>(maxIndex) + 1);
    // The Fourier path derives its parameter counts from Index, so the numbering must come before
    // the fits.
    for (int k = 0; k <= maxIndex; ++k) exploration.Rows[k].Index = k;
    try {
        if (AproxMethods01::IsLeastSquares(request.Method)) {
            ExploreLeastSquares(request, maxIndex, control, exploration);
        } else {
            ExploreFourier(request, maxIndex, control, exploration);
        }
    } catch (const Workers01::ERunStopped&) {
    }
    // Asked again after the fits because a stop need not arrive as an exception: the partial sums
    // may simply have ceased, leaving rows that look failed. Clearing them keeps a half-finished
    // exploration from being taken for a result.
    if (Workers01::StopRequested(control)) {
        exploration.Rows.clear();
        exploration.Stopped = true;
    }
    return exploration;
}

TSuggestion Suggest(const TExploration& exploration, std::optional<double> tolerance) {
    const auto trusted = [&](const TRow& row) {
        if (!row.Fitted()) return false;
        // Fourier rows have no digits to test, so being fitted is enough for them.
        if (!AproxMethods01::IsLeastSquares(exploration.Method)) return true;
        return row.Digits.Defined() && row.Digits.Value >= TrustedDigits;
    };
    TSuggestion suggestion;
    if (tolerance) {
        // The rows ascend by index, so the first match is the smallest. When none matches, the
        // default reason NoneQualifies is returned and BIC is not tried instead.
        for (const TRow& row : exploration.Rows) {
            if (trusted(row) && row.LargestError <= *tolerance) {
                suggestion.Index = row.Index;
                suggestion.Reason = TReason::SmallestWithinTolerance;
                return suggestion;
            }
        }
        return suggestion;
    }
    const TRow* best = nullptr;
    // An exact fit (RSS = 0) has no BIC and beats every row that has one.
    const auto better = [](const TRow& row, const TRow& than) {
        const bool exact = row.Bic.Undefined == TUndefined::ExactFit;
        const bool thanExact = than.Bic.Undefined == TUndefined::ExactFit;
        // Two exact fits are not better than each other, so the earlier and smaller index stays.
        if (exact || thanExact) return exact && !thanExact;
        return row.Bic.Value < than.Bic.Value;
    };
    for (const TRow& row : exploration.Rows) {
        // At least as many residual degrees of freedom as parameters.
        if (!trusted(row) || 2 * static_cast<std::size_t>(row.Parameters) > exploration.Points) {
            continue;
        }
        // Past this test a BIC is either defined or missing because of an exact fit, which the
        // comparison relies on when it reads the values.
        if (!row.Bic.Defined() && row.Bic.Undefined != TUndefined::ExactFit) continue;
        // The comparison is strict, so on equal BIC the row met first is kept.
        if (best == nullptr || better(row, *best)) best = &row;
    }
    if (best != nullptr) {
        suggestion.Index = best->Index;
        suggestion.Reason = TReason::LeastBic;
    }
    return suggestion;
}

}  // namespace IndexExplorer01
