# What the test scripts share, sourced by each first thing: `fail`, whose message names the script;
# `check_usage COUNT "$@"`, which fails with the script's own "# Usage:" line unless it has COUNT arguments;
# `make_work`, which sets $work to a fresh folder that is removed when the script ends, however it ends;
# `start_x_server WxHxD`, which starts an Xvfb of that screen for the script and sets DISPLAY and $x_server.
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
    trap 'end_work' EXIT
}

x_server=
end_work() {
    if [ -n "$x_server" ]; then
        kill -CONT "$x_server" 2>/dev/null || true
        kill -TERM "$x_server" 2>/dev/null || true
        wait "$x_server" 2>/dev/null || true
    fi
    rm -rf "$work"
}

# Xvfb picks a free display number itself and writes it once it listens: no number is guessed, so servers that
# start at the same moment, the tests' own or anyone else's, never take the same one. -noreset: by default the
# server resets itself when its last client has gone (a demo run, an xdotool), and drops a client that connects
# meanwhile, which then finds no display. Needs make_work first.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" 2>"$work/x-server.log" &
    x_server=$!
    deadline=$(($(date +%s) + 60))
    until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
        kill -0 "$x_server" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/x-server.log")"
        [ "$(date +%s)" -lt "$deadline" ] || fail "Xvfb gave no display number in 60 s"
        sleep 0.05
    done
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}
