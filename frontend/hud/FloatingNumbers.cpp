#include "frontend/hud/FloatingNumbers.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/content/Words.h"
#include "engine/ui/Image.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/TypeSet.h"
#include "frontend/view/Mat4.h"
#include "frontend/view/SceneView.h"

namespace fe {

using eng::Vec2;

namespace {

bool overlap(const pic::Rect& a, const pic::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Vec2 measure(const TypeSet& type, const std::string& text, float size) {
    ImFont* f = type.face(size);
    if (!f) return {0, 0};
    const ImVec2 m = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0, text.c_str());
    return {m.x, m.y};
}

/// A bar drawn on the screen (a picture that fills), not a backing or a panel.
bool screenBar(const pic::Element& e) {
    if (e.kind != pic::Element::Kind::Image) return false;
    const auto& img = *static_cast<const eng::Image*>(e.widget);
    return img.fill == "horizontal" || img.fill == "vertical";
}

/// A number's middle moved so that its box lies inside the safe area (as far as it fits).
Vec2 inSafeArea(const eng::UiScreen& screen, Vec2 at, Vec2 size) {
    const pic::Rect safe = pic::safeArea(screen);
    const Vec2 lo = safe.min + size * 0.5f, hi = safe.max - size * 0.5f;
    return {lo.x <= hi.x ? std::clamp(at.x, lo.x, hi.x) : safe.center().x,
            lo.y <= hi.y ? std::clamp(at.y, lo.y, hi.y) : safe.center().y};
}

} // namespace

bool toScreen(const pic::Picture& pic, Vec2 screen, eng::Vec3 p, Vec2& out) {
    const Mat4 vp = Mat4::perspective(pic.fieldOfView, screen.x / std::max(1.0f, screen.y), 0.1f, 500.0f) *
                    Mat4::view(pic.eye, viewRotation(pic));
    float c[4];
    vp.project(p, c);
    if (c[3] <= 0.05f) return false;
    out = {(c[0] / c[3] * 0.5f + 0.5f) * screen.x, (c[1] / c[3] * 0.5f + 0.5f) * screen.y};
    return true;
}

std::vector<pic::Rect> hudItems(const pic::Picture& picture) {
    const eng::UiScreen& screen = picture.screen;
    std::vector<pic::Rect> band;
    if (picture.heroineHealth() || picture.heroinePower()) {
        const Vitals v = vitalsLayout(screen);
        band.push_back(v.health);
        band.push_back(v.power);
    }
    if (picture.boss.boss) {
        const BossPlateLayout b = bossPlateLayout(screen);
        band.push_back(b.name);
        band.push_back(b.bar);
    }
    for (const pic::Element& e : picture.elements) {
        using Kind = pic::Element::Kind;
        if (e.kind == Kind::Button || e.kind == Kind::Stick || (e.kind == Kind::Text && !e.label.empty()) ||
            screenBar(e))
            band.push_back(e.rect);
    }
    return band;
}

Vec2 clearOf(const std::vector<pic::Rect>& band, const pic::Rect& safe, Vec2 at, Vec2 size) {
    auto box = [&](Vec2 c) { return pic::Rect{c - size * 0.5f, c + size * 0.5f}; };
    auto met = [&](Vec2 c) -> const pic::Rect* {
        for (const pic::Rect& b : band)
            if (overlap(box(c), b)) return &b;
        return nullptr;
    };
    const Vec2 middle = safe.center();
    // Each move goes past one item it met, below one of the top half, above one of the bottom
    // half, so it settles between the top's items and the fight's buttons.
    Vec2 c = at;
    for (size_t round = 0; round <= band.size() && safe.containsRect(box(c)); ++round) {
        const pic::Rect* b = met(c);
        if (!b) return c;
        c.y = b->center().y > middle.y ? b->min.y - size.y / 2 : b->max.y + size.y / 2;
    }
    // No room in its column (a corner's items one above the other): the nearest free spot.
    constexpr int kSteps = 16;
    const Vec2 step{size.x / 2, size.y / 2};
    float best = -1;
    Vec2 found = at;
    for (int i = -kSteps; i <= kSteps; ++i)
        for (int j = -kSteps; j <= kSteps; ++j) {
            const Vec2 d{i * step.x, j * step.y}, p = at + d;
            const float far = d.x * d.x + d.y * d.y;
            if ((best < 0 || far < best) && safe.containsRect(box(p)) && !met(p)) {
                best = far;
                found = p;
            }
        }
    return found;
}

std::vector<FloatingNumber> hitNumbers(const pic::Picture& picture, const eng::Words& words,
                                       const TypeSet& type) {
    const Vec2 screen = picture.screen.size;
    const float s = uiScale(picture.screen);
    std::vector<FloatingNumber> numbers;
    for (const pic::Hit& h : picture.hits) {
        Vec2 at;
        if (!toScreen(picture, screen, h.position + eng::Vec3{0, 1.75f, 0}, at)) continue;
        const float u = h.age / pic::Hit::kNumberSeconds;
        if (u >= 1) continue;
        FloatingNumber n;
        // It rises from the first blow on and holds while more add to it; it fades only at the end.
        at.y += 48 * s * std::min(1.0f, h.sinceFirst / pic::Hit::kNumberSeconds);
        n.alpha = u < 0.7f ? 1 : (1 - u) / 0.3f;
        n.font = (h.heavy ? 46 : 38) * s * (h.onHeroine ? 1.1f : 1.0f);
        if (h.age < 0.12f) n.font *= 1 + 0.3f * (1 - h.age / 0.12f); // each blow it adds swells it
        if (h.kind == pic::Hit::Kind::Blocked) {
            if (u > 0.6f) continue;
            n.text = words.say("hud.block");
            n.ink = {0.55f, 0.78f, 1, 1};
            n.outline = pic::Hit::kOutline;
            n.font = 28 * s;
        } else {
            n.text = "-" + std::to_string(static_cast<int>(std::lround(h.amount)));
            n.ink = h.ink;
            n.outline = h.outline;
        }
        const Vec2 m = measure(type, n.text, n.font);
        n.size = {m.x + 8 * s, m.y + 2 * s};
        n.at = at;
        // Set apart from the ones already placed: moved up past any it would overlap.
        for (int round = 0; round < 8; ++round) {
            bool moved = false;
            for (const FloatingNumber& o : numbers)
                if (std::abs(n.at.x - o.at.x) < (n.size.x + o.size.x) / 2 &&
                    std::abs(n.at.y - o.at.y) < (n.size.y + o.size.y) / 2) {
                    n.at.y = o.at.y + (n.size.y + o.size.y) / 2;
                    moved = true;
                }
            if (!moved) break;
        }
        numbers.push_back(n);
    }
    // Then, from the highest down, each stops under the band and under the ones settled above it.
    std::vector<FloatingNumber*> order;
    for (FloatingNumber& n : numbers)
        order.push_back(&n);
    std::stable_sort(order.begin(), order.end(),
                     [](const FloatingNumber* a, const FloatingNumber* b) { return a->at.y > b->at.y; });
    std::vector<pic::Rect> band = hudItems(picture);
    const pic::Rect safe = pic::safeArea(picture.screen);
    for (FloatingNumber* n : order) {
        n->at = clearOf(band, safe, inSafeArea(picture.screen, n->at, n->size), n->size);
        band.push_back(n->rect());
    }
    return numbers;
}

std::vector<FloatingNumber> coinNumbers(const pic::Picture& picture, const TypeSet& type,
                                        const std::vector<FloatingNumber>& hits) {
    const Vec2 screen = picture.screen.size;
    const float s = uiScale(picture.screen);
    std::vector<pic::Rect> band = hudItems(picture);
    for (const FloatingNumber& h : hits)
        band.push_back(h.rect());
    const pic::Rect safe = pic::safeArea(picture.screen);
    std::vector<FloatingNumber> numbers;
    for (const pic::Picture::CoinPop& c : picture.coins) {
        const float u = c.age / pic::Picture::CoinPop::kSeconds;
        Vec2 at;
        if (u >= 1 || !toScreen(picture, screen, c.where + eng::Vec3{0, 1.2f + 1.4f * u, 0}, at)) continue;
        FloatingNumber n;
        char text[16];
        std::snprintf(text, sizeof text, "+%d", c.amount);
        n.text = text;
        n.alpha = u < 0.7f ? 1 : (1 - u) / 0.3f;
        n.font = 32 * s;
        n.ink = {1, 0.85f, 0.25f, 1};
        n.outline = pic::Hit::kOutline;
        const Vec2 m = measure(type, n.text, n.font);
        n.size = {m.x + 8 * s, m.y + 2 * s};
        n.at = clearOf(band, safe, inSafeArea(picture.screen, at, n.size), n.size);
        band.push_back(n.rect());
        numbers.push_back(n);
    }
    return numbers;
}

} // namespace fe
