// Assembles "lv.xm": the arranged score, the synthesized instruments and the tempo.
#include "tools/lv-gen/music/music.h"

#include "tools/lv-gen/music/arrange.h"
#include "tools/lv-gen/music/flashes.h"
#include "tools/lv-gen/music/instruments.h"

std::vector<uint8_t> compose_module(ModuleTempo tempo)
{
    XmModule m;
    m.name = "lumen vessel";
    m.channels = CHANNEL_COUNT;
    if (tempo == ModuleTempo::DEMO) {
        // 6 ticks of 20 ms per row: 7.68 s per order, order 11 at 84.48 s.
        m.speed = 6;
        m.bpm = 125;
    } else {
        // 1 tick of 9.8 ms per row: order 11 at 6.9 s.
        m.speed = 1;
        m.bpm = 255;
    }
    for (int order = 0; order < SONG_ORDERS; order++) {
        m.orders.push_back(static_cast<uint8_t>(order));
    }
    m.patterns = arrange(SONG, flash_starts(fade_schedule));
    m.instruments = make_instruments();
    return write_xm(m);
}
