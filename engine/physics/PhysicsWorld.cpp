/*
 * Answers ray casts from an array of slots in tree order, each holding a copy of a collider's
 * world box. Add, Remove and ShapeChanged record changes in two counts and a list of slots, and
 * both casts settle these through BringUpToDate before walking the tree. Rebuild renumbers the
 * slots and starts a new generation, while Refit overwrites the listed slots in place and may end
 * in a rebuild. Between calls a registered collider either holds a slot or is counted in waiting,
 * and Add and Remove must keep that balance.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/physics/Collider.h"

namespace Engine {

namespace {

// A refitted tree whose node areas have grown past this multiple of those at build time costs
// more per cast than a rebuild is worth.
constexpr float kRebuildGrowth = 1.6f;

}  // namespace

// The generation is compared first, because treeSlot is an index into the current slots only if
// the latest build gave it out.
bool PhysicsWorld::HoldsSlot(const Collider& collider) const {
    return generation > 0 && collider.treeGeneration == generation && slots[collider.treeSlot].collider == &collider;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world == this) return;
    collider.world = this;
    collider.memberIndex = static_cast<int>(members.size());
    // The serial outlives removal, so a collider that returns keeps its rank among hits at equal
    // distance.
    if (collider.serial == 0) collider.serial = nextSerial++;
    members.push_back(&collider);
    // Back in the place it left, if nobody rebuilt the tree meanwhile.
    if (generation > 0 && collider.treeGeneration == generation && !slots[collider.treeSlot].collider) {
        slots[collider.treeSlot].collider = &collider;
        MarkChanged(collider.treeSlot);
        --vacant;
    } else {
        ++waiting;
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world != this) return;
    if (HoldsSlot(collider)) {
        slots[collider.treeSlot].collider = nullptr;
        MarkChanged(collider.treeSlot);
        ++vacant;
    } else {
        --waiting;
    }
    // The last member fills the gap, so nothing else has to shift. If the collider is itself last
    // it is written onto itself, and the -1 below still holds.
    Collider* last = members.back();
    members[collider.memberIndex] = last;
    last->memberIndex = collider.memberIndex;
    members.pop_back();
    collider.world = nullptr;
    collider.memberIndex = -1;
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    // One still waiting gets its shape at the rebuild.
    if (HoldsSlot(collider)) MarkChanged(collider.treeSlot);
}

void PhysicsWorld::MarkChanged(uint32_t position) {
    if (allChanged) return;
    // Objects toggled many times between casts would grow the list without end.
    if (changedSlots.size() >= slots.size()) {
        // The list is as long as the slot array by now, so refitting every slot costs no more than
        // following it.
        allChanged = true;
        changedSlots.clear();
        return;
    }
    changedSlots.push_back(position);
}

void PhysicsWorld::BringUpToDate() {
    // More than a quarter vacant forces a rebuild: of 8 slots, 2 empty ones give 8 > 8 and are
    // tolerated, 3 give 12 > 8 and are not.
    if (waiting > 0 || vacant * 4 > slots.size()) {
        Rebuild();
    } else if (!changedSlots.empty() || allChanged) {
        Refit();
    }
}

void PhysicsWorld::Rebuild() {
    std::vector<Bounds> boxes(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i]->shapeStale) ++counters.shapeUpdates;
        boxes[i] = members[i]->shape().bounds;
    }
    std::vector<uint32_t> order = tree.Build(boxes);
    // Colliders that have left keep the old number, so on their return they cannot claim a
    // position that now belongs to another.
    ++generation;
    slots.resize(members.size());
    slotBounds.resize(members.size());
    for (size_t position = 0; position < order.size(); ++position) {
        Collider* collider = members[order[position]];
        collider->treeSlot = static_cast<uint32_t>(position);
        collider->treeGeneration = generation;
        slots[position] = {collider->cachedShape, collider, collider->serial};
        slotBounds[position] = boxes[order[position]];
    }
    changedSlots.clear();
    allChanged = false;
    waiting = 0;
    vacant = 0;
    ++counters.builds;
}

void PhysicsWorld::Refit() {
    if (allChanged) {
        changedSlots.resize(slots.size());
        std::iota(changedSlots.begin(), changedSlots.end(), 0u);
        allChanged = false;
    }
    for (uint32_t position : changedSlots) {
        Slot& slot = slots[position];
        if (!slot.collider) {
            slotBounds[position] = Bounds{};
            continue;
        }
        // Listed twice, or already refreshed by the collider's own Raycast: copied either way.
        if (slot.collider->shapeStale) ++counters.shapeUpdates;
        slot.shape = slot.collider->shape();
        slotBounds[position] = slot.shape.bounds;
    }
    tree.Refit(slotBounds, changedSlots);
    changedSlots.clear();
    ++counters.refits;
    // With a built cost of 100, a refitted cost of 150 is kept and one of 170 leads to a rebuild,
    // which then counts in builds as well as refits.
    if (tree.cost() > kRebuildGrowth * tree.builtCost()) Rebuild();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
    glm::vec3 direction;
    if (!UnitCastDirection(ray, maxDistance, direction)) return std::nullopt;
    BringUpToDate();

    const Slot* best = nullptr;
    OrientedBox::Entry bestEntry{};
    tree.Raycast(ray.origin, direction, maxDistance, [&](uint32_t first, uint32_t count, float limit) {
        for (uint32_t i = first; i < first + count; ++i) {
            const Slot& slot = slots[i];
            OrientedBox::Entry entry;
            if (!slot.collider || !slot.shape.Intersect(ray.origin, direction, limit, entry)) continue;
            // Intersect accepts a hit exactly at limit, so ties get this far: with the best at
            // distance 5 and serial 7, serial 9 is skipped and serial 3 may replace it.
            if (best && entry.distance == bestEntry.distance && slot.serial > best->serial) continue;
            // The layer is read from the object at cast time, so changing it needs no refit.
            if (!(layerMask & LayerBit(slot.collider->gameObject().layer))) continue;
            best = &slot;
            bestEntry = entry;
            limit = entry.distance;
        }
        return limit;
    });
    if (!best) return std::nullopt;
    return RaycastHit{best->collider, &best->collider->gameObject(), ray.origin + direction * bestEntry.distance,
                      best->shape.Normal(bestEntry), bestEntry.distance};
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    glm::vec3 direction;
    if (!UnitCastDirection(ray, maxDistance, direction)) return hits;
    BringUpToDate();

    struct Found {
        const Slot* slot;
        OrientedBox::Entry entry;
    };
    std::vector<Found> found;
    tree.Raycast(ray.origin, direction, maxDistance, [&](uint32_t first, uint32_t count, float limit) {
        for (uint32_t i = first; i < first + count; ++i) {
            const Slot& slot = slots[i];
            OrientedBox::Entry entry;
            if (!slot.collider || !slot.shape.Intersect(ray.origin, direction, limit, entry)) continue;
            if (!(layerMask & LayerBit(slot.collider->gameObject().layer))) continue;
            found.push_back({&slot, entry});
        }
        // The limit goes back unchanged: unlike in Raycast, a hit must not hide those behind it.
        return limit;
    });
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.entry.distance != b.entry.distance) return a.entry.distance < b.entry.distance;
        return a.slot->serial < b.slot->serial;
    });
    hits.reserve(found.size());
    for (const Found& f : found) {
        hits.push_back({f.slot->collider, &f.slot->collider->gameObject(), ray.origin + direction * f.entry.distance,
                        f.slot->shape.Normal(f.entry), f.entry.distance});
    }
    return hits;
}

}  // namespace Engine
