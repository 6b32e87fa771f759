#pragma once
// Where the window's own interface sits (dialogue box, advert overlay), shared by drawing and by
// input so a tap lands where the eye sees it. Screen pixels, origin bottom left like the engine's.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Words.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "frontend/picture/Picture.h"

namespace fe {

using pic::Rect;
using pic::uiScale;

inline Rect dialogueBoxRect(eng::Vec2 screen) {
    float s = uiScale(screen);
    float w = std::min(screen.x * 0.86f, 980 * s), h = 170 * s;
    float x = (screen.x - w) / 2, y = 24 * s;
    return {{x, y}, {x + w, y + h}};
}

inline Rect adSkipRect(eng::Vec2 screen) {
    float s = uiScale(screen);
    return {{screen.x - 200 * s, screen.y - 90 * s}, {screen.x - 30 * s, screen.y - 30 * s}};
}

/// The size a label is drawn at before it is fitted to its box.
inline float textSize(const eng::Text& t, float scale) {
    return std::max(8.0f, t.fontSize * scale);
}
inline float buttonLabelSize(eng::Vec2 size, float scale) {
    return std::clamp(size.y * 0.42f, 12.0f, 40.0f * scale);
}
/// A button's label keeps clear of its rounded corners.
inline eng::Vec2 buttonLabelBox(eng::Vec2 size) {
    return {size.x * 0.9f, size.y * 0.9f};
}

/// What the advert overlay says: a title, what watching it brings, the seconds left. The
/// placement's own name is the advertising service's business, never the player's.
struct AdvertCard {
    std::string title, promise, countdown;
};
inline AdvertCard advertCard(const eng::Words& words, const std::string& placement, double secondsLeft) {
    AdvertCard c{words.say("advert.title"), "", ""};
    if (placement == "Rewarded_Android")
        c.promise = words.say("advert.for_coins");
    else if (placement == "Rewarded_Revive")
        c.promise = words.say("advert.for_revive");
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    c.countdown = words.say("advert.countdown", {{"n", std::to_string(seconds)}});
    return c;
}

/// A key's name on a button's corner: one character as it is, a longer one as the language says it.
inline std::string keyCap(const eng::Words& words, const std::string& key) {
    return key.size() <= 1 ? key : words.say("keys." + key);
}

} // namespace fe
