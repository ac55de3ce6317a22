#include "promo/native/Native_Large_Static_Ad_Script.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace KorvelSdk {

void Native_Large_Static_Ad_Script::Fill(Engine::Sandbox::NativeAd& ad) {
    FillIcon(ad, Ad_Icon);
    FillChoices(ad, Ad_Choices);
    FillTitle(ad, Ad_Title);
    FillCallToAction(ad, Ad_Calltoactiontext);
    if (Ad_Description) {
        Ad_Description->text = ad.GetBodyText();
        ad.RegisterBodyTextGameObject(Ad_Description->gameObject());
    }
    if (Ad_Advertiser) {
        Ad_Advertiser->text = ad.GetAdvertiserText();
        ad.RegisterAdvertiserTextGameObject(Ad_Advertiser->gameObject());
    }
    if (Ad_Store) {
        Ad_Store->text = ad.GetStore();
        ad.RegisterStoreGameObject(Ad_Store->gameObject());
    }
    if (Ad_Price) {
        Ad_Price->text = ad.GetPrice();
        ad.RegisterPriceGameObject(Ad_Price->gameObject());
    }
    if (Ad_Image) {
        auto textures = ad.GetImageTextures();
        if (!textures.empty()) NativeAdSource::ShowTexture(Ad_Image, textures.front());
        ad.RegisterImageGameObjects({&Ad_Image->gameObject()});
    }
}

}  // namespace KorvelSdk
