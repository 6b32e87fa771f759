#pragma once
// Takes the sounds the game played, late in each frame and before destructions, so a coin that
// chimes and is destroyed in the same frame is still heard. Added to each scene by the window.
#include <functional>

#include "engine/core/Scene.h"
#include "engine/media/AudioSource.h"

namespace fe {

class SoundTap : public eng::SceneSystem {
  public:
    explicit SoundTap(eng::Scene& scene) : scene_(scene) {}
    int order() const override { return 1000; } // after navigation and animation
    void lateFrame(float) override { drain(scene_); }

    /// Hands every source's pending sounds to the sink (none: they are dropped) and clears them.
    static void drain(const eng::Scene& scene);
    /// Where sounds go; one window at a time.
    static inline std::function<void(const eng::PlayedSound&)> sink;

  private:
    eng::Scene& scene_;
};

} // namespace fe
