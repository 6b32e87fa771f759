/*
 * Shrinks stick input longer than 1 but keeps its direction: (3, 4) becomes (0.6, 0.8).
 */
#include "engine/ui/Joystick.h"

#include <cmath>

namespace eng {

void Joystick::setInput(float h, float v) {
    float len = std::sqrt(h * h + v * v);
    if (len > 1.0f) {
        h /= len;
        v /= len;
    }
    h_ = h;
    v_ = v;
}

} // namespace eng
