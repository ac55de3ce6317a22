#pragma once
// The editor's main screen around the model: the tool group (pencil, fill, dropper, eraser, turn)
// of which exactly one is marked and at most one tool object active, the colour button tinted with
// the paint colour, history and zoom, the body/cape toggle, the new-cape pop-up with the gallery
// import, the view switch to the saved collection, the network check every 5 s and the exit
// question while the back key is held. Several actions pass an ad gate first or after.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
class Texture;
}  // namespace Engine

namespace Main::Controller {
class RootController;
}

namespace Main::View {

class CircleButton;

class MasterCanvas : public SceneElement {
public:
    // Authored.
    Engine::RectTransform* welcomePanel = nullptr;  // design reference only
    Engine::RectTransform* farvioPanel = nullptr;
    CircleButton* buttonNew = nullptr;   // design reference only
    CircleButton* buttonSave = nullptr;  // design reference only
    CircleButton* buttonBody = nullptr;
    CircleButton* buttonClothing = nullptr;  // design reference only
    CircleButton* buttonPencil = nullptr;
    CircleButton* buttonBucket = nullptr;
    CircleButton* buttonColor = nullptr;
    CircleButton* buttonDropper = nullptr;
    CircleButton* buttonUndo = nullptr;    // design reference only
    CircleButton* buttonFarvio = nullptr;  // design reference only
    CircleButton* buttonEraser = nullptr;
    CircleButton* buttonRotate = nullptr;
    CircleButton* buttonZoomIn = nullptr;        // design reference only
    CircleButton* buttonZoomOut = nullptr;       // design reference only
    CircleButton* buttonRedo = nullptr;          // design reference only
    CircleButton* buttonTriggeredAd = nullptr;   // design reference only
    std::array<CircleButton*, 5> toggleGroup{};  // built at start
    // The brush tools' column, in the same group as the tools above (MasterCanvasBrushes.cpp).
    std::array<CircleButton*, 4> brushToolButtons{};  // rectangle, darken, lighten, noise
    Controller::RootController* ctrl = nullptr;  // taken when the screen is created
    Engine::SceneObject* internetconnectionPopup = nullptr;
    Engine::SceneObject* GridPanel = nullptr;  // design reference only
    Engine::SceneObject* tutorialPanel = nullptr;
    Engine::SceneObject* howToUseSkinPanel = nullptr;  // design reference only
    Engine::SceneObject* selectThemePanel = nullptr;
    Engine::SceneObject* exitPopup = nullptr;
    Engine::SceneObject* mainCharecter = nullptr;
    Engine::SceneObject* mainCap = nullptr;
    Engine::SceneObject* leftPanel = nullptr;
    Engine::SceneObject* rightPanel = nullptr;
    Engine::SceneObject* charecterCapskin = nullptr;  // design reference only
    Engine::SceneObject* mainCapskin = nullptr;       // design reference only
    Engine::SceneObject* button_new_for_cape = nullptr;
    Engine::SceneObject* button_new = nullptr;
    Engine::SceneObject* button_save = nullptr;  // design reference only
    Engine::SceneObject* button_cap = nullptr;
    Engine::SceneObject* button_grid = nullptr;
    Engine::Text* HeaderText = nullptr;
    std::vector<Engine::SceneObject*> EditorScreens;
    std::vector<Engine::SceneObject*> CollectionScreens;
    int32_t cnt = 0;  // 0 cape mode, 1 body mode
    bool bodyMode() const { return cnt == 1; }
    Engine::SceneObject* capePickFromGalleryPopup = nullptr;
    Engine::SceneObject* capePickFromGalleryNotSupported = nullptr;
    bool isEditorShowing = true;
    // Start-up and background work.
    void InitButtonGroup();
    void InitFirstMode();
    void CheckInterNetConnection();
    void UpdateButtonColor(Engine::Color color);
    void DeselectAll();
    void DisableGroupControllers();

    // Buttons.
    void ClickButtonPencil();
    void ClickButtonBucket();
    void ClickButtonDropper();
    void ClickButtonEraser();
    void ClickButtonRotate();
    void ClickButtonRectangle();
    void ClickButtonDarken();
    void ClickButtonLighten();
    void ClickButtonNoise();
    void ClickButtonColor();
    void ClickButtonZoomIn();
    void ClickButtonZoomOut();
    void ClickButtonUndo();
    void ClickButtonRedo();
    void ClickButtonClothing();
    void ClickButtonGridDelegate();
    void ClickButtonGridPanel();
    // Grid lines off when the button was marked, on when it was not; then the timed ad gate.
    void GridsOnOff(CircleButton* CB);
    void ClickButtonBody();
    void ClickButtonMenu();
    void ClickButtonNew();
    void ClickButtonCapePick();
    void ClickButtonSave();
    void OnClickSelectThemeButton();
    void OnClickTutorialButton();
    void OnClickCollectionView();
    void OnClickBackFromCollectionView();
    void OnClickCapSelectionButton();
    void CreateNewCape2217();
    void CreateNewCape6432();
    void CreateNewCape512256();
    void CreateNewElytra6432();
    // index 0: from the new-cape pop-up; any other value: the retry of the not-supported pop-up.
    void OnclickCapePickFromGalleryButton(int index);
    void OnclickElytraPickFromGalleryButton();
    void OnclickCapePickFromGalleryCancelButton();
    void OnClickCapePickFromGalleryNotSupportedCancelButton();
    void ClickButtonTriggeredAd();
    void ClickButtonFarvio();
    void ClickButtonCloseFarvio();
    void OnClickexitYes();
    // The pop-ups' own closing controls.
    void CloseExitPopup();
    void CloseInternetPopup();

    // The twins that do the work.
    void ClickButtonPencilDelegate();
    void ClickButtonBucketDelegate();
    void ClickButtonDropperDelegate();
    void ClickButtonEraserDelegate();
    void ClickButtonRotateDelegate();
    void ClickButtonColorDelegate();
    void ClickButtonClothingDelegate();
    void ClickButtonBodyDelegate();
    void ClickButtonMenuDelegate();
    void ClickButtonNewDelegate();
    void ClickButtonCapePickDelegate();
    void ClickButtonSaveDelegate();

    // The largest side of a picked picture; larger ones arrive scaled down to fit.
    static constexpr int kPickMaxSize = 64;
    static constexpr const char* kPickTitle = "Select a PNG image";
    static constexpr const char* kPickMimeType = "image/png";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Click();
    void DeselectBrushTools();
    void DisableBrushTools();
    void SelectTool(CircleButton* button, Engine::Component* tool);
    void NewLayout(int layout);
    void AfterTimedGate(void (MasterCanvas::*action)());
    // Opens the gallery picker; `accept` gets the picture when it has decoded.
    void PickPicture(std::function<void(const std::shared_ptr<Engine::Texture>&)> accept);

    std::function<void(bool)> triggeredAdCallback;  // made on first use
};

}  // namespace Main::View
