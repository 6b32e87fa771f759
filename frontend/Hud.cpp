#include "frontend/Hud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/dialogue/Flowchart.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "frontend/HudLayout.h"
#include "frontend/ItemIcons.h"
#include "frontend/LevelCards.h"
#include "frontend/Type.h"
#include "game/menus/NewLevelSelection.h"

namespace fe {

using eng::Vec2;

namespace {

ImU32 rgba(eng::Color c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)});
}

struct Painter {
    ImDrawList* dl;
    const TypeSet& type;
    float screenH;
    // The one place where y is flipped: on a screen 720 high, an engine y of 700 becomes 20 from
    // the top.
    ImVec2 at(Vec2 p) const { return {p.x, screenH - p.y}; }
    /// A rectangle by its engine-space centre and size.
    void box(Vec2 c, Vec2 s, ImU32 col, float rounding = 0) const {
        // The top left corner takes plus half the height because y still points up here. A 40 by
        // 20 box at (100, 100) on a screen 720 high runs from (80, 610) to (120, 630).
        dl->AddRectFilled(at({c.x - s.x / 2, c.y + s.y / 2}), at({c.x + s.x / 2, c.y - s.y / 2}), col,
                          rounding);
    }
    void frame(Vec2 c, Vec2 s, ImU32 col, float rounding, float thick) const {
        dl->AddRect(at({c.x - s.x / 2, c.y + s.y / 2}), at({c.x + s.x / 2, c.y - s.y / 2}), col, rounding, 0,
                    thick);
    }
    /// Text centred in a box, at the largest baked size up to `size` that fits it.
    void text(const std::string& s, Vec2 centre, float size, ImU32 col, Vec2 box) const {
        TypeSet::Fit f = type.fit(s, size, box);
        // Without a font that can be used, the text is left out.
        if (!f.font) return;
        ImVec2 p = at(centre);
        // Rounding to whole pixels keeps the glyphs from blurring between two of them.
        dl->AddText(f.font, f.size, {std::round(p.x - f.extent.x / 2), std::round(p.y - f.extent.y / 2)}, col,
                    s.c_str(), nullptr, f.wrap);
    }
    /// Text from its top left corner at a baked size; returns its height.
    float textAt(const std::string& s, ImVec2 topLeft, float size, ImU32 col, float wrap = 0) const {
        // The text is drawn at the face's own size, which may differ from the one asked for, so
        // that its glyphs are not rescaled. The height returned is measured at that same size and
        // can be used to place the next line.
        ImFont* f = type.face(size);
        if (!f) return 0;
        dl->AddText(f, f->FontSize, topLeft, col, s.c_str(), nullptr, wrap);
        return f->CalcTextSizeA(f->FontSize, FLT_MAX, wrap, s.c_str()).y;
    }
    // Picks the face the way textAt does, so a width measured here is the width drawn there.
    ImVec2 measure(const std::string& s, float size) const {
        ImFont* f = type.face(size);
        return f ? f->CalcTextSizeA(f->FontSize, FLT_MAX, 0, s.c_str()) : ImVec2{0, 0};
    }
};

void drawImage(const Painter& p, const eng::Image& img, Vec2 c, Vec2 s) {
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
        drawLevelCard(p.dl, level, p.at({c.x - s.x / 2, c.y + s.y / 2}), p.at({c.x + s.x / 2, c.y - s.y / 2}),
                      img.color.a);
        return;
    }
    // An item's picture on a soft tile of its colour, so the store reads as goods, not squares.
    if (isItemIcon(img.picture)) {
        p.box(c, s,
              rgba({img.color.r * 0.3f + 0.06f, img.color.g * 0.3f + 0.06f, img.color.b * 0.3f + 0.08f, 1}),
              std::min(s.x, s.y) * 0.12f);
        const float pad = std::min(s.x, s.y) * 0.08f;
        drawItemIcon(p.dl, img.picture, p.at({c.x - s.x / 2 + pad, c.y + s.y / 2 - pad}),
                     p.at({c.x + s.x / 2 - pad, c.y - s.y / 2 + pad}), img.color.a);
        return;
    }
    p.box(c, s, rgba(img.color));
}

/// A button nothing reaches (switched off, or lying under a panel) is drawn faded.
void drawButton(const Painter& p, const eng::Button& b, Vec2 c, Vec2 s, float scale, bool held, bool live,
                int number) {
    eng::Color col = b.color;
    float alpha = live ? 1.0f : 0.45f;
    if (held)
        col = {std::min(1.0f, col.r + 0.25f), std::min(1.0f, col.g + 0.25f), std::min(1.0f, col.b + 0.25f),
               col.a};
    float round = std::min(s.x, s.y) * 0.25f;
    p.box(c, s, rgba(col, alpha), round);
    p.frame(c, s, IM_COL32(255, 255, 255, static_cast<int>(120 * alpha)), round, 2 * scale);
    if (!b.label.empty())
        p.text(b.label, c, buttonLabelSize(s, scale), IM_COL32(255, 255, 255, static_cast<int>(255 * alpha)),
               buttonLabelBox(s));
    if (number > 0) {
        char k[12];
        std::snprintf(k, sizeof k, "%d", number);
        // The number key in the top right corner, small, out of the label's way.
        float size = std::max(10.0f, 14 * scale);
        ImVec2 ts = p.measure(k, size);
        ImVec2 tr = p.at({c.x + s.x / 2 - 6 * scale, c.y + s.y / 2 - 3 * scale});
        p.textAt(k, {tr.x - ts.x, tr.y}, size, IM_COL32(255, 255, 210, 170));
    }
}

void drawStick(const Painter& p, const eng::Joystick& j, Vec2 centre, float scale, bool live) {
    float r = j.radius * scale;
    // The stick is bright only when it is both activated and reachable.
    float a = j.activated && live ? 1.0f : 0.35f;
    ImVec2 c = p.at(centre);
    p.dl->AddCircleFilled(c, r, IM_COL32(30, 30, 40, static_cast<int>(90 * a)), 40);
    p.dl->AddCircle(c, r, IM_COL32(255, 255, 255, static_cast<int>(150 * a)), 40, 3 * scale);
    // A raw value of 1 puts the knob's centre on the rim, and a positive vertical moves it up.
    ImVec2 knob = p.at({centre.x + j.rawHorizontal() * r, centre.y + j.rawVertical() * r});
    p.dl->AddCircleFilled(knob, r * 0.42f, IM_COL32(235, 235, 245, static_cast<int>(200 * a)), 32);
}

void drawCarousel(const Painter& p, const eng::Carousel& c, Vec2 centre, Vec2 s, float scale) {
    p.frame(centre, s, IM_COL32(255, 255, 255, 90), 8 * scale, 2 * scale);
    float arrow = std::min(22 * scale, s.y * 0.2f);
    // dir is -1 for the left arrow and 1 for the right, and mirrors one shape. An arrow is dimmed
    // when there is no page on its side.
    auto triangle = [&](float x, float dir, bool lit) {
        ImVec2 tip = p.at({x + dir * arrow * 0.6f, centre.y}),
               a = p.at({x - dir * arrow * 0.6f, centre.y + arrow}),
               b = p.at({x - dir * arrow * 0.6f, centre.y - arrow});
        p.dl->AddTriangleFilled(tip, a, b, IM_COL32(255, 255, 255, lit ? 220 : 60));
    };
    triangle(centre.x - s.x / 2 + arrow * 1.5f, -1, c.currentPage() > 0);
    triangle(centre.x + s.x / 2 - arrow * 1.5f, 1, c.currentPage() < c.pageCount - 1);
    float gap = 18 * scale;
    // The row is centred by starting half its length to the left: five pages at a gap of 18 start
    // 36 before the centre and end 36 after it.
    float x0 = centre.x - gap * (c.pageCount - 1) / 2;
    for (int i = 0; i < c.pageCount; ++i)
        p.dl->AddCircleFilled(p.at({x0 + gap * i, centre.y - s.y / 2 + 14 * scale}), 5 * scale,
                              i == c.currentPage() ? IM_COL32(255, 255, 255, 230)
                                                   : IM_COL32(255, 255, 255, 80));
}

void drawDialogue(const Painter& p, const eng::Flowchart& f, Vec2 screen) {
    auto line = f.currentLine();
    if (!line) return;
    float s = uiScale(screen);
    Rect r = dialogueBoxRect(screen);
    ImVec2 tl = p.at({r.min.x, r.max.y}), br = p.at({r.max.x, r.min.y});
    p.dl->AddRectFilled(tl, br, IM_COL32(12, 14, 28, 225), 12 * s);
    p.dl->AddRect(tl, br, IM_COL32(230, 210, 150, 220), 12 * s, 0, 2 * s);
    float pad = 18 * s;
    // Copied into strings because textAt takes those and reads them as terminated text.
    std::string speaker(line->speaker), text(line->text);
    // y is in ImGui's space here, so adding moves down. The speaker's height pushes the text below
    // it; without a speaker the text starts at the top.
    float y = tl.y + pad;
    if (!speaker.empty())
        y += p.textAt(speaker, {tl.x + pad, y}, 28 * s, IM_COL32(250, 215, 120, 255)) + 6 * s;
    p.textAt(text, {tl.x + pad, y}, 24 * s, IM_COL32(245, 245, 245, 255), r.width() - 2 * pad);
    const std::string hint = "Space / tap to continue";
    ImVec2 hs = p.measure(hint, 16 * s);
    p.textAt(hint, {br.x - pad - hs.x, br.y - pad - hs.y}, 16 * s, IM_COL32(200, 200, 200, 180));
}

void drawAdvert(const Painter& p, const eng::SimulatedAds::ShowStatus& show, Vec2 screen) {
    float s = uiScale(screen);
    // Given in ImGui's space directly, since a full screen box needs no flip.
    p.dl->AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(8, 8, 12, 245));
    const Vec2 line{screen.x * 0.9f, 80 * s};
    AdvertCard card = advertCard(show.placement, show.secondsLeft);
    p.text(card.title, {screen.x / 2, screen.y * 0.62f}, TypeSet::kHeading * 1.5f * s,
           IM_COL32(255, 255, 255, 255), line);
    // With no promise its line is left blank; the title and the countdown keep their places.
    if (!card.promise.empty())
        p.text(card.promise, {screen.x / 2, screen.y * 0.52f}, TypeSet::kBody * s,
               IM_COL32(190, 190, 210, 255), line);
    p.text(card.countdown, {screen.x / 2, screen.y * 0.40f}, 30 * s, IM_COL32(255, 220, 120, 255), line);
    Rect skip = adSkipRect(screen);
    Vec2 c{(skip.min.x + skip.max.x) / 2, (skip.min.y + skip.max.y) / 2};
    p.box(c, {skip.width(), skip.height()}, IM_COL32(70, 70, 80, 255), 8 * s);
    p.text("Skip  X", c, 26 * s, IM_COL32(255, 255, 255, 255), {skip.width() * 0.9f, skip.height()});
}

} // namespace

namespace {
/// A count or a balance: digits, perhaps after an "x".
bool isCount(const std::string& s) {
    // "x3", "250" and "-5" pass; an empty string, a lone "x" and "3x" do not.
    size_t i = !s.empty() && s[0] == 'x' ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if ((s[i] < '0' || s[i] > '9') && s[i] != '-') return false;
    return true;
}
} // namespace

namespace {
const game::NewLevelSelection* levelStrip(eng::World& world) {
    return world.hasScene() ? world.scene().findComponent<game::NewLevelSelection>() : nullptr;
}
// Pages are numbered from 0, so the last is 7.
constexpr int kLevelPages = 8;

/// The level strip's arrow that would move past the first or the last page looks greyed; it
/// stays pressable (pressing it keeps the page, as ever).
bool atPageEnd(eng::World& world, const eng::Button& b) {
    const game::NewLevelSelection* strip = levelStrip(world);
    if (!strip) return false;
    if (b.operation == "NewLevelSelection.OnPreviousPressed") return strip->x <= 0;
    if (b.operation == "NewLevelSelection.OnNextPressed") return strip->x >= kLevelPages - 1;
    return false;
}
} // namespace

namespace {
void drawNotice(const Painter& p, const Notices::Card& card, Vec2 screen) {
    // The card's alpha is the lower of two ramps over its progress from 0 to 1: half at 0.06, full
    // from 0.12 to 0.75, and half again at 0.875.
    const float s = uiScale(screen);
    // In quickly, stay, out slowly.
    const float a = std::clamp(std::min(card.progress / 0.12f, (1 - card.progress) / 0.25f), 0.0f, 1.0f);
    const Vec2 c{screen.x / 2, screen.y * 0.62f}, size{600 * s, 150 * s};
    p.box(c, size, IM_COL32(12, 14, 28, static_cast<int>(235 * a)), 16 * s);
    p.frame(c, size, IM_COL32(250, 215, 120, static_cast<int>(230 * a)), 16 * s, 2 * s);
    p.text(card.title, {c.x, c.y + 22 * s}, TypeSet::kHeading * s,
           IM_COL32(255, 220, 110, static_cast<int>(255 * a)), {size.x * 0.92f, 60 * s});
    p.text(card.line, {c.x, c.y - 34 * s}, TypeSet::kBody * s,
           IM_COL32(235, 235, 245, static_cast<int>(255 * a)), {size.x * 0.92f, 40 * s});
}
} // namespace

float Hud::pulse(double sinceChange) {
    constexpr double kLength = 0.6;
    // Falls in a straight line from 1 at the change to 0 after 0.6 seconds: 0.15 seconds in, it is
    // 0.75. A change that lies in the future gives 0.
    if (sinceChange < 0 || sinceChange >= kLength) return 0;
    return static_cast<float>(1 - sinceChange / kLength);
}

void Hud::draw(eng::World& world, const pic::Picture& picture, const InputMapper& input) {
    const Vec2 screen = input.screen();
    const float scale = uiScale(screen);
    const double now = world.time().realtime;
    if (world.scenesLoaded() != scene_) { // a new scene's counts start settled
        scene_ = world.scenesLoaded();
        counts_.clear();
    }
    // Under ImGui's own windows (the settings' sliders), over the 3D view.
    Painter p{ImGui::GetBackgroundDrawList(), type_, screen.y};
    for (const pic::Element& e : picture.elements) {
        const eng::Widget* w = e.widget;
        Vec2 c = e.rect.center(), s{e.rect.width(), e.rect.height()};
        switch (e.kind) {
        case pic::Element::Kind::Image:
            drawImage(p, *static_cast<const eng::Image*>(w), c, s);
            break;
        case pic::Element::Kind::Text: {
            auto* t = static_cast<const eng::Text*>(w);
            float size = textSize(*t, scale);
            ImU32 col = rgba(t->color);
            if (isCount(e.label)) {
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
            p.text(e.label, c, size, col, s);
            break;
        }
        case pic::Element::Kind::Button: {
            auto* b = static_cast<const eng::Button*>(w);
            drawButton(p, *b, c, s, scale, input.isHeld(*b), e.tapReachable && !atPageEnd(world, *b),
                       e.number);
            break;
        }
        case pic::Element::Kind::Stick: {
            auto* j = static_cast<const eng::Joystick*>(w);
            drawStick(p, *j, input.stickOrigin(*j).value_or(c), scale, e.tapReachable);
            break;
        }
        case pic::Element::Kind::Carousel:
            drawCarousel(p, *static_cast<const eng::Carousel*>(w), c, s, scale);
            break;
        }
    }
    if (const game::NewLevelSelection* strip = levelStrip(world)) { // which page of eight is in view
        float gap = 26 * scale, y = screen.y / 2 - 332 * scale;
        float x0 = screen.x / 2 - gap * (kLevelPages - 1) / 2;
        for (int i = 0; i < kLevelPages; ++i)
            p.dl->AddCircleFilled(p.at({x0 + gap * i, y}), (i == strip->x ? 7 : 5) * scale,
                                  i == strip->x ? IM_COL32(255, 215, 90, 240) : IM_COL32(255, 255, 255, 90),
                                  24);
    }
    if (picture.dialogue && world.hasScene())
        if (eng::Flowchart* f = eng::Flowchart::running(world.scene())) drawDialogue(p, *f, screen);
    if (world.hasScene()) {
        notices_.observe(Notices::read(world.store()), world.sceneName().rfind("Lvl", 0) == 0, now);
        if (auto card = notices_.current(now)) drawNotice(p, *card, screen);
    }
    if (auto* ads = dynamic_cast<eng::SimulatedAds*>(world.ads()))
        if (auto show = ads->currentShow()) drawAdvert(p, *show, screen);
}

} // namespace fe
