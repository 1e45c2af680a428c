#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed legend is what make-legend draws from the current body icons.
# Usage: check_legend.sh MAKE_LEGEND COMMITTED_PNG SCRATCH_PNG
set -uo pipefail
make_legend="$1" committed="$2" drawn="$3"
"$make_legend" "$drawn" || { echo "FAIL: make-legend failed" >&2; exit 1; }
cmp -s "$drawn" "$committed" || {
    echo "FAIL: $committed is not what make-legend draws ($drawn);" \
        "after changing an icon run: cmake --build build --target legend" >&2
    exit 1
}
echo "the legend matches the icons"
