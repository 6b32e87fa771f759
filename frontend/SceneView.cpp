#include "frontend/SceneView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/media/Effects.h"
#include "engine/media/PathMover.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

namespace fe {

using eng::Color;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;

namespace {

constexpr Color kSkin{0.92f, 0.76f, 0.62f, 1};
constexpr Color kSteel{0.86f, 0.88f, 0.93f, 1};
constexpr Color kWall{0.58f, 0.55f, 0.5f, 1};
constexpr Color kBarrier{0.72f, 0.26f, 0.2f, 1};
constexpr Color kCoin{1.0f, 0.8f, 0.15f, 1};

Mat4 rotX(float deg) {
    return Mat4::rotation(Quat::fromAxisAngle({1, 0, 0}, deg));
}
Mat4 rotY(float deg) {
    return Mat4::rotation(Quat::fromAxisAngle({0, 1, 0}, deg));
}
Mat4 rotZ(float deg) {
    return Mat4::rotation(Quat::fromAxisAngle({0, 0, 1}, deg));
}

Color darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

/// True when some object from `o` up to (not including) `top` is placed away from its parent:
/// a bar set over a character's head is, a screen bar that merely lives under her is not.
bool placedOffOrigin(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p && p != &top; p = p->parent())
        if (p->localPosition().lengthSq() > 1e-6f) return true;
    return false;
}

/// A descendant image floats in the world over this object (a health bar over a dummy).
bool carriesFloatingImage(const GameObject& o, const GameObject& top) {
    for (const GameObject* c : o.children()) {
        if (c->getComponent<eng::Image>() && placedOffOrigin(*c, top)) return true;
        if (carriesFloatingImage(*c, top)) return true;
    }
    return false;
}

/// Whatever fights: an animated, navigating or stick-driven object, one with a body-shaped
/// capsule (a cinematic camera on a path is not one), or a tagged one with a bar over it.
bool isCharacter(const GameObject& o) {
    if (o.getComponent<eng::Animator>() || o.getComponent<eng::NavAgent>() ||
        o.getComponent<eng::CharacterMotor>())
        return true;
    if (o.getComponent<eng::Camera>()) return false;
    if (o.getComponent<eng::CapsuleCollider>()) return true;
    return !o.tag().empty() && o.tag() != "Untagged" && carriesFloatingImage(o, o);
}

/// The outermost character that holds `o` (itself included), or null. A character's parts
/// (a model child with its own animator, a body part with a capsule) are drawn as one figure.
const GameObject* characterAncestor(const GameObject& o) {
    const GameObject* found = nullptr;
    for (const GameObject* p = &o; p; p = p->parent())
        if (isCharacter(*p)) found = p;
    return found;
}

float worldScaleY(const GameObject& o) {
    float s = 1;
    for (const GameObject* p = &o; p; p = p->parent())
        s *= p->localScale().y;
    return s;
}

float yawOf(const GameObject& o) {
    return o.rotation().euler().y;
}

/// A box hanging from a joint along the joint's -Y.
Solid limb(const Mat4& joint, float length, float width, float depth, Color c) {
    // The box is centred half its length below the joint, so turning the joint swings it from its
    // upper end and not about its middle.
    return {Mesh::Cube, joint * Mat4::translation({0, -length / 2, 0}) * Mat4::scale({width, length, depth}),
            c, true};
}

bool isMoving(const GameObject& o) {
    if (auto* agent = o.getComponent<eng::NavAgent>(); agent && agent->isActiveAndEnabled())
        return agent->velocity().lengthSq() > 0.01f;
    auto* path = o.getComponent<eng::PathMover>();
    return path && path->isActiveAndEnabled() && path->isPlaying();
}

/// Coins and such: a small untagged trigger ball of its own.
bool looksLikePickup(const GameObject& o) {
    if ((!o.tag().empty() && o.tag() != "Untagged") || characterAncestor(o)) return false;
    for (auto* s : o.getComponents<eng::SphereCollider>())
        if (s->isTrigger && s->enabled() && s->radius <= 1.0f) return true;
    return false;
}

} // namespace

Color colorForTag(const std::string& tag) {
    if (tag == "Player") return {0.2f, 0.45f, 0.95f, 1};
    if (tag == "GoodEnemy") return {0.25f, 0.72f, 0.32f, 1};
    if (tag == "BadEnemy" || tag == "Enemy" || tag == "EnemyLevel2") return {0.85f, 0.22f, 0.18f, 1};
    if (tag.empty() || tag == "Untagged") return {0.6f, 0.6f, 0.6f, 1};
    // Named characters: a steady colour of their own, none of them the heroine's blue or a foe's red.
    static constexpr Color kNamed[] = {{0.62f, 0.3f, 0.85f, 1}, {0.95f, 0.55f, 0.1f, 1},
                                       {0.1f, 0.7f, 0.7f, 1},   {0.9f, 0.8f, 0.15f, 1},
                                       {0.85f, 0.25f, 0.6f, 1}, {0.45f, 0.3f, 0.15f, 1}};
    // An FNV-1a hash of the tag's bytes, so a tag keeps its colour from run to run, which
    // std::hash does not promise. The cast gives bytes above 127 the same value whether char is
    // signed or not. With six colours, two tags can share one.
    uint32_t h = 2166136261u;
    for (char c : tag)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return kNamed[h % (sizeof kNamed / sizeof kNamed[0])];
}

bool isWorldSpaceWidget(const GameObject& object) {
    const GameObject* owner = characterAncestor(object);
    return owner && placedOffOrigin(object, *owner);
}

Figure buildFigure(const Mat4& root, const FigurePose& p, Color body, float height) {
    const float k = height / 1.8f;
    Figure f;
    Mat4 base = root * Mat4::translation({0, p.bob * height, 0}) * rotX(p.fall);
    Mat4 hips = base * Mat4::translation({0, 0.95f * k - p.crouch * height, 0});
    Color legs = darker(body, 0.55f);
    f.parts.push_back(limb(hips * Mat4::translation({-0.11f * k, 0, 0}) * rotX(-p.leftLeg), 0.9f * k,
                           0.17f * k, 0.19f * k, legs));
    f.parts.push_back(limb(hips * Mat4::translation({0.11f * k, 0, 0}) * rotX(-p.rightLeg), 0.9f * k,
                           0.17f * k, 0.19f * k, legs));
    Mat4 upper = hips * rotY(p.twist) * rotX(p.lean);
    f.parts.push_back(
        {Mesh::Cube,
         upper * Mat4::translation({0, 0.28f * k, 0}) * Mat4::scale({0.42f * k, 0.56f * k, 0.24f * k}), body,
         true});
    f.parts.push_back({Mesh::Sphere,
                       upper * Mat4::translation({0, 0.73f * k, 0}) * Mat4::scale(Vec3{0.3f, 0.3f, 0.3f} * k),
                       kSkin, true});
    // A visor shows which way the figure faces.
    f.parts.push_back(
        {Mesh::Cube,
         upper * Mat4::translation({0, 0.75f * k, 0.13f * k}) * Mat4::scale(Vec3{0.2f, 0.06f, 0.06f} * k),
         darker(body, 0.4f), true});
    Mat4 leftShoulder = upper * Mat4::translation({-0.28f * k, 0.52f * k, 0}) * rotX(-p.leftArm);
    f.parts.push_back(limb(leftShoulder, 0.6f * k, 0.11f * k, 0.11f * k, darker(body, 0.8f)));
    Mat4 rightShoulder =
        upper * Mat4::translation({0.28f * k, 0.52f * k, 0}) * rotZ(p.rightArmOut) * rotX(-p.rightArm);
    f.parts.push_back(limb(rightShoulder, 0.6f * k, 0.11f * k, 0.11f * k, darker(body, 0.8f)));
    Mat4 hand = rightShoulder * Mat4::translation({0, -0.6f * k, 0}) * rotX(-p.sword);
    f.parts.push_back(limb(hand, 0.95f * k, 0.05f * k, 0.09f * k, kSteel));
    f.parts.push_back(
        {Mesh::Cube, hand * Mat4::scale(Vec3{0.22f, 0.04f, 0.06f} * k), darker(kSteel, 0.5f), true});
    f.swordBase = hand.transformPoint({0, -0.25f * k, 0});
    f.swordTip = hand.transformPoint({0, -0.95f * k, 0});
    return f;
}

void SceneView::collect(const eng::Scene& scene, double now, ViewFrame& out) {
    out = ViewFrame{};
    if (scene_ != &scene || sceneSerial_ != scene.world().scenesLoaded()) {
        trails_.clear();
        effects_.clear();
        scene_ = &scene;
        sceneSerial_ = scene.world().scenesLoaded();
    }
    if (const eng::Camera* cam = eng::Camera::main(scene)) {
        out.hasCamera = true;
        out.eye = cam->gameObject().position();
        out.rotation = cam->gameObject().rotation();
        out.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    }

    std::map<uint64_t, Figure> figures;
    std::vector<const eng::Image*> worldImages;
    for (const auto& holder : scene.objects()) {
        const GameObject& o = *holder;
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        const Vec3 pos = o.position();

        if (auto* g = o.getComponent<eng::Ground>(); g && g->enabled()) {
            Vec3 s = g->size.scaled(o.localScale());
            out.solids.push_back(
                {Mesh::Cube,
                 Mat4::translation(pos - Vec3{0, 0.05f, 0}) * rotY(yawOf(o)) * Mat4::scale({s.x, 0.1f, s.z}),
                 g->color, true});
        }
        if (auto* b = o.getComponent<eng::NavObstacle>()) {
            if (b->enabled()) {
                Vec3 s = b->size.scaled(o.localScale());
                out.solids.push_back(
                    {Mesh::Cube,
                     Mat4::translation(pos + Vec3{0, s.y / 2, 0}) * rotY(yawOf(o)) * Mat4::scale(s), kBarrier,
                     true});
            }
        } else if (!isCharacter(o)) {
            for (auto* box : o.getComponents<eng::BoxCollider>()) {
                if (box->isTrigger || !box->enabled()) continue;
                eng::Shape shape = box->worldShape();
                if (auto* bx = std::get_if<eng::Box>(&shape))
                    out.solids.push_back({Mesh::Cube,
                                          Mat4::translation(bx->center) * rotY(bx->yawDegrees) *
                                              Mat4::scale(bx->halfExtents * 2.0f),
                                          kWall, true});
            }
        }

        if (isCharacter(o) && characterAncestor(o) == &o) {
            std::string state;
            float t = 0;
            auto* a = o.getComponent<eng::Animator>();
            if (!a) a = o.getComponentInChildren<eng::Animator>();
            if (a && a->hasMachine()) {
                state = a->stateName();
                t = a->normalizedTime();
            } else if (isMoving(o)) {
                state = "Walk"; // no animation machine: walk while it moves
                t = static_cast<float>(std::fmod(now * 1.2, 1.0));
            }
            Mat4 root = Mat4::translation(pos) * Mat4::rotation(o.rotation());
            Figure fig = buildFigure(root, poseFor(state, t), colorForTag(o.tag()), 1.8f * worldScaleY(o));
            for (auto& part : fig.parts)
                out.solids.push_back(part);
            figures[o.sequence()] = fig;
        } else if (looksLikePickup(o)) {
            float spin = static_cast<float>(std::fmod(now * 180.0, 360.0));
            float hover = 0.5f + 0.08f * static_cast<float>(std::sin(now * 3.0));
            out.solids.push_back(
                {Mesh::Sphere,
                 Mat4::translation(pos + Vec3{0, hover, 0}) * rotY(spin) * Mat4::scale({0.55f, 0.55f, 0.14f}),
                 kCoin, true});
        }

        if (auto* img = o.getComponent<eng::Image>(); img && img->visible() && isWorldSpaceWidget(o))
            worldImages.push_back(img);

        if (auto* fx = o.getComponent<eng::ParticleEffect>(); fx && fx->enabled()) {
            EffectClock& clock = effects_[o.sequence()];
            if (clock.timesPlayed != fx->timesPlayed()) {
                clock.timesPlayed = fx->timesPlayed();
                clock.startedAt = now;
            }
            if (fx->isPlaying()) {
                float age = static_cast<float>(now - clock.startedAt);
                // Sparks keep coming while the effect plays; each lives one cycle.
                float cycle = std::clamp(fx->duration, 0.2f, 1.0f);
                const bool bolt = fx->kind == "lightning";
                const bool rises = fx->kind == "fire" || fx->kind == "heal" || fx->kind == "smoke";
                for (int i = 0; i < 18; ++i) {
                    float u = std::fmod(age / cycle + i / 18.0f, 1.0f);
                    Color c = fx->color;
                    c.a *= 1 - 0.85f * u;
                    float a = i * 2.39996f; // golden angle spreads the sparks evenly
                    float r = (bolt ? 0.6f : 0.15f + (rises ? 0.35f : 1.2f) * u) *
                              (0.6f + 0.4f * ((i * 7) % 5) / 4.0f);
                    Vec3 d{std::cos(a) * r, rises ? 1.6f * u : 0.3f + 0.8f * u * ((i % 3) - 0.5f),
                           std::sin(a) * r};
                    float size = bolt ? 0.06f : 0.06f + 0.2f * (1 - u);
                    Vec3 scale = bolt ? Vec3{size, 2.5f, size} : Vec3{size, size, size};
                    Vec3 at = pos + d + (bolt ? Vec3{0, 1.25f, 0} : Vec3{});
                    if (bolt && ((static_cast<int>(now * 30) + i) % 3 == 0)) continue; // flicker
                    out.glows.push_back(
                        {Mesh::Cube, Mat4::translation(at) * rotY(a * 57.0f) * Mat4::scale(scale), c, false});
                }
            }
        }
    }

    // Bars over characters: the image's own place, lifted over the head when it sits lower.
    std::map<uint64_t, int> barsPerCharacter;
    for (const eng::Image* img : worldImages) {
        const GameObject& o = img->gameObject();
        const GameObject* owner = characterAncestor(o);
        Vec3 p = o.position();
        float top = owner->position().y + 2.1f * worldScaleY(*owner);
        if (p.y < top - 0.2f) p = {owner->position().x, top, owner->position().z};
        WorldBar bar;
        bar.position = p;
        bar.width = std::clamp(img->size.x / 100.0f, 0.3f, 2.5f);
        bar.height = std::clamp(img->size.y / 100.0f, 0.05f, 0.4f);
        bar.fill = img->fill == "none" ? 1.0f : img->fillAmount();
        bar.color = img->color;
        bar.backed = img->fill != "none";
        // Later bars of one character sit a hair nearer the eye so frame and fill never fight.
        int n = barsPerCharacter[owner->sequence()]++;
        bar.position = bar.position + (out.eye - bar.position).normalized() * (0.01f * n);
        out.bars.push_back(bar);
    }

    // Sword trails: points live for the shared lifetime, fading with age.
    const float life = eng::TrailEffect::sharedLifetime * kTrailSeconds;
    for (const auto& holder : scene.objects()) {
        const GameObject& o = *holder;
        auto* trail = o.getComponent<eng::TrailEffect>();
        if (!trail || !trail->isActiveAndEnabled() || o.isDestroyed()) continue;
        auto& samples = trails_[o.sequence()];
        if (life <= 0.005f) {
            samples.clear();
            continue;
        }
        Vec3 base = o.position(), tip = o.position() + o.forward() * 0.9f;
        if (const GameObject* owner = characterAncestor(o)) {
            auto it = figures.find(owner->sequence());
            if (it != figures.end()) base = it->second.swordBase, tip = it->second.swordTip;
        }
        if (samples.empty() || samples.back().time < now) samples.push_back({base, tip, now});
        while (!samples.empty() && now - samples.front().time > life)
            samples.pop_front();
        if (samples.size() < 2) continue;
        Ribbon r;
        r.color = trail->color;
        for (auto& s : samples) {
            r.base.push_back(s.base);
            r.tip.push_back(s.tip);
            float age = static_cast<float>(now - s.time) / life;
            r.alpha.push_back(std::clamp(1 - age, 0.0f, 1.0f));
        }
        out.ribbons.push_back(std::move(r));
    }
}

} // namespace fe
