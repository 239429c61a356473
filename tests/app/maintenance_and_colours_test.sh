#!/usr/bin/env bash
# Database maintenance and the colour scheme through the real program on a virtual X
# display with the keyboard only, over a generated 100-record collection.
#   1. Advanced > Maintenance, Backup confirmed with a typed "yes": the success message,
#      BACKUP/data.dbf, and the Maintenance Log window showing the entry log.dat holds.
#   2. Options (Ctrl+O), Next to the Colors page, "DW   - Labels Background" set to yellow
#      with the keys of the colour grid, Close: color.lst holds the new index, and still
#      does after a restart.
# Screenshots are kept in WORK_DIR/screenshots.
# Usage: maintenance_and_colours_test.sh NUMORA NUMORA_GEN WORK_DIR
set -euo pipefail
[ -z "${TRACE:-}" ] || set -x
binary=$1
generator=$2
work=$3
if [ "${4:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work/home/DATA" "$work/screenshots"
    "$generator" "$work/home/DATA" 100 >/dev/null
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@" --inside-display
fi
. "$(dirname "$0")/keyboard_session.sh"

# Byte `position` of color.lst: the palette entry of that scheme element.
scheme_entry() {
    od -A n -t u1 -j "$1" -N 1 "$data/color.lst" | tr -d ' '
}

# 1.
start_program
keys_to "$(main_window)" alt+a m
window_named "Database Maintenance" >/dev/null
shoot maintenance
keys_to "Database Maintenance" alt+b
type_into "Confirm Action" yes
keys_to "Confirm Action" Return
window_named "Brenlow Numora" >/dev/null
eventually grep -q "shown information: Database Backed Up Successfully" "$work/numora.log" ||
    fail "no success message after the backup"
keys_to "Brenlow Numora" Return
[ -f "$data/BACKUP/data.dbf" ] || fail "the backup wrote no BACKUP/data.dbf"
keys_to "Database Maintenance" alt+l
window_named "Maintenance Log" >/dev/null
shoot maintenance-log
grep -q -a "Database Backed Up - 100 records." "$data/log.dat" || fail "log.dat holds no backup entry"
keys_to "Maintenance Log" Escape
keys_to "Database Maintenance" Escape
no_failure_shown
echo "the backup was confirmed with yes, written, and shown in the maintenance log"

# 2. From Next the focus walks back over Load, Save and the grid to the element list.
labels_background=20
[ ! -f "$data/color.lst" ] || fail "a new collection has a color.lst before any colour was chosen"
keys_to "$(main_window)" ctrl+o
keys_to Options alt+n alt+n alt+n
keys_to Options shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
keys_to Options $(printf 'Down %.0s' $(seq 1 "$labels_background")) Tab Down Down
shoot options-colors
keys_to Options alt+c
eventually test "$(scheme_entry "$labels_background")" = 3 ||
    fail "color.lst holds entry $(scheme_entry "$labels_background") for the labels background, not yellow (3)"
end_program
start_program
shoot yellow-labels
[ "$(scheme_entry "$labels_background")" = 3 ] || fail "the restart lost the labels background"
end_program
no_failure_shown
echo "the labels background chosen in Options was written to color.lst and kept over a restart"
