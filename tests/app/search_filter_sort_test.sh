#!/usr/bin/env bash
# A collector's search, filter and sort through the real program on a virtual X display,
# with the keyboard only, over a generated 1,000-record collection:
#   1. a non-stop search for a word that stands only in one record's notes marks that
#      record alone and lists it under "Normal Filter";
#   2. Set Filter with the condition Country = France and "Apply" marks exactly the
#      French coins;
#   3. Sort Options: Country, descending;
#   4. "Normal Filter" chosen before the program ends and again after a new start shows
#      the same list: the sort, the filter and the marks are kept.
# Every message the program shows is logged and checked; screenshots of each step are
# kept in WORK_DIR/screenshots.
# Usage: search_filter_sort_test.sh NUMORA NUMORA_GEN NUMORA_DBF APP_TEST_HELPER WORK_DIR
set -euo pipefail
[ -z "${TRACE:-}" ] || set -x
binary=$1
generator=$2
dbf=$3
helper=$4
work=$5
word="Quetzalcoatl"
marked_record=500
country="France"
if [ "${6:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work/home/DATA" "$work/screenshots"
    "$generator" "$work/home/DATA" 1000 >/dev/null
    "$helper" add-note "$work/home/DATA" "$marked_record" "Bought with a $word feather."
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@" --inside-display
fi
. "$(dirname "$0")/keyboard_session.sh"

# The rows of the list pane: before the restart a part of them, after it the same part
# with a margin, since the window may come back a pixel or two away from where it was.
shoot_rows() {
    local id geometry
    id=$(window_named "$(main_window)")
    geometry=$1
    sleep 0.7
    import -window "$id" -crop "$geometry" +repage "$work/screenshots/$2.png"
}

# Waits for the message and answers it with Enter; the message box has the focus.
answer_message() {
    for _ in $(seq 1 100); do
        grep -qF "numora.prompt: shown information: $1" "$work/numora.log" && break
        sleep 0.1
    done
    grep -qF "numora.prompt: shown information: $1" "$work/numora.log" || fail "no message \"$1\""
    sleep 0.3
    xdotool key Return
    sleep 0.5
}

# The entry numbers of the records marked "2".
marked_records() {
    "$dbf" dump "$data/data.dbf" | awk -F' [|] ' 'NR > 1 && $3 == "2" { print $1 }' | tr '\n' ' '
}

marks_are() { [ "$(marked_records)" = "$1" ]; }

french_records() {
    "$dbf" dump "$data/data.dbf" | awk -F' [|] ' -v c="$country" 'NR > 1 && $5 == c { print $1 }' | tr '\n' ' '
}

# "Normal Filter" in Set Filter, then the letter F, where the French coins are.
choose_normal_filter() {
    keys_to "$(main_window)" alt+a f
    # From the field list back over Help to the last scope; Up and Space choose the middle.
    keys_to "Set Filter" shift+Tab shift+Tab Up space Return
    sleep 1
    keys_to "$(main_window)" ctrl+alt+f
}

start_program

# 1. Non-stop search: the text box has the focus; back over "Start From" to the mode.
keys_to "$(main_window)" ctrl+f
type_into "Search" "$word"
keys_to "Search" shift+Tab shift+Tab space Return
answer_message "1 Record(s) Found!"
shoot nonstop-search
keys_to "Search" Escape
eventually marks_are "$marked_record " || fail "marked after the search: $(marked_records)"
echo "a non-stop search for a word in one record's notes marked that record alone"

# 2. Set Filter: Country (the second field), Add, Edit; "=" is two below "<".
keys_to "$(main_window)" alt+a f
keys_to "Set Filter" Down alt+a alt+e
keys_to "Filter For Country:" Down Down Tab
type_into "Filter For Country:" "$country"
keys_to "Filter For Country:" Return
keys_to "Set Filter" alt+p
sleep 1.5
shoot filter-applied
expected=$(french_records)
[ -n "$expected" ] || fail "the collection holds no coin of $country"
eventually marks_are "$expected" || fail "the filter marked $(marked_records) instead of $expected"
echo "the filter Country = $country marked exactly the $(echo "$expected" | wc -w) coins of $country"

# 3. Sort Options: the primary field two below "Entry Order", then "Descending".
keys_to "$(main_window)" alt+a s
keys_to "Sort Options" Down Down Tab Down Return
sleep 1.5
shoot sorted
choose_normal_filter
shoot_rows 290x280+20+60 before-restart
no_failure_shown
end_program
[ "$(xxd -p "$data/data.idx")" = "03010000" ] || fail "the sort descriptor holds $(xxd -p "$data/data.idx")"
[ "$(marked_records)" = "$expected" ] || fail "the marks changed by the end: $(marked_records)"
echo "sorted by Country descending; the sort and the marks were kept at the end"

# 4. A new start: the same sort, and "Normal Filter" lists the same records.
start_program
choose_normal_filter
shoot_rows 330x320+0+40 after-restart
shoot restarted
no_failure_shown
end_program
differing=$(compare -metric AE -subimage-search "$work/screenshots/after-restart.png" \
    "$work/screenshots/before-restart.png" null: 2>&1 | cut -d' ' -f1 || true)
[ "$differing" = "0" ] || fail "after a new start the filtered list differs in $differing pixels"
echo "after a new start, Normal Filter lists the same records in the same order"
