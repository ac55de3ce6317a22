#include "engine/sandbox/NativeAdClickTarget.h"

#include "engine/core/Log.h"

namespace Engine::Sandbox {

void NativeAdClickTarget::OnPointerClick(const PointerEventData& data) {
    if (data.button == 0) Click();
}

void NativeAdClickTarget::Click() {
    if (clicks) ++*clicks;
    Log::Info("[sandbox ads] network.native ad clicked ({})", adUnitId);
}

// Runs only while the object is active in the hierarchy, that is, on screen.
void NativeAdClickTarget::Update() {
    if (!impressions || *impressions > 0) return;
    *impressions = 1;
    Log::Info("[sandbox ads] network.native impression recorded ({})", adUnitId);
}

}  // namespace Engine::Sandbox
