#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need, skipping those
# already there. Sourced by run.sh and test.sh; takes the package groups as arguments.
set -euo pipefail

horoskop_packages() {
    local build="g++ cmake ninja-build pkgconf qt6-base-dev qt6-svg-dev libqt6svg6 qt6-wayland
                 libpng-dev libdeflate-dev
                 qt6-translations-l10n fonts-dejavu-core tzdata liberfa-dev rapidjson-dev
                 libnova-dev"
    local test="googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool xclip x11-utils
                librsvg2-bin clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file
                locales openbox weston wl-clipboard libswe-dev lintian gnuplot-nox
                dbus at-spi2-core python3-pyatspi python3-pil"
    local run="xvfb xauth"
    for group in "$@"; do
        case "$group" in
            build) echo "$build" ;;
            test) echo "$test" ;;
            run) echo "$run" ;;
        esac
    done
}

horoskop_install() {
    local missing=()
    local pkg
    for pkg in $(horoskop_packages "$@"); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Run as root to install ${missing[*]}" >&2; return 1; }
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A German C locale, for the tests that prove numbers do not follow it.
horoskop_german_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
}
