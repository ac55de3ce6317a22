/*
 * Collects the tiles a fill should paint by a breadth-first walk from the start tile, without
 * changing any colour. Steps within a face use grid indices; steps across a box's edges use links
 * that EdgeNeighbours works out beforehand from tile positions. Every candidate is measured
 * against the start tile's colour through WithinTolerance.
 */
#include "core/FloodFill.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "core/BodyPart.h"
#include "core/Pixel.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Main::Controller {

namespace {

// Tiles on two faces that touch across an edge stand about 0.71 tile steps apart (half a step
// each way from the edge); the next tile on the same face stands a whole step away, a diagonal
// one across the edge 1.22 steps.
constexpr float kAcrossEdge = 0.85f * View::BodyPart::kTileStep;
// Rounding of colours read from 8-bit textures.
constexpr float kSameColor = 1e-4f;

bool Transparent(Engine::Color c) { return c.a <= 0.0f; }

// For every edge tile of the faces of one box, the tiles of its other faces that touch it.
class EdgeNeighbours {
public:
    // Gathers the border tiles of the faces under the same parent, then links each pair from
    // different faces that stands close enough. A face without a parent leaves the links empty, so
    // the fill stays on that face.
    explicit EdgeNeighbours(const View::BodyPart& face) {
        Engine::Transform* box = face.transform().parent();
        if (!box) return;
        struct Placed {
            View::Pixel* tile;
            glm::vec3 at;  // in the box's own frame
        };
        std::vector<Placed> edges;
        for (Engine::Transform* child : box->children()) {
            auto* part = child->gameObject().GetComponent<View::BodyPart>();
            // Faces that are hidden or have no tile data get no links, so a fill cannot spread
            // onto them.
            if (!part || !part->HasPixelsData() || !part->gameObject().ActiveInHierarchy()) continue;
            for (int i = 0; i < part->width; ++i) {
                for (int j = 0; j < part->height; ++j) {
                    // Only border tiles can touch another face. An 8 x 8 face contributes 28 tiles
                    // instead of 64, which matters because the loops below compare every pair.
                    if (i != 0 && j != 0 && i != part->width - 1 && j != part->height - 1) continue;
                    View::Pixel* tile = part->GetPixel(i, j);
                    // Positions are taken in the box's frame, so turning or moving the character
                    // does not alter the distances compared with kAcrossEdge.
                    if (tile) edges.push_back({tile, box->InverseTransformPoint(tile->transform().position())});
                }
            }
        }
        for (size_t a = 0; a < edges.size(); ++a) {
            for (size_t b = a + 1; b < edges.size(); ++b) {
                // Neighbours on one face are already reached by the grid steps in FloodRegion.
                if (edges[a].tile->parent == edges[b].tile->parent) continue;
                if (glm::distance(edges[a].at, edges[b].at) >= kAcrossEdge) continue;
                links[edges[a].tile].push_back(edges[b].tile);
                links[edges[b].tile].push_back(edges[a].tile);
            }
        }
    }

    const std::vector<View::Pixel*>* Of(View::Pixel* tile) const {
        auto found = links.find(tile);
        return found == links.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<View::Pixel*, std::vector<View::Pixel*>> links;
};

}  // namespace

float ColorDistance(Engine::Color a, Engine::Color b) {
    float alpha = std::fabs(a.a - b.a);
    if (Transparent(a) || Transparent(b)) return std::min(alpha, 1.0f);
    // For two visible colours the widest channel gap decides: (1, 0, 0) against (0.8, 0.1, 0),
    // both opaque, is 0.2 apart.
    float most = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), alpha});
    return std::min(most, 1.0f);
}

bool WithinTolerance(Engine::Color seed, Engine::Color candidate, float tolerance) {
    // The small allowance lets tolerance 0 still accept colours that differ only by rounding.
    return ColorDistance(seed, candidate) <= std::clamp(tolerance, 0.0f, 1.0f) + kSameColor;
}

std::vector<View::Pixel*> FloodRegion(View::Pixel& start, float tolerance, bool acrossFaces) {
    std::vector<View::Pixel*> region;
    if (!start.parent) return region;
    // The seed stays fixed, so a gradient cannot creep away from it. With a grey seed of 0.5 and
    // tolerance 0.1, a tile of 0.58 joins, but the 0.66 tile beside it does not, though the two
    // are only 0.08 apart.
    const Engine::Color seed = start.GetColor();
    std::optional<EdgeNeighbours> across;
    // Built only on request, since it walks the whole box.
    if (acrossFaces) across.emplace(*start.parent);

    std::unordered_set<View::Pixel*> seen{&start};
    std::deque<View::Pixel*> pending{&start};
    auto consider = [&](View::Pixel* tile) {
        if (!tile || seen.count(tile)) return;
        // Marked before the colour test, so a refused tile is not tested again from another side
        // and an accepted one is queued only once.
        seen.insert(tile);
        if (WithinTolerance(seed, tile->GetColor(), tolerance)) pending.push_back(tile);
    };
    while (!pending.empty()) {
        View::Pixel* tile = pending.front();
        pending.pop_front();
        region.push_back(tile);
        // Taken from the tile being expanded, not from the start: after crossing an edge the
        // indices and bounds belong to another face.
        const View::BodyPart& face = *tile->parent;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto [di, dj] : steps) {
            int i = tile->i + di;
            int j = tile->j + dj;
            if (i >= 0 && j >= 0 && i < face.width && j < face.height) consider(face.GetPixel(i, j));
        }
        if (across) {
            if (const auto* others = across->Of(tile)) {
                for (View::Pixel* other : *others) consider(other);
            }
        }
    }
    return region;
}

}  // namespace Main::Controller
