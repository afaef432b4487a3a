// The pixel row loops: the blitter's blend modes, the wipes and the layer merge, the only code that touches every pixel.
#pragma once

#include <cstdint>

// h rows of w pixels of s blended into d by mode (a BlendMode up to BLEND_INVERT), d stepping by d_pitch and s by
// s_pitch. The rows are already clipped, and source and destination never overlap.
void blend_rows(uint8_t mode, uint8_t* d, int32_t d_pitch, const uint8_t* s, int32_t s_pitch, int32_t w, int32_t h);

// The band behind render_target set to 0 where the fade mask's byte is above level, or at or above it with
// wipe_equal. The mask is read as BAND_HEIGHT rows of BAND_WIDTH whatever its recorded width.
void wipe_rows(const uint8_t* mask, uint8_t level, bool wipe_equal);

// The band behind out filled from from_a where the mask byte is above limit and from from_b elsewhere. out and both
// layers step by target_pitch, the mask by mask_row_step; none of them overlap.
void merge_rows(uint8_t* out, const uint8_t* from_a, const uint8_t* from_b, const uint8_t* mask, int32_t mask_row_step,
                uint8_t limit);
