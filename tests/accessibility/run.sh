#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs reader_test.py PROGRAM on a private session bus with the accessibility bus of its own,
# on the X server of the end-to-end tests (HOROSKOP_TEST_DISPLAY). Skipped (77) without one.
set -euo pipefail
if [ -z "${HOROSKOP_TEST_DISPLAY:-}" ]; then
    echo "HOROSKOP_TEST_DISPLAY is not set: this test needs the X server that scripts/test.sh starts." >&2
    exit 77
fi
if [ -z "${HOROSKOP_INSIDE_BUS:-}" ]; then
    HOROSKOP_INSIDE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
export DISPLAY="$HOROSKOP_TEST_DISPLAY"
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true' EXIT
# Debian's interpreter: pyatspi is installed for it, not for any other on the PATH.
/usr/bin/python3 "$(dirname "$0")/reader_test.py" "$1"
