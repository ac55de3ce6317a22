/*
 * Keeps a mesh's arrays consistent while they are replaced one at a time. Each setter checks its
 * whole input before it stores anything, so a refused call leaves the mesh and its change counters
 * as they were. Vertices come first, because colours, uvs and triangle indices are checked against
 * the current vertex count.
 */
#include "engine/gfx/Mesh.h"

#include <algorithm>
#include <string>

namespace Engine {

namespace {

// Exact on purpose: Color's own == accepts tiny differences, which would make SetAllColors drop a
// very small change of colour.
bool SameBits(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

std::shared_ptr<Mesh> Mesh::Quad() {
    // The arrays are filled directly, not through the setters, so the bounds must be written by
    // hand and both change counters stay 0.
    auto quad = std::make_shared<Mesh>();
    quad->name = "Quad";
    // Corners from the bottom-left, counter-clockwise as seen from the front.
    quad->positions = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    quad->vertexColors.assign(4, Color::White());
    quad->uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // For 0, 3, 2 the edges from corner 0 are (0,1,0) and (1,1,0); their cross product is
    // (0,0,-1), so the front faces -z.
    quad->indices = {0, 3, 2, 0, 2, 1};  // clockwise from the front
    quad->localBounds = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    return quad;
}

Result<void> Mesh::SetVertices(std::vector<glm::vec3> values) {
    if (!indices.empty()) {
        uint32_t highest = *std::max_element(indices.begin(), indices.end());
        // Index 3 needs at least 4 vertices, so giving 3 is refused.
        if (highest >= values.size()) {
            return MakeError("mesh '" + name + "': triangles use vertex " + std::to_string(highest) + " but only " +
                             std::to_string(values.size()) + " vertices were given");
        }
    }
    // Must be read before the move below replaces the old positions.
    bool countChanged = values.size() != positions.size();
    positions = std::move(values);
    localBounds = Bounds{};
    for (const glm::vec3& p : positions) localBounds.Encapsulate(p);
    // With an unchanged count the colours stay as they are, so moving vertices does not bump
    // colorVersion().
    if (countChanged) {
        vertexColors.resize(positions.size(), Color::White());
        uvs.resize(positions.size(), glm::vec2(0.0f));
        ColorsChanged();
    }
    GeometryChanged();
    return {};
}

Result<void> Mesh::SetColors(std::vector<Color> values) {
    if (values.size() != positions.size()) {
        return MakeError("mesh '" + name + "': " + std::to_string(values.size()) + " colours for " +
                         std::to_string(positions.size()) + " vertices");
    }
    vertexColors = std::move(values);
    ColorsChanged();
    return {};
}

Result<void> Mesh::SetUV(std::vector<glm::vec2> values) {
    if (values.size() != positions.size()) {
        return MakeError("mesh '" + name + "': " + std::to_string(values.size()) + " uvs for " +
                         std::to_string(positions.size()) + " vertices");
    }
    uvs = std::move(values);
    // Uvs have no counter of their own and count as geometry.
    GeometryChanged();
    return {};
}

Result<void> Mesh::SetTriangles(std::vector<uint32_t> values) {
    if (values.size() % 3 != 0) {
        return MakeError("mesh '" + name + "': " + std::to_string(values.size()) +
                         " triangle indices is not a multiple of 3");
    }
    // An empty list passes both checks and removes all triangles, after which SetVertices accepts
    // any count.
    for (uint32_t index : values) {
        if (index >= positions.size()) {
            return MakeError("mesh '" + name + "': triangle index " + std::to_string(index) + " out of range (" +
                             std::to_string(positions.size()) + " vertices)");
        }
    }
    indices = std::move(values);
    GeometryChanged();
    return {};
}

void Mesh::SetAllColors(Color color) {
    // Also true for a mesh without vertices, which therefore returns here.
    if (std::all_of(vertexColors.begin(), vertexColors.end(), [&](const Color& c) { return SameBits(c, color); })) {
        return;
    }
    std::fill(vertexColors.begin(), vertexColors.end(), color);
    ColorsChanged();
}

void Mesh::Clear() {
    positions.clear();
    vertexColors.clear();
    uvs.clear();
    indices.clear();
    localBounds = Bounds{};
    // The counters go on rising instead of restarting at 0, so a version noted earlier never
    // matches the cleared mesh.
    GeometryChanged();
    ColorsChanged();
}

}  // namespace Engine
