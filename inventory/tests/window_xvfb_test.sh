#!/bin/sh
# The real program in a real X server: starts belvane under Xvfb, closes the
# About box, makes a new inventory, types a record with xdotool, saves it under
# a name through the Save As dialog, checks the file with belvane-tool export,
# takes screenshots and ends the program through File > Exit.
#
# Usage: window_xvfb_test.sh BELVANE BELVANE_TOOL OUTPUT_DIR
# Run inside xvfb-run; there is no window manager, so windows sit at 0,0 and
# get the keyboard through xdotool windowfocus.
set -eu

. "$(dirname "$0")/../../scripts/x-window-test-lib.sh"

belvane=$1
tool=$2
out=$3

work=$(mktemp -d /tmp/belvane-xvfb-XXXXXX)
runtime="$work/runtime"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
# The window keeps its place and size in the user's settings: a private folder.
export XDG_CONFIG_HOME="$work/config"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    import -window root "$out/belvane-failure.png" 2>/dev/null || true
    cp "$work/belvane.log" "$out/belvane-failure.log" 2>/dev/null || true
    exit 1
}

focus_and() {
    xdotool windowfocus --sync "$1"
    sleep 0.3
}

# libxkbcommon-x11 reads a keymap name with strndup past its bounds as far
# as strict string checks see it; everything else stays checked.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" "$belvane" > "$work/belvane.log" 2>&1 &
pid=$!

about=$(wait_window '^About Belvane$') || fail "no About box at start"
focus_and "$about"
xdotool key Return

main=$(wait_window '^Belvane$') || fail "no main window"
focus_and "$main"
xdotool key alt+f
sleep 0.5
xdotool key n
wait_window '^Belvane - UNTITLED.BVN\*$' > /dev/null || fail "New did not open UNTITLED.BVN"
sleep 0.5

# The caret is in Category; Tab walks the form.
xdotool type --delay 20 'Electronics'
xdotool key Tab
xdotool type --delay 20 'Den'
xdotool key Tab
xdotool type --delay 20 'Reading lamp~'
xdotool key Tab
xdotool type --delay 20 'Lumen & Co'
for i in 1 2 3 4 5 6; do xdotool key Tab; done
xdotool type --delay 20 '89.5'
xdotool key Tab
xdotool type --delay 20 '3/7/24'
# On through the last field to the description box.
for i in 1 2 3 4 5 6 7; do xdotool key Tab; done
xdotool type --delay 10 'Brass desk lamp with a green glass shade.'
xdotool key Return
xdotool type --delay 10 'Bought at the spring fair.'
sleep 0.5
import -window root -crop 610x460+0+0 "$out/belvane.png"

xdotool key alt+s
dialog=$(wait_window '^Save As$') || fail "Save did not ask for a name"
focus_and "$dialog"
xdotool type --delay 20 'lamp'
xdotool key Return
wait_window '^Belvane - lamp.BVN$' > /dev/null || fail "the file was not saved as lamp.BVN"
sleep 0.5
import -window root -crop 610x460+0+0 "$out/belvane-saved.png"

[ -f lamp.BVN ] || fail "lamp.BVN is not on disk"
"$tool" export lamp.BVN > export.csv || fail "belvane-tool export failed"
cat export.csv
grep -q '^Electronics,Den,Reading lamp,"Lumen & Co",' export.csv ||
    grep -q '^Electronics,Den,Reading lamp,Lumen & Co,' export.csv || fail "record not in the file"
grep -q ',89.50,03/07/24,' export.csv || fail "amount and date not normalised"
grep -q 'Brass desk lamp with a green glass shade.' export.csv || fail "description not saved"
[ "$(grep -c '^Electronics,' export.csv)" -eq 1 ] || fail "expected one record"
[ -f UNTITLED.BV ] || fail "the untitled work file was not kept"
[ ! -f UNTITLED.BVN ] || fail "UNTITLED.BVN is still there"

focus_and "$main"
xdotool key alt+f
sleep 0.5
xdotool key x
i=0
while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    i=$((i + 1))
    [ $i -lt 100 ] || fail "Exit did not end the program"
done
wait "$pid" || fail "belvane ended with status $?"
pid=""
echo "PASS"
