#pragma once
// A fingerprint of what one frame shows, so that a picture the same as the last one shown need
// not be drawn again (a still menu then costs next to nothing).
#include <cstdint>

#include "frontend/view/SceneView.h"

struct ImDrawData;

namespace fe {

/// Changes whenever the 3D view, the interface's draw lists or the window size change.
uint64_t frameFingerprint(const ViewFrame& frame, const ImDrawData* ui, int width, int height);

} // namespace fe
