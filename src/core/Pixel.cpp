/*
 * Keeps a tile's stored colour and its drawn mesh in step: random colouring and erasing both go
 * through ChangeColor, which updates the two together.
 */
#include "core/Pixel.h"

#include <random>

#include "engine/core/SceneObject.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"

namespace Main::View {

void Pixel::Awake() {
    myRenderer = gameObject().GetComponent<Engine::MeshRenderer>();
    // The mesh must be this tile's own, or recolouring it would recolour the others that share it.
    if (myRenderer) myMesh = &myRenderer->MakeMeshUnique();
}

void Pixel::ChangeColor(Engine::Color color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
    if (myMesh) myMesh->SetAllColors(color);
    // Any alpha below 1 hides the tile, so 0.5 is not drawn half transparent; Erase relies on
    // this.
    if (myRenderer) myRenderer->SetEnabled(color.a >= 1.0f);
}

void Pixel::SetDefaultColor(Engine::Color color) {
    r0 = color.r;
    g0 = color.g;
    b0 = color.b;
    a0 = color.a;
}

void Pixel::RandomColor() {
    std::minstd_rand engine{std::random_device{}()};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float red = unit(engine);
    float green = unit(engine);
    float blue = unit(engine);
    ChangeColor({red, green, blue, 1.0f});
}

void Pixel::Erase() { ChangeColor(Engine::Color::Clear()); }

}  // namespace Main::View
