#pragma once
// The export dialog: offers the forms that fit what is edited (the character skin, or the cape or
// elytra forms of the current layout, or the game's custom-skin file) and runs each export behind
// a forced ad gate; a cape form is exported only when an ad was shown.

#include <functional>

#include "core/SceneElement.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Main::Controller {
class RootController;
}

namespace Main::View {

class Cape;
class InfoCanvas;

class SaveCharacterCanvas : public SceneElement {
public:
    Cape* character = nullptr;                   // taken from the view registry at start
    Controller::RootController* ctrl = nullptr;  // taken when the dialog is created
    InfoCanvas* infoCanvas = nullptr;            // authored; held for the design
    Engine::Text* tileText = nullptr;            // authored: the title
    // Authored: the object carrying the animated preview (CharacterMain). While it is active in the
    // hierarchy the dialog exports the preview's skin.
    Engine::SceneObject* mainAvatarPreviewObj = nullptr;
    Engine::SceneObject* Cape2217 = nullptr;  // authored: the controls of each form
    Engine::SceneObject* Cape6432 = nullptr;
    Engine::SceneObject* Cape512256 = nullptr;
    Engine::SceneObject* Elytra6432 = nullptr;
    Engine::SceneObject* CharacterSkin = nullptr;
    // The editable skin (body mode): while `skinEditing` says so the dialog offers the skin's two
    // exports, to the gallery and into the game, each behind the forced gate.
    Engine::SceneObject* SkinGallery = nullptr;  // authored
    std::function<bool()> skinEditing;
    std::function<void()> saveSkinGallery;
    std::function<void()> saveSkinMCPE;

    void SetupPopup();
    void Hide();
    // index: 0 cape 22x17, 1 cape 64x32, 2 cape 512x256, anything else the elytra.
    void ClickGalleryButton(int index);
    void ClickMCPEButton();
    void ClickCloseButton();
    void CharacterSaveGallery(int index);
    void MainCharacterSaveGallery();
    void CharacterSaveMCPE(bool result);
    void ClickSkinGalleryButton();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void Click();
    void ShowAdNotLoaded();
    bool SkinMode() const { return skinEditing && skinEditing(); }
    bool PreviewShown() const;
    // Closes the dialog and runs `save` once the forced gate has shown an ad.
    void SaveSkinBehindAd(const std::function<void()>& save);
};

}  // namespace Main::View
