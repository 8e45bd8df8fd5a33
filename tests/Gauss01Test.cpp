#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include "TestSupport.h"
#include "engine/Gauss01.h"

using Gauss01::ExecGaussEquationsSet;
using Gauss01::TEquationsSet;

namespace {

// A system from its augmented rows (N rows of N + 1 values), with Solution pre-filled with
// garbage so that its reset is visible.
TEquationsSet MakeSet(std::initializer_list<std::initializer_list<long double>> rows) {
    TEquationsSet set;
    set.EqCount = static_cast<int>(rows.size());
    set.ColCount = set.EqCount + 1;
    int r = 1;
    for (const auto& row : rows) {
        int c = 1;
        for (long double value : row) set.Matrix[r][c++] = value;
        ++r;
    }
    for (long double& value : set.Solution) value = 7.0L;
    return set;
}

bool SolutionIsZero(const TEquationsSet& set) {
    for (long double value : set.Solution) {
        if (value != 0.0L) return false;
    }
    return true;
}

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

const long double TwoToMinus60 = std::ldexp(1.0L, -60);
const long double TwoToMinus61 = std::ldexp(1.0L, -61);

}  // namespace

TEST(Gauss01Test, SolvesOneEquationAndKeepsTheLastUnknownInExtendedPrecision) {
    TEquationsSet set = MakeSet({{4, 2}});
    ASSERT_TRUE(ExecGaussEquationsSet(set));
    EXPECT_EQ(set.Solution[1], 0.5L);
    for (int k = 2; k <= Gauss01::MaxEquations; ++k) EXPECT_EQ(set.Solution[k], 0.0L) << k;

    // The last unknown is taken from the matrix directly, without a double in between.
    set = MakeSet({{1, 1 + TwoToMinus60}});
    ASSERT_TRUE(ExecGaussEquationsSet(set));
    EXPECT_TRUE(SameBits(set.Solution[1], 1 + TwoToMinus60));
}

TEST(Gauss01Test, SolvesAGeneralSystemAndLeavesTheReducedForm) {
    TEquationsSet set = MakeSet({{2, 1, -1, 8}, {-3, -1, 2, -11}, {-2, 1, 2, -3}});
    ASSERT_TRUE(ExecGaussEquationsSet(set));
    EXPECT_NEAR(static_cast<double>(set.Solution[1]), 2.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(set.Solution[2]), 3.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(set.Solution[3]), -1.0, 1e-15);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_NEAR(static_cast<double>(set.Matrix[r][r]), 1.0, 1e-15) << r;
        for (int c = 1; c < r; ++c) EXPECT_NEAR(static_cast<double>(set.Matrix[r][c]), 0.0, 1e-15);
    }
    // Column 1: |-3| is the largest, so the second equation became the first row.
    EXPECT_EQ(set.Matrix[1][4], -11.0L / -3.0L);
}

TEST(Gauss01Test, RefusesAnEmptySystemAndResetsTheSolution) {
    TEquationsSet set = MakeSet({{4, 2}});
    set.EqCount = 0;
    set.ColCount = 1;
    EXPECT_FALSE(ExecGaussEquationsSet(set));
    EXPECT_TRUE(SolutionIsZero(set));
}

TEST(Gauss01Test, IdenticalEquationsMakeTheSystemUnsolvable) {
    TEquationsSet set = MakeSet({{1, 2, 3, 4}, {2, 1, 1, 5}, {2, 1, 1, 5}});
    EXPECT_FALSE(ExecGaussEquationsSet(set));
    EXPECT_TRUE(SolutionIsZero(set));
}

TEST(Gauss01Test, PivotThresholdIsTheExtendedValueNearestTo1eMinus100) {
    const double nearest = 1e-100;  // the double nearest to 1e-100, just above 1e-100L
    struct TCase {
        long double Pivot;
        bool Solvable;
    } const cases[] = {
        {1e-101L, false},
        {-1e-101L, false},
        {1e-99L, true},
        {nearest, true},
        {-nearest, true},
        {std::nextafter(nearest, 0.0), false},
        // The pivot is tested as a double: 1e-100L rounds up to the nearest double and passes.
        {1e-100L, true},
        {0.0L, false},
    };
    for (const TCase& c : cases) {
        TEquationsSet set = MakeSet({{c.Pivot, 1}});
        EXPECT_EQ(ExecGaussEquationsSet(set), c.Solvable) << static_cast<double>(c.Pivot);
        if (!c.Solvable) {
            EXPECT_TRUE(SolutionIsZero(set));
        }
    }
}

TEST(Gauss01Test, PivotSearchComparesAtFullPrecisionAndKeepsTheUpperRowOnTies) {
    // Rows (c, 1, 0 | 10), (c, 0, 1 | 20), (c, 1, 1 | 30): after column 1 the first row is the
    // pivot row divided by its pivot, so its right-hand side tells which row was chosen.
    struct TCase {
        long double Column[3];
        int PivotRow;
    } const cases[] = {
        {{1, 3, -3}, 2},  // equal magnitudes below: the upper one
        {{-2, 2, 1}, 1},  // the diagonal itself is among the largest: no exchange
        {{0, 0, 5}, 3},
        // Row 2 beats the double 1.0 at full precision; its magnitude is then held as the
        // double 1.0, which row 3 beats again although it is smaller than row 2.
        {{1, 1 + TwoToMinus60, 1 + TwoToMinus61}, 3},
    };
    const long double rhs[3] = {10, 20, 30};
    for (const TCase& c : cases) {
        TEquationsSet set = MakeSet({{c.Column[0], 1, 0, rhs[0]},
                                     {c.Column[1], 0, 1, rhs[1]},
                                     {c.Column[2], 1, 1, rhs[2]}});
        ExecGaussEquationsSet(set);
        const int p = c.PivotRow - 1;
        const double pivot = static_cast<double>(c.Column[p]);
        EXPECT_TRUE(SameBits(set.Matrix[1][4], rhs[p] / pivot)) << c.PivotRow;
    }
}

TEST(Gauss01Test, RowMovingDownPassesThroughADouble) {
    // Column 1 exchanges the rows; the old first row moves down and loses its extended bits.
    TEquationsSet set = MakeSet({{1, 1 + TwoToMinus60, 5}, {2, 0, 4}});
    ASSERT_TRUE(ExecGaussEquationsSet(set));
    EXPECT_TRUE(SameBits(set.Matrix[2][2], 1.0L));
    EXPECT_EQ(set.Solution[1], 2.0L);
    EXPECT_EQ(set.Solution[2], 3.0L);
}

TEST(Gauss01Test, FailureKeepsWhatWasTransformedAndZeroesOnlyTheSolution) {
    // A first column of zeros fails at once: nothing is transformed.
    TEquationsSet set = MakeSet({{0, 1, 2}, {0, 2, 4}});
    const TEquationsSet before = set;
    EXPECT_FALSE(ExecGaussEquationsSet(set));
    EXPECT_TRUE(SolutionIsZero(set));
    EXPECT_EQ(std::memcmp(set.Matrix, before.Matrix, sizeof set.Matrix), 0);

    // Column 1 is reduced (rows 1 and 3 exchanged), then column 2 has only zeros.
    set = MakeSet({{2, 4, 6, 8}, {1, 2, 3, 5}, {3, 6, 1, 2}});
    EXPECT_FALSE(ExecGaussEquationsSet(set));
    EXPECT_TRUE(SolutionIsZero(set));
    const long double row1[] = {1, 2, 1.0L / 3, 2.0L / 3};
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(set.Matrix[1][c], row1[c - 1]) << c;
    const long double row2[] = {0, 0, 3 - row1[2], 5 - row1[3]};
    const long double row3[] = {0, 0, 6 - row1[2] * 2, 8 - row1[3] * 2};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(set.Matrix[2][c], row2[c - 1]) << c;
        EXPECT_EQ(set.Matrix[3][c], row3[c - 1]) << c;
    }
}

TEST(Gauss01Test, ValuesBeyondTheDoubleRangeMakeTheSystemUnsolvable) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct TCase {
        const char* What;
        std::vector<std::vector<long double>> Rows;
    } const cases[] = {
        {"pivot", {{1e400L, 1}}},
        {"candidate in the pivot search", {{1, 0, 1}, {-1e400L, 1, 2}}},
        {"row moving down", {{1, 1e400L, 0}, {2, 1, 1}}},
        {"row multiplier", {{1, 0, 1}, {nan, 1, 2}}},
        {"back substitution", {{1, -1e308L, 1e308L}, {0, 1, 1e308L}}},
    };
    for (const TCase& c : cases) {
        TEquationsSet set;
        set.EqCount = static_cast<int>(c.Rows.size());
        set.ColCount = set.EqCount + 1;
        for (int r = 1; r <= set.EqCount; ++r) {
            for (int col = 1; col <= set.ColCount; ++col)
                set.Matrix[r][col] = c.Rows[r - 1][col - 1];
        }
        EXPECT_FALSE(ExecGaussEquationsSet(set)) << c.What;
        EXPECT_TRUE(SolutionIsZero(set)) << c.What;
    }

    // A value that never passes through a double scalar is no obstacle.
    TEquationsSet set = MakeSet({{1, 1e400L}});
    ASSERT_TRUE(ExecGaussEquationsSet(set));
    EXPECT_EQ(set.Solution[1], 1e400L);
}
