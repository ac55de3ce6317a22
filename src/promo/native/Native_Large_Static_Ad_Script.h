#pragma once
// The native ad layout of a large card: Ad_Title, Ad_Advertiser, Ad_Store, Ad_Price, Ad_Description, Ad_Calltoactiontext, Ad_Icon, Ad_Image, Ad_Choices.

#include "promo/native/NativeAdLayout.h"

namespace KorvelSdk {

class Native_Large_Static_Ad_Script : public NativeAdLayout {
public:
    // Authored.
    Engine::Text* Ad_Title = nullptr;
    Engine::Text* Ad_Advertiser = nullptr;
    Engine::Text* Ad_Store = nullptr;
    Engine::Text* Ad_Price = nullptr;
    Engine::Text* Ad_Description = nullptr;
    Engine::Text* Ad_Calltoactiontext = nullptr;
    Engine::Image* Ad_Icon = nullptr;
    Engine::Image* Ad_Image = nullptr;
    Engine::Image* Ad_Choices = nullptr;

protected:
    void Fill(Engine::Sandbox::NativeAd& ad) override;
};

}  // namespace KorvelSdk
