#include "frontend/picture/Feedback.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace pic {

namespace {

const Figure* figureOf(const Picture& p, uint64_t sequence) {
    for (const Figure& f : p.figures)
        if (f.shape == Figure::Shape::Character && f.object->sequence() == sequence) return &f;
    return nullptr;
}

eng::Vec3 chest(const Figure& f) {
    return f.center + eng::Vec3{0, f.height * 0.62f, 0};
}

} // namespace

void Feedback::observe(const EventLog& events, double now, Picture& picture) {
    auto add = [&](const eng::GameObject* target, Hit::Kind kind, float amount, bool heavy) {
        if (!target) return; // gone within the step that struck it
        const Figure* figure = figureOf(picture, target->sequence());
        if (!figure) return; // not drawn: nothing to flash
        Hit h;
        h.target = figure->object;
        h.kind = kind;
        h.amount = amount;
        h.heavy = heavy;
        h.position = chest(*figure);
        shown_.push_back({h, now, target->sequence()});
    };
    for (const Event& e : events.events()) {
        if (std::holds_alternative<eng::SceneLoaded>(e)) shown_.clear();
        if (auto* l = std::get_if<game::events::BlowLanded>(&e))
            add(l->target.get(), Hit::Kind::Landed, std::max(l->share, 0.0f) * 100, l->heavy);
        if (auto* b = std::get_if<game::events::BlowBlocked>(&e))
            add(b->guard.get(), Hit::Kind::Blocked, 0, false);
    }

    // What still shows, and the shake of the latest heavy blow.
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(),
                                [&](const Shown& s) { return now - s.at > Hit::kNumberSeconds; }),
                 shown_.end());
    picture.hits.clear();
    picture.shake = 0;
    for (const Shown& s : shown_) {
        Hit h = s.hit;
        h.age = static_cast<float>(now - s.at);
        h.target = nullptr;
        // The one struck may have moved on or gone: follow it while it is drawn.
        if (const Figure* f = figureOf(picture, s.target)) {
            h.target = f->object;
            h.position = chest(*f);
        }
        if (h.heavy) picture.shake = std::max(picture.shake, 1 - h.age / kShakeSeconds);
        picture.hits.push_back(h);
    }
}

} // namespace pic
