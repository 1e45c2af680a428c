#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's worked example of summer time in New York: what it quotes of the renderer's
# output, and that 13:30 at the list's standard offset is the same moment as 14:30 by the clock;
# and its account of the years of summer time in Germany.
# Usage: check_summer_time.sh HOROSKOP_RENDER
set -uo pipefail
render="$1"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# chart HOUR MINUTE [OPTION...]: the JSON of 15 July 1990 in New York.
chart() {
    local hour="$1" minute="$2"
    shift 2
    "$render" --day 15 --month 7 --year 1990 --hour "$hour" --minute "$minute" \
        --place "New York, USA" "$@" --json
}
clock="$(chart 14 30 --tz America/New_York)" || fail "the README's command fails"
listed="$(chart 14 30)" || fail "the command without --tz fails"
window="$(chart 13 30)" || fail "the window's input fails"
moment='"moment": 2448088.2708333335,'
for quoted in "$moment" '"tz": "America/New_York",' '"zone": -4' '"latitude": 40.716667,' \
    '"longitude": -74,'; do
    grep -qF -- "$quoted" <<<"$clock" || fail "the output with --tz lacks $quoted"
done
grep -qF '"zone": -5' <<<"$listed" || fail "the place list's offset is not -5"
grep -qF "$moment" <<<"$window" || fail "13:30 at -5 is not the moment of 14:30 at -4"
grep -qF '"offset": "daylight saving time",' <<<"$clock" || fail "the output with --tz lacks the offset's kind"

# The README's account of German summer time against the system's zone data: summer time on
# 1 July of 1916-1918, 1940-1949 and from 1980, none in the other years; summer time through
# the winters of 1940/41 and 1941/42; two hours ahead on 1 June 1945 and 1947 only.
summer() { # DATE: the offset of Europe/Berlin at noon UT, as the C library reads the data
    TZ=Europe/Berlin date -d "$1 12:00 UTC" '+%z'
}
for year in $(seq 1900 2030); do
    offset="$(summer "$year-07-01")"
    if ((year >= 1916 && year <= 1918 || year >= 1940 && year <= 1949 || year >= 1980)); then
        [ "$offset" != +0100 ] || fail "1 July $year: no summer time in the zone data"
    else
        [ "$offset" = +0100 ] || fail "1 July $year: $offset in the zone data, none in the README"
    fi
done
for day in 1941-01-15 1942-01-15; do
    [ "$(summer "$day")" = +0200 ] || fail "$day is not summer time in the zone data"
done
for day in 1945-06-01 1947-06-01; do
    [ "$(summer "$day")" = +0300 ] || fail "$day is not double summer time in the zone data"
done
for day in 1945-05-23 1945-09-25 1947-05-10 1947-06-30 1946-06-01; do
    [ "$(summer "$day")" != +0300 ] || fail "$day is double summer time in the zone data"
done
[ "$failures" -eq 0 ] || exit 1
echo "the README's New York example and its years of German summer time hold"
