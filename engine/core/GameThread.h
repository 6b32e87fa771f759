#pragma once
// Game objects, their components, their memory (Pool.h) and their handles' slots (Handle.h) are
// touched by one thread only, the one that steps the world; none of them takes a lock. A
// thread that must never touch them (the window's drawing thread) says so, and every object
// made or let go there is caught: counted and reported on the error stream, so a test fails on
// it. Debug builds check every handle's look-up too.
#include <cstddef>

namespace eng::game_thread {

/// Marks the calling thread as one on which no game object may be made, let go or looked up.
void forbidHere();
/// Whether the calling thread is so marked.
bool forbidden();
/// Reports a touch of `what` when the calling thread is marked; cheap when it is not.
inline void check(const char* what);
/// How many touches from marked threads were reported in this process.
size_t violations();

namespace detail {
extern thread_local bool forbidden;
void report(const char* what);
} // namespace detail

inline void check(const char* what) {
    if (detail::forbidden) [[unlikely]]
        detail::report(what);
}

} // namespace eng::game_thread
