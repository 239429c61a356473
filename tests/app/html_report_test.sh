#!/usr/bin/env bash
# A collector's web site through the real program on a virtual X display, over a
# generated 1,000-record collection sorted by country: the HTML Report Wizard with a
# two-level report grouped by country, with description, country, cost and the coin's
# picture, into a folder whose name holds a blank, "#" and "%". "View in Browser" ticked,
# "&Go": a stub xdg-open first on PATH receives the file URL of index.htm, every page
# validates as HTML 4.01 Transitional, every picture a page names is in the folder, and
# the wizard's settings are kept in html1.dat. Screenshots of the wizard's pages and of
# "Define Attributes" are kept in WORK_DIR/screenshots.
# Usage: html_report_test.sh NUMORA NUMORA_GEN APP_TEST_HELPER WORK_DIR
set -euo pipefail
[ -z "${TRACE:-}" ] || set -x
binary=$1
generator=$2
helper=$3
work=$4
# Where "View in Browser" and the main page's first "Define" stand in the wizard: from
# its left and bottom edges, and (a two-level report's main page fills the left half)
# from its middle and top.
view_x=276
view_from_bottom=23
define_before_middle=56
define_y=127
if [ "${5:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work/home/DATA" "$work/screenshots" "$work/bin"
    "$generator" "$work/home/DATA" 1000 >/dev/null
    "$helper" html "$work/home/DATA" "$work/my site #1 100%"
    cat >"$work/bin/xdg-open" <<'STUB'
#!/bin/sh
printf '%s\n' "$*" >> "$(dirname "$0")/../opened.txt"
STUB
    chmod +x "$work/bin/xdg-open"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@" --inside-display
fi
. "$(dirname "$0")/keyboard_session.sh"
export PATH="$work/bin:$PATH"
unset BROWSER DEFAULT_BROWSER
site="$work/my site #1 100%"

# The window is found first: a window that never came must end the test, not leave
# import waiting for a click.
shoot_window() {
    local id
    sleep 0.7
    id=$(window_named "$1")
    import -window "$id" "$work/screenshots/$2.png" 2>/dev/null || echo "(no $2 screenshot)"
}

click_in() {
    local id
    id=$(window_named "$1")
    xdotool mousemove --window "$id" "$2" "$3" click 1
    sleep 0.7
}

wizard_size() {
    local id
    id=$(window_named "HTML Report Wizard")
    eval "$(xdotool getwindowgeometry --shell "$id")"
}

start_program

# Sort Options: the primary field two below "Entry Order", the country.
keys_to "$(main_window)" alt+a s
keys_to "Sort Options" Down Down Return
sleep 1.5

keys_to "$(main_window)" alt+f h
shoot_window "HTML Report Wizard" wizard-general
for page in data elements hyperlinks; do
    keys_to "HTML Report Wizard" alt+n
    shoot_window "HTML Report Wizard" "wizard-$page"
done
keys_to "HTML Report Wizard" alt+p
wizard_size
click_in "HTML Report Wizard" $((WIDTH / 2 - define_before_middle)) "$define_y"
shoot_window "Define Attributes - Main Page" attributes
xdotool search --onlyvisible --name "^HTML Report Wizard\$" >/dev/null && fail "the wizard stayed on screen beside Define Attributes"
keys_to "Define Attributes - Main Page" Escape
window_named "HTML Report Wizard" >/dev/null

click_in "HTML Report Wizard" "$view_x" $((HEIGHT - view_from_bottom))
keys_to "HTML Report Wizard" alt+g
keys_to "Brenlow Numora" Return # the database is sorted by country
keys_to "Save Main Page As" Return
for _ in $(seq 1 100); do
    [ -s "$work/opened.txt" ] && break
    sleep 0.2
done
[ -s "$work/opened.txt" ] || fail "no page was handed to the desktop"
no_failure_shown
expected=$(python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$site/index.htm")
[ "$(cat "$work/opened.txt")" = "$expected" ] || fail "the desktop got $(cat "$work/opened.txt"), not $expected"

pages=$(find "$site" -name '*.htm' | wc -l)
[ "$pages" -gt 10 ] || fail "only $pages pages were written"
pictures=$(find "$site" -name '*.jpg' | wc -l)
[ "$pictures" -gt 0 ] || fail "no picture was written"
for page in "$site"/*.htm; do
    errors=$(SP_CHARSET_FIXED=1 SP_ENCODING=utf-8 onsgmls -s -c /usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc \
        "$page" 2>&1 || true)
    [ -z "$errors" ] || fail "$(basename "$page") is not valid: $errors"
done
python3 - "$site" <<'PY' || fail "a page names a file that is not in the folder"
import os, re, sys
folder = sys.argv[1]
for name in os.listdir(folder):
    if name.endswith(".htm"):
        for target in re.findall(r'(?:HREF|SRC)="([^"]+)"', open(os.path.join(folder, name), encoding="utf-8").read()):
            if not os.path.isfile(os.path.join(folder, target)):
                sys.exit("%s names %s" % (name, target))
PY

keys_to "HTML Report Wizard" alt+c
sleep 0.5
end_program
[ -s "$data/html1.dat" ] || fail "the wizard did not keep its settings"
echo "HTML report: $pages pages, $pictures pictures, handed over as $expected"
