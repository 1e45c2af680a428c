# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Checks an installed Horoskop tree the way a Linux desktop, Debian and a user see it.
# Sourced by the install and package tests.

failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_file() {
    [ -f "$1" ] || fail "missing $1"
}

# make_package BUILD_DIR OUT_DIR: the Debian package of BUILD_DIR, made by cpack in OUT_DIR,
# its log in OUT_DIR.log; ends the test when cpack fails.
make_package() {
    local build="$1" out="$2"
    step "cpack in $build"
    (cd "$build" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out") >"$out.log" 2>&1 || {
        cat "$out.log" >&2
        echo "FAIL: cpack -G DEB failed in $build" >&2
        exit 1
    }
}

# step WHAT: notes on standard output what the test waits for from now on, after how many
# seconds, so that a run stopped by its time limit on a busy machine shows where it stood.
step() {
    echo "== after ${SECONDS} s: $1"
}

# check_layout ROOT SOURCE_DIR VERSION: ROOT holds the installed usr/, SOURCE_DIR is the
# source tree, VERSION the project's version.
check_layout() {
    local root="$1" source="$2" version="$3"
    local usr="$root/usr"
    local applications="$usr/share/applications"
    local metainfo="$usr/share/metainfo/io.github.horoskop.horoskop.metainfo.xml"
    local man_dir="$usr/share/man/man1"
    local doc="$usr/share/doc/horoskop"

    for program in horoskop horoskop-render; do
        [ -x "$usr/bin/$program" ] || fail "$usr/bin/$program is not an installed program"
    done
    for file in "$applications/horoskop.desktop" "$applications/horoskop-sky.desktop" \
        "$metainfo" "$man_dir/horoskop.1.gz" "$man_dir/horoskop-render.1.gz" \
        "$usr/share/icons/hicolor/64x64/apps/horoskop.png" \
        "$usr/share/icons/hicolor/scalable/apps/horoskop.svg" \
        "$doc/NOTICE" "$doc/copyright" "$doc/changelog.gz" "$doc/screenshot.png"; do
        expect_file "$file"
    done
    [ "$failures" -eq 0 ] || return

    # Each desktop entry (the classic window, the sky of the date) must start the installed
    # program and name the installed icon; the validator's hints (two main categories, say)
    # count as faults too.
    local desktop verdict exec icon
    step "desktop-file-validate"
    for desktop in "$applications/horoskop.desktop" "$applications/horoskop-sky.desktop"; do
        verdict="$(desktop-file-validate "$desktop" 2>&1)" ||
            fail "desktop-file-validate rejects $desktop"
        [ -z "$verdict" ] || fail "desktop-file-validate: $verdict"
        exec="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
        icon="$(sed -n 's/^Icon=//p' "$desktop")"
        [ -x "$usr/bin/$exec" ] || fail "Exec=$exec is not in $usr/bin"
        [ -f "$usr/share/icons/hicolor/64x64/apps/$icon.png" ] || fail "Icon=$icon is not in hicolor"
        grep -qx 'Terminal=false' "$desktop" || fail "the desktop entry would open a terminal"
    done
    grep -qx 'Exec=horoskop --sky' "$applications/horoskop-sky.desktop" ||
        fail "the second desktop entry does not start the sky of the date"

    # validate-tree also checks that the metainfo's launchable names an installed entry.
    step "appstreamcli validate"
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"
    appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli rejects the tree $usr"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

    file -b "$usr/share/icons/hicolor/64x64/apps/horoskop.png" | grep -q '^PNG image data, 64 x 64' ||
        fail "the 64x64 icon is not a 64 x 64 PNG"
    file -b "$usr/share/icons/hicolor/scalable/apps/horoskop.svg" | grep -q '^SVG' ||
        fail "the scalable icon is not an SVG"
    cmp -s "$doc/NOTICE" "$source/NOTICE" || fail "the installed NOTICE differs"
    grep -q 'GeoNames' "$doc/NOTICE" || fail "the NOTICE lacks the GeoNames credit"
    credit_outer_planets "$doc/NOTICE"
    file -b "$doc/screenshot.png" | grep -q '^PNG image data' || fail "the screenshot is no PNG"

    step "the copyright file, the changelog and the manual pages"
    check_copyright "$doc/copyright"
    check_changelog "$doc/changelog.gz" "$version"
    check_man_page "$man_dir/horoskop.1.gz" "$version"
    check_man_page "$man_dir/horoskop-render.1.gz" "$version"
    check_man_options "$man_dir/horoskop-render.1.gz" "$usr/bin/horoskop-render"
    step "the installed programs' --help"
    for program in horoskop horoskop-render; do
        check_reporting "$man_dir/$program.1.gz" "$usr/bin/$program" "$program"
    done
    step "the installed horoskop-render drawing the default chart"
    check_render "$usr/bin/horoskop-render"
}

# dep5_license COPYRIGHT FILES: the License of the paragraph of the machine-readable
# COPYRIGHT file whose Files field is FILES.
dep5_license() {
    awk -v files="$2" '
        /^$/ { in_files = 0 }
        /^Files:/ { in_files = ($0 == "Files: " files) }
        in_files && /^License:/ { print substr($0, 10) }' "$1"
}

# The copyright file: the code under the GPL (its text in Debian's common licences), the
# place data under the four licences that NOTICE names (CC BY 4.0 and the MIT licence with
# their full texts, the LGPL by Debian's copy, the public domain), the metadata under CC0;
# every licence named has its paragraph.
check_copyright() {
    local copyright="$1"
    head -1 "$copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    local files license
    while read -r files license; do
        [ "$(dep5_license "$copyright" "$files")" = "$license" ] ||
            fail "the copyright file does not give $files the licence $license"
    done <<'LICENCES'
* GPL-3.0-or-later
resources/gazetteer/* CC-BY-4.0 and Expat and LGPL-2.1+ and public-domain
sky/* GPL-3.0-or-later and LGPL-2+
resources/desktop/io.github.horoskop.horoskop.metainfo.xml.in CC0-1.0
LICENCES
    grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
        fail "the copyright file does not point to the GPL's text"
    grep -q 'cities500' "$copyright" || fail "the copyright file does not name the data's source"
    grep -qx ' Section 8 -- Interpretation\.' "$copyright" ||
        fail "the copyright file lacks the full text of CC BY 4.0"
    grep -q '^ Permission is hereby granted, free of charge' "$copyright" ||
        fail "the copyright file lacks the text of the MIT licence"
    grep -q '/usr/share/common-licenses/LGPL-2.1"' "$copyright" ||
        fail "the copyright file does not point to the LGPL's text"
    grep -q '/usr/share/common-licenses/LGPL-2"' "$copyright" ||
        fail "the copyright file does not point to the text of libnova's licence"
    credit_outer_planets "$copyright"
    # A standalone licence paragraph starts with its License field.
    local named standalone name
    named="$(awk '/^Files:/ { files = 1 } /^$/ { files = 0 }
        files && /^License:/ { sub(/^License: /, ""); gsub(/ (and|or) /, "\n"); print }' \
        "$copyright")"
    standalone="$(awk 'start && /^License:/ { print substr($0, 10) } { start = ($0 == "") }' \
        "$copyright")"
    for name in $named; do
        grep -qxF "$name" <<<"$standalone" ||
            fail "the copyright file has no paragraph for the licence $name"
    done
}

# The table of the outer planets in each program comes from libnova's VSOP87 series: FILE
# names the theory, its authors and libnova with its licence.
credit_outer_planets() {
    local text credit
    text="$(tr -s ' \n' '  ' <"$1")"
    for credit in VSOP87 'Bretagnon and G. Francou' libnova 'Library General Public License, version 2 or later'; do
        grep -qF "$credit" <<<"$text" || fail "$1 does not name $credit for the outer planets' table"
    done
}

# The changelog of a native package: compressed as far as gzip goes, without a time stamp,
# its latest entry for this version.
check_changelog() {
    local changelog="$1" version="$2"
    zcat "$changelog" | gzip -9n | cmp -s - "$changelog" ||
        fail "the changelog is not compressed with gzip -9n"
    local latest
    latest="$(zcat "$changelog" | dpkg-parsechangelog -l - -S Version)"
    [ "$latest" = "$version" ] || fail "the changelog's latest entry is '$latest', not $version"
}

# A manual page must format without warnings and name the project's version in its footer.
check_man_page() {
    local page="$1" version="$2"
    local warnings
    warnings="$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
    zcat "$page" | grep -q "^\.TH .* \"Horoskop $version\"" ||
        fail "the .TH line of $page does not name Horoskop $version"
}

# The renderer's manual page describes every option that its --help lists.
check_man_options() {
    local page="$1" render="$2"
    # Each option heads an item of its own: the line after a .TP request.
    local items option
    items="$(zcat "$page" | awk 'previous == ".TP" { print } { previous = $0 }' | sed 's/\\-/-/g')"
    for option in $(QT_QPA_PLATFORM=offscreen "$render" --help |
        grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$items" || fail "the manual page lacks $option"
    done
}

# --help sends a user with a fault to the manual page's section on reporting it.
check_reporting() {
    local page="$1" binary="$2" program="$3"
    QT_QPA_PLATFORM=offscreen "$binary" --help |
        grep -qF "see REPORTING BUGS in $program(1)" ||
        fail "$program --help does not say where to read how to report a problem"
    zcat "$page" | grep -qx '\.SH REPORTING BUGS' || fail "$page has no REPORTING BUGS section"
}

# The installed renderer runs from its place with the system's Qt and draws the default chart.
check_render() {
    local render="$1"
    local out
    out="$(mktemp -d)"
    local json
    if ! json="$("$render" --day 27 --month 12 --year 1571 --hour 15 \
        --minute 0 --place "Weil der Stadt, D" --png "$out/chart.png" --json 2>"$out/stderr")"; then
        fail "the installed horoskop-render failed: $(cat "$out/stderr")"
    else
        grep -q '"Weil der Stadt, D"' <<<"$json" || fail "the JSON lacks the place caption"
        grep -q '"latitude": 48.75' <<<"$json" || fail "the JSON lacks the place's latitude"
        file -b "$out/chart.png" | grep -q '^PNG image data, 709 x 602' ||
            fail "the installed horoskop-render wrote no 709 x 602 PNG"
    fi
    rm -rf "$out"
}
