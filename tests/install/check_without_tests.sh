#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's build from source on a machine with the build packages alone: its configure
# (here with GoogleTest and Google Benchmark made unfindable) must succeed, define no test, and
# build nothing but the two programs and the helpers whose output they carry; not the tests,
# the benchmarks, the accuracy tool (Swiss Ephemeris is installed here) nor the tools that
# redraw committed pictures. Nothing is compiled: the build's commands are listed.
# Usage: check_without_tests.sh CMAKE CTEST SOURCE_DIR SCRATCH_DIR
set -uo pipefail
cmake="$1" ctest="$2" source="$3" scratch="$4"
source "$(dirname "$0")/layout.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
build="$scratch/build"
if ! "$cmake" -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$scratch/configure.log" 2>&1; then
    cat "$scratch/configure.log" >&2
    echo "FAIL: the configure without GoogleTest and Google Benchmark failed" >&2
    exit 1
fi

tests="$("$ctest" --test-dir "$build" -N | sed -n 's/^Total Tests: //p')"
[ "$tests" = 0 ] || fail "the configure without tests defines ${tests:-some} tests"

# The executables that building `all` links.
commands="$(ninja -C "$build" -t commands all)"
built="$(ninja -C "$build" -t targets all | sed -n 's/^\([^:]*\): CXX_EXECUTABLE_LINKER.*/\1/p' |
    while read -r program; do
        grep -qF -- " -o $program " <<<"$commands" && echo "$program"
    done | sort)"
expected="app/horoskop
resources/make-place-list
resources/make-raw-picture
sky/make-outer-planet-table
tools/horoskop-render/horoskop-render"
[ "$built" = "$expected" ] ||
    fail "the build without tests links"$'\n'"$built"$'\n'"instead of"$'\n'"$expected"
[ "$failures" -eq 0 ] || exit 1
echo "the build without tests needs neither GoogleTest nor Google Benchmark and makes the programs only"
