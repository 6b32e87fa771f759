#include "engine/core/Pool.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "engine/core/GameThread.h"

namespace eng::pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false; // the address sanitizer watches each object on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16;          // sizes are rounded up to this, and so aligned
constexpr std::size_t kLargest = 4096;     // bigger objects come from the general heap
constexpr std::size_t kRunBytes = 1 << 16; // memory is taken from the heap this much at a time

struct Free {
    Free* next;
};

struct Kind {
    Free* free = nullptr;
    char* next = nullptr; // the rest of the newest run
    char* end = nullptr;
};

// Only the thread that steps the world takes and gives (GameThread.h): no lock.
struct Pools {
    Kind kinds[kLargest / kStep];
};

Pools& pools() {
    static Pools* p = new Pools; // never destroyed: objects may be let go after every static is
    return *p;
}

} // namespace

void* take(std::size_t size) {
    game_thread::check("memory");
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t rounded = (size + kStep - 1) / kStep * kStep;
    Pools& p = pools();
    Kind& k = p.kinds[rounded / kStep - 1];
    if (Free* f = k.free) {
        k.free = f->next;
        return f;
    }
    if (k.next == nullptr || k.next + rounded > k.end) {
        const std::size_t bytes = std::max(kRunBytes, rounded * 16);
        k.next = static_cast<char*>(::operator new(bytes));
        k.end = k.next + bytes;
    }
    void* out = k.next;
    k.next += rounded;
    return out;
}

bool pooled() {
    return kPooled;
}

std::size_t spare(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return 0;
    game_thread::check("memory");
    std::size_t n = 0;
    for (const Free* f = pools().kinds[(size + kStep - 1) / kStep - 1].free; f; f = f->next)
        ++n;
    return n;
}

void give(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    game_thread::check("memory");
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(ptr);
        return;
    }
    const std::size_t rounded = (size + kStep - 1) / kStep * kStep;
    Pools& p = pools();
    Kind& k = p.kinds[rounded / kStep - 1];
    Free* f = static_cast<Free*>(ptr);
    f->next = k.free;
    k.free = f;
}

} // namespace eng::pool
