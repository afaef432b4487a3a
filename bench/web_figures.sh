#!/bin/sh
# The browser build's figures beside their baselines, all in one run (bench/README.md, "In a browser"):
# the heaviest scene frame in wasm under Node against the same program built natively, then the page's weight,
# its click to first frame and the cost of its main loop in headless Chromium.
# Usage: bench/web_figures.sh [NATIVE_BUILD] [WEB_BUILD]   (defaults build and build-web, both already built)
set -eu
native=${1:-build}
web=${2:-build-web}
cd "$(dirname "$0")/.."

runs=$(mktemp -d)
trap 'rm -rf "$runs"' EXIT
# Alternating, so that both meet the machine alike.
for i in 1 2 3 4 5; do
    "$native/bin/frame_bench" > "$runs/native$i"
    node "$web/bin/frame_bench.js" > "$runs/wasm$i"
done
echo "scenes: the heaviest of the 24 schedule frames (fastest call of each), per run"
for i in 1 2 3 4 5; do
    paste "$runs/native$i" "$runs/wasm$i" | awk -v run="$i" '
        { if ($3 > n) { n = $3; ne = $2 } if ($7 > w) { w = $7; we = $2 } if ($7 / $3 > r) { r = $7 / $3; re = $2 } }
        END { printf "  run %s: native %.1f us (entry %s), wasm %.1f us (entry %s): %.2fx; worst entry %s at %.2fx\n",
                     run, n, ne, w, we, w / n, re, r }'
done

LV_WEB_BUILD=$(realpath "$web") node bench/web_page_figures.mjs
