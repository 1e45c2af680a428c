#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Horoskop and starts it on the display it finds. Without a
# display (a server, a container) it draws the default chart to ./horoskop-chart.png instead.
# HOROSKOP_RUN_BUILD names the build folder (default: build-run in the source tree).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
horoskop_install build

# A build of its own, without the tests and benchmarks and the packages they need. Both
# programs are built: the window, and beside it the renderer for scripts and batches.
build="${HOROSKOP_RUN_BUILD:-$root/build-run}"
(cd "$root" && cmake --preset run -B "$build" >/dev/null)
cmake --build "$build" --target horoskop horoskop-render

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/app/horoskop"
fi

# No display: the renderer draws the chart the window opens with.
chart="$PWD/horoskop-chart.png"
# Qt wants a private runtime folder; a session without a display often has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
QT_QPA_PLATFORM=offscreen "$build/tools/horoskop-render/horoskop-render" \
    --day 27 --month 12 --year 1571 --hour 15 --minute 0 --place "Weil der Stadt, D" \
    --png "$chart"
cat <<EOF
No display found (DISPLAY and WAYLAND_DISPLAY are empty), so the window was not opened.
The chart for 27 December 1571, 15:00, Weil der Stadt, D is in
    $chart
For other charts: $build/tools/horoskop-render/horoskop-render --help
To use the window, run scripts/run.sh in a terminal of a desktop session (X11 or Wayland),
or log in with X forwarding (ssh -X) and run it there.
EOF
