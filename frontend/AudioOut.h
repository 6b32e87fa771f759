#pragma once
// Sound output through SDL: a small mixer of one-shot voices, each clip made once from its name.
#include <map>
#include <memory>
#include <string>
#include <vector>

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

  private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0;
        float volume = 1, pitch = 1;
    };
    static void callback(void* self, unsigned char* stream, int bytes);
    void mix(float* out, int frames);

    unsigned device_ = 0;
    int rate_ = 44100;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
    std::vector<Voice> voices_;
};

} // namespace fe
