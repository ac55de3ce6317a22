#pragma once
// The native ad layout of an in-feed row: Ad_Title, Ad_Calltoactiontext, Ad_Icon, Ad_Choices.

#include "promo/native/NativeAdLayout.h"

namespace KorvelSdk {

class Infeed_Ad_Script : public NativeAdLayout {
public:
    // Authored.
    Engine::Text* Ad_Title = nullptr;
    Engine::Text* Ad_Calltoactiontext = nullptr;
    Engine::Image* Ad_Icon = nullptr;
    Engine::Image* Ad_Choices = nullptr;

protected:
    void Fill(Engine::Sandbox::NativeAd& ad) override;
};

}  // namespace KorvelSdk
