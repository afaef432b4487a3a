#!/bin/sh
# lv-capture over the whole demo on one core, against the demo's own length: without output, with a WAV and with
# PNG frames. Each is run RUNS times and the fastest counts.
# Usage: bench/capture_speed.sh BUILD_DIR [RUNS] [CORE]   (BUILD_DIR/data must hold the generated lv.dat and lv.xm)
set -eu
[ $# -ge 1 ] || { echo "usage: capture_speed.sh BUILD_DIR [RUNS] [CORE]" >&2; exit 1; }
build=$(cd "$1" && pwd)
runs=${2:-3}
core=${3:-$(($(nproc) - 1))}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

now() {
    date +%s.%N
}

# Fastest wall time of RUNS captures with these options, in seconds.
fastest() {
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -rf "$out/frames"
        start=$(now)
        taskset -c "$core" "$build/bin/lv-capture" --data "$build/data" "$@"
        took=$(echo "$(now) - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" -eq 1 ]; then
            best=$took
        fi
        i=$((i + 1))
    done
    echo "$best"
}

none=$(fastest)
wav=$(fastest --wav "$out/music.wav")
png=$(fastest --png "$out/frames")
frames=$(ls "$out/frames" | wc -l)
# The WAV spans the frames exactly: 16-bit stereo after a 44-byte header.
length=$(echo "($(stat -c %s "$out/music.wav") - 44) / 4 / 44100" | bc -l)

report() {
    printf '%-10s %8.2f s  %7.1f x real time  (%.0f frames/s)\n' "$1" "$2" "$(echo "$length / $2" | bc -l)" \
        "$(echo "$frames / $2" | bc -l)"
}
printf 'demo: %d frames, %.2f s at 50 frames/s; core %s, fastest of %s runs\n' "$frames" "$length" "$core" "$runs"
report "no output" "$none"
report "--wav" "$wav"
report "--png" "$png"
