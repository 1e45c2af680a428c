# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced. horoskop_wait_for PID TENTHS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (status 0), for at most TENTHS tries; fails early when the server PID has died.
horoskop_wait_for() {
    local pid="$1" tries="$2"
    shift 2
    for _ in $(seq "$tries"); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
