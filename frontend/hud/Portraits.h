#pragma once
// The speaker of a dialogue line, drawn beside it: head and shoulders in the outfit the speaker
// wears in the fight (her hair and gold cloak, a soldier's helmet and his side's colours, a
// boss's colour and plates), a captain's plume, a hooded scout with a grey beard.
#include <imgui.h>

#include "frontend/picture/Picture.h"

namespace fe {

/// Draws `line`'s speaker in the square of `size` pixels whose top left corner is `topLeft`.
void drawPortrait(ImDrawList* dl, const pic::Line& line, ImVec2 topLeft, float size);

} // namespace fe
