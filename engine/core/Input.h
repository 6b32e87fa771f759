#pragma once
// Input state for one frame, filled by the scenario runner or by the window.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

struct Input {
    /// Current touches, first touch first; phases are for this frame.
    std::vector<Touch> touches;
    /// Keys that went down this frame ("A", "D", "Escape", "Space", ...).
    std::set<std::string> keysPressed;
    /// Keys held down.
    std::set<std::string> keysHeld;
    /// Screen size in pixels (touch positions are in pixels, origin bottom left).
    Vec2 screen{1280, 720};

    bool keyPressed(const std::string& k) const { return keysPressed.count(k) != 0; }
    bool keyHeld(const std::string& k) const { return keysHeld.count(k) != 0; }
    /// Clears what lasts one frame; ended and cancelled touches are dropped, others become stationary.
    void endFrame() {
        keysPressed.clear();
        touches.erase(std::remove_if(touches.begin(), touches.end(),
                                     [](const Touch& t) {
                                         return t.phase == TouchPhase::Ended ||
                                                t.phase == TouchPhase::Canceled;
                                     }),
                      touches.end());
        for (auto& t : touches)
            t.phase = TouchPhase::Stationary;
    }
};

} // namespace eng
