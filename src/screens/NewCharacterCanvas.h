#pragma once
// The new-skin screen: where the next character skin comes from (the built-in default, the game's
// custom.png, a gallery picture, a player's skin by name, a random player's skin, or the
// catalogue). Every choice closes the screen; the player-name sub-screen and the catalogue lie
// outside it and stay up once it has closed. While it is open the painting tools are blocked.

#include <vector>

#include "core/SceneElement.h"
#include "screens/SkinSources.h"

namespace Engine {
class InputField;
class RectTransform;
}  // namespace Engine

namespace Main::Controller {
class RootController;
}

namespace Main::View {

class BodyPart;
class CatalogCanvas;
class Character;

class NewCharacterCanvas : public SceneElement {
public:
    // Authored.
    Engine::RectTransform* onlineNameCanvas = nullptr;  // holds the name field, confirm and cancel
    CatalogCanvas* catalogCanvas = nullptr;
    // Taken when the screen is first needed: the registry, the character and its faces.
    Character* character = nullptr;
    std::vector<BodyPart*> bodyParts;
    Controller::RootController* ctrl = nullptr;
    // Authored: the model that takes the chosen skin.
    SkinSources skins;

    void ClickSteveButton();
    void ClickMCPEButton();
    void ClickGalleryButton();
    void ClickSearchOnlineButton();
    void ClickSearchOnlineConfirm();
    void ClickSearchOnlineCancel();
    void ClickRandomOnlineButton();
    void ClickCatalogButton();
    void ClickButtonCancel();

    void InitBodyParts();
    // Every face that has its tiles re-reads them from the character's skin.
    void ReloadBodyPartsData();

    // The name field inside onlineNameCanvas; null without one.
    Engine::InputField* NameField() const;

protected:
    void Awake() override;

private:
    // The screen is built hidden and wakes when first shown; a skin can arrive before that.
    void TakeReferences();
    void Click();
    void Close();
    void Ad();
    void ShowWaiting();
    void SetNameScreenShown(bool shown);
};

}  // namespace Main::View
