#pragma once
// Gaussian elimination with row exchange (partial pivoting) and back substitution for one square
// system of at most 21 linear equations, given as an augmented matrix. The matrix and the
// solution are held in the 80-bit extended format; the working scalars of the elimination are
// doubles.

#include <cstdint>

namespace Gauss01 {

inline constexpr int MaxEquations = 21;

// One system, filled by the caller and changed in place. Rows and columns are numbered from 1
// (row 0 and column 0 are not used): row r holds the coefficients of equation r in columns 1..N
// and its right-hand side in column M = N + 1. Solution[k] is variable k.
struct TEquationsSet {
    std::int32_t EqCount = 0;   // N, 1..21
    std::int32_t ColCount = 0;  // M = N + 1
    long double Matrix[MaxEquations + 1][MaxEquations + 2] = {};
    long double Solution[MaxEquations + 1] = {};
};

// Solves the system. True: Solution[1..N] hold the variables and Matrix holds the reduced
// upper-triangular form. False when the system has no equations, when a pivot is too small
// (|pivot| <= 1e-100), or when a working value does not fit a double; Solution is then all
// zero and Matrix stays as far as it was transformed.
bool ExecGaussEquationsSet(TEquationsSet& set);

}  // namespace Gauss01
