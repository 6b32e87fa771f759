#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/nav/CrowdStep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace eng {

namespace {
constexpr unsigned short kWalk = 1;
constexpr unsigned short kBlocked = 2;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentClimb = 0.4f;
constexpr float kCellHeight = 0.2f;
const float kExtents[3] = {2.0f, 4.0f, 2.0f};
// A target that moved less than this keeps its agents' paths (their ends follow it).
constexpr float kRetargetDistance = 1.0f;
// A crowd this large is dense: each agent heeds fewer neighbours, since those beyond a few radii
// never touch it within a step and the spacing pass keeps the rest apart.
constexpr int kDenseCrowd = 256;
// Rounds of pushing overlapping agents apart after each crowd step.
constexpr int kSeparationIterations = 2;
// Then more rounds among the agents this close to a body's edge, where the throng presses.
constexpr float kBodyThrong = 3.0f;
constexpr int kBodyIterations = 4;
// In a dense crowd an agent farther than this from its target is steered by the crowd one frame
// in kFarStride and coasts along its velocity in between; farther still, one in kFartherStride.
constexpr float kFarDistance = 12.0f;
constexpr uint32_t kFarStride = 4;
constexpr float kFartherDistance = 36.0f;
constexpr uint32_t kFartherStride = 8;
// Only an agent walking freely coasts: one held up in a throng needs every step to get through.
constexpr float kFreeWalk = 0.1f;

// The four corners of a yawed rectangle on the ground plane, counter-clockwise seen from above.
void corners(Vec3 c, float hx, float hz, float yawDeg, float out[4][2]) {
    // Yaw turns +x toward -z: at 90 degrees the local point (1, 0) lands at (0, -1) from the
    // centre. insideBox() undoes this same rotation, so the signs in both have to change together.
    float a = yawDeg * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    const float local[4][2] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
    for (int i = 0; i < 4; ++i) {
        float x = local[i][0], z = local[i][1];
        out[i][0] = c.x + x * cs + z * sn;
        out[i][1] = c.z - x * sn + z * cs;
    }
}

// Turns the point back into the box's own axes and compares it with the half sizes, so a yawed box
// needs no polygon test. Height is ignored.
bool insideBox(const NavBox& b, float margin, float x, float z) {
    float a = b.yawDegrees * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    float dx = x - b.center.x, dz = z - b.center.z;
    float lx = dx * cs - dz * sn, lz = dx * sn + dz * cs;
    return std::fabs(lx) <= b.halfSize.x + margin && std::fabs(lz) <= b.halfSize.z + margin;
}

// Writes `area` into the open cells under the box; null cells stay null. The height range reaches
// 1 m below the box, so one hovering a little still marks the ground: centre y 1.5 with half
// height 1 covers -0.5 to 2.5, which takes in ground at 0.
void markBox(rcContext& ctx, rcCompactHeightfield& chf, const NavBox& b, float grow, unsigned char area) {
    float c[4][2];
    corners(b.center, b.halfSize.x + grow, b.halfSize.z + grow, b.yawDegrees, c);
    float verts[12];
    for (int i = 0; i < 4; ++i) {
        verts[i * 3] = c[i][0];
        verts[i * 3 + 1] = b.center.y;
        verts[i * 3 + 2] = c[i][1];
    }
    rcMarkConvexPolyArea(&ctx, verts, 4, b.center.y - b.halfSize.y - 1.0f, b.center.y + b.halfSize.y, area,
                         chf);
}

float dist3(const float* a, const float* b) {
    return dtVdist(a, b);
}

bool placeable(Vec3 v) {
    for (float c : {v.x, v.y, v.z})
        if (!std::isfinite(c) || std::fabs(c) > kNavMaxCoordinate) return false;
    return true;
}
// A side within 0..kNavMaxSize (above 0 when `positive`).
bool sized(float side, bool positive) {
    return std::isfinite(side) && side <= kNavMaxSize && (positive ? side > 0 : side >= 0);
}
std::string within() {
    return "within " + std::to_string(int(kNavMaxCoordinate)) + " m of the origin";
}
} // namespace

// An empty result means the rectangle can be used; build() skips one that has a problem. size.y is
// not checked, since the ground is flat and build() does not read it.
std::string navProblem(const NavRect& r) {
    if (!placeable(r.center)) return "position must be finite and " + within();
    if (!sized(r.size.x, true) || !sized(r.size.z, true))
        return "size must be finite, above 0 and at most " + std::to_string(int(kNavMaxSize)) +
               " m in x and z";
    if (!std::isfinite(r.yawDegrees)) return "rotation must be finite";
    return {};
}

// build() passes true for solids, where a side of 0 is accepted, and false for obstacles. Sides
// are checked doubled because NavBox holds half sizes while kNavMaxSize limits the full side.
std::string navProblem(const NavBox& b, bool mayBeFlat) {
    if (!placeable(b.center)) return "position must be finite and " + within();
    if (!sized(2 * b.halfSize.x, !mayBeFlat) || !sized(2 * b.halfSize.y, !mayBeFlat) ||
        !sized(2 * b.halfSize.z, !mayBeFlat))
        return std::string("size must be finite, ") + (mayBeFlat ? "not below 0" : "above 0") +
               " and at most " + std::to_string(int(kNavMaxSize)) + " m";
    if (!std::isfinite(b.yawDegrees)) return "rotation must be finite";
    return {};
}

// The part of an agent that outlives a crowd: with the parameters and target kept here,
// growCrowd() and teleport() can put it back with the same orders. crowdIndex is -1 while the
// agent has no place in the crowd.
struct NavWorld::Agent {
    int crowdIndex = -1;
    NavAgentParams params;
    bool hasTarget = false;
    Vec3 target;
};

// The crowd has a filter of its own. build() and growCrowd() give it these same flags, so that
// path queries and walking agents agree on which polygons are open.
NavWorld::NavWorld() : filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalk);
    filter_->setExcludeFlags(kBlocked);
}

NavWorld::~NavWorld() {
    step_.reset();
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavWorld::build(const NavBuildInput& in) {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    obstacles_.assign(in.obstacles.size(), {});
    for (auto& a : agents_)
        if (a) a->crowdIndex = -1;
    if (in.ground.empty()) return false;

    std::vector<float> verts;
    std::vector<int> tris;
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (const NavRect& r : in.ground) {
        if (!navProblem(r).empty()) continue; // the scene's systems report it
        float c[4][2];
        corners(r.center, r.size.x * 0.5f, r.size.z * 0.5f, r.yawDegrees, c);
        int base = int(verts.size() / 3);
        for (auto& p : c) {
            verts.insert(verts.end(), {p[0], r.center.y, p[1]});
            bmin[0] = std::min(bmin[0], p[0]);
            bmax[0] = std::max(bmax[0], p[0]);
            bmin[2] = std::min(bmin[2], p[1]);
            bmax[2] = std::max(bmax[2], p[1]);
        }
        bmin[1] = std::min(bmin[1], r.center.y - 1.0f);
        bmax[1] = std::max(bmax[1], r.center.y + kAgentHeight + 1.0f);
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    rcConfig cfg{};
    cfg.cs = in.cellSize;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = 45.0f;
    cfg.walkableHeight = int(std::ceil(kAgentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(kAgentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(in.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f; // the packaged Recast crashes without detail sampling
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    if (verts.empty() || !(cfg.cs > 0)) return false;
    // Each ground is bounded, but grounds far apart still span one grid.
    if ((double(bmax[0]) - bmin[0]) / cfg.cs * ((double(bmax[2]) - bmin[2]) / cfg.cs) > double(kNavMaxCells))
        return false;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    struct Owned {
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Owned() {
            rcFreeHeightField(hf);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } o;
    if (!rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), areas.data(),
                              int(areas.size()), *o.hf, cfg.walkableClimb))
        return false;
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf)) return false;
    for (const NavBox& b : in.solids)
        if (navProblem(b, true).empty()) markBox(ctx, *o.chf, b, 0.0f, RC_NULL_AREA);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return false;
    // Each obstacle gets an area of its own so its footprint becomes separate polygons.
    for (size_t i = 0; i < in.obstacles.size(); ++i)
        if (navProblem(in.obstacles[i], false).empty())
            markBox(ctx, *o.chf, in.obstacles[i], in.agentRadius, (unsigned char)(1 + i % 62));
    if (!rcBuildDistanceField(&ctx, *o.chf)) return false;
    if (!rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    if (!rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return false;
    if (!rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return false;
    if (!rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *o.dmesh))
        return false;
    if (o.pmesh->npolys == 0) return false;
    for (int i = 0; i < o.pmesh->npolys; ++i)
        o.pmesh->flags[i] = kWalk;

    dtNavMeshCreateParams p{};
    p.verts = o.pmesh->verts;
    p.vertCount = o.pmesh->nverts;
    p.polys = o.pmesh->polys;
    p.polyAreas = o.pmesh->areas;
    p.polyFlags = o.pmesh->flags;
    p.polyCount = o.pmesh->npolys;
    p.nvp = o.pmesh->nvp;
    p.detailMeshes = o.dmesh->meshes;
    p.detailVerts = o.dmesh->verts;
    p.detailVertsCount = o.dmesh->nverts;
    p.detailTris = o.dmesh->tris;
    p.detailTriCount = o.dmesh->ntris;
    p.walkableHeight = kAgentHeight;
    p.walkableRadius = in.agentRadius;
    p.walkableClimb = kAgentClimb;
    rcVcopy(p.bmin, o.pmesh->bmin);
    rcVcopy(p.bmax, o.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    mesh_ = dtAllocNavMesh();
    ++flagsVersion_;
    if (dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh_);
        mesh_ = nullptr;
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh_, 4096);

    // Which polygons each obstacle covers.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    dtPolyRef base = mesh_->getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        unsigned char area = poly.getArea();
        if (area == RC_WALKABLE_AREA || area == 0) continue;
        float cx = 0, cz = 0;
        for (int v = 0; v < poly.vertCount; ++v) {
            cx += tile->verts[poly.verts[v] * 3];
            cz += tile->verts[poly.verts[v] * 3 + 2];
        }
        cx /= poly.vertCount;
        cz /= poly.vertCount;
        for (size_t j = area - 1; j < in.obstacles.size(); j += 62)
            if (insideBox(in.obstacles[j], in.agentRadius + cfg.cs, cx, cz))
                obstacles_[j].polys.push_back(base | dtPolyRef(i));
    }

    // The polygons whose every corner, detail ones included, is at one height: anywhere on one
    // the mesh's height is that height.
    flatHeight_.assign(size_t(tile->header->polyCount), std::numeric_limits<float>::quiet_NaN());
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        const dtPolyDetail& detail = tile->detailMeshes[i];
        const float y = tile->verts[poly.verts[0] * 3 + 1];
        bool flat = true;
        for (int v = 0; v < poly.vertCount && flat; ++v)
            flat = tile->verts[poly.verts[v] * 3 + 1] == y;
        for (unsigned v = 0; v < detail.vertCount && flat; ++v)
            flat = tile->detailVerts[(detail.vertBase + v) * 3 + 1] == y;
        if (flat) flatHeight_[size_t(i)] = y;
    }
    maxRadius_ = std::max(in.agentRadius, 0.4f);
    for (auto& a : agents_)
        if (a) maxRadius_ = std::max(maxRadius_, a->params.radius);
    // A large crowd gets a quarter more room, not twice its size: the crowd walks and frees
    // every place it has, used or not.
    capacity_ = liveAgents_ > kDenseCrowd ? liveAgents_ + liveAgents_ / 4 : std::max(64, liveAgents_ * 2);
    makeCrowd();
    return true;
}

void NavWorld::makeCrowd() {
    crowd_ = dtAllocCrowd();
    crowd_->init(capacity_, maxRadius_ * 2, mesh_);
    crowd_->getEditableFilter(0)->setIncludeFlags(kWalk);
    crowd_->getEditableFilter(0)->setExcludeFlags(kBlocked);
    if (!step_) step_ = std::make_unique<CrowdStep>();
    step_->init(mesh_, capacity_, maxRadius_ * 2);
    step_->setFlatHeights(flatHeight_);
}

std::vector<NavWorld::Polygon> NavWorld::polygons() const {
    std::vector<Polygon> out;
    if (!mesh_) return out;
    // Detour's non-const getTile() is private, so the call needs a const pointer.
    const dtNavMesh* mesh = mesh_;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            if (p.getType() != DT_POLYTYPE_GROUND) continue;
            Polygon poly;
            poly.blocked = (p.flags & kBlocked) != 0;
            for (int v = 0; v < p.vertCount; ++v) {
                const float* q = &tile->verts[p.verts[v] * 3];
                poly.corners.push_back({q[0], q[1], q[2]});
            }
            out.push_back(std::move(poly));
        }
    }
    return out;
}

// Works out each polygon's state from all obstacles instead of from the one that changed, because
// two obstacles may hold the same polygon: opening one must not open ground the other still
// blocks. The caller has to store the new `blocking` first. Raising flagsVersion_ drops the cached
// target lookup.
void NavWorld::applyFlags(const Obstacle& o, bool) {
    ++flagsVersion_;
    for (dtPolyRef ref : o.polys) {
        bool blocked = false;
        for (const Obstacle& other : obstacles_)
            if (other.blocking &&
                std::find(other.polys.begin(), other.polys.end(), ref) != other.polys.end()) {
                blocked = true;
                break;
            }
        mesh_->setPolyFlags(ref, blocked ? (kWalk | kBlocked) : kWalk);
    }
}

// `index` is the obstacle's place in the list given to build(). Repeating the current state
// returns early, which spares the flag update and keeps the cached target lookup valid.
void NavWorld::setObstacle(int index, bool blocking) {
    if (index < 0 || index >= int(obstacles_.size())) return;
    Obstacle& o = obstacles_[index];
    if (o.blocking == blocking) return;
    o.blocking = blocking;
    if (mesh_) applyFlags(o, blocking);
}

// Leaves `out` untouched on failure; addAgent() and teleport() rely on this, filling it with the
// raw position beforehand. Closed polygons are passed over, so a point inside an active barrier
// yields a point beside it, if one is in reach.
bool NavWorld::nearest(Vec3 p, Vec3& out) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float pt[3] = {p.x, p.y, p.z}, n[3];
    // Detour reports success even when the box holds no polygon, so the reference has to be
    // checked too.
    if (dtStatusFailed(query_->findNearestPoly(pt, kExtents, filter_.get(), &ref, n)) || !ref) return false;
    out = {n[0], n[1], n[2]};
    return true;
}

// Finds the chain of polygons first, then pulls it tight into corners. The ends are the nearest
// points on the mesh, not the points passed in.
bool NavWorld::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!query_) return false;
    float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z}, na[3], nb[3];
    dtPolyRef ra = 0, rb = 0;
    query_->findNearestPoly(a, kExtents, filter_.get(), &ra, na);
    query_->findNearestPoly(b, kExtents, filter_.get(), &rb, nb);
    if (!ra || !rb) return false;
    constexpr int kMax = 512;
    dtPolyRef path[kMax];
    int n = 0;
    query_->findPath(ra, rb, na, nb, filter_.get(), path, &n, kMax);
    // When the goal can't be reached, Detour returns the way to the polygon closest to it. The
    // last polygon tells the two apart; a way longer than kMax polygons fails here as well.
    if (n == 0 || path[n - 1] != rb) return false;
    float straight[kMax * 3];
    int ns = 0;
    query_->findStraightPath(na, nb, path, n, straight, nullptr, nullptr, &ns, kMax);
    for (int i = 0; i < ns; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return ns > 0;
}

// -1 means no way, which keeps it distinct from 0 for two points that fall on the same spot.
float NavWorld::pathLength(Vec3 from, Vec3 to) const {
    std::vector<Vec3> corners;
    if (!findPath(from, to, corners)) return -1;
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        len += (corners[i] - corners[i - 1]).length();
    return len;
}

static dtCrowdAgentParams toCrowd(const NavAgentParams& p, int liveAgents) {
    dtCrowdAgentParams ap{};
    ap.radius = p.radius;
    ap.height = kAgentHeight;
    ap.maxAcceleration = p.acceleration;
    ap.maxSpeed = p.speed;
    ap.collisionQueryRange = p.radius * (liveAgents > kDenseCrowd ? 3.0f : 8.0f);
    ap.pathOptimizationRange = p.radius * 30.0f;
    // Obstacle avoidance is not among the flags: agents are kept apart by separation steering, the
    // crowd's collision step and separate().
    ap.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    ap.separationWeight = 1.5f;
    ap.obstacleAvoidanceType = 0;
    return ap;
}

// Turns an id into a crowd slot, or -1 for an unknown id or an agent outside the crowd. An index
// of 0 or more implies that crowd_ exists, since build() resets them when it frees the crowd;
// callers use crowd_ on the strength of that.
int NavWorld::crowdIndex(int id) const {
    if (id < 0 || id >= int(agents_.size()) || !agents_[id]) return -1;
    return agents_[id]->crowdIndex;
}

void NavWorld::growCrowd() {
    std::vector<std::pair<int, Vec3>> live;
    for (int id = 0; id < int(agents_.size()); ++id)
        if (Agent* a = agents_[size_t(id)].get(); a && a->crowdIndex >= 0) {
            const float* p = crowd_->getAgent(a->crowdIndex)->npos;
            live.push_back({id, {p[0], p[1], p[2]}});
        }
    dtFreeCrowd(crowd_);
    capacity_ *= 2;
    makeCrowd();
    for (auto& [id, pos] : live) {
        Agent& a = *agents_[size_t(id)];
        dtCrowdAgentParams ap = toCrowd(a.params, liveAgents_);
        float p[3] = {pos.x, pos.y, pos.z};
        a.crowdIndex = crowd_->addAgent(p, &ap);
    }
    for (auto& [id, pos] : live)
        if (agents_[size_t(id)]->hasTarget) setTarget(id, agents_[size_t(id)]->target);
}

// Reuses the id freed last, so an id kept after removeAgent() may come to name another agent.
// Without a crowd the agent is just recorded, and teleport() can place it once the mesh is built.
int NavWorld::addAgent(Vec3 position, const NavAgentParams& params) {
    int id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = int(agents_.size());
        agents_.emplace_back();
    }
    agents_[id] = std::make_unique<Agent>();
    Agent& a = *agents_[id];
    a.params = params;
    // Counted before toCrowd() runs, so the new agent is included: with 256 agents present, the
    // next makes 257 and gets the dense range.
    ++liveAgents_;
    if (!crowd_) return id;
    // The running crowd keeps the radius it was created with; the larger value counts when
    // growCrowd() makes the next one.
    if (params.radius > maxRadius_) maxRadius_ = params.radius;
    Vec3 start = position;
    nearest(position, start);
    float p[3] = {start.x, start.y, start.z};
    dtCrowdAgentParams ap = toCrowd(params, liveAgents_);
    a.crowdIndex = crowd_->addAgent(p, &ap);
    if (a.crowdIndex < 0) {
        growCrowd();
        a.crowdIndex = crowd_->addAgent(p, &ap);
    }
    return id;
}

void NavWorld::removeAgent(int id) {
    // A second removal stops here, so an id can't enter freeIds_ twice and be given to two agents.
    if (id < 0 || id >= int(agents_.size()) || !agents_[id]) return;
    if (crowd_ && agents_[id]->crowdIndex >= 0) crowd_->removeAgent(agents_[id]->crowdIndex);
    agents_[id].reset();
    freeIds_.push_back(id);
    --liveAgents_;
}

// Unchanged values return early once a crowd exists. A change rebuilds the full crowd parameters,
// so the neighbour range is also brought in line with the present number of agents.
void NavWorld::setParams(int id, const NavAgentParams& p) {
    if (id < 0 || id >= int(agents_.size()) || !agents_[id]) return;
    // Behaviours set the same speed every frame.
    const NavAgentParams& was = agents_[id]->params;
    if (crowd_ && was.radius == p.radius && was.speed == p.speed && was.acceleration == p.acceleration)
        return;
    agents_[id]->params = p;
    int ci = agents_[id]->crowdIndex;
    if (crowd_ && ci >= 0) {
        dtCrowdAgentParams ap = toCrowd(p, liveAgents_);
        crowd_->updateAgentParameters(ci, &ap);
    }
}

// Remembers the last lookup, failed ones included, under the exact point and flagsVersion_: a
// barrier that opens or closes can change which polygon is nearest. It uses the crowd's filter
// because the reference goes to the crowd, and needs query_ and crowd_, which setTarget() has
// checked.
bool NavWorld::lookUpTarget(Vec3 target, unsigned long long& ref, float* nearestPoint) const {
    // A crowd chasing one point asks for the same point many times a frame.
    TargetLookup& last = lastTarget_;
    if (!last.valid || last.at != target || last.flagsVersion != flagsVersion_) {
        float t[3] = {target.x, target.y, target.z};
        dtPolyRef found = 0;
        query_->findNearestPoly(t, kExtents, crowd_->getFilter(0), &found, last.nearest);
        last.ref = found;
        last.at = target;
        last.flagsVersion = flagsVersion_;
        last.valid = true;
    }
    ref = last.ref;
    dtVcopy(nearestPoint, last.nearest);
    return ref != 0;
}

bool NavWorld::slideTarget(dtCrowdAgent& ag, const float* to) {
    // What the corridor's own target move does, with the slide over the mesh shared: a crowd
    // chasing one point has its paths end on the same polygon at the same point, frame after
    // frame, so one slide serves them all.
    const dtPolyRef last = ag.corridor.getLastPoly();
    const float* from = ag.corridor.getTarget();
    uint32_t key = uint32_t(last) * 2654435761u;
    for (const float* v : {from, to})
        for (int i = 0; i < 3; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &v[i], sizeof bits);
            key = (key ^ bits) * 16777619u;
        }
    TargetSlide& slide = slides_[(key >> 8) % kTargetSlides];
    if (!slide.valid || slide.flagsVersion != flagsVersion_ || slide.from != last ||
        std::memcmp(slide.start, from, sizeof slide.start) != 0 ||
        std::memcmp(slide.end, to, sizeof slide.end) != 0) {
        slide.valid = true;
        slide.flagsVersion = flagsVersion_;
        slide.from = last;
        dtVcopy(slide.start, from);
        dtVcopy(slide.end, to);
        slide.visitedCount = 0;
        slide.status = query_->moveAlongSurface(last, from, to, crowd_->getFilter(0), slide.result,
                                                slide.visited, &slide.visitedCount, kSlideVisited);
    }
    if (!dtStatusSucceed(slide.status)) return false;
    int count = ag.corridor.getPathCount();
    if (slide.visitedCount == 1 && slide.visited[0] == last) {
        // The end stayed on the path's last polygon: merging leaves a path that reaches that
        // polygon only at its end as it is, so only the target moves. The corridor has no setter
        // for it alone, but the target is its own, not a constant.
        const dtPolyRef* path = ag.corridor.getPath();
        bool once = true;
        for (int i = 0; i + 1 < count && once; ++i)
            once = path[i] != last;
        if (once) {
            dtVcopy(const_cast<float*>(ag.corridor.getTarget()), slide.result);
            return true;
        }
    }
    // Room for the whole corridor, kept from call to call: only the path itself is copied.
    if (path_.size() < size_t(kCorridorPath)) path_.resize(kCorridorPath);
    std::copy(ag.corridor.getPath(), ag.corridor.getPath() + count, path_.begin());
    count = dtMergeCorridorEndMoved(path_.data(), count, kCorridorPath, slide.visited, slide.visitedCount);
    ag.corridor.setCorridor(slide.result, path_.data(), count);
    return true;
}

bool NavWorld::setTarget(int id, Vec3 target) {
    int ci = crowdIndex(id);
    if (ci < 0 || !query_) return false;
    float n[3];
    unsigned long long ref = 0;
    if (!lookUpTarget(target, ref, n)) return false;
    Agent& a = *agents_[id];
    dtCrowdAgent* ag = crowd_->getEditableAgent(ci);
    if (a.hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef != 0) {
        // The same point again: the path already leads there.
        if (a.target == target) return true;
        // A target that slid a little keeps its path: the corridor's end follows it over the
        // mesh instead of a new plan for every step the heroine takes.
        if (dtVdist2DSqr(n, ag->targetPos) < kRetargetDistance * kRetargetDistance && slideTarget(*ag, n)) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            a.target = target;
            return true;
        }
    }
    a.hasTarget = true;
    a.target = target;
    return crowd_->requestMoveTarget(ci, dtPolyRef(ref), n);
}

// A request for zero velocity makes the agent brake while it stays in the crowd, where others can
// still push it. Its target state is then no longer valid, so update() does not let it coast.
void NavWorld::clearTarget(int id) {
    int ci = crowdIndex(id);
    if (ci < 0) return;
    agents_[id]->hasTarget = false;
    crowd_->resetMoveTarget(ci);
    float zero[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(ci, zero);
}

// Takes the agent out of the crowd and adds it at the new place, so its velocity and path start
// afresh and a kept target is requested again. This also gives a place to an agent that had none.
void NavWorld::teleport(int id, Vec3 position) {
    if (id < 0 || id >= int(agents_.size()) || !agents_[id] || !crowd_) return;
    Agent& a = *agents_[id];
    if (a.crowdIndex >= 0) crowd_->removeAgent(a.crowdIndex);
    Vec3 start = position;
    nearest(position, start);
    float p[3] = {start.x, start.y, start.z};
    dtCrowdAgentParams ap = toCrowd(a.params, liveAgents_);
    a.crowdIndex = crowd_->addAgent(p, &ap);
    if (a.crowdIndex >= 0 && a.hasTarget) setTarget(id, a.target);
}

Vec3 NavWorld::position(int id) const {
    int ci = crowdIndex(id);
    if (ci < 0) return {};
    const float* p = crowd_->getAgent(ci)->npos;
    return {p[0], p[1], p[2]};
}

Vec3 NavWorld::velocity(int id) const {
    int ci = crowdIndex(id);
    if (ci < 0) return {};
    const float* v = crowd_->getAgent(ci)->vel;
    return {v[0], v[1], v[2]};
}

// Adds up the corners the crowd has ready. With none, as before a path is planned, it falls back
// to the straight distance to the target.
float NavWorld::remaining(int id) const {
    int ci = crowdIndex(id);
    if (ci < 0 || !agents_[id]->hasTarget) return 0;
    const dtCrowdAgent* ag = crowd_->getAgent(ci);
    const Vec3 t = agents_[id]->target;
    float target[3] = {t.x, t.y, t.z};
    if (ag->ncorners == 0)
        return dist3(ag->npos, ag->targetState == DT_CROWDAGENT_TARGET_VALID ? ag->targetPos : target);
    float len = dist3(ag->npos, &ag->cornerVerts[0]);
    for (int i = 1; i < ag->ncorners; ++i)
        len += dist3(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    // The crowd holds just the next few corners. If the last is not the end, the rest is taken as
    // a straight line, so a winding path reads too short until the agent gets nearer.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        len += dist3(&ag->cornerVerts[(ag->ncorners - 1) * 3], ag->targetPos);
    return len;
}

void NavWorld::update(float dt) {
    if (!crowd_ || dt <= 0) return;
    // Far from its target and walking freely, an agent's path and neighbours change little over
    // a few frames, while the crowd's cost is in steering each agent among its neighbours. So in
    // a dense crowd such agents take the crowd's step in turns (the farther, the rarer) and coast
    // along their velocity in between (sitting out, they are neither steered nor seen by it); on
    // their step they may change speed as much as over the frames they sat out. The spacing pass
    // still keeps every agent apart, and one held up in a throng takes every step to get through.
    bool anyCoasting = false;
    stepping_.clear();
    if (liveAgents_ > kDenseCrowd) {
        ++frame_;
        coasting_.assign(size_t(capacity_), 0);
        for (auto& a : agents_) {
            if (!a || a->crowdIndex < 0) continue;
            dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex);
            if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING ||
                ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
                dtVdist2DSqr(ag->npos, ag->targetPos) < kFarDistance * kFarDistance ||
                dtVlenSqr(ag->vel) < dtSqr(kFreeWalk * ag->params.maxSpeed))
                continue;
            const uint32_t stride =
                dtVdist2DSqr(ag->npos, ag->targetPos) < kFartherDistance * kFartherDistance ? kFarStride
                                                                                            : kFartherStride;
            if ((uint32_t(a->crowdIndex) + frame_) % stride == 0) {
                ag->params.maxAcceleration = a->params.acceleration * float(stride);
                stepping_.push_back(a.get());
                continue;
            }
            ag->active = false;
            coasting_[size_t(a->crowdIndex)] = 1;
            anyCoasting = true;
        }
    }
    step_->plan(*crowd_, dt);
    gatherWalking(anyCoasting);
    findNeighbours();
    step_->move(*crowd_, dt);
    for (Agent* a : stepping_)
        crowd_->getEditableAgent(a->crowdIndex)->params.maxAcceleration = a->params.acceleration;
    if (anyCoasting)
        for (int ci = 0; ci < capacity_; ++ci)
            if (coasting_[size_t(ci)]) {
                // Back in the crowd before anything can add an agent into its free-looking slot.
                dtCrowdAgent* ag = crowd_->getEditableAgent(ci);
                ag->active = true;
                // The crowd's timers count time, not the steps an agent took part in.
                ag->targetReplanTime += dt;
                ag->topologyOptTime += dt;
            }
    separate(anyCoasting ? dt : 0);
}

namespace {
// Row then column, each biased so that the order of the keys is the order of the cells.
uint64_t cellKey(int32_t cx, int32_t cz) {
    return (uint64_t(uint32_t(cz) ^ 0x80000000u) << 32) | uint64_t(uint32_t(cx) ^ 0x80000000u);
}

// The unit direction of (dx, dz), `d` long; centres on top of each other part along a fixed
// direction of their own.
void partingDirection(float dx, float dz, float d, int crowdIndex, float& nx, float& nz) {
    if (d > 1e-5f) {
        nx = dx / d;
        nz = dz / d;
    } else {
        const float angle = float(crowdIndex % 64) * 0.0981748f;
        nx = std::cos(angle);
        nz = std::sin(angle);
    }
}

// Nearest first, at most `maxNeis`.
int addNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
    dtCrowdNeighbour* nei = nullptr;
    if (!nneis) {
        nei = &neis[nneis];
    } else if (dist >= neis[nneis - 1].dist) {
        if (nneis >= maxNeis) return nneis;
        nei = &neis[nneis];
    } else {
        int i = 0;
        while (i < nneis && dist > neis[i].dist)
            ++i;
        const int tgt = i + 1;
        const int n = dtMin(nneis - i, maxNeis - tgt);
        if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * size_t(n));
        nei = &neis[i];
    }
    nei->idx = idx;
    nei->dist = dist;
    return dtMin(nneis + 1, maxNeis);
}
} // namespace

void NavWorld::gatherWalking(bool anyCoasting) {
    building_.clear();
    slotOf_.assign(size_t(capacity_), -1);
    float maxRadius = 0;
    const dtCrowdAgent* base = crowd_->getAgent(0);
    for (int ci = 0; ci < capacity_; ++ci) {
        const dtCrowdAgent* ag = base + ci;
        const bool coasting = anyCoasting && coasting_[size_t(ci)];
        if (!(ag->active || coasting) || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        building_.push_back({0, ci, ag->npos[0], ag->npos[1], ag->npos[2], ag->params.radius,
                             dtSqr(ag->params.collisionQueryRange), 0, 0, coasting});
        maxRadius = std::max(maxRadius, ag->params.radius);
        slotOf_[size_t(ci)] = int(building_.size() - 1);
    }
    // In last frame's order, newcomers last: the agents moved little, so the order is nearly
    // sorted already and an insertion sort costs little more than a pass.
    spread_.clear();
    for (int ci : lastOrder_)
        if (ci < capacity_ && slotOf_[size_t(ci)] >= 0) {
            spread_.push_back(building_[size_t(slotOf_[size_t(ci)])]);
            slotOf_[size_t(ci)] = -1;
        }
    const size_t kept = spread_.size();
    for (const Spread& s : building_)
        if (slotOf_[size_t(s.crowdIndex)] >= 0) spread_.push_back(s);
    inverseCell_ = 1.0f / std::max(2 * maxRadius, 0.1f);
    sortByCell(spread_, spread_.size() - kept > 64);
}

void NavWorld::sortByCell(std::vector<Spread>& list, bool manyNew) const {
    const float inverseCell = inverseCell_;
    auto cellOf = [inverseCell](float v) {
        // The floor, without a call: truncated, then one down for a negative fraction.
        const float f = v * inverseCell;
        const int32_t i = int32_t(f);
        return i - int32_t(f < float(i));
    };
    for (Spread& a : list)
        a.cell = cellKey(cellOf(a.x), cellOf(a.z));
    auto before = [](const Spread& a, const Spread& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.crowdIndex < b.crowdIndex);
    };
    if (manyNew) {
        std::sort(list.begin(), list.end(), before);
        return;
    }
    for (size_t i = 1; i < list.size(); ++i)
        if (before(list[i], list[i - 1])) {
            Spread moving = list[i];
            size_t j = i;
            for (; j > 0 && before(moving, list[j - 1]); --j)
                list[j] = list[j - 1];
            list[j] = moving;
        }
}

bool NavWorld::keepOutOfBodies(std::vector<Spread>& list) const {
    // Out of the bodies, whole: they never give way. Applied after the agents' own pushes, so
    // an agent pushed into a body by its neighbours comes out again.
    bool moved = false;
    for (const NavBody& body : bodies_)
        for (Spread& a : list) {
            const float dx = a.x - body.x, dz = a.z - body.z;
            const float reach = a.radius + body.radius;
            const float d2 = dx * dx + dz * dz;
            if (d2 >= reach * reach) continue;
            const float d = std::sqrt(d2);
            float nx, nz;
            partingDirection(dx, dz, d, a.crowdIndex, nx, nz);
            const float push = reach - (d > 1e-5f ? d : 0.0f);
            a.x += nx * push;
            a.z += nz * push;
            a.pushX += nx * push;
            a.pushZ += nz * push;
            moved = true;
        }
    return moved;
}

bool NavWorld::pushApart(std::vector<Spread>& list) {
    // Each pair closer than its radii sum is met once: from an agent, the rest of its own cell
    // and the next one in its row, then three cells of the row below, all of them runs of the
    // sorted list.
    bool moved = false;
    auto part = [&moved](Spread& a, Spread& b) {
        const float ddx = b.x - a.x, ddz = b.z - a.z;
        const float reach = a.radius + b.radius;
        const float d2 = ddx * ddx + ddz * ddz;
        if (d2 >= reach * reach) return;
        float d = std::sqrt(d2);
        float nx, nz;
        partingDirection(ddx, ddz, d, b.crowdIndex, nx, nz);
        if (d <= 1e-5f) d = 0;
        const float push = 0.5f * (reach - d);
        a.x -= nx * push;
        a.z -= nz * push;
        b.x += nx * push;
        b.z += nz * push;
        a.pushX -= nx * push;
        a.pushZ -= nz * push;
        b.pushX += nx * push;
        b.pushZ += nz * push;
        moved = true;
    };
    const size_t n = list.size();
    size_t below = 0;
    for (size_t i = 0; i < n; ++i) {
        Spread& a = list[i];
        const int32_t cx = int32_t(uint32_t(a.cell) ^ 0x80000000u);
        const int32_t cz = int32_t(uint32_t(a.cell >> 32) ^ 0x80000000u);
        const uint64_t rowEnd = cellKey(cx + 1, cz);
        for (size_t j = i + 1; j < n && list[j].cell <= rowEnd; ++j)
            part(a, list[j]);
        const uint64_t from = cellKey(cx - 1, cz + 1), to = cellKey(cx + 1, cz + 1);
        while (below < n && list[below].cell < from)
            ++below;
        for (size_t j = below; j < n && list[j].cell <= to; ++j)
            part(a, list[j]);
    }
    return moved;
}

void NavWorld::findNeighbours() {
    // The agents sorted by cell for the spacing pass serve the crowd's neighbour query too: each
    // pair within reach is met once, from the earlier of the two, over runs of the sorted list.
    dtCrowdAgent* base = crowd_->getEditableAgent(0);
    float maxRangeSq = 0;
    for (const Spread& s : spread_)
        if (!s.coasting) {
            base[s.crowdIndex].nneis = 0;
            maxRangeSq = std::max(maxRangeSq, s.rangeSq);
        }
    if (spread_.size() < 2) return;
    // A query reaches at most four cells (eight radii, the cell being two of the largest); a
    // neighbour at the very edge of the range would pull with no weight.
    constexpr int32_t kMaxCells = 8;
    const int32_t reach =
        std::clamp(int32_t(std::ceil(std::sqrt(maxRangeSq) * inverseCell_)), int32_t(1), kMaxCells);
    size_t rows[kMaxCells + 1] = {};
    auto meet = [base](const Spread& a, const Spread& b) {
        if (b.coasting) return;
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float d2 = dx * dx + dz * dz;
        if ((d2 > a.rangeSq && d2 > b.rangeSq) || std::fabs(b.y - a.y) >= kAgentHeight) return;
        // In a throng most candidates are farther than all six an agent already heeds.
        auto heed = [](dtCrowdAgent& ag, int other, float dist) {
            if (ag.nneis == DT_CROWDAGENT_MAX_NEIGHBOURS && dist >= ag.neis[ag.nneis - 1].dist) return;
            ag.nneis = addNeighbour(other, dist, ag.neis, ag.nneis, DT_CROWDAGENT_MAX_NEIGHBOURS);
        };
        if (d2 <= a.rangeSq) heed(base[a.crowdIndex], b.crowdIndex, d2);
        if (d2 <= b.rangeSq) heed(base[b.crowdIndex], a.crowdIndex, d2);
    };
    const size_t n = spread_.size();
    for (size_t i = 0; i < n; ++i) {
        const Spread& a = spread_[i];
        if (a.coasting) continue; // it sits out the step: it neither sees nor is seen
        const int32_t cx = int32_t(uint32_t(a.cell) ^ 0x80000000u);
        const int32_t cz = int32_t(uint32_t(a.cell >> 32) ^ 0x80000000u);
        const uint64_t rowEnd = cellKey(cx + reach, cz);
        for (size_t j = i + 1; j < n && spread_[j].cell <= rowEnd; ++j)
            meet(a, spread_[j]);
        for (int32_t dz = 1; dz <= reach; ++dz) {
            const uint64_t from = cellKey(cx - reach, cz + dz), to = cellKey(cx + reach, cz + dz);
            size_t& row = rows[dz];
            while (row < n && spread_[row].cell < from)
                ++row;
            for (size_t j = row; j < n && spread_[j].cell <= to; ++j)
                meet(a, spread_[j]);
        }
    }
}

void NavWorld::separate(float coastDt) {
    // The crowd's own collision handling gives way under the push of many agents chasing one
    // point: they end up standing inside one another. Overlaps left after its step are pushed
    // apart here, and an agent pushed back stops pressing on, so the spacing holds. The walking
    // agents are those gathered before the step, which changes no agent's state.
    const dtCrowdAgent* base = crowd_->getAgent(0);
    for (Spread& s : spread_) {
        const dtCrowdAgent* ag = base + s.crowdIndex;
        s.x = ag->npos[0];
        s.z = ag->npos[2];
        s.pushX = s.pushZ = 0;
        if (s.coasting) {
            // Its coast joins the push: one move over the mesh for both.
            s.x += ag->vel[0] * coastDt;
            s.z += ag->vel[2] * coastDt;
        }
    }

    if (spread_.size() < 2) {
        keepOutOfBodies(spread_);
    } else {
        bool moved = false;
        for (int iteration = 0; iteration < kSeparationIterations; ++iteration) {
            sortByCell(spread_, false);
            // Both passes run every round, the push first.
            const bool pushed = pushApart(spread_);
            moved = keepOutOfBodies(spread_) || pushed;
            if (!moved) break;
        }
        // Round a body the throng presses hardest: its push, applied last, drives the ring next to
        // it into the one behind. Those near a body take more rounds among themselves.
        if (moved && !bodies_.empty()) {
            nearBodies_.clear();
            for (size_t i = 0; i < spread_.size(); ++i)
                for (const NavBody& body : bodies_) {
                    const float dx = spread_[i].x - body.x, dz = spread_[i].z - body.z;
                    const float reach = body.radius + kBodyThrong;
                    if (dx * dx + dz * dz < reach * reach) {
                        nearBodies_.push_back(spread_[i]);
                        slotOf_[size_t(spread_[i].crowdIndex)] = int(i);
                        break;
                    }
                }
            if (nearBodies_.size() >= 2) {
                for (int iteration = 0; iteration < kBodyIterations; ++iteration) {
                    sortByCell(nearBodies_, false);
                    const bool pushed = pushApart(nearBodies_);
                    if (!keepOutOfBodies(nearBodies_) && !pushed) break;
                }
                for (const Spread& s : nearBodies_)
                    spread_[size_t(slotOf_[size_t(s.crowdIndex)])] = s;
            }
        }
    }
    lastOrder_.clear();
    for (const Spread& s : spread_)
        lastOrder_.push_back(s.crowdIndex);
    for (const Spread& s : spread_) {
        if (s.pushX == 0 && s.pushZ == 0) {
            if (s.coasting) moveOnMesh(s);
            continue;
        }
        dtCrowdAgent* ag = moveOnMesh(s);
        // Pushed back: no more pressing on in that direction.
        const float len = std::sqrt(s.pushX * s.pushX + s.pushZ * s.pushZ);
        const float nx = s.pushX / len, nz = s.pushZ / len;
        const float into = ag->vel[0] * nx + ag->vel[2] * nz;
        if (into < 0) {
            ag->vel[0] -= nx * into;
            ag->vel[2] -= nz * into;
        }
    }
}

dtCrowdAgent* NavWorld::moveOnMesh(const Spread& s) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
    // Kept on the mesh: the corridor slides the agent along walls it would be pushed into.
    const float to[3] = {s.x, ag->npos[1], s.z};
    step_->moveCorridor(*ag, to, crowd_->getFilter(0));
    return ag;
}

std::vector<int> NavWorld::neighbours(int id) const {
    std::vector<int> ids;
    const int ci = crowdIndex(id);
    if (ci < 0) return ids;
    const dtCrowdAgent* ag = crowd_->getAgent(ci);
    for (int j = 0; j < ag->nneis; ++j)
        for (size_t other = 0; other < agents_.size(); ++other)
            if (agents_[other] && agents_[other]->crowdIndex == ag->neis[j].idx) ids.push_back(int(other));
    return ids;
}

// Includes agents that have no place in the crowd.
int NavWorld::agentCount() const {
    return liveAgents_;
}

} // namespace eng
