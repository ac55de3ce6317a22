#pragma once
// The native ad layout of a small card: the shared widgets and Ad_Description.

#include "promo/native/NativeAdLayout.h"

namespace KorvelSdk {

class Native_Small_Static_Ad_Format : public NativeAdLayout {
public:
    // Authored.
    Engine::Text* Ad_Description = nullptr;

protected:
    void Fill(Engine::Sandbox::NativeAd& ad) override;
};

}  // namespace KorvelSdk
