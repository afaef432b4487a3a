#!/bin/sh
# The CPU time lv-capture itself spends per frame of a whole-demo --video capture, ffmpeg's not counted: the
# capture's user and system time read from /proc while it runs (its last reading, once it waits for ffmpeg to
# join the sound, is its total). Each scale is captured RUNS times and the least counts.
# Usage: bench/video_cpu.sh BUILD_DIR [RUNS] [SCALE...]   (needs ffmpeg; BUILD_DIR/data holds the generated data)
set -eu
[ $# -ge 1 ] || { echo "usage: video_cpu.sh BUILD_DIR [RUNS] [SCALE...]" >&2; exit 1; }
build=$(cd "$1" && pwd)
runs=${2:-3}
shift $(($# >= 2 ? 2 : 1))
scales=${*:-1 2}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ticks=$(getconf CLK_TCK)

# Clock ticks of user and system time of one capture.
capture_ticks() {
    rm -f "$out/demo.mp4"
    "$build/bin/lv-capture" --data "$build/data" --scale "$1" --video "$out/demo.mp4" 2>/dev/null &
    pid=$!
    used=0
    while stat=$(cat "/proc/$pid/stat" 2>/dev/null); do
        # After the name in brackets: state is field 1, utime 12 and stime 13.
        set -- $(echo "$stat" | sed 's/.*) //')
        used=$((${12} + ${13}))
        [ "$1" != Z ] || break
        sleep 0.05
    done
    wait "$pid"
    echo "$used"
}

frames=$("$build/bin/lv-capture" --data "$build/data" 2>&1 >/dev/null | sed -n 's/^lv-capture: \([0-9]*\) frames.*/\1/p')
printf 'demo: %d frames; lv-capture %s, least of %s runs\n' "$frames" "$build/bin/lv-capture" "$runs"
for scale in $scales; do
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        used=$(capture_ticks "$scale")
        if [ -z "$best" ] || [ "$used" -lt "$best" ]; then
            best=$used
        fi
        i=$((i + 1))
    done
    printf -- '--scale %s: %.2f s of CPU, %.3f ms a frame\n' "$scale" "$(echo "$best / $ticks" | bc -l)" \
        "$(echo "$best * 1000 / $ticks / $frames" | bc -l)"
done
