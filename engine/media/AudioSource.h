#pragma once
// A sound source: plays clips once at its volume and pitch. Each clip played is told as a
// SoundPlayed event (the window's mixer listens); headless runs only count them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace eng {

class AudioSource : public Behaviour {
  public:
    float volume = 1.0f;
    float pitch = 1.0f;

    /// Plays `clip` once over anything already playing.
    void playOneShot(const SoundClip& clip);
    /// How many clips this source has played in all.
    int playCount() const { return playCount_; }
    const std::string& lastClip() const { return lastClip_; }

    static void describe(TypeBuilder<AudioSource>& t) {
        t.field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch);
        t.field("playCount", &AudioSource::playCount_).field("lastClip", &AudioSource::lastClip_);
    }

  private:
    int playCount_ = 0;
    std::string lastClip_;
};

} // namespace eng
