#!/usr/bin/env bash
# A collector's copy buffer, record templates and browser hand-off through the real
# program on a virtual X display, with the keyboard only, over a generated 1,000-record
# collection. A stub xdg-open first on PATH records what the program hands the desktop.
#   1. Copy the shown record, New, Paste, move on; after a new start the pasted values
#      are stored in a new record.
#   2. The shown record saved as the template "Dated" with its date box ticked; chosen in
#      the template selector, a new record starts with today's date, and is stored so.
#   3. Ctrl+G hands the home page address to the desktop.
# Every message the program shows is logged and checked; screenshots are kept in
# WORK_DIR/screenshots.
# Usage: copy_and_templates_test.sh NUMORA NUMORA_GEN NUMORA_DBF WORK_DIR
set -euo pipefail
[ -z "${TRACE:-}" ] || set -x
binary=$1
generator=$2
dbf=$3
work=$4
if [ "${5:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work/home/DATA" "$work/screenshots" "$work/bin"
    "$generator" "$work/home/DATA" 1000 >/dev/null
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

# The records whose description is $1, one line each: number | description | catalogue #.
records_described() {
    "$dbf" dump "$data/data.dbf" | awk -F' [|] ' -v d="$1" 'NR > 1 && $4 == d { print $2 " | " $4 " | " $7 }'
}

dated_description="Template Test Coin"
first_description=$("$dbf" dump "$data/data.dbf" | awk -F' [|] ' 'NR == 2 { print $4 }')
first_catalogue=$("$dbf" dump "$data/data.dbf" | awk -F' [|] ' 'NR == 2 { print $7 }')
[ "$(records_described "$first_description" | wc -l)" -ge 1 ] || fail "the collection has no first record"
copies_before=$(records_described "$first_description" | wc -l)

start_program

# 1. The form shows the first record of the list; copy it, paste it into a new record and
#    move on, which stores the new record.
keys_to "$(main_window)" ctrl+Home alt+c ctrl+n alt+t
shoot pasted
keys_to "$(main_window)" alt+Next
no_failure_shown

# 2. Save Record To Template from the form's menu; the name box has the focus and the date
#    box is the last control of the window, one Shift+Tab away.
keys_to "$(main_window)" F4 s
type_into "Save Record As Template" "Dated"
keys_to "Save Record As Template" shift+Tab space Return
sleep 0.5
grep -qx "Dated" "$data/records.tml" || fail "records.tml does not name the template: $(cat "$data/records.tml" 2>/dev/null)"
# The template selector sits at the right end of the form's status line.
read -r x y width < <(xdotool getwindowgeometry --shell "$(window_named "$(main_window)")" \
    | awk -F= '/^X=/ {x=$2} /^Y=/ {y=$2} /^WIDTH=/ {w=$2} END {print x, y, w}')
xdotool mousemove $((x + width - 26)) $((y + 29)) click 1
sleep 0.5
# Its menu drops from there: a caption, "Blank", then the templates; the popup takes no
# keys without a window manager, so the mouse picks the item.
xdotool mousemove $((x + width - 126)) $((y + 29 + 54)) click 1
sleep 0.5
# The template holds the copied record's values; the description is typed over.
keys_to "$(main_window)" ctrl+n ctrl+a
type_into "$(main_window)" "$dated_description"
shoot template-today
keys_to "$(main_window)" alt+Next
[ "$(records_described "$dated_description" | wc -l)" -eq 1 ] || fail "the record started from the template was not stored"
[ "$("$dbf" dump "$data/data.dbf" | awk -F' [|] ' -v d="$dated_description" 'NR > 1 && $4 == d { print $23 }')" = "$(date +%Y-%m-%d)" ] \
    || fail "the record started from \"Dated\" does not hold today's date"
echo "a template saved with its date box ticked starts a new record on today's date"
no_failure_shown

# 3. Ctrl+G: the home page (the manual's "Getting help" page) goes to the desktop's browser.
keys_to "$(main_window)" ctrl+g
sleep 1.5
grep -q 'manual/getting-help\.html$' "$work/opened.txt" 2>/dev/null || fail "the desktop was handed no help page: $(cat "$work/opened.txt" 2>/dev/null)"
echo "Ctrl+G handed $(head -n 1 "$work/opened.txt") to the desktop"
end_program

start_program
end_program
copies_after=$(records_described "$first_description" | wc -l)
[ "$copies_after" -eq $((copies_before + 1)) ] || fail "\"$first_description\" is stored $copies_after times, not $((copies_before + 1))"
records_described "$first_description" | tail -n 1 | grep -qF "| $first_catalogue" \
    || fail "the pasted record lost its catalogue number: $(records_described "$first_description" | tail -n 1)"
echo "a copied record pasted into a new one was stored with its values"
