#pragma once
// The frame's picture as the page's tests read it (window.rodaz.picture()): each interface
// element with its object's path, label, rectangle in CSS pixels (origin top left, as the page's
// taps are given) and whether a tap or a key reaches it; each figure with its kind and where it
// stands on the screen.
#include <string>

#include "engine/core/Math.h"
#include "frontend/picture/Picture.h"

namespace web {

/// `screen` is the picture's size in device pixels, `cssScale` device pixels per CSS pixel.
std::string pictureJson(const pic::Picture& picture, eng::Vec2 screen, float cssScale);

} // namespace web
