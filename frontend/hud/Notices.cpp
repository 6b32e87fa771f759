#include "frontend/hud/Notices.h"

#include <algorithm>

#include "game/vocabulary/Keys.h"

namespace fe {

namespace {
constexpr int kLevels = 8;
} // namespace

void Notices::show(std::string title, std::string line, double at, double length) {
    card_ = {std::move(title), std::move(line), 0};
    shownAt_ = at;
    length_ = length;
}

void Notices::observe(const pic::EventLog& events, const std::string& scene, double t) {
    namespace ev = game::events;
    const bool inLevel = scene.rfind("Lvl", 0) == 0, onRewards = scene == "Reward";
    for (const pic::Event& e : events.events()) {
        if (std::holds_alternative<ev::ProgressErased>(e)) {
            show("Progress erased", "The story starts again from level 1", t, 2.5);
        } else if (auto* l = std::get_if<ev::LevelRecorded>(&e)) {
            const int done = std::min(l->level, kLevels);
            show("Level " + std::to_string(done) + " complete",
                 done < kLevels ? "Level " + std::to_string(done + 1) + " is open" : "The story is told", t,
                 3);
        } else if (auto* p = std::get_if<ev::PurseChanged>(&e);
                   p && p->key == game::keys::Coin && p->after > p->before && !inLevel) {
            show("+" + std::to_string(p->after - p->before) + " coins",
                 onRewards ? "Your reward for watching the advert" : "Earned and saved", t, 2.5);
        }
    }
}

std::optional<Notices::Card> Notices::current(double t) const {
    if (t < shownAt_ || t >= shownAt_ + length_) return std::nullopt;
    Card c = card_;
    c.progress = static_cast<float>((t - shownAt_) / length_);
    return c;
}

} // namespace fe
