#!/bin/sh
# SIGTERM against the real game in an SDL window (run under xvfb-run): sent
# during the label's wait and during the title's, it must end the program
# within a second with exit code 0, writing nothing into VORN.
#   quit_window_test.sh PROGRAM ASSET_DIR
set -u

. "$(dirname "$0")/../../scripts/x-window-test-lib.sh"

program=$1
assets=$2

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$assets/tarvik.dat" "$assets/particle.bin" "$dir/"
mkdir "$dir/vorn"
cd "$dir" || exit 1

status=0
# The label shows from the start, the title from about 5.5 s on.
for after in 2 7; do
    VORN="$dir/vorn" "$program" &
    pid=$!
    window=$(wait_window '^tarvik$' 100) || window=""
    if [ -z "$window" ]; then
        echo "no tarvik window appeared"
        kill "$pid" 2>/dev/null
        exit 1
    fi
    sleep "$after"
    kill -TERM "$pid"
    code=""
    for _ in $(seq 1 10); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            code=$?
            break
        fi
        sleep 0.1
    done
    if [ -z "$code" ]; then
        echo "SIGTERM after $after s: tarvik still runs a second later"
        kill -KILL "$pid"
        wait "$pid"
        status=1
        continue
    fi
    echo "SIGTERM after $after s: exit code $code"
    [ "$code" -eq 0 ] || status=1
done
if [ -n "$(ls -A "$dir/vorn")" ]; then
    echo "files were written: $(ls "$dir/vorn")"
    status=1
fi
exit $status
