#pragma once
// The app as a whole: a request to quit, which the frame loop honours after the current frame.

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

class Application : public Service {
public:
    explicit Application(Runtime&) {}

    void Quit() { quit = true; }
    bool quitRequested() const { return quit; }

private:
    bool quit = false;
};

}  // namespace Engine
