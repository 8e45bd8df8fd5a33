#pragma once
// The engine's operations on the workspace. Each reads the table and the last result from
// MainData, calls the plain routine a run uses, and stores in the workspace and reports to the
// user what it yields: the least-squares run routines write their fatal errors to the journal
// (and the window shows them in an error box); the statistics are stored with their journal
// block and the relative-error text of the approximation page. The numbers themselves come from
// LeastSquares01, Fourier01 and AproxStatistics01, which touch neither the workspace nor the
// journal.

#include <cstdint>
#include <vector>

#include "common/SharedTypes.h"
#include "engine/AproxStatistics01.h"
#include "engine/Fourier01.h"
#include "engine/Gauss01.h"
#include "engine/LeastSquares01.h"

namespace LeastSquares01 {

// The normal equations of the last run, reduced in place by the solver.
extern Gauss01::TEquationsSet NormalSet;

// A run: TestAndPrepare, then SolveNormalEquations if the table is usable.
void AproxLeastSquares(std::int16_t funcType, TAproxCB& block);

// SettleIndex; a table without points is a fatal error, written to the journal.
bool TestAndPrepare(TAproxCB& block);

// Builds and solves the weighted normal equations (ComputeLeastSquares) and stores them with
// StoreLeastSquares.
void SolveNormalEquations(std::int16_t funcType, TAproxCB& block);

// Fills NormalSet with the weighted normal equations of the table for the highest index nExp
// (at most 20), as BuildNormalSystem forms them.
void BuildNormalEquations(std::int16_t funcType, const std::vector<Common::TPointXY>& table,
                          std::uint8_t nExp);

// Stores the outcome in NormalSet and the block (TakeOutcome); an unsolvable system's error
// message is written to the journal.
void StoreLeastSquares(const TLeastSquaresOutcome& outcome, TAproxCB& block);

// The series over the terms ticked in MainData::BasisSelection when useSelection is set and the
// selection fits the coefficients (same length, at least one tick); otherwise CalcPolinom.
double CalcPolinomSelected(bool useSelection, std::int16_t funcType,
                           const std::vector<double>& coeffs, double x);

}  // namespace LeastSquares01

namespace Fourier01 {

// Computes MainData::FourierPeriod and the terms 0..nMax of MainData::FourierCoeffs from
// MainData::TabFun (ComputeFourier, stored by StoreFourier). With 2 points or fewer or nMax = 0
// nothing changes; a period of magnitude at most 1e-300 leaves FourierCoeffs empty. A
// floating-point fault raises Common::EFault and leaves FourierCoeffs empty.
void CalcFourierCoeffs(std::uint16_t nMax);

// Stores the outcome in MainData::FourierPeriod and MainData::FourierCoeffs, then raises its
// fault, if any.
void StoreFourier(const TFourierOutcome& outcome);

// The series over all terms of MainData::FourierCoeffs at X (EvaluateSeries).
double CalcFourierFuncAB(double x);

// The series over the terms ticked in MainData::BasisSelection when useSelection is set and the
// selection fits the terms; otherwise CalcFourierFuncAB.
double CalcFourierFuncABSelected(bool useSelection, double x);

}  // namespace Fourier01

namespace AproxStatistics01 {

// Computes (ComputeStatistics) and reports the statistics of the series of the given kind and
// type against MainData::TabFun; does nothing unless they are those of the last successful run.
// A value beyond the double range raises Common::EFault, and then nothing of the statistics is
// stored.
void CalcStatistics(std::int16_t methodKind, std::int16_t funcType);

// The last series at X: the least-squares power series (kind 1) or the Fourier series (kind 2,
// type 101); 0 for anything else.
double CalcAproxValue(std::int16_t methodKind, std::int16_t funcType, double x);
// The last series, as CalcAproxValue gives it.
TSeries LastSeries(std::int16_t methodKind, std::int16_t funcType);

// SeriesArea of the last series over MainData::TabFun; 0 when there is no valid result.
double CalcSeriesArea(std::uint32_t stepCount, std::int16_t methodKind, std::int16_t funcType);

// Writes the eleven lines of the statistics block and the relative-error text.
void ReportStatistics();

// Stores the statistics in the workspace (MainData::AproxFun, ErrorFun, AproxStat) and reports
// them.
void StoreStatistics(TStatisticsOutcome outcome);
// Stores them in the workspace alone (the journal has their block already).
void KeepStatistics(TStatisticsOutcome outcome);

// False when the last computation found no area under the table (the relative error is then
// undefined and AproxStat.RelativError is 0).
bool RelativErrorDefined();

}  // namespace AproxStatistics01
