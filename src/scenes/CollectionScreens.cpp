/*
 * Builds the screens for ready-made designs and the cape catalogue, and the main screen's buttons
 * that open them. The designs live in two trees: a canvas with texts and buttons, and a far-off
 * stage with its own camera and the 3D models. The page view and the big view each have a part in
 * both trees, so the view component holds a list of objects for each and the parts must be
 * switched together. BuildCollectionScreens runs the builders, hides the stage, hands canvas and
 * stage to the main screen and registers the operations last, when their targets exist.
 */
#include "scenes/CollectionScreens.h"

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/Character.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "scenes/CollectionModels.h"
#include "scenes/CollectionStateReport.h"
#include "scenes/EditorParts.h"
#include "scenes/ModelShapes.h"
#include "scenes/UiKit.h"
#include "screens/CapeCatalogue.h"
#include "screens/CapeEltraView.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/LoadTextureOnModel.h"
#include "screens/MasterCanvas.h"
#include "screens/ModelTurntable.h"
#include "screens/StageCameraFit.h"

namespace Scenes {

// Defined in CollectionOperations.cpp. The two signatures have to match, or the program fails to
// link.
void RegisterCollectionOperations(Engine::Runtime& runtime, Main::View::CapeEltraView& view,
                                  Main::View::CapeCatalogue& catalogue, Engine::SceneObject& catalogueObject);

namespace {

using Engine::SceneObject;
using Main::View::CapeEltraView;
using Main::View::KeyboardShortcuts;

namespace Glyph {
inline constexpr char32_t Back = 0xF060, Previous = 0xF053, Next = 0xF054, Collection = 0xF009, Catalogue = 0xF02D;
}

// The stage stands far from the editor's models, so its camera sees nothing of them.
constexpr glm::vec3 kStage{4000.0f, 0.0f, 0.0f};
constexpr float kCameraDistance = 27.0f;
// The cards are 36 by 31 box pixels, so steps of 39 across and 34 down leave a gap of 3 between
// neighbours both ways.
constexpr float kColumnStep = 39.0f * kPixel;
constexpr float kRowStep = 34.0f * kPixel;
constexpr float kBigScale = 2.1f;
const Engine::Color kStageColor{0.11f, 0.12f, 0.16f, 1.0f};
const Engine::Color kCardColor{0.18f, 0.20f, 0.26f, 1.0f};

// A full-size child of the canvas, so that one view's texts, buttons and shortcuts can be switched
// as a whole.
SceneObject& Layer(const UiKit& ui, Engine::Transform& parent, const char* name) {
    SceneObject& layer = ui.runtime.CreateObject(name, &parent);
    layer.AddComponent<Engine::RectTransform>().FillParent();
    return layer;
}

// Takes the anchor ahead of the position, in the same order as Round below, and fixes the colour
// to white.
Engine::Text& Caption(const UiKit& ui, Engine::Transform& parent, const char* name, const std::string& text,
                      glm::vec2 anchor, glm::vec2 position, glm::vec2 size, int fontSize) {
    return ui.Caption(parent, name, text, position, size, fontSize, Engine::Color::White(), anchor);
}

SceneObject& Round(const UiKit& ui, Engine::Transform& parent, const char* name, char32_t glyph, glm::vec2 anchor,
                   glm::vec2 position, const char* operation, const char* tooltip) {
    SceneObject& object = ui.RoundButton(parent, name, glyph, anchor, position, operation);
    object.AddComponent<Engine::Tooltip>(tooltip);
    return object;
}

// A flat dark card behind a slot's model, so each design stands in its own frame.
void Card(Engine::Runtime& runtime, Engine::Transform& parent) {
    // The card is a child of the slot, not of the model, so it stands still while the model turns.
    // It lies 15 pixels behind the slot's centre as the camera sees it, beyond the wings even when
    // they swing round.
    SceneObject& card = runtime.CreateObject("card", &parent);
    card.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 15.0f) * kPixel);
    card.transform().SetLocalScale(glm::vec3(36.0f, 31.0f, 1.0f) * kPixel);
    auto material = std::make_shared<Engine::Material>("card", Engine::Material::Shading::Color);
    material->color = kCardColor;
    card.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Quad(), material);
}

// The stage must have its camera before any model is built, because the models take it for their
// taps.
Engine::Camera& BuildStage(Engine::Runtime& runtime, SceneObject& stage) {
    stage.transform().SetLocalPosition(kStage);
    SceneObject& eye = runtime.CreateObject("CollectionCamera", &stage.transform());
    // The camera stands on the -z side, the side the capes' outer faces point to.
    eye.transform().SetLocalPosition({0.0f, 0.0f, -kCameraDistance});
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.depth = 1.0f;  // over the editor's camera, which has nothing left to show
    camera.backgroundColor = kStageColor;
    auto& fit = eye.AddComponent<Main::View::StageCameraFit>();
    fit.camera = &camera;
    // The height seen at the distance of the models: 2 * 27 * tan(20 degrees), about 19.7 units.
    // It is worked out from the field of view set above, so that line has to come first.
    fit.height = 2.0f * kCameraDistance * std::tan(glm::radians(camera.fieldOfView * 0.5f));
    // In box pixels this is 3 * 39 + 30 = 147. The three cards of a row cover 2 * 39 + 36 = 114,
    // which leaves 16.5 free on either side.
    fit.width = 3.0f * kColumnStep + 30.0f * kPixel;
    return camera;
}

void BuildPageView(const UiKit& ui, Main::View::CapeEltraView& view, SceneObject& canvas) {
    SceneObject& page = Layer(ui, canvas.transform(), "CollectionPageView");
    Caption(ui, page.transform(), "CollectionTitle", "Ready-made designs", {0.5f, 1.0f}, {0.0f, -40.0f},
            {600.0f, 44.0f}, 30);
    // The page count is rounded up: 70 designs at six a page give (70 + 5) / 6 = 12 pages, the
    // last one partly filled. The text is made once, so it doesn't follow a later change of
    // MaxItem.
    Caption(ui, page.transform(), "CollectionHint",
            "Tap a design to see it big  \u00b7  " + std::to_string(view.MaxItem) + " designs on " +
                std::to_string((view.MaxItem + CapeEltraView::kItemsPerPage - 1) / CapeEltraView::kItemsPerPage) +
                " pages",
            {0.5f, 1.0f}, {0.0f, -76.0f}, {600.0f, 28.0f}, 17);
    // "Page 1" is a first value; the view keeps the pointer so that the label can be refilled for
    // another page.
    view.aageTxt = &Caption(ui, page.transform(), "CollectionPageText", "Page 1", {0.5f, 0.0f}, {0.0f, 96.0f},
                            {240.0f, 40.0f}, 24);
    Round(ui, page.transform(), "buttonBackFromCollection", Glyph::Back, {0.0f, 1.0f}, {56.0f, -44.0f},
          "MasterCanvas.OnClickBackFromCollectionView", "Back to the editor (Backspace)");
    // The view keeps both arrows as well as the label, so that it can adapt them to the page
    // shown.
    view.previousArrow = &Round(ui, page.transform(), "buttonCollectionPrevious", Glyph::Previous, {0.0f, 0.5f},
                                {64.0f, 0.0f}, "CapeEltraView.PreviousPage", "Previous page (Left arrow)");
    view.nextArrow = &Round(ui, page.transform(), "buttonCollectionNext", Glyph::Next, {1.0f, 0.5f}, {-64.0f, 0.0f},
                            "CapeEltraView.NextPage", "Next page (Right arrow)");
    using Engine::KeyCode;
    // The shortcuts sit on the page layer and not on the canvas, because Backspace leads back to
    // the editor here but back to the designs in the big view.
    UiKit::Shortcuts(page).bindings = {
        {KeyCode::LeftArrow, false, KeyboardShortcuts::Shift::Either, "CapeEltraView.PreviousPage", {}, "Left"},
        {KeyCode::RightArrow, false, KeyboardShortcuts::Shift::Either, "CapeEltraView.NextPage", {}, "Right"},
        {KeyCode::Backspace,
         false,
         KeyboardShortcuts::Shift::Either,
         "MasterCanvas.OnClickBackFromCollectionView",
         {},
         "Backspace"}};
    // The second entry of this list; BuildCollection has already added the slots with the models.
    view.CapeCollectionView.push_back(&page);
}

void BuildBigView(const UiKit& ui, Main::View::CapeEltraView& view, SceneObject& canvas) {
    SceneObject& big = Layer(ui, canvas.transform(), "CollectionBigView");
    // The title is kept by the view, since "Design" is a placeholder for the selected one.
    view.selectedTitle =
        &Caption(ui, big.transform(), "BigViewTitle", "Design", {0.5f, 1.0f}, {0.0f, -40.0f}, {700.0f, 44.0f}, 30);
    Caption(ui, big.transform(), "BigViewHint", "Drag to turn it", {0.5f, 1.0f}, {0.0f, -76.0f}, {600.0f, 28.0f}, 17);
    Round(ui, big.transform(), "buttonBackToDesigns", Glyph::Back, {0.0f, 1.0f}, {56.0f, -44.0f},
          "CapeEltraView.BackSelectedCapeBigView", "Back to the designs (Backspace)");
    // Name, label, operation, place, emphasis and tooltip of a button stand in one row, and the
    // loop below makes the buttons from them. The shortcuts named in the tooltips are bound
    // separately further down and have to be kept in step.
    const struct {
        const char* name;
        const char* label;
        const char* operation;
        float x;
        bool primary;
        const char* tooltip;
    } buttons[] = {
        {"buttonEditCape", "Edit as cape", "CapeEltraView.EditCape", -230.0f, true,
         "Open the cape in the editor (Return)"},
        {"buttonEditElytra", "Edit as elytra", "CapeEltraView.EditElytra", 0.0f, false,
         "Open the elytra in the editor (Shift+Return)"},
        {"buttonSaveDesign", "Save to gallery", "CapeEltraView.SaveGallery", 230.0f, false,
         "Save the whole picture to the gallery (Ctrl+S)"},
    };
    SceneObject& row = ui.runtime.CreateObject("BigViewButtons", &big.transform());
    // The buttons are 210 wide at -230, 0 and 230, so they lie 20 apart and cover 670 of the row's
    // 720.
    ui.Place(row, {0.5f, 0.0f}, {0.0f, 124.0f}, {720.0f, 56.0f});
    for (const auto& b : buttons) {
        SceneObject& button = ui.TextButton(row.transform(), b.name, b.label, {b.x, 0.0f}, {210.0f, 50.0f}, b.operation,
                                            b.primary ? kAccent : kButtonColor);
        button.AddComponent<Engine::Tooltip>(b.tooltip);
    }
    using Engine::KeyCode;
    using Shift = KeyboardShortcuts::Shift;
    // Return serves two operations, so Shift must be up for the cape and down for the elytra; with
    // Either on one of them, Shift+Return would match both. The second value asks for Ctrl, here
    // for S alone.
    UiKit::Shortcuts(big).bindings = {
        {KeyCode::Return, false, Shift::Up, "CapeEltraView.EditCape", {}, "Return"},
        {KeyCode::Return, false, Shift::Down, "CapeEltraView.EditElytra", {}, "Shift+Return"},
        {KeyCode::S, true, Shift::Up, "CapeEltraView.SaveGallery", {}, "Ctrl+S"},
        {KeyCode::Backspace, false, Shift::Either, "CapeEltraView.BackSelectedCapeBigView", {}, "Backspace"}};
    // The page view is what opens first, so the big layer starts hidden, as does its model in
    // BuildCollection.
    big.SetActive(false);
    view.CapeSelectedView.push_back(&big);
}

SceneObject& BuildSavedPopup(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("CollectionSavedPopup");
    SceneObject& card = ui.ModalPanel(object, {460.0f, 230.0f}, "Saved to the gallery");
    // ModalPanel has to run first, because it gives the object the canvas that is used here
    // without a check.
    object.GetComponent<Engine::Canvas>()->sortingOrder = 12;
    Caption(ui, card.transform(), "Message",
            "The design is in the album " + std::string(Main::CapeCollection::kAlbum) + ".", {0.5f, 0.5f},
            {0.0f, 10.0f}, {420.0f, 50.0f}, 18);
    ui.TextButton(card.transform(), "buttonSavedOk", "OK", {0.0f, -70.0f}, {160.0f, 44.0f},
                  "CapeEltraView.CloseSavedPopup", kAccent);
    // Starts hidden; SaveGallery's outcome is what it reports, and its OK hides it again.
    object.SetActive(false);
    return object;
}

// The order matters: the camera comes before the models that need it, and the view component
// before the models that point back to it. The stage object is passed in and stays owned by the
// scene.
Main::View::CapeEltraView& BuildCollection(const UiKit& ui, EditorParts& parts, SceneObject& stageObject) {
    Engine::Runtime& runtime = ui.runtime;
    Engine::Camera& eye = BuildStage(runtime, stageObject);

    SceneObject& canvas = runtime.CreateObject("CapeEltraView");
    Engine::Canvas::AddScaled(canvas, 5, 0.75f);
    auto& view = canvas.AddComponent<Main::View::CapeEltraView>();
    view.MC = parts.masterCanvas;

    // One parent for the six slots, so that a single entry in the view's list switches them all.
    SceneObject& slots = runtime.CreateObject("CollectionSlots", &stageObject.transform());
    for (int i = 0; i < Main::View::CapeEltraView::kItemsPerPage; ++i) {
        SceneObject& slot = runtime.CreateObject("slot" + std::to_string(i), &slots.transform());
        // Slots fill three columns and two rows. Slot 0 gets x = -39 and y = +17 pixels, slot 4
        // gets x = 0 and y = -17; the added 0.2 units shift both rows up a little.
        float x = kColumnStep * float(i % 3 - 1), y = kRowStep * (i < 3 ? 0.5f : -0.5f) + 0.2f;
        slot.transform().SetLocalPosition({x, y, 0.0f});
        Card(runtime, slot.transform());
        auto& model = BuildDesignModel(runtime, slot.transform(), "Elytra" + std::to_string(i), &eye);
        // The way back from a tapped model to the view that has to react to it.
        model.CEV = &view;
        // Pushed in the order of creation, so the index equals the slot number that the operation
        // LoadTextureOnModel.OnMouseDown takes.
        view.CapeItem.push_back({&model});
    }
    view.CapeCollectionView.push_back(&slots);
    BuildPageView(ui, view, canvas);

    SceneObject& bigStand = runtime.CreateObject("CollectionBigModel", &stageObject.transform());
    bigStand.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    // The scale sits on the stand, so the big model is built just like the small ones and turns
    // below it.
    bigStand.transform().SetLocalScale(glm::vec3(kBigScale));
    auto& bigModel = BuildDesignModel(runtime, bigStand.transform(), "SelectedElytra", &eye);
    bigModel.CEV = &view;
    // The big model is already the selected one, so a press on it is meant for dragging and not
    // for choosing.
    bigModel.tappable = false;
    // Needs no null check, since BuildDesignModel puts a turntable on the same object as the
    // model.
    auto* turntable = bigModel.gameObject().GetComponent<Main::View::ModelTurntable>();
    turntable->draggable = true;
    turntable->degreesPerSecond = 20.0f;
    view.CapeSelectedItem.Elytra = &bigModel;
    bigStand.SetActive(false);
    // The stand is the 3D half of the big view; BuildBigView adds the layer with its buttons to
    // the same list.
    view.CapeSelectedView.push_back(&bigStand);
    BuildBigView(ui, view, canvas);

    // The pop-up is an object of its own and not a child of the canvas, so hiding the canvas alone
    // would not hide it.
    view.succesfullPooup = &BuildSavedPopup(ui);
    canvas.SetActive(false);
    return view;
}

// Needs the cape controller with its textures loaded: the thumbnails are gathered here once, and
// textures added later don't appear.
Main::View::CapeCatalogue& BuildCatalogue(const UiKit& ui, EditorParts& parts) {
    SceneObject& object = ui.runtime.CreateObject("onlineCapCatalogue");
    SceneObject& card = ui.ModalPanel(object, {760.0f, 560.0f}, "Cape catalogue");
    auto& catalogue = object.AddComponent<Main::View::CapeCatalogue>();
    CapeController& capes = *parts.capeController;
    // Thumbnails show a cape's outer face, which sits at (1, 0) of its 22x17 picture.
    for (const auto& texture : capes.capeTextures) catalogue.capImages.push_back({texture, {1.0f, 0.0f, 10.0f, 16.0f}});
    for (int n = 0; n < Main::View::CapeCatalogue::kSlotsPerPage; ++n) {
        // Eight slots in two rows of four. Slot 0 lies at (-255, 105), slot 3 at (255, 105) and
        // slot 5 at (-85, -105).
        glm::vec2 at{-255.0f + 170.0f * float(n % 4), n < 4 ? 105.0f : -105.0f};
        // The slot's number goes along as the operation's argument, which is how one operation
        // serves all the slots.
        SceneObject& slot = ui.TextButton(card.transform(), "CatalogueSlot" + std::to_string(n), "", at,
                                          {150.0f, 196.0f}, "CapeController.ChangeCapTexture", kButtonColor, n);
        slot.AddComponent<Engine::Tooltip>("Use this cape");
        SceneObject& picture = ui.runtime.CreateObject("Thumbnail", &slot.transform());
        // 110 by 176 has the same proportions as the 10 by 16 cape face, so the picture fills its
        // frame without distortion.
        ui.Place(picture, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 176.0f});
        auto& image = picture.AddComponent<Engine::Image>();
        image.preserveAspect = true;
        // The thumbnail covers most of its button, so it must let the pointer through or clicks on
        // it would not reach the button.
        image.raycastTarget = false;
        // The order of this list is the order of the slots, so picture n belongs to button n.
        catalogue.images.push_back(&image);
    }
    SceneObject& bar = ui.runtime.CreateObject("CatalogueBar", &card.transform());
    ui.Place(bar, {0.5f, 0.0f}, {0.0f, 36.0f}, {700.0f, 60.0f});
    catalogue.previousArrow =
        &Round(ui, bar.transform(), "buttonCataloguePrevious", Glyph::Previous, {0.5f, 0.5f}, {-120.0f, 0.0f},
               "CapeCatalogue.OnClickPreviewButton", "Previous page (Left arrow)");
    // This number changes with the page and is kept by the catalogue; the "of" text beside it is
    // written once from maxPage.
    catalogue.pagenumText =
        &Caption(ui, bar.transform(), "CataloguePageText", "1", {0.5f, 0.5f}, {-30.0f, 0.0f}, {60.0f, 40.0f}, 24);
    Caption(ui, bar.transform(), "CataloguePageCount", "of " + std::to_string(capes.maxPage), {0.5f, 0.5f},
            {30.0f, 0.0f}, {70.0f, 40.0f}, 20);
    catalogue.nextArrow = &Round(ui, bar.transform(), "buttonCatalogueNext", Glyph::Next, {0.5f, 0.5f}, {120.0f, 0.0f},
                                 "CapeCatalogue.OnClickNextButton", "Next page (Right arrow)");
    ui.TextButton(bar.transform(), "buttonCatalogueClose", "Close", {270.0f, 0.0f}, {120.0f, 44.0f},
                  "CapeCatalogue.Close", kButtonColor);
    using Engine::KeyCode;
    using Shift = KeyboardShortcuts::Shift;
    // Bound to the catalogue's own object, as the arrow keys and Backspace have other meanings in
    // the collection.
    UiKit::Shortcuts(object).bindings = {
        {KeyCode::LeftArrow, false, Shift::Either, "CapeCatalogue.OnClickPreviewButton", {}, "Left"},
        {KeyCode::RightArrow, false, Shift::Either, "CapeCatalogue.OnClickNextButton", {}, "Right"},
        {KeyCode::Backspace, false, Shift::Either, "CapeCatalogue.Close", {}, "Backspace"}};
    // The cape controller gets the panel itself, while the component is returned to the caller for
    // its operations and report.
    capes.onlineCapCatalogue = &object;
    object.SetActive(false);
    return catalogue;
}

// The main screen's two doors, on the right of its top row.
void BuildMainScreenButtons(const UiKit& ui, Main::View::MasterCanvas& screen) {
    Engine::Transform& root = screen.transform();
    Round(ui, root, "buttonCollection", Glyph::Collection, {1.0f, 1.0f}, {-216.0f, -44.0f},
          "MasterCanvas.OnClickCollectionView", "Ready-made designs (D)");
    // The catalogue holds capes only: its button goes with the cape mode.
    screen.button_cap = &Round(ui, root, "button_cap", Glyph::Catalogue, {1.0f, 1.0f}, {-296.0f, -44.0f},
                               "MasterCanvas.OnClickCapSelectionButton", "Cape catalogue (K)");
}

}  // namespace

const std::vector<OperationInfo>& CollectionOperationList() {
    // Descriptions only: RegisterCollectionOperations binds the same names, so a new operation
    // needs an entry in both.
    static const std::vector<OperationInfo> list = {
        {"CapeEltraView.NextPage", "", "next page of ready-made designs (the last one stays), then the timed ad gate"},
        {"CapeEltraView.PreviousPage", "", "previous page (the first one stays), then the timed ad gate"},
        {"CapeEltraView.LoadCapeElytraData", "page index", "fill the page label and the six models for that page"},
        {"CapeEltraView.SelectCape", "design 0-69", "select that design for the big view"},
        {"CapeEltraView.OpenSelectedCapeBigView", "", "show the selected design big, then the timed ad gate"},
        {"CapeEltraView.BackSelectedCapeBigView", "", "back from the big view to the page, then the timed ad gate"},
        {"CapeEltraView.EditCape", "", "clear undo and redo, open the selected design's cape in the editor"},
        {"CapeEltraView.EditElytra", "", "clear undo and redo, open the selected design's elytra in the editor"},
        {"CapeEltraView.SaveGallery", "",
         "forced ad gate, then the selected design into the album Quillet2217, or \"Ad is not Loaded\""},
        {"CapeEltraView.CloseSavedPopup", "", "close the saved-to-gallery pop-up (its OK)"},
        {"LoadTextureOnModel.OnMouseDown", "slot 0-5", "tap the model of slot N of the page"},
        {"CapeCatalogue.OnStartSetUp", "", "fill the catalogue from the page shown"},
        {"CapeCatalogue.SetCapSkin", "", "fill the eight slots from the next cape on"},
        {"CapeCatalogue.OnClickNextButton", "", "next catalogue page (up to the last)"},
        {"CapeCatalogue.OnClickPreviewButton", "", "previous catalogue page (down to the first)"},
        {"CapeCatalogue.Close", "", "close the catalogue"},
    };
    return list;
}

// Needs the main screen and the cape controller built, as both are used without a check. The
// character is optional.
void BuildCollectionScreens(Engine::Runtime& runtime, EditorParts& parts) {
    UiKit ui(runtime);
    Main::View::MasterCanvas& screen = *parts.masterCanvas;

    SceneObject& stage = runtime.CreateObject("CollectionStage");
    Main::View::CapeEltraView& view = BuildCollection(ui, parts, stage);
    // Switched off after everything has been built on it. The canvas was already hidden in
    // BuildCollection, so both halves of the collection start closed.
    stage.SetActive(false);
    Main::View::CapeCatalogue& catalogue = BuildCatalogue(ui, parts);
    BuildMainScreenButtons(ui, screen);

    // Canvas and stage are separate trees, so both have to be listed. The assignment replaces any
    // earlier list, whereas the editor's list below is extended.
    screen.CollectionScreens = {&view.gameObject(), &stage};
    // The character steps aside with the cape, so nothing of the editor is under the pointer.
    if (parts.character) screen.EditorScreens.push_back(&parts.character->gameObject());

    // An object of its own, so that hiding the collection or the catalogue doesn't switch the
    // report off with them.
    SceneObject& report = runtime.CreateObject("CollectionReport");
    auto& state = report.AddComponent<CollectionStateReport>();
    state.view = &view;
    state.catalogue = &catalogue;
    // The catalogue's object is passed besides its component, because the Close operation hides
    // the object.
    RegisterCollectionOperations(runtime, view, catalogue, catalogue.gameObject());
}

}  // namespace Scenes
