#pragma once
// What the game told since the last look: every event the presentation answers (blows, falls,
// purchases, scene loads, dialogue lines, button presses, adverts, sounds played), kept in the
// order raised.
// The window reads one frame's worth after the world steps and clears it; a test reads it the
// same way. It only listens: nothing of the game depends on it.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Events.h"
#include "game/vocabulary/Events.h"

namespace eng {
class World;
}

namespace pic {

using Event = std::variant<eng::SceneLoaded, eng::DialogueLineShown, eng::SoundPlayed, eng::ButtonPressed,
                           game::events::BlowLanded, game::events::BlowBlocked, game::events::FigureFell,
                           game::events::PurseChanged, game::events::ItemBought, game::events::LevelRecorded,
                           game::events::ProgressErased, game::events::AdvertBegan, game::events::AdvertEnded,
                           game::events::PowerMoveBegan, game::events::CoinPicked>;

/// Calls `fn` with every event of the list as it is raised, for as long as the result lives.
std::vector<eng::Events::Listening> listenToAll(eng::World& world, std::function<void(const Event&)> fn);

/// The alternative of Event named `name` (its type's name, "BlowLanded"), or -1.
int eventNamed(std::string_view name);
/// Every event's name, for a message: "SceneLoaded, DialogueLineShown, ...".
std::string eventNames();
/// The object an event is about (the one struck, the guard, the fallen, the dialogue, the
/// button, the heroine calling up her power), or null when it is about none or that one is gone.
const eng::GameObject* eventObject(const Event& event);

class EventLog {
  public:
    /// Listens to `world` for as long as this lives.
    explicit EventLog(eng::World& world);
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Everything raised since the last clear(), oldest first.
    const std::vector<Event>& events() const { return events_; }
    /// Calls `fn` with each event of type E, oldest first.
    template <class E, class F> void each(F&& fn) const {
        for (const Event& e : events_)
            if (const E* x = std::get_if<E>(&e)) fn(*x);
    }
    template <class E> size_t count() const {
        size_t n = 0;
        each<E>([&](const E&) { ++n; });
        return n;
    }
    /// A scene was loaded since the last clear().
    bool sceneLoaded() const { return count<eng::SceneLoaded>() > 0; }
    void clear() { events_.clear(); }

  private:
    std::vector<Event> events_;
    std::vector<eng::Events::Listening> listening_;
};

} // namespace pic
