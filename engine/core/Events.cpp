#include "engine/core/Events.h"

#include <algorithm>

namespace eng {

void Events::dispatch(Key key, const void* event) {
    forgetStopped();
    // One that begins listening from inside a call hears the next event, not this one; the list
    // is only ever shortened outside every call.
    ++dispatching_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        if (listeners_[i].key != key || !*listeners_[i].alive) continue;
        auto fn = listeners_[i].fn; // the list may grow inside the call
        fn(event);
    }
    --dispatching_;
}

void Events::forgetStopped() {
    if (dispatching_ > 0) return;
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !*l.alive; }),
        listeners_.end());
}

} // namespace eng
