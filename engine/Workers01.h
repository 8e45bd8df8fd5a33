#pragma once
// Worker threads of the computations: how many there are, the control of one run shared by the
// window and its workers (progress, stop request), and a loop that spreads the items of a range
// over the workers. The computations give the same bits with any number of threads: each value
// is formed by one thread in the order a single thread would form it.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace Workers01 {

// The number of threads a computation uses: the cores of the machine, or the count set.
int ThreadCount();
// 0 goes back to the cores of the machine; tests set 1, 2, 3.
void SetThreadCount(int count);

// The control of one run: the window reads the progress and asks for a stop; the workers add
// their progress and look at the stop request between their items.
class TRunControl {
public:
    void AddTotal(std::int64_t units) { total_.fetch_add(units, std::memory_order_relaxed); }
    void Advance(std::int64_t units) { done_.fetch_add(units, std::memory_order_relaxed); }
    std::int64_t Total() const { return total_.load(std::memory_order_relaxed); }
    std::int64_t Done() const { return done_.load(std::memory_order_relaxed); }

    void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> total_{0};
    std::atomic<std::int64_t> done_{0};
    std::atomic<bool> stop_{false};
};

// Thrown by a computation that saw the stop request; the run ends without a result.
struct ERunStopped {};

// Progress and stop checks of a computation that may run without a control.
inline bool StopRequested(const TRunControl* control) {
    return control != nullptr && control->StopRequested();
}
inline void Advance(TRunControl* control, std::int64_t units) {
    if (control != nullptr) control->Advance(units);
}
inline void ThrowIfStopped(const TRunControl* control) {
    if (StopRequested(control)) throw ERunStopped{};
}

// A fault met at an index of a range (a term, a point, a node), or none.
struct TIndexedFault {
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

    std::size_t Index = None;
    std::exception_ptr Fault;

    bool Any() const { return Index != None; }
    // Raises the fault if it was met at this index.
    void RaiseIfAt(std::size_t index) const {
        if (Index == index) std::rethrow_exception(Fault);
    }
    void RaiseIfAny() const {
        if (Any()) std::rethrow_exception(Fault);
    }
};

// Values formed at the indices of a range, and the fault of the lowest index where forming one
// failed (the values from that index on are not to be used).
struct TIndexedValues {
    std::vector<double> Values;
    TIndexedFault Fault;
};

// Collects, from several threads, the fault of the lowest index: the fault a single thread
// walking the indices in ascending order would have met first.
class TFirstFault {
public:
    void Offer(std::size_t index, std::exception_ptr fault) {
        const std::lock_guard lock(mutex_);
        if (index < first_.Index) first_ = {index, std::move(fault)};
    }
    // The offer of the exception being handled, from inside a catch block.
    void OfferCurrent(std::size_t index) { Offer(index, std::current_exception()); }

    TIndexedFault Result() const {
        const std::lock_guard lock(mutex_);
        return first_;
    }

private:
    mutable std::mutex mutex_;
    TIndexedFault first_;
};

// Calls work() on that many threads at once, the calling thread one of them, and returns when
// every call has returned. The work must not throw.
template <typename TWork>
void RunOnThreads(std::size_t threads, const TWork& work) {
    std::vector<std::jthread> helpers;
    if (threads > 1) helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
}

// Calls body(begin, end) for consecutive chunks of [0, count), each chunk on one thread, from
// up to ThreadCount() threads (the calling thread is one of them). Chunks are handed out in
// ascending order. A range of at most one chunk runs on the calling thread alone. The first
// exception that leaves a body stops the handing out and is raised again on the calling thread
// once every thread has finished.
template <typename TBody>
void ForChunks(std::size_t count, std::size_t chunk, TBody&& body) {
    if (count == 0) return;
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t chunks = (count + chunk - 1) / chunk;
    const std::size_t threads =
        std::min<std::size_t>(static_cast<std::size_t>(ThreadCount()), chunks);
    if (threads <= 1) {
        body(std::size_t{0}, count);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::size_t at = next.fetch_add(1, std::memory_order_relaxed);
            if (at >= chunks) return;
            const std::size_t begin = at * chunk;
            try {
                body(begin, std::min(begin + chunk, count));
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                failed.store(true, std::memory_order_relaxed);
            }
        }
    };
    RunOnThreads(threads, work);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Workers01
