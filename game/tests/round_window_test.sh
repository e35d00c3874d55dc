#!/bin/bash
# A round of tarvik in a real window (run under xvfb-run): Enter goes past
# the title pictures and plays from the menu, H hands the round to the
# computer, whose moves change the score on the screen, and Esc ends the
# program with exit code 0.
# Usage: round_window_test.sh <tarvik program> <folder with tarvik.dat and particle.bin>
set -u

. "$(dirname "$0")/../../scripts/x-window-test-lib.sh"

program=$1
data=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

cd "$data" || fail "no data folder $data"
"$program" >"$work/out.txt" 2>&1 &
pid=$!

window=$(wait_window '^tarvik$' 100) || window=""
[ -n "$window" ] || fail "no window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# No window manager: focus with a click into the window.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool windowfocus --sync "$window" 2>/dev/null

# The score counter: grid cells 11..15 of row 2, pixels 286..415 x 40..59
# of the 640 x 350 page, scaled to the window.
score_area() {
    import -window root "$work/screen.png" || fail "no screenshot"
    convert "$work/screen.png" -crop \
        "$((130 * WIDTH / 640))x$((20 * HEIGHT / 350))+$((X + 286 * WIDTH / 640))+$((Y + 40 * HEIGHT / 350))" \
        +repage "$1"
}

# Past the two title pictures, then Play.
for _ in 1 2 3 4 5; do
    xdotool key Return
    sleep 0.6
done
sleep 0.5
score_area "$work/before.png"
xdotool key h
changed=0
for _ in $(seq 1 40); do
    sleep 0.25
    score_area "$work/after.png"
    # The count of differing pixels leads compare's report.
    diff=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 | awk '{print int($1)}')
    if [ "${diff:-0}" -gt 0 ]; then changed=1; break; fi
done
[ "$changed" = 1 ] || fail "the computer player scored nothing in 10 seconds"
kill -0 "$pid" 2>/dev/null || fail "the game ended by itself: $(cat "$work/out.txt")"

# A key that comes while a sound empties the keyboard is dropped by the
# game's rules, so Esc is pressed again every two seconds until the game ends.
# A sanitizer build on a loaded machine can take a while to wind down.
for i in $(seq 1 200); do
    [ $((i % 20)) = 1 ] && [ "$i" -lt 120 ] && xdotool key Escape
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end the game"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/out.txt")"
echo "PASS"
