#pragma once
// The native ad layout of a small card: Ad_Title, Ad_Description, Ad_Calltoactiontext, Ad_Icon, Ad_Choices.

#include "promo/native/NativeAdLayout.h"

namespace KorvelSdk {

class Native_Small_Static_Ad_Format : public NativeAdLayout {
public:
    // Authored.
    Engine::Text* Ad_Title = nullptr;
    Engine::Text* Ad_Description = nullptr;
    Engine::Text* Ad_Calltoactiontext = nullptr;
    Engine::Image* Ad_Icon = nullptr;
    Engine::Image* Ad_Choices = nullptr;

protected:
    void Fill(Engine::Sandbox::NativeAd& ad) override;
};

}  // namespace KorvelSdk
