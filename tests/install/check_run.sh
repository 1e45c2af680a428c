#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run.sh on a machine without a display: it must still build the renderer, draw the
# default chart into the current folder, say where it is and how to get the window, and
# succeed.
# Usage: check_run.sh SOURCE_DIR SCRATCH_DIR RUN_BUILD_DIR
set -uo pipefail
source="$1" scratch="$2" run_build="$3"
source "$(dirname "$0")/layout.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch" || exit 1
if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
    HOROSKOP_RUN_BUILD="$run_build" bash "$source/scripts/run.sh" >out.log 2>err.log; then
    cat out.log err.log >&2
    echo "FAIL: run.sh without a display failed" >&2
    exit 1
fi
cat out.log
grep -qF "$scratch/horoskop-chart.png" out.log || fail "run.sh does not say where the chart is"
grep -q 'desktop session' out.log || fail "run.sh does not say how to start the window"
# The README's picture of the default chart is what the renderer draws for it.
cmp -s horoskop-chart.png "$source/doc/chart.png" ||
    fail "horoskop-chart.png is not the default chart of doc/chart.png"
[ "$failures" -eq 0 ] || exit 1
echo "run.sh without a display drew the default chart"
