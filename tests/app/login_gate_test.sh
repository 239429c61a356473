#!/usr/bin/env bash
# The login gate of a multi-user installation whose supervisor has a password, with the
# real program on a virtual X display: a wrong password ends the start with
# "Incorrect Login!", exit status 1 and not one file written or changed, and so does a
# termination signal while the Login window waits; the right one opens the main window,
# and the program then ends cleanly.
# Usage: login_gate_test.sh NUMORA_BINARY NUMORA_GEN_BINARY APP_TEST_HELPER WORK_DIR
set -euo pipefail
binary=$1
generator=$2
helper=$3
work=$4
if [ "${5:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work/home/DATA"
    "$generator" "$work/home/DATA" 50 >/dev/null
    "$helper" multi-user "$work/home" "s3cret"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$binary" "$generator" "$helper" "$work" --inside-display
fi
. "$(dirname "$0")/program_end.sh"
cd "$work"
export NUMORA_HOME="$work/home"
unset QT_QPA_PLATFORM
# Every message box is logged with its text, so the test can read what the user saw.
export QT_LOGGING_RULES="numora.prompt.info=true"

# Every file of the home folder with its checksum: a failed login must leave all alone.
snapshot() {
    (cd "$NUMORA_HOME" && find . -type f -print0 | sort -z | xargs -0 md5sum)
}

wait_for_window() {
    local name=$1
    for _ in $(seq 1 100); do
        local window
        window=$(xdotool search --name "$name" 2>/dev/null | head -n 1 || true)
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Starts the program and logs in as the supervisor with password "$1".
log_in() {
    "$binary" >"$work/numora.log" 2>&1 &
    pid=$!
    local login
    if ! login=$(wait_for_window '^Login$'); then
        echo "the Login window never appeared"; cat "$work/numora.log"; exit 1
    fi
    xdotool windowactivate --sync "$login" 2>/dev/null || xdotool windowfocus --sync "$login"
    sleep 0.3
    xdotool type --delay 20 "Supervisor"
    xdotool key --clearmodifiers Tab
    xdotool type --delay 20 "$1"
    xdotool key --clearmodifiers Return
}

# Refuses a login with a wrong password and expects status 1 and "Incorrect Login!".
refused_login() {
    log_in "wrong"
    sleep 1
    # The error box: OK ends the program.
    local box
    box=$(wait_for_window '^Brenlow Numora$') || { echo "no message box"; cat "$work/numora.log"; exit 1; }
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    sleep 0.3
    xdotool key --clearmodifiers Return
    local status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 1 ]; then
        echo "a rejected login ended with status $status instead of 1"; cat "$work/numora.log"; exit 1
    fi
    if ! grep -q "Incorrect Login!" "$work/numora.log"; then
        echo "the rejection did not say \"Incorrect Login!\""; cat "$work/numora.log"; exit 1
    fi
}

# The first start of a new home copies the installed manual and samples into it, login
# or not; no settings file may be among what it leaves.
refused_login
for file in DATA/options.dat DATA/shut.dat DATA/wnd.dat DATA/labels.dat DATA/date.dat; do
    if [ -e "$NUMORA_HOME/$file" ]; then
        echo "a rejected login wrote $file"; exit 1
    fi
done
before=$(snapshot)
refused_login
if [ "$(snapshot)" != "$before" ]; then
    echo "a rejected login changed the home folder:"; diff <(echo "$before") <(snapshot) || true; exit 1
fi
echo "a wrong password ended the start with \"Incorrect Login!\" and wrote nothing"

# A logout or `kill` while the Login window waits ends the start as Cancel would.
before=$(snapshot)
"$binary" >"$work/numora.log" 2>&1 &
pid=$!
wait_for_window '^Login$' >/dev/null || { echo "the Login window never appeared"; cat "$work/numora.log"; exit 1; }
kill -TERM "$pid"
if ! ends_within 10 "$pid"; then
    kill -KILL "$pid"
    echo "SIGTERM left the Login window up"; exit 1
fi
wait "$pid" || true
if [ "$(snapshot)" != "$before" ]; then
    echo "a start ended at the Login window changed the home folder:"; diff <(echo "$before") <(snapshot) || true; exit 1
fi
echo "SIGTERM at the Login window ended the start and wrote nothing"

log_in "s3cret"
if ! wait_for_window '^Brenlow Numora - ' >/dev/null; then
    echo "the main window never appeared after the right password"; cat "$work/numora.log"; exit 1
fi
sleep 0.5
kill -TERM "$pid"
if ! ends_within 30 "$pid"; then
    kill -KILL "$pid"; echo "numora still ran 30 s after SIGTERM"; cat "$work/numora.log"; exit 1
fi
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "numora ended with status $status"; cat "$work/numora.log"; exit 1
fi
echo "the right password opened the main window"
