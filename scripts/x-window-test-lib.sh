# Helpers of the shell tests that drive a program's real window on a
# virtual X server (xvfb-run). Source it from a test:
#   . "$(dirname "$0")/../../scripts/x-window-test-lib.sh"
# Every wait polls ten times a second.

# wait_window PATTERN [TENTHS]: waits up to TENTHS tenths of a second
# (default WAIT_TENTHS, or 200: 20 s) for a visible window whose name matches the regular
# expression PATTERN; prints the id of the newest such window. Fails (1)
# when none comes.
wait_window() {
    _tenths=${2:-${WAIT_TENTHS:-200}}
    _i=0
    while [ "$_i" -lt "$_tenths" ]; do
        _id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
        if [ -n "$_id" ]; then
            echo "$_id"
            return 0
        fi
        sleep 0.1
        _i=$((_i + 1))
    done
    return 1
}

# wait_gone PATTERN [TENTHS]: waits up to TENTHS tenths of a second (default
# WAIT_TENTHS, or 200) until no visible window's name matches PATTERN. Fails (1) otherwise.
wait_gone() {
    _tenths=${2:-${WAIT_TENTHS:-200}}
    _i=0
    while [ "$_i" -lt "$_tenths" ]; do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
        sleep 0.1
        _i=$((_i + 1))
    done
    return 1
}
