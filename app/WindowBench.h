#pragma once
// The window's figures for rodaz bench, on the software renderer under a virtual display.
#include "app/Commands.h"

namespace app {

/// Measures the main menu's share of a core at 60 frames a second and level 2's uncapped frame
/// rate, each beside its target. False when a target is missed; a machine without a virtual
/// display says so and counts as no miss.
bool benchWindow(const CommonOptions& o);

} // namespace app
