// Times a piece of work and its memcpy baseline in turns, each by its fastest batch of calls.
#pragma once

#include <algorithm>
#include <chrono>

// Keeps the compiler from moving the work's stores past the clock reading (Google Benchmark's ClobberMemory,
// also for the WebAssembly build, which has no Google Benchmark).
inline void clobber_memory()
{
    asm volatile("" : : : "memory");
}

template <typename Work>
double fastest_ns_per_call(Work work, int calls_per_batch)
{
    double best = 1e300;
    for (int batch = 0; batch < 40; batch++) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls_per_batch; i++) {
            work();
        }
        clobber_memory();
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / calls_per_batch);
    }
    return best;
}

struct FastestTimes {
    double work_ns;
    double copy_ns;
};

// Runs of the two are timed in turn, so that both meet the machine alike, and each keeps its fastest batch: the
// one least disturbed by other work, and never the first after a switch, which finds the other's data in the
// caches. So each is timed in the steady state of its own data.
template <typename Work, typename Copy>
FastestTimes fastest_in_turns(Work work, Copy copy, int calls_per_batch)
{
    FastestTimes t{1e300, 1e300};
    for (int turn = 0; turn < 10; turn++) {
        t.copy_ns = std::min(t.copy_ns, fastest_ns_per_call(copy, calls_per_batch));
        t.work_ns = std::min(t.work_ns, fastest_ns_per_call(work, calls_per_batch));
    }
    return t;
}
