#!/bin/sh
# Runs each COMMAND (a shell command line) at once, each writing into a log of its own under LOG_DIR, and shows
# each log whole when its command ends, in the order given; fails when any command failed, naming it.
# Usage: at-once.sh LOG_DIR COMMAND...
set -eu
[ $# -ge 2 ] || { echo "usage: at-once.sh LOG_DIR COMMAND..." >&2; exit 2; }
logs=$1
shift
rm -rf "$logs"
mkdir -p "$logs"
n=0
pids=""
for command in "$@"; do
    n=$((n + 1))
    printf '%s\n' "$command" >"$logs/$n.command"
    sh -c "$command" >"$logs/$n.log" 2>&1 &
    pids="$pids $!"
done
status=0
n=0
# shellcheck disable=SC2086
set -- $pids
for pid in "$@"; do
    n=$((n + 1))
    if wait "$pid"; then
        echo "at-once: done: $(cat "$logs/$n.command")"
    else
        echo "at-once: failed: $(cat "$logs/$n.command")" >&2
        status=1
    fi
    cat "$logs/$n.log"
done
exit $status
