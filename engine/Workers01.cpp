/*
 * Keeps the process-wide thread count from which ForChunks sizes its team.
 */
#include "engine/Workers01.h"

namespace Workers01 {

namespace {

// 0: the cores of the machine.
std::atomic<int> ChosenCount{0};

}  // namespace

int ThreadCount() {
    const int chosen = ChosenCount.load(std::memory_order_relaxed);
    if (chosen > 0) return chosen;
    const unsigned cores = std::thread::hardware_concurrency();
    // The standard library returns 0 when it cannot tell; one thread remains.
    return cores == 0 ? 1 : static_cast<int>(cores);
}

void SetThreadCount(int count) {
    ChosenCount.store(std::max(count, 0), std::memory_order_relaxed);
}

}  // namespace Workers01
