#pragma once
// Where game objects and their components live: one run of memory per size, handed out in the
// order they are made. A crowd's members are made one after another, so each pass over one
// kind of component walks memory in order instead of jumping to a new page for each member.
// Used by the thread that steps the world alone (GameThread.h), so it takes no lock.
#include <cstddef>

namespace eng::pool {

/// Memory for one object of `size` bytes, aligned for any of them.
void* take(std::size_t size);
/// Gives back what `take(size)` handed out.
void give(void* p, std::size_t size) noexcept;
/// How many blocks that `take(size)` would hand out again are waiting, given back (none in a
/// build that does not pool). Memory given back is handed out before new memory is, so what
/// is made while some wait does not lie in the order it is made.
std::size_t spare(std::size_t size);
/// False in a build whose address sanitizer must see each object on its own: then every object
/// comes from the general heap.
bool pooled();

} // namespace eng::pool
