#include "frontend/AudioOut.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "frontend/Synth.h"

namespace fe {

AudioOut::~AudioOut() {
    // Closing waits for a running callback, so none can touch the members destroyed next.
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
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::play(const std::string& clip, float volume, float pitch) {
    if (!device_ || clip.empty()) return;
    auto& samples = clips_[clip];
    if (!samples) samples = std::make_shared<const std::vector<float>>(synthesizeClip(clip, rate_));
    SDL_LockAudioDevice(device_);
    if (voices_.size() < 32)
        voices_.push_back({samples, 0, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, 0.1f, 4.0f)});
    SDL_UnlockAudioDevice(device_);
}

void AudioOut::callback(void* self, unsigned char* stream, int bytes) {
    static_cast<AudioOut*>(self)->mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(sizeof(float)));
}

void AudioOut::mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * frames);
    for (auto& v : voices_) {
        const auto& s = *v.samples;
        for (int i = 0; i < frames && v.position < s.size(); ++i) {
            out[i] += s[static_cast<size_t>(v.position)] * v.volume * 0.5f;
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
