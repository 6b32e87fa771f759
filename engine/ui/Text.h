/*
 * Holds a label's string, colour and font size, and registers them by name after the shared layout
 * fields.
 */
#pragma once
// A text label.
#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Text : public Widget {
  public:
    std::string text;
    Color color;
    float fontSize = 24;

    static void describe(TypeBuilder<Text>& t) {
        describeWidget(t);
        t.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
    }
};

} // namespace eng
