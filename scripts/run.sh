#!/usr/bin/env bash
# Installs what is missing, builds Horoskop and starts it on the display it finds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
horoskop_install build

# A build of its own, without the tests and benchmarks and the packages they need.
build="$root/build-run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOROSKOP_TESTS=OFF -DHOROSKOP_BENCH=OFF >/dev/null
cmake --build "$build" --target horoskop

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): start Horoskop from a desktop session." >&2
    exit 1
fi
exec "$build/app/horoskop"
