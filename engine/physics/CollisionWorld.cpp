#include "engine/physics/CollisionWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {

using physics_detail::Aabb;
using physics_detail::Footprint;
using physics_detail::P2;

namespace {

// Broadphase bounds are grown a little so that rounding never drops a pair that touches.
constexpr float kBoundsMargin = 1e-3f;
// Grid cell edge as a multiple of the median body width.
constexpr float kCellPerWidth = 2.0f;
// Standing characters block a little inside their reach (see gatherObstacles).
constexpr float kStandingGap = 0.002f;
// Bodies covering more cells than this (level-wide areas, long walls) skip the grid.
constexpr int64_t kMaxCellsPerBody = 64;

uint64_t pairKey(BodyId a, BodyId b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

PairEvent eventOf(PairEvent::Kind kind, uint64_t key) {
    return {kind, BodyId(key >> 32), BodyId(key & 0xffffffffu)};
}

bool boundsOverlap(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

float dot(P2 a, P2 b) {
    return a.x * b.x + a.z * b.z;
}
float sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

// Signed ground distance from point p to the rounded rectangle `o` (negative inside), with the
// outward normal at the nearest surface point.
float signedDistance(const Footprint& o, P2 p, P2& normal) {
    const P2 l = o.toLocal(p.x - o.x, p.z - o.z);
    const float qx = std::fabs(l.x) - o.hx, qz = std::fabs(l.z) - o.hz;
    P2 n;
    float d;
    if (qx > 0 || qz > 0) {
        const float ox = std::max(qx, 0.0f), oz = std::max(qz, 0.0f);
        const float len = std::sqrt(ox * ox + oz * oz);
        n = {sign(l.x) * ox / len, sign(l.z) * oz / len};
        d = len - o.radius;
    } else if (qx >= qz) {
        n = {sign(l.x), 0};
        d = qx - o.radius;
    } else {
        n = {0, sign(l.z)};
        d = qz - o.radius;
    }
    normal = o.toWorld(n);
    return d;
}

// Earliest time in [0, maxT] at which point p moving along unit `dir` meets the rounded
// rectangle `o` while heading into it.
bool castPoint(const Footprint& o, P2 p, P2 dir, float maxT, float& tHit, P2& normal) {
    P2 n;
    if (signedDistance(o, p, n) <= 0) {
        // Already on or inside the surface: only moving inward is blocked.
        if (dot(dir, n) >= 0) return false;
        tHit = 0;
        normal = n;
        return true;
    }
    const P2 lp = o.toLocal(p.x - o.x, p.z - o.z);
    const P2 ld = o.toLocal(dir.x, dir.z);
    const float pos[2] = {lp.x, lp.z}, vel[2] = {ld.x, ld.z};
    const float ext[2] = {o.hx + o.radius, o.hz + o.radius};
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = 0;
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(vel[a]) < 1e-12f) {
            if (std::fabs(pos[a]) > ext[a]) return false;
            continue;
        }
        float t1 = (-ext[a] - pos[a]) / vel[a], t2 = (ext[a] - pos[a]) / vel[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = a;
        }
        tExit = std::min(tExit, t2);
    }
    if (tEnter > tExit || tExit < 0 || tEnter > maxT) return false;
    tEnter = std::max(tEnter, 0.0f);
    const P2 q{lp.x + ld.x * tEnter, lp.z + ld.z * tEnter};
    P2 ln;
    if (o.radius > 0 && std::fabs(q.x) > o.hx && std::fabs(q.z) > o.hz) {
        // Entered the grown box beside a corner: the rounded corner decides.
        const P2 m{lp.x - sign(q.x) * o.hx, lp.z - sign(q.z) * o.hz};
        const float b = dot(m, ld), c = dot(m, m) - o.radius * o.radius;
        const float disc = b * b - c;
        if (b >= 0 || disc < 0) return false;
        tEnter = std::max(0.0f, -b - std::sqrt(disc));
        if (tEnter > maxT) return false;
        ln = {(m.x + ld.x * tEnter) / o.radius, (m.z + ld.z * tEnter) / o.radius};
    } else if (enterAxis == 0) {
        ln = {-sign(ld.x), 0};
    } else {
        ln = {0, -sign(ld.z)};
    }
    tHit = tEnter;
    normal = o.toWorld(ln);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Bodies

CollisionWorld::Body* CollisionWorld::find(BodyId id) {
    Body* body = nullptr;
    // Until something is removed, ids and places line up.
    if (!bodies_.empty() && id >= bodies_.front().id) {
        const size_t guess = id - bodies_.front().id;
        if (guess < bodies_.size() && bodies_[guess].id == id) body = &bodies_[guess];
    }
    if (!body) {
        auto it = std::lower_bound(bodies_.begin(), bodies_.end(), id,
                                   [](const Body& b, BodyId v) { return b.id < v; });
        if (it != bodies_.end() && it->id == id) body = &*it;
    }
    return body && !body->removed ? body : nullptr;
}

const CollisionWorld::Body* CollisionWorld::find(BodyId id) const {
    return const_cast<CollisionWorld*>(this)->find(id);
}

void CollisionWorld::refresh(Body& body) {
    body.footprint = physics_detail::footprintOf(body.shape);
    body.bounds = physics_detail::boundsOf(body.footprint, kBoundsMargin);
}

BodyId CollisionWorld::add(const BodyDef& def) {
    Body body;
    body.id = nextId_++;
    body.shape = def.shape;
    body.isTrigger = def.isTrigger;
    body.enabled = def.enabled;
    body.userData = def.userData;
    body.layer = def.layer & 63;
    body.listens = def.listens;
    refresh(body);
    bodies_.push_back(body); // ids only grow, so the vector stays sorted
    return body.id;
}

void CollisionWorld::endPairsOf(BodyId id) {
    ended_.push_back(id);
}

void CollisionWorld::dropEndedPairs() {
    if (ended_.empty()) return;
    std::sort(ended_.begin(), ended_.end());
    auto ended = [this](BodyId id) { return std::binary_search(ended_.begin(), ended_.end(), id); };
    std::erase_if(pairs_, [&](uint64_t key) { return ended(BodyId(key >> 32)) || ended(BodyId(key)); });
    ended_.clear();
}

void CollisionWorld::dropRemovedBodies() {
    if (removedCount_ == 0) return;
    std::erase_if(bodies_, [](const Body& b) { return b.removed; });
    removedCount_ = 0;
}

void CollisionWorld::remove(BodyId id) {
    Body* body = find(id);
    if (!body) return;
    // Marked now, dropped at the next step: removing many bodies stays linear.
    body->removed = true;
    body->enabled = false;
    ++removedCount_;
    endPairsOf(id);
}

void CollisionWorld::clear() {
    bodies_.clear();
    pairs_.clear();
    ended_.clear();
    removedCount_ = 0;
}

bool CollisionWorld::contains(BodyId id) const {
    return find(id) != nullptr;
}

void CollisionWorld::setShape(BodyId id, const Shape& shape) {
    if (Body* body = find(id)) {
        body->shape = shape;
        refresh(*body);
    }
}

const Shape* CollisionWorld::shape(BodyId id) const {
    const Body* body = find(id);
    return body ? &body->shape : nullptr;
}

void CollisionWorld::setEnabled(BodyId id, bool enabled) {
    Body* body = find(id);
    if (!body || body->enabled == enabled) return;
    body->enabled = enabled;
    if (!enabled) endPairsOf(id);
}

void CollisionWorld::setLayers(BodyId id, uint8_t layer, uint64_t listens) {
    if (Body* body = find(id)) {
        body->layer = layer & 63;
        body->listens = listens;
    }
}

bool CollisionWorld::isEnabled(BodyId id) const {
    const Body* body = find(id);
    return body && body->enabled;
}

bool CollisionWorld::isTrigger(BodyId id) const {
    const Body* body = find(id);
    return body && body->isTrigger;
}

uint64_t CollisionWorld::userData(BodyId id) const {
    const Body* body = find(id);
    return body ? body->userData : 0;
}

// ---------------------------------------------------------------------------------------------
// Trigger pass

void CollisionWorld::findOverlappingPairs() {
    current_.clear();
    // Cells sized after the typical body, so that most bodies cover one to four cells and few
    // share one; the median ignores the few level-wide areas.
    widths_.clear();
    for (const Body& b : bodies_)
        if (b.enabled)
            widths_.push_back(std::max(b.bounds.max.x - b.bounds.min.x, b.bounds.max.z - b.bounds.min.z));
    if (widths_.size() < 2) return;
    const auto median = widths_.begin() + widths_.size() / 2;
    std::nth_element(widths_.begin(), median, widths_.end());
    const float inverseCell = 1.0f / std::max(*median * kCellPerWidth, 1e-3f);
    auto cellOf = [inverseCell](float v) {
        // Truncation then a step down is floor without a library call.
        const float scaled = std::clamp(v * inverseCell, -1e9f, 1e9f);
        const int32_t t = int32_t(scaled);
        return float(t) > scaled ? t - 1 : t;
    };

    // Table about as long as the entry count will be (most bodies cover a few cells).
    size_t tableSize = 64;
    while (tableSize < 3 * widths_.size())
        tableSize *= 2;
    const uint32_t mask = uint32_t(tableSize - 1);
    auto bucketOf = [mask](int32_t cx, int32_t cz, uint8_t layer) {
        return ((uint32_t(cx) * 73856093u) ^ (uint32_t(cz) * 19349663u) ^ (uint32_t(layer) * 83492791u)) &
               mask;
    };

    // The grid is kept per layer, and holds only the layers some other layer must look into:
    // of two layers that meet, the smaller goes into the grid and the larger looks into it, so
    // a crowd that only listens to the heroine is not put in the grid at all, and bodies
    // bunched in one cell that ignore one another cost nothing.
    ranges_.resize(bodies_.size());
    large_.clear();
    uint32_t count[64] = {};
    uint64_t layerListens[64] = {};
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        const Body& b = bodies_[i];
        if (!b.enabled) continue;
        CellRange& r = ranges_[i];
        r = {cellOf(b.bounds.min.x), cellOf(b.bounds.min.z), cellOf(b.bounds.max.x), cellOf(b.bounds.max.z)};
        r.large = (int64_t(r.x1) - r.x0 + 1) * (int64_t(r.z1) - r.z0 + 1) > kMaxCellsPerBody;
        if (r.large) {
            large_.push_back(i);
            continue;
        }
        ++count[b.layer];
        layerListens[b.layer] |= b.listens;
    }
    uint64_t looksInto[64] = {};
    uint64_t gridded = 0;
    for (uint32_t a = 0; a < 64; ++a) {
        if (!count[a]) continue;
        for (uint32_t b = a; b < 64; ++b) {
            if (!count[b] || !((layerListens[a] >> b) & 1 || (layerListens[b] >> a) & 1)) continue;
            const uint32_t into = count[a] >= count[b] ? b : a, from = into == b ? a : b;
            looksInto[from] |= uint64_t(1) << into;
            gridded |= uint64_t(1) << into;
        }
    }
    entries_.clear();
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        const Body& b = bodies_[i];
        if (!b.enabled || ranges_[i].large || !(gridded & b.layerBit())) continue;
        const CellRange& r = ranges_[i];
        for (int32_t cz = r.z0; cz <= r.z1; ++cz)
            for (int32_t cx = r.x0; cx <= r.x1; ++cx)
                entries_.push_back({cx, cz, i, bucketOf(cx, cz, b.layer), b.layer});
    }

    // Counting sort of the entries by hash bucket.
    bucketStart_.assign(tableSize + 1, 0);
    for (const GridEntry& e : entries_)
        ++bucketStart_[e.bucket + 1];
    for (size_t k = 1; k <= tableSize; ++k)
        bucketStart_[k] += bucketStart_[k - 1];
    buckets_.resize(entries_.size());
    fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (const GridEntry& e : entries_)
        buckets_[fill_[e.bucket]++] = e;

    auto test = [this](uint32_t i, uint32_t j) {
        const Body& a = bodies_[i];
        const Body& b = bodies_[j];
        if (!a.isTrigger && !b.isTrigger) return; // solids meeting solids report nothing
        if (!listened(a, b)) return;
        if (boundsOverlap(a.bounds, b.bounds) && physics_detail::overlaps(a.footprint, b.footprint))
            current_.push_back(pairKey(a.id, b.id));
    };
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        const Body& a = bodies_[i];
        if (!a.enabled || ranges_[i].large) continue;
        const uint64_t wanted = looksInto[a.layer];
        if (!wanted) continue;
        const CellRange& ra = ranges_[i];
        for (int32_t cz = ra.z0; cz <= ra.z1; ++cz)
            for (int32_t cx = ra.x0; cx <= ra.x1; ++cx)
                for (uint64_t layers = wanted; layers; layers &= layers - 1) {
                    const uint8_t layer = uint8_t(std::countr_zero(layers));
                    const uint32_t bucket = bucketOf(cx, cz, layer);
                    for (uint32_t k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) {
                        const GridEntry& f = buckets_[k];
                        if (f.index == i || f.cx != cx || f.cz != cz || f.layer != layer) continue;
                        // Within one layer both look: the first of the two reports the pair.
                        if (layer == a.layer && f.index < i) continue;
                        // Only the first cell two bodies share reports them.
                        const CellRange& rb = ranges_[f.index];
                        if (cx != std::max(ra.x0, rb.x0) || cz != std::max(ra.z0, rb.z0)) continue;
                        test(i, f.index);
                    }
                }
    }
    for (const uint32_t i : large_) {
        for (uint32_t j = 0; j < bodies_.size(); ++j) {
            if (j == i || !bodies_[j].enabled || (ranges_[j].large && j < i)) continue;
            if (!listened(bodies_[i], bodies_[j])) continue;
            test(i, j);
        }
    }
    std::sort(current_.begin(), current_.end());
}

void CollisionWorld::step(std::vector<PairEvent>& out) {
    dropEndedPairs();
    dropRemovedBodies();
    findOverlappingPairs();
    out.clear();
    // A pair that no side listens to any more (its layers changed) ends silently.
    auto stillListened = [this](uint64_t key) {
        const Body* a = find(BodyId(key >> 32));
        const Body* b = find(BodyId(key));
        return a && b && listened(*a, *b);
    };
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i] < current_[j])) {
            if (stillListened(pairs_[i])) out.push_back(eventOf(PairEvent::Kind::Leave, pairs_[i]));
            ++i;
        } else if (i == pairs_.size() || current_[j] < pairs_[i]) {
            out.push_back(eventOf(PairEvent::Kind::Enter, current_[j++]));
        } else {
            out.push_back(eventOf(PairEvent::Kind::Stay, current_[j++]));
            ++i;
        }
    }
    pairs_.swap(current_);
}

// ---------------------------------------------------------------------------------------------
// Queries

void CollisionWorld::overlapShape(const Shape& shape, std::vector<BodyId>& out) const {
    out.clear();
    const Footprint f = physics_detail::footprintOf(shape);
    const Aabb bounds = physics_detail::boundsOf(f, kBoundsMargin);
    for (const Body& b : bodies_) {
        if (b.enabled && boundsOverlap(bounds, b.bounds) && physics_detail::overlaps(f, b.footprint))
            out.push_back(b.id);
    }
}

void CollisionWorld::overlapSphere(Vec3 center, float radius, std::vector<BodyId>& out) const {
    overlapShape(Sphere{center, radius}, out);
}

// ---------------------------------------------------------------------------------------------
// Character motion
//
// A vertical capsule moving sideways keeps its vertical interval, so against each solid the
// problem is flat: the capsule's axis is a point on the ground that must stay out of the solid's
// ground shape grown by the reach left over after the vertical gap.

void CollisionWorld::gatherObstacles(const Capsule& capsule, P2 from, P2 to, BodyId ignore, float margin,
                                     const std::vector<Disc>* standing) {
    obstacles_.clear();
    const Footprint self = physics_detail::footprintOf(capsule);
    const float grow = capsule.radius + margin;
    const Aabb region{
        {std::min(from.x, to.x) - grow, self.y0 - capsule.radius, std::min(from.z, to.z) - grow},
        {std::max(from.x, to.x) + grow, self.y1 + capsule.radius, std::max(from.z, to.z) + grow}};
    for (const Body& b : bodies_) {
        if (!b.enabled || b.isTrigger || b.id == ignore || !boundsOverlap(region, b.bounds)) continue;
        const float reach = capsule.radius + b.footprint.radius;
        const float gap = physics_detail::verticalGap(self, b.footprint);
        // Resting exactly on top of (or under) a solid never blocks a sideways move.
        if (gap >= reach) continue;
        Footprint o = b.footprint;
        o.radius = std::sqrt(reach * reach - gap * gap);
        obstacles_.push_back(o);
    }
    solidObstacles_ = obstacles_.size();
    if (!standing) return;
    for (const Disc& d : *standing) {
        // A hair smaller than the bodies' reach: two characters touching are free to part or
        // to walk round each other.
        const float reach = capsule.radius + d.radius - kStandingGap;
        if (reach <= 0 || d.x < region.min.x - reach || d.x > region.max.x + reach ||
            d.z < region.min.z - reach || d.z > region.max.z + reach)
            continue;
        Footprint o;
        o.x = d.x;
        o.z = d.z;
        o.y0 = self.y0;
        o.y1 = self.y1;
        o.radius = reach;
        obstacles_.push_back(o);
    }
}

Vec3 CollisionWorld::slideMove(const Capsule& capsule, Vec3 desiredDelta, BodyId ignore,
                               const SlideOptions& options) {
    const float skin = options.skin;
    const P2 start{capsule.center.x, capsule.center.z};
    const P2 delta{desiredDelta.x, desiredDelta.z};
    const float margin = 2 * skin + kBoundsMargin;
    gatherObstacles(capsule, start, {start.x + delta.x, start.z + delta.z}, ignore, margin, options.standing);

    // A position counts as free with some room to spare, so that rounding between this flat
    // view and the exact overlap test never disagrees.
    auto isFree = [&](P2 p) {
        P2 n;
        for (const Footprint& o : obstacles_)
            if (signedDistance(o, p, n) <= 0.25f * skin) return false;
        return true;
    };

    // Pushed out of whatever it starts in (a barrier that closed on it), deepest first.
    P2 pos = start;
    for (int pass = 0; pass < 2 * options.maxIterations; ++pass) {
        float deepest = 0.25f * skin;
        P2 pushNormal;
        bool inside = false;
        for (size_t k = 0; k < solidObstacles_; ++k) {
            const Footprint& o = obstacles_[k];
            P2 n;
            const float d = signedDistance(o, pos, n);
            if (d <= deepest) {
                deepest = d;
                pushNormal = n;
                inside = true;
            }
        }
        if (!inside) break;
        const float push = skin - deepest;
        pos = {pos.x + pushNormal.x * push, pos.z + pushNormal.z * push};
    }
    if (pos.x != start.x || pos.z != start.z)
        gatherObstacles(capsule, start, {pos.x + delta.x, pos.z + delta.z}, ignore,
                        margin + std::fabs(pos.x - start.x) + std::fabs(pos.z - start.z), options.standing);

    P2 remaining = delta;
    P2 lastNormal;
    bool touchedBefore = false;
    for (int iter = 0; iter < options.maxIterations; ++iter) {
        const float length = std::sqrt(dot(remaining, remaining));
        if (length <= 1e-7f) break;
        const P2 dir{remaining.x / length, remaining.z / length};
        float tFirst = length;
        P2 normal;
        bool hit = false;
        for (const Footprint& o : obstacles_) {
            float t;
            P2 n;
            if (castPoint(o, pos, dir, tFirst, t, n) && (!hit || t < tFirst)) {
                tFirst = t;
                normal = n;
                hit = true;
            }
        }
        if (!hit) {
            const P2 end{pos.x + remaining.x, pos.z + remaining.z};
            if (isFree(end)) pos = end;
            break;
        }
        // Stop a skin away from the surface, measured along its normal so that a grazing
        // contact keeps its gap too; fall back to stopping short along the path.
        const P2 contact{pos.x + dir.x * tFirst, pos.z + dir.z * tFirst};
        P2 next{contact.x + normal.x * skin, contact.z + normal.z * skin};
        if (!isFree(next)) {
            const float back = std::max(0.0f, tFirst - skin);
            next = {pos.x + dir.x * back, pos.z + dir.z * back};
            if (!isFree(next)) next = pos;
        }
        pos = next;

        // Slide: keep the part of the rest of the move that runs along the surface.
        P2 rest{dir.x * (length - tFirst), dir.z * (length - tFirst)};
        const float into = dot(rest, normal);
        rest = {rest.x - normal.x * into, rest.z - normal.z * into};
        // On the ground two surfaces met at an angle leave no direction to slide: a corner.
        const float restLength = std::sqrt(dot(rest, rest));
        if (touchedBefore && dot(rest, lastNormal) < -1e-5f * restLength) break;
        if (dot(rest, delta) <= 0) break;
        remaining = rest;
        lastNormal = normal;
        touchedBefore = true;
    }
    return {pos.x - start.x, 0, pos.z - start.z};
}

Vec3 CollisionWorld::slideMove(BodyId id, Vec3 desiredDelta, const SlideOptions& options) {
    const Body* body = find(id);
    if (!body) return {};
    Capsule capsule;
    if (const auto* c = std::get_if<Capsule>(&body->shape)) {
        capsule = *c;
    } else if (const auto* s = std::get_if<Sphere>(&body->shape)) {
        capsule = {s->center, s->radius, 2 * s->radius};
    } else {
        return {};
    }
    const Vec3 moved = slideMove(capsule, desiredDelta, id, options);
    Body* mover = find(id);
    mover->shape = withCenter(mover->shape, centerOf(mover->shape) + moved);
    refresh(*mover);
    return moved;
}

} // namespace eng
