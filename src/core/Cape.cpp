/*
 * Holds the design being edited and moves its colours between textures and the tiles of the cape
 * and elytra models. Loading cuts the editable region out of a picture, stores its colours in
 * colorMaps and refreshes the parts, which read them back through GetColor. UpdateSkinFromPixels
 * goes the other way, from painted tiles into skin and colorMaps. Since GetColor reads colorMaps
 * with the width of skin, the two must always describe the same layout. NewSetup switches layouts
 * and records the choice as a preference, which RefreshModels reads at Awake.
 */
#include "core/Cape.h"

#include <cstdio>

#include "core/BodyPart.h"
#include "core/CapeController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/TextureUtility.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"

namespace Main::View {

namespace {

constexpr const char* kLastMode = "LastMode";

TexturePtr NewTexture(int width, int height) { return std::make_shared<Engine::Texture>(width, height); }

bool HasSize(const TexturePtr& texture, int width, int height) {
    return TextureUtility::HasSize(texture, width, height);
}

}  // namespace

std::string ColorText(Engine::Color c) {
    // snprintf cuts the text at the buffer's size, so extreme channel values cannot overrun it.
    char text[96];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", double(c.r), double(c.g), double(c.b),
                  double(c.a));
    return text;
}

int Cape::LastMode() const { return runtime().GetService<Engine::Platform>().prefs().GetClampedInt(kLastMode, 0); }

void Cape::SetLastMode(int value) {
    runtime().GetService<Engine::Platform>().StorePref(kLastMode, value);
}

void Cape::Awake() {
    StartTask(InitDefaultSkin());
    // Both part lists are collected whichever model is in use, so a later switch finds its tiles'
    // parts ready.
    if (capeObject) InitCapeBodyParts(capeObject->transform());
    if (elytraObject) InitElytraBodyParts(elytraObject->transform());
    RefreshModels();
}

// A missing skin is passed on as width 0.
Engine::Color Cape::GetColor(int x, int y) const { return ColorMapAt(colorMaps, skin ? skin->width() : 0, x, y); }

void Cape::ShowModel(bool cape) {
    if (capeObject) capeObject->SetActive(cape);
    if (elytraObject) elytraObject->SetActive(!cape);
}

void Cape::SetHeaderText(const std::string& text) { headerTextChanged.Raise(text); }

void Cape::LogSetColor0() const {
    Engine::Color fromSkin = skin ? skin->GetPixel(1, 1) : Engine::Color::Clear();
    Engine::Color fromCape = capeTexture ? capeTexture->GetPixel(1, 1) : Engine::Color::Clear();
    Engine::Log::Error("SetColor0:{}  :raw:{}", ColorText(fromSkin), ColorText(fromCape));
}

// Restores the model and resolution from the stored mode: 0 and 1 show the cape, 3 the elytra.
// Other values, such as the 2 that NewSetup stores for C512256, change nothing here.
void Cape::RefreshModels() {
    int mode = LastMode();
    if (mode == 0 || mode == 1) {
        ShowModel(true);
        CurrentResolution = CapeResolution(mode);
    } else if (mode == 3) {
        CurrentResolution = CapeResolution::Elytra6432;
        ShowModel(false);
    }
}

void Cape::OnClickGridOnOff(bool selected) {
    for (Engine::SceneObject* grid : GridObjects) {
        if (grid) grid->SetActive(selected);
    }
}

// Replaces the design with a built-in one: picks the resource, clears the undo history, records
// the mode, then loads the picture. A resolution without a resource stops after the history is
// cleared.
void Cape::NewSetup(CapeResolution cape) {
    // Raised first, while skin and colorMaps still hold the outgoing design.
    designReplacing.Raise();
    const char* resource = nullptr;
    const char* header = nullptr;
    switch (cape) {
        case CapeResolution::C2217:
            resource = "cape/e0";
            header = "cape 22x17";
            break;
        case CapeResolution::C6432:
            resource = "cape/e1";
            header = "cape 64x32";
            break;
        case CapeResolution::C512256:
            resource = "cape/e2";
            break;
        case CapeResolution::Elytra6432:
            resource = "cape/e3";
            header = "Elytra 64x32";
            break;
        default:
            break;
    }
    // The recorded steps belong to the design being replaced.
    if (auto* undo = Controller::UndoRedoController::Instance(runtime())) undo->InitStacks();
    if (!resource) return;

    switch (cape) {
        case CapeResolution::C2217:
        case CapeResolution::C6432:
            CurrentResolution = cape;
            SetLastMode(int(cape));
            ShowModel(true);
            break;
        case CapeResolution::C512256:
            // This resolution is edited as C6432, while the stored mode 2 keeps the choice
            // distinct.
            CurrentResolution = CapeResolution::C6432;
            SetLastMode(2);
            break;
        case CapeResolution::Elytra6432:
            CurrentResolution = cape;
            SetLastMode(3);
            ShowModel(false);
            break;
    }

    if (TexturePtr picture = TextureUtility::LoadBuiltIn(runtime(), resource)) {
        if (cape == CapeResolution::Elytra6432) {
            LoadElytraWithTexture(picture);
        } else {
            LoadSkinWithTexture(picture);
        }
    }
    // Comes after loading because the loaders set a header too, and this one must be the last.
    // C512256 has none, so the loader's text stays.
    if (header) SetHeaderText(header);
}

// Chooses the layout from the picture's size alone. A 22x17 picture is copied whole, while a 64x32
// one is first cut down to its cape region.
void Cape::LoadSkinWithTexture(TexturePtr cape) {
    capeTexture = cape;
    if (HasSize(cape, 22, 17)) {
        SetHeaderText("cape 22x17");
        skin = NewTexture(22, 17);
        Engine::Log::Error("2217");
        galleryPickedTexture = cape;
        Paint22x17TextureOnSkin(cape);
    } else if (HasSize(cape, 64, 32)) {
        SetHeaderText("cape 64x32");
        // The working texture is 22x17 here too, since only the cape region of the sheet is
        // edited.
        skin = NewTexture(22, 17);
        Engine::Log::Error("6432");
        SaveTexureOnPersistentDataPath(cape, "gload.png");
        // The full sheet is kept here, while capeTexture is narrowed to the region below.
        galleryPickedTexture = cape;
        // The region covers columns 0 to 21 and rows 15 to 31, so its pixel (0, 0) is the sheet's
        // (0, 15).
        capeTexture = TextureUtility::GetSubTexture(cape.get(), {0, 15}, {22, 17});
        Paint22x17TextureOnSkin(capeTexture);
    } else if (HasSize(cape, 512, 256)) {
        Engine::Log::Error("512256");
        TempLoadCape();
        return;
    } else {
        skin = NewTexture(22, 17);
        SetHeaderText("cape 22x17");
        Engine::Log::Error("default  2217");
        Engine::Log::Error("2217");
        Paint22x17TextureOnSkin(cape);
        LogSetColor0();
    }
    // The copy must be taken after painting skin and before the refresh, because the tiles take
    // their colours from colorMaps.
    colorMaps = skin->GetPixels();
    TempLoadCape();
}

// Copies the picked picture into the existing skin. It creates no working texture and refreshes no
// tiles itself.
void Cape::LoadCapeSkinFromGallery(const TexturePtr& pickedTexture2D) {
    SaveTexureOnPersistentDataPath(pickedTexture2D, "gload.png");
    galleryPickedTexture = pickedTexture2D;
    capeTexture = pickedTexture2D;
    Paint22x17TextureOnSkin(pickedTexture2D);
    LogSetColor0();
    if (skin) colorMaps = skin->GetPixels();
}

void Cape::LoadCapeSkinFromGallery6432(const TexturePtr& pickedTexture2D) {
    SaveTexureOnPersistentDataPath(pickedTexture2D, "gload.png");
    galleryPickedTexture = pickedTexture2D;
    TexturePtr region = TextureUtility::GetSubTexture(pickedTexture2D.get(), {0, 15}, {22, 17});
    // A new texture of the region's size makes the copy below independent of the layout edited
    // before.
    skin = std::make_shared<Engine::Texture>(22, 17);
    Engine::Log::Info("LoadCapeSkinFromGallery6432");
    capeTexture = region;
    Paint22x17TextureOnSkin(region);
    LogSetColor0();
    colorMaps = skin->GetPixels();
    Engine::Log::Info("LoadCapeSkinFromGallery6432 111 ");
}

// Accepts a 64x32 sheet or an already cut 24x22 region. Any other size returns before skin,
// colorMaps and the tiles are touched.
void Cape::LoadElytraWithTexture(TexturePtr elytra) {
    SetHeaderText("Elyta 64x32");
    elytraTexture = elytra;
    TexturePtr rect;
    if (HasSize(elytra, 64, 32)) {
        Engine::Log::Error("texture is available");
        // The elytra region spans columns 22 to 45 and rows 10 to 31 of the sheet.
        rect = TextureUtility::GetSubTexture(elytra.get(), {22, 10}, {24, 22});
    } else if (HasSize(elytra, 24, 22)) {
        rect = elytra;
    } else {
        Engine::Log::Error("elytra not supported");
        return;
    }
    subElytraTexture = rect;
    // The new skin supplies the width of 24 that GetColor needs, while the colours come straight
    // from the region. UpdateSkinFromPixels later writes the tiles into skin.
    skin = NewTexture(24, 22);
    colorMaps = rect->GetPixels();
    TempLoadElytra();
}

void Cape::LoadDefaultCapeSkin() {
    auto* controller = CapeController::Instance(runtime());
    if (!controller || controller->capeTextures.empty()) {
        Engine::Log::Error("no catalogue capes to load the default cape from");
        return;
    }
    int index = controller->currentCapInt();
    if (index < 0 || index >= int(controller->capeTextures.size())) {
        Engine::Log::Error("currentCapInt {} is outside the catalogue; using cape 0", index);
        // Cape 0 exists here, because an empty catalogue has already returned.
        index = 0;
    }
    capeTexture = controller->capeTextures[size_t(index)];
    Paint22x17TextureOnSkin(capeTexture);
    LogSetColor0();
    colorMaps = skin->GetPixels();
}

// Cuts the region again from the elytra texture already held, which must be a full 64x32 sheet,
// and repaints the tiles from it.
void Cape::LoadDefaultElytraSkin() {
    if (!elytraTexture) {
        Engine::Log::Error("elytra Texture is  null");
        return;
    }
    if (!HasSize(elytraTexture, 64, 32)) {
        Engine::Log::Error("elytra not supported");
        return;
    }
    Engine::Log::Error("texture is available");
    subElytraTexture = TextureUtility::GetSubTexture(elytraTexture.get(), {22, 10}, {24, 22});
    skin = NewTexture(24, 22);
    colorMaps = subElytraTexture->GetPixels();
    TempLoadElytra();
}

void Cape::TempLoadCape() {
    for (BodyPart* part : bodyCapeParts) {
        // Parts without tiles are skipped; their own Start builds the grid and can colour it then.
        if (part && part->HasPixelsData()) part->RefreshSkinData();
    }
}

void Cape::TempLoadElytra() {
    for (BodyPart* part : bodyelytraParts) {
        if (part && part->HasPixelsData()) part->RefreshElytraData();
    }
}

// Copies pixel by pixel and demands exactly 22x17, so the loops stay inside the source. On another
// size, or without a skin, the working texture keeps its content.
void Cape::Paint22x17TextureOnSkin(const TexturePtr& s) {
    if (!HasSize(s, 22, 17)) {
        Engine::Log::Error("return kare che");
        return;
    }
    if (!skin) return;
    for (int x = 0; x < 22; ++x) {
        for (int y = 0; y < 17; ++y) skin->SetPixel32(x, y, s->GetPixel32(x, y));
    }
}

// Copies the whole subtexture or nothing. A 24x22 piece at (22, 10) fits a 64x32 sheet, as 46 <=
// 64 and 32 <= 32, but at (22, 11) it would need 33 rows and is refused.
void Cape::OverrideTextureWithSubtexture(Engine::Texture* mainTexture, const Engine::Texture* subTexture,
                                         glm::vec2 offset) {
    if (!mainTexture || !subTexture || offset.x < 0 || offset.y < 0) return;
    if (offset.x + float(subTexture->width()) > float(mainTexture->width())) return;
    if (offset.y + float(subTexture->height()) > float(mainTexture->height())) return;
    int ox = int(offset.x);
    int oy = int(offset.y);
    for (int r = 0; r < subTexture->height(); ++r) {
        for (int c = 0; c < subTexture->width(); ++c)
            mainTexture->SetPixel32(ox + c, oy + r, subTexture->GetPixel32(c, r));
    }
    mainTexture->Apply();
}

namespace {
std::vector<BodyPart*> CollectParts(Engine::Transform& parent) {
    return parent.gameObject().GetComponentsInChildren<BodyPart>(true);
}
}  // namespace

void Cape::InitCapeBodyParts(Engine::Transform& parent) {
    bodyCapeParts = CollectParts(parent);
    // The undo controller is handed the list at collection time, so collecting the parts again
    // must also pass it on.
    if (auto* undo = Controller::UndoRedoController::Instance(runtime())) undo->bodyCapeParts = bodyCapeParts;
}

void Cape::InitElytraBodyParts(Engine::Transform& parent) {
    bodyelytraParts = CollectParts(parent);
    if (auto* undo = Controller::UndoRedoController::Instance(runtime())) undo->bodyelytraParts = bodyelytraParts;
}

std::optional<ColorGrid> Cape::CurrentPixelColors(CapeResolution capeResolution) const {
    LayoutRect rect = EditedRect(capeResolution);
    // A zero width marks a resolution without an editable rectangle, and the caller gets no grid.
    if (rect.width == 0) return std::nullopt;
    const auto& parts = capeResolution == CapeResolution::Elytra6432 ? bodyelytraParts : bodyCapeParts;
    return ReadTiles(parts, rect.width, rect.height);
}

// The View:: qualifier is needed: the member hides the free function, and an unqualified call
// would recurse.
void Cape::Colorize(ColorGrid& skinGrid, const BodyPart& bp, int i, int j) { View::Colorize(skinGrid, bp, i, j); }

// Writes the painted tiles back into the working texture. A resolution that yields no grid leaves
// skin and colorMaps as they were.
void Cape::UpdateSkinFromPixels(CapeResolution cape) {
    std::optional<ColorGrid> grid = CurrentPixelColors(cape);
    if (!grid) return;
    // A working texture left at another layout's size (an elytra import that loaded nothing)
    // would keep only part of the tiles; it takes the size of what it now holds.
    if (!skin || skin->width() != grid->width || skin->height() != grid->height) {
        skin = NewTexture(grid->width, grid->height);
    }
    PaintGrid(*grid, *skin);
    // Without this copy, the next tile refresh would bring back the colours from before the
    // painting.
    colorMaps = skin->GetPixels();
}

}  // namespace Main::View
