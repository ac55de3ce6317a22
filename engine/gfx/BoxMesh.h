#pragma once
// Textured boxes in the block game's texture net.
//
// A box w x h x d (in texture pixels) unfolds into a net whose upper-left corner is (u, v) in
// image terms (rows counted from the picture's top):
//   top (u+d, v, w x d)      bottom (u+d+w, v, w x d)
//   right (u, v+d, d x h)    front (u+d, v+d, w x h)    left (u+d+w, v+d, d x h)    back (u+2d+w, v+d, w x h)
// The box faces -z: its front is the face at its minimum z, its right side at its minimum x.
// Each face is seen from outside upright and unmirrored; the top has its front edge at the bottom
// of its rectangle, the bottom has its front edge at the top of its rectangle. One texel covers
// one pixel of the box, so a point-sampled texture shows the picture's pixels as squares.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/gfx/Color.h"

namespace Engine {

class Mesh;

struct TexturedBox {
    glm::ivec3 size{1};          // w, h, d in pixels
    glm::ivec2 net{0};           // (u, v), image terms
    glm::ivec2 textureSize{64};  // of the picture the uvs point into
    glm::vec3 minCorner{0.0f};   // in pixels, in the mesh's frame
    float pixel = 1.0f;          // mesh units per pixel
    // Pixels added on every side (the outer layer of a skin sits just outside the inner one);
    // the net still covers the whole blown-up face.
    float inflate = 0.0f;
    // Built as the mirror image across x = 0 (the other wing of a pair).
    bool mirrorX = false;
    // Turned about z by this many degrees around the box's top edge at x = 0 (a wing swung out).
    float spreadDegrees = 0.0f;

    enum class Faces { All, Lit, Shaded };
    // Lit: front, back and top; Shaded: the sides and the bottom.
    Faces faces = Faces::All;
    // Vertex colours by how a face is lit, as in the game: the sides and the bottom darker.
    Color litShade = Color::White();
    Color sideShade = Color::White();
    Color bottomShade = Color::White();
};

// Appends the box's faces (4 vertices and 2 triangles each) to the mesh.
void AddTexturedBox(Mesh& mesh, const TexturedBox& box);

}  // namespace Engine
