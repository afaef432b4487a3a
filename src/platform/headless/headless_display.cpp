// The headless display: a flip chain in memory with the scripted pitch, failures and answers.
#include "common/geometry.h"
#include "platform/backend.h"
#include "platform/flip_chain.h"
#include "platform/headless/headless_internal.h"

// Walks the set-up steps in order, then hands out the back buffer and flips it to the front on
// each successful present. Two cursors pair back-buffer requests and presents with the script's
// answers; closing the display leaves them where they are, and headless_display_reset rewinds
// them. The surfaces exist from their set-up step until a close or reset; without them the pitch
// is 0 and the front buffer null.
const char* const HEADLESS_STEP_NAMES[DISPLAY_STEP_COUNT] = {
    "device", "full_screen", "mode", "palette", "surfaces", "back_buffer", "pitch", "show",
};

namespace {

bool display_is_up;
FlipChain chain;
size_t next_back_buffer;
size_t next_present;

// Set-up step `step`, logged, failing when the script says so.
bool step_succeeds(DisplayStep step, DisplayStep* failed_step, HostReason* reason)
{
    headless_note(std::string("display_step ") + HEADLESS_STEP_NAMES[step]);
    *failed_step = step;
    return !headless_fails(headless_script.failing_step == step, reason);
}

}  // namespace

void headless_display_reset()
{
    flip_chain_release(&chain);
    display_is_up = false;
    next_back_buffer = 0;
    next_present = 0;
}

bool display_open(PictureScaling scaling, DisplayStep* failed_step, HostReason* reason)
{
    headless_note(scaling == SCALING_INTEGER ? "display_open (integer scale)" : "display_open");
    // Set before the steps run, so that display_close after a failed open still frees surfaces
    // made by an earlier step.
    display_is_up = true;
    for (int step = 0; step < DISPLAY_STEP_COUNT; ++step) {
        if (!step_succeeds(static_cast<DisplayStep>(step), failed_step, reason)) {
            return false;
        }
        if (step == DISPLAY_STEP_SURFACES && !flip_chain_create(&chain, headless_script.pitch)) {
            keep_reason(reason, "the scripted pitch is below 640");
            return false;
        }
    }
    return true;
}

int32_t display_pitch()
{
    return chain.pitch;
}

const uint8_t* display_front_buffer()
{
    return chain.surfaces[0] == nullptr ? nullptr : flip_chain_front(chain);
}

uint8_t* display_back_buffer()
{
    headless_note("back_buffer");
    const std::vector<bool>& fails = headless_script.back_buffer_fails;
    // Requests past the list's end succeed: with {true, false}, request 0 gets null and every
    // later one the buffer.
    const bool failed = next_back_buffer < fails.size() && fails[next_back_buffer];
    next_back_buffer += 1;
    return failed ? nullptr : flip_chain_back(chain);
}

PresentResult display_present(const PaletteEntry* palette)
{
    headless_note("present");
    const std::vector<PresentResult>& answers = headless_script.presents;
    const PresentResult result = next_present < answers.size() ? answers[next_present] : PRESENT_OK;
    next_present += 1;
    if (result == PRESENT_OK) {
        // Flipped before the hook runs, so the hook's front surface is the picture just drawn. Any
        // other result leaves the same surface as back buffer.
        flip_chain_swap(&chain);
        if (headless_script.present != nullptr) {
            headless_script.present(headless_script.present_context, flip_chain_front(chain), chain.pitch, palette);
        }
    }
    return result;
}

bool display_restore()
{
    headless_note("restore");
    return !headless_script.restore_fails;
}

void display_close()
{
    if (!display_is_up) {
        return;
    }
    headless_note("display_close");
    flip_chain_release(&chain);
    display_is_up = false;
}
