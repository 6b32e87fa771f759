#include "frontend/picture/Feedback.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace pic {

namespace {

bool isStrike(const std::string& state) {
    return state.find("Attack") != std::string::npos;
}

const Figure* figureOf(const Picture& p, const eng::GameObject* o) {
    for (const Figure& f : p.figures)
        if (f.shape == Figure::Shape::Character && f.object == o) return &f;
    return nullptr;
}

eng::Vec3 chest(const Figure& f) {
    return f.center + eng::Vec3{0, f.height * 0.62f, 0};
}

} // namespace

void Feedback::observe(eng::World& world, Picture& picture) {
    begun_.clear();
    if (world.scenesLoaded() != scene_) {
        scene_ = world.scenesLoaded();
        bars_.clear();
        swings_.clear();
        shown_.clear();
    }
    const double now = world.time().time;
    const Figure* heroine = nullptr;
    for (const Figure& f : picture.figures)
        if (f.shape == Figure::Shape::Character && f.look == "Player") heroine = &f;
    const bool heroinePowers = heroine && heroine->state.find("Power") != std::string::npos;

    auto add = [&](const Figure& target, Hit::Kind kind, float amount, bool heavy) {
        Hit h;
        h.target = target.object;
        h.kind = kind;
        h.amount = amount;
        h.heavy = heavy;
        h.position = chest(target);
        shown_.push_back({h, now, target.object->sequence()});
        begun_.push_back(h);
    };

    // Landed: a health bar fell. A bar first seen just records its fill; one that vanishes
    // as its character falls dead was emptied by the blow that killed him.
    std::vector<const eng::GameObject*> struck;
    auto landed = [&](const Figure& target, float amount) {
        // Her power strikes and a boss's blows are heavy.
        bool heavy = target.look == "Player" ? picture.boss.boss != nullptr : heroinePowers;
        add(target, Hit::Kind::Landed, amount, heavy);
        struck.push_back(target.object);
    };
    std::map<uint64_t, Track> seen;
    for (const Bar& b : picture.bars) {
        if (!b.filled || !b.owner || (b.role != "health" && !(b.inWorld && b.role.empty()))) continue;
        const uint64_t id = b.image->gameObject().sequence();
        seen[id] = {b.fill, b.owner->sequence()};
        auto it = bars_.find(id);
        if (it == bars_.end() || b.fill >= it->second.fill - 1e-4f) continue;
        if (const Figure* target = figureOf(picture, b.owner))
            landed(*target, (it->second.fill - std::max(b.fill, 0.0f)) * 100);
    }
    for (auto& [image, track] : bars_) {
        if (seen.count(image) || track.fill <= 0) continue;
        for (const Figure& f : picture.figures)
            if (f.shape == Figure::Shape::Character && f.object->sequence() == track.owner &&
                (f.state.find("Death") != std::string::npos || f.state.find("Die") != std::string::npos)) {
                landed(f, track.fill * 100);
                track.fill = 0;
            }
    }
    // Hidden bars keep their last fill: one shown again compares with it.
    for (auto& [image, track] : seen)
        bars_[image] = track;

    // Blocked: a strike reaches its middle next to a raised guard of the other side, and the
    // guard's bar did not fall.
    for (const Figure& a : picture.figures) {
        if (a.shape != Figure::Shape::Character) continue;
        Swing& last = swings_[a.object->sequence()];
        const bool crossed = isStrike(a.state) && a.stateTime >= kStrikePoint &&
                             (last.state != a.state || last.time < kStrikePoint);
        last = {a.state, a.stateTime};
        if (!crossed) continue;
        for (const Figure& g : picture.figures) {
            if (&g == &a || g.shape != Figure::Shape::Character || !g.blocking) continue;
            if ((a.look == "Player") == (g.look == "Player")) continue;
            if ((g.center - a.center).length() > kReach) continue;
            if (std::find(struck.begin(), struck.end(), g.object) != struck.end()) continue;
            add(g, Hit::Kind::Blocked, 0, false);
        }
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
        for (const Figure& f : picture.figures)
            if (f.shape == Figure::Shape::Character && f.object->sequence() == s.target) {
                h.target = f.object;
                h.position = chest(f);
            }
        if (h.heavy) picture.shake = std::max(picture.shake, 1 - h.age / kShakeSeconds);
        picture.hits.push_back(h);
    }
}

} // namespace pic
