#!/usr/bin/env bash
# What the desktop and the package tools read, checked with their own validators: the
# menu entry, the AppStream metadata, the icon at every size it is installed in, and the
# manual pages, which must render without a warning and name every option and command
# the program's --help names, for the version the program reports.
# Usage: desktop_files_test.sh SOURCE_DIR PACKAGING_BUILD_DIR PROGRAM...
set -euo pipefail
source=$1
built=$2
shift 2
fail() { echo "$*"; exit 1; }

app_id=io.github.numora.Numora
entry_problems=$(desktop-file-validate "$source/packaging/$app_id.desktop" 2>&1) ||
    fail "desktop-file-validate refused the entry: $entry_problems"
[ -z "$entry_problems" ] || fail "desktop-file-validate has hints for the entry: $entry_problems"
# Errors, warnings and infos alike count: only the pedantic notes (the id's capitals,
# which reverse-DNS ids have by convention) may remain.
metadata_report=$(appstreamcli validate --no-net "$built/$app_id.metainfo.xml" 2>&1) ||
    fail "appstreamcli refused the metadata: $metadata_report"
if grep -qE '^[EWI]:' <<<"$metadata_report"; then fail "appstreamcli has remarks: $metadata_report"; fi
echo "the desktop entry and the AppStream metadata validate"

for png in "$built"/icons/hicolor/*/apps/numora.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "$png is not $size"
    # A render that failed quietly is empty or a blot: the coin covers much of the square
    # but not all of it.
    covered=$(convert "$png" -alpha extract -format '%[fx:mean]' info:)
    awk -v c="$covered" 'BEGIN { exit !(c > 0.4 && c < 0.95) }' || fail "$png covers $covered of its square"
done
echo "the icon renders at every size"

export LC_ALL=C.UTF-8 MANWIDTH=80
for program in "$@"; do
    name=$(basename "$program")
    page=$built/man/$name.1
    groff_warnings=$(groff -ww -man -z "$page" 2>&1)
    [ -z "$groff_warnings" ] || fail "groff warns about $name.1: $groff_warnings"
    man_warnings=$(man --warnings -l "$page" 2>&1 >"$built/man/$name.txt")
    [ -z "$man_warnings" ] || fail "man warns about $name.1: $man_warnings"
    version=$("$program" --version)
    grep -q "^Numora ${version#"$name "}" "$built/man/$name.txt" ||
        fail "$name.1 is not for version ${version#"$name "}"
    # The options and, for numora-dbf, the commands the help lists: the words that start
    # a line of its option list.
    for item in $("$program" --help | sed -n 's/^  \([-A-Za-z]*\).*/\1/p'); do
        grep -qe "$item" "$built/man/$name.txt" || fail "$name.1 does not describe $item"
    done
done
echo "the manual pages render without warnings and describe what --help lists"
