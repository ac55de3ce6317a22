/*
 * Prepares an elytra picture for the model: checks the size of the authored texture, cuts out the
 * part that is shown, keeps its pixels in colorMaps and has the body parts refresh. GetColor
 * answers from that pixel copy, not from the texture.
 */
#include "core/Elytra.h"

#include "core/BodyPart.h"
#include "core/ColorGrid.h"
#include "core/TextureUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Main::View {

void Elytra::Awake() {
    // This picture remains the skin when the authored texture is absent or has the wrong size,
    // since the load then returns early.
    skin = TextureUtility::LoadBuiltIn(runtime(), "elytra/empty");
    LoadDefaultElytraSkin();
    bodyParts = gameObject().GetComponentsInChildren<BodyPart>(true);
    tryAutoLoad = false;
}

void Elytra::LoadDefaultElytraSkin() {
    if (!elytraTexture) {
        Engine::Log::Error("elytra Texture is  null");
        return;
    }
    if (!TextureUtility::HasSize(elytraTexture, 64, 32)) {
        Engine::Log::Error("elytra not supported");
        return;
    }
    Engine::Log::Error("texture is available");
    subElytraTexture = TextureUtility::GetSubTexture(elytraTexture.get(), {22, 10}, {24, 22});
    skin = subElytraTexture;
    colorMaps = subElytraTexture->GetPixels();
    TempLoad();
}

void Elytra::TempLoad() {
    for (BodyPart* part : bodyParts) {
        if (part && part->HasPixelsData()) part->RefreshElytraData();
    }
}

Engine::Color Elytra::GetColor(int i, int j) const {
    // Without a skin the width is 0 and the lookup yields transparent black. With a width of 24, i
    // = 3 and j = 2 read entry 51.
    int width = skin ? skin->width() : 0;
    Engine::Log::Info("GetColor:{} :j:{}  final =>{}{}", i, j, j * width, i);
    return ColorMapAt(colorMaps, width, i, j);
}

void Elytra::Paint2422TextureOnSkin(const std::shared_ptr<Engine::Texture>& s) {
    if (!TextureUtility::HasSize(s, 24, 22)) {
        Engine::Log::Error("return kare che");
        return;
    }
    // A skin of another size is replaced by a new texture; one that already fits is written in
    // place, so whatever else shares that texture, such as subElytraTexture, changes with it.
    if (!TextureUtility::HasSize(skin, 24, 22)) skin = std::make_shared<Engine::Texture>(24, 22);
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 22; ++y) skin->SetPixel32(x, y, s->GetPixel32(x, y));
    }
}

}  // namespace Main::View
