#include "frontend/workbench/WorkbenchModel.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/content/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessValues.h"
#include "engine/media/Camera.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Store.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Widget.h"

namespace fe {

using eng::Color;
using eng::Json;
using eng::Vec3;

// ---- clock ---------------------------------------------------------------------------------

std::vector<float> WorkbenchClock::steps(const eng::Time& time, float windowSeconds, bool fixed,
                                         float frameSeconds) {
    scale = std::clamp(scale, 0.1f, 1.0f);
    if (physicsOwed_) {
        physicsOwed_ = false;
        // Just long enough for the world's accumulator to reach its next physics step. A fixed
        // clock only knows whole frames, and a game paused by its own rules has no physics step.
        if (fixed || time.timeScale <= 0) return {frameSeconds};
        double need = (time.fixedDeltaTime - time.fixedAccumulator) / time.timeScale + 1e-6;
        return {static_cast<float>(std::clamp(need, 1e-6, double(time.maximumDeltaTime)))};
    }
    if (framesOwed_ > 0) {
        std::vector<float> out(static_cast<size_t>(framesOwed_), frameSeconds);
        framesOwed_ = 0;
        return out;
    }
    if (paused) return {};
    if (!fixed) return {windowSeconds * scale};
    // Whole frames at the pace of real time (whatever the display's rate); a hitch is dropped
    // rather than caught up in a burst.
    owed_ += windowSeconds * scale / frameSeconds;
    const int n = std::min(4, static_cast<int>(std::floor(owed_ + 1e-6)));
    owed_ = n > 0 ? std::max(0.0, owed_ - n) : owed_;
    if (owed_ > 1) owed_ = 0;
    return std::vector<float>(static_cast<size_t>(n), frameSeconds);
}

// ---- recorder ------------------------------------------------------------------------------

bool ScenarioRecorder::start(eng::World& world, std::string& error, const Json* startValues) {
    if (!world.hasScene()) return error = "no scene to record in", false;
    scene_ = world.sceneName();
    // The store is the player's save: it is taken as it is, never set back.
    store_ = Json::object();
    for (auto& [k, v] : world.store().all())
        store_[k] = v;
    if (startValues)
        for (auto& [k, v] : startValues->items())
            if (!eng::ProcessValues::instance().set(k, v, error)) return false;
    values_ = eng::ProcessValues::instance().dump();
    // The same start a scenario run makes: a fresh clock, the seed, then the scene.
    world.time() = eng::Time{};
    world.random().reseed(seed_);
    if (!world.loadSceneNow(scene_, error)) return false;
    steps_.clear();
    actions_.clear();
    frames_ = 0;
    recording_ = true;
    return true;
}

void ScenarioRecorder::beforeStep(eng::World& world) {
    if (!recording_) return;
    for (const eng::PlayerAction& a : actions_) {
        Json s = {{"at", now()}};
        switch (a.kind) {
        case eng::PlayerAction::Kind::Stick: {
            s["stick"] = Json::array({a.x, a.y});
            // Letting go of a stick that has just been hidden names it: the step alone finds
            // only a visible one.
            if (world.hasScene() && !world.scene().findComponent<eng::Joystick>())
                for (auto& o : world.scene().objects())
                    if (auto* j = o->getComponent<eng::Joystick>(); j && !o->isDestroyed()) {
                        s["on"] = o->path();
                        break;
                    }
            break;
        }
        case eng::PlayerAction::Kind::Press:
            s["press"] = a.target;
            break;
        case eng::PlayerAction::Kind::Hold:
            s["hold"] = a.target;
            break;
        case eng::PlayerAction::Kind::LetGo:
            s["letGo"] = a.target;
            break;
        case eng::PlayerAction::Kind::Advance:
            s["call"] = "Flowchart.Advance";
            s["on"] = a.target;
            break;
        case eng::PlayerAction::Kind::Key:
            s["key"] = a.target;
            break;
        case eng::PlayerAction::Kind::Advert:
            s["ads"] = a.target == "failNext" ? "failNextShow" : a.target;
            break;
        case eng::PlayerAction::Kind::Load:
            // Only the monkey starts a scene again; a scenario keeps to the scene it names.
            continue;
        }
        steps_.push_back(std::move(s));
    }
    actions_.clear();
}

bool ScenarioRecorder::expectNow(eng::World& world, const std::string& path, std::string& error) {
    if (!recording_) return error = "not recording", false;
    Json value;
    if (!eng::readPath(world, path, value, error)) return false;
    // Actions made since the last step belong before this moment's expectation in time order.
    beforeStep(world);
    steps_.push_back({{"at", now()}, {"expect", path}, {"is", value}});
    return true;
}

Json ScenarioRecorder::scenario() const {
    Json j;
    j["comment"] = "recorded in the workbench";
    j["scene"] = scene_;
    j["seed"] = seed_;
    j["fps"] = kFps;
    j["end"] = now();
    if (!store_.empty()) j["store"] = store_;
    if (!values_.empty()) j["values"] = values_;
    j["steps"] = steps_;
    return j;
}

bool ScenarioRecorder::save(const std::string& file, std::string& error) const {
    std::ofstream out(file);
    if (out) out << scenario().dump(2) << "\n";
    if (!out) return error = "cannot write '" + file + "'", false;
    return true;
}

// ---- log -----------------------------------------------------------------------------------

void WorkbenchLog::attach(eng::World& world) {
    // The sink shares the lines, so it stays sound whichever of the two goes first.
    auto state = state_;
    eng::World* w = &world;
    world.log().addSink([state, w](eng::LogKind kind, std::string_view text) {
        state->lines.push_back({w->time().realtime, kind, std::string(text)});
        if (state->lines.size() > 5000) state->lines.pop_front();
    });
}

// ---- overlays ------------------------------------------------------------------------------

namespace {

constexpr float kPi = 3.14159265f;

void circle(OverlayScene& out, Vec3 c, float r, Color color, float width, bool vertical = false) {
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vec3 p0 = vertical ? Vec3{c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z}
                           : Vec3{c.x + r * std::cos(a0), c.y, c.z + r * std::sin(a0)};
        Vec3 p1 = vertical ? Vec3{c.x + r * std::cos(a1), c.y + r * std::sin(a1), c.z}
                           : Vec3{c.x + r * std::cos(a1), c.y, c.z + r * std::sin(a1)};
        out.lines.push_back({p0, p1, color, width});
    }
}

void shape(OverlayScene& out, const eng::Shape& s, Color color, float width) {
    if (auto* sp = std::get_if<eng::Sphere>(&s)) {
        circle(out, sp->center, sp->radius, color, width);
        circle(out, sp->center, sp->radius, color, width, true);
    } else if (auto* b = std::get_if<eng::Box>(&s)) {
        eng::Quat q = eng::Quat::fromEuler({0, b->yawDegrees, 0});
        Vec3 h = b->halfExtents, c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = b->center + q.rotate({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        for (int i = 0; i < 8; ++i)
            for (int bit : {1, 2, 4})
                if (!(i & bit)) out.lines.push_back({c[i], c[i | bit], color, width});
    } else if (auto* cp = std::get_if<eng::Capsule>(&s)) {
        float half = std::max(0.0f, cp->height / 2 - cp->radius);
        Vec3 top = cp->center + Vec3{0, half, 0}, bottom = cp->center - Vec3{0, half, 0};
        circle(out, top, cp->radius, color, width);
        circle(out, bottom, cp->radius, color, width);
        for (Vec3 d : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
            out.lines.push_back({bottom + d * cp->radius - Vec3{0, cp->radius, 0},
                                 top + d * cp->radius + Vec3{0, cp->radius, 0}, color, width});
    }
}

void cross(OverlayScene& out, Vec3 p, float r, Color color, float width) {
    out.lines.push_back({p - Vec3{r, 0, 0}, p + Vec3{r, 0, 0}, color, width});
    out.lines.push_back({p - Vec3{0, 0, r}, p + Vec3{0, 0, r}, color, width});
    out.lines.push_back({p, p + Vec3{0, 2 * r, 0}, color, width});
}

bool live(const eng::GameObject& o) {
    return o.activeInHierarchy() && !o.isDestroyed();
}

} // namespace

void gatherOverlays(eng::Scene& scene, const OverlaySwitches& on, const eng::GameObject* selected,
                    float aspect, OverlayScene& out) {
    out = {};
    auto* physics = scene.findSystem<eng::PhysicsSystem>();
    std::vector<eng::BodyId> touching;
    if (on.colliders)
        for (auto& o : scene.objects()) {
            if (!live(*o)) continue;
            for (auto* c : o->getComponents<eng::Collider>()) {
                if (!c->enabled()) continue;
                eng::Shape s = c->worldShape();
                bool lit = false;
                if (physics) {
                    physics->world().overlapShape(s, touching);
                    for (eng::BodyId id : touching) {
                        eng::Collider* other = physics->collider(id);
                        if (other && &other->gameObject() != o.get()) lit = true;
                    }
                }
                Color color = c->isTrigger
                                  ? (lit ? Color{0.4f, 1, 0.3f, 1} : Color{0.2f, 0.7f, 0.3f, 0.8f})
                                  : (lit ? Color{1, 0.55f, 0.1f, 1} : Color{0.8f, 0.35f, 0.2f, 0.8f});
                shape(out, s, color, lit ? 2.5f : 1.2f);
            }
        }
    // Building the mesh here, before the scene's first frame would, could change where it runs.
    auto* navSystem = scene.findSystem<eng::NavSystem>();
    if (navSystem && !navSystem->built()) navSystem = nullptr;
    if (navSystem && on.navMesh)
        for (auto& poly : navSystem->nav().polygons()) {
            Color color = poly.blocked ? Color{1, 0.2f, 0.2f, 0.8f} : Color{0.3f, 0.85f, 1, 0.75f};
            for (size_t i = 0; i < poly.corners.size(); ++i)
                out.lines.push_back({poly.corners[i] + Vec3{0, 0.05f, 0},
                                     poly.corners[(i + 1) % poly.corners.size()] + Vec3{0, 0.05f, 0}, color,
                                     1});
        }
    if (navSystem && on.agents)
        for (auto& o : scene.objects()) {
            auto* a = o->getComponent<eng::NavAgent>();
            if (!a || !live(*o) || !a->enabled() || !a->hasDestination()) continue;
            const Color color{1, 0.3f, 1, 1};
            std::vector<Vec3> corners;
            if (navSystem->nav().findPath(o->position(), a->destination(), corners))
                for (size_t i = 0; i + 1 < corners.size(); ++i)
                    out.lines.push_back(
                        {corners[i] + Vec3{0, 0.1f, 0}, corners[i + 1] + Vec3{0, 0.1f, 0}, color, 2});
            cross(out, a->destination(), 0.4f, color, 2);
        }
    if (on.waypoints)
        for (auto& o : scene.objects())
            if (live(*o) && o->compareTag("Navigation")) {
                const Color color{0.35f, 0.55f, 1, 1};
                cross(out, o->position(), 0.5f, color, 2);
                out.labels.push_back({o->position() + Vec3{0, 1.2f, 0}, o->name(), color});
            }
    if (on.frustum)
        if (const eng::Camera* cam = eng::Camera::main(scene)) {
            const eng::GameObject& co = cam->gameObject();
            eng::Quat q = co.rotation();
            Vec3 eye = co.position();
            const float t = std::tan(cam->fieldOfView * eng::kDegToRad / 2);
            const Color color{1, 0.95f, 0.55f, 1};
            Vec3 nearC[4], farC[4];
            for (int i = 0; i < 4; ++i) {
                float sx = (i == 1 || i == 2) ? 1.f : -1.f, sy = i < 2 ? 1.f : -1.f;
                Vec3 dir = q.rotate({sx * t * aspect, sy * t, 1});
                nearC[i] = eye + dir * 0.5f;
                farC[i] = eye + dir * 25.0f;
            }
            for (int i = 0; i < 4; ++i) {
                out.lines.push_back({nearC[i], nearC[(i + 1) % 4], color, 1.5f});
                out.lines.push_back({farC[i], farC[(i + 1) % 4], color, 1.5f});
                out.lines.push_back({nearC[i], farC[i], color, 1.5f});
            }
        }
    if (on.labels)
        for (auto& o : scene.objects()) {
            if (!live(*o) || o->getComponent<eng::Widget>()) continue;
            auto* anim = o->getComponent<eng::Animator>();
            if (!anim) continue;
            // A figure's animator may sit on an untagged child (the heroine's Model): name the character.
            const eng::GameObject* named = o.get();
            if (named->tag().empty() && named->parent() && !named->parent()->tag().empty())
                named = named->parent();
            out.labels.push_back({o->position() + Vec3{0, 2.4f, 0}, named->name() + "  " + anim->stateName(),
                                  Color{1, 1, 0.85f, 1}});
        }
    if (selected && !selected->isDestroyed() && !selected->getComponent<eng::Widget>()) {
        const Color yellow{1, 0.9f, 0.1f, 1};
        bool outlined = false;
        for (auto* c : selected->getComponents<eng::Collider>()) {
            shape(out, c->worldShape(), yellow, 3);
            outlined = true;
        }
        if (!outlined) {
            Vec3 s = selected->localScale();
            shape(out,
                  eng::Box{selected->position() + Vec3{0, 0.5f * s.y, 0},
                           {0.5f * s.x, 0.5f * s.y, 0.5f * s.z},
                           selected->rotation().euler().y},
                  yellow, 3);
        }
        if (!on.labels || !selected->getComponent<eng::Animator>())
            out.labels.push_back({selected->position() + Vec3{0, 2.4f, 0}, selected->name(), yellow});
    }
}

} // namespace fe
