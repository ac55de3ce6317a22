#pragma once
// A bounding volume hierarchy over axis-aligned boxes, for ray casts among thousands of colliders.
//
// Build sorts the items into tree order and returns that order; leaves then cover contiguous
// ranges of it, so the owner stores its items in that order and a leaf is a run of neighbours.
// Refit grows and shrinks the nodes to moved items without changing the tree's shape; it is much
// cheaper than Build but the tree degrades as items drift, which cost() lets the owner weigh.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Bounds.h"

namespace Engine {

class Bvh {
public:
    // Items per leaf before a split is considered.
    static constexpr uint32_t kMaxLeafItems = 4;

    // Builds over boxes (indexed by item); returns the items in tree order.
    std::vector<uint32_t> Build(std::span<const Bounds> boxes);
    // Boxes are now indexed by tree position; those at the changed positions moved (an empty box
    // for a position whose item has gone). Only their leaves and the nodes above are refitted.
    void Refit(std::span<const Bounds> boxes, std::span<const uint32_t> changedPositions);

    // Sum of the node surface areas, which the work of a cast grows with: comparing a refitted
    // tree's cost with its cost when built tells how far it has degraded.
    float cost() const { return static_cast<float>(currentCost); }
    float builtCost() const { return static_cast<float>(costAtBuild); }
    bool empty() const { return nodes.empty(); }
    size_t nodeCount() const { return nodes.size(); }

    // Visits, nearest first, every leaf whose box the ray meets within the current limit.
    // visitLeaf(first, count, limit) tests tree positions first..first+count-1 and returns the new
    // limit (the distance of the nearest hit so far, or limit unchanged to see everything).
    template <typename VisitLeaf>
    void Raycast(const glm::vec3& origin, const glm::vec3& direction, float limit, VisitLeaf&& visitLeaf) const;

private:
    struct Node {
        Bounds box;
        uint32_t start = 0;  // first tree position for a leaf, else the left child (right is next)
        uint32_t count = 0;  // items in a leaf; 0 for an inner node
    };

    void Subdivide(uint32_t nodeIndex, uint32_t first, uint32_t count, int depth, std::span<const Bounds> boxes,
                   std::span<const glm::vec3> centroids, std::vector<uint32_t>& order);
    void RefitNode(uint32_t index, std::span<const Bounds> boxes);

    static bool Enter(const Bounds& box, const glm::vec3& origin, const glm::vec3& inverse, float limit,
                      float& distance) {
        // An empty box (a leaf whose items all left) would read as infinite below.
        if (box.min.x > box.max.x) return false;
        glm::vec3 t0 = (box.min - origin) * inverse;
        glm::vec3 t1 = (box.max - origin) * inverse;
        glm::vec3 lo = glm::min(t0, t1);
        glm::vec3 hi = glm::max(t0, t1);
        float enter = std::max(std::max(lo.x, lo.y), std::max(lo.z, 0.0f));
        float exit = std::min(std::min(hi.x, hi.y), hi.z);
        distance = enter;
        return enter <= exit && enter <= limit;
    }

    std::vector<Node> nodes;
    std::vector<uint32_t> parentOf;  // by node; the root's is itself
    std::vector<uint32_t> leafOf;    // by tree position
    std::vector<uint8_t> marked;     // by node, scratch for Refit
    std::vector<uint32_t> touched;   // scratch for Refit
    double costAtBuild = 0.0;
    double currentCost = 0.0;
};

template <typename VisitLeaf>
void Bvh::Raycast(const glm::vec3& origin, const glm::vec3& direction, float limit, VisitLeaf&& visitLeaf) const {
    if (nodes.empty()) return;
    // A tiny stand-in for a zero component keeps the slab maths free of 0 * infinity.
    glm::vec3 inverse;
    for (int axis = 0; axis < 3; ++axis) {
        float d = direction[axis];
        if (std::abs(d) < 1e-20f) d = d < 0.0f ? -1e-20f : 1e-20f;
        inverse[axis] = 1.0f / d;
    }
    float distance;
    if (!Enter(nodes[0].box, origin, inverse, limit, distance)) return;

    // The build caps the depth, so the stack cannot overflow.
    struct Pending {
        uint32_t node;
        float distance;
    };
    Pending stack[96];
    int top = 0;
    stack[top++] = {0, distance};
    while (top > 0) {
        Pending pending = stack[--top];
        if (pending.distance > limit) continue;
        const Node& node = nodes[pending.node];
        if (node.count > 0) {
            limit = visitLeaf(node.start, node.count, limit);
            continue;
        }
        uint32_t nearChild = node.start;
        uint32_t farChild = node.start + 1;
        float nearDistance, farDistance;
        bool hitNear = Enter(nodes[nearChild].box, origin, inverse, limit, nearDistance);
        bool hitFar = Enter(nodes[farChild].box, origin, inverse, limit, farDistance);
        if (hitNear && hitFar && farDistance < nearDistance) {
            std::swap(nearChild, farChild);
            std::swap(nearDistance, farDistance);
        } else if (!hitNear) {
            nearChild = farChild;
            nearDistance = farDistance;
            hitNear = hitFar;
            hitFar = false;
        }
        // The nearer child goes on top so it is searched first and shortens the limit.
        if (hitFar) stack[top++] = {farChild, farDistance};
        if (hitNear) stack[top++] = {nearChild, nearDistance};
    }
}

}  // namespace Engine
