#pragma once
// The preview character's animations: walk, idle and fly for each of the three rigs. The rig's
// boolean ("Anim1", "Anim2", "Anim3") and the float "motion" (0 walk, 1 idle, 2 fly) pick the
// clip "<rig>.<motion>".

#include <array>
#include <string>

namespace Engine {
class Animator;
}

namespace Scenes {

inline constexpr std::array<const char*, 3> kPreviewMotions = {"walk", "idle", "fly"};
inline constexpr const char* kMotionParameter = "motion";

// Adds the nine clips and their rules; `pixel` is the size of one skin pixel in world units.
void AddPreviewClips(Engine::Animator& animator, float pixel);

}  // namespace Scenes
