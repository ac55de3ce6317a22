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

}  // namespace Engine::Sandbox
