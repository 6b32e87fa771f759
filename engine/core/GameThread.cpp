#include "engine/core/GameThread.h"

#include <atomic>
#include <cstdio>

namespace eng::game_thread {

namespace detail {
thread_local bool forbidden = false;

namespace {
std::atomic<size_t> count{0};
}

void report(const char* what) {
    if (count.fetch_add(1) == 0)
        std::fprintf(stderr,
                     "a game object's %s was touched on a thread that draws: only the thread "
                     "that steps the world may\n",
                     what);
}
} // namespace detail

void forbidHere() {
    detail::forbidden = true;
}

bool forbidden() {
    return detail::forbidden;
}

size_t violations() {
    return detail::count.load();
}

} // namespace eng::game_thread
