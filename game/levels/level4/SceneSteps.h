#pragma once
// Small steps the level-4 and level-5 scripts share on designer-set marks and objects, each
// tolerating an unset or vanished reference.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavAgent.h"

namespace game::steps {

/// Puts `who` at the mark, through its agent when it walks the mesh. Nothing when either is unset.
void placeAt(eng::GameObject* who, const eng::Ref<eng::GameObject>& mark);
/// Sends the agent to the mark; nothing when either is unset or the agent is off.
void walkTo(const eng::Ref<eng::NavAgent>& nav, const eng::Ref<eng::GameObject>& mark);
/// Activates or deactivates an object.
void setActive(const eng::Ref<eng::GameObject>& object, bool on);

} // namespace game::steps
