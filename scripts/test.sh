#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test through CTest,
# with an Xvfb of its own for the tests of the real window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
horoskop_install build test
horoskop_german_locale

jobs="$(nproc)"
build="$root/build"
(cd "$root" && cmake --preset default && cmake --build --preset default -j "$jobs")

# A private X server with a window manager for the end-to-end tests; the offscreen tests do
# not need it. The Wayland test starts a compositor of its own (scripts/weston.sh).
xvfb_pid=""
openbox_pid=""
cleanup() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    true
}
trap cleanup EXIT
source "$root/scripts/xvfb.sh"
horoskop_start_xvfb 90 120
horoskop_start_openbox

ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The sanitizer build and the fuzzers.
"$root/scripts/hardening.sh"
