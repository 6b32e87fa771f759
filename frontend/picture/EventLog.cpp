#include "frontend/picture/EventLog.h"

#include "engine/core/World.h"

namespace pic {

namespace {
/// Listens to every alternative of the event list.
template <class... E>
void listenAll(eng::World& world, std::vector<Event>& into, std::vector<eng::Events::Listening>& out,
               std::variant<E...>*) {
    (out.push_back(world.events().listen<E>([&into](const E& e) { into.emplace_back(e); })), ...);
}
} // namespace

EventLog::EventLog(eng::World& world) {
    listenAll(world, events_, listening_, static_cast<Event*>(nullptr));
}

} // namespace pic
