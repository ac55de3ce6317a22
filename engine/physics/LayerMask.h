#pragma once
// Layer masks: bit n selects objects on layer n (SceneObject::layer, 0..31).

#include <cstdint>

namespace Engine {

inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;

// An object on a layer outside 0..31 matches no mask.
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? uint32_t{1} << layer : 0u; }

inline constexpr uint32_t kNoLayers = 0u;
inline constexpr uint32_t kAllLayers = ~uint32_t{0};
// What casts use unless told otherwise: everything but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~LayerBit(kIgnoreRaycastLayer);

}  // namespace Engine
