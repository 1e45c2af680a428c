#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's worked example of summer time in New York: what it quotes of the renderer's
# output, and that 13:30 at the list's standard offset is the same moment as 14:30 by the clock.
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
[ "$failures" -eq 0 ] || exit 1
echo "the README's New York example holds"
