#include "frontend/platform/AudioOut.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "frontend/sound/Synth.h"

namespace fe {

AudioOut::~AudioOut() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioOut::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOut::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = SDL_GetError();
        return false;
    }
    rate_ = have.freq;
    music_ = std::make_unique<Music>(rate_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::play(const std::string& clip, float volume, float pitch) {
    if (!device_ || clip.empty()) return;
    auto& samples = clips_[clip];
    if (!samples) samples = std::make_shared<const std::vector<float>>(synthesizeClip(clip, rate_));
    start(samples, volume, pitch);
}

void AudioOut::play(Cue cue, int voice, float volume) {
    if (!device_) return;
    auto& samples = cues_[{cue, voice}];
    if (!samples) samples = std::make_shared<const std::vector<float>>(synthesizeCue(cue, voice, rate_));
    start(samples, volume, 1);
}

void AudioOut::start(std::shared_ptr<const std::vector<float>> samples, float volume, float pitch) {
    SDL_LockAudioDevice(device_);
    if (voices_.size() < 32)
        voices_.push_back(
            {std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, 0.1f, 4.0f)});
    SDL_UnlockAudioDevice(device_);
}

void AudioOut::setMusic(Music::Mood mood, float fight) {
    mood_ = mood;
    fight_ = fight;
}

void AudioOut::setVolumes(float music, float effects) {
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
}

void AudioOut::callback(void* self, unsigned char* stream, int bytes) {
    static_cast<AudioOut*>(self)->mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(sizeof(float)));
}

void AudioOut::mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * frames);
    // The music sits under the effects and steps back further while any plays.
    duck_ += ((voices_.empty() ? 1.0f : 0.55f) - duck_) * 0.5f;
    if (music_) music_->render(out, frames, mood_, fight_, 0.35f * duck_ * musicVolume_);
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
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace fe
