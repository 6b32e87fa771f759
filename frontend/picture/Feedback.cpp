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
    auto add = [&](const eng::GameObject* target, Hit::Kind kind, float amount, bool heavy,
                   const eng::GameObject* striker) {
        if (!target) return; // gone within the step that struck it
        const Figure* figure = figureOf(picture, target->sequence());
        if (!figure) return; // not drawn: nothing to flash
        const uint64_t seq = target->sequence();
        if (kind == Hit::Kind::Landed)
            for (Shown& s : shown_)
                if (s.target == seq && s.hit.kind == Hit::Kind::Landed && now - s.at < Hit::kAddUpSeconds) {
                    // One number that adds them up, never a row of them run together.
                    s.hit.amount += amount;
                    s.hit.heavy = s.hit.heavy || heavy;
                    if (striker) s.hit.striker = striker->tag();
                    s.at = now;
                    s.blows.push_back({now, amount});
                    return;
                }
        Hit h;
        h.target = figure->object;
        h.kind = kind;
        h.amount = amount;
        h.heavy = heavy;
        h.onHeroine = figure->look == "Player";
        if (striker) h.striker = striker->tag();
        h.position = chest(*figure);
        h.ink = h.onHeroine ? Hit::kHeroineInk : Hit::kFoeInk;
        h.outline = Hit::kOutline;
        Shown s{h, now, now, seq, {}};
        if (kind == Hit::Kind::Landed) s.blows.push_back({now, amount});
        shown_.push_back(std::move(s));
    };
    for (const Event& e : events.events()) {
        if (std::holds_alternative<eng::SceneLoaded>(e)) {
            shown_.clear();
            strike_.reset();
            coins_.clear();
        }
        if (auto* c = std::get_if<game::events::CoinPicked>(&e))
            coins_.push_back({now, {c->where, c->amount, 0}});
        if (auto* l = std::get_if<game::events::BlowLanded>(&e))
            add(l->target.get(), Hit::Kind::Landed, std::max(l->share, 0.0f) * 100, l->heavy,
                l->striker.get());
        if (auto* b = std::get_if<game::events::BlowBlocked>(&e))
            add(b->guard.get(), Hit::Kind::Blocked, 0, false, nullptr);
        if (auto* p = std::get_if<game::events::PowerMoveBegan>(&e); p && p->heroine && picture.reach) {
            // It lands on her reach as it is now; the effect follows after its wait.
            Strike s;
            s.strike.kind = p->kind;
            s.strike.center = picture.reach->center;
            s.strike.radius = picture.reach->radius;
            s.strike.delay = p->delay;
            s.at = now;
            for (const eng::GameObject* foe : picture.reach->foes)
                s.struck.push_back(foe->sequence());
            strike_ = s;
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
        h.sinceFirst = static_cast<float>(now - s.first);
        for (const auto& [at, amount] : s.blows)
            h.blows.push_back({amount, static_cast<float>(now - at)});
        h.target = nullptr;
        // The one struck may have moved on or gone: follow it while it is drawn.
        if (const Figure* f = figureOf(picture, s.target)) {
            h.target = f->object;
            h.position = chest(*f);
        }
        if (h.heavy) picture.shake = std::max(picture.shake, 1 - h.age / kShakeSeconds);
        picture.hits.push_back(h);
    }

    coins_.erase(std::remove_if(coins_.begin(), coins_.end(),
                                [&](const auto& c) { return now - c.first > Picture::CoinPop::kSeconds; }),
                 coins_.end());
    picture.coins.clear();
    for (const auto& [at, pop] : coins_) {
        picture.coins.push_back(pop);
        picture.coins.back().age = static_cast<float>(now - at);
    }

    picture.strike.reset();
    if (strike_) {
        PowerStrike s = strike_->strike;
        s.age = static_cast<float>(now - strike_->at);
        if (s.age > s.delay + PowerStrike::kAfterSeconds) {
            strike_.reset();
        } else {
            for (uint64_t foe : strike_->struck)
                if (const Figure* f = figureOf(picture, foe)) s.struck.push_back(f->center);
            picture.strike = s;
        }
    }
}

} // namespace pic
