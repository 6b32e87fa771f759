/*
 * Moves the object in straight lines from marker to marker, turning each frame's time into a
 * distance to spend.
 */
#include "engine/media/PathMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

void PathMover::start() {
    if (playOnStart) Play();
}

void PathMover::frame() {
    if (!playing_ || markers.empty()) return;
    // At speed 5 a frame of 0.1 seconds gives 0.5: a marker 0.2 away is reached and the other 0.3
    // goes towards the next. When looping over markers that are gone or share one spot nothing is
    // spent, so the guard count ends the loop.
    float budget = speed * time().deltaTime;
    GameObject& self = gameObject();
    // Spend the frame's travel across as many markers as it reaches.
    for (size_t guard = 0; guard <= markers.size() && budget > 0; ++guard) {
        if (next_ >= static_cast<int>(markers.size())) {
            if (!loop) {
                playing_ = false;
                finished_ = true;
                return;
            }
            next_ = 0;
        }
        GameObject* m = markers[next_].get();
        if (!m) {
            ++next_; // a marker that is gone is skipped
            continue;
        }
        Vec3 to = m->position() - self.position();
        float d = to.length();
        if (faceAlongPath && d > 1e-4f) self.lookAt(m->position());
        if (d <= budget) {
            self.setPosition(m->position());
            budget -= d;
            ++next_;
        } else {
            // Here d is larger than the budget, so the fraction stays below 1 and the marker is
            // not overshot.
            self.setPosition(self.position() + to * (budget / d));
            budget = 0;
        }
    }
}

} // namespace eng
