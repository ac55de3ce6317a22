/*
 * Works out a fragment's colour on the CPU by multiplying the inputs that the shading mode uses.
 */
#include "engine/gfx/Material.h"

namespace Engine {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

Color Material::Shade(Color vertexColor, Color texel) const {
    switch (shading) {
        case Shading::VertexColor:
            return Multiply(vertexColor, color);
        case Shading::Textured:
            // Without a texture the texel argument is ignored, whatever the caller passed.
            return mainTexture ? Multiply(Multiply(texel, vertexColor), color) : Multiply(vertexColor, color);
        case Shading::Color:
        case Shading::GridLines:
            return color;
    }
    // Every enumerator returns above; this covers a value outside the enum.
    return color;
}

}  // namespace Engine
