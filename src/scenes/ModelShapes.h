#pragma once
// The 3D shapes of the editor's models, laid out like the game's: boxes whose six faces are body
// parts of tiles, each face mapped to its rectangle of the texture net.
//
// Frame: world units, y up, the character facing -z (so its right side is at -x); one texture
// pixel is one tile, 0.2 units wide.
//
// A box w x h x d unfolds into a texture net whose upper-left corner is (u, v) in image terms:
//   top (u+d, v, w x d)      bottom (u+d+w, v, w x d)
//   right (u, v+d, d x h)    front (u+d, v+d, w x h)    left (u+d+w, v+d, d x h)    back (u+2d+w, v+d, w x h)
// Each face is seen from outside upright and unmirrored; the top has its front edge at the
// bottom of its rectangle, the bottom has its front edge at the top of its rectangle.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/BodyPart.h"

namespace Engine {
class Material;
class Runtime;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Main::View {
class SkinModel;
}

namespace Scenes {

constexpr float kPixel = Main::View::BodyPart::kTileStep;

struct BoxNet {
    const char* name;  // "cape", "head", "leftArmCloth", ...
    int w, h, d;       // in pixels
    int u, v;          // net corner in image terms
};

struct FaceOptions {
    std::string model;  // "cape", "elytra" or "character"
    int textureHeight = 0;
    int itemindex = -1;
    Main::View::SkinModel* source = nullptr;  // null: the cape model
    bool isClothing = false;
    // Tile templates by how a face is lit: front, back and top; the sides; the bottom.
    Main::View::PixelTemplate litTemplate;
    Main::View::PixelTemplate sideTemplate;
    Main::View::PixelTemplate bottomTemplate;
    // When set, a grid-line overlay is built on every face and collected here.
    std::vector<Engine::SceneObject*>* grids = nullptr;
    std::shared_ptr<Engine::Material> gridMaterial;
};

// Six face parts under `box`, whose local origin is the box's minimum corner (x, y, z in pixels
// times kPixel). Faces are named "<net name>.<face>" with face front, back, right, left, top,
// bottom.
void BuildBoxFaces(Engine::Runtime& runtime, Engine::Transform& box, const BoxNet& net, const FaceOptions& options);

// The translucent dark lines of the grid overlays.
std::shared_ptr<Engine::Material> MakeGridMaterial();

// A tile template: a white unit square showing its vertex colours times `shade` (faces turned
// away from the light look darker, as in the game), a flat collider, tag "Pixel".
Main::View::PixelTemplate MakePixelTemplate(Engine::Runtime& runtime, float shade);

// The three templates of FaceOptions, for models drawn the game's way.
void UseGameShading(Engine::Runtime& runtime, FaceOptions& options);

}  // namespace Scenes
