#pragma once
// What a landed or a blocked blow shows, found by watching the world's pictures frame after
// frame: a health bar that falls is a landed blow on its character (the number is what the bar
// lost); a strike reaching its middle beside a raised guard is a blocked one. It only looks:
// the game clock is read, never set, so a run with or without it is the same run.
//
// Call observe() once per frame after the world's step; it adds the hits still showing and the
// camera's shake to that frame's picture. begun() lists the blows that landed this frame, for
// whatever answers them (a sound, a rumble).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frontend/picture/Picture.h"

namespace pic {

class Feedback {
  public:
    void observe(eng::World& world, Picture& picture);
    const std::vector<Hit>& begun() const { return begun_; }

    /// How far from her a strike still meets her guard, in metres.
    static constexpr float kReach = 2.8f;
    /// The middle of a strike state, where its blow falls.
    static constexpr float kStrikePoint = 0.45f;
    static constexpr float kShakeSeconds = 0.35f;

  private:
    struct Shown {
        Hit hit;
        double at = 0;
        uint64_t target = 0;
    };
    struct Swing {
        std::string state;
        float time = 0;
    };
    struct Track {
        float fill = 1;
        uint64_t owner = 0;
    };
    int scene_ = -1;
    std::map<uint64_t, Track> bars_;   // health bar's object -> its last fill and character
    std::map<uint64_t, Swing> swings_; // character -> its last state
    std::vector<Shown> shown_;
    std::vector<Hit> begun_;
};

} // namespace pic
