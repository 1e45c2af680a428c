# shellcheck shell=bash
# Checks an installed Horoskop tree the way a Linux desktop and a user see it.
# Sourced by the install and package tests.

failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_file() {
    [ -f "$1" ] || fail "missing $1"
}

# check_layout ROOT SOURCE_DIR: ROOT holds the installed usr/, SOURCE_DIR is the source tree.
check_layout() {
    local root="$1" source="$2"
    local usr="$root/usr"
    local desktop="$usr/share/applications/horoskop.desktop"
    local metainfo="$usr/share/metainfo/io.github.horoskop.horoskop.metainfo.xml"
    local man_page="$usr/share/man/man1/horoskop-render.1.gz"

    for program in horoskop horoskop-render; do
        [ -x "$usr/bin/$program" ] || fail "$usr/bin/$program is not an installed program"
    done
    for file in "$desktop" "$metainfo" "$man_page" \
        "$usr/share/icons/hicolor/64x64/apps/horoskop.png" \
        "$usr/share/icons/hicolor/scalable/apps/horoskop.svg" \
        "$usr/share/doc/horoskop/NOTICE"; do
        expect_file "$file"
    done
    [ "$failures" -eq 0 ] || return

    # The desktop entry must start the installed program and name the installed icon.
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    local exec icon
    exec="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
    icon="$(sed -n 's/^Icon=//p' "$desktop")"
    [ -x "$usr/bin/$exec" ] || fail "Exec=$exec is not in $usr/bin"
    [ -f "$usr/share/icons/hicolor/64x64/apps/$icon.png" ] || fail "Icon=$icon is not in hicolor"
    grep -qx 'Terminal=false' "$desktop" || fail "the desktop entry would open a terminal"

    # validate-tree also checks that the metainfo's launchable names an installed entry.
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
    appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli rejects the tree $usr"

    file -b "$usr/share/icons/hicolor/64x64/apps/horoskop.png" | grep -q '^PNG image data, 64 x 64' ||
        fail "the 64x64 icon is not a 64 x 64 PNG"
    file -b "$usr/share/icons/hicolor/scalable/apps/horoskop.svg" | grep -q '^SVG' ||
        fail "the scalable icon is not an SVG"
    cmp -s "$usr/share/doc/horoskop/NOTICE" "$source/NOTICE" || fail "the installed NOTICE differs"
    grep -q 'GeoNames' "$usr/share/doc/horoskop/NOTICE" || fail "the NOTICE lacks the GeoNames credit"

    check_man_page "$man_page" "$usr/bin/horoskop-render"
    check_render "$usr/bin/horoskop-render"
}

# The manual page must format without warnings and describe every option that --help lists.
check_man_page() {
    local page="$1" render="$2"
    if command -v groff >/dev/null; then
        local warnings
        warnings="$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)"
        [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
    else
        echo "note: groff is not installed; the manual page was not formatted"
    fi
    # Each option heads an item of its own: the line after a .TP request.
    local items option
    items="$(zcat "$page" | awk 'previous == ".TP" { print } { previous = $0 }' | sed 's/\\-/-/g')"
    for option in $(QT_QPA_PLATFORM=offscreen "$render" --help |
        grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$items" || fail "the manual page lacks $option"
    done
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
