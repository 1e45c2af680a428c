# SPDX-License-Identifier: GPL-3.0-or-later
# A private X server for the tests of the real window. Sourced; horoskop_start_xvfb FIRST LAST
# takes the first free display number in that range, exports HOROSKOP_TEST_DISPLAY and sets
# xvfb_pid for the caller to stop. It fails when the server's socket never appears.
# horoskop_start_openbox then puts a window manager on that display and sets openbox_pid.
source "$(dirname "${BASH_SOURCE[0]}")/wait-for.sh"

horoskop_start_xvfb() {
    local n
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        if ! horoskop_wait_for "$xvfb_pid" 100 test -e "/tmp/.X11-unix/X$n"; then
            echo "Xvfb :$n did not start" >&2
            kill "$xvfb_pid" 2>/dev/null || true
            xvfb_pid=""
            return 1
        fi
        export HOROSKOP_TEST_DISPLAY=":$n"
        return 0
    done
    echo "No free X display in $1..$2" >&2
    return 1
}

horoskop_has_window_manager() {
    DISPLAY="$HOROSKOP_TEST_DISPLAY" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        grep -q 'window id'
}

# Window managers decide what a program sees (exposes, minimising, focus): the tests of the
# real window run under one. Waits until openbox has taken the screen.
horoskop_start_openbox() {
    DISPLAY="$HOROSKOP_TEST_DISPLAY" openbox --sm-disable >/dev/null 2>&1 &
    openbox_pid=$!
    horoskop_wait_for "$openbox_pid" 100 horoskop_has_window_manager && return 0
    echo "openbox did not start on $HOROSKOP_TEST_DISPLAY" >&2
    kill "$openbox_pid" 2>/dev/null || true
    openbox_pid=""
    return 1
}
