#!/bin/sh
# Full screen on a desktop without a window manager (run under xvfb-run with
# a 1280x1024 screen): the window itself must cover the screen, not keep the
# place and size of a window, and Alt+Enter must go to a window and back.
#   fullscreen_window_test.sh PROGRAM ASSET_DIR
set -u

. "$(dirname "$0")/../../scripts/x-window-test-lib.sh"

program=$1
assets=$2

dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
cp "$assets/tarvik.dat" "$assets/particle.bin" "$dir/"
mkdir "$dir/vorn"
cd "$dir" || exit 1

VORN="$dir/vorn" "$program" --fullscreen &
pid=$!
window=$(wait_window '^tarvik$' 100) || window=""
[ -n "$window" ] || { echo "no tarvik window appeared"; exit 1; }

# Place and size as the X server has them: "X Y W H".
geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
# Waits up to 3 s for the geometry to become $1.
expect() {
    for _ in $(seq 1 30); do
        [ "$(geometry)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "$2: the window is at $(geometry), not $1"
    exit 1
}

status=0
expect "0 0 1280 1024" "started in full screen"
xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+Return
expect "160 152 960 720" "Alt+Enter to a window"
xdotool key alt+Return
expect "0 0 1280 1024" "Alt+Enter back to full screen"
kill -TERM "$pid"
wait "$pid" || status=1
echo "full screen covers the screen, in and out of a window"
exit $status
