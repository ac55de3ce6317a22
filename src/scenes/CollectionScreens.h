#pragma once
// The ready-made designs: the collection screen (pages of six turning 3D models and the big view
// of one, seen by a camera of their own on a stage apart from the editor's models) and the cape
// catalogue (pages of eight flat capes), with the main screen's buttons that open them, their
// named operations and their part of the state dump.

#include <vector>

#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
}

namespace Scenes {

struct EditorParts;

void BuildCollectionScreens(Engine::Runtime& runtime, EditorParts& parts);

const std::vector<OperationInfo>& CollectionOperationList();

}  // namespace Scenes
