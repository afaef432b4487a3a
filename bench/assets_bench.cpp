// Start-up loading of a full-size asset set (the directory, the colour table and all 41 pictures), beside a
// single read of the same archive and a memcpy of its size, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "common/alloc.h"
#include "tests/assets/asset_fixture.h"

namespace {

// Every picture at the minimum extent of the asset table, 640 x 400 where it sets none; every third one
// colour-mapped, so the per-row reads of type 1 are part of the figure.
PictureShape full_size(int position, const AssetEntry& asset)
{
    bool mapped = position % 3 == 0;
    if (asset.min_width == 0) {
        return {640, 400, mapped};
    }
    return {asset.min_width, asset.min_height, mapped};
}

size_t archive_bytes;

void BM_load_assets(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        reset_assets();
        state.ResumeTiming();
        read_archive_directory();
        load_coltab();
        load_images();
        if (load_failed != 0) {
            state.SkipWithError("the fixture archive did not load");
            break;
        }
    }
    reset_assets();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * archive_bytes));
}

void BM_read_whole_archive(benchmark::State& state)
{
    std::vector<uint8_t> buffer(archive_bytes);
    for (auto _ : state) {
        FILE* file = std::fopen(ARCHIVE_PATH, "rb");
        size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * archive_bytes));
}

void BM_memcpy_archive_size(benchmark::State& state)
{
    std::vector<uint8_t> from(archive_bytes, 1);
    std::vector<uint8_t> to(archive_bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), archive_bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * archive_bytes));
}

BENCHMARK(BM_load_assets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_whole_archive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_memcpy_archive_size)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ScratchDir dir;
    std::vector<uint8_t> archive = build_archive(asset_set_files(full_size));
    write_bytes(ARCHIVE_PATH, archive);
    archive_bytes = archive.size();
    std::printf("fixture archive: %zu bytes, %d pictures\n", archive_bytes, ASSET_IMAGE_COUNT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
