#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with cpack, has lintian check it, checks its control fields and
# the hardening of its programs, and unpacks it into a scratch root, where the installed
# tree is checked like a real installation.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR VERSION hardened|plain
set -uo pipefail
build="$1" source="$2" scratch="$3" version="$4" hardening="$5"
source "$(dirname "$0")/layout.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
# Qt wants a private runtime folder for the programs run below.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
make_package "$build" "$scratch/out"
deb="$scratch/out/horoskop_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack made: $(ls "$scratch/out")" >&2; exit 1; }

dpkg -I "$deb" >/dev/null || fail "dpkg -I cannot read the package"
field() { dpkg -f "$deb" "$1"; }
[ "$(field Package)" = horoskop ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "the package has no Maintainer"
depends="$(field Depends)"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 liberfa1 fonts-dejavu-core tzdata; do
    grep -qE "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# libnova only computes a table at build time: the programs must not need it.
grep -q nova <<<"$depends" && fail "Depends names libnova: $depends"
[ "$(field Recommends)" = "qt6-wayland, qt6-translations-l10n" ] ||
    fail "Recommends is '$(field Recommends)', not qt6-wayland and qt6-translations-l10n"

# Debian's own judgement: any error or warning fails, the informational tags are shown.
# (lintian warns on standard error when run as root, as CI does.)
step "lintian"
tags="$(lintian -I -E --pedantic --fail-on none "$deb" 2>"$scratch/lintian.log")" ||
    fail "lintian failed: $(cat "$scratch/lintian.log")"
[ -z "$tags" ] || echo "lintian says:"$'\n'"$tags"
grep -E '^[EW]: ' <<<"$tags" >/dev/null && fail "lintian reports errors or warnings"

# Everything belongs to root and lies under /usr, as dpkg expects of a package's files.
contents="$(dpkg-deb -c "$deb")"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' <<<"$contents" ||
    fail "files not owned by root/root"
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print; bad = 1 } END { exit bad }' <<<"$contents" ||
    fail "files outside /usr"

step "the unpacked tree"
dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
check_layout "$scratch/root" "$source" "$version"
changelog_maintainer="$(zcat "$scratch/root/usr/share/doc/horoskop/changelog.gz" |
    dpkg-parsechangelog -l - -S Maintainer)"
[ "$changelog_maintainer" = "$(field Maintainer)" ] ||
    fail "the changelog is signed by '$changelog_maintainer', the package by '$(field Maintainer)'"

# Hardening as dpkg-buildflags gives it: position-independent, full RELRO with the symbols
# bound at start, the stack protector, and the checked variants of the libc calls that
# have one (lintian's list of them), wherever a program calls such functions.
check_hardening() {
    local fortifiable program binary imports checked unchecked checked_calls=0
    fortifiable="$(grep -v '^#' /usr/share/lintian/data/binaries/hardened-functions | grep .)"
    for program in horoskop horoskop-render; do
        binary="$scratch/root/usr/bin/$program"
        readelf -hW "$binary" | grep -qE 'Type: +DYN' || fail "$program is not position-independent"
        readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no RELRO segment"
        readelf -dW "$binary" | grep -qE '\(FLAGS\) +BIND_NOW' ||
            fail "$program is not linked with BIND_NOW"
        readelf -dW "$binary" | grep -qE '\(FLAGS_1\) +Flags: .*\bNOW\b.*\bPIE\b' ||
            fail "$program lacks the NOW and PIE flags"
        imports="$(nm -D --undefined-only "$binary" | awk '{ sub(/@.*/, "", $2); print $2 }')"
        grep -qx __stack_chk_fail <<<"$imports" ||
            fail "$program is built without the stack protector"
        checked="$(grep -E '^__.+_chk$' <<<"$imports" | grep -vx __stack_chk_fail)"
        unchecked="$(grep -Fxf <(echo "$fortifiable") <<<"$imports")"
        if [ -n "$unchecked" ] && [ -z "$checked" ]; then
            fail "$program calls ${unchecked//$'\n'/ } without _FORTIFY_SOURCE"
        fi
        [ -z "$checked" ] || checked_calls=$((checked_calls + 1))
    done
    [ "$checked_calls" -gt 0 ] || fail "neither program calls a checked __*_chk function"
}
step "the programs' hardening"
for program in horoskop horoskop-render; do
    file -b "$scratch/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
if [ "$hardening" = hardened ]; then
    check_hardening
else
    echo "note: a Debug build is not hardened; its programs' hardening was not checked"
fi
[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb") is complete"
