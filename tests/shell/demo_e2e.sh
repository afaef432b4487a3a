#!/bin/sh
# The real demo under Xvfb with SDL's dummy audio: played to its end, ended by Escape or a signal, seen on screen,
# played in a window of its own, or played to its end writing a position log that lv-capture then replays.
# Usage: demo_e2e.sh end|escape|signal|window PROGRAM FOLDER
#        demo_e2e.sh screenshot PROGRAM FOLDER SCREENSHOT.png
#        demo_e2e.sh log PROGRAM FOLDER LV_CAPTURE
# The demo starts in FOLDER, which holds its data (or not, for the installed command).
set -eu

usage="usage: demo_e2e.sh end|escape|signal|window|screenshot|log PROGRAM FOLDER [SCREENSHOT.png|LV_CAPTURE]"
fail() {
    echo "demo_e2e: $*" >&2
    exit 1
}

# Starts the demo in the background, in the data folder, with its output kept for the checks.
start_demo() {
    (cd "$data" && exec "$program" "$@" >"$work/stdout" 2>"$work/stderr") &
    pid=$!
    started=$(date +%s)
}

# Waits at most $1 seconds for the demo to end; fails if it does not, else checks its status and output.
finish_demo() {
    deadline=$(($(date +%s) + $1))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$deadline" ]; then
            kill -KILL "$pid"
            fail "still running after $1 s"
        fi
        sleep 0.2
    done
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
    # A loading failure also exits 0, with the missing names on stdout: a clean run writes nothing.
    if [ -s "$work/stdout" ] || [ -s "$work/stderr" ]; then
        cat "$work/stdout" "$work/stderr" >&2
        fail "the demo wrote output"
    fi
}

# On a loaded machine the window can take a while: keys sent before it exists would be lost.
wait_for_window() {
    timeout 30 xdotool search --sync --name "lumen_vessel / vostra" >/dev/null || fail "no window after 30 s"
}

still_running() {
    kill -0 "$pid" 2>/dev/null || fail "ended by itself after $(($(date +%s) - started)) s"
}

# Mean gray (0 to 255) and number of distinct grays of a region of the screenshot.
gray_stats() {
    convert "$shot" -crop "$1" +repage -colorspace gray -format "%[fx:int(mean*255)] %k" info:
}

inside_display() {
    case $mode in
    end)
        start_demo
        finish_demo 60
        elapsed=$(($(date +%s) - started))
        # The fast module reaches order 11 in about 7 s; far less means it never really played.
        [ "$elapsed" -ge 4 ] || fail "ended after only $elapsed s"
        ;;
    escape | signal)
        start_demo
        wait_for_window
        sleep 2
        still_running
        # SIGTERM: a background job of a script has SIGINT ignored, which SDL then leaves alone.
        if [ "$mode" = escape ]; then
            xdotool key Escape
        else
            kill -TERM "$pid"
        fi
        finish_demo 5
        ;;
    screenshot)
        start_demo
        wait_for_window
        sleep 6
        still_running
        import -window root "$shot"
        xdotool key Escape
        finish_demo 5
        # 1280 x 800 shows the 640 x 480 picture at 1066 x 800: a black bar of 107 columns each side.
        read -r mean grays <<EOF
$(gray_stats 600x300+340+250)
EOF
        [ "$mean" -ge 16 ] && [ "$grays" -ge 32 ] || fail "the picture is blank: mean gray $mean, $grays grays"
        read -r mean grays <<EOF
$(gray_stats 100x800+0+0)
EOF
        [ "$mean" -eq 0 ] || fail "the letterbox bar is not black: mean gray $mean"
        ;;
    window)
        start_demo --window
        wait_for_window
        sleep 2
        id=$(xdotool search --name "lumen_vessel / vostra" | head -n 1)
        eval "$(xdotool getwindowgeometry --shell "$id")"
        # On the 1280 x 800 screen twice the picture does not fit: the window is the picture's own size.
        [ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "the window is $WIDTH x $HEIGHT, not 640 x 480"
        xdotool windowsize "$id" 900 400
        sleep 1
        shot=$work/window.png
        import -window root "$shot"
        # Letterboxed in 900 x 400: the picture is 533 x 400 in the middle, a black bar of 183 columns each side.
        read -r mean grays <<STATS
$(gray_stats "400x300+$((X + 250))+$((Y + 50))")
STATS
        [ "$mean" -ge 16 ] && [ "$grays" -ge 32 ] || fail "the window shows no picture: mean gray $mean, $grays grays"
        read -r mean grays <<STATS
$(gray_stats "170x400+$X+$Y")
STATS
        [ "$mean" -eq 0 ] || fail "the window's letterbox bar is not black: mean gray $mean"
        # Beside other windows Alt belongs to the desktop (Alt-Tab): only Escape ends the demo.
        xdotool key alt
        sleep 1
        still_running
        xdotool key Escape
        finish_demo 5
        ;;
    log)
        log=$work/positions.log
        LV_POSITION_LOG=$log start_demo
        finish_demo 60
        lines=$(wc -l <"$log")
        [ "$lines" -ge 100 ] || fail "the position log has $lines lines"
        ! grep -Evq '^[0-9]+ [0-9]+ [0-9]+$' "$log" || fail "the position log has a malformed line"
        [ "$(tail -n 1 "$log" | cut -d ' ' -f 2)" -eq 11 ] || fail "the log's last frame is not at order 11"
        "$extra" --data "$data" --positions "$log" --png "$work/frames" 2>"$work/capture" ||
            fail "lv-capture does not replay the log: $(cat "$work/capture")"
        frames=$(find "$work/frames" -name 'frame-*.png' | wc -l)
        [ "$frames" -eq "$lines" ] || fail "lv-capture drew $frames frames of a log of $lines lines"
        ;;
    *)
        fail "$usage"
        ;;
    esac
}

[ $# -ge 3 ] || fail "$usage"
mode=$1
program=$2
data=$3
extra=${4:-}
shot=$extra

if [ -n "${DEMO_E2E_INSIDE:-}" ]; then
    work=$DEMO_E2E_INSIDE
    inside_display
    exit 0
fi

case $mode in
end | escape | signal | window) ;;
screenshot | log) [ -n "$extra" ] || fail "$usage" ;;
*) fail "$usage" ;;
esac
# Any folder: the installed command finds its data by itself; missing data shows as output, which fails the run.
[ -d "$data" ] || fail "no folder $data"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
if [ -n "$extra" ]; then
    extra=$(cd "$(dirname "$extra")" && pwd)/$(basename "$extra")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy DEMO_E2E_INSIDE="$work"
xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$mode" "$program" "$data" "$extra"
