#pragma once
// The colliders of a runtime and ray casts against them.
//
// Casts go through a bounding volume hierarchy over the colliders' world bounds. It is brought up
// to date lazily, at the first cast after a change, and casts in between do no per-collider work:
// - moved colliders are refitted: their boxes and the nodes above them grow or shrink in place;
// - a collider that leaves vacates its place in the tree, and keeps it for its return (objects
//   hidden and shown again, switching between models) until the next rebuild;
// - new colliders, too many vacancies or a tree that refitting has let degrade cause a rebuild.
//
// Of colliders at the same distance, the one registered first wins, so results do not depend on
// the tree's layout.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/Service.h"
#include "engine/physics/Bvh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Runtime;
class Collider;

class PhysicsWorld : public Service {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // How often the tree was brought up to date, for tests and profiling.
    struct Stats {
        uint64_t builds = 0;
        uint64_t refits = 0;
        uint64_t shapeUpdates = 0;  // colliders whose world shape was recomputed
    };

    explicit PhysicsWorld(Runtime&) {}

    // The nearest collider on a selected layer that the ray enters within maxDistance. Colliders
    // containing the ray origin are not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      uint32_t layerMask = kDefaultRaycastLayers);
    // Every such collider, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       uint32_t layerMask = kDefaultRaycastLayers);

    // The registered colliders, in no particular order.
    const std::vector<Collider*>& colliders() const { return members; }
    const Stats& stats() const { return counters; }

private:
    friend class Collider;

    struct Slot {
        OrientedBox shape;
        Collider* collider;  // null while vacant
        uint64_t serial;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ShapeChanged(Collider& collider);
    bool HoldsSlot(const Collider& collider) const;
    void MarkChanged(uint32_t position);
    void BringUpToDate();
    void Rebuild();
    void Refit();

    std::vector<Collider*> members;
    size_t waiting = 0;  // members not yet in the tree
    uint64_t nextSerial = 1;

    Bvh tree;
    uint64_t generation = 0;  // bumped by each build, so colliders know whether their slot is current
    std::vector<Slot> slots;  // tree order
    std::vector<Bounds> slotBounds;
    std::vector<uint32_t> changedSlots;  // to refit; may repeat
    bool allChanged = false;             // the list overflowed: refit every slot
    size_t vacant = 0;
    Stats counters;
};

}  // namespace Engine
