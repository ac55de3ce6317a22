/*
 * Builds a tree of bounding boxes by recursive splitting, then refits those boxes in place as
 * items move. Build starts from a list of item indices, and Subdivide partitions it until each
 * range is small enough or cheap enough to be a leaf. Refit needs its boxes rearranged into the
 * order Build returned, since leaves address positions in that order and not item numbers. Both
 * maintain the sum of half areas that the two cost readings report.
 */
#include "engine/physics/Bvh.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numeric>

namespace Engine {

namespace {

constexpr int kBins = 12;
// Below this depth splits are chosen by area; deeper ones halve the range, which bounds the depth
// (and the traversal stack) even for items piled on one spot.
constexpr int kAreaSplitDepth = 40;
// The work of visiting a node relative to testing one item.
constexpr float kTraversalCost = 1.0f;

// Maps a centroid to a bin from 0 to 11. With low 0 and a spread of 6 the scale is 2, so 3 falls
// in bin 6, while the topmost centroid 6 gives 12 and is held in bin 11.
int BinOf(float centroid, float low, float scale) {
    float f = (centroid - low) * scale;
    // Written so that NaN lands in bin 0.
    if (!(f > 0.0f)) return 0;
    return f < static_cast<float>(kBins) ? static_cast<int>(f) : kBins - 1;
}

}  // namespace

std::vector<uint32_t> Bvh::Build(std::span<const Bounds> boxes) {
    nodes.clear();
    std::vector<uint32_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0u);
    costAtBuild = currentCost = 0.0;
    if (boxes.empty()) return order;

    std::vector<glm::vec3> centroids(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) centroids[i] = boxes[i].center();
    // Every split leaves both sides non-empty, so n items need at most 2n - 1 nodes and the vector
    // does not reallocate during the recursion.
    nodes.reserve(2 * boxes.size());
    nodes.emplace_back();
    Subdivide(0, 0, static_cast<uint32_t>(boxes.size()), 0, boxes, centroids, order);

    parentOf.assign(nodes.size(), 0);
    leafOf.assign(boxes.size(), 0);
    marked.assign(nodes.size(), 0);
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        costAtBuild += node.box.HalfArea();
        if (node.count > 0) {
            for (uint32_t j = node.start; j < node.start + node.count; ++j) leafOf[j] = i;
        } else {
            parentOf[node.start] = parentOf[node.start + 1] = i;
        }
    }
    currentCost = costAtBuild;
    return order;
}

// Reorders items only inside its own range, so a range that has become a leaf keeps its place in
// the final order.
void Bvh::Subdivide(uint32_t nodeIndex, uint32_t first, uint32_t count, int depth, std::span<const Bounds> boxes,
                    std::span<const glm::vec3> centroids, std::vector<uint32_t>& order) {
    Bounds box;
    Bounds centroidBox;
    for (uint32_t i = first; i < first + count; ++i) {
        box.Encapsulate(boxes[order[i]]);
        centroidBox.Encapsulate(centroids[order[i]]);
    }
    nodes[nodeIndex].box = box;
    auto makeLeaf = [&] {
        nodes[nodeIndex].start = first;
        nodes[nodeIndex].count = count;
    };
    if (count <= 1) return makeLeaf();

    glm::vec3 spread = centroidBox.size();
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    uint32_t* begin = order.data() + first;
    uint32_t* end = begin + count;
    uint32_t* middle = nullptr;

    if (depth < kAreaSplitDepth && spread[axis] > 0.0f) {
        struct Bin {
            Bounds box;
            uint32_t count = 0;
        };
        std::array<Bin, kBins> bins{};
        float low = centroidBox.min[axis];
        float scale = static_cast<float>(kBins) / spread[axis];
        for (uint32_t* it = begin; it != end; ++it) {
            Bin& bin = bins[BinOf(centroids[*it][axis], low, scale)];
            bin.box.Encapsulate(boxes[*it]);
            ++bin.count;
        }
        // Sweep from the right for the cost of each right side, then from the left.
        std::array<float, kBins> rightCost{};
        Bounds right;
        uint32_t rightCount = 0;
        for (int i = kBins - 1; i > 0; --i) {
            right.Encapsulate(bins[i].box);
            rightCount += bins[i].count;
            rightCost[i] = rightCount ? right.HalfArea() * static_cast<float>(rightCount) : 0.0f;
        }
        Bounds left;
        uint32_t leftCount = 0;
        float bestCost = std::numeric_limits<float>::infinity();
        int bestSplit = -1;  // first bin of the right side
        for (int i = 1; i < kBins; ++i) {
            left.Encapsulate(bins[i - 1].box);
            leftCount += bins[i - 1].count;
            // A split with everything on one side would not shrink the range.
            if (leftCount == 0 || leftCount == count) continue;
            float cost = left.HalfArea() * static_cast<float>(leftCount) + rightCost[i];
            if (cost < bestCost) {
                bestCost = cost;
                bestSplit = i;
            }
        }
        float area = box.HalfArea();
        float leafCost = area * static_cast<float>(count);
        float splitCost = kTraversalCost * area + bestCost;
        // Up to four items may stay together: 4 items in an area of 10 cost 40 as a leaf, so the
        // children must cost less than 30 for a split to win. Larger ranges are split regardless.
        if (count <= kMaxLeafItems && (bestSplit < 0 || leafCost <= splitCost)) return makeLeaf();
        if (bestSplit >= 0) {
            // The same bin function as in the counting pass, so the two sides match the ones that
            // were costed.
            middle = std::partition(
                begin, end, [&](uint32_t item) { return BinOf(centroids[item][axis], low, scale) < bestSplit; });
        }
    } else if (count <= kMaxLeafItems) {
        return makeLeaf();
    }
    // Without a usable split, halve by count around the median centroid: 5 items become 2 and 3.
    // This makes progress even when all centroids coincide.
    if (middle == nullptr || middle == begin || middle == end) {
        middle = begin + count / 2;
        std::nth_element(begin, middle, end,
                         [&](uint32_t a, uint32_t b) { return centroids[a][axis] < centroids[b][axis]; });
    }

    uint32_t leftCount = static_cast<uint32_t>(middle - begin);
    uint32_t leftChild = static_cast<uint32_t>(nodes.size());
    // Both children are appended before recursing, which keeps the right one at start + 1 and
    // gives children higher indices than their parent, as Refit relies on.
    nodes.emplace_back();
    nodes.emplace_back();
    nodes[nodeIndex].start = leftChild;
    nodes[nodeIndex].count = 0;
    Subdivide(leftChild, first, leftCount, depth + 1, boxes, centroids, order);
    Subdivide(leftChild + 1, first + leftCount, count - leftCount, depth + 1, boxes, centroids, order);
}

void Bvh::RefitNode(uint32_t index, std::span<const Bounds> boxes) {
    Node& node = nodes[index];
    Bounds box;
    if (node.count > 0) {
        for (uint32_t j = node.start; j < node.start + node.count; ++j) box.Encapsulate(boxes[j]);
    } else {
        box = nodes[node.start].box;
        box.Encapsulate(nodes[node.start + 1].box);
    }
    // The running sum must be adjusted while the node still holds its old box.
    currentCost += box.HalfArea() - node.box.HalfArea();
    node.box = box;
}

void Bvh::Refit(std::span<const Bounds> boxes, std::span<const uint32_t> changedPositions) {
    if (nodes.empty()) return;
    // Children always come after their parent, so refitting in falling index order sees them
    // first. When much has moved one pass over every node beats collecting the touched ones.
    if (changedPositions.size() * 8 > nodes.size()) {
        // With 100 nodes, 13 changes take this path (104 > 100) and 12 do not.
        for (size_t i = nodes.size(); i-- > 0;) RefitNode(static_cast<uint32_t>(i), boxes);
        return;
    }
    touched.clear();
    for (uint32_t position : changedPositions) {
        // A marked node's ancestors were marked by an earlier walk, so stopping there misses
        // nothing and repeated positions add no work.
        for (uint32_t node = leafOf[position]; !marked[node]; node = parentOf[node]) {
            marked[node] = 1;
            touched.push_back(node);
            if (node == 0) break;
        }
    }
    std::sort(touched.begin(), touched.end(), std::greater<>());
    for (uint32_t node : touched) {
        RefitNode(node, boxes);
        // Clearing as it goes leaves the marks all zero for the next call.
        marked[node] = 0;
    }
}

}  // namespace Engine
