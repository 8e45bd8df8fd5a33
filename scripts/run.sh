#!/bin/sh
# Installs what is missing, builds Tablix in Release and starts it.
set -eu
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABLIX_TESTS=OFF -DTABLIX_BENCH=OFF
cmake --build build/release --target tablix

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No graphical display here (DISPLAY is empty)."
    echo "Start Tablix under a virtual display instead:"
    echo "    xvfb-run -a build/release/tablix"
    exit 2
fi
exec build/release/tablix "$@"
