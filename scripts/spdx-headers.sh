#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file opens with a one-line SPDX licence header in its own comment syntax, on
# the first line or, after a "#!" line, on the second. `check` names each file without one
# and fails; `add` gives the GPL header to each file without one and leaves the rest alone,
# so it can run any number of times.
# Usage: spdx-headers.sh check|add
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
case "$mode" in
    check | add) ;;
    *)
        echo "usage: $0 check|add" >&2
        exit 2
        ;;
esac

# The code: its folders, and the build files wherever they are. Files the repository
# ignores (build trees) are not looked at. Only names are read, so a checkout owned by
# another user (CI as root) is safe to list.
source_files() {
    git -c safe.directory="$root" -C "$root" ls-files --cached --others --exclude-standard -- \
        app chart ephemeris places sky tools tests bench scripts cmake .ci \
        ':(glob)**/CMakeLists.txt' ':(glob)**/*.cmake' | sort -u
}

# The comment that starts a line in a file of PATH's kind; "-" for data, which carries no
# header (fuzzing seeds, JSON); nothing, and status 1, for a kind without a rule.
comment_for() {
    case "$1" in
        */corpus/* | */golden/* | *.json) echo - ;;
        *.cpp | *.h) echo // ;;
        *CMakeLists.txt | *.cmake | *.sh | *.py | *.supp | *.dict | .ci/*) echo '#' ;;
        *) return 1 ;;
    esac
}

# The line that should carry the header: the second after a "#!" line, else the first.
header_line() {
    if head -c 2 "$1" | grep -q '^#!'; then echo 2; else echo 1; fi
}

# Read before the loop, so that a failing git stops the script instead of checking nothing.
files="$(source_files)"
[ -n "$files" ] || { echo "no source files found under $root" >&2; exit 1; }
scratch="$(mktemp)"
trap 'rm -f "$scratch"' EXIT

missing=0
while IFS= read -r path; do
    file="$root/$path"
    if ! comment="$(comment_for "$path")"; then
        echo "$path: no header rule for this kind of file (add one to $0)" >&2
        missing=$((missing + 1))
        continue
    fi
    [ "$comment" = - ] && continue
    line="$(header_line "$file")"
    sed -n "${line}p" "$file" | grep -qE "^$comment SPDX-License-Identifier: [^ ]+" && continue
    if [ "$mode" = check ]; then
        echo "$path: line $line is no \"$comment SPDX-License-Identifier: ...\" header" >&2
        missing=$((missing + 1))
    else
        header="$comment SPDX-License-Identifier: GPL-3.0-or-later"
        awk -v at="$line" -v header="$header" \
            'NR == at { print header } { print } END { if (NR < at) print header }' \
            "$file" >"$scratch"
        # Copied back in place, so that the file keeps its mode.
        cat "$scratch" >"$file"
        echo "$path: header added"
    fi
done <<<"$files"

if [ "$missing" -gt 0 ]; then
    echo "$missing source files lack an SPDX header; scripts/spdx-headers.sh add gives them one" >&2
    exit 1
fi
