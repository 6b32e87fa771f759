#include "frontend/platform/AudioOut.h"

#include <SDL.h>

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
    mixer_ = std::make_unique<Mixer>(have.freq);
    mixer_->setVolumes(musicVolume_, effectsVolume_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

template <class F> void AudioOut::locked(F&& fn) {
    if (!device_ || !mixer_) return;
    SDL_LockAudioDevice(device_);
    fn(*mixer_);
    SDL_UnlockAudioDevice(device_);
}

void AudioOut::play(const std::string& clip, float volume, float pitch) {
    locked([&](Mixer& m) { m.play(clip, volume, pitch); });
}

void AudioOut::play(Cue cue, int voice, float volume) {
    locked([&](Mixer& m) { m.play(cue, voice, volume); });
}

void AudioOut::setMusic(Music::Mood mood, float fight) {
    locked([&](Mixer& m) { m.setMusic(mood, fight); });
}

void AudioOut::setVolumes(float music, float effects) {
    musicVolume_ = music;
    effectsVolume_ = effects;
    locked([&](Mixer& m) { m.setVolumes(music, effects); });
}

void AudioOut::callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<AudioOut*>(self);
    out->mixer_->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

} // namespace fe
