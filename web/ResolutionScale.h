#pragma once
// The share of the device's pixels the page draws at. The player chooses a step in the settings,
// or Auto: the page then lowers it a step when the frames run late, and tries the step above
// again after a long while on time (waiting twice as long after each try that ran late again).
// Only the canvas's pixels change: the interface is laid out and hit-tested in them, and its type
// is baked for them, so it stays right at every step.
#include <array>
#include <cstddef>

namespace web {

class ResolutionScale {
  public:
    /// The settings' steps, in percent of the device pixel ratio; 0 is Auto.
    static constexpr std::array<int, 3> kSteps{100, 75, 50};
    static constexpr int kAuto = 0;
    /// Frames a second under which a frame counts as running late, and at which it is on time.
    static constexpr double kLate = 50, kOnTime = 57;
    /// Seconds on time before Auto tries the step above; the longest wait after failed tries.
    static constexpr double kFirstWait = 20, kLongestWait = 320;

    /// The player's choice: Auto, or one of the steps (another value: the nearest step).
    void choose(int percent);
    int chosen() const { return chosen_; }
    /// The step drawn at now, in percent.
    int percent() const { return kSteps[step_]; }
    float share() const { return percent() / 100.0f; }

    /// One frame began at `seconds` on a steady clock. True when the step changed.
    bool frame(double seconds);

  private:
    void restart(double at);
    int chosen_ = kAuto;
    std::size_t step_ = 0;
    // The window being measured: its start, its frames, the last frame's time.
    double windowStart_ = -1, last_ = -1;
    int frames_ = 0;
    int lateWindows_ = 0;
    double onTimeSince_ = -1;
    double wait_ = kFirstWait;
    // After a step up: the step it came from, until it has held for a while.
    bool trying_ = false;
    double triedAt_ = 0;
    bool settling_ = false;
};

} // namespace web
