/*
 * Fills the small card by running the shared fill first and then adding the ad's body text.
 */
#include "promo/native/Native_Small_Static_Ad_Format.h"

namespace KorvelSdk {

void Native_Small_Static_Ad_Format::Fill(Engine::Sandbox::NativeAd& ad) {
    NativeAdLayout::Fill(ad);
    NativeAdSource::FillText(ad, Ad_Description, ad.GetBodyText(), &Engine::Sandbox::NativeAd::RegisterBodyTextGameObject);
}

}  // namespace KorvelSdk
