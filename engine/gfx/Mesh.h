#pragma once
// Triangle geometry in local space: positions, one colour and one uv per vertex, and an index list
// (three per triangle). Meshes are shared through std::shared_ptr; a renderer that changes its own
// copy uses MeshRenderer::MakeMeshUnique.
//
// Winding: a triangle's front is the side from which its corners run clockwise, as in left-handed
// engines; in maths terms cross(v1 - v0, v2 - v0) points out of the front face.
//
// Every change bumps version(). Colour-only changes bump colorVersion() and leave
// geometryVersion() alone, so the renderer rewrites just the colours of a repainted tile.
// Colours and uvs always hold one entry per vertex.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Result.h"
#include "engine/gfx/Color.h"
#include "engine/physics/Bounds.h"

namespace Engine {

class Mesh {
public:
    // A square of side 1 centred at the origin in the local xy plane, facing -z (towards a camera
    // looking along +z): 4 vertices, 2 triangles, uv 0..1, white.
    static std::shared_ptr<Mesh> Quad();

    const std::vector<glm::vec3>& vertices() const { return positions; }
    const std::vector<Color>& colors() const { return vertexColors; }
    const std::vector<glm::vec2>& uv() const { return uvs; }
    const std::vector<uint32_t>& triangles() const { return indices; }
    size_t vertexCount() const { return positions.size(); }

    // New vertices keep the colours and uvs of the ones they replace; extra ones start white with
    // uv 0. Refused when the current triangles would point past the new count (set the
    // triangles first when shrinking).
    Result<void> SetVertices(std::vector<glm::vec3> values);
    // Need exactly one entry per vertex.
    Result<void> SetColors(std::vector<Color> values);
    Result<void> SetUV(std::vector<glm::vec2> values);
    // Three indices per triangle, each below vertexCount().
    Result<void> SetTriangles(std::vector<uint32_t> values);
    // Painting a tile the colour it already has changes nothing, so no upload follows.
    void SetAllColors(Color color);
    void Clear();

    // Local axis-aligned bounds of the vertices (empty for a mesh without vertices).
    const Bounds& bounds() const { return localBounds; }

    uint64_t version() const { return geometryChanges + colorChanges; }
    uint64_t geometryVersion() const { return geometryChanges; }
    uint64_t colorVersion() const { return colorChanges; }

    std::string name;

private:
    void GeometryChanged() { ++geometryChanges; }
    void ColorsChanged() { ++colorChanges; }

    std::vector<glm::vec3> positions;
    std::vector<Color> vertexColors;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    Bounds localBounds;
    uint64_t geometryChanges = 0;
    uint64_t colorChanges = 0;
};

}  // namespace Engine
