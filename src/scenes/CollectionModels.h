#pragma once
// The collection's 3D models: a stand that wears a whole 64x32 cape-and-elytra picture as one
// texture, the cape in front with its outer face to the camera and the two wings behind it with
// their outer faces the other way (the right wing the mirror image of the painted one), so a
// half turn shows the elytra.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Camera;
class Mesh;
class Runtime;
class Transform;
}  // namespace Engine

namespace Main::View {
class LoadTextureOnModel;
}

namespace Scenes {

// The faces of a w x h x d box whose net's upper-left corner is (u, v) of a picture of
// textureWidth x textureHeight, in pixels from `minCorner` (box pixels times `pixel`), with
// uvs into that picture. `lit` picks the front, back and top faces, otherwise the sides and the
// bottom. `mirrorX` builds the mirror image across x = 0.
void AddBoxFaces(Engine::Mesh& mesh, glm::ivec3 size, glm::ivec2 net, glm::ivec2 textureSize, glm::vec3 minCorner,
                 float pixel, bool lit, bool mirrorX = false, float spreadDegrees = 0.0f);

// A model under `parent`, hidden until it has a picture; taps go through `eye`.
Main::View::LoadTextureOnModel& BuildDesignModel(Engine::Runtime& runtime, Engine::Transform& parent,
                                                 const std::string& name, Engine::Camera* eye);

}  // namespace Scenes
