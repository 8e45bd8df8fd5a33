#!/bin/sh
# Installs what is missing, builds Tablix and runs every test: first a Release build, then a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; last the fuzz targets are built
# with clang and each runs for 30 seconds, so that they cannot stop building or fail unseen.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --fuzz

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

echo "== Release build and tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABLIX_BENCH=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DTABLIX_SANITIZE=ON -DTABLIX_BENCH=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== Fuzz targets"
./scripts/fuzz.sh 30

echo "== All tests passed"
