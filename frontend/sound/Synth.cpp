#include "frontend/sound/Synth.h"

#include <algorithm>
#include <array>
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

namespace fe {

namespace {

/// A note's pitch; looked up, as the music asks for several every sample.
float midiHz(int note) {
    static const std::array<float, 128> table = [] {
        std::array<float, 128> t{};
        for (int n = 0; n < 128; ++n)
            t[n] = 440.0f * std::pow(2.0f, (n - 69) / 12.0f);
        return t;
    }();
    return table[static_cast<size_t>(std::clamp(note, 0, 127))];
}

/// Adds a decaying sine: `attack` seconds up, then down by `decay` per second.
void addTone(std::vector<float>& out, int rate, float hz, float amp, float start, float length, float decay,
             float attack = 0.004f) {
    const int from = static_cast<int>(start * rate), to = std::min<int>(out.size(), from + length * rate);
    for (int i = std::max(0, from); i < to; ++i) {
        const float t = static_cast<float>(i - from) / rate;
        const float env = std::min(1.0f, t / attack) * std::exp(-decay * t) *
                          std::min(1.0f, (length - t) / 0.01f); // no click at the cut
        out[i] += amp * env * std::sin(kTau * hz * t);
    }
}

/// Adds low-passed noise: the thump or scrape under a blow.
void addNoise(std::vector<float>& out, int rate, float amp, float start, float length, float smooth,
              uint32_t seed) {
    const int from = static_cast<int>(start * rate), to = std::min<int>(out.size(), from + length * rate);
    float low = 0;
    for (int i = std::max(0, from); i < to; ++i) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        const float w = static_cast<float>(seed % 20001) / 10000.0f - 1.0f;
        low += (w - low) * smooth;
        const float t = static_cast<float>(i - from) / rate;
        out[i] += amp * low * (1 - t / length);
    }
}

/// Adds a tone gliding from `from` to `to` Hz, with a little of its octave.
void addGlide(std::vector<float>& out, int rate, float fromHz, float toHz, float amp, float start,
              float length) {
    const int first = static_cast<int>(start * rate), last = std::min<int>(out.size(), first + length * rate);
    float phase = 0;
    for (int i = std::max(0, first); i < last; ++i) {
        const float u = static_cast<float>(i - first) / (length * rate);
        phase += kTau * (fromHz + (toHz - fromHz) * u) / rate;
        const float env = std::min(1.0f, u * 40) * (1 - u);
        out[i] += amp * env * (std::sin(phase) + 0.3f * std::sin(2 * phase));
    }
}

} // namespace

float cueSignatureHz(Cue cue) {
    switch (cue) {
    case Cue::Coin:
        return 2637.0f; // E7, after a B6
    case Cue::Hit:
        return 1108.7f; // the crack of a blow
    case Cue::Fall:
        return 830.6f; // a bell over the fall
    case Cue::Block:
        return 3520.0f; // steel on steel
    case Cue::Button:
        return 1760.0f; // a short blip
    case Cue::Purchase:
        return 2349.3f; // D7, then F#7
    case Cue::Reward:
        return 1568.0f; // G6, then C7
    case Cue::LevelComplete:
        return 1318.5f; // E6 G#6 B6
    case Cue::Dialogue:
        return 1396.9f; // F6
    }
    return 1000.0f;
}

std::vector<float> synthesizeCue(Cue cue, int voice, int rate) {
    const float sig = cueSignatureHz(cue);
    // Each voice its own weight: 0 the lightest (a soldier), higher ones deeper (bosses).
    const float body = 190.0f / (1.0f + 0.18f * static_cast<float>(voice % 12));
    const uint32_t seed = 0x2545f491u + static_cast<uint32_t>(voice) * 7919u + static_cast<uint32_t>(cue);
    auto clip = [&](float seconds) { return std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f); };
    std::vector<float> out;
    switch (cue) {
    case Cue::Coin:
        out = clip(0.4f);
        addTone(out, rate, 1975.5f, 0.35f, 0, 0.08f, 10);
        addTone(out, rate, sig, 0.45f, 0.07f, 0.33f, 9);
        break;
    case Cue::Hit:
        out = clip(0.3f);
        addGlide(out, rate, body * 1.4f, body * 0.6f, 0.6f, 0, 0.25f);
        addNoise(out, rate, 0.7f, 0, 0.07f, 0.25f, seed);
        addTone(out, rate, sig, 0.35f, 0, 0.12f, 30);
        break;
    case Cue::Fall:
        out = clip(0.9f);
        addTone(out, rate, sig, 0.3f, 0, 0.4f, 8);
        addGlide(out, rate, body * 1.6f, body * 0.45f, 0.45f, 0.05f, 0.6f);
        addNoise(out, rate, 0.8f, 0.6f, 0.25f, 0.08f, seed); // the body meets the ground
        break;
    case Cue::Block:
        out = clip(0.45f);
        addNoise(out, rate, 0.4f, 0, 0.03f, 0.6f, seed);
        addTone(out, rate, sig, 0.4f, 0, 0.45f, 9);
        addTone(out, rate, sig * 1.376f, 0.2f, 0, 0.3f, 14);
        addTone(out, rate, sig * 1.873f, 0.1f, 0, 0.2f, 20);
        break;
    case Cue::Button:
        out = clip(0.08f);
        addTone(out, rate, sig, 0.4f, 0, 0.07f, 45, 0.002f);
        break;
    case Cue::Purchase:
        out = clip(0.5f);
        addNoise(out, rate, 0.25f, 0, 0.12f, 0.5f, seed); // the coins change hands
        addTone(out, rate, sig, 0.4f, 0.05f, 0.2f, 10);
        addTone(out, rate, 2960.0f, 0.4f, 0.16f, 0.34f, 8);
        break;
    case Cue::Reward:
        out = clip(0.7f);
        addTone(out, rate, sig, 0.4f, 0, 0.25f, 6);
        addTone(out, rate, 2093.0f, 0.4f, 0.15f, 0.55f, 5);
        break;
    case Cue::LevelComplete:
        out = clip(1.3f);
        addTone(out, rate, sig, 0.35f, 0, 0.3f, 4);
        addTone(out, rate, 1661.2f, 0.35f, 0.18f, 0.3f, 4);
        addTone(out, rate, 1975.5f, 0.4f, 0.36f, 0.94f, 3);
        break;
    case Cue::Dialogue:
        out = clip(0.12f);
        addTone(out, rate, sig, 0.25f, 0, 0.11f, 25);
        break;
    }
    for (float& v : out)
        v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

namespace {

// Four bars round a minor key: A minor, F, C, G. Each chord: the bass root, then three pad notes.
constexpr int kChords[4][4] = {{45, 57, 60, 64}, {41, 53, 57, 60}, {48, 55, 60, 64}, {43, 55, 59, 62}};

/// A plucked note `t` seconds after it was struck.
float pluck(float hz, float t, float decay) {
    if (t < 0) return 0;
    return std::min(1.0f, t / 0.005f) * std::exp(-decay * t) * std::sin(kTau * hz * t);
}

} // namespace

void Music::render(float* out, int frames, Mood mood, float fight, float gain) {
    for (int i = 0; i < frames; ++i)
        out[i] += gain * next(mood, fight);
}

float Music::next(Mood mood, float fight) {
    // A change of mood fades the old music out, then the new one in from its first bar.
    const float step = 1.0f / (0.6f * rate_);
    if (mood != playing_) {
        fade_ -= step;
        if (fade_ <= 0) {
            playing_ = mood;
            fade_ = 0;
            t_ = 0;
        }
    } else {
        fade_ = std::min(1.0f, fade_ + step);
    }
    fight_ += (std::clamp(fight, 0.0f, 1.0f) - fight_) * (1.0f / (1.5f * rate_)); // eases in and out
    if (playing_ == Mood::None) return 0;

    const float s = static_cast<float>(t_++) / rate_;
    auto white = [&] {
        noise_ ^= noise_ << 13, noise_ ^= noise_ >> 17, noise_ ^= noise_ << 5;
        return static_cast<float>(noise_ % 20001) / 10000.0f - 1.0f;
    };
    const float bpm = playing_ == Mood::Menu ? 72.0f : 128.0f;
    const float beat = 60.0f / bpm, bar = 4 * beat;
    const int barNo = static_cast<int>(s / bar);
    const int* chord = kChords[barNo % 4];
    const float inBar = s - barNo * bar;
    const float inBeat = std::fmod(s, beat), inEighth = std::fmod(s, beat / 2);
    const int eighth = static_cast<int>(inBar / (beat / 2)); // 0..7
    // The pad breathes with each bar, so a change of chord never clicks.
    const float padEnv = std::min(1.0f, inBar / 0.4f) * std::min(1.0f, (bar - inBar) / 0.4f);
    float pad = 0;
    for (int n = 1; n < 4; ++n)
        pad += std::sin(kTau * midiHz(chord[n]) * s);
    float v = 0;
    if (playing_ == Mood::Menu) {
        v += 0.12f * padEnv * pad;
        // A slow arpeggio over the chord.
        v += 0.22f * pluck(midiHz(chord[1 + eighth % 3] + (eighth >= 4 ? 12 : 0)), inEighth, 3.0f);
    } else {
        const float f = fight_;
        v += (0.05f + 0.03f * (1 - f)) * padEnv * pad;
        // The bass on every eighth, an octave jump on the off-beats.
        const float bass = midiHz(chord[0] + (eighth % 2 ? 12 : 0));
        v += (0.28f + 0.12f * f) * (pluck(bass, inEighth, 6.0f) + 0.3f * pluck(2 * bass, inEighth, 9.0f));
        // A kick on each beat: a falling sine.
        if (inBeat < 0.18f)
            v += (0.35f + 0.2f * f) * std::exp(-18 * inBeat) *
                 std::sin(kTau * (45 + 400 * inBeat) * inBeat * 1.5f);
        // In a fight: a snare on two and four and the arpeggio in sixteenths.
        if (f > 0.01f) {
            const int beatNo = static_cast<int>(inBar / beat);
            if (beatNo % 2 == 1 && inBeat < 0.12f)
                v += f * 0.18f * std::exp(-25 * inBeat) * (white() * 0.7f + std::sin(kTau * 185 * inBeat));
            const float inSixteenth = std::fmod(s, beat / 4);
            const int sixteenth = static_cast<int>(inBar / (beat / 4));
            v += f * 0.12f * pluck(midiHz(chord[1 + sixteenth % 3]), inSixteenth, 14.0f);
        }
    }
    return std::clamp(v * fade_, -1.0f, 1.0f);
}

} // namespace fe
