#pragma once
// What the automation script needs from the app: tiles by part name, the app's state for dumps
// and the frame on screen.

#include "engine/automation/ScriptRunner.h"
#include "engine/backend/Backend.h"
#include "engine/core/Runtime.h"

class AppAutomationHost final : public Engine::AutomationHost {
public:
    AppAutomationHost(Engine::Runtime& runtime, Engine::Backend& backend) : runtime(runtime), backend(backend) {}

    Engine::Result<glm::vec3> TileCenter(std::string_view part, int i, int j) override;
    Engine::Result<glm::vec2> TexelOnScreen(int x, int y) override;
    void AddToDump(nlohmann::json& state) override;
    Engine::Result<Engine::DecodedImage> CaptureFrame() override { return backend.CaptureFrame(); }

private:
    Engine::Runtime& runtime;
    Engine::Backend& backend;
};
