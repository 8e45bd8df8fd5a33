#!/bin/sh
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for a bounded time: the .tf1 reader and the text import.
#
#   ./scripts/fuzz.sh [seconds per target, default 120] [target ...]
#
# Targets: tf1_reader, import_text. Each grows its corpus in fuzz/corpus-<target>/ (not kept in
# git), starting from the seeds in fuzz/seeds/<target>/, with the tokens of fuzz/<target>.dict.
# A failing input is written to build/fuzz/crash-* and the script stops with an error.
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-120}
[ $# -gt 0 ] && shift
targets=${*:-"tf1_reader import_text"}

./scripts/install-deps.sh --fuzz

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_CXX_COMPILER=clang++ -DTABLIX_FUZZ=ON -DTABLIX_TESTS=OFF -DTABLIX_BENCH=OFF
cmake --build build/fuzz -j 2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

export QT_QPA_PLATFORM=offscreen
# Qt keeps some allocations until the process ends; they are no leaks of the program.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in $targets; do
    corpus="fuzz/corpus-$target"
    mkdir -p "$corpus"
    echo "== fuzz_$target for $seconds s"
    ./build/fuzz/fuzz/"fuzz_$target" "$corpus" "fuzz/seeds/$target" \
        -dict="fuzz/$target.dict" -max_total_time="$seconds" -max_len=16384 -len_control=20 \
        -timeout=20 -rss_limit_mb=4096 -artifact_prefix=build/fuzz/ -print_final_stats=1
done
echo "== No failures"
