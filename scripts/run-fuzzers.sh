#!/bin/sh
# Runs each libFuzzer target for a bounded time on a corpus seeded with small valid inputs; fails on any crash.
# usage: scripts/run-fuzzers.sh [BUILD_DIR [SECONDS]]
set -eu
build=$(cd "${1:-build-fuzz}" && pwd)  # absolute: the fuzzers work in a scratch directory of their own
seconds=${2:-60}
work="$build/fuzz-run"
mkdir -p "$work/artifacts"
"$build/bin/fuzz_seeds" "$work/seeds"
for target in archive tga; do
    mkdir -p "$work/corpus-$target"
    echo "fuzz: $target for ${seconds}s" >&2
    # -close_fd_mask=3 silences the loaders' own output; the fuzzer's and the sanitizers' reports still show.
    "$build/bin/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/$target-" "$work/corpus-$target" "$work/seeds/$target"
done
