#pragma once
// Put on the object that shows a native ad's icon: a click on it counts as a click on the ad.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace Engine::Sandbox {

class NativeAdClickTarget : public Component, public PointerHandler {
public:
    std::string adUnitId;
    std::shared_ptr<int> clicks;  // the ad's count

    void OnPointerClick(const PointerEventData& data) override;
    // What a click does, for tests and scripts.
    void Click();
};

}  // namespace Engine::Sandbox
