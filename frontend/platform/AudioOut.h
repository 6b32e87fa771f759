#pragma once
// Sound output through SDL: a small mixer of one-shot voices, each clip made once from its name,
// over the music, which is made as it plays and ducks under the effects.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/sound/Synth.h"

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
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0;
        float volume = 1, pitch = 1;
    };
    static void callback(void* self, unsigned char* stream, int bytes);
    void mix(float* out, int frames);
    void start(std::shared_ptr<const std::vector<float>> samples, float volume, float pitch);

    unsigned device_ = 0;
    int rate_ = 44100;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
    std::map<std::pair<Cue, int>, std::shared_ptr<const std::vector<float>>> cues_;
    std::vector<Voice> voices_;
    std::unique_ptr<Music> music_;
    std::atomic<Music::Mood> mood_{Music::Mood::None};
    std::atomic<float> fight_{0}, musicVolume_{1}, effectsVolume_{1};
    float duck_ = 1;
};

} // namespace fe
