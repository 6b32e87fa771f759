#include "frontend/hud/Hud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/Words.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "frontend/hud/Brush.h"
#include "frontend/hud/FloatingNumbers.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/ItemIcons.h"
#include "frontend/hud/LevelCards.h"
#include "frontend/hud/Portraits.h"
#include "frontend/hud/RewardIcons.h"
#include "frontend/hud/Settings.h"
#include "frontend/hud/TypeSet.h"
#include "frontend/view/LevelThumbnails.h"

namespace fe {

using eng::Vec2;

namespace {

/// The focus's frame, on every screen the same.
constexpr ImU32 kFocusGold = IM_COL32(255, 220, 90, 255);

ImU32 rgba(eng::Color c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)});
}

void drawImage(const Brush& p, LevelThumbnails* levels, const eng::Image& img, Vec2 c, Vec2 s) {
    if (img.fill == "horizontal" || img.fill == "vertical") {
        float f = img.fillAmount();
        p.box(c, s, IM_COL32(20, 20, 24, 150));
        if (f <= 0) return;
        if (img.fill == "horizontal")
            p.box({c.x - s.x / 2 + s.x * f / 2, c.y}, {s.x * f, s.y}, rgba(img.color));
        else
            p.box({c.x, c.y - s.y / 2 + s.y * f / 2}, {s.x, s.y * f}, rgba(img.color));
        return;
    }
    if (int level = levelCardNumber(img.picture)) {
        const ImVec2 min = p.at({c.x - s.x / 2, c.y + s.y / 2}), max = p.at({c.x + s.x / 2, c.y - s.y / 2});
        if (unsigned tex = levels ? levels->texture(level) : 0) {
            // The level's own picture, cut to the card's shape (the texture's rows run bottom up).
            const float cardAspect = s.x / std::max(s.y, 1.0f);
            const float texAspect = float(LevelThumbnails::kWidth) / LevelThumbnails::kHeight;
            float u = 0, v = 0;
            if (cardAspect > texAspect)
                v = (1 - texAspect / cardAspect) / 2;
            else
                u = (1 - cardAspect / texAspect) / 2;
            p.dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), min, max, {u, 1 - v},
                           {1 - u, v}, rgba({1, 1, 1, img.color.a}));
            p.dl->AddRect(min, max, rgba({1, 1, 1, 0.35f * img.color.a}), 0, 0, 2);
            return;
        }
        drawLevelCard(p.dl, level, p.at({c.x - s.x / 2, c.y + s.y / 2}), p.at({c.x + s.x / 2, c.y - s.y / 2}),
                      img.color.a);
        return;
    }
    // An item's or a reward's picture on a soft tile of its colour, so they read as goods, not squares.
    if (isItemIcon(img.picture) || isRewardIcon(img.picture)) {
        p.box(c, s,
              rgba({img.color.r * 0.3f + 0.06f, img.color.g * 0.3f + 0.06f, img.color.b * 0.3f + 0.08f, 1}),
              std::min(s.x, s.y) * 0.12f);
        const float pad = std::min(s.x, s.y) * 0.08f;
        const ImVec2 min = p.at({c.x - s.x / 2 + pad, c.y + s.y / 2 - pad}),
                     max = p.at({c.x + s.x / 2 - pad, c.y - s.y / 2 + pad});
        if (!drawItemIcon(p.dl, img.picture, min, max, img.color.a))
            drawRewardIcon(p.dl, img.picture, min, max, img.color.a);
        return;
    }
    p.box(c, s, rgba(img.color));
}

/// A small picture of what the button does, drawn in a square of `r` around `c`.
void drawIcon(const Brush& p, const std::string& action, Vec2 c, float r, float alpha) {
    auto col = [&](int R, int G, int B) { return IM_COL32(R, G, B, static_cast<int>(255 * alpha)); };
    auto pt = [&](float x, float y) { return p.at({c.x + x * r, c.y + y * r}); };
    ImDrawList* dl = p.dl;
    const float w = std::max(2.0f, r * 0.16f);
    if (action == "strike") { // a sword, point up
        dl->AddLine(pt(-0.55f, -0.55f), pt(0.6f, 0.6f), col(235, 235, 245), w);
        dl->AddLine(pt(-0.55f, -0.15f), pt(-0.15f, -0.55f), col(200, 170, 90), w);
    } else if (action == "swing") { // a sweeping arc
        dl->PathArcTo(p.at(c), r * 0.7f, 3.6f, 5.9f, 16);
        dl->PathStroke(col(235, 235, 245), 0, w);
        dl->AddTriangleFilled(pt(0.75f, 0.05f), pt(0.35f, 0.15f), pt(0.6f, -0.3f), col(235, 235, 245));
    } else if (action == "guard" || action == "lowerGuard") { // a shield
        const ImU32 fill = action == "guard" ? col(90, 150, 255) : col(120, 120, 140);
        ImVec2 shield[] = {pt(-0.6f, 0.6f), pt(0.6f, 0.6f), pt(0.55f, -0.1f), pt(0, -0.7f),
                           pt(-0.55f, -0.1f)};
        dl->AddConvexPolyFilled(shield, 5, fill);
        dl->AddPolyline(shield, 5, col(240, 240, 255), ImDrawFlags_Closed, w * 0.6f);
        if (action == "lowerGuard") dl->AddLine(pt(0, 0.3f), pt(0, -0.9f), col(255, 255, 255), w);
    } else if (action == "power") { // a star
        ImVec2 star[10];
        for (int i = 0; i < 10; ++i) {
            float a = 1.5708f + i * 0.6283f, k = i % 2 ? 0.32f : 0.75f;
            star[i] = pt(std::cos(a) * k, std::sin(a) * k);
        }
        for (int i = 0; i < 10; i += 2)
            dl->AddTriangleFilled(p.at(c), star[i], star[(i + 1) % 10], col(255, 210, 80));
        for (int i = 1; i < 10; i += 2)
            dl->AddTriangleFilled(p.at(c), star[i], star[(i + 1) % 10], col(255, 210, 80));
    } else if (action == "fire") { // a flame
        dl->AddTriangleFilled(pt(0, 0.8f), pt(-0.5f, -0.3f), pt(0.5f, -0.3f), col(255, 120, 30));
        dl->AddCircleFilled(pt(0, -0.3f), r * 0.5f, col(255, 120, 30), 20);
        dl->AddCircleFilled(pt(0, -0.4f), r * 0.28f, col(255, 230, 90), 16);
    } else if (action == "lightning") { // a bolt
        ImVec2 bolt[] = {pt(0.2f, 0.8f),   pt(-0.4f, -0.05f), pt(0.05f, -0.05f),
                         pt(-0.2f, -0.8f), pt(0.45f, 0.15f),  pt(0.0f, 0.15f)};
        dl->AddTriangleFilled(bolt[0], bolt[1], bolt[2], col(255, 240, 90));
        dl->AddTriangleFilled(bolt[0], bolt[2], bolt[5], col(255, 240, 90));
        dl->AddTriangleFilled(bolt[3], bolt[4], bolt[5], col(255, 240, 90));
        dl->AddTriangleFilled(bolt[3], bolt[5], bolt[2], col(255, 240, 90));
    } else if (action == "health") { // a red cross
        p.box(c, {r * 1.2f, r * 0.4f}, col(230, 50, 50));
        p.box(c, {r * 0.4f, r * 1.2f}, col(230, 50, 50));
    } else if (action == "energy") { // a blue drop
        dl->AddTriangleFilled(pt(0, 0.75f), pt(-0.45f, -0.1f), pt(0.45f, -0.1f), col(80, 160, 255));
        dl->AddCircleFilled(pt(0, -0.2f), r * 0.47f, col(80, 160, 255), 20);
    }
}

/// A button nothing reaches (switched off, or lying under a panel) is drawn faded; a greyed one
/// (no power for it, no refill left) dim and grey. Its key sits in the top right corner while
/// keys are in use.
void drawButton(const Brush& p, const eng::Words& words, const eng::Button& b, const pic::Element& e,
                float scale, bool held, bool live, bool focused, bool keys) {
    const Vec2 c = e.rect.center(), s{e.rect.width(), e.rect.height()};
    eng::Color col = b.color;
    float alpha = live || e.greyed ? 1.0f : 0.45f;
    if (e.greyed) {
        float g = (col.r + col.g + col.b) / 3;
        col = {g, g, g, col.a};
        alpha *= 0.55f;
    }
    if (held)
        col = {std::min(1.0f, col.r + 0.25f), std::min(1.0f, col.g + 0.25f), std::min(1.0f, col.b + 0.25f),
               col.a};
    float round = std::min(s.x, s.y) * 0.25f;
    p.box(c, s, rgba(col, alpha), round);
    p.frame(c, s, IM_COL32(255, 255, 255, static_cast<int>(120 * alpha)), round, 2 * scale);
    if (focused) p.frame(c, s + Vec2{8 * scale, 8 * scale}, kFocusGold, round, 4 * scale);
    const ImU32 ink = IM_COL32(255, 255, 255, static_cast<int>(255 * alpha));
    if (!e.action.empty()) {
        // An icon above a small one-line label.
        const float r = std::min(s.x, s.y) * 0.26f;
        drawIcon(p, e.action, {c.x, c.y + s.y * 0.12f}, r, alpha);
        if (!e.label.empty())
            p.text(e.label, {c.x, c.y - s.y * 0.3f}, std::clamp(s.y * 0.24f, 10.0f, 22.0f * scale), ink,
                   {s.x * 0.9f, s.y * 0.3f});
    } else if (!e.label.empty()) {
        p.text(e.label, c, buttonLabelSize(s, scale), ink, buttonLabelBox(s));
    }
    // The key that reaches it: its own fixed key, else its number.
    std::string k;
    if (!e.key.empty() && e.keyReachable())
        k = keyCap(words, e.key);
    else if (e.number > 0)
        k = std::to_string(e.number);
    if (keys && !k.empty()) {
        float size = std::max(11.0f, 17 * scale);
        ImVec2 ts = p.measure(k, size);
        ImVec2 tr = p.at({c.x + s.x / 2 - 6 * scale, c.y + s.y / 2 - 3 * scale});
        p.dl->AddRectFilled({tr.x - ts.x - 4 * scale, tr.y}, {tr.x + 2 * scale, tr.y + ts.y},
                            IM_COL32(0, 0, 0, static_cast<int>(110 * alpha)), 3 * scale);
        p.textAt(k, {tr.x - ts.x - 1 * scale, tr.y}, size,
                 IM_COL32(255, 255, 200, static_cast<int>(230 * alpha)));
    }
    if (e.count >= 0) { // a refill's stock, top left
        const std::string n = words.say("written.count", {{"n", std::to_string(e.count)}});
        float size = std::max(12.0f, 18 * scale);
        ImVec2 tl = p.at({c.x - s.x / 2 + 8 * scale, c.y + s.y / 2 - 3 * scale});
        p.textAt(n, tl, size, e.count > 0 ? IM_COL32(255, 255, 255, 240) : IM_COL32(255, 120, 110, 240));
    }
}

void drawStick(const Brush& p, const eng::Joystick& j, Vec2 centre, float scale, bool live) {
    float r = j.radius * scale;
    float a = j.activated && live ? 1.0f : 0.35f;
    ImVec2 c = p.at(centre);
    p.dl->AddCircleFilled(c, r, IM_COL32(30, 30, 40, static_cast<int>(90 * a)), 40);
    p.dl->AddCircle(c, r, IM_COL32(255, 255, 255, static_cast<int>(150 * a)), 40, 3 * scale);
    ImVec2 knob = p.at({centre.x + j.rawHorizontal() * r, centre.y + j.rawVertical() * r});
    p.dl->AddCircleFilled(knob, r * 0.42f, IM_COL32(235, 235, 245, static_cast<int>(200 * a)), 32);
}

/// A focused carousel wears the focus's gold frame: left and right turn its pages.
void drawCarousel(const Brush& p, const eng::Carousel& c, Vec2 centre, Vec2 s, float scale, bool focused) {
    p.frame(centre, s, IM_COL32(255, 255, 255, 90), 8 * scale, 2 * scale);
    if (focused) p.frame(centre, s + Vec2{8 * scale, 8 * scale}, kFocusGold, 10 * scale, 4 * scale);
    float arrow = std::min(22 * scale, s.y * 0.2f);
    auto triangle = [&](float x, float dir, bool lit) {
        ImVec2 tip = p.at({x + dir * arrow * 0.6f, centre.y}),
               a = p.at({x - dir * arrow * 0.6f, centre.y + arrow}),
               b = p.at({x - dir * arrow * 0.6f, centre.y - arrow});
        p.dl->AddTriangleFilled(tip, a, b, IM_COL32(255, 255, 255, lit ? 220 : 60));
    };
    triangle(centre.x - s.x / 2 + arrow * 1.5f, -1, c.currentPage() > 0);
    triangle(centre.x + s.x / 2 - arrow * 1.5f, 1, c.currentPage() < c.pageCount - 1);
    float gap = 18 * scale;
    float x0 = centre.x - gap * (c.pageCount - 1) / 2;
    for (int i = 0; i < c.pageCount; ++i)
        p.dl->AddCircleFilled(p.at({x0 + gap * i, centre.y - s.y / 2 + 14 * scale}), 5 * scale,
                              i == c.currentPage() ? IM_COL32(255, 255, 255, 230)
                                                   : IM_COL32(255, 255, 255, 80));
}

void drawDialogue(const Brush& p, const eng::Words& words, const pic::Line& line,
                  const eng::UiScreen& screen) {
    float s = uiScale(screen);
    Rect r = dialogueBoxRect(screen);
    ImVec2 tl = p.at({r.min.x, r.max.y}), br = p.at({r.max.x, r.min.y});
    // Solid, not see-through: a wall's edge behind it would show as a band across the words.
    p.dl->AddRectFilled(tl, br, IM_COL32(12, 14, 28, 255), 12 * s);
    p.dl->AddRect(tl, br, IM_COL32(230, 210, 150, 220), 12 * s, 0, 2 * s);
    float pad = 18 * s;
    const std::string &speaker = line.speaker, &text = line.text;
    // Who speaks, beside the words.
    float left = tl.x + pad;
    if (!speaker.empty()) {
        const float side = r.height() - 2 * pad;
        drawPortrait(p.dl, line, {left, tl.y + pad}, side);
        left += side + pad;
    }
    float y = tl.y + pad;
    if (!speaker.empty()) y += p.textAt(speaker, {left, y}, 28 * s, IM_COL32(250, 215, 120, 255)) + 6 * s;
    p.textAt(text, {left, y}, 24 * s, IM_COL32(245, 245, 245, 255), br.x - pad - left);
    const std::string hint = words.say("hud.continue");
    ImVec2 hs = p.measure(hint, 16 * s);
    p.textAt(hint, {br.x - pad - hs.x, br.y - pad - hs.y}, 16 * s, IM_COL32(200, 200, 200, 180));
}

void drawAdvert(const Brush& p, const eng::Words& words, const pic::AdvertShow& show,
                const eng::UiScreen& screen) {
    float s = uiScale(screen);
    p.dl->AddRectFilled({0, 0}, {screen.size.x, screen.size.y}, IM_COL32(8, 8, 12, 245));
    const Rect safe = pic::safeArea(screen);
    const Vec2 line{safe.width() * 0.9f, 80 * s};
    auto at = [&](float up) { return Vec2{safe.center().x, safe.min.y + safe.height() * up}; };
    AdvertCard card = advertCard(words, show.placement, show.secondsLeft);
    p.text(card.title, at(0.62f), TypeSet::kHeading * 1.5f * s, IM_COL32(255, 255, 255, 255), line);
    if (!card.promise.empty())
        p.text(card.promise, at(0.52f), TypeSet::kBody * s, IM_COL32(190, 190, 210, 255), line);
    p.text(card.countdown, at(0.40f), 30 * s, IM_COL32(255, 220, 120, 255), line);
    Rect skip = adSkipRect(screen);
    Vec2 c{(skip.min.x + skip.max.x) / 2, (skip.min.y + skip.max.y) / 2};
    p.box(c, {skip.width(), skip.height()}, IM_COL32(70, 70, 80, 255), 8 * s);
    p.text(words.say("advert.skip"), c, 26 * s, IM_COL32(255, 255, 255, 255),
           {skip.width() * 0.9f, skip.height()});
}

/// A number that floats up, drawn on a dark outline so it reads on any ground.
void drawNumber(const Brush& p, const FloatingNumber& n, float s, bool shadow) {
    const Vec2 box{400 * s, 100 * s};
    const ImU32 outline = rgba(n.outline, n.alpha);
    const float w = std::max(2.0f, (shadow ? 2.6f : 2.2f) * s);
    // The outline: the number drawn round itself in eight directions, under a soft drop shadow.
    if (shadow)
        p.text(n.text, {n.at.x + w * 0.9f, n.at.y - w * 1.6f}, n.font, rgba({0, 0, 0, 0.45f}, n.alpha), box);
    for (int i = 0; i < 8; ++i) {
        const float a = i * 0.7853982f;
        p.text(n.text, {n.at.x + w * std::cos(a), n.at.y + w * std::sin(a)}, n.font, outline, box);
    }
    p.text(n.text, n.at, n.font, rgba(n.ink, n.alpha), box);
}

/// The health taken floats up from the one struck; quick blows on one figure are one number that
/// adds them up (the picture says so), numbers over figures side by side are set apart, and none
/// lands over the HUD at the top. A blocked blow says so. A coin picked up says what it was worth
/// as it pops out of where it lay.
void drawNumbers(const Brush& p, const eng::Words& words, const TypeSet& type, const pic::Picture& pic) {
    const float s = uiScale(pic.screen);
    const std::vector<FloatingNumber> hits = hitNumbers(pic, words, type);
    for (const FloatingNumber& n : hits)
        drawNumber(p, n, s, true);
    for (const FloatingNumber& n : coinNumbers(pic, type, hits))
        drawNumber(p, n, s, false);
}

/// The boss she fights: his name on a plate and a long bar across the top of the screen.
void drawBossPlate(const Brush& p, const pic::BossPlate& boss, const eng::UiScreen& screen) {
    if (!boss.boss) return;
    const float s = uiScale(screen);
    const BossPlateLayout at = bossPlateLayout(screen);
    const float w = at.bar.width(), h = at.bar.height();
    const Vec2 c = at.bar.center();
    p.text(boss.name, at.name.center(), 30 * s, IM_COL32(255, 225, 150, 255),
           {at.name.width(), at.name.height()});
    p.box(c, {w + 6 * s, h + 6 * s}, IM_COL32(10, 10, 14, 220), 4 * s);
    const float f = std::clamp(boss.fill, 0.0f, 1.0f);
    if (f > 0) p.box({c.x - w / 2 + w * f / 2, c.y}, {w * f, h}, IM_COL32(200, 40, 40, 255), 3 * s);
    p.frame(c, {w + 6 * s, h + 6 * s}, IM_COL32(255, 215, 140, 200), 4 * s, 2 * s);
}

/// What her last blows took, beside the fill of her health bar: each blow a chunk of its own,
/// white as it lands, then red, held a moment and drained away, so two quick blows read as two.
void drawLosses(const Brush& p, const pic::Picture& pic, Vec2 left, Vec2 size) {
    const float s = size.y / 26;
    constexpr float kHold = 0.35f, kDrain = pic::Hit::kNumberSeconds - kHold;
    for (const pic::Picture::Loss& l : pic.heroineLosses()) {
        const float drained = l.age < kHold ? 0 : std::min(1.0f, (l.age - kHold) / kDrain);
        const float to = l.to - (l.to - l.from) * drained;
        if (to <= l.from) continue;
        const float fresh = std::max(0.0f, 1 - l.age / 0.15f);
        const eng::Color col{1, 0.55f + 0.45f * fresh, 0.35f + 0.6f * fresh, 1};
        const float x0 = left.x + size.x * l.from, x1 = left.x + size.x * to;
        p.box({(x0 + x1) / 2, left.y}, {x1 - x0, size.y}, rgba(col), 2 * s);
        // A dark seam where one blow's chunk meets the next.
        p.box({x1 - 0.75f * s, left.y}, {1.5f * s, size.y}, IM_COL32(8, 8, 12, 220));
    }
}

/// Her health and power, large and labelled in the top left corner.
void drawVitals(const Brush& p, const eng::Words& words, const pic::Picture& pic,
                const eng::UiScreen& screen) {
    const float s = uiScale(screen);
    const Vitals at = vitalsLayout(screen);
    auto bar = [&](const pic::Bar* b, const char* key, const Rect& r, ImU32 fill) {
        if (!b) return;
        const float f = std::clamp(b->fill, 0.0f, 1.0f);
        const float w = r.width(), h = r.height();
        const Vec2 c = r.center();
        p.box(c, {w + 4 * s, h + 4 * s}, IM_COL32(8, 8, 12, 200), 4 * s);
        if (f > 0) p.box({c.x - w / 2 + w * f / 2, c.y}, {w * f, h}, fill, 3 * s);
        if (b == pic.heroineHealth()) drawLosses(p, pic, {c.x - w / 2, c.y}, {w, h});
        // Her sign of a low bar outlines it in its colour.
        const ImU32 edge =
            b->alert ? rgba({b->alert->r, b->alert->g, b->alert->b, 1}) : IM_COL32(255, 255, 255, 150);
        p.frame(c, {w + 4 * s, h + 4 * s}, edge, 4 * s, (b->alert ? 3 : 1.5f) * s);
        const std::string text = words.say(key, {{"n", std::to_string(std::lround(f * 100))}});
        float size = h * 0.85f;
        ImVec2 tl = p.at({c.x - w / 2 + 8 * s, c.y + size / 2});
        p.textAt(text, {tl.x + 1.5f * s, tl.y + 1.5f * s}, size, IM_COL32(0, 0, 0, 200));
        p.textAt(text, tl, size, IM_COL32(255, 255, 255, 255));
    };
    const bool low = pic.lowHealth();
    bar(pic.heroineHealth(), "hud.health", at.health,
        low ? IM_COL32(235, 60, 40, 255) : IM_COL32(60, 200, 80, 255));
    bar(pic.heroinePower(), "hud.power", at.power, IM_COL32(70, 140, 255, 255));
}

/// Low health reddens the screen's edge, pulsing on the game clock.
void drawLowHealth(const Brush& p, const pic::Picture& pic, Vec2 screen, double time) {
    if (!pic.lowHealth()) return;
    const float pulse = 0.6f + 0.4f * static_cast<float>(std::sin(time * 6.0));
    const int a = static_cast<int>(150 * pulse);
    const ImU32 red = IM_COL32(200, 0, 0, a), clear = IM_COL32(200, 0, 0, 0);
    const float e = std::min(screen.x, screen.y) * 0.12f;
    p.dl->AddRectFilledMultiColor({0, 0}, {screen.x, e}, red, red, clear, clear);
    p.dl->AddRectFilledMultiColor({0, screen.y - e}, {screen.x, screen.y}, clear, clear, red, red);
    p.dl->AddRectFilledMultiColor({0, 0}, {e, screen.y}, red, clear, clear, red);
    p.dl->AddRectFilledMultiColor({screen.x - e, 0}, {screen.x, screen.y}, clear, red, red, clear);
}

} // namespace

namespace {
void drawNotice(const Brush& p, const Notices::Card& card, const eng::UiScreen& screen) {
    const float s = uiScale(screen);
    // In quickly, stay, out slowly.
    const float a = std::clamp(std::min(card.progress / 0.12f, (1 - card.progress) / 0.25f), 0.0f, 1.0f);
    const Rect at = noticeRect(screen);
    const Vec2 c = at.center(), size{at.width(), at.height()};
    p.box(c, size, IM_COL32(12, 14, 28, static_cast<int>(235 * a)), 16 * s);
    p.frame(c, size, IM_COL32(250, 215, 120, static_cast<int>(230 * a)), 16 * s, 2 * s);
    p.text(card.title, {c.x, c.y + 22 * s}, TypeSet::kHeading * s,
           IM_COL32(255, 220, 110, static_cast<int>(255 * a)), {size.x * 0.92f, 60 * s});
    p.text(card.line, {c.x, c.y - 34 * s}, TypeSet::kBody * s,
           IM_COL32(235, 235, 245, static_cast<int>(255 * a)), {size.x * 0.92f, 40 * s});
}
} // namespace

namespace {
/// Held upright: the game dims and asks to be turned (or, where it can be, the window widened).
void drawTurnCard(const Brush& p, const eng::Words& words, const eng::UiScreen& screen, bool resizable) {
    p.dl->AddRectFilled({0, 0}, {screen.size.x, screen.size.y}, IM_COL32(6, 6, 10, 250));
    const TurnCard at = turnCard(screen);
    const float k = at.card.height() / 460;
    const Vec2 c = at.card.center(), size{at.card.width(), at.card.height()};
    p.box(c, size, IM_COL32(18, 20, 34, 255), 18 * k);
    p.frame(c, size, IM_COL32(250, 215, 120, 230), 18 * k, 2 * k);
    // A phone turning on its side.
    const Vec2 phone{c.x, c.y + 160 * k};
    p.frame(phone, {46 * k, 80 * k}, IM_COL32(235, 235, 245, 200), 8 * k, 3 * k);
    p.frame(phone, {80 * k, 46 * k}, IM_COL32(250, 215, 120, 255), 8 * k, 3 * k);
    auto fit = [&](const char* key, const Rect& r, float px, ImU32 col) {
        p.text(words.say(key), r.center(), px, col, {r.width(), r.height()});
    };
    fit(TurnCard::kTitle, at.title, 54 * k, IM_COL32(255, 220, 110, 255));
    fit(TurnCard::kLine, at.line, 30 * k, IM_COL32(240, 240, 248, 255));
    if (resizable) fit(TurnCard::kHint, at.hint, 22 * k, IM_COL32(180, 180, 195, 255));
}
} // namespace

float Hud::pulse(double sinceChange) {
    constexpr double kLength = 0.6;
    if (sinceChange < 0 || sinceChange >= kLength) return 0;
    return static_cast<float>(1 - sinceChange / kLength);
}

const pic::Element* Hud::backdrop(const pic::Picture& picture, Vec2 screen) {
    const pic::Element* last = nullptr;
    for (const pic::Element& e : picture.elements) {
        if (e.kind != pic::Element::Kind::Image) continue;
        const auto& img = *static_cast<const eng::Image*>(e.widget);
        // drawImage's plain box, nothing else.
        const bool plain = img.fill != "horizontal" && img.fill != "vertical" &&
                           !levelCardNumber(img.picture) && !isItemIcon(img.picture) &&
                           !isRewardIcon(img.picture);
        if (plain && rgba(img.color) >> IM_COL32_A_SHIFT == 255 && e.rect.min.x <= 0 && e.rect.min.y <= 0 &&
            e.rect.max.x >= screen.x && e.rect.max.y >= screen.y)
            last = &e;
    }
    return last;
}

void Hud::draw(const pic::Picture& picture, const pic::EventLog& events, const InputMapper& input,
               double now) {
    // Laid out as the picture was, in the screen's safe area.
    const eng::UiScreen& layout = picture.screen;
    const Vec2 screen = layout.size;
    const float scale = uiScale(layout);
    if (events.sceneLoaded()) counts_.clear(); // a new scene's counts start settled
    // Under ImGui's own windows (the workbench), over the 3D view.
    const Brush p = Brush::screen(ImGui::GetBackgroundDrawList(), screen.y, type_);
    static const eng::Words kNoWords;
    const eng::Words& words = words_ ? *words_ : kNoWords;
    const pic::Element* under = backdropCleared_ ? backdrop(picture, screen) : nullptr;
    if (!under) {
        drawLowHealth(p, picture, screen, now);
        // A paused game's menu stands over the fight: its numbers wait, as her bars do.
        if (!picture.paused) drawNumbers(p, words, type_, picture);
    }
    for (const pic::Element& e : picture.elements) {
        if (under) { // it and all before it lie under the colour the screen was cleared to
            if (&e == under) under = nullptr;
            continue;
        }
        const eng::Widget* w = e.widget;
        Vec2 c = e.rect.center(), s{e.rect.width(), e.rect.height()};
        // Under a viewport, only what lies inside it shows.
        const bool clipped =
            e.clip.min.x > 0 || e.clip.min.y > 0 || e.clip.max.x < screen.x || e.clip.max.y < screen.y;
        if (clipped)
            p.dl->PushClipRect(p.at({e.clip.min.x, e.clip.max.y}), p.at({e.clip.max.x, e.clip.min.y}), true);
        switch (e.kind) {
        case pic::Element::Kind::Image:
            drawImage(p, levels_, *static_cast<const eng::Image*>(w), c, s);
            break;
        case pic::Element::Kind::Text: {
            auto* t = static_cast<const eng::Text*>(w);
            float size = textSize(*t, scale);
            ImU32 col = rgba(t->color);
            if (pic::isCount(e.label)) {
                // A purchase shows: the balance and the count swell and flash as they change.
                auto [it, fresh] = counts_.try_emplace(w, Count{e.label});
                if (!fresh && it->second.label != e.label) it->second = {e.label, now};
                if (float k = pulse(now - it->second.changedAt); k > 0) {
                    size *= 1 + 0.45f * k;
                    eng::Color c0 = t->color;
                    col = rgba(
                        {c0.r + (1 - c0.r) * k, c0.g + (0.95f - c0.g) * k, c0.b + (0.6f - c0.b) * k, c0.a});
                }
            }
            // A cinematic's caption lies on a dark band, so it reads over whatever the camera shows.
            if (picture.cinematic && !e.label.empty() && !pic::isCount(e.label)) {
                const ImVec2 m = p.measure(e.label, size);
                const Vec2 band{std::min(s.x, m.x) + 40 * scale, std::max(s.y, m.y) + 16 * scale};
                p.box(c, band, IM_COL32(8, 8, 14, 170), 10 * scale);
            }
            if (e.align != 0) c = textMiddle(e, type_.fit(e.label, size, s).extent.x, scale);
            p.text(e.label, c, size, col, s);
            break;
        }
        case pic::Element::Kind::Button: {
            auto* b = static_cast<const eng::Button*>(w);
            drawButton(p, words, *b, e, scale, input.isHeld(*b), e.tapReachable,
                       e.focused && picture.focusShown, picture.keys);
            break;
        }
        case pic::Element::Kind::Stick: {
            auto* j = static_cast<const eng::Joystick*>(w);
            drawStick(p, *j, input.stickOrigin(*j).value_or(c), scale, e.tapReachable);
            break;
        }
        case pic::Element::Kind::Carousel:
            drawCarousel(p, *static_cast<const eng::Carousel*>(w), c, s, scale,
                         e.focused && picture.focusShown);
            break;
        case pic::Element::Kind::View:
            break;
        }
        if (clipped) p.dl->PopClipRect();
    }
    if (settings_)
        settings_->draw(p.dl, type_, words, picture, picture.focusShown ? input.focusedControl() : -1);
    if (!picture.paused) { // a paused game's menu stands where they would
        drawBossPlate(p, picture.boss, layout);
        drawVitals(p, words, picture, layout);
    }
    if (const auto& strip = picture.levelStrip) { // which page of eight is in view
        const Rect dots = levelDotsRect(layout);
        float gap = dots.width() / 8, y = dots.center().y;
        float x0 = dots.center().x - gap * (strip->pages - 1) / 2;
        for (int i = 0; i < strip->pages; ++i)
            p.dl->AddCircleFilled(
                p.at({x0 + gap * i, y}), (i == strip->page ? 7 : 5) * scale,
                i == strip->page ? IM_COL32(255, 215, 90, 240) : IM_COL32(255, 255, 255, 90), 24);
    }
    if (picture.line) drawDialogue(p, words, *picture.line, layout);
    notices_.observe(events, picture.scene, now, words);
    if (auto card = notices_.current(now)) drawNotice(p, *card, layout);
    if (picture.advertShow) drawAdvert(p, words, *picture.advertShow, layout);
    if (picture.portrait) drawTurnCard(p, words, layout, picture.resizable);
}

} // namespace fe
