// The frame on screen kept as a picture: the same 8-bit PNG that lv-capture writes for that moment.
#pragma once

#include <cstdint>
#include <vector>

// The visible 640 x 480 surface with the palette it was presented with; false while nothing is on screen.
bool frame_png(std::vector<uint8_t>* png);
