#pragma once
// Sound output through SDL: the device the sound's mixer (its voices, the music and the limiter
// at the end) plays through.
#include <memory>
#include <string>

#include "frontend/sound/Mixer.h"

namespace fe {

class AudioOut {
  public:
    AudioOut() = default;
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    /// Opens the default output; false with SDL's reason (the game then plays silent).
    bool open(std::string& error);
    /// Starts a clip over whatever plays; `pitch` scales its speed.
    void play(const std::string& clip, float volume, float pitch);
    /// Starts one of the window's own cues; `voice` as for synthesizeCue.
    void play(Cue cue, int voice, float volume = 1);
    /// The music to play now and how much of a fight is on (0..1).
    void setMusic(Music::Mood mood, float fight);
    /// The player's volumes, 0..1 (the settings screen sets them; full until then).
    void setVolumes(float music, float effects);

  private:
    static void callback(void* self, unsigned char* stream, int bytes);
    /// Runs `fn` on the mixer while the device's callback waits.
    template <class F> void locked(F&& fn);

    unsigned device_ = 0;
    std::unique_ptr<Mixer> mixer_;
    float musicVolume_ = 1, effectsVolume_ = 1; // until the device opens
};

} // namespace fe
