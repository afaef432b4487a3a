#!/bin/sh
# Types the README's examples (its indented command lines) in order in a fresh clone of SOURCE_DIR, as a
# newcomer would, and fails when one fails or when they leave a file outside the build folders. The demo's runs
# play under an Xvfb of their own with SDL's dummy audio, each ended by Escape once its picture is up; "make
# test" is left out, since this check runs beside it.
# Usage: readme-examples.sh SOURCE_DIR
set -eu
[ $# -eq 1 ] || { echo "usage: readme-examples.sh SOURCE_DIR" >&2; exit 2; }
fail() {
    echo "readme-examples: $*" >&2
    exit 1
}
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
git clone --quiet "$source_dir" "$work/clone"
cd "$work/clone"

exec 3>"$work/display"
# -noreset: a server that resets once its last client has gone drops the next run's connection meanwhile.
Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY SDL_AUDIODRIVER=dummy

# A demo started by COMMAND: its picture on the screen (the first run builds everything first), then Escape.
play_and_escape() {
    sh -c "$1" >"$work/run.log" 2>&1 &
    pid=$!
    deadline=$(($(date +%s) + 1800))
    until xdotool search --onlyvisible --name "lumen_vessel / vostra" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { cat "$work/run.log" >&2; fail "'$1' ended before its picture showed"; }
        [ "$(date +%s)" -lt "$deadline" ] || { kill "$pid"; fail "'$1': no picture after 30 minutes"; }
        sleep 1
    done
    sleep 3
    xdotool key Escape
    wait "$pid" || { cat "$work/run.log" >&2; fail "'$1' failed"; }
}

sed -n 's/^    //p' README.md | sed 's/[[:space:]]*#.*$//' | grep -v '^$' >"$work/commands"
while IFS= read -r command; do
    echo "readme-examples: $command" >&2
    case $command in
    "make test") echo "readme-examples: left out: this check runs beside it" >&2 ;;
    "make run"*) play_and_escape "$command" ;;
    *) sh -c "$command" </dev/null >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "'$command' failed"; } ;;
    esac
done <"$work/commands"

left=$(git status --porcelain --ignored | grep -v '^!! build[^/]*/$' || true)
[ -z "$left" ] || fail "files outside the build folders: $left"
echo "readme-examples: $(wc -l <"$work/commands") commands, nothing written outside the build folders" >&2
