#!/usr/bin/env bash
# A collector's printouts through the real program on a virtual X display, with the
# keyboard only, over a generated 1,000-record collection sorted by description and
# showing the records under letter "C":
#   1. Print (Ctrl+P), "Standard Report", "&Print" to "PDF File": the report of
#      Description, Country, Cost and Notes in columns with totals that the test wrote to
#      rep.dat lists every description in the list's order (the whole collection: a
#      report of all records lifts the letter's range) and the Cost total, and the list
#      shows the records under "C" again afterwards;
#   2. Print, "Labels", the description on the default label stock, "&Print" to a PDF
#      file: the labels hold the descriptions in the same order.
# Every message the program shows is logged and checked; screenshots of each step are
# kept in WORK_DIR/screenshots.
# Usage: print_report_test.sh NUMORA NUMORA_GEN NUMORA_DBF APP_TEST_HELPER WORK_DIR
set -euo pipefail
[ -z "${TRACE:-}" ] || set -x
binary=$1
generator=$2
dbf=$3
helper=$4
work=$5
# Where "Include" stands in the label dialog, from its top left corner.
include_x=361
include_y=154
if [ "${6:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work/home/DATA" "$work/screenshots"
    "$generator" "$work/home/DATA" 1000 >/dev/null
    "$helper" report "$work/home/DATA"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@" --inside-display
fi
. "$(dirname "$0")/keyboard_session.sh"

# The list's rows from the second on, to compare before and after a printout: afterwards
# the first row is drawn as the record shown, since the window shows the range's first
# record again.
shoot_rows() {
    local id
    id=$(window_named "$(main_window)")
    sleep 0.7
    import -window "$id" -crop 300x260+0+92 +repage "$work/screenshots/$1.png"
}

# The save dialog a printout to "PDF File" asks for its file.
name_pdf_file() {
    type_into "Save As" "$1"
    keys_to "Save As" Return
    for _ in $(seq 1 100); do
        [ -f "$1" ] && break
        sleep 0.2
    done
    [ -f "$1" ] || fail "no file $1 was printed"
    # The status window closes half a second after the printout.
    sleep 1.5
}

# The descriptions, in the order of the description index the sort made.
descriptions_in_list_order() {
    local tag
    tag=$("$dbf" info "$data/data.dbf" | awk '/DESCR/ && $1 ~ /^IDX/ { print $1; exit }')
    [ -n "$tag" ] || fail "the sort made no tag on the description"
    "$dbf" dump "$data/data.dbf" --tag "$tag" | awk -F' [|] ' 'NR > 1 { print $4 }'
}

# Fails with message $3 unless every line of file $1 stands in text file $2, in that
# order; with $4, only each line's first $4 characters (a label cuts a long text at its
# edge). Letters past the Latin ones are left out of the comparison: where no installed
# font has their glyphs (a test machine without CJK fonts) the PDF holds none for them.
in_order() {
    python3 - "$1" "$2" "${4:-0}" <<'PY' || fail "$3"
import sys
keep = int(sys.argv[3]) or None
wanted = ["".join(c for c in line if ord(c) < 0x250).strip()[:keep]
          for line in open(sys.argv[1], encoding="utf-8").read().splitlines()]
text = " ".join(open(sys.argv[2], encoding="utf-8").read().split())
at = 0
for line in wanted:
    found = text.find(" ".join(line.split()), at)
    if found < 0:
        sys.exit("missing or out of order: %r" % line)
    at = found + len(line)
PY
}

# Clicks "Include" in the label dialog; with no window manager the window's own
# coordinates are its content's.
include_first_field() {
    local id
    id=$(window_named "Print Labels")
    xdotool mousemove --window "$id" "$include_x" "$include_y" click 1
    sleep 0.5
}

start_program

# Sort Options: the primary field one below "Entry Order", the description; then letter C.
keys_to "$(main_window)" alt+a s
keys_to "Sort Options" Down Return
sleep 1.5
keys_to "$(main_window)" ctrl+alt+c
shoot_rows letter-c-before
shoot letter-c

# 1. The report, to a PDF file.
keys_to "$(main_window)" ctrl+p
keys_to "Print" Return
window_named "Print Report" >/dev/null
shoot report-dialog
keys_to "Print Report" alt+p
name_pdf_file "$work/report.pdf"
keys_to "Print Report" alt+c # the window stays open after printing, for another copy
shoot_rows letter-c-after
shoot report-printed
descriptions_in_list_order >"$work/descriptions.txt"
[ "$(wc -l <"$work/descriptions.txt")" -eq 1000 ] || fail "the dump lists $(wc -l <"$work/descriptions.txt") records"
pdftotext "$work/report.pdf" "$work/report.txt"
in_order "$work/descriptions.txt" "$work/report.txt" "the report does not list every description in the list's order"
total=$("$dbf" dump "$data/data.dbf" | python3 -c '
import sys
from decimal import Decimal
rows = [line.split(" | ") for line in sys.stdin.read().splitlines()[1:]]
print("{:,.2f}".format(sum(Decimal(r[10]) for r in rows if r[10].strip())))')
grep -qF "$total" "$work/report.txt" || fail "the report shows no Cost total $total"
differing=$(compare -metric AE "$work/screenshots/letter-c-after.png" "$work/screenshots/letter-c-before.png" null: 2>&1 |
    cut -d' ' -f1 || true)
[ "$differing" = "0" ] || fail "after the report the list differs from letter C's in $differing pixels"
echo "the report lists all 1,000 descriptions in the list's order and the Cost total $total; the list shows C again"

# 2. Labels on the default stock: the description, then "&Print" to a PDF file.
keys_to "$(main_window)" ctrl+p
keys_to "Print" Down Return
window_named "Print Labels" >/dev/null
# The first field, the description, is chosen in the field list; Include is the first of
# the buttons beside it, which takes no key of its own.
include_first_field
shoot label-dialog
keys_to "Print Labels" alt+p
name_pdf_file "$work/labels.pdf"
shoot labels-printed
# Row by row, as the labels are placed.
pdftotext -layout "$work/labels.pdf" "$work/labels.txt"
in_order "$work/descriptions.txt" "$work/labels.txt" "the labels do not hold every description in the list's order" 20
echo "the labels hold all 1,000 descriptions in the list's order"

no_failure_shown
end_program
