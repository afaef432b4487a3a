// Frame geometry: the 640 x 480 surface, the 640 x 400 drawing band inside it, and the demo clock tick.
#pragma once

#include <cstdint>

constexpr int32_t SURFACE_WIDTH = 640;
constexpr int32_t SURFACE_HEIGHT = 480;

constexpr int32_t BAND_WIDTH = 640;
constexpr int32_t BAND_HEIGHT = 400;
constexpr int32_t BAND_TOP = 40;  // the band covers surface rows 40 to 439

constexpr uint32_t TICK_MS = 20;
