#!/bin/sh
# Runs each libFuzzer target for a bounded time on a corpus seeded with small valid inputs; fails on any crash.
# usage: scripts/run-fuzzers.sh [BUILD_DIR [SECONDS [WORKERS [TARGETS]]]]
# With WORKERS above 1 each target runs in libFuzzer's fork mode, that many processes sharing one corpus.
# TARGETS: some of "archive tga positions frame module" (all by default), each for SECONDS.
set -eu
build=$(cd "${1:-build-fuzz}" && pwd)
seconds=${2:-60}
workers=${3:-1}
targets=${4:-archive tga positions frame module}
work="$build/fuzz-run"
mkdir -p "$work/artifacts"
"$build/bin/fuzz_seeds" "$work/seeds"
parallel=""
if [ "$workers" -gt 1 ]; then
    parallel="-fork=$workers"
fi
for target in $targets; do
    mkdir -p "$work/corpus-$target"
    echo "fuzz: $target for ${seconds}s with $workers worker(s)" >&2
    # -close_fd_mask=3 silences the loaders' own output; the fuzzer's and the sanitizers' reports still show.
    # shellcheck disable=SC2086 # $parallel is one flag or none
    "$build/bin/${target}_fuzzer" $parallel -max_total_time="$seconds" -timeout=10 -close_fd_mask=3 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" "$work/corpus-$target" "$work/seeds/$target"
done
