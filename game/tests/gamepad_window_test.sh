#!/bin/sh
# tarvik in a real window under openbox (run under xvfb-run), played by a
# virtual game controller alone from the title to the score table (see
# gamepad_window_run.cpp): the round must end with the name "AZ" in the
# score file and the program with exit code 0. Quick arrivals (system.srt)
# keep the round short. Screenshots of the menu, the round, the name being
# entered and the score table land in OUTPUT_DIR. The game is recorded as
# it goes; the recording then plays back to the same score file without a
# window (--headless --script) and in the window (--replay).
# Usage: gamepad_window_test.sh RUNNER TARVIK DATA_DIR OUTPUT_DIR
set -u
runner=$1
tarvik=$2
data=$3
out=$4

work=$(mktemp -d /tmp/tarvik-gamepad-XXXXXX)
wm=""
cleanup() {
    if [ -n "$wm" ] && kill -0 "$wm" 2>/dev/null; then kill "$wm"; fi
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    cat "$work/run.log" >&2 2>/dev/null
    exit 1
}

mkdir -p "$out" "$work/vorn" "$work/config"
cp "$data/tarvik.dat" "$data/particle.bin" "$work/" || fail "no game data in $data"
# Arrivals every 12 ticks whatever the line holds; the other tables as built in.
printf 't\r\n12 12 12 12 12 12 12 12 12\r\nt\r\n0 1 1 1 1 1 1 1\r\nt\r\n3 4 5 6 7 8 9 10 12\r\n' >"$work/system.srt"
printf 't\r\n50 60 70 80 90 100 125 150 200\r\nt\r\n10 8 6 5 4 3 2 2 2\r\nt\r\n2 4 5 8 10\r\n' >>"$work/system.srt"
rm -f "$out"/gamepad-*.png

# The window manager gives the new window the focus, without which SDL keeps
# a controller's presses from the program.
XDG_CONFIG_HOME="$work/config" openbox >/dev/null 2>&1 &
wm=$!
sleep 1

cd "$work" || fail "no work folder"
env -u VORN VORN="$work/vorn" "$runner" "$out" game.txt >"$work/run.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "exit code $code"
echo "the recording: $(grep -c key game.txt) keys"
[ -s vorn/result.srt ] || fail "no score file"
# The record's name field: "AZ" and six zero bytes.
od -An -c vorn/result.srt | tr -d ' \n' | grep -q 'AZ\\0\\0\\0\\0\\0\\0' || fail "no AZ in the score file: $(od -c vorn/result.srt)"
for shot in gamepad-menu gamepad-round gamepad-name gamepad-scores; do
    [ -s "$out/$shot.png" ] || fail "no screenshot $shot"
done

# The recording without a window, then in the window: the same score file.
mv vorn/result.srt played.srt
env -u VORN VORN="$work/vorn" "$tarvik" --headless --script game.txt >"$work/run.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "the headless replay's exit code $code"
cmp played.srt vorn/result.srt || fail "the headless replay scored otherwise"
rm vorn/result.srt
env -u VORN VORN="$work/vorn" "$tarvik" --no-gamepad --replay game.txt >"$work/run.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "the window replay's exit code $code"
cmp played.srt vorn/result.srt || fail "the window replay scored otherwise"
echo PASS
