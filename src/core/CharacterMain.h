#pragma once
// The animated preview's character: three model variants, one per kind of skin (the older 64x32
// picture, a 64x64 one with 4-pixel-wide arms, a 64x64 one with slim 3-pixel arms), each of six
// textured pieces that share the skin as one texture, and an animator with one boolean per
// variant ("Anim1", "Anim2", "Anim3") that picks the variant's rig. This is the model: the
// variant choice and the built-in skins. The gallery import, the downloads and the gallery
// export are left to the concrete character of storage/ (CharacterMainStorage).

#include <memory>
#include <string>

#include "core/Character.h"
#include "core/ExportOutcome.h"
#include "core/SceneElement.h"
#include "engine/core/HandlerList.h"
#include "engine/gfx/Texture.h"

namespace Engine {
class Animator;
class SceneObject;
}  // namespace Engine

namespace Main::View {

class CharacterMain : public SceneElement {
public:
    // Authored.
    Engine::SceneObject* player64x32 = nullptr;
    Engine::SceneObject* player64x64 = nullptr;
    Engine::SceneObject* playerSlim = nullptr;
    float defaultRotation = 0.0f;  // degrees about the vertical axis
    int dummySkinIndex = 0;
    // Loads keep running on this component while the preview is hidden (a component's tasks stop
    // with its object); this component itself when unset.
    Engine::Component* loadRunner = nullptr;

    std::shared_ptr<Engine::Texture> skin;
    std::shared_ptr<Engine::Texture> skin2;
    bool isSkinLoaded = false;
    std::string skinName;
    Engine::Animator* mainAnimator = nullptr;  // taken from this object at start
    // Stored by the registration calls; no part of the preview reads them.
    bool isSkinLocked = false;
    int characterIndex = 0;
    int currentskinIndex = 0;
    bool clicked = false;
    int id = 0;

    // Counts the skins shown, so that a watcher can tell that the skin changed since it looked.
    int skinVersion = 0;
    // The skinVersion of the built-in skin shown at start (-1 before): not a choice of the user.
    int startSkinVersion = -1;
    // Raised after every skin shown.
    Engine::HandlerList<> skinChanged;
    // Raised for what a download has to tell the user (the download kinds of SkinNotice).
    Engine::HandlerList<SkinNotice> skinNotice;
    // Raised as the gallery export runs.
    Engine::HandlerList<ExportOutcome> exportReported;
    // The file the last gallery export wrote.
    std::filesystem::path lastExportedFile;

    void SetSkinOnclick();
    void SetSkinOnclick(int dummyindex);
    void RegisterClickedEvent(bool clickedValue, const std::shared_ptr<Engine::Texture>& skinValue, int idValue);
    void LoadSkinResource(const std::string& name, int skinId);
    void IELoadSkinResourceNew(const std::string& name);
    void SetAnimationClip(const std::string& ClipAnim);
    void LoadSkinDirect(const std::shared_ptr<Engine::Texture>& picture);
    void LoadSkin(const std::shared_ptr<Engine::Texture>& picture);
    void ResetDefaultRotation();
    bool IsPointerOverUIObject() const;

    virtual void LoadSkinGallery() = 0;
    virtual void LoadSkinOnine(const std::string& name) = 0;
    virtual void LoadRandomSkinOnine() = 0;
    virtual void SaveGallery() = 0;

    // The variant shown ("player64x32", "player64x64", "playerSlim"; empty before any skin).
    std::string variantName() const;

protected:
    void OnEnable() override;
    void Start() override;

    // Shows the picture on the variant its size and pixel (50, 44) ask for.
    void ChooseVariant(const std::shared_ptr<Engine::Texture>& picture);
    Engine::Component& Runner() { return loadRunner ? *loadRunner : *this; }
};

}  // namespace Main::View
