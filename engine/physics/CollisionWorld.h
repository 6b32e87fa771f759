#pragma once
// Bodies with shapes, the trigger pass (enter / stay / leave) and character motion against
// solid shapes. Deterministic: results never depend on memory layout or hashing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Footprint.h"
#include "engine/physics/Shapes.h"

namespace eng {

/// Handle of a body. Ids count up from 1 and are never reused, so ordering by id is ordering
/// by insertion.
using BodyId = uint32_t;
/// Names no body.
constexpr BodyId kNoBody = 0;

/// What a body is when it is added.
struct BodyDef {
    Shape shape;
    /// A trigger reports overlaps and never blocks. A body that is not a trigger is solid.
    bool isTrigger = false;
    /// A disabled body takes part in nothing.
    bool enabled = true;
    /// Free for the owner, e.g. to find its collider again from an event.
    uint64_t userData = 0;
    /// The body's layer, one of 64 (an index, not a mask).
    uint8_t layer = 0;
    /// The layers whose bodies this body wants events about. Two bodies are tested only when
    /// one of them listens to the other's layer, so a crowd that only listens to the heroine
    /// never pays for its own members bunched together.
    uint64_t listens = ~uint64_t(0);
};

/// One change or continuation of an overlap. Reported once per pair, with a < b.
struct PairEvent {
    enum class Kind : uint8_t { Enter, Stay, Leave };
    Kind kind = Kind::Enter;
    BodyId a = kNoBody;
    BodyId b = kNoBody;
    bool operator==(const PairEvent&) const = default;
};

/// A character standing on the ground, as a disc the moving capsule must not enter: solid from
/// the ground up whatever the heights.
struct Disc {
    float x = 0, z = 0, radius = 0;
};

/// Tuning of CollisionWorld::slideMove.
struct SlideOptions {
    /// Collide-and-slide rounds per move.
    int maxIterations = 4;
    /// Gap kept between the capsule and what it slides along, in metres.
    float skin = 0.001f;
    /// Characters to slide around as well. They only stop the move: one the capsule already
    /// overlaps never pushes it out, and touching one leaves it free to move along or away.
    const std::vector<Disc>* standing = nullptr;
};

/// Owns the bodies. Not thread-safe; one world per scene.
class CollisionWorld {
  public:
    /// Adds a body and returns its id.
    BodyId add(const BodyDef& def);
    /// Removes a body. Its pairs end silently: no leave event. Unknown ids are ignored.
    void remove(BodyId id);
    /// Removes every body, silently.
    void clear();
    /// True while the body exists.
    bool contains(BodyId id) const;
    /// Number of bodies, enabled or not.
    size_t size() const { return bodies_.size() - removedCount_; }

    /// Moves or reshapes a body; takes effect at the next step or query.
    void setShape(BodyId id, const Shape& shape);
    /// The body's shape, or null for an unknown id.
    const Shape* shape(BodyId id) const;
    /// Disabling ends the body's pairs silently, as removal does; enabling again starts fresh
    /// (an overlap then reports enter).
    void setEnabled(BodyId id, bool enabled);
    /// False for disabled or unknown bodies.
    bool isEnabled(BodyId id) const;
    /// Changes what the body is and listens to. Pairs that no side listens to any more end
    /// silently; pairs that begin to matter report enter on their next overlapping step.
    void setLayers(BodyId id, uint8_t layer, uint64_t listens);
    /// False for solid or unknown bodies.
    bool isTrigger(BodyId id) const;
    /// The owner's value given at add, or 0 for an unknown id.
    uint64_t userData(BodyId id) const;

    /// The trigger pass. Replaces `out` with this step's events: every overlapping pair of
    /// enabled bodies with at least one trigger gives Enter on its first overlapping step, Stay
    /// on every later one and Leave on the first step without overlap. One event per pair, with
    /// a < b, sorted by (a, b). Reuse `out` between steps: once warmed up nothing allocates.
    /// The events are a snapshot: a dispatcher that removes or disables bodies should skip
    /// later events whose bodies are gone (see contains / isEnabled).
    void step(std::vector<PairEvent>& out);

    /// Moves the body's capsule by the ground part of `desiredDelta` (Y is ignored), sliding
    /// along enabled solid bodies other than itself, and returns the displacement made. A
    /// sphere body moves as a capsule of its own size; a box body or an unknown id does not move.
    /// Updates the body's shape.
    Vec3 slideMove(BodyId id, Vec3 desiredDelta, const SlideOptions& options = {});
    /// The same for a free capsule, ignoring body `ignore`. Returns the displacement; a capsule
    /// that starts inside solids is pushed out first, and the end is never inside a solid.
    Vec3 slideMove(const Capsule& capsule, Vec3 desiredDelta, BodyId ignore = kNoBody,
                   const SlideOptions& options = {});

    /// Replaces `out` with the ids of enabled bodies (triggers and solids) that overlap the
    /// sphere, in id order.
    void overlapSphere(Vec3 center, float radius, std::vector<BodyId>& out) const;
    /// The same for any shape.
    void overlapShape(const Shape& shape, std::vector<BodyId>& out) const;

  private:
    struct Body {
        BodyId id = kNoBody;
        Shape shape;
        physics_detail::Footprint footprint;
        physics_detail::Aabb bounds;
        bool isTrigger = false;
        bool enabled = true;
        bool removed = false; // dropped from bodies_ at the next step
        uint8_t layer = 0;
        uint64_t listens = ~uint64_t(0);
        uint64_t userData = 0;
        uint64_t layerBit() const { return uint64_t(1) << layer; }
    };
    static bool listened(const Body& a, const Body& b) {
        return (a.listens & b.layerBit()) || (b.listens & a.layerBit());
    }
    // Broadphase: a hashed uniform grid rebuilt every step. Hash collisions only cost time; the
    // pairs found are sorted before use, so results never depend on the hashing.
    struct CellRange {
        int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        bool large = false; // too many cells: tested against every body instead
    };
    struct GridEntry {
        int32_t cx, cz;
        uint32_t index;  // into bodies_
        uint32_t bucket; // hash of the cell and layer
        uint8_t layer;
    };
    Body* find(BodyId id);
    const Body* find(BodyId id) const;
    void endPairsOf(BodyId id);
    void dropEndedPairs();
    void dropRemovedBodies();
    void refresh(Body& body);
    void findOverlappingPairs();
    void gatherObstacles(const Capsule& capsule, physics_detail::P2 from, physics_detail::P2 to,
                         BodyId ignore, float margin, const std::vector<Disc>* standing);

    std::vector<Body> bodies_; // sorted by id
    BodyId nextId_ = 1;
    std::vector<uint64_t> pairs_; // overlapping pairs of the last step, sorted keys
    // Bodies removed or disabled since the last step: their pairs end there, in one pass, so
    // that removing k bodies costs k, not k times the pairs.
    std::vector<BodyId> ended_;
    size_t removedCount_ = 0;
    std::vector<uint64_t> current_;
    std::vector<CellRange> ranges_; // per body, this step
    std::vector<GridEntry> entries_;
    std::vector<GridEntry> buckets_; // entries_ grouped by hash bucket
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> large_;
    std::vector<uint32_t> fill_;
    std::vector<float> widths_;
    // Solids near a moving capsule, each as a rounded rectangle on the ground that the
    // capsule's axis must stay out of.
    std::vector<physics_detail::Footprint> obstacles_;
    size_t solidObstacles_ = 0; // the first of obstacles_; standing characters follow
};

} // namespace eng
