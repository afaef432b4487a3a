// Builds "lv.dat" from the colour table and the drawn pictures.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "assets/asset_set.h"
#include "tools/common/archive_writer.h"
#include "tools/common/tga_writer.h"
#include "tools/lv-gen/content/asset_list.h"
#include "tools/lv-gen/content/coltab.h"

// The pictures don't depend on each other, so they are drawn on several threads; each lands in its
// own slot, so the result doesn't depend on which thread finishes first.
std::vector<Asset> make_assets()
{
    std::vector<Asset> assets(ASSET_IMAGE_COUNT);
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto work = [&] {
        for (size_t i = next++; i < assets.size(); i = next++) {
            try {
                const AssetRecipe& recipe = recipe_for(asset_table[i].slot);
                assets[i] = {asset_table[i].file, recipe.type, recipe.make()};
            } catch (...) {
                std::lock_guard<std::mutex> hold(failure_lock);
                failure = std::current_exception();
            }
        }
    };
    // This thread draws too, so that the pictures are made however few threads can be started (a memory limit).
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    std::vector<std::thread> threads;
    threads.reserve(count);
    try {
        for (unsigned t = 0; t < count; t++) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // the threads started share the work
    }
    work();
    for (std::thread& t : threads) {
        t.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return assets;
}

namespace {

std::string upper(std::string s)
{
    for (char& ch : s) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return s;
}

}  // namespace

std::vector<uint8_t> make_lv_dat(const std::vector<Asset>& assets)
{
    std::vector<ArchiveFile> files{{"COLTAB.DAT", make_coltab()}};
    for (const Asset& a : assets) {
        const GrayPicture& p = a.picture;
        files.push_back({upper(a.file), a.type == TGA_MAPPED ? encode_tga_mapped(p.width, p.height, p.pixels)
                                                             : encode_tga_gray(p.width, p.height, p.pixels)});
    }
    return build_archive(files);
}
