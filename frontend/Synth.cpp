#include "frontend/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace fe {

namespace {

constexpr float kTau = 6.2831853f;

bool mentions(const std::string& lowerName, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lowerName.find(w) != std::string::npos) return true;
    return false;
}

} // namespace

std::vector<float> synthesizeClip(const std::string& name, int rate) {
    std::string n = name;
    for (char& c : n)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uint32_t h = 2166136261u;
    for (char c : n)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float base = 220.0f + static_cast<float>(h % 500);
    uint32_t noise = h | 1u;
    auto white = [&] {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        return static_cast<float>(noise % 20001) / 10000.0f - 1.0f;
    };

    enum { Swish, Chime, Fall, Thud, Beep } kind = Beep;
    if (mentions(n, {"death", "die", "dead", "scream"}))
        kind = Fall;
    else if (mentions(n, {"coin", "gold", "buy", "reward", "pick"}))
        kind = Chime;
    else if (mentions(n, {"sword", "swing", "slash", "attack", "strike", "whoosh"}))
        kind = Swish;
    else if (mentions(n, {"hit", "punch", "hurt", "block", "impact", "fire", "light"}))
        kind = Thud;

    const float seconds = kind == Fall ? 0.7f : kind == Chime ? 0.35f : kind == Swish ? 0.25f : 0.2f;
    const int count = std::max(1, static_cast<int>(seconds * rate));
    std::vector<float> out(count);
    float phase = 0, low = 0;
    for (int i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / rate, u = static_cast<float>(i) / count;
        float env = std::min(1.0f, t * 200.0f) * (1 - u);
        float v = 0;
        switch (kind) {
        case Swish: // filtered noise that rises and falls
            low += (white() - low) * (0.05f + 0.4f * std::sin(u * 3.14159f));
            v = low * 1.6f;
            break;
        case Chime: {
            float f = u < 0.4f ? base * 2.5f : base * 3.75f;
            phase += kTau * f / rate;
            v = std::sin(phase) * 0.7f;
            break;
        }
        case Fall:
            phase += kTau * base * (1.0f - 0.6f * u) / rate;
            v = (std::sin(phase) > 0 ? 0.5f : -0.5f) * 0.6f + 0.15f * white();
            break;
        case Thud:
            phase += kTau * (base * 0.4f) * (1.0f - 0.5f * u) / rate;
            v = std::sin(phase) * 0.8f + 0.3f * white() * (1 - u);
            break;
        case Beep:
            phase += kTau * base / rate;
            v = std::sin(phase) * 0.6f;
            break;
        }
        out[i] = std::clamp(v * env, -1.0f, 1.0f);
    }
    return out;
}

} // namespace fe
