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

/// A rectangle placed as the engine places a widget: an anchor in the safe area, an offset and a
/// size in reference pixels.
inline Rect placed(const eng::UiScreen& screen, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size) {
    const float s = uiScale(screen);
    const eng::Vec2 lo = screen.safeMin(), area = screen.safeSize();
    const eng::Vec2 c{lo.x + anchor.x * area.x + offset.x * s, lo.y + anchor.y * area.y + offset.y * s};
    return {{c.x - size.x * s / 2, c.y - size.y * s / 2}, {c.x + size.x * s / 2, c.y + size.y * s / 2}};
}

inline Rect dialogueBoxRect(const eng::UiScreen& screen) {
    const float s = uiScale(screen);
    const float w = std::min(screen.safeSize().x * 0.86f, 980 * s) / s;
    return placed(screen, {0.5f, 0}, {0, 24 + 85}, {w, 170});
}

inline Rect adSkipRect(const eng::UiScreen& screen) {
    return placed(screen, {1, 1}, {-115, -62}, {170, 96});
}

/// Her health and power bars in the top left corner, health on top. The refill buttons stand
/// under them, the boss's plate clear of them to the right.
struct Vitals {
    Rect health, power;
};
inline Vitals vitalsLayout(const eng::UiScreen& screen) {
    return {placed(screen, {0, 1}, {24 + 160, -12 - 13}, {320, 26}),
            placed(screen, {0, 1}, {24 + 130, -12 - 26 - 10 - 9}, {260, 18})};
}

/// The boss she fights: his name over a long bar at the top, between her bars and the corner's
/// buttons.
struct BossPlateLayout {
    Rect name, bar;
};
inline BossPlateLayout bossPlateLayout(const eng::UiScreen& screen) {
    const float s = uiScale(screen);
    const float w = std::min(screen.safeSize().x * 0.5f, 540 * s) / s;
    return {placed(screen, {0.5f, 1}, {0, -36}, {w, 40}), placed(screen, {0.5f, 1}, {0, -70}, {w, 26})};
}

/// A notice (a level unlocked, a reward) in the upper middle.
inline Rect noticeRect(const eng::UiScreen& screen) {
    return placed(screen, {0.5f, 0.62f}, {0, 0}, {600, 150});
}

/// The row of the level selection's page dots, under its cards.
inline Rect levelDotsRect(const eng::UiScreen& screen) {
    return placed(screen, {0.5f, 0.5f}, {0, -332}, {26 * 8, 16});
}

/// Held upright, the screen asks to be turned: a card in its middle over the paused game.
struct TurnCard {
    Rect card, title, line, hint;
    // What it says, by the language files' keys.
    static constexpr const char* kTitle = "turn.title";
    static constexpr const char* kLine = "turn.line";
    static constexpr const char* kHint = "turn.hint";
};
inline TurnCard turnCard(const eng::UiScreen& screen) {
    // Laid out across the upright screen's own width, not the landscape reference's.
    const eng::Vec2 lo = screen.safeMin(), area = screen.safeSize();
    const float s = std::min(area.x / 720, area.y / 1280);
    const eng::Vec2 c = lo + area * 0.5f;
    const float w = std::min(area.x * 0.9f, 640 * s);
    auto box = [&](float dy, float width, float h) {
        return Rect{{c.x - width / 2, c.y + dy - h / 2}, {c.x + width / 2, c.y + dy + h / 2}};
    };
    return {box(0, w, 460 * s), box(50 * s, w * 0.9f, 90 * s), box(-55 * s, w * 0.9f, 60 * s),
            box(-145 * s, w * 0.9f, 50 * s)};
}

/// The size a label is drawn at before it is fitted to its box.
inline float textSize(const eng::Text& t, float scale) {
    return std::max(8.0f, t.fontSize * scale);
}
inline float buttonLabelSize(eng::Vec2 size, float scale) {
    return std::clamp(size.y * 0.42f, 12.0f, 28.0f * scale);
}
/// Where a text's words, `inkWidth` wide, have their middle: the middle of its box, or a small gap
/// from the line it is set against (a count against its caption), never out of its box.
inline eng::Vec2 textMiddle(const pic::Element& e, float inkWidth, float scale) {
    const eng::Vec2 c = e.rect.center();
    if (e.align == 0) return c;
    const float want = e.meet - static_cast<float>(e.align) * (5 * scale + inkWidth / 2);
    const float lo = e.rect.min.x + inkWidth / 2, hi = e.rect.max.x - inkWidth / 2;
    return {lo <= hi ? std::clamp(want, lo, hi) : c.x, c.y};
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

/// A key's name on a button's corner: a letter as the player's layout prints it at its place, a
/// digit as it is, a longer name as the language says it.
inline std::string keyCap(const eng::Words& words, const std::string& key) {
    return words.keyName(key);
}

} // namespace fe
