#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the golden charts of tests/chart/golden (PNG, SVG and JSON of each chart listed in
# charts.txt) with the given renderer. Run it only when an output is meant to change, with the
# renderer of the build that makes the new reference, and commit the files with that change.
#
#     scripts/make-golden-charts.sh build/tools/horoskop-render/horoskop-render
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
renderer="$(realpath "$1")"
golden="$root/tests/chart/golden"
# The environment of the golden test: offscreen, no scaling, the C locale's numbers.
export QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0 LC_ALL=C.UTF-8
while IFS=$'\t' read -r -a line; do
    [[ ${#line[@]} -eq 0 || ${line[0]} == \#* ]] && continue
    name="${line[0]}"
    "$renderer" "${line[@]:1}" --png="$golden/$name.png" --svg="$golden/$name.svg" --json \
        >"$golden/$name.json"
done <"$golden/charts.txt"
