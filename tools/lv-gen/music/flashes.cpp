// The flash starts, found by walking the fade schedule the way the engine's fade step does.
#include "tools/lv-gen/music/flashes.h"

namespace {

Flash flash_of(const FadeEvent& record)
{
    if ((record.mode & 0xFF) != FADE_PALETTE || record.from_level <= FADE_NEUTRAL_LEVEL) {
        return Flash::NONE;
    }
    return record.from_level >= 255 ? Flash::HEAVY : Flash::LIGHT;
}

}  // namespace

FlashMap flash_starts(std::span<const FadeEvent> schedule)
{
    FlashMap map{};
    if (schedule.empty()) {
        return map;
    }
    // The engine never leaves the last record, and the first is current before any row is played.
    const size_t last = schedule.size() - 1;
    size_t index = 0;
    for (int order = 0; order < SONG_ORDERS; order++) {
        for (int row = 0; row < ROWS_PER_ORDER; row++) {
            bool moved = order == 0 && row == 0;
            while (index < last && fade_record_ended(schedule[index], order, row)) {
                index++;
                moved = true;
            }
            if (moved) {
                map[static_cast<size_t>(order)][static_cast<size_t>(row)] = flash_of(schedule[index]);
            }
        }
    }
    return map;
}
