# What the keyboard-driven real-program tests share, sourced inside the virtual display
# once `binary` and `work` are set: the program's home in WORK_DIR/home, every message it
# shows logged to WORK_DIR/numora.log, and helpers that find windows by title, send them
# keys, take screenshots, start and end the program, and fail with what the program said.
# shellcheck shell=bash

. "$(dirname "${BASH_SOURCE[0]}")/program_end.sh"
cd "$work"
export NUMORA_HOME="$work/home"
export QT_LOGGING_RULES="numora.prompt.info=true"
unset QT_QPA_PLATFORM
# The scripts click where a window's controls lie, and the desktop's sans-serif font decides
# that: it is the same font on every machine, whichever others are installed.
cat >"$work/fonts.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
XML
export FONTCONFIG_FILE="$work/fonts.conf"
data="$NUMORA_HOME/DATA"
pid=""

fail() {
    echo "FAILED: $*" >&2
    [ -f "$work/numora.log" ] && grep "numora.prompt" "$work/numora.log" >&2 || true
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    exit 1
}

# The window's id once a window with this exact title is mapped.
window_named() {
    local title=$1 id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window \"$title\" appeared"
    echo "$id"
}

# There is no window manager on the virtual display: focus is given, not asked for.
keys_to() {
    local title=$1
    shift
    local id
    id=$(window_named "$title")
    xdotool windowfocus --sync "$id"
    sleep 0.2
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.2
    done
}

type_into() {
    local title=$1 text=$2 id
    id=$(window_named "$title")
    xdotool windowfocus --sync "$id"
    xdotool type --delay 20 "$text"
}

main_window() { echo "Brenlow Numora.*"; }

# Runs a check until it holds or ten seconds are up: the program ends a pass in its own
# time, and on a busy machine that is later than any fixed pause.
eventually() {
    for _ in $(seq 1 50); do
        "$@" && return 0
        sleep 0.2
    done
    "$@"
}

shoot() {
    sleep 0.7
    import -window root "$work/screenshots/$1.png" 2>/dev/null || echo "(no $1 screenshot)"
}

# A catalogue without its options file shows the tips over the main window at start; its
# first start ticks them off, and the options file that start writes keeps them off.
tips_shown_at_start=yes
dismiss_tips() {
    [ "$tips_shown_at_start" = yes ] && [ ! -f "$data/options.dat" ] || return 0
    keys_to Tips alt+d Escape
}

start_program() {
    "$binary" >"$work/numora.log" 2>&1 &
    pid=$!
    window_named "$(main_window)" >/dev/null
    dismiss_tips
    sleep 1
}

end_program() {
    kill -TERM "$pid"
    local status=0
    if ! ends_within 30 "$pid"; then
        shoot not-ended
        fail "numora still ran 30 s after SIGTERM; windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd ';')"
    fi
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "numora ended with status $status"
}

no_failure_shown() {
    if grep -E "numora.prompt: shown (error|warning)" "$work/numora.log"; then
        fail "the program reported a failure"
    fi
}
