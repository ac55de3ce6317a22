#pragma once
// Binds a control to a named operation, the way the scene design wires its buttons: the name is
// looked up at each click, so the operation's owner may come to life after the binding is made.

#include <string>

#include "engine/core/OperationRegistry.h"

namespace Engine {

class Button;

// A failed call (unknown name, owner gone, wrong argument) is logged at error level: a click has
// no one else to report to.
void BindOperation(Button& button, OperationRegistry& registry, std::string name, OperationArgument argument = {});

}  // namespace Engine
