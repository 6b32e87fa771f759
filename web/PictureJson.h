#pragma once
// The frame's picture as the page's tests read it (window.rodaz.picture()): the scene, the screen
// it was laid out for (its size, safe area, whether upright or paused), each interface element
// with its object's path, label, rectangle in CSS pixels (origin top left, as the page's taps are
// given) and whether a tap or a key reaches it; each figure with its kind and where it stands on
// the screen.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frontend/picture/Picture.h"

namespace web {

/// A control the window draws itself over the picture (the settings' rows), by name.
struct OwnControl {
    std::string name;
    pic::Rect rect; // the picture's pixels, origin bottom left
};

/// `scene` is the scene shown and `cssScale` the picture's pixels per CSS pixel.
std::string pictureJson(const pic::Picture& picture, const std::string& scene, float cssScale,
                        const std::vector<OwnControl>& controls = {});

} // namespace web
