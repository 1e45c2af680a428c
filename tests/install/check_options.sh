#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The packager's settings: HOROSKOP_INSTALL_DEBIAN_DOCS=OFF leaves the Debian copyright file
# and changelog out of share/doc (and cpack unset), HOROSKOP_PACKAGE_MAINTAINER names the
# maintainer of the changelog and the package, and a maintainer that is not "Name <address>"
# is refused. Each configuration installs only the desktop files, which need no compiler.
# Usage: check_options.sh CMAKE SOURCE_DIR SCRATCH_DIR
set -uo pipefail
cmake="$1" source="$2" scratch="$3"
source "$(dirname "$0")/layout.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
build="$scratch/build"

# configure NAME OPTION...: configures $build, keeping the log in $scratch/NAME.log.
configure() {
    local name="$1"
    shift
    "$cmake" -S "$source" -B "$build" -G Ninja "$@" \
        >"$scratch/$name.log" 2>&1
}

# install_docs ROOT: builds the compressed pages and installs the desktop files into ROOT.
install_docs() {
    "$cmake" --build "$build" --target horoskop_compressed_docs >/dev/null &&
        DESTDIR="$1" "$cmake" -DCMAKE_INSTALL_PREFIX=/usr \
            -P "$build/resources/desktop/cmake_install.cmake" >/dev/null
}

maintainer="Erika Mustermann <erika@example.net>"
if configure own -DHOROSKOP_PACKAGE_MAINTAINER="$maintainer" && install_docs "$scratch/own"; then
    doc="$scratch/own/usr/share/doc/horoskop"
    expect_file "$doc/copyright"
    expect_file "$doc/changelog.gz"
    [ ! -f "$doc/changelog.gz" ] ||
        [ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Maintainer)" = "$maintainer" ] ||
        fail "the changelog does not name the maintainer set"
    grep -qF "set(CPACK_PACKAGE_CONTACT \"$maintainer\")" "$build/CPackConfig.cmake" ||
        fail "the package does not name the maintainer set"
else
    cat "$scratch/own.log" >&2
    fail "the configuration with a maintainer of its own failed"
fi

# The same build folder turned off: the package's configuration goes with the files.
if configure distribution -DHOROSKOP_INSTALL_DEBIAN_DOCS=OFF && install_docs "$scratch/distribution"; then
    doc="$scratch/distribution/usr/share/doc/horoskop"
    expect_file "$doc/NOTICE"
    expect_file "$doc/screenshot.png"
    for file in copyright changelog.gz; do
        [ ! -e "$doc/$file" ] || fail "HOROSKOP_INSTALL_DEBIAN_DOCS=OFF still installs $file"
    done
    [ ! -e "$build/CPackConfig.cmake" ] || fail "HOROSKOP_INSTALL_DEBIAN_DOCS=OFF leaves cpack set up"
else
    cat "$scratch/distribution.log" >&2
    fail "the configuration without the Debian files failed"
fi

rm -rf "$build"
if configure malformed -DHOROSKOP_PACKAGE_MAINTAINER="erika@example.net"; then
    fail "a maintainer without a name and <address> was accepted"
else
    grep -q 'HOROSKOP_PACKAGE_MAINTAINER must read' "$scratch/malformed.log" ||
        fail "the refused maintainer is not explained: $(cat "$scratch/malformed.log")"
fi
[ "$failures" -eq 0 ] || exit 1
echo "the packager's settings work"
