#pragma once
// A sound source: plays clips once at its volume and pitch. Headless runs only record what played;
// the window drains the same record to its mixer.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace eng {

struct PlayedSound {
    std::string clip;
    float volume;
    float pitch;
    double time; // game time it started
};

class AudioSource : public Behaviour {
  public:
    float volume = 1.0f;
    float pitch = 1.0f;

    /// Plays `clip` once over anything already playing.
    void playOneShot(const SoundClip& clip);
    /// Everything played since the last drain (the window takes them).
    std::vector<PlayedSound>& pending() { return pending_; }
    /// How many clips this source has played in all.
    int playCount() const { return playCount_; }
    const std::string& lastClip() const { return lastClip_; }

    static void describe(TypeBuilder<AudioSource>& t) {
        t.field("volume", &AudioSource::volume).field("pitch", &AudioSource::pitch);
        t.field("playCount", &AudioSource::playCount_).field("lastClip", &AudioSource::lastClip_);
    }

  private:
    std::vector<PlayedSound> pending_;
    int playCount_ = 0;
    std::string lastClip_;
};

} // namespace eng
