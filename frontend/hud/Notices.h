#pragma once
// Short cards over the game that tell what just happened to the save: a level finished (shown
// over the fade as its exit records it), coins earned outside a level (a reward), progress
// erased. Told by the game's events; it only looks, so no rule depends on it.
#include <optional>
#include <string>

#include "frontend/picture/EventLog.h"

namespace eng {
class Words;
}

namespace fe {

class Notices {
  public:
    struct Card {
        std::string title, line;
        /// 0 as it appears, 1 when it is gone.
        float progress = 0;
    };

    /// Looks at one frame's events at `now` (seconds), on the scene named `scene`; a card says
    /// what it says in `words`.
    void observe(const pic::EventLog& events, const std::string& scene, double nowSeconds,
                 const eng::Words& words);
    /// The card showing at `now`, if any.
    std::optional<Card> current(double nowSeconds) const;

  private:
    Card card_;
    double shownAt_ = -1e9, length_ = 0;
    void show(std::string title, std::string line, double at, double length);
};

} // namespace fe
