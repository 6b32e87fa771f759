#include "frontend/picture/EventLog.h"

#include "engine/core/World.h"

namespace pic {

namespace {

/// In the order of Event's alternatives.
constexpr std::string_view kNames[] = {
    "SceneLoaded",    "DialogueLineShown", "SoundPlayed",  "ButtonPressed",  "BlowLanded",
    "BlowBlocked",    "FigureFell",        "PurseChanged", "ItemBought",     "LevelRecorded",
    "ProgressErased", "AdvertBegan",       "AdvertEnded",  "PowerMoveBegan", "CoinPicked",
};
static_assert(std::size(kNames) == std::variant_size_v<Event>, "every event has its name");

template <class... E>
void listenAll(eng::World& world, const std::function<void(const Event&)>& fn,
               std::vector<eng::Events::Listening>& out, std::variant<E...>*) {
    (out.push_back(world.events().listen<E>([fn](const E& e) { fn(Event(e)); })), ...);
}

} // namespace

std::vector<eng::Events::Listening> listenToAll(eng::World& world, std::function<void(const Event&)> fn) {
    std::vector<eng::Events::Listening> out;
    listenAll(world, fn, out, static_cast<Event*>(nullptr));
    return out;
}

int eventNamed(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string eventNames() {
    std::string out;
    for (std::string_view n : kNames)
        out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

const eng::GameObject* eventObject(const Event& event) {
    namespace ev = game::events;
    if (auto* e = std::get_if<eng::DialogueLineShown>(&event)) return e->dialogue.get();
    if (auto* e = std::get_if<eng::ButtonPressed>(&event)) return e->button.get();
    if (auto* e = std::get_if<ev::BlowLanded>(&event)) return e->target.get();
    if (auto* e = std::get_if<ev::BlowBlocked>(&event)) return e->guard.get();
    if (auto* e = std::get_if<ev::FigureFell>(&event)) return e->figure.get();
    if (auto* e = std::get_if<ev::PowerMoveBegan>(&event)) return e->heroine.get();
    return nullptr;
}

EventLog::EventLog(eng::World& world)
    : listening_(listenToAll(world, [this](const Event& e) { events_.push_back(e); })) {}

} // namespace pic
