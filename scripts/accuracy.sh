#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures both charts, the classic one and the sky of the date, against Swiss Ephemeris and
# regenerates the accuracy tables in README.md and the figure doc/accuracy.png with its data
# doc/accuracy.tsv. The tool needs only the core, so it is built in a folder of its own,
# without Qt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
horoskop_install build test

build="$root/build-accuracy"
(cd "$root" && cmake --preset accuracy >/dev/null && cmake --build --preset accuracy)

table="$(mktemp)"
trap 'rm -f "$table"' EXIT
"$build/tools/accuracy/horoskop-accuracy" --places "$root/resources/gazetteer/places.tsv" \
    --figure-data "$root/doc/accuracy.tsv" >"$table"
cat "$table"

# The table replaces the one between the two markers of the README's accuracy section.
readme="$root/README.md"
awk -v table="$table" '
    /^<!-- accuracy table -->$/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
    /^<!-- end of accuracy table -->$/ { skip = 0 }
    !skip { print }
' "$readme" >"$readme.new"
mv "$readme.new" "$readme"

gnuplot <<GNUPLOT
set terminal pngcairo size 1400,600 font "DejaVu Sans,11"
set output "$root/doc/accuracy.png.new"
set datafile separator "\t"
set datafile missing "nan"
set multiplot layout 1,2 title "How far the wheel angles stand from the sky (median per 20 years, 4 places)"
set xlabel "Year"
set xrange [1500:2100]
set xtics 100
set grid
# One colour per body: Sun, the seven planets Mercury to Neptune, Moon, node.
colours = "#e69f00 #56b4e9 #009e73 #d55e00 #cc79a7 #0072b2 #999933 #000000 #7f7f7f #8c564b"
do for [n=1:10] {
    set linetype n linecolor rgb word(colours, n) linewidth 2 pointtype n pointsize 0.8
}
set title "The classic chart"
set ylabel "Wheel-angle error (degrees)"
set yrange [0:*]
set key top right box
plot for [n=2:11] "$root/doc/accuracy.tsv" using 1:n with linespoints linetype (n - 1) \
    title substr(columnheader(n), 9, 99)
set title "The sky of the date (--sky)"
set ylabel "Wheel-angle error (degrees; 0.03 is a sixth of a pixel)"
set yrange [0:*]
set key top left box opaque
plot for [n=12:21] "$root/doc/accuracy.tsv" using 1:n with linespoints linetype (n - 11) \
    title substr(columnheader(n), 5, 99)
unset multiplot
GNUPLOT
mv "$root/doc/accuracy.png.new" "$root/doc/accuracy.png"
