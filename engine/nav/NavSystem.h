#pragma once
// The scene's navigation: builds the mesh from its Ground and solid boxes on first use, switches
// barriers on and off, and walks every agent once per frame, before animation.
#include <string>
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

    /// Each ground, barrier and solid box of `scene` that the build would refuse, as
    /// "object 'Path': Ground: size must be ...". The build leaves them out and logs the same.
    static std::vector<std::string> inputProblems(Scene& scene);

    /// Every agent walking the mesh (an emptied handle where one was removed this frame).
    const std::vector<Ref<NavAgent>>& agents() const { return agents_; }
    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    void obstacleChanged(NavObstacle& o, bool blocking);

  private:
    void build();
    // The build's input; with no `obstacles` (the check) every part counts, active or not.
    static void gather(Scene& scene, NavBuildInput& in, std::vector<NavObstacle*>* obstacles,
                       std::vector<std::string>& problems);
    Scene& scene_;
    NavWorld nav_;
    bool built_ = false;
    std::vector<Ref<NavAgent>> agents_;
    std::vector<NavBody> bodies_;
};

} // namespace eng
