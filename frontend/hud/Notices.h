#pragma once
// Short cards over the game that tell what just happened to the save: a level finished (shown
// over the fade as its exit records it), coins earned from a reward, progress erased. Read from
// the saved values after each step; it only looks, so no rule depends on it.
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Store;
}

namespace fe {

class Notices {
  public:
    struct Card {
        std::string title, line;
        /// 0 as it appears, 1 when it is gone.
        float progress = 0;
    };
    /// The saved values that the cards follow.
    struct Seen {
        int level = 0, coins = 0, owned = 0;
    };
    static Seen read(const eng::Store& store);

    /// Looks at the saved values at `now` (seconds); `inLevel` while a level is being played,
    /// `onRewards` on the reward screen (its coins are the advert's reward).
    void observe(const Seen& now, bool inLevel, double nowSeconds, bool onRewards = false);
    /// The card showing at `now`, if any.
    std::optional<Card> current(double nowSeconds) const;

  private:
    std::optional<Seen> last_;
    Card card_;
    double shownAt_ = -1e9, length_ = 0;
    void show(std::string title, std::string line, double at, double length);
};

} // namespace fe
