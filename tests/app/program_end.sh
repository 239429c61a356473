# What the real-program scripts share about a program's end, sourced by them.
# shellcheck shell=bash

# True once process `pid` has ended, false if it still runs `seconds` later: a program
# that lost its termination signal fails the test that met it instead of holding the
# whole suite. The caller decides what to show, then kills it.
ends_within() {
    local seconds=$1 pid=$2
    for _ in $(seq 1 $((seconds * 5))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.2
    done
    ! kill -0 "$pid" 2>/dev/null
}
