#pragma once
// Input state for one frame, filled by the scenario runner or by the window.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

/// Whether the game can ever receive a key of this name: "A" to "Z", "0" to "9", "Space",
/// "Return", "Escape", "Backspace", "Tab", the four arrows ("LeftArrow", ...), and the shift and
/// control keys ("LeftShift", "RightControl", ...).
inline bool isKeyName(std::string_view name) {
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    static constexpr std::string_view kNamed[] = {
        "Space",   "Return",    "Escape",    "Backspace",  "Tab",         "LeftArrow",   "RightArrow",
        "UpArrow", "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl"};
    return std::find(std::begin(kNamed), std::end(kNamed), name) != std::end(kNamed);
}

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
