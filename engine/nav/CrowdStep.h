#pragma once
// One step of a crowd's agents: their paths kept valid and replanned, steering along the
// corridor with a pull away from near neighbours, acceleration, overlaps resolved and the move
// over the mesh. It walks the agents the crowd library keeps (added, removed and given targets
// through it) but steps them itself, leaving out what this game never uses (off-mesh links,
// velocity sampling, the wall segments only that sampling reads).
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourPathQueue.h>
#include <DetourProximityGrid.h>

class dtNavMeshQuery;

namespace eng {

class CrowdStep {
  public:
    CrowdStep();
    ~CrowdStep();
    CrowdStep(const CrowdStep&) = delete;
    CrowdStep& operator=(const CrowdStep&) = delete;

    /// For a crowd of `capacity` agents made with `maxAgentRadius` on `mesh`; false when out of
    /// memory.
    bool init(dtNavMesh* mesh, int capacity, float maxAgentRadius);
    /// Steps every active agent of `crowd` (the one init was sized for) by `dt`.
    void update(dtCrowd& crowd, float dt);

  private:
    void checkPathValidity(dtCrowd& crowd, float dt);
    void updateMoveRequest(dtCrowd& crowd);
    void updateTopologyOptimization(dtCrowd& crowd, float dt);

    dtNavMeshQuery* query_ = nullptr;
    dtPathQueue pathQueue_;
    std::unique_ptr<dtProximityGrid> grid_;
    float placement_[3] = {0, 0, 0};
    std::vector<dtCrowdAgent*> active_;
    std::vector<dtPolyRef> pathResult_;
};

} // namespace eng
