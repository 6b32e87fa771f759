#pragma once
// The editor's handles as solids of the 3D view, drawn over the level so nothing hides them: a
// ball at an object's place, an arrow along each axis (red x, green y, blue z), the turning ring
// with its knob, the scale knob, a trigger's radius as a ring on the ground, a box's width and
// depth knobs, and the points of a chain joined in their order. What they do is the editor
// model's (editor/EditHandles.h); here is only how they look.
#include <vector>

#include "frontend/editor/EditHandles.h"
#include "frontend/view/SceneView.h"

namespace fe {

struct EditMarks {
    std::vector<ed::Handle> handles;
    /// The handle held now (drawn bright), or -1.
    int held = -1;
    /// The handle under the mouse before a press (drawn lit, less than a held one), or -1.
    int hovered = -1;
    std::vector<std::vector<eng::Vec3>> chains;
};

/// Adds the marks to the frame's `marks`, sized for its eye.
void addEditMarks(const EditMarks& marks, ViewFrame& frame);

enum class HandleLight { Plain, Hovered, Held };

/// Each handle kind's colour, lit when it is under the mouse or held.
eng::Color handleColor(const ed::Handle& handle, HandleLight light = HandleLight::Plain);

} // namespace fe
