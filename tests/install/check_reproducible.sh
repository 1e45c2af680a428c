#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of one commit make the same package byte for byte: this build, and the one that
# scripts/run.sh made in another folder at another depth, later, whose generated files (the
# place lists inside the programs, the manual pages, the metainfo) are newer. The second build
# only adds what the package needs beyond the two programs; nothing is built twice here.
# Usage: check_reproducible.sh BUILD_DIR SECOND_BUILD_DIR SCRATCH_DIR VERSION
set -uo pipefail
build="$1" second="$2" scratch="$3" version="$4"
source "$(dirname "$0")/layout.sh"

rm -rf "$scratch"
mkdir -p "$scratch"
step "the rest of the second build"
cmake --build "$second" >"$scratch/build.log" 2>&1 || {
    cat "$scratch/build.log" >&2
    echo "FAIL: the second build failed" >&2
    exit 1
}
deb="horoskop_${version}_$(dpkg --print-architecture).deb"
make_package "$build" "$scratch/first"
make_package "$second" "$scratch/second"
cmp -s "$scratch/first/$deb" "$scratch/second/$deb" && {
    echo "the two builds make the same $deb"
    exit 0
}

# Where they differ: the archives' listings with their times, then each file that differs.
for side in first second; do
    mkdir -p "$scratch/$side/root"
    dpkg-deb -x "$scratch/$side/$deb" "$scratch/$side/root"
    dpkg-deb -c "$scratch/$side/$deb" | awk '{ print $4, $5, $6 }' >"$scratch/$side/listing"
done
diff "$scratch/first/listing" "$scratch/second/listing" | head -20 >&2
diff -rq "$scratch/first/root" "$scratch/second/root" >&2
fail "the package of $build differs from that of $second"
exit 1
