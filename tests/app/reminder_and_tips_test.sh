#!/usr/bin/env bash
# The tips at start and the maintenance reminder at the end, through the real program on a
# virtual X display with the keyboard only, over a generated 100-record collection.
#   1. A new home: the Tips window shows over the main window at start. Closed unticked, it
#      keeps showing; File > Exit then shows the Reminder window (nothing was ever backed up
#      or packed), "&Close" ends the program and remind.dat counts from this run.
#   2. The next start shows the tips again; ticked off, they are gone. File > Exit ends the
#      program without a reminder: the two weeks have only begun.
#   3. A third start shows no tips.
# Screenshots of both windows are kept in WORK_DIR/screenshots.
# Usage: reminder_and_tips_test.sh NUMORA NUMORA_GEN WORK_DIR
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
tips_shown_at_start=no # this test looks at them itself

# Waits for the program to end by itself and checks its status.
ends_by_itself() {
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$1"
    local status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "numora ended with status $status"
}

# The four dates of remind.dat as whole days, space-separated.
reminder_days() {
    python3 -c 'import struct, sys; print(*(round(d) for d in struct.unpack("<4d", open(sys.argv[1], "rb").read())))' "$data/remind.dat"
}

today=$(python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1899, 12, 30)).days)')

# 1.
start_program
window_named Tips >/dev/null
shoot tips
keys_to Tips alt+n Escape
keys_to "$(main_window)" alt+f e
window_named Reminder >/dev/null
shoot reminder
keys_to Reminder alt+c
ends_by_itself "the program did not end after the reminder"
no_failure_shown
read -r backup backup_reminder maintenance maintenance_reminder <<<"$(reminder_days)"
for day in "$backup" "$backup_reminder" "$maintenance" "$maintenance_reminder"; do
    [ "$day" -ge "$((today - 1))" ] && [ "$day" -le "$((today + 1))" ] ||
        fail "remind.dat holds the days $(reminder_days), not today ($today)"
done
echo "the tips showed at start, the reminder at the end, and remind.dat counts from today"

# 2.
start_program
keys_to Tips alt+d Escape
keys_to "$(main_window)" alt+f e
ends_by_itself "the program did not end: a reminder showed two weeks early?"
echo "the tips showed again, were ticked off, and no reminder came"

# 3.
start_program
sleep 2
if xdotool search --onlyvisible --name '^Tips$' >/dev/null 2>&1; then
    fail "the tips showed although they were ticked off"
fi
end_program
echo "ticked off, the tips no longer show at start"
