#pragma once
// The animated preview's character as it stands where the editor's model stands: three model
// variants of six textured pieces each (head, body, right arm, left arm, right leg, left leg, in
// that order), the cape hanging from the shoulders and the two elytra wings, all under one "rig"
// that the animations lean and bob, and the animator with its clips.

namespace Engine {
class Runtime;
class Transform;
}  // namespace Engine

namespace Main::View {
class CharacterMainStorage;
class CapeMain2217;
class ElytraMain;
}  // namespace Main::View

namespace Scenes {

struct PreviewRig {
    Main::View::CharacterMainStorage* character = nullptr;
    Main::View::CapeMain2217* cape = nullptr;
    Main::View::ElytraMain* elytra = nullptr;
};

// Builds it under `parent` with its feet `feetY` pixels below the parent's origin.
PreviewRig BuildPreviewRig(Engine::Runtime& runtime, Engine::Transform& parent, float feetY);

}  // namespace Scenes
