/*
 * Shows a skin picture on one of three character variants and sets the animator boolean that goes
 * with it. The built-in loads and the two direct loads all end in ChooseVariant, which textures
 * the variant, switches the animator and visibility, then counts and announces the change. The
 * active flags of the variants are the record of the choice: OnEnable and variantName read it back
 * from them.
 */
#include "core/CharacterMain.h"

#include "core/PointerOverUi.h"
#include "core/TextureUtility.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/MeshRenderer.h"

namespace Main::View {

namespace {

constexpr int kPieces = 6;

// Textures at most the first six children; a variant with fewer is handled, and further children
// keep their material.
void TexturePieces(Engine::SceneObject* variant, const std::shared_ptr<Engine::Texture>& picture) {
    if (!variant) return;
    Engine::Transform& root = variant->transform();
    for (int i = 0; i < kPieces && i < root.childCount(); ++i) {
        auto* renderer = root.GetChild(i)->gameObject().GetComponent<Engine::MeshRenderer>();
        if (renderer && renderer->material) renderer->material->mainTexture = picture;
    }
}

void Show(Engine::SceneObject* variant, bool shown) {
    if (variant) variant->SetActive(shown);
}

}  // namespace

void CharacterMain::Start() {
    mainAnimator = gameObject().GetComponent<Engine::Animator>();
    // A skin chosen before the preview was first shown stays: the built-in one would replace it.
    if (skin) return;
    SetSkinOnclick();
    // If the first load succeeds, both counters are 1; the next skin makes skinVersion 2, which
    // tells it from the built-in one. After a failed load this stays -1.
    if (skin) startSkinVersion = skinVersion;
}

void CharacterMain::OnEnable() {
    // The object can be enabled before Start has fetched the animator; there is no boolean to set
    // then.
    if (!mainAnimator) return;
    if (player64x32 && player64x32->activeSelf())
        SetAnimationClip("Anim1");
    else if (playerSlim && playerSlim->activeSelf())
        SetAnimationClip("Anim2");
    else if (player64x64 && player64x64->activeSelf())
        SetAnimationClip("Anim3");
}

void CharacterMain::SetSkinOnclick() { IELoadSkinResourceNew(std::to_string(dummySkinIndex)); }

void CharacterMain::SetSkinOnclick(int dummyindex) { IELoadSkinResourceNew(std::to_string(dummyindex)); }

// Only stores the values and shows nothing, yet a non-null skin stored before Start keeps the
// built-in one from loading.
void CharacterMain::RegisterClickedEvent(bool clickedValue, const std::shared_ptr<Engine::Texture>& skinValue,
                                         int idValue) {
    clicked = clickedValue;
    skin = skinValue;
    id = idValue;
}

void CharacterMain::LoadSkinResource(const std::string& name, int skinId) {
    currentskinIndex = skinId;
    IELoadSkinResourceNew(name);
}

void CharacterMain::IELoadSkinResourceNew(const std::string& name) {
    const std::string resource = "Skins/" + name;
    Engine::Log::Info("Load skin");
    Engine::Log::Error("{}", resource);
    auto picture = TextureUtility::LoadBuiltIn(runtime(), resource);
    // A missing picture leaves the skin shown before in place.
    if (!picture) {
        Engine::Log::Error("skin is null");
        return;
    }
    skin = picture;
    skin2 = picture;
    ChooseVariant(picture);
    isSkinLoaded = true;
}

void CharacterMain::SetAnimationClip(const std::string& ClipAnim) {
    // A load can arrive before Start, so the animator is fetched on demand.
    if (!mainAnimator) mainAnimator = gameObject().GetComponent<Engine::Animator>();
    if (!mainAnimator) {
        Engine::Log::Error("Animation clip:{} (no animator)", ClipAnim);
        return;
    }
    // All three are cleared first so that two variants' booleans are never left true together.
    for (const char* name : {"Anim1", "Anim2", "Anim3"}) mainAnimator->SetBool(name, false);
    Engine::Log::Error("Animation clip:{}", ClipAnim);
    mainAnimator->SetBool(ClipAnim, true);
}

void CharacterMain::LoadSkinDirect(const std::shared_ptr<Engine::Texture>& picture) {
    if (!picture) return;
    skin = picture;
    skin2 = picture;
    ChooseVariant(picture);
}

// Unlike LoadSkinDirect, this clears skinName and leaves skin2 as it was.
void CharacterMain::LoadSkin(const std::shared_ptr<Engine::Texture>& picture) {
    if (!picture) return;
    skin = picture;
    skinName.clear();
    ChooseVariant(picture);
}

// The picture must not be null; the callers check. The filter mode is changed on the shared
// texture itself, and point sampling keeps the skin's pixels sharp when enlarged.
void CharacterMain::ChooseVariant(const std::shared_ptr<Engine::Texture>& picture) {
    picture->filterMode = Engine::FilterMode::Point;
    Engine::SceneObject* variant = nullptr;
    const char* clip = nullptr;
    // Only the height is tested, so a 64x32 picture goes to player64x32. At height 64, any
    // non-zero alpha at (50, 44), even 1, means wide arms, and 0 means slim.
    if (picture->height() != 64) {
        variant = player64x32;
        clip = "Anim1";
    } else if (picture->GetPixel32(50, 44).a != 0) {
        variant = player64x64;
        clip = "Anim3";
    } else {
        variant = playerSlim;
        clip = "Anim2";
    }
    TexturePieces(variant, picture);
    SetAnimationClip(clip);
    for (Engine::SceneObject* each : {player64x32, player64x64, playerSlim}) Show(each, each == variant);
    // Comes last, so that listeners find the new variant already textured and visible.
    ++skinVersion;
    skinChanged.Raise();
}

void CharacterMain::ResetDefaultRotation() { transform().SetLocalEulerAngles({0.0f, defaultRotation, 0.0f}); }

bool CharacterMain::IsPointerOverUIObject() const { return PointerOverUi(runtime()); }

std::string CharacterMain::variantName() const {
    if (player64x32 && player64x32->activeSelf()) return "player64x32";
    if (player64x64 && player64x64->activeSelf()) return "player64x64";
    if (playerSlim && playerSlim->activeSelf()) return "playerSlim";
    return "";
}

}  // namespace Main::View
