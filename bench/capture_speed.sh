#!/bin/sh
# lv-capture over the whole demo against the demo's own length: without output and with a WAV on one core, and
# PNG frames with one job on that core, on two cores and on every core, with the speed-up over one job. Each is
# run RUNS times and the fastest counts.
# Usage: bench/capture_speed.sh BUILD_DIR [RUNS] [CORE]   (BUILD_DIR/data must hold the generated lv.dat and lv.xm)
set -eu
[ $# -ge 1 ] || { echo "usage: capture_speed.sh BUILD_DIR [RUNS] [CORE]" >&2; exit 1; }
build=$(cd "$1" && pwd)
runs=${2:-3}
core=${3:-$(($(nproc) - 1))}
cores=$(nproc)
two_cores="$core,$(( (core + cores - 1) % cores ))"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

now() {
    date +%s.%N
}

# Fastest wall time of RUNS captures on the cores given (taskset's list), with these options, in seconds.
fastest() {
    on=$1
    shift
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -rf "$out/frames"
        start=$(now)
        taskset -c "$on" "$build/bin/lv-capture" --data "$build/data" "$@"
        took=$(echo "$(now) - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" -eq 1 ]; then
            best=$took
        fi
        i=$((i + 1))
    done
    echo "$best"
}

none=$(fastest "$core")
wav=$(fastest "$core" --wav "$out/music.wav")
png_one=$(fastest "$core" --png "$out/frames" --jobs 1)
# The default --jobs is the number of cores taskset leaves the capture.
png_two=$(fastest "$two_cores" --png "$out/frames")
png_all=$(fastest "0-$((cores - 1))" --png "$out/frames")
frames=$(ls "$out/frames" | wc -l)
# The WAV spans the frames exactly: 16-bit stereo after a 44-byte header.
length=$(echo "($(stat -c %s "$out/music.wav") - 44) / 4 / 44100" | bc -l)

report() {
    printf '%-24s %8.2f s  %7.1f x real time  (%.0f frames/s)%s\n' "$1" "$2" "$(echo "$length / $2" | bc -l)" \
        "$(echo "$frames / $2" | bc -l)" "$3"
}
speedup() {
    printf ', %.2fx one job' "$(echo "$png_one / $1" | bc -l)"
}
printf 'demo: %d frames, %.2f s at 50 frames/s; fastest of %s runs\n' "$frames" "$length" "$runs"
report "no output, core $core" "$none" ""
report "--wav, core $core" "$wav" ""
report "--png --jobs 1, core $core" "$png_one" ""
report "--png, cores $two_cores" "$png_two" "$(speedup "$png_two")"
report "--png, all $cores cores" "$png_all" "$(speedup "$png_all")"
