#!/bin/sh
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for a bounded time: the .tf1 reader, the project file (.tfp) reader and the text import.
#
#   ./scripts/fuzz.sh [seconds per target, default 120] [target ...]
#
# FUZZ_MAX_LEN sets the longest input in bytes (default 16384). A run with inputs beyond 1 MiB,
# e.g. FUZZ_MAX_LEN=4194304, also starts from seeds of megabytes made here (build/fuzz/
# large-seeds/): a description and a value line of 2 MiB, which the fuzzer would take long to
# grow from the small seeds. Such a run keeps its corpus apart, in fuzz/corpus-<target>-large/.
#
# Targets: tf1_reader, tfp_reader, import_text. Each grows its corpus in fuzz/corpus-<target>/
# (not kept in git), starting from the seeds in fuzz/seeds/<target>/, with the tokens of
# fuzz/<target>.dict.
# A failing input is written to build/fuzz/crash-* and the script stops with an error.
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-120}
[ $# -gt 0 ] && shift
targets=${*:-"tf1_reader tfp_reader import_text"}
max_len=${FUZZ_MAX_LEN:-16384}

./scripts/install-deps.sh --fuzz

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_CXX_COMPILER=clang++ -DTABLIX_FUZZ=ON -DTABLIX_TESTS=OFF -DTABLIX_BENCH=OFF
cmake --build build/fuzz -j 2 --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

export QT_QPA_PLATFORM=offscreen
# Qt keeps some allocations until the process ends; they are no leaks of the program.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Seeds of megabytes for a run that allows them.
large_seeds() {
    dir="build/fuzz/large-seeds/$1"
    mkdir -p "$dir"
    long=$(head -c 2097152 /dev/zero | tr '\0' 'd')
    if [ "$1" = tfp_reader ]; then
        printf '{"format": "tablix-project", "version": 1, "description": "%s", "points": [{"x": 1, "y": 2}, {"x": 3, "y": 4}, {"x": 5, "y": 6}]}' \
            "$long" >"$dir/long-description.tfp"
    elif [ "$1" = tf1_reader ]; then
        printf 'PROGRAMM=TABLIX02\r\nPROJECT=%s\r\nX0=1\r\nY0=2\r\nX1=3\r\nY1=4\r\nX2=5\r\nY2=6\r\n' \
            "$long" >"$dir/long-description.tf1"
        printf 'PROGRAMM=TABLIX02\r\nPROJECT=x\r\nX0=%s\r\nY0=2\r\nX1=3\r\nY1=4\r\nX2=5\r\nY2=6\r\n' \
            "$long" | tr 'd' '9' >"$dir/long-value.tf1"
    else
        # The first byte picks the layout (0: paragraphs, 1: tab, 4: blanks), the second is the
        # other separator, the third the columns (0x01: X 1 and Y 2; 0x10: X 2 and Y 1).
        printf '\001&\0011\t%s\r\n2\t3\r\n4\t5\r\n' "$long" >"$dir/long-value.txt"
        printf '\000&\001%s\r\n1\r\n2\r\n3\r\n4\r\n5\r\n' "$long" >"$dir/long-paragraph.txt"
        # Columns apart by a run of 2 MiB of blanks, and more lines than a table holds points.
        printf '\004&\020 1%s2 9\r\n3 4\r\n5 6\r\n' "$(echo "$long" | tr d ' ')" \
            >"$dir/long-blanks.txt"
        { printf '\004&\001'; yes '  1.5   -2' | head -n 70000; } >"$dir/many-lines.txt"
    fi
    echo "$dir"
}

for target in $targets; do
    corpus="fuzz/corpus-$target"
    seeds="fuzz/seeds/$target"
    if [ "$max_len" -gt 1048576 ]; then
        corpus="$corpus-large"
        seeds="$seeds $(large_seeds "$target")"
    fi
    mkdir -p "$corpus"
    echo "== fuzz_$target for $seconds s, inputs up to $max_len bytes"
    # shellcheck disable=SC2086
    ./build/fuzz/fuzz/"fuzz_$target" "$corpus" $seeds \
        -dict="fuzz/$target.dict" -max_total_time="$seconds" -max_len="$max_len" -len_control=20 \
        -timeout=20 -rss_limit_mb=4096 -artifact_prefix=build/fuzz/ -print_final_stats=1
done
echo "== No failures"
