/*
 * Splits a table into the points a fit uses and those left out, then brings the finished run back
 * to the terms of the whole table. Select makes the split; SigmasInFit and NumbersInFit cut the
 * parallel lists the same way, so they line up with the selected points. After the run CompleteRun
 * evaluates the series at the points left out, adds them to the fit report and samples the curve
 * again over the full table. The residual functions skip points that have no usable value. The
 * selection must be used with the table it was made from, since it refers to points by index.
 */
#include "engine/FitPoints01.h"

#include <cmath>

#include "common/Faults.h"
#include "common/NumberText.h"
#include "engine/AproxJob01.h"
#include "engine/AproxRun01.h"
#include "engine/AproxStatistics01.h"
#include "engine/FitReport01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"

namespace FitPoints01 {

const QString ExcludedHead = QStringLiteral("Исключены из расчета");

TFitSelection Select(const std::vector<Common::TPointXY>& table, const std::vector<char>& excluded,
                     const TFitRange& range) {
    TFitSelection selection;
    selection.Points.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The flags may be shorter than the table: with 5 points and flags {0, 1} only point 1 is
        // marked, and points 2 to 4 are judged by the range alone.
        const bool flagged = i < excluded.size() && excluded[i] != 0;
        if (flagged || !range.Holds(table[i].X)) {
            // Indices are appended in table order, and ForEachInFit relies on that ascending
            // order.
            selection.Excluded.push_back(i);
        } else {
            selection.Points.push_back(table[i]);
        }
    }
    return selection;
}

namespace {

// Calls take(i) for the table's number i of each point in the fit, in order.
template <typename Take>
void ForEachInFit(const TFitSelection& selection, std::size_t tableSize, Take take) {
    std::size_t next = 0;  // the next point left out, in selection.Excluded
    for (std::size_t i = 0; i < tableSize; ++i) {
        // Both sequences ascend, so one pass is enough: for 5 points with Excluded {1, 3}, take
        // gets 0, 2 and 4. An unsorted list would stall at its first out-of-place index and let
        // the later ones through.
        if (next < selection.Excluded.size() && selection.Excluded[next] == i) {
            ++next;
            continue;
        }
        take(i);
    }
}

}  // namespace

PointSigma01::TSigmas SigmasInFit(const PointSigma01::TSigmas& sigmas,
                                  const TFitSelection& selection, std::size_t tableSize) {
    PointSigma01::TSigmas inFit;
    // An empty list means the table has no sigma at all, which differs from a list of absent
    // values, so it is not padded.
    if (sigmas.empty()) return inFit;
    inFit.reserve(selection.Points.size());
    ForEachInFit(selection, tableSize, [&](std::size_t i) {
        // Points beyond the end of the list get an absent sigma, which keeps the result parallel
        // to selection.Points.
        inFit.push_back(i < sigmas.size() ? sigmas[i] : std::nullopt);
    });
    return inFit;
}

std::vector<std::size_t> NumbersInFit(const TFitSelection& selection, std::size_t tableSize,
                                      const std::vector<std::size_t>* numbers) {
    std::vector<std::size_t> inFit;
    inFit.reserve(selection.Points.size());
    ForEachInFit(selection, tableSize, [&](std::size_t i) {
        // Without a number for the point, its zero-based place in the table is used.
        inFit.push_back(numbers && i < numbers->size() ? (*numbers)[i] : i);
    });
    return inFit;
}

namespace {

// The returned function captures copies of the coefficients or terms, so it stays valid while the
// run is changed or after it is gone.
AproxStatistics01::TSeries SeriesOf(const AproxRun01::TRunResult& run) {
    if (AproxMethods01::IsLeastSquares(run.Method)) {
        const std::vector<double> coeffs = run.Outcome.LeastSquares.Coeffs;
        const std::int16_t funcType = AproxMethods01::FuncTypeOf(run.Method);
        return [coeffs, funcType](double x) {
            return LeastSquares01::CalcPolinom(funcType, coeffs, x);
        };
    }
    const std::vector<Common::TFourierTerm> terms = run.Outcome.Fourier.Terms;
    // An absent period is passed on as 0.
    const double period = run.Outcome.Fourier.Period.value_or(0.0);
    return [terms, period](double x) { return Fourier01::EvaluateSeries(terms, period, x); };
}

}  // namespace

std::vector<TExcludedPoint> ExcludedPoints(const std::vector<Common::TPointXY>& table,
                                           const TFitSelection& selection,
                                           const AproxRun01::TRunResult& run,
                                           const std::vector<std::size_t>* numbers) {
    std::vector<TExcludedPoint> points;
    if (!run.HasSeries) return points;
    const AproxStatistics01::TSeries seriesAt = SeriesOf(run);
    points.reserve(selection.Excluded.size());
    for (const std::size_t i : selection.Excluded) {
        // Skips an index outside the table, which can occur if the selection was made from a
        // longer one.
        if (i >= table.size()) continue;
        const std::size_t number = numbers != nullptr && i < numbers->size() ? (*numbers)[i] : i;
        TExcludedPoint point{number, table[i].X, table[i].Y, std::nullopt};
        // The fault is caught for each point, so one far-off X loses only its own residual and the
        // point is still listed with its X and Y.
        try {
            double residual = 0.0;
            if (FitReport01::ResidualOf(point.Y, seriesAt(point.X), residual))
                point.Residual = residual;
        } catch (const Common::EFault&) {
            // The series leaves the double range at this X: no residual to show.
        }
        points.push_back(point);
    }
    return points;
}

std::vector<Common::TPointXY> ResidualsAt(const std::vector<Common::TPointXY>& table,
                                          const std::vector<char>& marks,
                                          const std::function<double(double)>& series,
                                          const PointSigma01::TSigmas* sigmas) {
    std::vector<Common::TPointXY> residuals;
    // Points beyond the shorter of the two lists count as unmarked.
    for (std::size_t i = 0; i < table.size() && i < marks.size(); ++i) {
        if (marks[i] == 0) continue;
        std::optional<double> sigma;
        if (sigmas != nullptr) {
            if (i < sigmas->size()) sigma = (*sigmas)[i];
            // The sigma is tested before the series is evaluated; a point beyond the end of the
            // sigma list has none and is passed over like one with a faulty sigma.
            if (PointSigma01::FaultOf(sigma) != PointSigma01::TSigmaFault::None) continue;
        }
        try {
            double residual = 0.0;
            if (!FitReport01::ResidualOf(table[i].Y, series(table[i].X), residual)) continue;
            if (sigmas == nullptr) {
                residuals.push_back({table[i].X, residual});
            } else if (const std::optional<double> r = NormalisedResidual(residual, sigma)) {
                // Skipped points leave no gap, so the result is not parallel to the table; X is
                // what ties a residual to its point.
                residuals.push_back({table[i].X, *r});
            }
        } catch (const Common::EFault&) {
            // No residual where the series leaves the double range.
        }
    }
    return residuals;
}

std::optional<double> NormalisedResidual(double residual, const std::optional<double>& sigma) {
    // This check also guards the dereference below, since an absent sigma has no value to divide
    // by.
    if (PointSigma01::FaultOf(sigma) != PointSigma01::TSigmaFault::None) return std::nullopt;
    const double r = residual / *sigma;
    // A residual of 0.3 with sigma 0.1 gives 3, but a large residual over a tiny sigma can
    // overflow to infinity, which counts as no residual.
    if (!std::isfinite(r)) return std::nullopt;
    return r;
}

std::vector<Common::TPointXY> NormalisedResiduals(const std::vector<Common::TPointXY>& residuals,
                                                  const PointSigma01::TSigmas& sigmas) {
    std::vector<Common::TPointXY> normalised;
    normalised.reserve(residuals.size());
    // Pairs by index, so the residuals must be in the order of the sigmas with no points skipped;
    // residuals beyond the last sigma are dropped.
    for (std::size_t i = 0; i < residuals.size() && i < sigmas.size(); ++i) {
        if (const std::optional<double> r = NormalisedResidual(residuals[i].Y, sigmas[i])) {
            normalised.push_back({residuals[i].X, *r});
        }
    }
    return normalised;
}

Common::TJournalLines ExcludedLines(const std::vector<TExcludedPoint>& points) {
    Common::TJournalLines lines;
    if (points.empty()) return lines;
    const auto add = [&](const QString& text) {
        lines.push_back({Common::TJournalLineKind::Result, text});
    };
    add(ExcludedHead + QStringLiteral(" (точек: ") + QString::number(points.size()) +
        QStringLiteral("):"));
    add(QStringLiteral(" №\tX\tY\tY - F(X)"));
    for (const TExcludedPoint& point : points) {
        // Point holds the shown number when numbers were given to ExcludedPoints, else the
        // zero-based index.
        add(QStringLiteral(" ") + QString::number(point.Point) + QLatin1Char('\t') +
            Common::NumberToText(point.X) + QLatin1Char('\t') + Common::NumberToText(point.Y) +
            QLatin1Char('\t') +
            (point.Residual ? Common::NumberToText(*point.Residual)
                            : QStringLiteral("вне диапазона чисел")));
    }
    return lines;
}

void AddExcludedToReport(Common::TJournalLines& fitJournal,
                         const std::vector<TExcludedPoint>& points) {
    // The check for an empty journal must precede back() below.
    if (fitJournal.empty() || points.empty()) return;
    const Common::TJournalLines lines = ExcludedLines(points);
    auto at = fitJournal.end();
    // Stepping back from the end puts the list before the closing line: Head, Result, End becomes
    // Head, Result, list, End. A block without a closing line gets the list appended.
    if (fitJournal.back().Kind == Common::TJournalLineKind::End) --at;
    fitJournal.insert(at, lines.begin(), lines.end());
}

std::vector<TExcludedPoint> CompleteRun(AproxRun01::TRunResult& run,
                                        const std::vector<Common::TPointXY>& table,
                                        const TFitSelection& selection,
                                        const std::vector<std::size_t>* numbers) {
    // With nothing left out, the run already describes the whole table and is returned unchanged.
    if (!selection.LeavesOut() || !run.HasSeries) return {};
    std::vector<TExcludedPoint> excluded = ExcludedPoints(table, selection, run, numbers);
    AddExcludedToReport(run.FitJournal, excluded);
    AproxJob01::TOutcome& outcome = run.Outcome;
    // The curve is redone only if the run has statistics and its own sampling did not fail;
    // otherwise the outcome stays as it is, with the report already extended.
    if (!outcome.Statistics || outcome.CurveFault) return excluded;
    try {
        // Sampling over the table instead of the selected points makes the curve reach the points
        // left out: a fit on X from 2 to 5 in a table from 0 to 10 is drawn from 0 to 10.
        outcome.Curve = AproxJob01::SampleSeries(table, AproxRun01::CurveSamples, SeriesOf(run));
    } catch (const Common::EFault&) {
        // The wider range can take the series out of the double range even if the fit's own range
        // did not. The old curve is then dropped and the exception stored for the caller, while
        // the report and the excluded points are kept.
        outcome.Curve.clear();
        outcome.CurveFault = std::current_exception();
    }
    return excluded;
}

QString TooFewText(const TFitSelection& selection) {
    // An empty string means the run may go ahead; 3 points are enough, 2 are not.
    if (selection.Points.size() >= 3) return QString();
    return QStringLiteral(" В расчете осталось точек: ") + QString::number(selection.Points.size()) +
           QStringLiteral(", а нужно не меньше 3.\r\n Верните точки в расчет или расширьте "
                          "диапазон X для расчета.");
}

}  // namespace FitPoints01
