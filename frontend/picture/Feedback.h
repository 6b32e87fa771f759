#pragma once
// What a landed or a blocked blow shows, from the game's own word on it: each BlowLanded flashes
// the one struck and floats the share of the bar it took (quick blows on one figure add up into
// one number), each BlowBlocked flashes the guard; a heavy blow (her power strike, a boss's blow
// on her) shakes the camera. Fire or lightning called up marks where it lands until its effect
// has burst. It only looks: the game clock is read, never set, so a run with or without it is
// the same run.
//
// Call observe() once per frame after the world's step, with that step's events; it adds the
// hits still showing, the power strike on its way and the camera's shake to that frame's picture.
#include <cstdint>
#include <optional>
#include <string>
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
        double at = 0, first = 0;
        uint64_t target = 0;
        std::vector<std::pair<double, float>> blows; // when, how much
    };
    struct Strike {
        PowerStrike strike;
        double at = 0;
        std::vector<uint64_t> struck;
    };
    std::vector<Shown> shown_;
    std::vector<std::pair<double, Picture::CoinPop>> coins_;
    std::optional<Strike> strike_;
};

} // namespace pic
