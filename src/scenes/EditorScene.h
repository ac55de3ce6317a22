#pragma once
// The editor scene: its registries and single instances, the camera, the character wearing the
// cape or the elytra, the tools and controllers, and the main screen with its panels.
//
// Body parts are named "<box>.<face>" (faces front, back, right, left, top, bottom):
//   cape model:      cape.*
//   elytra model:    elytra.*  (the left wing; the right wing is its mirror image)
//   character:       head.*, body.*, rightArm.*, leftArm.*, rightLeg.*, leftLeg.*, and the outer
//                    layer headCloth.*, bodyCloth.*, rightArmCloth.*, leftArmCloth.*,
//                    rightLegCloth.*, leftLegCloth.*; the slim arms (shown for a skin with
//                    slim arms instead of the wide ones) rightArmSlim.*, leftArmSlim.*,
//                    rightArmClothSlim.*, leftArmClothSlim.*
// The automation script's point-tile and the state dump use these names.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/AudioClip.h"

namespace Scenes {

struct EditorOptions {
    std::shared_ptr<Engine::AudioClip> clickSound;  // none: silent
    // The skin-by-player-name service (the setting "skins.serviceUrl").
    std::string skinServiceUrl;
    // The order of the random player names; none: a new order at every start.
    std::optional<std::uint32_t> randomSkinSeed;
    // Whether the 2D texture view shows beside the model at start (the setting "textureView.showAtStart").
    bool textureViewAtStart = false;
};

// Builds the scene inside the caller's build batch (Runtime::RegisterScene does this).
void BuildEditor(Engine::Runtime& runtime, const EditorOptions& options);

// The operations the scene registers for its controls and for scripts, with what they take.
struct OperationInfo {
    const char* name;
    const char* argument;
    const char* effect;
};
const std::vector<OperationInfo>& EditorOperationList();

// A registration that failed (a name taken twice) is a mistake of the scene design: logged.
void CheckRegistered(const Engine::Result<void>& added);

}  // namespace Scenes
