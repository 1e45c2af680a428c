#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under a private headless Weston and returns its exit status. The command
# finds the compositor through WAYLAND_DISPLAY and XDG_RUNTIME_DIR; the compositor and its
# runtime folder go when the command ends, however it ends.
set -euo pipefail
source "$(dirname "$0")/wait-for.sh"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
socket="horoskop-wayland-$$"
weston_pid=""
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT
# Should this script be killed outright (a test timeout), the compositor goes with it.
XDG_RUNTIME_DIR="$runtime" setpriv --pdeathsig TERM \
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
if ! horoskop_wait_for "$weston_pid" 200 test -S "$runtime/$socket"; then
    echo "weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi
status=0
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" "$@" || status=$?
exit "$status"
