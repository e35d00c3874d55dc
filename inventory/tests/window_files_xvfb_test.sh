#!/bin/sh
# The real program in Xvfb against what stands where its files belong: for
# each kind of thing (a FIFO, a link to /dev/zero or to a FIFO, a folder, a
# 1 GB sparse file) named on the command line as the inventory to open, and
# for a FIFO, a link to /dev/zero or a folder where the window keeps its
# place, belvane is started with a memory limit, its About box closed, and
# then within a time limit: the inventory gets a message box (the program's
# main thread waiting in its event loop, never on the file), the window
# comes up, File > Exit ends the program with status 0, its peak memory
# stays small and the thing named is as it was. The messages' texts are
# checked by the window tests.
#
# Usage: window_files_xvfb_test.sh BELVANE
# Run inside xvfb-run; there is no window manager, so windows sit at 0,0 and
# get the keyboard through xdotool windowfocus.
set -eu

belvane=$1

work=$(mktemp -d /tmp/belvane-files-XXXXXX)
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
    echo "FAIL: $what: $*" >&2
    [ -n "$pid" ] && cat "/proc/$pid/wchan" 2>/dev/null && echo >&2
    cat "$work/belvane.log" >&2 2>/dev/null || true
    exit 1
}

# Waits up to 20 s until `xdotool search` finds at least $2 visible windows
# whose title matches $1; prints the last one's id.
wait_windows() {
    i=0
    while [ $i -lt 200 ]; do
        ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
        if [ -n "$ids" ] && [ "$(echo "$ids" | wc -l)" -ge "$2" ]; then
            echo "$ids" | tail -1
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# How a name is from outside: type, inode, size, blocks; a change shows here.
look() { stat -c '%F %i %s %b' "$1" 2>/dev/null || echo missing; }

# A program built with AddressSanitizer reserves terabytes of address space,
# so no address-space limit can hold: its own limit on what it allocates
# stands in, and its shadow memory raises the peak allowed.
if ldd "$belvane" 2>/dev/null | grep -q libasan; then
    limit="export ASAN_OPTIONS=\"\${ASAN_OPTIONS:-}:strict_string_checks=0:malloc_limit_mb=512\";"
    most_kb=$((600 * 1024))
else
    limit="ulimit -v 1048576;"
    most_kb=$((200 * 1024))
fi

# run CASE NAME_ON_COMMAND_LINE: starts belvane, closes the About box, and
# answers the message box when a name was given.
run() {
    what=$1
    rm -f belvane.log
    if [ -n "$2" ]; then
        sh -c "$limit exec '$belvane' '$2'" > belvane.log 2>&1 &
    else
        sh -c "$limit exec '$belvane'" > belvane.log 2>&1 &
    fi
    pid=$!
    about=$(wait_windows '^About Belvane$' 1) || fail "no About box at start"
    xdotool windowfocus --sync "$about"
    sleep 0.3
    xdotool key Return
    if [ -n "$2" ]; then
        # The main window and the message box over it.
        box=$(wait_windows '^Belvane$' 2) || fail "no message for $2: the program waits on it"
        # Waiting for events, not blocked on the file. A look while the
        # thread runs reads 0, so it looks again for up to two seconds.
        tries=0
        while :; do
            waits=$(cat "/proc/$pid/wchan" 2>/dev/null)
            case $waits in
            *poll*|*futex*|*select*|*epoll*) break ;;
            esac
            tries=$((tries + 1))
            [ $tries -lt 20 ] || fail "the main thread waits in $waits"
            sleep 0.1
        done
        xdotool windowfocus --sync "$box"
        sleep 0.3
        xdotool key Return
        sleep 0.5
    fi
    main=$(wait_windows '^Belvane$' 1) || fail "no main window"
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    [ "$peak" -lt "$most_kb" ] || fail "peak resident memory $peak KB"
    xdotool windowfocus --sync "$main"
    sleep 0.3
    xdotool key alt+f
    sleep 0.5
    xdotool key x
    i=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
        i=$((i + 1))
        [ $i -lt 200 ] || fail "Exit did not end the program"
    done
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "belvane ended with status $status"
    if grep -q Sanitizer belvane.log; then fail "the sanitizer reported"; fi
    echo "ok: $what"
}

# The window's place file stays in a folder of each run's own.
mkdir -m 700 runtime
export XDG_RUNTIME_DIR="$work/runtime"

for kind in fifo dev_zero link_to_fifo folder sparse; do
    rm -rf x.BVN x.fifo config
    export XDG_CONFIG_HOME="$work/config"
    case $kind in
    fifo) mkfifo x.BVN ;;
    dev_zero) ln -s /dev/zero x.BVN ;;
    link_to_fifo) mkfifo x.fifo && ln -s x.fifo x.BVN ;;
    folder) mkdir x.BVN ;;
    sparse) truncate -s 1G x.BVN ;;
    esac
    before=$(look x.BVN)
    run "x.BVN is $kind" "$work/x.BVN"
    [ "$(look x.BVN)" = "$before" ] || fail "x.BVN was changed"
done

for kind in fifo dev_zero folder; do
    rm -rf config
    export XDG_CONFIG_HOME="$work/config"
    mkdir -p config/belvane
    case $kind in
    fifo) mkfifo config/belvane/belvane.conf ;;
    dev_zero) ln -s /dev/zero config/belvane/belvane.conf ;;
    folder) mkdir config/belvane/belvane.conf ;;
    esac
    before=$(look config/belvane/belvane.conf)
    run "belvane.conf is $kind" ""
    [ "$(look config/belvane/belvane.conf)" = "$before" ] || fail "belvane.conf was changed"
done
echo "PASS"
