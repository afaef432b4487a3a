#!/bin/sh
# Runs each libFuzzer target for a bounded time on a corpus seeded with small valid inputs; fails on any crash.
# usage: scripts/run-fuzzers.sh [BUILD_DIR [SECONDS [WORKERS [TARGETS]]]]
# The targets run side by side, WORKERS processes fuzzing each at once and sharing its corpus, each for SECONDS;
# TARGETS: some of "archive tga positions frame module" (all by default). Each ends with a line of its figures.
set -eu
build=$(cd "${1:-build-fuzz}" && pwd)
seconds=${2:-60}
workers=${3:-1}
targets=${4:-archive tga positions frame module}
work="$build/fuzz-run"
mkdir -p "$work/artifacts"
"$build/bin/fuzz_seeds" "$work/seeds"
# One target's run, its report on failure, and its line of figures, into $work/report-TARGET.
fuzz_target() {
    target=$1
    mkdir -p "$work/corpus-$target"
    logs="$work/logs-$target"
    rm -rf "$logs"
    mkdir -p "$logs"
    # -close_fd_mask=3 silences the loaders' own output; the fuzzer's and the sanitizers' reports still show. With
    # -jobs every worker writes its report to fuzz-N.log in the working directory, the logs folder here.
    status=0
    (cd "$logs" && "$build/bin/${target}_fuzzer" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" \
        -timeout=10 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" \
        "$work/corpus-$target" "$work/seeds/$target" >"$logs/fuzz.log" 2>&1) || { status=1; cat "$logs"/fuzz*.log; }
    grep -h DONE "$logs"/fuzz-*.log
    # The figures summed over the workers; coverage and features as the last worker to finish saw them, and where
    # coverage stopped growing: the execution count of one worker at which the run's highest was first reached.
    cat "$logs"/fuzz-*.log | awk -v target="$target" -v seconds="$seconds" -v workers="$workers" '
        /^stat::number_of_executed_units:/ { runs += $2 }
        /^#[0-9]+/ { n = substr($1, 2) + 0
                     for (i = 1; i < NF; i++) if ($i == "cov:") { c = $(i + 1) + 0
                         if (c > best || (c == best && n < at)) { best = c; at = n } } }
        /DONE/ { for (i = 1; i < NF; i++) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1);
                                               if ($i == "corp:") corp = $(i + 1) } }
        END { printf "fuzz: %s: %d executions in %d s by %d worker(s), %d a second; cov %s (from #%d of a worker), " \
                     "ft %s, corpus %s\n", target, runs, seconds, workers, runs / seconds, cov, at, ft, corp }'
    return $status
}

# The targets side by side, each for its full time; their reports afterwards, one target at a time.
echo "fuzz: $targets, each for ${seconds}s with $workers worker(s), side by side" >&2
pids=""
for target in $targets; do
    fuzz_target "$target" >"$work/report-$target" 2>&1 &
    pids="$pids $!"
done
status=0
set -- $pids
for target in $targets; do
    wait "$1" || status=1
    shift
    cat "$work/report-$target" >&2
done
exit $status
