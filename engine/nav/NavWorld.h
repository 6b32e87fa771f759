#pragma once
// A navigation mesh built with Recast from walkable rectangles minus solid boxes, with
// switchable box obstacles (their polygons are cut out at build time and toggled by flags),
// and a crowd of agents stepped each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;
class dtQueryFilter;

namespace eng {

class CrowdStep;

struct NavRect {
    Vec3 center;
    Vec3 size; // x by z
    float yawDegrees = 0;
};
struct NavBox {
    Vec3 center;
    Vec3 halfSize;
    float yawDegrees = 0;
};

struct NavBuildInput {
    std::vector<NavRect> ground;
    std::vector<NavBox> solids;    // never walkable
    std::vector<NavBox> obstacles; // walkable unless switched on
    float agentRadius = 0.4f;
    float cellSize = 0.3f;
};

/// What the build accepts, in metres: every place within this of the origin on each axis,
/// every size at most kNavMaxSize, and the whole mesh at most kNavMaxCells cells of its grid.
inline constexpr float kNavMaxCoordinate = 1000.0f;
inline constexpr float kNavMaxSize = 1000.0f;
inline constexpr long long kNavMaxCells = 4096LL * 4096LL;

/// Why the build would refuse a walkable rectangle (its x and z above 0) or a box (every side
/// above 0, or not below 0 when `mayBeFlat`, as a wall's collider may be), or empty when fine.
std::string navProblem(const NavRect& r);
std::string navProblem(const NavBox& b, bool mayBeFlat);

/// A character that walks by other means (the heroine under her stick), as a disc on the ground.
struct NavBody {
    float x = 0, z = 0, radius = 0;
};

struct NavAgentParams {
    float radius = 0.4f;
    float speed = 3.5f;
    float acceleration = 20.0f;
};

class NavWorld {
  public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Builds the mesh; false (and an empty mesh) when there is nothing walkable. Parts that
    /// navProblem refuses are left out; a mesh of more than kNavMaxCells cells is not built.
    bool build(const NavBuildInput& in);
    bool ready() const { return mesh_ != nullptr; }
    struct Polygon {
        std::vector<Vec3> corners;
        bool blocked = false; // under a barrier that is switched on
    };
    /// Every polygon of the mesh, for tools that draw it.
    std::vector<Polygon> polygons() const;

    /// Blocks or frees the polygons of obstacle `index` (the order of NavBuildInput::obstacles).
    void setObstacle(int index, bool blocking);

    /// Nearest point on the free mesh within a few metres; false when none.
    bool nearest(Vec3 p, Vec3& out) const;
    /// Length of the shortest free path, or a negative value when there is none.
    float pathLength(Vec3 from, Vec3 to) const;
    /// The corners of the shortest free path, start and end included; false when there is none.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // Agents: ids stay valid until removed; the crowd grows as needed.
    int addAgent(Vec3 position, const NavAgentParams& p);
    void removeAgent(int id);
    void setParams(int id, const NavAgentParams& p);
    bool setTarget(int id, Vec3 target);
    void clearTarget(int id);
    void teleport(int id, Vec3 position);
    Vec3 position(int id) const;
    Vec3 velocity(int id) const;
    /// Distance along the agent's current corridor to its target (straight-line estimate past
    /// the corners it knows), 0 when it has none.
    float remaining(int id) const;
    void update(float dt);
    /// The agents this one heeded in the last update's steering (at most six, nearest first).
    std::vector<int> neighbours(int id) const;
    int agentCount() const;
    /// The bodies the agents are kept out of from the next update on: an agent that overlaps one
    /// after its step is pushed out whole (the body never gives way) and stops pressing on it.
    void setBodies(const std::vector<NavBody>& bodies) { bodies_ = bodies; }

  private:
    struct Agent;
    struct Obstacle {
        std::vector<unsigned long long> polys;
        bool blocking = false;
    };
    void growCrowd();
    /// A new crowd of capacity_ agents, and its step.
    void makeCrowd();
    bool lookUpTarget(Vec3 target, unsigned long long& ref, float* nearestPoint) const;
    /// Slides the end of the agent's path to `to` over the mesh, as the corridor's own target
    /// move does; false when the slide fails.
    bool slideTarget(dtCrowdAgent& ag, const float* to);
    struct Spread;
    /// The walking agents (the coasting ones too) into spread_, sorted by cell.
    void gatherWalking(bool anyCoasting);
    /// Sorts `list` by the cells of its places, from the order it is in.
    void sortByCell(std::vector<Spread>& list, bool manyNew) const;
    /// Each walking agent's neighbours for the crowd's step, from a sweep of spread_.
    void findNeighbours();
    /// Pushes overlapping agents apart; with `coastDt` the coasting ones move on first.
    void separate(float coastDt);
    /// One round of pushing apart the pairs of `list` (sorted by cell) that overlap; true when
    /// any did.
    static bool pushApart(std::vector<Spread>& list);
    /// Pushes the agents of `list` out of the bodies; true when any was inside one.
    bool keepOutOfBodies(std::vector<Spread>& list) const;
    dtCrowdAgent* moveOnMesh(const Spread& s);
    int crowdIndex(int id) const;
    void applyFlags(const Obstacle& o, bool blocking);

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::unique_ptr<CrowdStep> step_;
    std::unique_ptr<dtQueryFilter> filter_;
    int capacity_ = 0;
    float maxRadius_ = 0.4f;
    std::vector<Obstacle> obstacles_;
    std::vector<std::unique_ptr<Agent>> agents_; // by id; null when free
    std::vector<int> freeIds_;
    int liveAgents_ = 0;
    // Bumped whenever polygons open or close, so that cached look-ups are redone.
    uint32_t flagsVersion_ = 0;
    struct TargetLookup {
        bool valid = false;
        Vec3 at;
        uint32_t flagsVersion = 0;
        unsigned long long ref = 0;
        float nearest[3] = {0, 0, 0};
    };
    mutable TargetLookup lastTarget_;
    // Slides of paths' ends over the mesh, kept for the agents that ask the same one.
    static constexpr int kSlideVisited = 16;  // as the corridor's own target move
    static constexpr int kCorridorPath = 256; // each corridor's room, as the crowd makes it
    static constexpr int kTargetSlides = 64;
    struct TargetSlide {
        bool valid = false;
        uint32_t flagsVersion = 0;
        unsigned int from = 0;
        float start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
        float result[3] = {0, 0, 0};
        unsigned int visited[kSlideVisited] = {};
        int visitedCount = 0;
        unsigned int status = 0;
    };
    TargetSlide slides_[kTargetSlides];
    std::vector<unsigned int> path_;
    struct Spread {
        uint64_t cell; // row, then column: sorted by it, neighbouring cells lie in runs
        int crowdIndex;
        float x, y, z, radius;
        float rangeSq; // of the crowd's neighbour query
        float pushX, pushZ;
        bool coasting;
    };
    float inverseCell_ = 1;        // of spread_'s cells: twice the largest radius
    std::vector<char> coasting_;   // by crowd index, this frame
    std::vector<Agent*> stepping_; // coasting in turns, stepped this frame
    uint32_t frame_ = 0;
    std::vector<NavBody> bodies_;
    std::vector<float> flatHeight_;  // by polygon: its one height, or NaN where it slopes
    std::vector<Spread> spread_;     // walking agents, by cell
    std::vector<int> lastOrder_;     // their crowd indices in last frame's order
    std::vector<int> slotOf_;        // by crowd index: its place in spread_ being built, or -1
    std::vector<Spread> building_;   // in crowd index order
    std::vector<Spread> nearBodies_; // the walking agents close round a body, by cell
};

} // namespace eng
