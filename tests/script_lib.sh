# What the test scripts share, sourced by each first thing: `fail`, whose message names the script;
# `check_usage COUNT "$@"`, which fails with the script's own "# Usage:" line unless it has COUNT arguments;
# `make_work`, which sets $work to a fresh folder that is removed when the script ends, however it ends.
# shellcheck shell=sh

fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}

check_usage() {
    count=$1
    shift
    [ $# -eq "$count" ] || fail "$(sed -n 's/^# Usage: /usage: /p' "$0")"
}

make_work() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}
