#pragma once
// Tables for the benchmarks.

#include <cmath>
#include <random>
#include <vector>

#include "common/SharedTypes.h"

namespace BenchTables {

// A sorted table of `count` points on [from, to] with uneven spacing: a wave with noise.
inline std::vector<Common::TPointXY> MakeTable(int count, double from, double to) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> gaps(count - 1);
    double total = 0;
    for (double& gap : gaps) total += (gap = 0.5 + unit(random));
    std::vector<Common::TPointXY> table;
    double x = from;
    for (int i = 0; i < count; ++i) {
        table.push_back({x, std::sin(3 * x) + 0.2 * unit(random)});
        if (i < count - 1) x += gaps[i] / total * (to - from);
    }
    table.back().X = to;
    return table;
}

}  // namespace BenchTables
