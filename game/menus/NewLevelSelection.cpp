/*
 * Slides a strip of pages sideways: the buttons change the page index x, and frame() eases the
 * object towards that page and shifts the collected widgets with it.
 */
#include "game/menus/NewLevelSelection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kPageWidth = 1280.0f;
constexpr int kLastPage = 7;
} // namespace

void NewLevelSelection::collect(eng::GameObject& o) {
    // The starting offset is kept because frame() adds the whole shift to it each time; adding to
    // the current offset would accumulate.
    for (auto* w : o.getComponents<eng::Widget>())
        carried_.push_back({w, w->offset});
    for (auto* c : o.children())
        collect(*c);
}

void NewLevelSelection::start() {
    // The easing uses deltaTime, so a time scale left at zero would freeze the strip.
    time().timeScale = 1.0f;
    x = 0;
    carried_.clear();
    for (auto* c : gameObject().children())
        collect(*c);
}

void NewLevelSelection::OnNextPressed() {
    if (x <= 6) x += 1;
}

void NewLevelSelection::OnPreviousPressed() {
    if (x > 0) x -= 1;
}

void NewLevelSelection::frame() {
    if (x < 0 || x > kLastPage) return;
    const float target = -kPageWidth * static_cast<float>(x);
    const eng::Vec3 p = gameObject().localPosition();
    // A 0.02 s frame covers 4% of the remaining distance; the clamp stops frames over half a
    // second from overshooting.
    const float t = std::clamp(2.0f * time().deltaTime, 0.0f, 1.0f);
    gameObject().setLocalPosition({p.x + t * (target - p.x), p.y, 0.0f});
    const float shift = gameObject().localPosition().x;
    for (auto& c : carried_)
        if (c.widget) c.widget->offset = {c.offset.x + shift, c.offset.y, c.offset.z};
}

} // namespace game
