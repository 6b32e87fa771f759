#include "web/ResolutionScale.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace web {

namespace {
/// Longer than this between two frames is a stall (a hidden page, a scene loading), not a late
/// frame: the measure starts over.
constexpr double kStall = 0.25;
/// How long one measure lasts; two late ones in a row lower the step.
constexpr double kWindow = 1;
/// How long a step tried higher has to hold before it is kept.
constexpr double kTrial = 6;
} // namespace

void ResolutionScale::choose(int percent) {
    if (percent == kAuto) {
        chosen_ = kAuto; // Auto starts again from the top
        step_ = 0;
        wait_ = kFirstWait;
        trying_ = false;
        restart(last_);
        return;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < kSteps.size(); ++i)
        if (std::abs(kSteps[i] - percent) < std::abs(kSteps[best] - percent)) best = i;
    chosen_ = kSteps[best];
    step_ = best;
}

void ResolutionScale::restart(double at) {
    windowStart_ = at;
    frames_ = 0;
    lateWindows_ = 0;
    onTimeSince_ = at;
}

bool ResolutionScale::frame(double seconds) {
    const double previous = last_;
    last_ = seconds;
    if (chosen_ != kAuto) return false;
    if (previous < 0 || seconds - previous > kStall || seconds < previous) {
        restart(seconds);
        return false;
    }
    ++frames_;
    if (seconds - windowStart_ < kWindow) return false;
    const double rate = frames_ / (seconds - windowStart_);
    windowStart_ = seconds;
    frames_ = 0;
    // The window after a change holds its own stall (the canvas resized, the type baked again).
    if (std::exchange(settling_, false)) {
        onTimeSince_ = seconds;
        return false;
    }
    if (rate < kLate) {
        onTimeSince_ = seconds;
        if (++lateWindows_ < 2) return false;
        lateWindows_ = 0;
        // A step tried higher that runs late again: back down, and a longer wait before the next try.
        if (trying_ && seconds - triedAt_ < kTrial + 2 * kWindow) wait_ = std::min(wait_ * 2, kLongestWait);
        trying_ = false;
        if (step_ + 1 >= kSteps.size()) return false;
        ++step_;
        settling_ = true;
        return true;
    }
    lateWindows_ = 0;
    if (rate < kOnTime) { // neither late nor on time: the wait starts over
        onTimeSince_ = seconds;
        return false;
    }
    if (trying_ && seconds - triedAt_ >= kTrial) trying_ = false; // it held
    if (step_ == 0 || seconds - onTimeSince_ < wait_) return false;
    --step_;
    trying_ = true;
    triedAt_ = seconds;
    onTimeSince_ = seconds;
    settling_ = true;
    return true;
}

} // namespace web
