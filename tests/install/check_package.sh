#!/usr/bin/env bash
# Builds the Debian package with cpack, checks its control fields and unpacks it into a
# scratch root, where the installed tree is checked like a real installation.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR VERSION
set -uo pipefail
build="$1" source="$2" scratch="$3" version="$4"
source "$(dirname "$0")/layout.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
# Qt wants a private runtime folder for the programs run below.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
(cd "$build" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out") \
    >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack -G DEB failed" >&2
    exit 1
}
deb="$scratch/out/horoskop_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no $deb; cpack made: $(ls "$scratch/out")" >&2; exit 1; }

dpkg -I "$deb" >/dev/null || fail "dpkg -I cannot read the package"
field() { dpkg -f "$deb" "$1"; }
[ "$(field Package)" = horoskop ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "the package has no Maintainer"
depends="$(field Depends)"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 fonts-dejavu-core; do
    grep -qE "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# Everything belongs to root and lies under /usr, as dpkg expects of a package's files.
contents="$(dpkg-deb -c "$deb")"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' <<<"$contents" ||
    fail "files not owned by root/root"
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print; bad = 1 } END { exit bad }' <<<"$contents" ||
    fail "files outside /usr"

dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
check_layout "$scratch/root" "$source"
for program in horoskop horoskop-render; do
    file -b "$scratch/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb") is complete"
