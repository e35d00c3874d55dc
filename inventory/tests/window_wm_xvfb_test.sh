#!/bin/sh
# belvane under a window manager (openbox) in Xvfb: the window is placed on
# the screen with its title bar, dialogs offer no maximise, a bad date's text
# stays selected for retyping after its messages close, Ctrl+F reaches the
# program, the window maximises and comes back maximised at the next start.
# Screenshots of the window at its first size and maximised land in
# OUTPUT_DIR.
#
# Usage: window_wm_xvfb_test.sh BELVANE BELVANE_TOOL OUTPUT_DIR
# Run inside xvfb-run -s "-screen 0 1280x1024x24".
set -eu

. "$(dirname "$0")/../../scripts/x-window-test-lib.sh"

belvane=$1
tool=$2
out=$3

work=$(mktemp -d /tmp/belvane-wm-XXXXXX)
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"
# openbox finds no settings of the user's there either: it runs with the
# ones its package installs (a double click on the title bar maximises).
wm=""
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    if [ -n "$wm" ] && kill -0 "$wm" 2>/dev/null; then kill "$wm"; fi
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    import -window root "$out/belvane-wm-failure.png" 2>/dev/null || true
    cp "$work/belvane.log" "$out/belvane-wm-failure.log" 2>/dev/null || true
    exit 1
}

# The client's top left corner on the screen and its size: X Y W H.
client_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# The frame the window manager put round it: LEFT RIGHT TOP BOTTOM.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g'
}

allowed_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS
}

# Takes a shot of window $1 with its frame.
shot() {
    set -- "$1" "$2" $(client_geometry "$1") $(frame_extents "$1")
    # $3 x, $4 y, $5 w, $6 h, $7 left, $8 right, $9 top, ${10} bottom
    import -window root -crop "$(($5 + $7 + $8))x$(($6 + $9 + ${10}))+$(($3 - $7))+$(($4 - $9))" "$2"
}

openbox --sm-disable > "$work/openbox.log" 2>&1 &
wm=$!
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
    i=$((i + 1))
    [ $i -lt 100 ] || fail "openbox did not start"
done

# An inventory of two records, the first with a purchase date.
"$tool" new inv.BVN > /dev/null || fail "belvane-tool new failed"
"$tool" export inv.BVN > rows.csv
printf '%s\n' 'Furniture,Den,Oak bookcase,Hartwell,,,,1998,,350.00,04/12/98,,Receipt,00/00/00,0.00,0.00,,' \
    'Electronics,Den,Reading lamp,Lumen & Co,,,,,,89.50,03/07/24,,,00/00/00,0.00,0.00,,' >> rows.csv
"$tool" import inv.BVN rows.csv > /dev/null || fail "belvane-tool import failed"

start_belvane() {
    # libxkbcommon-x11 reads a keymap name with strndup past its bounds as
    # far as strict string checks see it; everything else stays checked.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" "$belvane" "$@" >> "$work/belvane.log" 2>&1 &
    pid=$!
    about=$(wait_window '^About Belvane$') || fail "no About box at start"
    sleep 0.3
    allowed_actions "$about" | grep -q MAXIMIZE && fail "the About box can be maximised"
    xdotool windowactivate --sync "$about" > /dev/null 2>&1 || true
    xdotool key Return
    wait_gone '^About Belvane$' || fail "the About box did not close"
}

end_belvane() {
    xdotool windowactivate --sync "$1" > /dev/null 2>&1 || true
    sleep 0.3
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
}

start_belvane inv.BVN
main=$(wait_window '^Belvane - inv.BVN$') || fail "no main window with inv.BVN"
xdotool windowactivate --sync "$main" > /dev/null 2>&1 || true
sleep 0.5

# Placed by the window manager: the whole frame, title bar too, on the screen.
set -- $(client_geometry "$main") $(frame_extents "$main")
echo "first: client at $1,$2 size $3x$4, frame $5 $6 $7 $8"
[ $(($2 - $7)) -ge 0 ] || fail "the title bar is above the screen (client y $2, title $7)"
[ $(($1 - $5)) -ge 0 ] || fail "the frame is left of the screen"
allowed_actions "$main" | grep -q MAXIMIZE || fail "the main window cannot be maximised"
first_width=$3
shot "$main" "$out/belvane-wm.png"

# A bad purchase date: the record check names it (44), the save is refused
# (57), and the date's text is selected, so typing replaces it.
for i in 1 2 3 4 5 6 7 8 9 10; do xdotool key Tab; done
xdotool type --delay 20 '13/45/99'
xdotool key alt+s
box=$(wait_window '^Belvane$') || fail "no message for the bad date"
sleep 0.3
allowed_actions "$box" | grep -q MAXIMIZE && fail "a message box can be maximised"
xdotool key Return
sleep 0.5
box=$(wait_window '^Belvane$') || fail "no message 57 after the bad date"
xdotool key Return
wait_gone '^Belvane$' || fail "the messages did not close"
sleep 0.5
xdotool type --delay 20 '01/02/95'
xdotool key alt+s
wait_window '^Belvane - inv.BVN$' > /dev/null || fail "main window lost"
sleep 1
"$tool" export inv.BVN > export.csv || fail "belvane-tool export failed"
grep -q '^Furniture,Den,Oak bookcase,.*,350.00,01/02/95,' export.csv ||
    { cat export.csv; fail "the retyped date did not replace the bad one"; }

# Ctrl+F opens Select Records (desktops keep Alt+Space for their window menu).
xdotool key ctrl+f
select=$(wait_window '^Select Records according to') || fail "Ctrl+F did not open Select Records"
sleep 0.3
allowed_actions "$select" | grep -q MAXIMIZE && fail "the Select Records dialog can be maximised"
xdotool key Escape
wait_gone '^Select Records according to' || fail "Select Records did not close"
sleep 0.3

# Maximised with a double click on the title bar, as a user would.
set -- $(client_geometry "$main") $(frame_extents "$main")
xdotool mousemove $(($1 + 200)) $(($2 - $7 / 2)) click --repeat 2 --delay 80 1
i=0
while :; do
    set -- $(client_geometry "$main")
    [ "$3" -gt 1200 ] && break
    sleep 0.1
    i=$((i + 1))
    [ $i -lt 50 ] || fail "the window did not maximise (width $3)"
done
sleep 0.5
echo "maximised: client size $3x$4"
import -window root "$out/belvane-wm-maximised.png"
end_belvane "$main"
grep -q '^geometry=' "$XDG_CONFIG_HOME/belvane/belvane.conf" 2>/dev/null ||
    grep -q 'geometry' "$XDG_CONFIG_HOME/belvane/belvane.conf" || fail "the window's place was not kept"

# The next start comes back maximised.
start_belvane
main=$(wait_window '^Belvane$') || fail "no main window at the second start"
sleep 0.5
xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || fail "the second start is not maximised"
set -- $(client_geometry "$main")
[ "$3" -gt "$first_width" ] || fail "the second start has the first size"
end_belvane "$main"
echo "PASS"
