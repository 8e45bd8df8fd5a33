#pragma once
// Fourier sine/cosine series of the table MainData::TabFun over one period, the whole X range
// of the table: F(X) = B0 + sum over k = 1..n of Ak*sin(k*w*X) + Bk*cos(k*w*X), w = 2*Pi/Period.
// The coefficients are trapezoid sums over the table's own points, which need not be evenly
// spaced. Each term is also given as amplitude Ck and phase Pk: Ck*sin(k*w*X + Pk).

#include <cstdint>

namespace Fourier01 {

// Computes MainData::FourierPeriod and the terms 0..nMax of MainData::FourierCoeffs. With 2
// points or fewer or nMax = 0 nothing changes; a period of magnitude at most 1e-300 leaves
// FourierCoeffs empty. A floating-point fault (a value beyond the double range) raises
// EPlatformFault and leaves FourierCoeffs empty.
void CalcFourierCoeffs(std::uint16_t nMax);

// The series over all terms of FourierCoeffs at X (0 without terms or without a period).
double CalcFourierFuncAB(double x);

// The series over the terms ticked in MainData::BasisSelection when useSelection is set and the
// selection fits the terms (same length, at least one tick); otherwise CalcFourierFuncAB.
double CalcFourierFuncABSelected(bool useSelection, double x);

}  // namespace Fourier01
