#pragma once
// The native ad layout of a large card: the shared widgets and Ad_Advertiser, Ad_Store, Ad_Price, Ad_Description, Ad_Image.

#include "promo/native/NativeAdLayout.h"

namespace KorvelSdk {

class Native_Large_Static_Ad_Script : public NativeAdLayout {
public:
    // Authored.
    Engine::Text* Ad_Advertiser = nullptr;
    Engine::Text* Ad_Store = nullptr;
    Engine::Text* Ad_Price = nullptr;
    Engine::Text* Ad_Description = nullptr;
    Engine::Image* Ad_Image = nullptr;

protected:
    void Fill(Engine::Sandbox::NativeAd& ad) override;
};

}  // namespace KorvelSdk
