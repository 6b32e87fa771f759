#include "frontend/hud/Notices.h"

#include <iterator>

#include "engine/services/Store.h"
#include "game/vocabulary/Keys.h"

namespace fe {

namespace {
constexpr const char* kOwned[] = {game::keys::Health,    game::keys::Mana,     game::keys::WhiteGem,
                                  game::keys::YellowGem, game::keys::GreenGem, game::keys::BlueGem,
                                  game::keys::Sheild,    game::keys::Chest,    game::keys::Arm,
                                  game::keys::Leg,       game::keys::Sword};
constexpr int kLevels = 8;
} // namespace

Notices::Seen Notices::read(const eng::Store& store) {
    Seen s{store.getInt(game::keys::Level), store.getInt(game::keys::Coin), 0};
    for (const char* k : kOwned)
        s.owned += store.getInt(k);
    return s;
}

void Notices::show(std::string title, std::string line, double at, double length) {
    card_ = {std::move(title), std::move(line), 0};
    shownAt_ = at;
    length_ = length;
}

void Notices::observe(const Seen& now, bool inLevel, double t, bool onRewards) {
    if (last_) {
        const Seen& was = *last_;
        const bool erased = (now.level < was.level || now.coins < was.coins || now.owned < was.owned) &&
                            now.level == 0 && now.coins == 0 && now.owned == 0;
        if (erased)
            show("Progress erased", "The story starts again from level 1", t, 2.5);
        else if (now.level > was.level) {
            const int done = std::min(now.level, kLevels);
            show("Level " + std::to_string(done) + " complete",
                 done < kLevels ? "Level " + std::to_string(done + 1) + " is open" : "The story is told", t,
                 3);
        } else if (now.coins > was.coins && !inLevel)
            show("+" + std::to_string(now.coins - was.coins) + " coins",
                 onRewards ? "Your reward for watching the advert" : "Earned and saved", t, 2.5);
    }
    last_ = now;
}

std::optional<Notices::Card> Notices::current(double t) const {
    if (t < shownAt_ || t >= shownAt_ + length_) return std::nullopt;
    Card c = card_;
    c.progress = static_cast<float>((t - shownAt_) / length_);
    return c;
}

} // namespace fe
