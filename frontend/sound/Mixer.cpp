#include "frontend/sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fe {

Limiter::Limiter(int sampleRate, float ceiling)
    : ceiling_(ceiling), release_(1 - std::exp(-1.0f / (kReleaseSeconds * sampleRate))),
      size_(std::max(1, static_cast<int>(kLookAheadSeconds * sampleRate)) + 1), delay_(size_, 0.0f),
      wanted_(size_, 1.0f), minima_(size_, 0), sum_(size_), heldPast_(size_, 1.0f) {}

void Limiter::process(float* samples, int frames) {
    const auto w = static_cast<uint64_t>(size_);
    for (int i = 0; i < frames; ++i) {
        const float x = samples[i];
        const uint64_t n = at_++;
        const auto slot = static_cast<size_t>(n % w);
        // The gain this sample needs to stay under the ceiling.
        const float magnitude = std::fabs(x);
        const float want = magnitude > ceiling_ ? ceiling_ / magnitude : 1.0f;
        wanted_[slot] = want;
        // The lowest gain any sample of the look-ahead needs: a queue of indices whose gains
        // rise from the front, so its front is the lowest.
        while (tail_ > head_ && minima_[head_ % w] + w <= n)
            ++head_;
        while (tail_ > head_ && wanted_[static_cast<size_t>(minima_[(tail_ - 1) % w] % w)] >= want)
            --tail_;
        minima_[tail_++ % w] = n;
        const float lowest = wanted_[static_cast<size_t>(minima_[head_ % w] % w)];
        // Down at once, back up slowly; then its mean over the look-ahead, which is never above
        // what the sample leaving the delay needs.
        held_ = lowest < held_ ? lowest : held_ + (lowest - held_) * release_;
        sum_ += held_ - heldPast_[slot];
        heldPast_[slot] = held_;
        delay_[slot] = x;
        const float out = delay_[static_cast<size_t>((n + 1) % w)] * static_cast<float>(sum_ / size_);
        samples[i] = std::clamp(out, -ceiling_, ceiling_);
    }
}

Mixer::Mixer(int sampleRate) : rate_(sampleRate), music_(sampleRate), limiter_(sampleRate) {}

void Mixer::play(const std::string& clip, float volume, float pitch) {
    if (clip.empty()) return;
    auto& samples = clips_[clip];
    if (!samples) samples = std::make_shared<const std::vector<float>>(synthesizeClip(clip, rate_));
    start(samples, volume, pitch);
}

void Mixer::play(Cue cue, int voice, float volume) {
    auto& samples = cues_[{cue, voice}];
    if (!samples) samples = std::make_shared<const std::vector<float>>(synthesizeCue(cue, voice, rate_));
    start(samples, volume, 1);
}

void Mixer::start(std::shared_ptr<const std::vector<float>> samples, float volume, float pitch) {
    if (voices_.size() < 32)
        voices_.push_back(
            {std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, 0.1f, 4.0f)});
}

void Mixer::setMusic(Music::Mood mood, float fight) {
    mood_ = mood;
    fight_ = fight;
}

void Mixer::setVolumes(float music, float effects) {
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
}

void Mixer::mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames));
    // The music sits under the effects and steps back further while any plays.
    duck_ += ((voices_.empty() ? 1.0f : 0.55f) - duck_) * 0.5f;
    music_.render(out, frames, mood_, fight_, 0.35f * duck_ * musicVolume_);
    const float effects = 0.5f * effectsVolume_;
    for (auto& v : voices_) {
        const auto& s = *v.samples;
        for (int i = 0; i < frames && v.position < s.size(); ++i) {
            out[i] += s[static_cast<size_t>(v.position)] * v.volume * effects;
            v.position += v.pitch;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.position >= v.samples->size(); }),
                  voices_.end());
    if (limit) {
        limiter_.process(out, frames);
        return;
    }
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace fe
