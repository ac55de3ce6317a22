#include "promo/native/Native_Small_Static_Ad_Format.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace KorvelSdk {

void Native_Small_Static_Ad_Format::Fill(Engine::Sandbox::NativeAd& ad) {
    FillIcon(ad, Ad_Icon);
    FillChoices(ad, Ad_Choices);
    FillTitle(ad, Ad_Title);
    FillCallToAction(ad, Ad_Calltoactiontext);
    if (Ad_Description) {
        Ad_Description->text = ad.GetBodyText();
        ad.RegisterBodyTextGameObject(Ad_Description->gameObject());
    }
}

}  // namespace KorvelSdk
