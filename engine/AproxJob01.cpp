#include "engine/AproxJob01.h"

#include <thread>

#include "common/Faults.h"

namespace AproxJob01 {

namespace {

// Below this many points the accurate solve of a least-squares run goes on the run's own thread.
constexpr std::size_t SideBySidePoints = 2048;

// The statistics of a series, or the floating-point fault that ended them; then the samples of
// the series for the function plot.
void ComputeStatistics(const TJob& job, const AproxStatistics01::TSeries& series,
                       const Workers01::TIndexedValues* atPoints, std::int64_t termsPerEvaluation,
                       Workers01::TRunControl& control, TOutcome& outcome,
                       const AproxStatistics01::TSeriesAt* seriesAt = nullptr) {
    try {
        outcome.Statistics = AproxStatistics01::ComputeStatistics(
            job.Table, series, atPoints, &control, termsPerEvaluation, seriesAt);
    } catch (const Common::EFault&) {
        outcome.StatisticsFault = std::current_exception();
        return;
    }
    try {
        outcome.Curve = SampleSeries(job.Table, job.CurveSamples, series);
    } catch (const Common::EFault&) {
        outcome.CurveFault = std::current_exception();
    }
}

// The residuals of the series at the table's points, as its statistics formed them.
std::vector<double> ResidualsOf(const AproxStatistics01::TStatisticsOutcome& statistics) {
    std::vector<double> residuals;
    residuals.reserve(statistics.ErrorFun.size());
    for (const Common::TPointXY& error : statistics.ErrorFun) residuals.push_back(error.Y);
    return residuals;
}

// The fit report of a least-squares series whose statistics stand, out of the factorisation of
// its problem.
void ReportLeastSquares(const TJob& job, const AproxAccuracy01::TFactorisation& factorisation,
                        TOutcome& outcome) {
    if (!outcome.Statistics) return;
    const std::vector<double> residuals = ResidualsOf(*outcome.Statistics);
    FitReport01::TFitReport report = FitReport01::ReportLeastSquares(
        job.Table, factorisation, outcome.LeastSquares.Coeffs, &residuals, job.SigmaScale);
    if (report.Made()) outcome.Fit = std::move(report);
}

void ComputeStatisticsOfPowerSeries(const TJob& job, Workers01::TRunControl& control,
                                    TOutcome& outcome) {
    const std::vector<double>& coeffs = outcome.LeastSquares.Coeffs;
    const std::int16_t funcType = AproxMethods01::FuncTypeOf(job.Method);
    ComputeStatistics(
        job,
        [funcType, &coeffs](double x) { return LeastSquares01::CalcPolinom(funcType, coeffs, x); },
        nullptr, static_cast<std::int64_t>(coeffs.size()), control, outcome);
}

// The normal equations, checked by the accurate solve beside the statistics.
void ComputeByNormalEquations(const TJob& job, Workers01::TRunControl& control,
                              TOutcome& outcome) {
    outcome.LeastSquares = LeastSquares01::ComputeLeastSquares(
        AproxMethods01::FuncTypeOf(job.Method), job.Table, job.NExp, &control, job.Weights,
        &job.PointWeights);
    if (!outcome.LeastSquares.Solvable) return;
    const std::vector<double>& coeffs = outcome.LeastSquares.Coeffs;
    Workers01::ThrowIfStopped(&control);
    // The accurate solve and the statistics need only the coefficients: with more than one
    // thread they go on side by side, unless the table is so small that starting a thread
    // costs more than either. The factorisation stays for the fit report.
    AproxAccuracy01::TFactorisation factorisation;
    auto checkAccuracy = [&] {
        outcome.Accuracy.ErrorKind =
            AproxAccuracy01::Factorise(job.Table, AproxMethods01::FuncTypeOf(job.Method), job.NExp,
                                       job.Weights, factorisation, nullptr, &job.PointWeights);
        if (outcome.Accuracy.Assessed()) {
            outcome.Accuracy = AproxAccuracy01::CheckCoefficients(factorisation, coeffs);
        }
        Workers01::Advance(&control, static_cast<std::int64_t>(job.Table.size()));
    };
    std::exception_ptr accuracyFailure;
    std::jthread accuracyThread;  // joined before what it writes goes, also on a stop
    if (Workers01::ThreadCount() > 1 && job.Table.size() >= SideBySidePoints) {
        accuracyThread = std::jthread([&] {
            try {
                checkAccuracy();
            } catch (...) {
                accuracyFailure = std::current_exception();
            }
        });
    } else {
        checkAccuracy();
    }
    ComputeStatisticsOfPowerSeries(job, control, outcome);
    if (accuracyThread.joinable()) accuracyThread.join();
    if (accuracyFailure) std::rethrow_exception(accuracyFailure);
    // A problem that could not be factorised has no covariance either.
    if (factorisation.Columns > 0) ReportLeastSquares(job, factorisation, outcome);
}

// The accurate solution: the orthogonal factorisation gives the coefficients, and the
// statistics follow.
void ComputeAccurately(const TJob& job, Workers01::TRunControl& control, TOutcome& outcome) {
    FitReport01::TLeastSquaresSolution solution =
        FitReport01::SolveLeastSquares(job.Table, AproxMethods01::FuncTypeOf(job.Method), job.NExp,
                                       job.Weights, AproxAccuracy01::TSolution::Accurate, &control,
                                       &job.PointWeights);
    // The normal equations are not built: their share of the work is done.
    Workers01::Advance(&control, static_cast<std::int64_t>(job.Table.size()));
    outcome.Accuracy = std::move(solution.Accuracy);
    outcome.LeastSquares.Solvable = solution.Solvable;
    if (!solution.Solvable) return;
    outcome.LeastSquares.Coeffs = std::move(solution.Coeffs);
    Workers01::ThrowIfStopped(&control);
    ComputeStatisticsOfPowerSeries(job, control, outcome);
    ReportLeastSquares(job, *solution.Factorisation, outcome);
}

void ComputeLeastSquares(const TJob& job, Workers01::TRunControl& control, TOutcome& outcome) {
    if (job.Solution == AproxAccuracy01::TSolution::Accurate) {
        ComputeAccurately(job, control, outcome);
    } else {
        ComputeByNormalEquations(job, control, outcome);
    }
}

void ComputeFourier(const TJob& job, Workers01::TRunControl& control, TOutcome& outcome) {
    // The series at the table's points comes with the coefficients, from the same sines and
    // cosines.
    Workers01::TIndexedValues atPoints;
    outcome.Fourier = Fourier01::ComputeFourier(job.Table, job.NMax, &atPoints, &control);
    const Fourier01::TFourierOutcome& fourier = outcome.Fourier;
    if (fourier.Terms.empty() || fourier.Fault || !fourier.Period) return;
    const std::vector<Common::TFourierTerm>& terms = fourier.Terms;
    const double period = *fourier.Period;
    // The nodes of the series area go to the series many at a time.
    const AproxStatistics01::TSeriesAt seriesAt =
        [&terms, period](const double* xs, std::size_t count, double* values) {
            Fourier01::EvaluateSeriesAt(terms, period, xs, count, values);
        };
    ComputeStatistics(
        job, [&terms, period](double x) { return Fourier01::EvaluateSeries(terms, period, x); },
        &atPoints, static_cast<std::int64_t>(terms.size()), control, outcome, &seriesAt);
    if (!outcome.Statistics) return;
    const std::vector<double> residuals = ResidualsOf(*outcome.Statistics);
    FitReport01::TFitReport report =
        FitReport01::ReportFourier(job.Table, terms, period, &residuals);
    if (report.Made()) outcome.Fit = std::move(report);
}

}  // namespace

std::vector<Common::TPointXY> SampleSeries(const std::vector<Common::TPointXY>& table,
                                           std::uint16_t count,
                                           const AproxStatistics01::TSeries& series) {
    std::vector<Common::TPointXY> samples;
    if (table.empty() || count == 0) return samples;
    // Formed in extended precision, every sample lies inside the table's range.
    const double first = table.front().X;
    const long double step = (static_cast<long double>(table.back().X) - first) / count;
    samples.resize(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(step * i + first);
        samples[i] = {x, series(x)};
    }
    return samples;
}

std::int64_t WorkUnits(const TJob& job) {
    const auto points = static_cast<std::int64_t>(job.Table.size());
    // The points of the series area: the table's own points come with the coefficients of a
    // Fourier series.
    const std::int64_t evaluations = AproxStatistics01::EvaluationCount(job.Table.size());
    if (AproxMethods01::IsLeastSquares(job.Method)) {
        // The normal equations, the accurate solve, the statistics.
        return 2 * points + evaluations * (job.NExp + 1);
    }
    const std::int64_t terms = job.NMax + 1;
    return points * job.NMax + (evaluations - points) * terms;
}

TOutcome Compute(const TJob& job, Workers01::TRunControl& control) {
    TOutcome outcome;
    try {
        if (AproxMethods01::IsLeastSquares(job.Method)) {
            ComputeLeastSquares(job, control, outcome);
        } else {
            ComputeFourier(job, control, outcome);
        }
    } catch (const Workers01::ERunStopped&) {
    }
    // A run the user stopped has no outcome, even when its last step was done meanwhile.
    if (control.StopRequested()) {
        outcome = TOutcome{};
        outcome.Stopped = true;
    }
    return outcome;
}

}  // namespace AproxJob01
