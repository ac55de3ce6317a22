/*
 * Switches body mode between an animated preview and an editable character being painted, and
 * carries the skin across at each switch. ShowPainting flips paintingSkin, copies the skin one way
 * or the other and swaps the visible character; LateUpdate then reapplies that visibility every
 * frame from the same flag. The skin callbacks start copies too, so copying marks a transfer in
 * progress and seenSkinVersion records which preview skin has been dealt with.
 */
#include "scenes/PreviewStage.h"

#include <memory>

#include "core/Character.h"
#include "core/CharacterMain.h"
#include "core/TextureUtility.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "scenes/PreviewClips.h"
#include "screens/CircleButton.h"

namespace Scenes {

namespace {

void SetShown(Engine::SceneObject* object, bool shown) {
    // LateUpdate calls this every frame, so an object already in the wanted state is left alone; a
    // null object is skipped.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Paintable(const std::shared_ptr<Engine::Texture>& skin) {
    return TextureUtility::HasSize(skin, 64, 64) || TextureUtility::HasSize(skin, 64, 32);
}

}  // namespace

void PreviewStage::OnEnable() {
    paintingSkin = false;
    if (preview) SetShown(&preview->gameObject(), true);
    if (character) SetShown(&character->gameObject(), false);
    SetShown(buttons, true);
    MarkPaintButton();
}

void PreviewStage::OnDisable() {
    // Back to cape mode: the painted skin stays on the preview for the next time.
    if (paintingSkin) ShowPaintedSkin();
    paintingSkin = false;
    if (character) SetShown(&character->gameObject(), true);
    SetShown(buttons, false);
}

void PreviewStage::MarkPaintButton() {
    if (!paintButton) return;
    if (paintingSkin)
        paintButton->MarkSelected();
    else
        paintButton->MarkDeselected();
}

void PreviewStage::LateUpdate() {
    const bool editor = !editorShowing || editorShowing();
    if (preview) SetShown(&preview->gameObject(), editor && !paintingSkin);
    if (character) SetShown(&character->gameObject(), editor && paintingSkin);
    SetShown(capeModel, false);
}

void PreviewStage::ShowPainting(bool paint) {
    if (!gameObject().ActiveInHierarchy()) {
        Engine::Log::Info("the skin is painted in body mode only");
        return;
    }
    // Asking for the current face does nothing, so repeated calls do not copy the skin again.
    if (paint == paintingSkin) return;
    if (paint) {
        paintingSkin = true;
        TakePreviewSkin();
        if (preview) SetShown(&preview->gameObject(), false);
        if (character) SetShown(&character->gameObject(), true);
    } else {
        paintingSkin = false;
        ShowPaintedSkin();
        if (character) SetShown(&character->gameObject(), false);
        if (preview) SetShown(&preview->gameObject(), true);
    }
    MarkPaintButton();
}

void PreviewStage::TakePreviewSkin() {
    if (!preview || !character || preview->skinVersion == seenSkinVersion) return;
    // Recorded before the checks below, so a skin that is turned down is logged once and not at
    // each entry until the version changes.
    seenSkinVersion = preview->skinVersion;
    // The built-in skin the preview starts with would replace the skin painted before.
    if (preview->skinVersion == preview->startSkinVersion) return;
    if (!Paintable(preview->skin)) {
        Engine::Log::Info("the preview's skin ({}x{}) is not a skin picture: the painted skin stays",
                          preview->skin ? preview->skin->width() : 0, preview->skin ? preview->skin->height() : 0);
        return;
    }
    copying = true;
    character->HandleTexture(preview->skin);
    copying = false;
}

void PreviewStage::ShowPaintedSkin() {
    if (!preview || !character || !character->skin) return;
    // Has to come before the copy below, which takes whatever the texture holds at that moment.
    character->UpdateSkinFromPixels();
    // A copy: the painted texture keeps changing under the brushes.
    auto painted = std::make_shared<Engine::Texture>(*character->skin);
    copying = true;
    preview->LoadSkinDirect(painted);
    copying = false;
    // Read after the load, so the version left by this copy counts as seen and the next
    // TakePreviewSkin does not hand the painted skin back.
    seenSkinVersion = preview->skinVersion;
}

void PreviewStage::OnPreviewSkinChanged() {
    if (copying || !paintingSkin) return;
    TakePreviewSkin();
}

void PreviewStage::OnCharacterSkinReloaded() {
    if (copying || paintingSkin || !gameObject().ActiveInHierarchy()) return;
    ShowPaintedSkin();
}

void PreviewStage::SetMotion(int value) {
    // Wraps in both directions: with three motions 3 gives 0, and -1 gives (-1 + 3) % 3 = 2. The
    // casts to int matter, since an unsigned size would turn -1 into a huge number first.
    motion = ((value % int(kPreviewMotions.size())) + int(kPreviewMotions.size())) % int(kPreviewMotions.size());
    if (preview && preview->mainAnimator)
        preview->mainAnimator->SetFloat(kMotionParameter, float(motion));
    else if (preview) {
        if (auto* animator = preview->gameObject().GetComponent<Engine::Animator>())
            animator->SetFloat(kMotionParameter, float(motion));
    }
    Engine::Log::Info("preview animation: {}", motionName());
}

void PreviewStage::NextMotion() { SetMotion(motion + 1); }

const char* PreviewStage::motionName() const { return kPreviewMotions[size_t(motion)]; }

}  // namespace Scenes
