#!/bin/sh
# The real demo under Xvfb with SDL's dummy audio: played to its end, ended by Escape or a signal, seen on screen,
# in a window of its own, writing a position log that lv-capture replays, played without any sound device, beside
# a closed stdout and an X server that dies; and the first failures a newcomer meets, each of which must end at
# once with status 0 and say why.
# Usage: demo_e2e.sh MODE PROGRAM FOLDER [SCREENSHOT.png | LV_CAPTURE]
#   MODE: end, escape, signal, screenshot (SCREENSHOT.png), window, pause, pause-silent, log (LV_CAPTURE),
#         keep-frame (LV_CAPTURE), seek-keys,
#         no-sound, no-sound-sync, no-device, integer-scale, no-archive, no-module, closed-pipe, server-dies (under
#         Xvfb); no-display, unreachable-display (without one), signal-start-up (on an X server that never answers)
# The demo starts in FOLDER, which holds its data (or not, for the installed command); no-archive and no-module
# take the data from it and start the demo in folders of their own.
# Every wait is for a condition, with a deadline far beyond what an idle machine needs: a sanitized build on a
# busy machine takes many times longer to start, yet an idle run waits no longer than the demo takes.
set -eu
. "$(dirname "$0")/../script_lib.sh"

usage="usage: demo_e2e.sh MODE PROGRAM FOLDER [SCREENSHOT.png | LV_CAPTURE], MODE one of end escape signal
       screenshot window pause pause-silent log keep-frame seek-keys no-sound no-sound-sync no-device integer-scale no-archive
       no-module closed-pipe server-dies no-display unreachable-display signal-start-up"

# Starts the demo in the background, in the data folder (or in folder $1), with the arguments $demo_args and
# its output kept for the checks.
demo_args=
start_demo() {
    # shellcheck disable=SC2086
    (cd "${1:-$data}" && exec "$program" $demo_args >"$work/stdout" 2>"$work/stderr") &
    pid=$!
    started=$(date +%s)
}

# What the demo wrote on stderr, for a failure's message: a sanitizer's report or the demo's own reason.
demo_said() {
    if [ -s "$work/stderr" ]; then
        printf '; its stderr:\n%s' "$(cat "$work/stderr")"
    fi
}

# Waits at most $1 seconds for the demo to end; fails if it does not, or if its status is not 0.
end_with_status_zero() {
    deadline=$(($(date +%s) + $1))
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$(date +%s)" -ge "$deadline" ]; then
            kill -KILL "$pid"
            fail "still running after $1 s$(demo_said)"
        fi
        sleep 0.1
    done
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status$(demo_said)"
}

# Waits for the demo's end as end_with_status_zero does, then checks that it wrote nothing.
finish_demo() {
    end_with_status_zero "$1"
    # A loading failure also exits 0, with the missing names on stdout: a clean run writes nothing.
    if [ -s "$work/stdout" ] || [ -s "$work/stderr" ]; then
        cat "$work/stdout" "$work/stderr" >&2
        fail "the demo wrote output"
    fi
}

still_running() {
    kill -0 "$pid" 2>/dev/null || fail "ended by itself after $(($(date +%s) - started)) s$(demo_said)"
}

# Runs the command $3... until it succeeds, for at most $1 seconds, while the demo keeps running; $2 says what
# it waits for.
wait_until() {
    limit=$1
    what=$2
    shift 2
    deadline=$(($(date +%s) + limit))
    until "$@"; do
        still_running
        [ "$(date +%s)" -lt "$deadline" ] || fail "no $what after $limit s$(demo_said)"
        sleep 0.1
    done
}

# Whether the demo's window is on the screen, its id then in $window. The search is repeated rather than left
# to wait by itself: this xdotool dies of a window that goes away while it looks (SDL makes passing ones).
window_shown() {
    window=$(xdotool search --onlyvisible --name "lumen_vessel / vostra" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Whether the one window of the demo's name on the screen is a message box, smaller than the picture; its id in
# $window. xwininfo, since xdotool does not read the UTF-8 name SDL gives the box.
box_alone() {
    named=$(xwininfo -root -children 2>/dev/null | grep -F '"lumen_vessel / vostra"') || return 1
    [ "$(printf '%s\n' "$named" | wc -l)" -eq 1 ] || return 1
    window=$(printf '%s\n' "$named" | awk '{ print $1 }')
    size=$(printf '%s\n' "$named" | sed -n 's/.*  *\([0-9]*\)x\([0-9]*\)+[0-9]*+[0-9]*  .*/\1 \2/p')
    [ -n "$size" ] && [ "${size% *}" -lt 640 ] && [ "${size#* }" -lt 480 ]
}

# Whether the demo's window is $1 x $2 now.
window_is() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]
}

# Whether the demo handles SIGTERM yet: bit 14 of the caught signals' mask in /proc (its last four hex digits).
catches_sigterm() {
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
    [ -n "$mask" ] && [ $((0x${mask#"${mask%????}"} >> 14 & 1)) -eq 1 ]
}

# Whether a file named $1 followed by anything is in the work folder: the position log's temporary file.
temporary_of() {
    [ -n "$(find "$work" -name "$1?*")" ]
}

# Runs the demo in folder $1, which must end it with status 0 and the line $2 on stderr.
fails_saying() {
    start_demo "$1"
    end_with_status_zero 30
    grep -qF -- "$2" "$work/stderr" || fail "no '$2' on stderr: $(cat "$work/stderr")"
}

# Mean gray (0 to 255) and number of distinct grays of a region of the screenshot.
gray_stats() {
    convert "$shot" -crop "$1" +repage -colorspace gray -format "%[fx:int(mean*255)] %k" info:
}

# Whether a new screenshot, into $shot, shows a picture in region $1: not near black, and many grays.
picture_in() {
    import -window root "$shot" 2>/dev/null || return 1
    read -r mean grays <<EOF
$(gray_stats "$1")
EOF
    [ "$mean" -ge 16 ] && [ "$grays" -ge 32 ]
}

# Whether region $1 of the last screenshot is black.
black_in() {
    read -r mean grays <<EOF
$(gray_stats "$1")
EOF
    [ "$mean" -eq 0 ]
}

# Whether the screenshot shows the picture letterboxed in the window resized to 900 x 400 at ($X, $Y): 533 x 400
# in the middle, a black bar of 183 columns each side.
letterboxed_in_window() {
    picture_in "400x300+$((X + 250))+$((Y + 50))" && black_in "170x400+$X+$Y"
}

# The clock reading of the first frame at each order from 1 up, less that of order 1 (where the music has
# surely started), one a line, from position log $1.
order_times() {
    awk '$2 != last { last = $2; if ($2 >= 1) { if (!base) base = $1; print $2, $1 - base } }' "$1"
}

# A driver name SDL does not have: no sound device at all.
NO_AUDIO=no-such-driver

# The middle of the 1280 x 800 screen, which shows the 640 x 480 picture at 1066 x 800.
SCREEN_MIDDLE=600x300+340+250

inside_display() {
    case $mode in
    end)
        start_demo
        finish_demo 90
        elapsed=$(($(date +%s) - started))
        # The fast module reaches order 11 in about 7 s; far less means it never really played.
        [ "$elapsed" -ge 4 ] || fail "ended after only $elapsed s"
        ;;
    escape | signal)
        # Started as under nohup: SIGHUP ignored, which the demo must leave so.
        if [ "$mode" = signal ]; then
            trap '' HUP
        fi
        # With the picture on the screen the demo is playing, and its window there to take the key.
        start_demo
        shot=$work/screen.png
        wait_until 60 "picture on the screen" picture_in $SCREEN_MIDDLE
        # SIGTERM: a background job of a script has SIGINT ignored, which SDL then leaves alone.
        if [ "$mode" = escape ]; then
            xdotool key Escape
        else
            kill -HUP "$pid"
            sleep 1
            still_running
            kill -TERM "$pid"
        fi
        finish_demo 30
        ;;
    screenshot)
        # Past the opening wipe: five seconds after the first picture, whatever start-up took. Taken in the work
        # folder, kept only once the run has passed.
        shot=$work/screen.png
        start_demo
        wait_until 60 "picture on the screen" picture_in $SCREEN_MIDDLE
        sleep 5
        wait_until 60 "picture on the screen mid-run" picture_in $SCREEN_MIDDLE
        # A black bar of 107 columns each side.
        black_in 100x800+0+0 || fail "the letterbox bar is not black: mean gray $mean"
        xdotool key Escape
        finish_demo 30
        cp "$shot" "$extra"
        ;;
    window)
        demo_args=--window
        start_demo
        wait_until 60 "window" window_shown
        eval "$(xdotool getwindowgeometry --shell "$window")"
        # On the 1280 x 800 screen twice the picture does not fit: the window is the picture's own size.
        [ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "the window is $WIDTH x $HEIGHT, not 640 x 480"
        xdotool windowsize "$window" 900 400
        shot=$work/window.png
        wait_until 60 "picture letterboxed in the resized window" letterboxed_in_window
        # Resized far past any display (an X request could not carry its frame), the window is sized back to the
        # largest the demo draws, and plays on; back at 900 x 400 the picture is there again. 16384, not 32767:
        # Mesa's software GL presents a frame of the window's new size before the demo hears of it, and past 2 GiB
        # (32767 x 32767) its swap reads beyond the buffer it made, which the sanitized build dies of.
        xdotool windowsize "$window" 16384 16384
        wait_until 60 "the window sized back to 8192 x 8192" window_is 8192 8192
        sleep 1
        still_running
        xdotool windowsize "$window" 900 400
        wait_until 60 "picture letterboxed in the window sized back" letterboxed_in_window
        # Beside other windows Alt belongs to the desktop (Alt-Tab): only Escape ends the demo.
        xdotool key alt
        sleep 1
        still_running
        xdotool key Escape
        finish_demo 30
        ;;
    pause | pause-silent)
        # Space pauses the picture and the music together and resumes them: the frames drawn meanwhile repeat the
        # paused moment, the clock never runs back, and the demo still ends at order 11; with a device or silent,
        # without one. F11 and a double click take the window to full screen and back.
        demo_args=--window
        if [ "$mode" = pause-silent ]; then
            demo_args="--window --no-sound"
            export SDL_AUDIODRIVER=$NO_AUDIO
        fi
        export LV_POSITION_LOG="$work/positions.log"
        start_demo
        wait_until 60 "window" window_shown
        sleep 1
        xdotool key space
        # Paused for as long as this takes, a second at least: the fast module would end meanwhile otherwise.
        xdotool key F11
        wait_until 60 "full screen" window_is 1280 800
        xdotool key F11
        wait_until 60 "the window back" window_is 640 480
        xdotool mousemove --window "$window" 100 100 click --repeat 2 --delay 50 1
        wait_until 60 "full screen by a double click" window_is 1280 800
        # Each double click a second after the last, so that SDL counts its clicks from one again.
        sleep 1
        xdotool mousemove 640 400 click --repeat 2 --delay 50 1
        wait_until 60 "the window back by a double click in full screen" window_is 640 480
        sleep 1
        xdotool mousemove --window "$window" 100 100 click --repeat 2 --delay 50 1
        wait_until 60 "full screen again" window_is 1280 800
        sleep 1
        xdotool key space
        finish_demo 90
        [ "$(tail -n 1 "$LV_POSITION_LOG" | cut -d ' ' -f 2)" -eq 11 ] || fail "the log's last frame is not at order 11"
        # The longest run of frames with the same clock reading, and whether the clock ever ran back.
        awk 'NR > 1 && $1 < last { back = 1 } $1 == last { run++ } $1 != last { run = 1 } run > most { most = run }
             { last = $1 } END { print most, back + 0 }' "$LV_POSITION_LOG" >"$work/runs"
        read -r most back <"$work/runs"
        [ "$back" -eq 0 ] || fail "the clock ran back"
        # Over a second paused at 100 frames a second, far fewer on a busy machine; never many without a pause.
        [ "$most" -ge 20 ] || fail "no paused stretch: at most $most frames with the same clock reading"
        # Frames at one clock reading draw one position: the music stood still with the clock.
        awk '$1 == ms && $0 != line { bad = 1 } { ms = $1; line = $0 } END { exit bad }' "$LV_POSITION_LOG" ||
            fail "frames paused at one moment drew different positions"
        ;;
    log)
        export LV_POSITION_LOG="$work/positions.log"
        start_demo
        finish_demo 90
        lines=$(wc -l <"$LV_POSITION_LOG")
        # Some 700 frames on an idle machine; a busy one draws far fewer, its frame events coalesced.
        [ "$lines" -ge 10 ] || fail "the position log has $lines lines"
        ! grep -Evq '^[0-9]+ [0-9]+ [0-9]+$' "$LV_POSITION_LOG" || fail "the position log has a malformed line"
        [ "$(tail -n 1 "$LV_POSITION_LOG" | cut -d ' ' -f 2)" -eq 11 ] || fail "the log's last frame is not at order 11"
        "$extra" --data "$data" --positions "$LV_POSITION_LOG" --png "$work/frames" 2>"$work/capture" ||
            fail "lv-capture does not replay the log: $(cat "$work/capture")"
        frames=$(find "$work/frames" -name 'frame-*.png' | wc -l)
        [ "$frames" -eq "$lines" ] || fail "lv-capture drew $frames frames of a log of $lines lines"
        ;;
    keep-frame)
        # F12 in a window keeps the frame on screen, in the pictures folder user-dirs.dirs names, under its time,
        # as lv-capture draws that moment: one of the position log's frames of that time, replayed (around a
        # pause, frames at one clock reading may draw two positions). Paused, the same moment kept twice takes a
        # second name, replacing nothing.
        demo_args="--window --no-sound"
        export SDL_AUDIODRIVER=$NO_AUDIO HOME="$work/home" XDG_CONFIG_HOME="$work/config"
        mkdir -p "$HOME/Bilder" "$XDG_CONFIG_HOME"
        # shellcheck disable=SC2016
        echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
        export LV_POSITION_LOG="$work/positions.log"
        start_demo
        wait_until 60 "window" window_shown
        sleep 1
        xdotool key F12
        xdotool key space
        xdotool key F12
        xdotool key F12
        xdotool key space
        sleep 0.5
        xdotool key Escape
        end_with_status_zero 60
        [ ! -s "$work/stderr" ] || fail "the demo wrote errors: $(cat "$work/stderr")"
        [ "$(grep -c "kept as $HOME/Bilder/lumen_vessel-" "$work/stdout")" -eq 3 ] ||
            fail "not three frames kept: $(cat "$work/stdout")"
        ls "$HOME/Bilder" >"$work/kept"
        [ "$(grep -c -- '-2\.png$' "$work/kept")" -eq 1 ] || fail "the second copy of one moment: $(cat "$work/kept")"
        "$extra" --data "$data" --positions "$LV_POSITION_LOG" --png "$work/frames" 2>"$work/capture" ||
            fail "lv-capture does not replay the log: $(cat "$work/capture")"
        while read -r name; do
            ms=$(echo "$name" | sed 's/^lumen_vessel-\([0-9]*\)m\([0-9]*\)\.\([0-9]*\)s.*/\1 \2 \3/' |
                awk '{ print $1 * 60000 + $2 * 1000 + $3 }')
            lines=$(awk -v ms="$ms" '$1 == ms { print NR }' "$LV_POSITION_LOG")
            [ -n "$lines" ] || fail "no frame of the log at $ms ms, $name's time"
            same=
            for line in $lines; do
                if cmp -s "$HOME/Bilder/$name" "$(printf '%s/frames/frame-%06d.png' "$work" $((line - 1)))"; then
                    same=$line
                fi
            done
            [ -n "$same" ] || fail "$name is none of lv-capture's frames of that moment (lines $lines of the log)"
        done <"$work/kept"
        ;;
    seek-keys)
        # Right, Left and Home in a window move the picture and the music: the log's clock jumps 5 s on, 5 s
        # back, then to the start, and the music heard follows at once (order 0 right after Home); M mutes.
        demo_args=--window
        export LV_POSITION_LOG="$work/positions.log"
        start_demo
        wait_until 60 "window" window_shown
        sleep 6
        xdotool key Right
        sleep 1
        xdotool key Left
        sleep 1
        xdotool key m
        xdotool key Home
        sleep 1
        xdotool key Escape
        finish_demo 60
        awk 'NR > 1 { d = $1 - last; if (d > 4500 && d < 5500) on++; if (d < -4500 && d > -5500) back++
                      if (last > 5000 && $1 < 100) { home = NR; order = $2 } }
             { last = $1 } END { print on + 0, back + 0, home + 0, order + 0 }' "$LV_POSITION_LOG" >"$work/jumps"
        read -r on back home order <"$work/jumps"
        [ "$on" -eq 1 ] && [ "$back" -eq 1 ] && [ "$home" -gt 0 ] ||
            fail "not one jump 5 s on, one 5 s back and one to the start: $on, $back, line $home; the clock's steps \
of over 200 ms (line: ms): $(awk 'NR > 1 && ($1 - last > 200 || last - $1 > 200) { printf "%d: %d, ", NR, $1 - last }
                { last = $1 } END { printf "of %d lines", NR }' "$LV_POSITION_LOG")"
        [ "$order" -eq 0 ] || fail "the first frame after Home drew order $order"
        ;;
    no-sound)
        # Without a sound device it plays all the same, and a signal still ends it with status 0.
        export SDL_AUDIODRIVER=$NO_AUDIO
        demo_args=--no-sound
        shot=$work/screen.png
        start_demo
        wait_until 60 "picture on the screen" picture_in $SCREEN_MIDDLE
        sleep 5
        wait_until 60 "picture on the screen mid-run" picture_in $SCREEN_MIDDLE
        kill -TERM "$pid"
        finish_demo 30
        ;;
    no-sound-sync)
        # The silent run's orders come when the dummy device's do: the module sets the pace without a device.
        export LV_POSITION_LOG="$work/heard.log"
        start_demo
        finish_demo 90
        export LV_POSITION_LOG="$work/silent.log" SDL_AUDIODRIVER=$NO_AUDIO
        demo_args=--no-sound
        start_demo
        finish_demo 90
        [ "$(tail -n 1 "$work/silent.log" | cut -d ' ' -f 2)" -eq 11 ] || fail "the silent run did not reach order 11"
        order_times "$work/heard.log" >"$work/heard.times"
        order_times "$work/silent.log" >"$work/silent.times"
        [ "$(wc -l <"$work/silent.times")" -eq 11 ] || fail "the silent run skipped orders: $(cat "$work/silent.times")"
        # A busy machine draws late by some frames, and SDL's dummy device keeps time only roughly (some 3 % fast
        # here, the silent run within a frame of the module's own tempo); far more than that is another pace.
        join "$work/heard.times" "$work/silent.times" | awk '
            { d = $3 - $2; if (d < 0) d = -d
              if (d > 150 + $2 / 20) { print "order " $1 ": " $2 " ms with the device, " $3 " ms silent"; bad = 1 } }
            END { exit bad }' >&2 || fail "the silent run keeps another pace than the device"
        ;;
    integer-scale)
        # 1280 x 800 holds the picture once: 640 x 480 in the middle, a black border of 320 columns each side.
        demo_args=--integer-scale
        shot=$work/screen.png
        start_demo
        wait_until 60 "picture on the screen" picture_in 500x300+390+250
        black_in 300x800+0+0 && black_in 300x800+980+0 || fail "the border is not black: mean gray $mean"
        xdotool key Escape
        finish_demo 30
        ;;
    no-device)
        # The box appears only once the demo's window has gone, and the demo ends when it is answered.
        # Once with no driver SDL knows, once with ALSA finding no device (an empty configuration), whose own
        # reports stay off stderr: the demo's message comes first.
        : >"$work/empty.conf"
        for driver in "$NO_AUDIO" alsa; do
            (export SDL_AUDIODRIVER=$driver ALSA_CONFIG_PATH="$work/empty.conf" && start_demo &&
                wait_until 30 "the message box alone on the screen ($driver)" box_alone &&
                xdotool key --window "$window" Return 2>/dev/null && end_with_status_zero 30)
            head -n 1 "$work/stderr" | grep -qxF "lumen_vessel / vostra: Can't initialize device" ||
                fail "not our reason first ($driver): $(cat "$work/stderr")"
        done
        grep -qF -- "--no-sound plays the demo without sound" "$work/stderr" ||
            fail "the message without a device does not mention --no-sound: $(cat "$work/stderr")"
        ;;
    no-archive)
        mkdir "$work/empty"
        fails_saying "$work/empty" "can't open \"lv.dat\" in $work/empty: No such file or directory"
        grep -qx "COLTAB.DAT" "$work/stdout" || fail "the missing names are not on stdout"
        # On a terminal both streams mix: the reason must come after the names, where it stays in view.
        last=$(cd "$work/empty" && "$program" 2>&1 | tail -n 1)
        case $last in
        *"can't open \"lv.dat\""*) ;;
        *) fail "the reason is not the last line when stdout and stderr are one: '$last'" ;;
        esac
        ;;
    closed-pipe)
        # The missing names go to a stdout whose reader has already gone: the writes fail, the demo goes on.
        mkdir "$work/empty"
        (cd "$work/empty" && exec perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die;
            exec @ARGV' "$program" 2>"$work/stderr") &
        pid=$!
        end_with_status_zero 30
        grep -qF "can't open \"lv.dat\"" "$work/stderr" || fail "no reason on stderr: $(cat "$work/stderr")"
        ;;
    server-dies)
        # The X server goes away mid-run: the demo ends with status 0, its log's temporary file removed.
        export LV_POSITION_LOG="$work/dying.log"
        start_demo
        shot=$work/screen.png
        wait_until 60 "picture on the screen" picture_in $SCREEN_MIDDLE
        kill -KILL "$x_server"
        wait "$x_server" 2>/dev/null || true
        x_server=
        end_with_status_zero 30
        grep -qF "the display went away" "$work/stderr" || fail "no reason on stderr: $(cat "$work/stderr")"
        ! temporary_of dying.log || fail "the position log's temporary file is left behind"
        ;;
    no-module)
        mkdir "$work/no-module"
        cp "$data/lv.dat" "$work/no-module/"
        fails_saying "$work/no-module" "can't play \"lv.xm\": No such file or directory"
        ;;
    *)
        fail "$usage"
        ;;
    esac
}

# The cases that need no display, or must have none, or one of their own.
without_display() {
    case $mode in
    signal-start-up)
        # An X server that has stopped: the kernel takes the connection, nothing ever answers, and start-up
        # waits inside SDL's video start, where no event is ever read. The position log's temporary file, made
        # before that, must go with the process.
        start_x_server 640x480x24
        kill -STOP "$x_server"
        (export LV_POSITION_LOG="$work/start-up.log" && start_demo &&
            wait_until 60 "handler of SIGTERM" catches_sigterm &&
            wait_until 60 "temporary position log" temporary_of start-up.log && sleep 1 && still_running &&
            kill -TERM "$pid" && end_with_status_zero 10 &&
            { ! temporary_of start-up.log || fail "the position log's temporary file is left behind"; })
        ;;
    no-display)
        # Our own words alone, whatever the environment lacks besides (no XDG_RUNTIME_DIR here).
        (unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER XDG_RUNTIME_DIR && fails_saying "$data" "there is no display")
        [ "$(cat "$work/stderr")" = "lumen_vessel / vostra: can't open the window
there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set" ] || fail "more than our message: $(cat "$work/stderr")"
        ;;
    unreachable-display)
        # A socket path in the work folder, where nothing listens: any display number might be someone's server.
        (unset WAYLAND_DISPLAY SDL_VIDEODRIVER XDG_RUNTIME_DIR && export DISPLAY="$work/no-server" &&
            fails_saying "$data" "there is no display: DISPLAY names \"$work/no-server\", but no X server answers")
        ! grep -q XDG_RUNTIME_DIR "$work/stderr" || fail "another library's complaint: $(cat "$work/stderr")"
        ;;
    esac
}

[ $# -ge 3 ] || fail "$usage"
mode=$1
program=$2
data=$3
extra=${4:-}

case $mode in
end | escape | signal | window | pause | pause-silent | no-sound | no-sound-sync | no-device | integer-scale | \
    no-archive | no-module | closed-pipe | server-dies | no-display | unreachable-display | signal-start-up | \
    seek-keys) ;;
screenshot | log | keep-frame) [ -n "$extra" ] || fail "$usage" ;;
*) fail "$usage" ;;
esac
# Any folder: the installed command finds its data by itself; missing data shows as output, which fails the run.
[ -d "$data" ] || fail "no folder $data"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
if [ -n "$extra" ]; then
    extra=$(cd "$(dirname "$extra")" && pwd)/$(basename "$extra")
fi
make_work
export SDL_AUDIODRIVER=dummy
case $mode in
no-display | unreachable-display | signal-start-up)
    without_display
    ;;
*)
    start_x_server 1280x800x24
    inside_display
    ;;
esac
