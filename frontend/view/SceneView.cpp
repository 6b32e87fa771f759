#include "frontend/view/SceneView.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/Effects.h"
#include "frontend/view/Scenery.h"

namespace fe {

using eng::Color;
using eng::Quat;
using eng::Vec3;

namespace {

constexpr Color kSkin{0.92f, 0.76f, 0.62f, 1};
constexpr Color kSteel{0.86f, 0.88f, 0.93f, 1};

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

Color toward(Color c, Color to, float k) {
    return {c.r + (to.r - c.r) * k, c.g + (to.g - c.g) * k, c.b + (to.b - c.b) * k, c.a};
}

/// How far below the lowest floor the land beneath lies, and how wide it is.
constexpr float kLandBelow = 1.5f, kLandSize = 1200;
/// How far the view looks up from a camera that follows her, and down once she has fallen, in
/// degrees.
constexpr float kLeadTilt = 9, kFallenTilt = 8;

/// A camera that follows her looks straight at her, so she stands in the middle and what comes
/// at her from ahead sits at the top edge, under the interface. The view looks a little higher
/// from the same eye: she stands in the lower part of the picture and what is ahead shows whole.
/// The game's camera is left as it is.
eng::Quat framedRotation(const pic::Picture& picture) {
    if (!picture.followed || !picture.hasCamera) return picture.rotation;
    // Fallen, there is no fight to frame: the view looks lower, so she lies above the death
    // screen's choices at the bottom.
    bool fallen = false;
    for (const pic::Figure& f : picture.figures)
        fallen = fallen || (f.object == picture.followed && f.state == "Death");
    const Vec3 forward = picture.rotation.forward(), up = picture.rotation.up();
    if (forward.y > -0.2f) return picture.rotation; // not looking down on her
    const float t = (fallen ? -kFallenTilt : kLeadTilt) * eng::kDegToRad;
    return eng::Quat::lookRotation(forward * std::cos(t) + up * std::sin(t));
}

constexpr Color kLandedFlash{1, 0.95f, 0.9f, 1};
constexpr Color kTakenFlash{1, 0.25f, 0.2f, 1}; // a blow on her flashes her red
constexpr Color kBlockedFlash{0.35f, 0.65f, 1, 1};

/// A box hanging from a joint along the joint's -Y.
Solid limb(const Mat4& joint, float length, float width, float depth, Color c) {
    return {Mesh::Cube, joint * Mat4::translation({0, -length / 2, 0}) * Mat4::scale({width, length, depth}),
            c, true};
}

/// Her power moves at the strike's point: lightning forks down from above onto it in a white
/// flash; fire bursts forward from it in a cone of flames.
void drawPowerMove(const pic::Effect& e, float age, double now, ViewFrame& out) {
    const Vec3 at = e.position, fwd = e.forward;
    const Vec3 side{fwd.z, 0, -fwd.x};
    if (e.kind == "lightning") {
        const int flicker = static_cast<int>(now * 15);
        for (int bolt = 0; bolt < 3; ++bolt) {
            Vec3 from = at + Vec3{0, 5, 0} + side * ((bolt - 1) * 0.8f);
            for (int i = 0; i < 8; ++i) {
                float u = (i + 1) / 8.0f;
                uint32_t h = static_cast<uint32_t>((flicker + bolt * 31 + i * 7) * 2654435761u);
                float jitter = i == 7 ? 0 : ((h >> 8) % 100 / 100.0f - 0.5f) * 0.7f;
                Vec3 to = at + Vec3{0, 5 * (1 - u), 0} + side * ((bolt - 1) * 0.8f * (1 - u) + jitter);
                Vec3 mid = (from + to) * 0.5f, d = to - from;
                float len = d.length();
                float yaw = std::atan2(d.x, d.z) * 57.2958f,
                      pitch = std::asin(std::clamp(d.y / len, -1.0f, 1.0f)) * 57.2958f;
                out.glows.push_back(
                    {Mesh::Cube,
                     Mat4::translation(mid) * rotY(yaw) * rotX(-pitch) * Mat4::scale({0.09f, 0.09f, len}),
                     {0.8f, 0.9f, 1, 0.95f},
                     false});
                from = to;
            }
        }
        float flash = 0.6f + 0.4f * static_cast<float>((static_cast<int>(now * 20)) % 2);
        out.glows.push_back({Mesh::Sphere,
                             Mat4::translation(at) * Mat4::scale(Vec3{1, 1, 1} * (0.9f * flash)),
                             {0.85f, 0.92f, 1, 0.55f},
                             false});
        return;
    }
    // Fire: flames stream forward and up from the strike's point, hot in the middle.
    for (int i = 0; i < 28; ++i) {
        float u = std::fmod(age * 1.6f + i / 28.0f, 1.0f);
        float a = i * 2.39996f, spread = 0.15f + 0.9f * u;
        Vec3 p = at + fwd * (2.2f * u) + side * (std::cos(a) * spread * 0.6f) +
                 Vec3{0, std::sin(a) * spread * 0.4f + 0.6f * u * u, 0};
        Color c = u < 0.3f    ? Color{1, 0.9f, 0.4f, 0.95f}
                  : u < 0.65f ? Color{1, 0.5f, 0.1f, 0.85f}
                              : Color{0.7f, 0.15f, 0.05f, 0.6f * (1 - u) / 0.35f};
        float size = 0.12f + 0.35f * u * (1 - u) * 2;
        out.glows.push_back(
            {Mesh::Cube, Mat4::translation(p) * rotY(a * 57.0f + age * 200) * Mat4::scale({size, size, size}),
             c, false});
    }
}

/// How near the eye a character may stand and still be drawn: nearer, the view's front plane
/// cuts through him.
constexpr float kTooNear = 1.1f;
bool tooNearTheEye(const pic::Figure& f, Vec3 eye) {
    const float foot = f.center.y, head = f.center.y + f.height;
    const float y = std::clamp(eye.y, foot, head);
    const Vec3 d = eye - Vec3{f.center.x, y, f.center.z};
    return d.length() < kTooNear;
}

/// A foe who falls this near her turns his back to her as he falls.
constexpr float kFallAwayWithin = 3;

/// A ring of short dashes lying on the ground.
void groundRing(ViewFrame& out, Vec3 centre, float radius, Color c, float width, int dashes, float turn = 0) {
    const float step = 6.2831853f / dashes;
    const float dash = radius * step * 0.62f;
    for (int i = 0; i < dashes; ++i) {
        const float a = turn + i * step;
        out.glows.push_back(
            {Mesh::Cube,
             Mat4::translation(centre + Vec3{std::cos(a) * radius, 0.05f, std::sin(a) * radius}) *
                 rotY(-a * 57.2958f) * Mat4::scale({width, 0.02f, dash}),
             c, false});
    }
}

constexpr Color kReachReady{1, 1, 1, 0.28f};
constexpr Color kInReach{1, 0.55f, 0.2f, 0.75f};
constexpr Color kFireMark{1, 0.5f, 0.12f, 1}, kLightningMark{0.6f, 0.8f, 1, 1};

/// Where her power strikes land: while she can pay for one, a faint ring at her reach and a mark
/// under each foe inside it; once fire or lightning is called up, its ring in its own colour,
/// filling towards the edge until the effect bursts, then fading.
void drawReach(const pic::Picture& picture, double now, ViewFrame& out) {
    if (const auto& s = picture.strike) {
        Color c = s->kind == "lightning" ? kLightningMark : kFireMark;
        const float u = s->progress();
        const float after = s->age > s->delay ? (s->age - s->delay) / pic::PowerStrike::kAfterSeconds : 0;
        const float fade = std::clamp(1 - after, 0.0f, 1.0f);
        Color edge = c;
        edge.a = 0.95f * fade;
        groundRing(out, s->center, s->radius, edge, 0.12f, 40, static_cast<float>(now) * 0.8f);
        Color fill = c;
        fill.a = (0.18f + 0.3f * (after > 0 ? 1 - after : 0)) * fade;
        const float r = s->radius * (0.25f + 0.75f * u);
        out.glows.push_back(
            {Mesh::Disc, Mat4::translation(s->center + Vec3{0, 0.04f, 0}) * Mat4::scale({2 * r, 1, 2 * r}),
             fill, false});
        for (const Vec3& foe : s->struck)
            groundRing(out, foe, 0.55f, edge, 0.09f, 12);
        return;
    }
    const auto& r = picture.reach;
    if (!r || !r->ready || r->nearestGap > pic::Reach::kShownWithin) return;
    groundRing(out, r->center, r->radius, kReachReady, 0.07f, 40);
    const float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(now * 6));
    for (const eng::GameObject* foe : r->foes) {
        Color c = kInReach;
        c.a *= pulse;
        groundRing(out, foe->position(), 0.55f, c, 0.08f, 12);
    }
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
    uint32_t h = 2166136261u;
    for (char c : tag)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return kNamed[h % (sizeof kNamed / sizeof kNamed[0])];
}

Body buildBody(const Mat4& root, const FigurePose& p, Color body, float height) {
    pic::Outfit plain;
    plain.body = body;
    return buildBody(root, p, plain, height);
}

namespace {

/// The weapon in the hand, along the hand's -Y; returns the points its trail follows.
void addWeapon(Body& f, const Mat4& hand, const std::string& weapon, float k, Color trim) {
    constexpr Color kWood{0.45f, 0.3f, 0.15f, 1};
    const Color metal = kSteel;
    if (weapon == "spear") {
        f.parts.push_back(
            limb(hand * Mat4::translation({0, 0.5f * k, 0}), 1.8f * k, 0.045f * k, 0.045f * k, kWood));
        f.parts.push_back(
            {Mesh::Cube,
             hand * Mat4::translation({0, -1.35f * k, 0}) * Mat4::scale(Vec3{0.08f, 0.22f, 0.03f} * k), metal,
             true});
        f.swordBase = hand.transformPoint({0, -0.6f * k, 0});
        f.swordTip = hand.transformPoint({0, -1.45f * k, 0});
    } else if (weapon == "axe" || weapon == "hammer") {
        f.parts.push_back(
            limb(hand * Mat4::translation({0, 0.15f * k, 0}), 1.1f * k, 0.06f * k, 0.06f * k, kWood));
        Vec3 head = weapon == "axe" ? Vec3{0.06f, 0.3f, 0.34f} : Vec3{0.28f, 0.24f, 0.4f};
        f.parts.push_back({Mesh::Cube,
                           hand * Mat4::translation({0, -0.85f * k, weapon == "axe" ? 0.12f * k : 0}) *
                               Mat4::scale(head * k),
                           weapon == "axe" ? metal : darker(metal, 0.6f), true});
        f.swordBase = hand.transformPoint({0, -0.4f * k, 0});
        f.swordTip = hand.transformPoint({0, -1.0f * k, 0});
    } else if (weapon == "staff") {
        f.parts.push_back(
            limb(hand * Mat4::translation({0, 0.6f * k, 0}), 1.9f * k, 0.05f * k, 0.05f * k, kWood));
        f.parts.push_back(
            {Mesh::Sphere,
             hand * Mat4::translation({0, -1.35f * k, 0}) * Mat4::scale(Vec3{0.2f, 0.2f, 0.2f} * k), trim,
             false});
        f.swordBase = hand.transformPoint({0, -0.7f * k, 0});
        f.swordTip = hand.transformPoint({0, -1.35f * k, 0});
    } else if (weapon == "claws") {
        for (float x : {-0.05f, 0.0f, 0.05f})
            f.parts.push_back(limb(hand * Mat4::translation({x * k, 0, 0.03f * k}), 0.35f * k, 0.02f * k,
                                   0.03f * k, metal));
        f.swordBase = hand.transformPoint({0, -0.05f * k, 0});
        f.swordTip = hand.transformPoint({0, -0.35f * k, 0});
    } else {
        f.parts.push_back(limb(hand, 0.95f * k, 0.05f * k, 0.09f * k, metal));
        f.parts.push_back(
            {Mesh::Cube, hand * Mat4::scale(Vec3{0.22f, 0.04f, 0.06f} * k), darker(metal, 0.5f), true});
        f.swordBase = hand.transformPoint({0, -0.25f * k, 0});
        f.swordTip = hand.transformPoint({0, -0.95f * k, 0});
    }
}

} // namespace

Body buildBody(const Mat4& root, const FigurePose& p, const pic::Outfit& o, float height) {
    const float k = height / 1.8f, b = o.bulk;
    const Color body = o.body;
    Body f;
    Mat4 base = root * Mat4::translation({0, p.bob * height, 0}) * rotX(p.fall);
    Mat4 hips = base * Mat4::translation({0, 0.95f * k - p.crouch * height, 0});
    Color legs = darker(body, 0.55f);
    const float legW = 0.17f * k * (0.8f + 0.2f * b);
    f.parts.push_back(limb(hips * Mat4::translation({-0.11f * k * b, 0, 0}) * rotX(-p.leftLeg), 0.9f * k,
                           legW, 0.19f * k, legs));
    f.parts.push_back(limb(hips * Mat4::translation({0.11f * k * b, 0, 0}) * rotX(-p.rightLeg), 0.9f * k,
                           legW, 0.19f * k, legs));
    Mat4 upper = hips * rotY(p.twist) * rotX(p.lean);
    // The heroine narrow at the waist, bosses broad in the chest.
    const float chest = o.kind == pic::Outfit::Kind::Heroine ? 0.36f : 0.42f * b;
    f.parts.push_back({Mesh::Cube,
                       upper * Mat4::translation({0, 0.28f * k, 0}) *
                           Mat4::scale({chest * k, 0.56f * k, 0.24f * k * (0.8f + 0.2f * b)}),
                       body, true});
    f.parts.push_back({Mesh::Sphere,
                       upper * Mat4::translation({0, 0.73f * k, 0}) * Mat4::scale(Vec3{0.3f, 0.3f, 0.3f} * k),
                       kSkin, true});
    // A visor shows which way the figure faces.
    f.parts.push_back(
        {Mesh::Cube,
         upper * Mat4::translation({0, 0.75f * k, 0.13f * k}) * Mat4::scale(Vec3{0.2f, 0.06f, 0.06f} * k),
         darker(body, 0.4f), true});
    if (o.helmet) {
        f.parts.push_back({Mesh::Sphere,
                           upper * Mat4::translation({0, 0.8f * k, -0.01f * k}) *
                               Mat4::scale(Vec3{0.34f, 0.22f, 0.34f} * k),
                           darker(kSteel, 0.7f), true});
        if (o.crest == pic::Outfit::Crest::Horns) {
            // Two horns out and up: a foe's head reads by its outline, whatever its colour.
            constexpr Color kHorn{0.88f, 0.84f, 0.72f, 1};
            for (float side : {-1.0f, 1.0f})
                f.parts.push_back({Mesh::Cube,
                                   upper * Mat4::translation({side * 0.17f * k, 0.93f * k, 0}) *
                                       rotZ(-side * 40) * Mat4::scale(Vec3{0.05f, 0.24f, 0.05f} * k),
                                   kHorn, true});
        } else {
            f.parts.push_back(
                {Mesh::Cube,
                 upper * Mat4::translation({0, 0.93f * k, -0.02f * k}) *
                     Mat4::scale(Vec3{0.05f, o.crest == pic::Outfit::Crest::Plume ? 0.16f : 0.1f, 0.3f} * k),
                 o.banner, true});
        }
    }
    if (o.hair) {
        constexpr Color kHair{0.3f, 0.16f, 0.07f, 1};
        f.parts.push_back({Mesh::Sphere,
                           upper * Mat4::translation({0, 0.8f * k, -0.03f * k}) *
                               Mat4::scale(Vec3{0.32f, 0.22f, 0.32f} * k),
                           kHair, true});
        f.parts.push_back({Mesh::Cube,
                           upper * Mat4::translation({0, 0.62f * k, -0.15f * k}) * rotX(-12) *
                               Mat4::scale(Vec3{0.14f, 0.36f, 0.07f} * k),
                           kHair, true});
    }
    if (o.cloak)
        f.parts.push_back({Mesh::Cube,
                           upper * Mat4::translation({0, 0.05f * k, -0.2f * k}) * rotX(-10 - p.lean * 0.5f) *
                               Mat4::scale({0.5f * k, 1.0f * k, 0.04f * k}),
                           o.banner, true});
    const bool soldier = o.kind == pic::Outfit::Kind::Friend || o.kind == pic::Outfit::Kind::Foe;
    if (soldier) { // a banner on a pole over the back
        f.parts.push_back({Mesh::Cube,
                           upper * Mat4::translation({0.1f * k, 0.75f * k, -0.16f * k}) *
                               Mat4::scale({0.03f * k, 1.1f * k, 0.03f * k}),
                           darker(kSteel, 0.5f), true});
        const Color cloth = o.banner.a > 0 ? o.banner : body;
        if (o.flag == pic::Outfit::Flag::Pennant) {
            // A pennant narrowing to a point away from the pole, where a friend's flag is square.
            for (int i = 0; i < 4; ++i)
                f.parts.push_back(
                    {Mesh::Cube,
                     upper * Mat4::translation({(0.16f + 0.09f * i) * k, 1.2f * k, -0.17f * k}) *
                         Mat4::scale({0.09f * k, (0.3f - 0.07f * i) * k, 0.02f * k}),
                     cloth, true});
        } else {
            f.parts.push_back({Mesh::Cube,
                               upper * Mat4::translation({0.1f * k, 1.12f * k, -0.17f * k}) *
                                   Mat4::scale({0.32f * k, 0.26f * k, 0.02f * k}),
                               cloth, true});
        }
    }
    if (o.kind == pic::Outfit::Kind::Boss) // shoulder plates in his colour
        for (float side : {-1.0f, 1.0f})
            f.parts.push_back({Mesh::Sphere,
                               upper * Mat4::translation({side * 0.27f * k * b, 0.54f * k, 0}) *
                                   Mat4::scale(Vec3{0.2f * b, 0.14f, 0.2f} * k),
                               o.banner, true});
    const float shoulder = (o.kind == pic::Outfit::Kind::Heroine ? 0.24f : 0.28f * b) * k;
    const float arm = 0.11f * k * (0.7f + 0.3f * b);
    Mat4 leftShoulder = upper * Mat4::translation({-shoulder, 0.52f * k, 0}) * rotX(-p.leftArm);
    f.parts.push_back(limb(leftShoulder, 0.6f * k, arm, arm, darker(body, 0.8f)));
    Mat4 rightShoulder =
        upper * Mat4::translation({shoulder, 0.52f * k, 0}) * rotZ(p.rightArmOut) * rotX(-p.rightArm);
    f.parts.push_back(limb(rightShoulder, 0.6f * k, arm, arm, darker(body, 0.8f)));
    Mat4 hand = rightShoulder * Mat4::translation({0, -0.6f * k, 0}) * rotX(-p.sword);
    addWeapon(f, hand, o.weapon, k, o.banner);
    return f;
}

eng::Quat viewRotation(const pic::Picture& picture) {
    return framedRotation(picture);
}

void SceneView::newScene() {
    trails_.clear();
    effects_.clear();
    poses_.clear();
}

void SceneView::collect(const pic::Picture& picture, const eng::Scene& scene, double now, ViewFrame& out) {
    out = ViewFrame{};
    out.hasCamera = picture.hasCamera;
    out.eye = picture.eye;
    out.rotation = framedRotation(picture);
    out.fieldOfView = picture.fieldOfView;
    if (picture.shake > 0) {
        // A heavy blow jolts the camera a few centimetres, quickly settling.
        float k = 0.12f * picture.shake * picture.shake;
        out.eye = out.eye + Vec3{k * static_cast<float>(std::sin(now * 71.0)),
                                 k * static_cast<float>(std::sin(now * 53.0 + 1.3)), 0};
    }

    if (lastNow_ >= 0 && !picture.paused) sceneryTime_ += std::clamp(now - lastNow_, 0.0, 0.25);
    lastNow_ = now;

    // The land the floors stand on reaches past them, darker and lower, so that a view over a
    // floor's edge shows ground beneath it and never the sky.
    const pic::Figure* lowest = nullptr;
    for (const pic::Figure& f : picture.figures)
        if (f.shape == pic::Figure::Shape::Ground && (!lowest || f.center.y < lowest->center.y)) lowest = &f;
    if (lowest) {
        const Color c = lowest->color;
        const Vec3 under{picture.eye.x, lowest->center.y - kLandBelow, picture.eye.z};
        out.solids.push_back({Mesh::Cube,
                              Mat4::translation(under) * Mat4::scale({kLandSize, 0.1f, kLandSize}),
                              {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1},
                              true});
    }

    std::map<uint64_t, Body> figures;
    std::set<const eng::GameObject*> hidden; // too near the eye: neither he nor his bar is drawn
    const pic::Figure* heroine = nullptr;
    for (const pic::Figure& f : picture.figures)
        if (f.shape == pic::Figure::Shape::Character && f.look == "Player") heroine = &f;
    for (const pic::Figure& f : picture.figures) {
        using Shape = pic::Figure::Shape;
        switch (f.shape) {
        case Shape::Ground:
        case Shape::Wall:
        case Shape::Barrier:
            out.solids.push_back(
                {Mesh::Cube, Mat4::translation(f.center) * rotY(f.yaw) * Mat4::scale(f.size), f.color, true});
            // Marks that pass as she moves, so a plain floor and wall still show it.
            if (f.shape == Shape::Ground) addGroundMarks(f, out.eye, out);
            if (f.shape == Shape::Wall) addWallMarks(f, out.eye, sceneryTime_, out);
            break;
        case Shape::Pickup: {
            float spin = static_cast<float>(std::fmod(now * 180.0, 360.0));
            float hover = 0.5f + 0.08f * static_cast<float>(std::sin(now * 3.0));
            out.solids.push_back({Mesh::Sphere,
                                  Mat4::translation(f.center + Vec3{0, hover, 0}) * rotY(spin) *
                                      Mat4::scale({0.55f, 0.55f, 0.14f}),
                                  f.color, true});
            break;
        }
        case Shape::Character: {
            // A character with no animation machine walks on the window's clock while it moves.
            float t = f.stateTime;
            if (!f.animated && !f.state.empty()) t = static_cast<float>(std::fmod(now * 1.2, 1.0));
            const pic::Hit* hit = picture.hitOn(*f.object);
            Vec3 at = f.center;
            // A landed blow knocks the figure back a hand's breadth.
            if (hit && hit->kind == pic::Hit::Kind::Landed)
                at = at - f.rotation.rotate({0, 0, 1}) * (0.15f * hit->recoil());
            // One the eye stands in is not drawn: the view's front plane would cut him open.
            if (tooNearTheEye(f, out.eye)) {
                hidden.insert(f.object);
                break;
            }
            PoseBlend& blend = poses_[f.object->sequence()];
            eng::Quat facing = f.rotation;
            // A foe falling beside her falls away from her, never across her.
            if (poseKindOf(f.state) == PoseKind::Death && heroine && heroine != &f) {
                if (blend.state != f.state) {
                    Vec3 away = f.center - heroine->center;
                    away.y = 0;
                    blend.fallAway = away.length() > 0.05f && away.length() < kFallAwayWithin;
                    // His back to her: he falls backwards.
                    if (blend.fallAway) blend.fallYaw = eng::Quat::yawAlong(away * -1.0f).euler().y;
                }
                if (blend.fallAway) {
                    const float own = f.rotation.euler().y;
                    float turn = std::remainder(blend.fallYaw - own, 360.0f);
                    turn *= std::min(1.0f, f.timeInState / 0.25f);
                    facing = eng::Quat::fromAxisAngle({0, 1, 0}, own + turn);
                }
            }
            Mat4 root = Mat4::translation(at) * Mat4::rotation(facing);
            pic::Outfit outfit = f.outfit;
            if (outfit.kind == pic::Outfit::Kind::Other) outfit.body = colorForTag(f.look);
            FigurePose pose = poseFor(f.state, t);
            if (blend.seen && blend.state != f.state) blend.from = blend.last;
            if (blend.seen && f.animated && f.timeInState < kPoseBlendSeconds && blend.state != "")
                pose = blendPoses(blend.from, pose, f.timeInState / kPoseBlendSeconds);
            if (blend.state != f.state) blend.state = f.state;
            blend.last = pose;
            blend.seen = true;
            Body fig = buildBody(root, pose, outfit, f.height);
            // A blob shadow under everyone; a gold ring under her, seen through a crowd.
            const float r = 0.45f * f.height / 1.8f * std::max(1.0f, outfit.bulk * 0.8f);
            // Two layers: as dark as both shells of the flattened ball it used to be, for a
            // tenth of the triangles.
            const Solid shadow{Mesh::Disc,
                               Mat4::translation(at + Vec3{0, 0.02f, 0}) * Mat4::scale({r * 2, 1, r * 2}),
                               {0, 0, 0, 0.45f},
                               false};
            out.glows.push_back(shadow);
            out.glows.push_back(shadow);
            if (outfit.ring)
                for (int i = 0; i < 20; ++i) {
                    float a = i * 0.31416f;
                    out.glows.push_back(
                        {Mesh::Cube,
                         Mat4::translation(at + Vec3{std::cos(a) * 0.75f, 0.04f, std::sin(a) * 0.75f}) *
                             rotY(-a * 57.2958f) * Mat4::scale({0.08f, 0.03f, 0.22f}),
                         {1, 0.82f, 0.2f, 0.9f},
                         false});
                }
            if (outfit.mark == pic::Outfit::Mark::Dashes) // her side: a broken ring, pale
                for (int i = 0; i < 8; ++i) {
                    float a = i * 0.7854f;
                    out.glows.push_back(
                        {Mesh::Cube,
                         Mat4::translation(at + Vec3{std::cos(a) * 0.6f, 0.035f, std::sin(a) * 0.6f}) *
                             rotY(-a * 57.2958f) * Mat4::scale({0.07f, 0.03f, 0.2f}),
                         {0.85f, 0.95f, 0.88f, 0.75f},
                         false});
                }
            const float flash = hit ? hit->flash() : 0;
            const Color flashColor = !hit                                   ? kLandedFlash
                                     : hit->kind == pic::Hit::Kind::Blocked ? kBlockedFlash
                                     : hit->onHeroine                       ? kTakenFlash
                                                                            : kLandedFlash;
            for (auto& part : fig.parts) {
                if (flash > 0) part.color = toward(part.color, flashColor, 0.8f * flash);
                out.solids.push_back(part);
            }
            figures[f.object->sequence()] = fig;
            break;
        }
        }
    }

    drawReach(picture, sceneryTime_, out);

    for (const pic::Effect& e : picture.effects) {
        EffectClock& clock = effects_[e.effect->gameObject().sequence()];
        if (clock.timesPlayed != e.timesPlayed) {
            clock.timesPlayed = e.timesPlayed;
            clock.startedAt = now;
        }
        if (e.atStrike) {
            drawPowerMove(e, static_cast<float>(now - clock.startedAt), now, out);
            continue;
        }
        float age = static_cast<float>(now - clock.startedAt);
        // Sparks keep coming while the effect plays; each lives one cycle.
        float cycle = std::clamp(e.duration, 0.2f, 1.0f);
        const bool bolt = e.kind == "lightning";
        const bool rises = e.kind == "fire" || e.kind == "heal" || e.kind == "smoke";
        for (int i = 0; i < 18; ++i) {
            float u = std::fmod(age / cycle + i / 18.0f, 1.0f);
            Color c = e.color;
            c.a *= 1 - 0.85f * u;
            float a = i * 2.39996f; // golden angle spreads the sparks evenly
            float r =
                (bolt ? 0.6f : 0.15f + (rises ? 0.35f : 1.2f) * u) * (0.6f + 0.4f * ((i * 7) % 5) / 4.0f);
            Vec3 d{std::cos(a) * r, rises ? 1.6f * u : 0.3f + 0.8f * u * ((i % 3) - 0.5f), std::sin(a) * r};
            float size = bolt ? 0.06f : 0.06f + 0.2f * (1 - u);
            Vec3 scale = bolt ? Vec3{size, 2.5f, size} : Vec3{size, size, size};
            Vec3 at = e.position + d + (bolt ? Vec3{0, 1.25f, 0} : Vec3{});
            if (bolt && ((static_cast<int>(now * 30) + i) % 3 == 0)) continue; // flicker
            out.glows.push_back(
                {Mesh::Cube, Mat4::translation(at) * rotY(a * 57.0f) * Mat4::scale(scale), c, false});
        }
    }

    // Sparks fly from where a blow struck: warm for a landed one, blue for a blocked one.
    for (const pic::Hit& h : picture.hits) {
        float u = h.age / 0.3f;
        if (u >= 1) continue;
        const bool blocked = h.kind == pic::Hit::Kind::Blocked;
        Color c = blocked ? Color{0.55f, 0.8f, 1, 1} : Color{1, 0.75f, 0.3f, 1};
        c.a = 1 - u;
        const int n = h.heavy ? 16 : 10;
        for (int i = 0; i < n; ++i) {
            float a = i * 2.39996f, up = ((i * 5) % 7) / 7.0f - 0.3f;
            Vec3 d{std::cos(a), up, std::sin(a)};
            float size = (h.heavy ? 0.09f : 0.06f) * (1 - 0.6f * u);
            out.glows.push_back({Mesh::Cube,
                                 Mat4::translation(h.position + d * (0.15f + 0.7f * u)) * rotY(a * 57.0f) *
                                     Mat4::scale({size, size, size}),
                                 c, false});
        }
    }

    // Coins picked up pop out of where they lay, spinning up and away.
    for (const pic::Picture::CoinPop& c : picture.coins) {
        const float u = c.age / pic::Picture::CoinPop::kSeconds;
        if (u >= 1) continue;
        const float spin = static_cast<float>(std::fmod(now * 900.0, 360.0));
        const float rise = 0.5f + 2.2f * u - 1.2f * u * u, size = 0.55f * (1 - 0.5f * u);
        out.glows.push_back({Mesh::Sphere,
                             Mat4::translation(c.where + Vec3{0, rise, 0}) * rotY(spin) *
                                 Mat4::scale({size, size, size * 0.25f}),
                             {1.0f, 0.82f, 0.2f, 1 - u * u},
                             false});
    }

    // A cinematic is a show: the fight's bars over heads stay hidden under its caption.
    for (const pic::Bar& b : picture.bars) {
        if (!b.inWorld || picture.cinematic || hidden.count(b.owner)) continue;
        out.bars.push_back({b.position, b.worldSize.x, b.worldSize.y, std::clamp(b.fill, 0.0f, 1.0f), b.color,
                            b.filled, b.alert.has_value(), b.alert.value_or(eng::Color{})});
    }

    // Sword trails: points live for the shared lifetime, fading with age.
    const float life = eng::TrailEffect::sharedLifetime * kTrailSeconds;
    for (const pic::Trail& t : picture.trails) {
        auto& samples = trails_[t.trail->gameObject().sequence()];
        if (life <= 0.005f) {
            samples.clear();
            continue;
        }
        Vec3 base = t.position, tip = t.position + t.forward * 0.9f;
        if (t.owner) {
            auto it = figures.find(t.owner->sequence());
            if (it != figures.end()) base = it->second.swordBase, tip = it->second.swordTip;
        }
        if (samples.empty() || samples.back().time < now) samples.push_back({base, tip, now});
        while (!samples.empty() && now - samples.front().time > life)
            samples.pop_front();
        if (samples.size() < 2) continue;
        Ribbon r;
        r.color = t.color;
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
