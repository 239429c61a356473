#!/usr/bin/env bash
# Installs the built tree into a throw-away root as a package would (DESTDIR, prefix /usr)
# and runs what was installed there, never the build tree: the tools' --version, a
# collection written by numora-gen and checked by numora-dbf, and the program itself on a
# virtual X display. The program must find its resources in the installed share folder,
# show its window with the icon and the class the desktop entry names and the installed tips
# over it, end cleanly through File > Exit and the maintenance reminder a first run gets,
# and write nothing under the install prefix while it runs.
# Usage: installed_program_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
if [ "${3:-}" != "--inside-display" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build" "$work" --inside-display
fi
prefix=$work/root/usr
fail() { echo "$*"; exit 1; }

for file in bin/numora bin/numora-dbf bin/numora-gen bin/numora-report bin/numora-import \
    share/applications/numora.desktop share/metainfo/numora.metainfo.xml \
    share/icons/hicolor/scalable/apps/numora.svg share/icons/hicolor/48x48/apps/numora.png \
    share/numora/manual/index.html share/numora/av_na.ini share/numora/av_eu.ini share/numora/hints.txt \
    share/man/man1/numora.1 share/man/man1/numora-dbf.1 share/man/man1/numora-gen.1 \
    share/man/man1/numora-report.1 share/man/man1/numora-import.1; do
    [ -e "$prefix/$file" ] || fail "the install lacks $file"
done
echo "every file is installed"

version=$("$prefix/bin/numora-dbf" --version)
[[ "$version" =~ ^numora-dbf\ [0-9]+(\.[0-9]+)+$ ]] || fail "numora-dbf --version said '$version'"
for program in numora numora-gen numora-report; do
    [ "$("$prefix/bin/$program" --version)" = "$program ${version#numora-dbf }" ] ||
        fail "$program --version does not match '$version'"
done
status=0
"$prefix/bin/numora" --bogus 2>"$work/usage.txt" || status=$?
[ "$status" -eq 2 ] && grep -q '^usage: numora' "$work/usage.txt" ||
    fail "an unknown option ended with status $status: $(cat "$work/usage.txt")"
echo "the versions agree and a wrong command line ends with status 2"

home=$work/home
mkdir -p "$home/DATA"
"$prefix/bin/numora-gen" "$home/DATA" 200 --seed 3 >/dev/null
"$prefix/bin/numora-dbf" check "$home/DATA/data.dbf" >/dev/null || fail "the generated collection does not check"
echo "numora-gen wrote a collection numora-dbf finds sound"

# The run must not lean on anything outside the throw-away folders.
unset QT_QPA_PLATFORM NUMORA_HOME
export HOME=$work/user XDG_CONFIG_HOME=$work/user/config XDG_DATA_HOME=$work/user/data
mkdir -p "$HOME"
touch "$work/started"
sleep 1 # file times have one-second steps on some file systems
"$prefix/bin/numora" --home "$home" >"$work/numora.log" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name '^Brenlow Numora' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/numora.log"; kill "$pid" 2>/dev/null; fail "the installed program showed no window"; }
sleep 0.5
echo "the installed program shows its window"

wm_class=$(xprop -id "$window" WM_CLASS)
desktop_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/numora.desktop")
[[ "$wm_class" == *"\"$desktop_class\""* ]] || fail "the window's class ($wm_class) is not the entry's $desktop_class"
icons=$(xprop -id "$window" -notype _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
# X11 carries the sizes up to 128 px (larger ones would not fit one request).
[[ "$icons" == *"Icon (16 x 16)"* && "$icons" == *"Icon (128 x 128)"* ]] ||
    fail "the window carries the icons '$icons'"
echo "the window carries the desktop entry's class and the icon from 16 to 128 px"

# The first window the user meets, and the one the program asks about before it ends.
# No window manager runs on the virtual display: focus is given, not asked for.
window_titled() {
    local id=""
    for _ in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { cat "$work/numora.log"; kill "$pid" 2>/dev/null; fail "no $1 window showed"; }
    xdotool windowfocus --sync "$id"
    sleep 0.3
}
window_titled Tips
xdotool key --clearmodifiers Escape
echo "the installed tips show at start"

xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers e
window_titled Reminder
xdotool key --clearmodifiers alt+c
status=0
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"; cat "$work/numora.log"; fail "File > Exit did not end the program"
fi
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/numora.log"; fail "the program ended with status $status"; }
echo "File > Exit ended the program cleanly"

# The installed resources were found: the program folder got its copies from share/numora.
[ -f "$home/av_na.ini" ] && [ -f "$home/hints.txt" ] && [ -f "$home/manual/index.html" ] ||
    fail "the program folder did not get the installed resources"
written=$(find "$work/root" -newer "$work/started")
[ -z "$written" ] || fail "the run wrote under the install prefix: $written"
echo "the installed resources were used and nothing was written under the prefix"
