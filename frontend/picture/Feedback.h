#pragma once
// What a landed or a blocked blow shows, from the game's own word on it: each BlowLanded flashes
// the one struck and floats the share of the bar it took, each BlowBlocked flashes the guard; a
// heavy blow (her power strike, a boss's blow on her) shakes the camera. It only looks: the game
// clock is read, never set, so a run with or without it is the same run.
//
// Call observe() once per frame after the world's step, with that step's events; it adds the
// hits still showing and the camera's shake to that frame's picture.
#include <cstdint>
#include <vector>

#include "frontend/picture/EventLog.h"
#include "frontend/picture/Picture.h"

namespace pic {

class Feedback {
  public:
    /// `now` is the game's time (seconds).
    void observe(const EventLog& events, double now, Picture& picture);

    static constexpr float kShakeSeconds = 0.35f;

  private:
    struct Shown {
        Hit hit;
        double at = 0;
        uint64_t target = 0;
    };
    std::vector<Shown> shown_;
};

} // namespace pic
