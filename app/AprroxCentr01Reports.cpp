// The controller's side of the engine's routines that report to the user. The least-squares run
// routines write their fatal errors to the journal and show them in an error box; the statistics
// routines store the statistics in the workspace and write their block and the relative-error
// text of the approximation page. The numbers themselves come from the plain routines of
// LeastSquares01 and AproxStatistics01, which neither write to the journal nor touch a widget:
// the controller is the one engine module that publishes to the window.

#include <utility>

#include "engine/AproxStatistics01.h"
#include "app/AprroxCentr01.h"
#include "engine/LeastSquares01.h"
#include "journal/Report01.h"
#include "workspace/MainData.h"

namespace LeastSquares01 {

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

}  // namespace LeastSquares01

namespace AproxStatistics01 {

namespace {

// False when the last computation had no area under the table to divide by.
bool RelativErrorKnown = true;

}  // namespace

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
