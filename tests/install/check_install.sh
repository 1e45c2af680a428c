#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root with `cmake --install` and checks the installed tree.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR VERSION
set -uo pipefail
build="$1" source="$2" scratch="$3" version="$4"
source "$(dirname "$0")/layout.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
# Qt wants a private runtime folder for the programs run below.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
}
# Taken at once, before another test that installs (under the same lock) writes it anew.
cp "$build/install_manifest.txt" "$scratch/install_manifest.txt"
check_layout "$scratch/root" "$source" "$version"

# Uninstalling as the README says: removing the files of the manifest (one a line, the last
# without a line end) leaves no file behind.
while IFS= read -r file || [ -n "$file" ]; do
    rm -f -- "$scratch/root$file" || fail "cannot remove $file"
done <"$scratch/install_manifest.txt"
left="$(find "$scratch/root" ! -type d)"
[ -z "$left" ] || fail "the install manifest leaves out: $left"
[ "$failures" -eq 0 ] || exit 1
echo "installed tree is complete, and its manifest names every file"
