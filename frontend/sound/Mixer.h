#pragma once
// The mix the sound device plays: one-shot voices, each clip made once from its name, over the
// music, which is made as it plays and ducks under the effects; and at the end a limiter, so a
// moment when many blows and falls come together never clips. No device of its own: the
// platform's AudioOut calls mix() from its callback, and a test calls it on a buffer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/sound/Synth.h"

namespace fe {

/// A look-ahead peak limiter: no sample out lies beyond `ceiling`, and the gain it takes off
/// comes and goes smoothly (down over the look-ahead, back up over `release`), so a loud moment
/// is quieter rather than broken. Delays the sound by the look-ahead.
class Limiter {
  public:
    Limiter(int sampleRate, float ceiling = kCeiling);
    /// Limits `frames` samples in place.
    void process(float* samples, int frames);

    /// -1 dBFS.
    static constexpr float kCeiling = 0.891251f;
    static constexpr float kLookAheadSeconds = 0.002f, kReleaseSeconds = 0.12f;

  private:
    float ceiling_, release_;
    int size_;
    std::vector<float> delay_, wanted_; // the last samples in, and the gain each asks for
    std::vector<uint64_t> minima_;      // where the lowest wanted gains lie, oldest first
    uint64_t head_ = 0, tail_ = 0;      // of the minima
    uint64_t at_ = 0;
    float held_ = 1;
    double sum_ = 0; // of the held gains over the look-ahead, for their moving mean
    std::vector<float> heldPast_;
};

class Mixer {
  public:
    explicit Mixer(int sampleRate);

    /// Starts a clip over whatever plays; `pitch` scales its speed.
    void play(const std::string& clip, float volume, float pitch);
    /// Starts one of the window's own cues; `voice` as for synthesizeCue.
    void play(Cue cue, int voice, float volume = 1);
    /// The music to play now and how much of a fight is on (0..1).
    void setMusic(Music::Mood mood, float fight);
    /// The player's volumes, 0..1.
    void setVolumes(float music, float effects);
    /// Fills `out` with the next `frames` samples.
    void mix(float* out, int frames);

    /// Off: the mix is only clamped to full scale, as a test compares.
    bool limit = true;
    int sampleRate() const { return rate_; }

  private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0;
        float volume = 1, pitch = 1;
    };
    void start(std::shared_ptr<const std::vector<float>> samples, float volume, float pitch);

    int rate_;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
    std::map<std::pair<Cue, int>, std::shared_ptr<const std::vector<float>>> cues_;
    std::vector<Voice> voices_;
    Music music_;
    Limiter limiter_;
    Music::Mood mood_ = Music::Mood::None;
    float fight_ = 0, musicVolume_ = 1, effectsVolume_ = 1;
    float duck_ = 1;
};

} // namespace fe
