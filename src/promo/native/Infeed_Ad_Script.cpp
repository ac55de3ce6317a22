/*
 * Hands a native ad's icon, choices mark, title and call to action to the fill helpers, with one
 * widget for each.
 */
#include "promo/native/Infeed_Ad_Script.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace KorvelSdk {

void Infeed_Ad_Script::Fill(Engine::Sandbox::NativeAd& ad) {
    FillIcon(ad, Ad_Icon);
    FillChoices(ad, Ad_Choices);
    FillTitle(ad, Ad_Title);
    FillCallToAction(ad, Ad_Calltoactiontext);
}

}  // namespace KorvelSdk
