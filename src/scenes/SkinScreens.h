#pragma once
// The scene design of the skin screens: the new-skin screen with its six choices, the player-name
// sub-screen and the skin catalogue (all hidden at start), their wiring to the character, their
// named operations and their part of the state dump.

#include <string>
#include <vector>

#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"

namespace Scenes {

struct UiKit;

// Builds the three screens into parts.newCharacter (with its catalogue and name sub-screen).
void BuildSkinScreens(const UiKit& ui, EditorParts& parts);
// Once the registries and screens exist: the registry's new-skin controller, the skin service the
// catalogue asks (`skinUrl`), the screens' skin sources (the character), the character's new-skin
// event, the main screen's Escape while a skin screen is up, and the state dump's part.
void ConnectSkinScreens(Engine::Runtime& runtime, const EditorParts& parts, const std::string& skinUrl);
// Registers the operations of SkinScreenOperationList().
void RegisterSkinScreenOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& SkinScreenOperationList();

}  // namespace Scenes
