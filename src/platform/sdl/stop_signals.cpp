// The stop signals: the process's end during start-up, stop requests once the event loop runs; and the end
// when the X server goes away.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <initializer_list>

#include "platform/sdl/sdl_internal.h"

namespace {

volatile sig_atomic_t loop_started;
volatile sig_atomic_t signalled;
// Read by the handler, which may run on any thread: an atomic that needs no lock is safe there.
std::atomic<const char*> removed_at_exit;
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void on_stop_signal(int /*signal*/)
{
    if (loop_started == 0) {
        const char* const path = removed_at_exit.load();
        if (path != nullptr) {
            unlink(path);
        }
        _exit(0);
    }
    signalled = 1;
}

// Xlib's handler of a connection that broke: it must not return, or Xlib exits with status 1.
extern "C" int on_display_lost(void* /*display*/)
{
    const char* const path = removed_at_exit.load();
    if (path != nullptr) {
        unlink(path);
    }
    static const char said[] = "lumen_vessel / vostra: the display went away\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, said, sizeof said - 1);
    process_exit(0);
}

}  // namespace

void display_loss_ends_cleanly()
{
    // SDL loaded Xlib itself; the demo asks for it only when it is already there, and needs no link to it.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) {
        return;
    }
    using Handler = int (*)(void*);
    auto set_handler = reinterpret_cast<Handler (*)(Handler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_handler != nullptr) {
        set_handler(on_display_lost);
    }
    dlclose(xlib);
}

void stop_signals_install()
{
    // SDL would turn SIGINT and SIGTERM into its quit event, which nothing reads until the loop runs.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        sigaction(signal, nullptr, &action);
        // Ignored when the demo was started (nohup, a background job of a script): left as the user asked.
        if (action.sa_handler == SIG_IGN) {
            continue;
        }
        action = {};
        action.sa_handler = on_stop_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

void stop_signals_loop_started()
{
    loop_started = 1;
}

bool stop_signal_taken()
{
    if (signalled == 0) {
        return false;
    }
    signalled = 0;
    return true;
}

// The file may be named before the window opens: the signals must be the demo's by then.
void process_exit_removes(const char* path)
{
    if (path != nullptr) {
        stop_signals_install();
    }
    removed_at_exit.store(path);
}
