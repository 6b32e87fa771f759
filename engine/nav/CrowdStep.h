#pragma once
// One step of a crowd's agents: their paths kept valid and replanned, steering along the
// corridor with a pull away from near neighbours, acceleration, overlaps resolved and the move
// over the mesh. It walks the agents the crowd library keeps (added, removed and given targets
// through it) but steps them itself, leaving out what this game never uses (off-mesh links,
// velocity sampling, the wall segments only that sampling reads).
#include <vector>

#include <DetourCrowd.h>
#include <DetourPathQueue.h>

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
    /// Steps every active agent of `crowd` (the one init was sized for) by `dt`, in two halves:
    /// plan keeps the paths valid and replans them; then the caller fills each walking agent's
    /// neighbours (`neis`, by crowd index, nearest first), and move steers and moves them.
    void plan(dtCrowd& crowd, float dt);
    void move(dtCrowd& crowd, float dt);
    /// The height of each polygon of the mesh's first tile whose every corner shares one, NaN
    /// where it slopes.
    void setFlatHeights(std::vector<float> heights);
    /// Moves the agent's corridor to `to` over the mesh (sliding along walls) and the agent to
    /// where it lands; false when the move fails, and both stay.
    bool moveCorridor(dtCrowdAgent& ag, const float* to, const dtQueryFilter* filter);

  private:
    void checkPathValidity(dtCrowd& crowd, float dt);
    void updateMoveRequest(dtCrowd& crowd);
    void updateTopologyOptimization(dtCrowd& crowd, float dt);
    /// The agent's corners to steer to, as its corridor's findCorners gives them.
    int findCorners(dtCrowdAgent& ag, const dtQueryFilter* filter) const;
    /// True, with the height there, when (x, z) lies in the flat polygon the agent stands on.
    bool staysOnFlatPolygon(const dtCrowdAgent& ag, float x, float z, float& height) const;

    const dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    struct FlatPolygon {
        float height = 0;
        int firstCorner = -1; // in flatCorners_; -1 where the polygon slopes
        int corners = 0;
    };
    std::vector<FlatPolygon> flat_;  // by polygon of the mesh's first tile
    std::vector<float> flatCorners_; // their corners side by side, as the point test reads them
    dtPathQueue pathQueue_;
    float placement_[3] = {0, 0, 0};
    std::vector<dtCrowdAgent*> active_;
    std::vector<dtPolyRef> pathResult_;
};

} // namespace eng
