#pragma once
// A window onto the widgets under its object: they show, and take taps, only inside its
// rectangle. A strip of pages that slides behind it shows one page on every shape of screen,
// however wide.
#include "engine/ui/Widget.h"

namespace eng {

class Viewport : public Widget {
  public:
    static void describe(TypeBuilder<Viewport>& t) { describeWidget(t); }
};

} // namespace eng
