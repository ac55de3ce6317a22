/*
 * Appends a box to a mesh as separate quads, sharing no vertices between faces because each face
 * has its own uvs and shade. Faces pairs every rectangle of the net with the box directions its
 * texture axes follow. AddTexturedBox steps through the corners of each rectangle, using the same
 * steps for position and uv, and bends the positions by inflation, spread and mirroring. The
 * mesh's arrays are copied out, extended and written back whole.
 */
#include "engine/gfx/BoxMesh.h"

#include <cmath>
#include <utility>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/gfx/Mesh.h"

namespace Engine {

namespace {

enum class Light { Lit, Side, Bottom };

// Texel step (i, j) lies at start + right * i + up * j on the box. The rectangle's top counts
// image rows downwards while up runs against them, so j = 0 is its bottom edge.
struct Face {
    Light light;
    glm::vec3 start;  // corner of texel [0, 0], box pixels
    glm::vec3 right;  // texture x
    glm::vec3 up;     // texture y
    int rectX, rectTop, width, height;
};

// For an 8 x 8 x 8 box with its net at (0, 0), the front starts at (8, 8), the left at (16, 8),
// the back at (24, 8) and the bottom at (16, 0).
std::vector<Face> Faces(glm::ivec3 s, glm::ivec2 n) {
    const float w = float(s.x), h = float(s.y), d = float(s.z);
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    return {
        {Light::Lit, {0, 0, 0}, X, Y, n.x + s.z, n.y + s.z, s.x, s.y},             // front
        {Light::Lit, {w, 0, d}, -X, Y, n.x + 2 * s.z + s.x, n.y + s.z, s.x, s.y},  // back
        {Light::Lit, {0, h, 0}, X, Z, n.x + s.z, n.y, s.x, s.z},                   // top
        {Light::Side, {0, 0, d}, -Z, Y, n.x, n.y + s.z, s.z, s.y},                 // right
        {Light::Side, {w, 0, 0}, Z, Y, n.x + s.z + s.x, n.y + s.z, s.z, s.y},      // left
        {Light::Bottom, {0, 0, d}, X, -Z, n.x + s.z + s.x, n.y, s.x, s.z},         // bottom
    };
}

}  // namespace

void AddTexturedBox(Mesh& mesh, const TexturedBox& box) {
    std::vector<glm::vec3> vertices = mesh.vertices();
    std::vector<glm::vec2> uvs = mesh.uv();
    std::vector<Color> colors = mesh.colors();
    std::vector<uint32_t> triangles = mesh.triangles();
    const glm::vec3 size(box.size);
    const glm::vec3 centre = box.minCorner + 0.5f * size;
    // Size 10 with inflate 0.5 gives 1.1. The lower bound avoids dividing by zero on a flat box,
    // whose corners sit at the centre on that axis and so stay flat.
    const glm::vec3 scale = (size + 2.0f * box.inflate) / glm::max(size, glm::vec3(1e-6f));
    const float spread = glm::radians(box.spreadDegrees);
    const float pivotY = box.minCorner.y + size.y;
    // The order matters: inflate about the centre, swing about the uninflated top edge, and only
    // then mirror, so that a mirrored partner swings the opposite way. The conversion to mesh
    // units comes last.
    auto place = [&](glm::vec3 p) {
        p = centre + (p - centre) * scale;
        float x = p.x * std::cos(spread) - (p.y - pivotY) * std::sin(spread);
        float y = p.x * std::sin(spread) + (p.y - pivotY) * std::cos(spread) + pivotY;
        return glm::vec3(box.mirrorX ? -x : x, y, p.z) * box.pixel;
    };
    const glm::vec2 texture(box.textureSize);
    for (const Face& face : Faces(box.size, box.net)) {
        bool lit = face.light == Light::Lit;
        if (box.faces == TexturedBox::Faces::Lit && !lit) continue;
        if (box.faces == TexturedBox::Faces::Shaded && lit) continue;
        Color shade = lit ? box.litShade : face.light == Light::Side ? box.sideShade : box.bottomShade;
        // Indices count from here, since the mesh may already hold other geometry.
        auto base = uint32_t(vertices.size());
        // Texture v counts from the bottom, net rows from the top. In a picture 64 high, rows 8 to
        // 16 give a texelBottom of 48, so v runs from 0.75 to 0.875.
        const float texelBottom = texture.y - float(face.rectTop + face.height);
        for (auto [i, j] : {std::pair{0, 0}, {0, face.height}, {face.width, face.height}, {face.width, 0}}) {
            glm::vec3 corner = box.minCorner + face.start + face.right * float(i) + face.up * float(j);
            vertices.push_back(place(corner));
            uvs.push_back({float(face.rectX + i) / texture.x, (texelBottom + float(j)) / texture.y});
            colors.push_back(shade);
        }
        // Seen from outside the corners run clockwise; a mirror image turns them round.
        if (box.mirrorX)
            triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        else
            triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    (void)mesh.SetTriangles({});
    (void)mesh.SetVertices(std::move(vertices));
    (void)mesh.SetUV(std::move(uvs));
    (void)mesh.SetColors(std::move(colors));
    (void)mesh.SetTriangles(std::move(triangles));
}

}  // namespace Engine
