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
step "cmake --install"
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
}
# Taken at once, before another test that installs (under the same lock) writes it anew.
cp "$build/install_manifest.txt" "$scratch/install_manifest.txt"
check_layout "$scratch/root" "$source" "$version"

step "uninstalling"
# Another program's menu entry and icon, which uninstalling must leave, with their folders.
foreign="usr/share/applications/other.desktop usr/share/icons/hicolor/64x64/apps/other.png"
for file in $foreign; do
    : >"$scratch/root/$file"
done

# Uninstalling as the README says: removing the files of the manifest (one a line, the last
# without a line end) leaves no file of Horoskop behind ...
while IFS= read -r file || [ -n "$file" ]; do
    rm -f -- "$scratch/root$file" || fail "cannot remove $file"
done <"$scratch/install_manifest.txt"
left="$(cd "$scratch/root" && find . ! -type d | sort)"
[ "$left" = "$(printf './%s\n' $foreign | sort)" ] || fail "the install manifest leaves out: $left"

# ... and the README's last line, run in the tree's share folder, every folder that the
# install made and that now is empty; the folders with the other program's files stay, and so
# do the prefix's own.
remove_folders="$(awk '/^### Uninstalling/ { section = 1 }
    section && /^sudo rmdir / { command = 1 }
    command { more = /\\$/; sub(/\\$/, ""); sub(/^sudo /, ""); printf "%s ", $0; if (!more) exit }' \
    "$source/README.md")"
[ -n "$remove_folders" ] || fail "the README's uninstall steps remove no folder"
(cd "$scratch/root/usr/share" && eval "$remove_folders") || fail "'$remove_folders' failed"
folders="$(cd "$scratch/root" && find . -mindepth 1 -type d | sort)"
expected="./usr
./usr/bin
./usr/share
./usr/share/applications
./usr/share/icons
./usr/share/icons/hicolor
./usr/share/icons/hicolor/64x64
./usr/share/icons/hicolor/64x64/apps
./usr/share/man"
[ "$folders" = "$expected" ] ||
    fail "uninstalling as the README says leaves the folders"$'\n'"$folders"$'\n'"instead of"$'\n'"$expected"
[ "$failures" -eq 0 ] || exit 1
echo "installed tree is complete, its manifest names every file, and uninstalling leaves no empty folder"
