#include "frontend/platform/DisplayLoss.h"

#include <SDL.h>

#include <cstring>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

namespace fe {

namespace {

/// Called by the X library, on whichever thread met the loss; it must not return (the library
/// would end the process with its own line), so it ends the process itself.
int displayGone(void*) {
    static const char line[] =
        "rodaz play: the display went away, so the game ends; everything it saved is kept\n";
    if (::write(2, line, sizeof line - 1) < 0) {
        // Nowhere left to say it.
    }
    // Where stderr is copied to the run's log by a thread of its own, give it the moment it needs.
    const timespec pause{0, 200 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
    _exit(1);
}

} // namespace

void endWithOwnLineWhenTheDisplayGoes() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL loaded the X library itself; reach the copy already loaded, never a second one.
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetIOErrorHandler"))) set(&displayGone);
    ::dlclose(x11); // SDL holds it still
}

} // namespace fe
