#pragma once
// Put on each object that shows an asset of a native ad: a click on it counts as a click on the
// ad, and the first frame in which one of them is on screen records the ad's impression.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace Engine::Sandbox {

class NativeAdClickTarget : public Component, public PointerHandler {
public:
    std::string adUnitId;
    std::shared_ptr<int> clicks;       // the ad's count
    std::shared_ptr<int> impressions;  // the ad's count: 0 or 1

    void OnPointerClick(const PointerEventData& data) override;
    // What a click does, for tests and scripts.
    void Click();

protected:
    void Update() override;
};

}  // namespace Engine::Sandbox
