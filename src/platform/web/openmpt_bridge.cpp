// The part of libopenmpt's C interface that the headless backend and lv-capture use, answered by libopenmpt's own
// WebAssembly build (chiptune3's libopenmpt.worklet.js), loaded beside this program as Module.openmpt. It is a
// separate instance with a memory of its own: bytes cross through JavaScript, and a module is its address there.
#include <emscripten.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdint>

namespace {

// clang-format off
EM_JS(int32_t, js_create, (const void* bytes, int32_t size), {
    const lib = Module.openmpt;
    const copy = lib._malloc(size);
    if (copy === 0) return 0;
    lib.HEAPU8.set(HEAPU8.subarray(bytes, bytes + size), copy);
    const module = lib._openmpt_module_create_from_memory2(copy, size, 0, 0, 0, 0, 0, 0, 0);
    lib._free(copy);
    return module;
});

EM_JS(void, js_destroy, (int32_t module), { Module.openmpt._openmpt_module_destroy(module); });

EM_JS(int32_t, js_set_repeat_count, (int32_t module, int32_t count), {
    return Module.openmpt._openmpt_module_set_repeat_count(module, count);
});

// The name has to be written into the other instance's memory, since a pointer into this one means
// nothing there. Each character takes one byte, so names must be plain ASCII; a 4-character name
// takes 5 bytes with its closing zero.
EM_JS(int32_t, js_ctl_set_integer, (int32_t module, const char* name, int32_t value), {
    const lib = Module.openmpt;
    const text = UTF8ToString(name);
    const copy = lib._malloc(text.length + 1);
    for (let i = 0; i < text.length; i++) lib.HEAPU8[copy + i] = text.charCodeAt(i);
    lib.HEAPU8[copy + text.length] = 0;
    // That build passes 64-bit integers as BigInt.
    const result = lib._openmpt_module_ctl_set_integer(module, copy, BigInt(value));
    lib._free(copy);
    return result;
});

EM_JS(int32_t, js_set_render_param, (int32_t module, int32_t param, int32_t value), {
    return Module.openmpt._openmpt_module_set_render_param(module, param, value);
});

EM_JS(double, js_set_position_order_row, (int32_t module, int32_t order, int32_t row), {
    return Module.openmpt._openmpt_module_set_position_order_row(module, order, row);
});

// One buffer in the other instance, grown as needed, for the samples on their way here.
EM_JS(int32_t, js_read_stereo, (int32_t module, int32_t rate, int32_t frames, int16_t* out), {
    const lib = Module.openmpt;
    if (!Module.openmptBufferFrames || Module.openmptBufferFrames < frames) {
        // Nothing in the old buffer needs keeping: each read fills it anew and copies the samples
        // out before returning, which also lets all modules share it.
        if (Module.openmptBuffer) lib._free(Module.openmptBuffer);
        // A frame is two 16-bit samples, 4 bytes: 128 frames take 512 bytes, copied below as 256
        // samples.
        Module.openmptBuffer = lib._malloc(frames * 4);
        Module.openmptBufferFrames = frames;
    }
    const got = lib._openmpt_module_read_interleaved_stereo(module, rate, frames, Module.openmptBuffer);
    HEAP16.set(lib.HEAP16.subarray(Module.openmptBuffer >> 1, (Module.openmptBuffer >> 1) + 2 * got), out >> 1);
    return got;
});

// These answers are plain numbers, so they return directly with no memory to copy.
EM_JS(int32_t, js_current_order, (int32_t module), { return Module.openmpt._openmpt_module_get_current_order(module); });
EM_JS(int32_t, js_current_row, (int32_t module), { return Module.openmpt._openmpt_module_get_current_row(module); });
EM_JS(int32_t, js_num_orders, (int32_t module), { return Module.openmpt._openmpt_module_get_num_orders(module); });
EM_JS(double, js_duration_seconds, (int32_t module), {
    return Module.openmpt._openmpt_module_get_duration_seconds(module);
});
// clang-format on

int32_t handle(const openmpt_module* module)
{
    // The pointer is only a number in disguise, an address in the other instance's memory; reading
    // through it here would hit unrelated bytes.
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(module));
}

}  // namespace

extern "C" {

void openmpt_log_func_silent(const char* /*message*/, void* /*user*/) {}

// The log and error callbacks and the initial ctls are dropped, and js_create passes zeros for
// them: they are pointers into this program, useless to the other instance. Settings must
// therefore be made by calls after creation. The file's bytes are read only during this call.
openmpt_module* openmpt_module_create_from_memory2(const void* filedata, size_t filesize, openmpt_log_func /*logfunc*/,
                                                   void* /*loguser*/, openmpt_error_func /*errfunc*/, void* /*erruser*/,
                                                   int* error, const char** error_message,
                                                   const openmpt_module_initial_ctl* /*ctls*/)
{
    const int32_t module = js_create(filedata, static_cast<int32_t>(filesize));
    // Zero stands both for no room for the copy and for a module refused, so either failure is
    // reported as the general error.
    if (error != nullptr) {
        *error = module == 0 ? OPENMPT_ERROR_GENERAL : OPENMPT_ERROR_OK;
    }
    // No text is brought across; null keeps the caller from reading an unset pointer.
    if (error_message != nullptr) {
        *error_message = nullptr;
    }
    return reinterpret_cast<openmpt_module*>(static_cast<uintptr_t>(module));
}

void openmpt_module_destroy(openmpt_module* module)
{
    js_destroy(handle(module));
}

int openmpt_module_set_repeat_count(openmpt_module* module, int32_t repeat_count)
{
    return js_set_repeat_count(handle(module), repeat_count);
}

// The value crosses as 32 bits and is widened again on the other side, so it must fit in an
// int32_t: 4294967296 would arrive as 0.
int openmpt_module_ctl_set_integer(openmpt_module* module, const char* ctl, int64_t value)
{
    return js_ctl_set_integer(handle(module), ctl, static_cast<int32_t>(value));
}

// The parameter's number goes through untranslated, so the header used here and the loaded build
// must agree on it.
int openmpt_module_set_render_param(openmpt_module* module, int param, int32_t value)
{
    return js_set_render_param(handle(module), param, value);
}

double openmpt_module_set_position_order_row(openmpt_module* module, int32_t order, int32_t row)
{
    return js_set_position_order_row(handle(module), order, row);
}

// The count is in frames, so the caller's buffer must hold twice as many samples. Only the frames
// actually rendered are copied, and the rest of the buffer keeps what it had.
size_t openmpt_module_read_interleaved_stereo(openmpt_module* module, int32_t samplerate, size_t count,
                                              int16_t* interleaved_stereo)
{
    return static_cast<size_t>(
        js_read_stereo(handle(module), samplerate, static_cast<int32_t>(count), interleaved_stereo));
}

int32_t openmpt_module_get_current_order(openmpt_module* module)
{
    return js_current_order(handle(module));
}

// Order and row are fetched by separate calls; they belong together only if nothing is rendered or
// moved between the two.
int32_t openmpt_module_get_current_row(openmpt_module* module)
{
    return js_current_row(handle(module));
}

int32_t openmpt_module_get_num_orders(openmpt_module* module)
{
    return js_num_orders(handle(module));
}

double openmpt_module_get_duration_seconds(openmpt_module* module)
{
    return js_duration_seconds(handle(module));
}

}  // extern "C"
