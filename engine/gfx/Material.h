#pragma once
// How a mesh is coloured: a tint, an optional texture and which of them the renderer combines.
// Shared through std::shared_ptr by every renderer drawn the same way.

#include <memory>
#include <string>
#include <utility>

#include "engine/gfx/Color.h"
#include "engine/gfx/Texture.h"

namespace Engine {

class Material {
public:
    enum class Shading {
        VertexColor,  // vertex colour x colour
        Textured,     // texel at the vertex uv x vertex colour x colour
        Color,        // colour alone
        // Lines in the colour along the whole numbers of the uv (one cell per uv unit), a constant
        // width on screen, drawn after everything else and in front of the surface they lie on;
        // transparent between them. Shade gives the lines' colour.
        GridLines,
    };

    explicit Material(std::string name = {}, Shading shading = Shading::VertexColor)
        : name(std::move(name)), shading(shading) {}

    // The colour of one fragment, as the renderer's shader computes it (channel-wise products).
    // A Textured material without a texture shades as if the texel were white.
    Color Shade(Color vertexColor, Color texel) const;

    std::string name;
    Shading shading = Shading::VertexColor;
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;
};

}  // namespace Engine
