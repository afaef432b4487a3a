// Fuzzes start-up's loading over one archive: the directory read, the lookups, the colour table and every picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/archive.h"
#include "assets/asset_set.h"
#include "assets/tga.h"
#include "common/alloc.h"
#include "common/image.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    keep_artifacts_in_working_dir(argc, argv);
    cap_heap_allocations();
    // Missing names are printed on standard output at every run; only the sanitizers' reports matter here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    write_input(ARCHIVE_PATH, data, size);
    // The loaders open the bare name, as start-up does.
    InScratchDir in_scratch;
    load_failed = 0;
    read_archive_directory();
    load_coltab();
    load_images();
    // Every stored name as a key too, so entries at any index and names without a NUL are looked up.
    for (int i = 0; i < archive_count; i++) {
        char key[ARCHIVE_NAME_BYTES + 1] = {};
        std::memcpy(key, archive_names[i], ARCHIVE_NAME_BYTES);
        archive_offset_of(key);
        archive_size_of(key);
    }
    for (const AssetEntry& asset : asset_table) {
        free_image(asset.slot);
    }
    std::free(coltab);
    coltab = nullptr;
    return 0;
}
