#pragma once
// The few helpers that KorvelAd's set-up, flows and event handlers all use.

#include "engine/core/SceneObject.h"

namespace KorvelSdk::detail {

// Every mediation log line starts with it.
inline constexpr const char* kMediationTag = "unity-script: ";

inline const char* BoolText(bool value) { return value ? "True" : "False"; }

// The authored objects are optional in a scene.
inline void SetActive(Engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace KorvelSdk::detail
