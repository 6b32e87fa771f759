#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

namespace {
// Heading in degrees around the vertical axis: x goes first into atan2, so facing +z gives 0 and
// facing +x gives 90.
float yawOf(const GameObject& o) {
    Vec3 f = o.forward();
    return std::atan2(f.x, f.z) / kDegToRad;
}
NavAgentParams paramsOf(const NavAgent& a) {
    return {a.radius, a.speed, a.acceleration};
}
// Moved by hand since the last frame by more than this: the agent jumps there.
constexpr float kWarpDistance = 0.25f;
} // namespace

// --- obstacles ---

void NavObstacle::onEnabled() {
    scene().system<NavSystem>().obstacleChanged(*this, true);
}
void NavObstacle::onDisabled() {
    if (auto* s = scene().findSystem<NavSystem>()) s->obstacleChanged(*this, false);
}
void NavObstacle::destroying() {
    if (auto* s = scene().findSystem<NavSystem>()) s->obstacleChanged(*this, false);
}

// --- agents ---

void NavAgent::onEnabled() {
    scene().system<NavSystem>().addAgent(*this);
}
void NavAgent::onDisabled() {
    if (auto* s = scene().findSystem<NavSystem>()) s->removeAgent(*this);
}
void NavAgent::destroying() {
    if (auto* s = scene().findSystem<NavSystem>()) s->removeAgent(*this);
}

NavSystem& NavAgent::navSystem() const {
    // system_ is filled in by addAgent(); before that the system is looked up through the scene.
    return system_ ? *system_ : scene().system<NavSystem>();
}

bool NavAgent::setDestination(Vec3 target) {
    if (agent_ < 0) return false;
    NavWorld& nav = navSystem().nav();
    destination_ = target;
    hasDestination_ = true;
    arrived_ = false;
    // While stopped, the destination is only remembered. resume() hands it to the simulation.
    if (stopped_) return nav.nearest(target, target);
    return nav.setTarget(agent_, target);
}

void NavAgent::stop() {
    stopped_ = true;
    // Only the simulation's target is cleared; destination_ stays for resume().
    if (agent_ >= 0) navSystem().nav().clearTarget(agent_);
}

void NavAgent::resume() {
    if (!stopped_) return;
    stopped_ = false;
    if (agent_ >= 0 && hasDestination_ && !arrived_) navSystem().nav().setTarget(agent_, destination_);
}

void NavAgent::setSpeed(float s) {
    speed = s;
    if (agent_ >= 0) navSystem().nav().setParams(agent_, paramsOf(*this));
}

void NavAgent::warp(Vec3 position) {
    gameObject().setPosition(position);
    // Recorded here so that lateFrame() does not take this jump for a move by hand.
    lastPosition_ = position;
    if (agent_ >= 0) navSystem().nav().teleport(agent_, position);
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_ || arrived_ || agent_ < 0) return 0;
    // A stopped agent has no target in the simulation, so the straight horizontal distance is
    // given instead of the remaining path.
    if (stopped_) {
        Vec3 d = destination_ - gameObject().position();
        d.y = 0;
        return d.length();
    }
    return navSystem().nav().remaining(agent_);
}

Vec3 NavAgent::velocity() const {
    if (agent_ < 0 || stopped_) return {};
    return navSystem().nav().velocity(agent_);
}

// --- the system ---

void NavSystem::addAgent(NavAgent& a) {
    if (a.agent_ >= 0) return;
    a.agent_ = nav_.addAgent(a.gameObject().position(), paramsOf(a));
    a.lastPosition_ = a.gameObject().position();
    // Agents added before the mesh exists are placed by build() instead.
    if (built_) nav_.teleport(a.agent_, a.lastPosition_);
    a.system_ = this;
    // The slot in agents_, which lets removeAgent() empty it without a search.
    a.listed_ = int(agents_.size());
    agents_.push_back(&a);
}

void NavSystem::removeAgent(NavAgent& a) {
    if (a.agent_ < 0) return;
    nav_.removeAgent(a.agent_);
    a.agent_ = -1;
    // Emptied in place and swept at the end of the next walk: removing k agents costs k.
    if (a.listed_ >= 0 && a.listed_ < int(agents_.size())) agents_[size_t(a.listed_)].reset();
    a.listed_ = -1;
}

void NavSystem::obstacleChanged(NavObstacle& o, bool blocking) {
    if (o.obstacle_ < 0) {
        // Not part of the built mesh: it is cut in on the next build.
        if (built_ && blocking) built_ = false;
        return;
    }
    // A barrier already in the mesh is only switched, with no rebuild. A false `blocking` wins
    // whatever the component's own state says.
    nav_.setObstacle(o.obstacle_, blocking && o.isActiveAndEnabled());
}

void NavSystem::ensureBuilt() {
    if (!built_) build();
}

// Works in two modes. build() passes an obstacle list and gets the ground and solids that are
// switched on, plus every barrier. inputProblems() passes null, which checks switched-off parts
// too and leaves the barriers' indices untouched.
void NavSystem::gather(Scene& scene, NavBuildInput& in, std::vector<NavObstacle*>* obstacles,
                       std::vector<std::string>& problems) {
    // Refused parts stay out of the build: a ground of size 0 or 1e308 must not reach Recast.
    auto refused = [&](const GameObject& o, const char* what, const std::string& problem) {
        if (problem.empty()) return false;
        problems.push_back("object '" + o.path() + "': " + what + ": " + problem);
        return true;
    };
    for (auto& obj : scene.objects()) {
        if (obj->isDestroyed()) continue;
        // The check looks at every part, since any may be switched on before a build.
        const bool active = !obstacles || obj->activeInHierarchy();
        if (auto* g = obj->getComponent<Ground>(); g && active && (g->enabled() || !obstacles)) {
            NavRect r{obj->position(), g->size, yawOf(*obj)};
            if (!refused(*obj, "Ground", navProblem(r))) in.ground.push_back(r);
        }
        if (auto* ob = obj->getComponent<NavObstacle>()) {
            // Every barrier, on or off, is cut into the mesh so it can be switched later.
            Vec3 s = ob->size.scaled(obj->localScale());
            // The object's position is the middle of the barrier's base: a scaled height of 3 at y
            // 0 gives a center at 1.5 and a half height of 1.5.
            NavBox b{obj->position() + Vec3{0, s.y * 0.5f, 0}, s * 0.5f, yawOf(*obj)};
            if (!refused(*obj, "NavObstacle", navProblem(b, false)) && obstacles) {
                in.obstacles.push_back(b);
                // Both lists grow together, so this index means the same barrier in the build
                // input and in later setObstacle() calls.
                ob->obstacle_ = int(obstacles->size());
                obstacles->push_back(ob);
            }
            // Its box colliders are skipped, or the barrier would also be a fixed solid that
            // cannot be switched off.
            continue;
        }
        // Agents and characters move about, so their colliders must not be built into the mesh
        // where they happen to stand.
        if (!active || obj->getComponent<NavAgent>() || obj->getComponent<CharacterMotor>()) continue;
        for (auto* box : obj->getComponents<BoxCollider>()) {
            if (box->isTrigger || (!box->enabled() && obstacles)) continue;
            Shape s = box->worldShape();
            if (auto* b = std::get_if<Box>(&s)) {
                NavBox solid{b->center, b->halfExtents, b->yawDegrees};
                if (!refused(*obj, "BoxCollider", navProblem(solid, true))) in.solids.push_back(solid);
            }
        }
    }
}

std::vector<std::string> NavSystem::inputProblems(Scene& scene) {
    NavBuildInput in;
    std::vector<std::string> problems;
    gather(scene, in, nullptr, problems);
    return problems;
}

void NavSystem::build() {
    built_ = true;
    NavBuildInput in;
    std::vector<NavObstacle*> obstacles;
    std::vector<std::string> problems;
    gather(scene_, in, &obstacles, problems);
    for (auto& p : problems)
        scene_.world().log().error(scene_.name() + ": " + p + " (left out of the navigation mesh)");
    // One fixed erosion for every scene: the walkable ground must not change with which agents
    // happen to be present (each agent's own radius only spaces it from the others).
    in.agentRadius = 0.4f;
    nav_.build(in);
    // The build took in barriers that are switched off as well, so each one's current state is
    // applied now.
    for (size_t i = 0; i < obstacles.size(); ++i)
        nav_.setObstacle(int(i), obstacles[i]->isActiveAndEnabled());
    for (auto& r : agents_)
        if (NavAgent* a = r.get()) {
            // Agents are put back at their objects' positions, and those still on their way get
            // their target again.
            nav_.teleport(a->agent_, a->gameObject().position());
            if (a->hasDestination_ && !a->stopped_ && !a->arrived_)
                nav_.setTarget(a->agent_, a->destination_);
        }
}

void NavSystem::lateFrame(float dt) {
    if (agents_.empty()) return;
    ensureBuilt();
    // Objects moved by hand jump their agents along.
    for (auto& r : agents_) {
        NavAgent* a = r.get();
        if (!a) continue;
        Vec3 p = a->gameObject().position();
        Vec3 d = p - a->lastPosition_;
        d.y = 0;
        if (d.lengthSq() > kWarpDistance * kWarpDistance) nav_.teleport(a->agent_, p);
    }
    // The characters that walk by other means are bodies the agents keep out of, and the agents
    // bodies those characters slide around: nobody stands inside anybody.
    PhysicsSystem* physics = scene_.findSystem<PhysicsSystem>();
    bodies_.clear();
    if (physics)
        for (const Ref<CharacterMotor>& m : physics->motors())
            if (CharacterMotor* c = m.get(); c && c->isActiveAndEnabled()) {
                const Vec3 p = c->gameObject().position();
                bodies_.push_back({p.x, p.z, c->radius});
            }
    nav_.setBodies(bodies_);
    nav_.update(dt);
    if (physics) physics->standing().clear();
    for (auto& r : agents_) {
        NavAgent* a = r.get();
        if (!a) continue;
        GameObject& o = a->gameObject();
        Vec3 p = nav_.position(a->agent_);
        Vec3 cur = o.position();
        o.setPosition({p.x, cur.y, p.z});
        a->lastPosition_ = o.position();
        if (physics) physics->standing().push_back({p.x, p.z, a->radius});
        if (a->hasDestination_ && !a->stopped_ && !a->arrived_) {
            Vec3 to = a->destination_ - o.position();
            to.y = 0;
            if (to.length() <= std::max(a->stoppingDistance, 0.05f)) {
                a->arrived_ = true;
                nav_.clearTarget(a->agent_);
            }
        }
        Vec3 v = nav_.velocity(a->agent_);
        v.y = 0;
        if (a->updateRotation && v.lengthSq() > 0.01f) {
            // The same heading as last frame and nothing turned it since: the turn is made.
            const Vec3 at = o.position();
            Vec3 along = (at + v) - at;
            along.y = 0;
            if (along != a->facedAlong_ || o.rotation() != a->facedRotation_) {
                o.setRotation(Quat::yawAlong(along));
                a->facedAlong_ = along;
                a->facedRotation_ = o.rotation();
            }
        }
    }
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavAgent>& r) { return !r; }),
                  agents_.end());
    for (size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->listed_ = int(i);
}

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed).field("radius", &NavAgent::radius);
    t.field("acceleration", &NavAgent::acceleration).field("stoppingDistance", &NavAgent::stoppingDistance);
    t.field("updateRotation", &NavAgent::updateRotation);
    t.prop("isStopped", [](const NavAgent& a) { return Json(a.isStopped()); });
    t.prop("destination", [](const NavAgent& a) {
        Vec3 d = a.destination();
        return a.hasDestination() ? Json::array({d.x, d.y, d.z}) : Json();
    });
}

} // namespace eng
