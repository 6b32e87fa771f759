#pragma once
// Moves its object along marker objects at a set speed (tour and cinematic cameras).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace eng {

class PathMover : public Behaviour {
  public:
    std::vector<Ref<GameObject>> markers;
    float speed = 5.0f;
    bool loop = false;
    bool playOnStart = true;
    /// Turn to face the direction of travel.
    bool faceAlongPath = true;

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// True once the last marker has been reached (never for a loop).
    bool finished() const { return finished_; }
    int nextMarker() const { return next_; }

    void start() override;
    void frame() override;

    static void describe(TypeBuilder<PathMover>& t) {
        t.field("markers", &PathMover::markers)
            .field("speed", &PathMover::speed)
            .field("loop", &PathMover::loop);
        t.field("playOnStart", &PathMover::playOnStart).field("faceAlongPath", &PathMover::faceAlongPath);
        t.op("Play", &PathMover::Play).op("Stop", &PathMover::Stop);
    }

  private:
    bool playing_ = false;
    bool finished_ = false;
    int next_ = 0;
};

} // namespace eng
