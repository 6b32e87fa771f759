#include "frontend/view/Pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace fe {

namespace {

constexpr float kPi = 3.14159265358979f;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Wind-up, strike, recover: 0 -> 1 (held back), 1 -> -1 (struck through), back to 0.
float swingCurve(float t) {
    if (t < 0.3f) return smooth(t / 0.3f);
    if (t < 0.55f) return 1 - 2 * smooth((t - 0.3f) / 0.25f);
    return -1 + smooth((t - 0.55f) / 0.45f);
}

float wrap(float t) {
    return t - std::floor(t);
}

} // namespace

PoseKind poseKindOf(std::string_view state) {
    const std::string s = lower(state);
    if (has(s, "death") || has(s, "die") || has(s, "dead")) return PoseKind::Death;
    if (has(s, "hit") || has(s, "hurt")) return PoseKind::Hit;
    if (has(s, "block") || has(s, "guard")) return PoseKind::Block;
    if (has(s, "pow")) return PoseKind::PowerAttack;
    if (has(s, "attack") || has(s, "strike") || has(s, "slash")) return PoseKind::Attack;
    if (has(s, "jog") || has(s, "run")) return PoseKind::Jog;
    if (has(s, "walk")) return PoseKind::Walk;
    return PoseKind::Idle;
}

int attackVariantOf(std::string_view state) {
    const std::string s = lower(state);
    if (has(s, "hair")) return 3;
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (std::isdigit(static_cast<unsigned char>(*it))) return *it - '0';
    return 1;
}

FigurePose poseFor(std::string_view state, float t) {
    FigurePose p;
    p.kind = poseKindOf(state);
    switch (p.kind) {
    case PoseKind::Idle: {
        float b = std::sin(wrap(t) * 2 * kPi);
        p.bob = 0.005f * b;
        p.rightArm = 20 + 3 * b;
        p.leftArm = 5;
        p.sword = 50;
        break;
    }
    case PoseKind::Walk: {
        float s = std::sin(wrap(t) * 2 * kPi);
        p.leftLeg = 25 * s;
        p.rightLeg = -25 * s;
        p.leftArm = -20 * s;
        p.rightArm = 20 + 15 * s;
        p.sword = 50;
        p.bob = 0.01f * std::fabs(s);
        break;
    }
    case PoseKind::Jog: {
        float s = std::sin(wrap(t) * 2 * kPi);
        p.leftLeg = 45 * s;
        p.rightLeg = -45 * s;
        p.leftArm = -40 * s + 30;
        p.rightArm = 40 * s + 30;
        p.sword = 40;
        p.lean = 12;
        p.bob = 0.03f * std::fabs(s);
        break;
    }
    case PoseKind::Attack: {
        float c = swingCurve(std::clamp(t, 0.0f, 1.0f));
        switch (attackVariantOf(state)) {
        case 2: // overhead chop
            p.rightArm = 100 + 70 * c;
            p.sword = 10;
            p.lean = -10 * c;
            break;
        case 3: // thrust
            p.rightArm = 80;
            p.sword = 90;
            p.lean = -15 * c;
            p.leftLeg = c < 0 ? -30 * c : 0;
            break;
        case 4: // spin
            p.rightArm = 85;
            p.rightArmOut = 60;
            p.sword = 90;
            p.twist = 360 * smooth(std::clamp(t, 0.0f, 1.0f));
            break;
        default: // side slash
            p.rightArm = 85;
            p.sword = 90;
            p.twist = 70 * c;
            p.rightArmOut = 30 * c;
            break;
        }
        p.leftArm = 30;
        p.leftLeg = p.leftLeg == 0 ? 20 : p.leftLeg;
        p.rightLeg = -15;
        break;
    }
    case PoseKind::PowerAttack: {
        float u = std::clamp(t, 0.0f, 1.0f);
        float c = swingCurve(u);
        p.rightArm = 100 + 70 * c;
        p.leftArm = 100 + 70 * c;
        p.sword = 10;
        p.bob = 0.15f * std::sin(std::clamp(u / 0.55f, 0.0f, 1.0f) * kPi);
        p.crouch = u > 0.55f ? 0.08f * (1 - smooth((u - 0.55f) / 0.45f)) : 0;
        p.lean = -15 * c;
        break;
    }
    case PoseKind::Block:
        p.rightArm = 75;
        p.rightArmOut = -35;
        p.sword = 100; // held across the body
        p.leftArm = 70;
        p.crouch = 0.05f;
        p.leftLeg = 20;
        p.rightLeg = -20;
        break;
    case PoseKind::Hit: {
        float k = std::sin(std::clamp(t, 0.0f, 1.0f) * kPi);
        p.lean = -25 * k;
        p.rightArm = 20 + 40 * k;
        p.leftArm = 20 + 50 * k;
        p.sword = 30;
        p.crouch = 0.03f * k;
        break;
    }
    case PoseKind::Death: {
        float f = smooth(std::clamp(t, 0.0f, 1.0f) / 0.6f);
        p.fall = -90 * f;
        p.rightArm = 165 * f; // flung back over the head, flat on the ground
        p.leftArm = 150 * f;
        p.rightArmOut = 25 * f;
        p.sword = 10;
        p.leftLeg = 8 * f;
        break;
    }
    }
    return p;
}

FigurePose blendPoses(const FigurePose& a, const FigurePose& b, float w) {
    w = std::clamp(w, 0.0f, 1.0f);
    auto mix = [w](float x, float y) { return x + (y - x) * w; };
    FigurePose p;
    p.kind = w < 0.5f ? a.kind : b.kind;
    p.lean = mix(a.lean, b.lean);
    p.twist = mix(a.twist, b.twist);
    p.fall = mix(a.fall, b.fall);
    p.crouch = mix(a.crouch, b.crouch);
    p.bob = mix(a.bob, b.bob);
    p.rightArm = mix(a.rightArm, b.rightArm);
    p.rightArmOut = mix(a.rightArmOut, b.rightArmOut);
    p.leftArm = mix(a.leftArm, b.leftArm);
    p.leftLeg = mix(a.leftLeg, b.leftLeg);
    p.rightLeg = mix(a.rightLeg, b.rightLeg);
    p.sword = mix(a.sword, b.sword);
    return p;
}

} // namespace fe
