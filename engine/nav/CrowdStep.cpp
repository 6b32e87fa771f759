#include "engine/nav/CrowdStep.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr int kMaxPathResult = 256;
constexpr int kPathQueueNodes = 4096;
constexpr int kQueryNodes = 512;
constexpr int kIterationsPerUpdate = 100;
constexpr int kCheckLookahead = 10;
constexpr float kTargetReplanDelay = 1.0f; // seconds
constexpr float kTopologyOptimisationTime = 0.5f;
constexpr int kPathRequestsPerStep = 8;
constexpr int kTopologyOptimisationsPerStep = 1;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionIterations = 4;

bool movesByPath(const dtCrowdAgent* ag) {
    return ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

void integrate(dtCrowdAgent* ag, float dt) {
    // Acceleration is bounded: the velocity turns toward the wanted one by at most this much.
    const float maxDelta = ag->params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag->nvel, ag->vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(ag->vel, ag->vel, dv);
    if (dtVlen(ag->vel) > 0.0001f)
        dtVmad(ag->npos, ag->npos, ag->vel, dt);
    else
        dtVset(ag->vel, 0, 0, 0);
}

float distanceToGoal(const dtCrowdAgent* ag, float range) {
    if (!ag->ncorners) return range;
    if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)
        return dtMin(dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]), range);
    return range;
}

// Toward the first corner, bent ahead of the turn toward the second.
void smoothSteerDirection(const dtCrowdAgent* ag, float* dir) {
    if (!ag->ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag->cornerVerts[0];
    const float* p1 = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag->npos);
    dtVsub(dir1, p1, ag->npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

// Keeps the `maxAgents` with the largest `key`, largest first.
template <class Key> int addToQueue(dtCrowdAgent* ag, dtCrowdAgent** queue, int n, int maxAgents, Key key) {
    int slot = n;
    if (n && key(ag) <= key(queue[n - 1])) {
        if (n >= maxAgents) return n;
    } else if (n) {
        int i = 0;
        while (i < n && key(ag) < key(queue[i]))
            ++i;
        const int tgt = i + 1;
        const int count = dtMin(n - i, maxAgents - tgt);
        if (count > 0) std::memmove(&queue[tgt], &queue[i], sizeof(dtCrowdAgent*) * size_t(count));
        slot = i;
    }
    queue[slot] = ag;
    return dtMin(n + 1, maxAgents);
}

} // namespace

CrowdStep::CrowdStep() = default;

CrowdStep::~CrowdStep() {
    dtFreeNavMeshQuery(query_);
}

bool CrowdStep::init(dtNavMesh* mesh, int capacity, float maxAgentRadius) {
    dtFreeNavMeshQuery(query_);
    mesh_ = mesh;
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh, kQueryNodes))) return false;
    if (!pathQueue_.init(kMaxPathResult, kPathQueueNodes, mesh)) return false;
    placement_[0] = maxAgentRadius * 2.0f;
    placement_[1] = maxAgentRadius * 1.5f;
    placement_[2] = maxAgentRadius * 2.0f;
    pathResult_.assign(kMaxPathResult, 0);
    return true;
}

void CrowdStep::checkPathValidity(dtCrowd& crowd, float dt) {
    const dtQueryFilter* filter = crowd.getFilter(0);
    // Nothing opens or closes a polygon during this pass, and a crowd on a few polygons asks
    // about the same ones again and again: the last few found valid are remembered.
    dtPolyRef known[4] = {0, 0, 0, 0};
    unsigned next = 0;
    auto valid = [&](dtPolyRef ref) {
        if (ref && (ref == known[0] || ref == known[1] || ref == known[2] || ref == known[3])) return true;
        if (!query_->isValidPolyRef(ref, filter)) return false;
        known[next++ % 4] = ref;
        return true;
    };
    for (dtCrowdAgent* ag : active_) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        ag->targetReplanTime += dt;
        bool replan = false;
        // The agent's own place first: off the mesh, it is put back on it.
        dtPolyRef agentRef = ag->corridor.getFirstPoly();
        float agentPos[3];
        dtVcopy(agentPos, ag->npos);
        if (!valid(agentRef)) {
            float nearest[3];
            dtVcopy(nearest, agentPos);
            agentRef = 0;
            query_->findNearestPoly(ag->npos, placement_, filter, &agentRef, nearest);
            dtVcopy(agentPos, nearest);
            if (!agentRef) {
                ag->corridor.reset(0, agentPos);
                ag->partial = false;
                ag->boundary.reset();
                ag->state = DT_CROWDAGENT_STATE_INVALID;
                continue;
            }
            ag->corridor.fixPathStart(agentRef, agentPos);
            ag->boundary.reset();
            dtVcopy(ag->npos, agentPos);
            replan = true;
        }
        if (!movesByPath(ag)) continue;
        // Then its target: a target on a polygon that closed moves to the nearest open one.
        if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED) {
            if (!valid(ag->targetRef)) {
                float nearest[3];
                dtVcopy(nearest, ag->targetPos);
                ag->targetRef = 0;
                query_->findNearestPoly(ag->targetPos, placement_, filter, &ag->targetRef, nearest);
                dtVcopy(ag->targetPos, nearest);
                replan = true;
            }
            if (!ag->targetRef) {
                ag->corridor.reset(agentRef, agentPos);
                ag->partial = false;
                ag->targetState = DT_CROWDAGENT_TARGET_NONE;
            }
        }
        // The corridor's own check of the path's first polygons, through the same memory.
        const dtPolyRef* path = ag->corridor.getPath();
        for (int i = 0; i < dtMin(ag->corridor.getPathCount(), kCheckLookahead); ++i)
            if (!valid(path[i])) {
                replan = true;
                break;
            }
        // A path that ends short of the target, near, is planned again after a while.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetReplanTime > kTargetReplanDelay &&
            ag->corridor.getPathCount() < kCheckLookahead && ag->corridor.getLastPoly() != ag->targetRef)
            replan = true;
        if (replan && ag->targetState != DT_CROWDAGENT_TARGET_NONE) {
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetReplan = true;
            ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
        }
    }
}

void CrowdStep::updateMoveRequest(dtCrowd& crowd) {
    const dtQueryFilter* filter = crowd.getFilter(0);
    dtCrowdAgent* queue[kPathRequestsPerStep];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (ag->state == DT_CROWDAGENT_STATE_INVALID || !movesByPath(ag)) continue;
        if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            // A quick search toward the goal at once; a long way goes to the queue.
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            constexpr int kMaxResult = 32;
            constexpr int kMaxIterations = 20;
            float reqPos[3];
            dtPolyRef reqPath[kMaxResult];
            int reqPathCount = 0;
            query_->initSlicedFindPath(path[0], ag->targetRef, ag->npos, ag->targetPos, filter);
            query_->updateSlicedFindPath(kMaxIterations, nullptr);
            const dtStatus status =
                ag->targetReplan
                    ? query_->finalizeSlicedFindPathPartial(path, npath, reqPath, &reqPathCount, kMaxResult)
                    : query_->finalizeSlicedFindPath(reqPath, &reqPathCount, kMaxResult);
            if (!dtStatusFailed(status) && reqPathCount > 0) {
                if (reqPath[reqPathCount - 1] != ag->targetRef) {
                    // Partial: the target is held inside the last polygon reached.
                    if (dtStatusFailed(query_->closestPointOnPoly(reqPath[reqPathCount - 1], ag->targetPos,
                                                                  reqPos, nullptr)))
                        reqPathCount = 0;
                } else {
                    dtVcopy(reqPos, ag->targetPos);
                }
            } else {
                reqPathCount = 0;
            }
            if (!reqPathCount) {
                dtVcopy(reqPos, ag->npos);
                reqPath[0] = path[0];
                reqPathCount = 1;
            }
            ag->corridor.setCorridor(reqPos, reqPath, reqPathCount);
            ag->boundary.reset();
            ag->partial = false;
            if (reqPath[reqPathCount - 1] == ag->targetRef) {
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
                ag->targetReplanTime = 0.0;
            } else {
                ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            nqueue = addToQueue(ag, queue, nqueue, kPathRequestsPerStep,
                                [](const dtCrowdAgent* a) { return a->targetReplanTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->targetPathqRef = pathQueue_.request(ag->corridor.getLastPoly(), ag->targetRef,
                                                ag->corridor.getTarget(), ag->targetPos, filter);
        if (ag->targetPathqRef != DT_PATHQ_INVALID) ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    pathQueue_.update(kIterationsPerUpdate);

    for (dtCrowdAgent* ag : active_) {
        if (!movesByPath(ag) || ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) continue;
        dtStatus status = pathQueue_.getRequestStatus(ag->targetPathqRef);
        if (dtStatusFailed(status)) {
            // Failed: tried again while the target is still somewhere.
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetState = ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            ag->targetReplanTime = 0.0;
        } else if (dtStatusSucceed(status)) {
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            float targetPos[3];
            dtVcopy(targetPos, ag->targetPos);
            dtPolyRef* res = pathResult_.data();
            bool valid = true;
            int nres = 0;
            status = pathQueue_.getPathResult(ag->targetPathqRef, res, &nres, kMaxPathResult);
            if (dtStatusFailed(status) || !nres) valid = false;
            ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
            // The plan starts where the request was made: the end of the path then.
            if (valid && path[npath - 1] != res[0]) valid = false;
            if (valid) {
                if (npath > 1) {
                    // The walked part of the old path goes in front, without going back and forth.
                    if ((npath - 1) + nres > kMaxPathResult) nres = kMaxPathResult - (npath - 1);
                    std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * size_t(nres));
                    std::memcpy(res, path, sizeof(dtPolyRef) * size_t(npath - 1));
                    nres += npath - 1;
                    for (int j = 0; j < nres; ++j)
                        if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                            std::memmove(res + (j - 1), res + (j + 1),
                                         sizeof(dtPolyRef) * size_t(nres - (j + 1)));
                            nres -= 2;
                            j -= 2;
                        }
                }
                if (res[nres - 1] != ag->targetRef) {
                    float nearest[3];
                    if (dtStatusSucceed(
                            query_->closestPointOnPoly(res[nres - 1], targetPos, nearest, nullptr)))
                        dtVcopy(targetPos, nearest);
                    else
                        valid = false;
                }
            }
            if (valid) {
                ag->corridor.setCorridor(targetPos, res, nres);
                ag->boundary.reset();
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
            } else {
                ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
            }
            ag->targetReplanTime = 0.0;
        }
    }
}

void CrowdStep::updateTopologyOptimization(dtCrowd& crowd, float dt) {
    dtCrowdAgent* queue[kTopologyOptimisationsPerStep];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || !movesByPath(ag)) continue;
        if (!(ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) continue;
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= kTopologyOptimisationTime)
            nqueue = addToQueue(ag, queue, nqueue, kTopologyOptimisationsPerStep,
                                [](const dtCrowdAgent* a) { return a->topologyOptTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        queue[i]->corridor.optimizePathTopology(query_, crowd.getFilter(0));
        queue[i]->topologyOptTime = 0;
    }
}

void CrowdStep::plan(dtCrowd& crowd, float dt) {
    const int capacity = crowd.getAgentCount();
    dtCrowdAgent* base = crowd.getEditableAgent(0);
    active_.clear();
    for (int i = 0; i < capacity; ++i)
        if (dtCrowdAgent* ag = base + i; ag->active) active_.push_back(ag);
    checkPathValidity(crowd, dt);
    updateMoveRequest(crowd);
    updateTopologyOptimization(crowd, dt);
}

void CrowdStep::move(dtCrowd& crowd, float dt) {
    dtCrowdAgent* base = crowd.getEditableAgent(0);
    const dtQueryFilter* filter = crowd.getFilter(0);

    // Corners to steer to, with a shortcut when the one after the next is in sight.
    for (dtCrowdAgent* ag : active_) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || !movesByPath(ag)) continue;
        ag->ncorners = findCorners(*ag, filter);
        // A path of one polygon has no shortcut to take: the visibility ray leaves it as it is.
        if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0 &&
            ag->corridor.getPathCount() > 1) {
            const float* target = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
            ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, query_, filter);
        }
    }

    // Steering: toward the corners, slowing at the end, pulled away from close neighbours.
    for (dtCrowdAgent* ag : active_) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState == DT_CROWDAGENT_TARGET_NONE)
            continue;
        float dvel[3] = {0, 0, 0};
        if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            dtVcopy(dvel, ag->targetPos);
            ag->desiredSpeed = dtVlen(ag->targetPos);
        } else {
            smoothSteerDirection(ag, dvel);
            const float slowDownRadius = ag->params.radius * 2;
            const float speedScale = distanceToGoal(ag, slowDownRadius) / slowDownRadius;
            ag->desiredSpeed = ag->params.maxSpeed;
            dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
        }
        if (ag->params.updateFlags & DT_CROWD_SEPARATION) {
            const float separationDist = ag->params.collisionQueryRange;
            const float invSeparationDist = 1.0f / separationDist;
            float w = 0;
            float disp[3] = {0, 0, 0};
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = base + ag->neis[j].idx;
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0;
                const float distSqr = dtVlenSqr(diff);
                if (distSqr < 0.00001f || distSqr > dtSqr(separationDist)) continue;
                const float dist = dtMathSqrtf(distSqr);
                const float weight = ag->params.separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
                dtVmad(disp, disp, diff, weight / dist);
                w += 1.0f;
            }
            if (w > 0.0001f) {
                dtVmad(dvel, dvel, disp, 1.0f / w);
                const float speedSqr = dtVlenSqr(dvel);
                const float desiredSqr = dtSqr(ag->desiredSpeed);
                if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
            }
        }
        dtVcopy(ag->dvel, dvel);
    }

    for (dtCrowdAgent* ag : active_)
        if (ag->state == DT_CROWDAGENT_STATE_WALKING) {
            dtVcopy(ag->nvel, ag->dvel);
            integrate(ag, dt);
        }

    // Overlaps between neighbours, resolved a share at a time.
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration) {
        for (dtCrowdAgent* ag : active_) {
            if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            const int idx0 = int(ag - base);
            dtVset(ag->disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = base + ag->neis[j].idx;
                const int idx1 = ag->neis[j].idx;
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                if (dist > dtSqr(ag->params.radius + nei->params.radius)) continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag->params.radius + nei->params.radius) - dist;
                if (dist < 0.0001f) {
                    // On top of each other: they part sideways, each its own way.
                    if (idx0 > idx1)
                        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else
                        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(ag->disp, ag->disp, diff, pen);
                w += 1.0f;
            }
            if (w > 0.0001f) dtVscale(ag->disp, ag->disp, 1.0f / w);
        }
        for (dtCrowdAgent* ag : active_)
            if (ag->state == DT_CROWDAGENT_STATE_WALKING) dtVadd(ag->npos, ag->npos, ag->disp);
    }

    for (dtCrowdAgent* ag : active_) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (!moveCorridor(*ag, ag->npos, filter)) dtVcopy(ag->npos, ag->corridor.getPos());
        // Without a path the corridor is only the polygon underfoot.
        if (!movesByPath(ag)) {
            ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
            ag->partial = false;
        }
    }
}

void CrowdStep::setFlatHeights(std::vector<float> heights) {
    flat_.assign(heights.size(), {});
    flatCorners_.clear();
    const dtMeshTile* tile = mesh_ ? mesh_->getTile(0) : nullptr;
    if (!tile || !tile->header) return;
    for (size_t i = 0; i < heights.size() && int(i) < tile->header->polyCount; ++i) {
        if (std::isnan(heights[i])) continue;
        const dtPoly& poly = tile->polys[i];
        flat_[i] = {heights[i], int(flatCorners_.size() / 3), int(poly.vertCount)};
        for (int v = 0; v < poly.vertCount; ++v)
            flatCorners_.insert(flatCorners_.end(), &tile->verts[poly.verts[v] * 3],
                                &tile->verts[poly.verts[v] * 3] + 3);
    }
}

int CrowdStep::findCorners(dtCrowdAgent& ag, const dtQueryFilter* filter) const {
    // With its whole path one polygon that holds both ends, the straight path is the place, then
    // the target unless the two meet; the corridor drops corners within 1 cm of the place. The
    // same corners the corridor's own search gives, without its clamping of both ends to the
    // polygon's edges.
    const dtPathCorridor& corridor = ag.corridor;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (corridor.getPathCount() == 1 && mesh_ &&
        dtStatusSucceed(mesh_->getTileAndPolyByRef(corridor.getFirstPoly(), &tile, &poly))) {
        float verts[DT_VERTS_PER_POLYGON * 3];
        for (int i = 0; i < poly->vertCount; ++i)
            dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        const float* pos = corridor.getPos();
        const float* target = corridor.getTarget();
        if (dtPointInPolygon(pos, verts, poly->vertCount) &&
            dtPointInPolygon(target, verts, poly->vertCount)) {
            float* v = ag.cornerVerts;
            unsigned char* flags = ag.cornerFlags;
            dtPolyRef* refs = ag.cornerPolys;
            int n = 1;
            dtVcopy(v, pos);
            flags[0] = DT_STRAIGHTPATH_START;
            refs[0] = corridor.getFirstPoly();
            if (dtVequal(v, target)) {
                flags[0] = DT_STRAIGHTPATH_END;
                refs[0] = 0;
            } else {
                dtVcopy(v + 3, target);
                flags[1] = DT_STRAIGHTPATH_END;
                refs[1] = 0;
                n = 2;
            }
            constexpr float kMinTargetDistance = 0.01f;
            while (n && dtVdist2DSqr(v, pos) <= dtSqr(kMinTargetDistance)) {
                --n;
                if (n) {
                    std::memmove(flags, flags + 1, sizeof(unsigned char) * size_t(n));
                    std::memmove(refs, refs + 1, sizeof(dtPolyRef) * size_t(n));
                    std::memmove(v, v + 3, sizeof(float) * 3 * size_t(n));
                }
            }
            return n;
        }
    }
    return ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                   query_, filter);
}

bool CrowdStep::staysOnFlatPolygon(const dtCrowdAgent& ag, float x, float z, float& height) const {
    const dtPolyRef ref = ag.corridor.getFirstPoly();
    if (!ref || !mesh_ || mesh_->decodePolyIdTile(ref) != 0) return false;
    const unsigned index = mesh_->decodePolyIdPoly(ref);
    if (index >= flat_.size() || flat_[index].firstCorner < 0) return false;
    // A path that comes back to this polygon would be cut short by the corridor's own move.
    const dtPolyRef* path = ag.corridor.getPath();
    for (int i = 1; i < ag.corridor.getPathCount(); ++i)
        if (path[i] == ref) return false;
    const FlatPolygon& poly = flat_[index];
    const float at[3] = {x, 0, z};
    if (!dtPointInPolygon(at, &flatCorners_[size_t(poly.firstCorner) * 3], poly.corners)) return false;
    height = poly.height;
    return true;
}

bool CrowdStep::moveCorridor(dtCrowdAgent& ag, const float* to, const dtQueryFilter* filter) {
    // Inside the flat polygon it stands on, the corridor's move lands exactly at (x, that height,
    // z) and keeps its path: put it there without the search over the mesh and the height look-up.
    // The corridor has no setter for its place, but the place is its own, not a constant.
    float height;
    if (staysOnFlatPolygon(ag, to[0], to[2], height)) {
        float* pos = const_cast<float*>(ag.corridor.getPos());
        const float x = to[0], z = to[2];
        dtVset(pos, x, height, z);
        dtVcopy(ag.npos, pos);
        return true;
    }
    if (!ag.corridor.movePosition(to, query_, filter)) return false;
    dtVcopy(ag.npos, ag.corridor.getPos());
    return true;
}

} // namespace eng
