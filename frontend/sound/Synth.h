#pragma once
// Sound clips made at start from their names: no recorded assets. The same name always gives
// the same sound; the name's words pick the kind (strikes swish, coins chime, deaths fall).
#include <cstdint>
#include <string>
#include <vector>

namespace fe {

/// Mono samples in -1..1 at `sampleRate`.
std::vector<float> synthesizeClip(const std::string& name, int sampleRate);

} // namespace fe

namespace fe {

/// The events the window voices on its own, seen in the world's state (the game plays no clip
/// for them).
enum class Cue { Coin, Hit, Fall, Block, Button, Purchase, Reward, LevelComplete, Dialogue };

/// The tone that marks a cue, above the music's range, so a recording shows which one sounded.
float cueSignatureHz(Cue cue);
/// Mono samples in -1..1 at `sampleRate`. `voice` picks the body of hits and falls (each enemy
/// family has its own: a soldier's is lighter than a boss's); the signature stays the same.
std::vector<float> synthesizeCue(Cue cue, int voice, int sampleRate);

/// Background music made as it plays: calm pads on the menus, a driving bass and drums in the
/// levels that grow with `fight` (0 exploring, 1 in a fight). Kept below 600 Hz, under the cues.
class Music {
  public:
    enum class Mood { None, Menu, Level };
    explicit Music(int sampleRate) : rate_(sampleRate) {}
    /// Adds `frames` samples to `out`, at `gain`.
    void render(float* out, int frames, Mood mood, float fight, float gain);

  private:
    float next(Mood mood, float fight);
    int rate_;
    uint64_t t_ = 0;
    Mood playing_ = Mood::None;
    float fade_ = 0, fight_ = 0;
    uint32_t noise_ = 0x9e3779b9u;
};

} // namespace fe
