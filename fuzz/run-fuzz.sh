#!/bin/sh
# Runs every fuzz target of a fuzz build for SECONDS on its corpus, one after
# the other. Any finding (a crash, a sanitizer report, a leak, a slow input,
# running out of memory) fails the run; the input is kept as
# findings/<target>-... in the build folder and the end of the log is shown.
# Prints the executions of each target and their rate.
# Usage: sh fuzz/run-fuzz.sh BUILD_DIR SECONDS
set -u
build=$1
seconds=$2
mkdir -p "$build/findings" "$build/logs"
status=0
found=0
for f in "$build"/bin/fuzz_*; do
    [ -x "$f" ] || continue
    found=1
    name=$(basename "$f")
    log="$build/logs/$name.log"
    mkdir -p "$build/corpus/$name"
    if "$f" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" "$build/corpus/$name" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        printf '%-24s %10s runs in %ss, %8s per second\n' "$name" "$runs" "$seconds" "$rate"
    else
        echo "== $name: FINDING (log $log, input in $build/findings/)"
        tail -n 40 "$log"
        status=1
    fi
done
if [ "$found" = 0 ]; then
    echo "run-fuzz: no fuzz targets in $build/bin"
    exit 1
fi
exit $status
