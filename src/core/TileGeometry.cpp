#include "core/TileGeometry.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "core/BodyPart.h"
#include "core/Pixel.h"
#include "core/TileAlias.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Main::Controller {

namespace {

using View::BodyPart;
using View::Pixel;

// A face in its box's frame, in tile units: the centre of tile [0, 0] and the unit steps.
struct BoxFace {
    const BodyPart* part = nullptr;
    glm::vec3 origin{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 outward{0, 0, -1};
};

BoxFace FrameInBox(const BodyPart& part) {
    const Engine::Transform& t = part.transform();
    const glm::quat q = t.localRotation();
    return {&part, t.localPosition() / BodyPart::kTileStep, q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0),
            q * glm::vec3(0, 0, -1)};
}

// The face of the same box whose outside looks along `direction`.
const BodyPart* NeighbourFacing(const BodyPart& part, glm::vec3 direction) {
    const Engine::Transform* box = part.transform().parent();
    if (!box) return nullptr;
    for (const Engine::Transform* child : box->children()) {
        const auto* face = child->gameObject().GetComponent<BodyPart>();
        if (!face || face == &part || !face->HasPixelsData()) continue;
        if (glm::dot(FrameInBox(*face).outward, direction) > 0.9f) return face;
    }
    return nullptr;
}

int Nearest(float value) { return int(std::lround(value)); }

// Mirror images face exactly the reflected way; a face turned a few degrees from it (the elytra's
// wing is tilted on two axes) is another face.
constexpr float kSameFacing = 0.999f;

}  // namespace

Pixel* TileAcrossEdges(const BodyPart& start, int i, int j) {
    if (i >= 0 && j >= 0 && i < start.width && j < start.height) return start.GetPixel(i, j);
    BoxFace face = FrameInBox(start);
    glm::vec3 at = face.origin + float(i) * face.right + float(j) * face.up;
    float a = float(i), b = float(j);
    // Each fold moves to the next face; four reach round any box.
    for (int fold = 0; fold < 4; ++fold) {
        const int w = face.part->width, h = face.part->height;
        const bool outA = Nearest(a) < 0 || Nearest(a) >= w;
        const bool outB = Nearest(b) < 0 || Nearest(b) >= h;
        if (!outA && !outB) return face.part->GetPixel(Nearest(a), Nearest(b));
        if (outA && outB) return nullptr;
        const float coordinate = outA ? a : b;
        const float extent = float(outA ? w : h);
        const glm::vec3 axis = outA ? face.right : face.up;
        // How far the tile's centre lies past the edge, which it keeps on the other face.
        const float over = coordinate < 0.0f ? -0.5f - coordinate : coordinate - (extent - 0.5f);
        const glm::vec3 across = coordinate < 0.0f ? -axis : axis;
        const glm::vec3 folded = at - over * across - over * face.outward;
        const BodyPart* next = NeighbourFacing(*face.part, across);
        if (!next) return nullptr;
        face = FrameInBox(*next);
        at = folded;
        a = glm::dot(folded - face.origin, face.right);
        b = glm::dot(folded - face.origin, face.up);
    }
    return nullptr;
}

void SquareAround(Pixel& centre, int size, bool crossEdges, std::vector<Pixel*>& out) {
    if (!centre.parent || size <= 1) {
        out.push_back(&centre);
        return;
    }
    const int low = -(size - 1) / 2, high = size / 2;
    for (int dj = low; dj <= high; ++dj) {
        for (int di = low; di <= high; ++di) {
            const int i = centre.i + di, j = centre.j + dj;
            Pixel* tile = crossEdges ? TileAcrossEdges(*centre.parent, i, j) : centre.parent->GetPixel(i, j);
            if (tile && std::find(out.begin(), out.end(), tile) == out.end()) out.push_back(tile);
        }
    }
}

MirrorMap::MirrorMap(const Engine::Transform& modelRoot)
    : rootTransform(&modelRoot),
      rootToWorld(modelRoot.localToWorldMatrix()),
      worldToRoot(modelRoot.worldToLocalMatrix()) {
    Collect(modelRoot);
}

// The shown faces under `node`; a face's own children (its tiles) are not looked through.
void MirrorMap::Collect(const Engine::Transform& node) {
    const Engine::SceneObject& object = node.gameObject();
    if (!object.activeSelf()) return;
    if (auto* part = object.GetComponent<BodyPart>()) {
        if (part->HasPixelsData()) Add(node, *part);
        return;
    }
    if (auto* alias = object.GetComponent<View::PartAlias>()) {
        if (alias->original && alias->original->HasPixelsData()) Add(node, *alias->original);
        return;
    }
    for (const Engine::Transform* child : node.children()) Collect(*child);
}

glm::vec3 MirrorMap::Outward(const Engine::Transform& face) const {
    const glm::mat3 toRoot(worldToRoot * face.localToWorldMatrix());
    return glm::normalize(toRoot * glm::vec3(0, 0, -1));
}

void MirrorMap::Add(const Engine::Transform& face, BodyPart& shows) {
    faces.push_back({&shows, face.worldToLocalMatrix(), face.localToWorldMatrix(), Outward(face)});
}

Pixel* MirrorMap::Mirror(const Pixel& tile) const {
    if (!tile.parent) return nullptr;
    glm::vec3 inRoot = glm::vec3(worldToRoot * glm::vec4(tile.transform().position(), 1.0f));
    inRoot.x = -inRoot.x;
    const glm::vec3 target = glm::vec3(rootToWorld * glm::vec4(inRoot, 1.0f));
    glm::vec3 facing = Outward(tile.parent->transform());
    facing.x = -facing.x;
    // Within a tile and a half: the elytra's mirrored wing hangs a pixel behind its original.
    float best = 1.5f * BodyPart::kTileStep;
    Pixel* found = nullptr;
    for (const Face& face : faces) {
        if (face.part->isClothing != tile.parent->isClothing || glm::dot(face.normal, facing) < kSameFacing) continue;
        const glm::vec3 local = glm::vec3(face.worldToFace * glm::vec4(target, 1.0f));
        const int i = Nearest(local.x / BodyPart::kTileStep), j = Nearest(local.y / BodyPart::kTileStep);
        Pixel* candidate = face.part->GetPixel(i, j);
        if (!candidate) continue;
        const glm::vec3 centre = glm::vec3(
            face.faceToWorld * glm::vec4(float(i) * BodyPart::kTileStep, float(j) * BodyPart::kTileStep, 0.0f, 1.0f));
        const float distance = glm::length(centre - target);
        if (distance < best) {
            best = distance;
            found = candidate;
        }
    }
    return found;
}

}  // namespace Main::Controller
