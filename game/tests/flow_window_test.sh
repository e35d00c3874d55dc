#!/bin/sh
# The real game in an SDL window on a virtual X server (run under xvfb-run):
# start it, wait for the menu, take a screenshot of the desktop, press Esc
# and check that the program ends with exit code 0.
#   flow_window_test.sh PROGRAM ASSET_DIR SCREENSHOT.png
set -u

. "$(dirname "$0")/../../scripts/x-window-test-lib.sh"

program=$1
assets=$2
screenshot=$3

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$assets/tarvik.dat" "$assets/particle.bin" "$dir/"
cd "$dir" || exit 1

env -u VORN "$program" &
pid=$!

window=$(wait_window '^tarvik$' 100) || window=""
if [ -z "$window" ]; then
    echo "no tarvik window appeared"
    kill "$pid" 2>/dev/null
    exit 1
fi

# The label, the title and the menu picture take about ten seconds; the
# menu waits twenty more before the computer plays.
sleep 13
import -window root "$screenshot"
colours=$(convert "$screenshot" -format %k info:)
echo "screenshot $screenshot: $colours colours"

# Without a window manager focus comes with a click.
xdotool mousemove --sync 200 200 click 1
xdotool key --window "$window" Escape
sleep 0.5
xdotool key Escape

code=""
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        code=$?
        break
    fi
    sleep 0.1
done
if [ -z "$code" ]; then
    echo "tarvik did not end after Esc"
    kill "$pid"
    exit 1
fi
echo "exit code $code"
[ "$code" -eq 0 ] || exit 1
# The menu: far more colours than a blank or half-drawn window.
[ "$colours" -ge 8 ] || { echo "the menu did not show"; exit 1; }
exit 0
