#pragma once
// What the drawing thread needs of one frame, built on the game thread while the frame before
// it is drawn: the 3D view's triangles (or the one colour that covers it) and a copy of the
// interface's draw lists. Plain data: nothing in it points into the world.
#include "frontend/frame/DrawDataCopy.h"
#include "frontend/view/FrameGeometry.h"
#include "frontend/view/Mat4.h"

namespace fe {

struct FramePlan {
    bool covered = false; // the screen cleared to one colour instead of the 3D view
    float cover[3] = {};
    FrameGeometry geometry;
    Mat4 viewProj;
    int width = 0, height = 0; // the game's part of the window, in pixels
    DrawDataCopy ui;
    bool present = true; // shown once drawn (a screenshot reads it back first)
};

} // namespace fe
