/*
 * Answers an automation script's questions about the running app by searching the runtime's
 * objects on each call, so no object pointer is kept from one call to the next. Lookups that fail
 * return an error that names what was asked for and why it could not be found.
 */
#include "AppAutomationHost.h"

#include <string>

#include <nlohmann/json.hpp>

#include "scenes/StateSource.h"
#include "core/TileLocator.h"
#include "engine/core/Component.h"
#include "screens/TextureView.h"

Engine::Result<glm::vec3> AppAutomationHost::TileCenter(std::string_view part, int i, int j) {
    std::string known;
    for (TileLocator* locator : runtime.FindObjectsOfType<TileLocator>()) {
        if (locator->partName() == part) {
            if (auto center = locator->TileWorldCenter(i, j)) return *center;
            return Engine::MakeError("part '" + std::string(part) + "' has no tile [" + std::to_string(i) + ", " +
                                     std::to_string(j) + "]");
        }
        // The names gathered here are used only by the error after the loop; a matching part
        // returns earlier.
        known += (known.empty() ? "" : ", ") + std::string(locator->partName());
    }
    return Engine::MakeError("no part named '" + std::string(part) + "' (parts: " + (known.empty() ? "none" : known) +
                             ")");
}

Engine::Result<glm::vec2> AppAutomationHost::TexelOnScreen(int x, int y) {
    auto* view = runtime.FindObjectOfType<Main::View::TextureView>();
    std::string texel = "texel " + std::to_string(x) + ", " + std::to_string(y);
    // The checks go from the view to the texture to the visible area, so the message names the
    // first obstacle: hidden view, no such texel, or texel out of sight.
    if (!view || !view->shown()) return Engine::MakeError(texel + ": the 2D texture view is hidden (TextureView.Toggle)");
    if (!view->map().Contains(x, y)) {
        return Engine::MakeError(texel + " is outside the " + std::to_string(view->map().width()) + "x" +
                                 std::to_string(view->map().height()) + " texture");
    }
    if (auto at = view->TexelOnScreen(x, y)) return *at;
    return Engine::MakeError(texel + " is out of the view (TextureView.Fit shows it all)");
}

void AppAutomationHost::AddToDump(nlohmann::json& state) {
    // A string key needs state to be null or an object. The sources then write into the same
    // object, so one that sets "scene" would replace this name.
    state["scene"] = runtime.activeScene().name();
    for (StateSource* source : runtime.FindObjectsOfType<StateSource>()) source->AddToDump(state);
}
