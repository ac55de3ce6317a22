#include "AppAutomationHost.h"

#include <string>

#include <nlohmann/json.hpp>

#include "scenes/StateSource.h"
#include "core/TileLocator.h"
#include "engine/core/Component.h"

Engine::Result<glm::vec3> AppAutomationHost::TileCenter(std::string_view part, int i, int j) {
    std::string known;
    for (TileLocator* locator : runtime.FindObjectsOfType<TileLocator>()) {
        if (locator->partName() == part) {
            if (auto center = locator->TileWorldCenter(i, j)) return *center;
            return Engine::MakeError("part '" + std::string(part) + "' has no tile [" + std::to_string(i) + ", " +
                                     std::to_string(j) + "]");
        }
        known += (known.empty() ? "" : ", ") + std::string(locator->partName());
    }
    return Engine::MakeError("no part named '" + std::string(part) + "' (parts: " + (known.empty() ? "none" : known) +
                             ")");
}

void AppAutomationHost::AddToDump(nlohmann::json& state) {
    state["scene"] = runtime.activeScene().name();
    for (StateSource* source : runtime.FindObjectsOfType<StateSource>()) source->AddToDump(state);
}
