#pragma once
// The frame's picture as the page's tests read it (window.rodaz.picture()): the scene, each interface
// element with its object's path, label, rectangle in CSS pixels (origin top left, as the page's
// taps are given) and whether a tap or a key reaches it; each figure with its kind and where it
// stands on the screen.
#include <string>

#include "engine/core/Math.h"
#include "frontend/picture/Picture.h"

namespace web {

/// `scene` is the scene shown, `screen` the picture's size in its own pixels and `cssScale` its
/// pixels per CSS pixel.
std::string pictureJson(const pic::Picture& picture, const std::string& scene, eng::Vec2 screen,
                        float cssScale);

} // namespace web
