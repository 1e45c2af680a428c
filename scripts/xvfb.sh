# A private X server for the tests of the real window. Sourced; horoskop_start_xvfb FIRST LAST
# takes the first free display number in that range, exports HOROSKOP_TEST_DISPLAY and sets
# xvfb_pid for the caller to stop.
horoskop_start_xvfb() {
    local n
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        export HOROSKOP_TEST_DISPLAY=":$n"
        return 0
    done
    return 1
}
