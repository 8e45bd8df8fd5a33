#include "app/AproxWorkspace01.h"

#include <utility>

#include "app/AprroxCentr01.h"
#include "journal/Report01.h"
#include "workspace/MainData.h"

namespace LeastSquares01 {

Gauss01::TEquationsSet NormalSet;

void AproxLeastSquares(std::int16_t funcType, TAproxCB& block) {
    if (TestAndPrepare(block)) SolveNormalEquations(funcType, block);
}

bool TestAndPrepare(TAproxCB& block) {
    const bool settled = SettleIndex(block);
    // A table without points is fatal; a missing table (a caller's fault) and a lowered index
    // stay in the block.
    if (!settled && block.ErrorKind == 2) Report01::AddErrorLine(block.MsgText);
    return settled;
}

void StoreLeastSquares(const TLeastSquaresOutcome& outcome, TAproxCB& block) {
    NormalSet = outcome.Solved;
    TakeOutcome(outcome, block);
    if (block.ErrorKind == 3) Report01::AddErrorLine(block.MsgText);
}

void SolveNormalEquations(std::int16_t funcType, TAproxCB& block) {
    if (block.PTabFun == nullptr) return;
    StoreLeastSquares(ComputeLeastSquares(funcType, *block.PTabFun, block.NExp, nullptr), block);
}

void BuildNormalEquations(std::int16_t funcType, const std::vector<Common::TPointXY>& table,
                          std::uint8_t nExp) {
    BuildNormalSystem(funcType, table, nExp, NormalSet, nullptr);
}

double CalcPolinomSelected(bool useSelection, std::int16_t funcType,
                           const std::vector<double>& coeffs, double x) {
    if (!useSelection) return CalcPolinom(funcType, coeffs, x);
    return CalcPolinomOver(MainData::BasisSelection, funcType, coeffs, x);
}

}  // namespace LeastSquares01

namespace Fourier01 {

void StoreFourier(const TFourierOutcome& outcome) {
    if (!outcome.Changed) return;
    // Terms are published only when all of them are computed: a period too small to use and a
    // floating-point fault both leave FourierCoeffs empty, so that no zero or stale terms of an
    // earlier run can pass for the result of this one.
    MainData::FourierCoeffs = outcome.Terms;
    if (outcome.Period) MainData::FourierPeriod = *outcome.Period;
    if (outcome.Fault) std::rethrow_exception(outcome.Fault);
}

void CalcFourierCoeffs(std::uint16_t nMax) {
    StoreFourier(ComputeFourier(MainData::TabFun, nMax, nullptr, nullptr));
}

double CalcFourierFuncAB(double x) {
    // Without terms EvaluateSeries gives 0.
    return EvaluateSeries(MainData::FourierCoeffs, MainData::FourierPeriod, x);
}

double CalcFourierFuncABSelected(bool useSelection, double x) {
    if (!useSelection) return CalcFourierFuncAB(x);
    return EvaluateSeriesOver(MainData::BasisSelection, MainData::FourierCoeffs,
                              MainData::FourierPeriod, x);
}

}  // namespace Fourier01

namespace AproxStatistics01 {

namespace {

// False when the last computation had no area under the table to divide by.
bool RelativErrorKnown = true;

}  // namespace

double CalcAproxValue(std::int16_t methodKind, std::int16_t funcType, double x) {
    // The workspace's numbers: kind 1 is a power series of any function type.
    if (methodKind == 1) return LeastSquares01::CalcPolinom(funcType, MainData::PowerCoeffs, x);
    if (methodKind == 2 && funcType == 101) return Fourier01::CalcFourierFuncAB(x);
    return 0.0;
}

TSeries LastSeries(std::int16_t methodKind, std::int16_t funcType) {
    return [methodKind, funcType](double x) { return CalcAproxValue(methodKind, funcType, x); };
}

double CalcSeriesArea(std::uint32_t stepCount, std::int16_t methodKind, std::int16_t funcType) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return 0.0;
    return SeriesArea(MainData::TabFun, stepCount, LastSeries(methodKind, funcType));
}

void KeepStatistics(TStatisticsOutcome outcome) {
    MainData::AproxFun = std::move(outcome.AproxFun);
    MainData::ErrorFun = std::move(outcome.ErrorFun);
    MainData::AproxStat = outcome.Stat;
    RelativErrorKnown = outcome.RelativErrorKnown;
}

void StoreStatistics(TStatisticsOutcome outcome) {
    KeepStatistics(std::move(outcome));
    ReportStatistics();
}

void CalcStatistics(std::int16_t methodKind, std::int16_t funcType) {
    // The statistics always describe the last successful run.
    if (methodKind != MainData::LastMethodKind || funcType != MainData::LastFuncType) return;
    // Everything is formed aside and stored only when all of it is known, so that a fault on
    // the way leaves the statistics of the previous run whole.
    StoreStatistics(
        ComputeStatistics(MainData::TabFun, LastSeries(methodKind, funcType), nullptr, nullptr, 1));
}

void ReportStatistics() {
    Report01::AddJournalLines(StatisticsLines(MainData::AproxStat, RelativErrorKnown));
    AprroxCentr01::ShowRelativeError();
}

bool RelativErrorDefined() {
    return RelativErrorKnown;
}

}  // namespace AproxStatistics01
