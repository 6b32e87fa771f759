#pragma once
// Game time: scaled by the time scale (0 while paused), advanced once per frame.
#include <cstdint>

namespace eng {

struct Time {
    /// 0 stops game time, continuations and physics steps; 1 is normal speed.
    float timeScale = 1.0f;
    /// Game seconds of this frame (frame time x time scale, clamped first to maximumDeltaTime).
    float deltaTime = 0.0f;
    /// Real seconds of this frame, not scaled.
    float unscaledDeltaTime = 0.0f;
    /// Game seconds since the world started.
    double time = 0.0;
    /// Real seconds since the world started (in headless runs: frames x frame time).
    double realtime = 0.0;
    /// Length of one physics step.
    float fixedDeltaTime = 0.02f;
    /// A longer frame counts as this long, so a hitch never runs a flood of physics steps. Half
    /// a second, so a rule that eases by 2 x frame time still arrives in one such frame.
    float maximumDeltaTime = 0.5f;
    int64_t frameCount = 0;
    double fixedAccumulator = 0.0;
};

} // namespace eng
