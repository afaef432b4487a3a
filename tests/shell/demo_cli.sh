#!/bin/sh
# The demo's command line as a user meets it, with no display and no data: --help and --version print and exit
# 0, anything else is refused with one line, a pointer to the help and status 2, and nothing else is written.
# Usage: demo_cli.sh PROGRAM VERSION
set -eu
. "$(dirname "$0")/../script_lib.sh"

check_usage 2 "$@"
program=$1
version=$2
make_work
mkdir "$work/empty"

# Runs the program in the empty folder with no display; sets status, and out and err to what it wrote.
run() {
    status=0
    (cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@") >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for help in --help -h; do
    run "$help"
    [ "$status" -eq 0 ] && [ -z "$err" ] || fail "$help: status $status, stderr: $err"
    case $out in "Usage: lumen_vessel [--window] [--no-sound] [--gentle] [--integer-scale]"*) ;; *) fail "$help prints: $out" ;; esac
done
run --version
[ "$status" -eq 0 ] && [ "$out" = "lumen_vessel $version" ] && [ -z "$err" ] ||
    fail "--version: status $status, stdout: $out, stderr: $err"
run --full-screen
[ "$status" -eq 2 ] && [ -z "$out" ] || fail "--full-screen: status $status, stdout: $out"
[ "$err" = "lumen_vessel: unknown option '--full-screen'
Try 'lumen_vessel --help'." ] || fail "--full-screen says: $err"
[ -z "$(ls -A "$work/empty")" ] || fail "it wrote into its folder: $(ls -A "$work/empty")"
