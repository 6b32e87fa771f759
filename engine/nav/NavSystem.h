#pragma once
// The scene's navigation: builds the mesh from its Ground and solid boxes on first use, switches
// barriers on and off, and walks every agent once per frame, before animation.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

namespace eng {

class NavAgent;
class NavObstacle;

class NavSystem : public SceneSystem {
  public:
    explicit NavSystem(Scene& scene) : scene_(scene) {}
    int order() const override { return 150; }
    void lateFrame(float dt) override;

    /// Builds the mesh now if it is not built (or a new obstacle appeared since).
    void ensureBuilt();
    /// True once the mesh is built: tools that only look must not build it early.
    bool built() const { return built_; }
    NavWorld& nav() {
        ensureBuilt();
        return nav_;
    }

    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    void obstacleChanged(NavObstacle& o, bool blocking);

  private:
    void build();
    Scene& scene_;
    NavWorld nav_;
    bool built_ = false;
    std::vector<Ref<NavAgent>> agents_;
};

} // namespace eng
