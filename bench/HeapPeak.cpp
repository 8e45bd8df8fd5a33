/*
 * Replaces the global operators new and delete to keep a running total in Held and its maximum in
 * Peak; Start copies Held into Baseline and Peak.
 */
#include "HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> Held{0};
std::atomic<std::size_t> Peak{0};
std::atomic<std::size_t> Baseline{0};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    // Counts the usable size, not the requested one, because Release can get the same number from
    // the pointer alone.
    const std::size_t now = Held.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = Peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total or one at least as high is
    // stored.
    while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    Held.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

namespace HeapPeak {

void Start() {
    const std::size_t now = Held.load();
    Baseline.store(now);
    Peak.store(now);
}

std::size_t PeakSinceStart() {
    return Peak.load() - Baseline.load();
}

}  // namespace HeapPeak
