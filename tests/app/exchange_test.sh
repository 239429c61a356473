#!/usr/bin/env bash
# A collector's export and import through the real program on a virtual X display, with
# the keyboard only: a generated 1,000-record collection is exported to a text file with
# commas and quotes (Advanced / Export, "Text File", every field), and the file is
# imported into a new, empty catalogue (Advanced / Import). The new catalogue then holds
# the same 1,000 descriptions, countries and costs. Every message the program shows is
# logged and checked; screenshots (the options window among them) are kept in
# WORK_DIR/screenshots.
# Usage: exchange_test.sh NUMORA NUMORA_GEN NUMORA_DBF WORK_DIR
set -euo pipefail
[ -z "${TRACE:-}" ] || set -x
binary=$1
generator=$2
dbf=$3
work=$4
if [ "${5:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work/home/DATA" "$work/screenshots"
    "$generator" "$work/home/DATA" 1000 >/dev/null
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@" --inside-display
fi
. "$(dirname "$0")/keyboard_session.sh"

# The options window opens on "All Fields:"; the second button after it, once "Exclude"
# is still disabled, is "Include all". Then commas, quotes and OK.
choose_every_field_commas_quotes() {
    local title=$1
    keys_to "$title" Tab Tab space alt+c alt+q
    shoot "$2"
    keys_to "$title" alt+o
}

name_file() {
    type_into "$1" "$2"
    keys_to "$1" Return
}

# The first columns of the record table, sorted, one record a line.
records_of() {
    "$dbf" dump "$1" | awk -F' [|] ' 'NR > 1 { print $4 " | " $5 " | " $11 }' | sort
}

start_program
keys_to "$(main_window)" alt+a e
keys_to "Export Target" Return
window_named "Export Options" >/dev/null
choose_every_field_commas_quotes "Export Options" export-options
name_file "Enter/Select Export File Name" "$work/coins.txt"
for _ in $(seq 1 100); do
    [ -s "$work/coins.txt" ] && break
    sleep 0.2
done
sleep 1
lines=$(python3 -c 'import csv,sys; print(sum(1 for _ in csv.reader(open(sys.argv[1], newline="", encoding="utf-8"))))' "$work/coins.txt")
[ "$lines" -eq 1000 ] || fail "the export holds $lines records, not 1000"
echo "the export holds all 1,000 records, as Python's csv module reads them"
no_failure_shown
end_program

# A new, empty catalogue: the program makes its tables at the start.
mv "$work/home" "$work/first-home"
mkdir -p "$work/home/DATA"
start_program
keys_to "$(main_window)" alt+a i
keys_to "Import Source" Return
name_file "Enter/Select Import File Name" "$work/coins.txt"
window_named "Import Options" >/dev/null
choose_every_field_commas_quotes "Import Options" import-options
sleep 3
shoot imported
no_failure_shown
end_program
count=$("$dbf" dump "$work/home/DATA/data.dbf" | tail -n +2 | wc -l)
[ "$count" -eq 1000 ] || fail "the new catalogue holds $count records, not 1000"
records_of "$work/first-home/DATA/data.dbf" >"$work/exported.txt"
records_of "$work/home/DATA/data.dbf" >"$work/imported.txt"
diff -q "$work/exported.txt" "$work/imported.txt" >/dev/null || fail "the imported records differ from the exported ones"
echo "the new catalogue holds the same 1,000 records"
