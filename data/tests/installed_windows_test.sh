#!/bin/sh
# Both programs started from an installed tree in real windows (run inside
# xvfb-run): the build is installed into a temporary prefix; tarvik starts
# through its desktop launcher from a directory without its files, draws its
# screens and ends with Esc; belvane opens the inventory named on its command
# line, shows its list view and print preview, and opens the inventory a
# second start hands it. Screenshots land in OUTPUT_DIR.
#
# Usage: installed_windows_test.sh BUILD_DIR OUTPUT_DIR
set -eu

. "$(dirname "$0")/../../scripts/x-window-test-lib.sh"
# An installed program may take longer to come up.
WAIT_TENTHS=300

build=$1
out=$2
work=$(mktemp -d /tmp/desktop-windows-XXXXXX)
prefix="$work/prefix"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"

fail() {
    echo "FAIL: $*" >&2
    import -window root "$out/installed-failure.png" 2>/dev/null || true
    cat "$work"/*.log >&2 2>/dev/null || true
    exit 1
}

wait_exit() {  # pid; fails after 10 s, else returns the exit status
    i=0
    while kill -0 "$1" 2>/dev/null; do
        sleep 0.1
        i=$((i + 1))
        [ $i -lt 100 ] || return 124
    done
    status=0
    wait "$1" || status=$?
    return $status
}

# Return in the window titled $1 once it shows; fails with $2 when none does.
press_return_in() {
    box=$(wait_window "$1") || fail "$2"
    xdotool windowfocus --sync "$box"
    sleep 0.3
    xdotool key Return
}

# A list command from the main window ($main): keys, OK in the List Layout
# dialog, then a screenshot (file) of the dialog that follows (title), closed
# with Esc.
list_command() {
    shot=$1
    title=$2
    shift 2
    xdotool windowfocus --sync "$main"
    sleep 0.3
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.5
    done
    press_return_in '^List Layout$' "$*: no List Layout dialog"
    dialog=$(wait_window "$title") || fail "$*: no $title"
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" "$shot"
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    sleep 0.5
}

# Colours in a screenshot, to tell a drawn window from a blank one.
colours() { convert "$1" -format '%k' info:; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere" "$work/home"
cd "$elsewhere"

# tarvik through its launcher, as the desktop menu starts it: no VORN, so the
# launcher makes ~/.local/share/tarvik. The title pictures come first, then
# the menu; Esc in the menu ends the game.
env -u VORN -u XDG_DATA_HOME HOME="$work/home" SDL_AUDIODRIVER=dummy \
    "$prefix/bin/tarvik-launcher" --scale 1 > "$work/tarvik.log" 2>&1 &
pid=$!
game=$(wait_window '^tarvik$') || fail "no tarvik window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$game")"
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "--scale 1 gave a ${WIDTH}x$HEIGHT window"
area="${WIDTH}x$HEIGHT+$X+$Y"
# No window manager: a click gives the window the keyboard.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool windowfocus --sync "$game" 2>/dev/null || true
sleep 2
import -window root -crop "$area" "$out/tarvik-installed-title.png"
[ "$(colours "$out/tarvik-installed-title.png")" -gt 4 ] || fail "the title screen is blank"
sleep 6
import -window root -crop "$area" "$out/tarvik-installed-menu.png"
[ "$(colours "$out/tarvik-installed-menu.png")" -gt 4 ] || fail "the menu screen is blank"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
xdotool windowfocus --sync "$game" 2>/dev/null || true
# Esc during the start-up pictures only cuts their wait: press it until the
# menu takes it and the game ends.
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 20 ]; do
    xdotool key Escape
    sleep 1
    i=$((i + 1))
done
status=0
wait_exit "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "tarvik ended with $status"
if grep -q "Can't find" "$work/tarvik.log"; then fail "tarvik: $(cat "$work/tarvik.log")"; fi
[ -d "$work/home/.local/share/tarvik" ] || fail "the launcher made no settings directory"
[ -z "$(ls -A "$elsewhere")" ] || fail "tarvik wrote into the current directory"

# belvane opening the inventory a file manager hands it.
mkdir "$work/docs"
"$prefix/bin/belvane-tool" new "$work/docs/HOME.BVN" > /dev/null
{
    "$prefix/bin/belvane-tool" export "$work/docs/HOME.BVN"
    printf '%s\n' 'Electronics,Den,Reading lamp,Lumen & Co,RL-2,,Brass,1994,A1234,89.50,03/07/94,Fair,Receipt,,120.00,100.00,Home Mutual,Green glass shade'
} > "$work/docs/home.csv"
"$prefix/bin/belvane-tool" import "$work/docs/HOME.BVN" "$work/docs/home.csv" > /dev/null 2>&1 ||
    fail "belvane-tool import"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" "$prefix/bin/belvane" "$work/docs/HOME.BVN" \
    > "$work/belvane.log" 2>&1 &
pid=$!
press_return_in '^About Belvane$' "no About box"
main=$(wait_window '^Belvane - HOME.BVN$') || fail "the named file was not opened"
sleep 1
import -window root -crop 610x460+0+0 "$out/belvane-installed.png"
[ "$(colours "$out/belvane-installed.png")" -gt 8 ] || fail "belvane's window is blank"

# The list view with the count and value totals under the rows.
list_command "$out/belvane-installed-list.png" '^List View of Selected Records$' alt+v

# The print preview of the list, from the File menu.
list_command "$out/belvane-installed-preview.png" '^Print Preview$' alt+f v

# A second start with another inventory hands it to the running program,
# which opens it after asking to close the one open.
"$prefix/bin/belvane-tool" new "$work/docs/OTHER.BVN" > /dev/null
second_status=0
(cd "$work/docs" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
    "$prefix/bin/belvane" OTHER.BVN > "$work/second.log" 2>&1) || second_status=$?
[ "$second_status" -eq 0 ] || fail "the second belvane ended with $second_status"
press_return_in '^Belvane$' "the running belvane did not ask to close HOME.BVN"
main=$(wait_window '^Belvane - OTHER.BVN$') || fail "the running belvane did not open OTHER.BVN"
sleep 0.5

xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key alt+f
sleep 0.5
xdotool key x
status=0
wait_exit "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "belvane ended with $status"
echo PASS
