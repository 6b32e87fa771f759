#pragma once
// What a player must be able to see and do in every level, checked by `rodaz check` on the built
// scenes. The rules stand in one table in DataRules.cpp: a line says the rule in words and names
// the function that looks for breaks of it. Each break is one message naming the file and object.
#include "engine/content/Content.h"

namespace game {

/// Adds the level rules to the library's checks.
void addDataRules(eng::ContentLibrary& content);

} // namespace game
