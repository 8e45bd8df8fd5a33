#pragma once
// The computation of one approximation run on plain data: the coefficients of the series and
// its error statistics, formed on worker threads while the window waits. Nothing here touches
// the workspace, the journal or a widget; the controller stores and reports the outcome.

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "common/AproxMethods01.h"
#include "common/SharedTypes.h"
#include "engine/AproxAccuracy01.h"
#include "engine/AproxStatistics01.h"
#include "engine/FitReport01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "engine/PointSigma01.h"
#include "engine/Workers01.h"

namespace AproxJob01 {

struct TJob {
    AproxMethods01::TMethod Method = AproxMethods01::TMethod::PowerX;
    std::uint8_t NExp = 0;   // least squares: the highest index, settled by TestAndPrepare
    std::uint16_t NMax = 0;  // Fourier series: the highest term
    std::vector<Common::TPointXY> Table;
    // Samples of the new series for the function plot.
    std::uint16_t CurveSamples = 0;
    // Least squares: how the points weigh and which solution gives the coefficients.
    LeastSquares01::TWeights Weights = LeastSquares01::TWeights::HalfAtEnds;
    AproxAccuracy01::TSolution Solution = AproxAccuracy01::TSolution::NormalEquations;
    // Sigma weights: the weight 1/sigma^2 of every point of the table, and how the fit report
    // reads the sigma.
    std::vector<double> PointWeights;
    PointSigma01::TSigmaScale SigmaScale = PointSigma01::TSigmaScale::Absolute;
};

struct TOutcome {
    // The stop request ended the computation: there is no outcome.
    bool Stopped = false;
    // The least-squares coefficients: the normal equations as solved, or with the accurate
    // solution chosen, its coefficients alone (Solved then stays empty).
    LeastSquares01::TLeastSquaresOutcome LeastSquares;
    // How far the least-squares coefficients can be trusted: for the normal equations, the same
    // problem solved again without them; for the accurate solution, its own coefficients
    // measured against the solution refined once more.
    AproxAccuracy01::TAproxAccuracy Accuracy;
    Fourier01::TFourierOutcome Fourier;
    // The statistics of the new series, or the floating-point fault that ended them; neither
    // when there is no series.
    std::optional<AproxStatistics01::TStatisticsOutcome> Statistics;
    std::exception_ptr StatisticsFault;
    // The samples of the series for the function plot, or the fault met forming them; taken
    // only when the statistics were.
    std::vector<Common::TPointXY> Curve;
    std::exception_ptr CurveFault;
    // The fit report of the new series, made once its statistics are: uncertainties and
    // goodness of fit. None without statistics, or where the report could not be made.
    std::optional<FitReport01::TFitReport> Fit;
};

// The series sampled for the function plot: count samples from the first X of the table in
// steps of (X last - X first) / count, so that the last falls one step short of the last X.
std::vector<Common::TPointXY> SampleSeries(const std::vector<Common::TPointXY>& table,
                                           std::uint16_t count,
                                           const AproxStatistics01::TSeries& series);

// The units of work of the job, for the progress of its control.
std::int64_t WorkUnits(const TJob& job);

// Computes the job; meant to run on a worker thread.
TOutcome Compute(const TJob& job, Workers01::TRunControl& control);

}  // namespace AproxJob01
