#include "engine/core/Handle.h"

#include "engine/core/GameThread.h"

namespace eng {

ObjectSlots::Id ObjectSlots::add(Object* object) {
    game_thread::check("handle slot");
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return {index, s[index].generation};
}

void ObjectSlots::remove(Id id) {
    game_thread::check("handle slot");
    auto& s = slots();
    if (id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].object = nullptr;
    // Skip 0 on wrap-around: it means "never set".
    if (++s[id.index].generation == 0) s[id.index].generation = 1;
    freeList().push_back(id.index);
}

size_t ObjectSlots::liveCount() {
    size_t n = 0;
    for (const Slot& slot : slots())
        if (slot.object) ++n;
    return n;
}

} // namespace eng
