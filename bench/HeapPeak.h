#pragma once
// The heap the benchmark binary holds: every operator new and delete of the process is counted,
// so that a benchmark can report the most a computation held at once beyond what was held when
// it started.

#include <cstddef>

namespace HeapPeak {

// Starts a measurement: the peak becomes what is held now.
void Start();
// The most held at once since Start, beyond what was held at Start, in bytes.
std::size_t PeakSinceStart();

}  // namespace HeapPeak
