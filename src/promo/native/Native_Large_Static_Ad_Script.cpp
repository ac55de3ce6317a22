/*
 * Fills the large card: the shared widgets first, through the base Fill, then its own texts and
 * main picture.
 */
#include "promo/native/Native_Large_Static_Ad_Script.h"

#include "engine/ui/Image.h"

namespace KorvelSdk {

void Native_Large_Static_Ad_Script::Fill(Engine::Sandbox::NativeAd& ad) {
    using Engine::Sandbox::NativeAd;
    NativeAdLayout::Fill(ad);
    NativeAdSource::FillText(ad, Ad_Description, ad.GetBodyText(), &NativeAd::RegisterBodyTextGameObject);
    NativeAdSource::FillText(ad, Ad_Advertiser, ad.GetAdvertiserText(), &NativeAd::RegisterAdvertiserTextGameObject);
    NativeAdSource::FillText(ad, Ad_Store, ad.GetStore(), &NativeAd::RegisterStoreGameObject);
    NativeAdSource::FillText(ad, Ad_Price, ad.GetPrice(), &NativeAd::RegisterPriceGameObject);
    if (Ad_Image) {
        auto textures = ad.GetImageTextures();
        // Only the first texture is shown, and the check is needed because front() on an empty
        // list is undefined.
        if (!textures.empty()) NativeAdSource::ShowTexture(Ad_Image, textures.front());
        ad.RegisterImageGameObjects({&Ad_Image->gameObject()});
    }
}

}  // namespace KorvelSdk
