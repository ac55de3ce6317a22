#pragma once
// Files dropped on the window: the first one that is a regular file answers the open file pick,
// as if it had been chosen in the picker. A drop with no pick open, or with nothing usable in it,
// is left alone (and logged), so a stray drop never changes what the app is doing.

#include <string>
#include <vector>

namespace Engine {

class Runtime;

// True when the drop answered a pick.
bool DeliverDroppedFiles(Runtime& runtime, const std::vector<std::string>& paths);

}  // namespace Engine
