#include "frontend/hud/Notices.h"

#include <algorithm>

#include "engine/content/Words.h"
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

void Notices::observe(const pic::EventLog& events, const std::string& scene, double t,
                      const eng::Words& words) {
    namespace ev = game::events;
    const bool inLevel = scene.rfind("Lvl", 0) == 0, onRewards = scene == "Reward";
    for (const pic::Event& e : events.events()) {
        if (std::holds_alternative<ev::ProgressErased>(e)) {
            show(words.say("notice.erased"), words.say("notice.erased_line"), t, 2.5);
        } else if (auto* l = std::get_if<ev::LevelRecorded>(&e)) {
            const int done = std::min(l->level, kLevels);
            show(words.say("notice.level_done", {{"n", std::to_string(done)}}),
                 done < kLevels ? words.say("notice.level_open", {{"n", std::to_string(done + 1)}})
                                : words.say("notice.story_told"),
                 t, 3);
        } else if (auto* p = std::get_if<ev::PurseChanged>(&e);
                   p && p->key == game::keys::Coin && p->after > p->before && !inLevel) {
            show(words.say("notice.coins", {{"n", std::to_string(p->after - p->before)}}),
                 words.say(onRewards ? "notice.reward_line" : "notice.earned_line"), t, 2.5);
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
