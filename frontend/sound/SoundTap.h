#pragma once
// Takes the sounds the game played, late in each frame and before destructions, so a coin that
// chimes and is destroyed in the same frame is still heard. Added to each scene by the window.
// Beside it, SoundCues voices what a player expects to hear and the game plays no clip for,
// read from the world's state after each step; it only looks, so no rule depends on it.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "frontend/sound/Synth.h"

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

class SoundCues {
  public:
    struct Heard {
        Cue cue;
        /// The enemy family's voice for hits and falls, 0 otherwise.
        int voice = 0;
    };

    /// Listens to the buttons while it lasts; one at a time.
    SoundCues();
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    /// What sounded since the last look (nothing on the first look at a scene).
    std::vector<Heard> observe(eng::World& world);
    /// The music for what is on screen: the levels' while the heroine is about, else the menus'.
    Music::Mood mood() const { return mood_; }
    /// 1 while a living foe is near her, 0 otherwise.
    float fight() const { return fight_; }

  private:
    struct Foe {
        float health = 0;
        bool dead = false;
        std::string state;
        float inState = 0;
        bool blockVoiced = false;
    };
    void watchStore(eng::World& world, bool inLevel, std::vector<Heard>& out);
    void watchFoes(eng::Scene& scene, eng::GameObject* heroine, std::vector<Heard>& out);

    int scene_ = -1;
    bool storeSeen_ = false;
    int coins_ = 0, level_ = 0;
    std::vector<int> items_;
    std::unordered_map<const eng::GameObject*, Foe> foes_;
    const void* dialogue_ = nullptr;
    size_t line_ = 0;
    int clicks_ = 0;
    Music::Mood mood_ = Music::Mood::Menu;
    float fight_ = 0;
};

} // namespace fe
