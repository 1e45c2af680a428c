#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs horoskop-accuracy on a few moments and checks that the table holds every body in every
# era and the figure data every body, all with finite numbers; and that a failed run keeps an
# existing figure-data file and refuses to write over a folder.
set -euo pipefail
tool="$1"
places="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$tool" --places "$places" --moments 30 --seed 7 --figure-data "$work/figure.tsv" >"$work/table.md" ||
    fail "the tool exited with status $?"

number='[0-9]+\.[0-9]+°'
# Each body and era has a complete row in the three tables by era: the wheel angle of both
# charts, the sky chart's by hemisphere, the position of both charts.
for body in Sun Mercury Venus Mars Jupiter Saturn Uranus Neptune Moon Node; do
    for era in 1500–1700 1700–1900 1900–2100; do
        rows="$(grep -Ec "^\| $body \| $era( \| $number){6} \|$" "$work/table.md" || true)"
        [ "$rows" = 3 ] || fail "$body, $era: $rows complete rows in the tables"
    done
done
for planet in Mercury Venus Mars Jupiter Saturn Uranus Neptune; do
    grep -Eq "^\| $planet( \| $number){3} \|$" "$work/table.md" ||
        fail "$planet: no complete row against the J2000 frame"
done

header=year
for chart in classic sky; do
    for body in Sun Mercury Venus Mars Jupiter Saturn Uranus Neptune Moon Node; do
        header="$header"$'\t'"$chart $body"
    done
done
[ "$(head -n 1 "$work/figure.tsv")" = "$header" ] || fail "figure data header"
awk -F '\t' 'NR > 1 {
        if (NF != 21 || $1 !~ /^[0-9]+$/) exit 1
        for (i = 2; i <= NF; ++i) if ($i !~ /^[0-9]+\.[0-9]+$/) exit 1
        rows++
    }
    END { exit rows > 0 ? 0 : 1 }' "$work/figure.tsv" || fail "figure data rows"

# Failures: a missing place list keeps the old data; a folder is never written over.
cp "$work/figure.tsv" "$work/before.tsv"
if "$tool" --places "$work/none.tsv" --figure-data "$work/figure.tsv" >/dev/null 2>"$work/err"; then
    fail "a missing place list was accepted"
fi
grep -q "none.tsv" "$work/err" || fail "no message names the missing place list"
cmp -s "$work/figure.tsv" "$work/before.tsv" || fail "a failed run changed the figure data"
mkdir "$work/folder"
if "$tool" --places "$places" --moments 3 --figure-data "$work/folder" >/dev/null 2>"$work/err"; then
    fail "a folder was accepted as the figure data file"
fi
[ -d "$work/folder" ] && [ -z "$(ls -A "$work/folder")" ] || fail "the folder was touched"
echo "accuracy tool output complete"
