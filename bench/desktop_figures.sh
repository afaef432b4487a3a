#!/bin/sh
# Start-up and resident size of the demo beside a bare SDL window with a renderer, under one Xvfb display:
# each program started RUNS times with present_clock preloaded, then one whole run of the demo sampled each second.
# Usage: bench/desktop_figures.sh BUILD_DIR [RUNS]   (from the source folder; SDL's dummy audio driver)
set -eu
[ $# -ge 1 ] || { echo "usage: desktop_figures.sh BUILD_DIR [RUNS]" >&2; exit 1; }

if [ -z "${DESKTOP_FIGURES_INSIDE:-}" ]; then
    build=$(cd "$1" && pwd)
    export SDL_AUDIODRIVER=dummy DESKTOP_FIGURES_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" "${2:-5}"
fi
build=$1
runs=$2
clock=$build/bench/libpresent_clock.so

# The first-picture line of each run, as "first_ms window_ms renderer_ms resident_kib".
starts() {
    sed -n 's/^present_clock: first picture at \([0-9.]*\) ms; window \([0-9.]*\) ms, renderer \([0-9.]*\) ms.*resident \([0-9]*\) KiB$/\1 \2 \3 \4/p'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

report() {
    printf '%s: first picture %s ms (window %s ms, renderer %s ms), resident at that point %s KiB\n' "$1" \
        "$(cut -d' ' -f1 "$2" | median)" "$(cut -d' ' -f2 "$2" | median)" "$(cut -d' ' -f3 "$2" | median)" \
        "$(cut -d' ' -f4 "$2" | median)"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
    LD_PRELOAD=$clock "$build/bin/bare_window" 1 2>&1 | starts >>"$work/bare"
    (cd "$build/data" && LD_PRELOAD=$clock timeout -s TERM 2 "$build/bin/lumen_vessel" 2>&1 | starts >>"$work/demo")
    i=$((i + 1))
done
report "bare SDL window" "$work/bare"
report "lumen_vessel   " "$work/demo"

# Resident size over a whole run, from the start to order 11.
(cd "$build/data" && exec "$build/bin/lumen_vessel") &
pid=$!
while sleep 1 && kill -0 "$pid" 2>/dev/null; do
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null >>"$work/rss" || true
done
wait "$pid"
awk 'NR == 2 { first = $1 } { last = $1; if ($1 > max) max = $1 } END {
    printf "lumen_vessel over a whole run (%d samples): resident %d KiB after 2 s, %d KiB at the end, %d KiB at most\n",
        NR, first, last, max }' "$work/rss"
LD_PRELOAD=$clock "$build/bin/bare_window" 10 2>&1 | sed -n 's/^present_clock: resident at exit \([0-9]*\) KiB, peak \([0-9]*\) KiB$/bare SDL window after 10 s: resident \1 KiB, peak \2 KiB/p'
