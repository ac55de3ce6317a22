// The new-skin screen, the player-name sub-screen and the skin catalogue as they appear: modal
// cards over a shade that keeps the pointer off the model.

#include "scenes/SkinScreens.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "core/Character.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/UiKit.h"
#include "scenes/StateSource.h"
#include "scenes/UiKit.h"
#include "screens/CatalogCanvas.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/MasterCanvas.h"
#include "screens/NewCharacterCanvas.h"
#include "screens/NewCharacterController.h"
#include "screens/WaitingCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Main::View::CatalogCanvas;
using Main::View::NewCharacterCanvas;
using Shift = Main::View::KeyboardShortcuts::Shift;

// Above the main screen and its panels, below the messages (20), so a download's error shows
// over the catalogue.
constexpr int kNewSkinOrder = 13;
// One above the new-skin screen, so either sub-screen is drawn over it if both are up for a
// moment.
constexpr int kNameOrder = 14;
constexpr int kCatalogueOrder = 14;

// Shared by the catalogue slots, the player-name field and the page field, so changing it
// recolours all three.
const Engine::Color kSlotColor{0.18f, 0.21f, 0.27f, 1.0f};
const Engine::Color kFailedColor{0.93f, 0.36f, 0.30f, 1.0f};
const Engine::Color kDimText{0.72f, 0.76f, 0.84f, 1.0f};

namespace Glyph {
// These code points lie in Unicode's private use area, so they show as icons only in a font that
// assigns pictures to them.
constexpr char32_t User = 0xF007, Gamepad = 0xF11B, Picture = 0xF03E, Search = 0xF002, Random = 0xF074,
                   Catalogue = 0xF009, Left = 0xF053, Right = 0xF054, Hourglass = 0xF252, Warning = 0xF071;
}

// Places one icon in a box sized from its font: size 36 gives a box 72 wide and 57.6 high, which
// leaves room around glyphs wider than a letter.
Engine::Text& Glyphs(const UiKit& ui, Engine::Transform& parent, const char* name, char32_t glyph,
                     glm::vec2 position, int fontSize, Engine::Color color) {
    SceneObject& object = ui.runtime.CreateObject(name, &parent);
    ui.Place(object, {0.5f, 0.5f}, position, {float(fontSize) * 2.0f, float(fontSize) * 1.6f});
    Engine::Text& text = ui.Label(object.transform(), "Icon", Utf8(glyph), fontSize, true);
    text.color = color;
    return text;
}

// One choice of the new-skin screen: a tile with a glyph and a caption.
void ChoiceTile(const UiKit& ui, SceneObject& card, const char* name, char32_t glyph, const char* caption,
                glm::vec2 position, const char* operation, const char* tooltip) {
    // The button's own caption is left empty because the tile needs two texts of different sizes:
    // the glyph above the middle and the caption below it, in a box tall enough for two lines.
    SceneObject& tile = ui.TextButton(card.transform(), name, "", position, {170.0f, 130.0f}, operation, kButtonColor);
    tile.AddComponent<Engine::Tooltip>(tooltip);
    Glyphs(ui, tile.transform(), "Glyph", glyph, {0.0f, 26.0f}, 36, kAccent);
    ui.Caption(tile.transform(), "Caption", caption, {0.0f, -32.0f}, {160.0f, 50.0f}, 16);
}

// Builds the screen hidden. Its buttons hold operation names, not pointers to methods, so they
// depend on RegisterSkinScreenOperations having registered those names before anyone clicks.
NewCharacterCanvas& BuildNewSkinScreen(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("NewCharacterCanvas");
    SceneObject& card = ui.ModalPanel(object, {600.0f, 450.0f}, "New skin");
    // Has to follow ModalPanel: nothing else in this function adds a Canvas, and the result is
    // used unchecked.
    object.GetComponent<Engine::Canvas>()->sortingOrder = kNewSkinOrder;
    auto& screen = object.AddComponent<NewCharacterCanvas>();
    struct Choice {
        const char* name;
        char32_t glyph;
        const char* caption;
        const char* operation;
        const char* tooltip;
    };
    // The order here is the order on screen, left to right and then down. Each operation string
    // must match a name registered in RegisterSkinScreenOperations letter for letter.
    const Choice choices[] = {
        {"buttonSteve", Glyph::User, "Default skin", "NewCharacterCanvas.ClickSteveButton",
         "Start again from the built-in skin"},
        {"buttonMCPE", Glyph::Gamepad, "From the game\n(custom.png)", "NewCharacterCanvas.ClickMCPEButton",
         "Open the game's own custom.png"},
        {"buttonGallery", Glyph::Picture, "From the gallery…", "NewCharacterCanvas.ClickGalleryButton",
         "A 64x64 or 64x32 PNG from the gallery"},
        {"buttonSearchOnline", Glyph::Search, "A player's skin\nby name…", "NewCharacterCanvas.ClickSearchOnlineButton",
         "Download the skin of a player you name"},
        {"buttonRandomOnline", Glyph::Random, "A random\nplayer's skin", "NewCharacterCanvas.ClickRandomOnlineButton",
         "Download the skin of a random player"},
        {"buttonCatalog", Glyph::Catalogue, "Skin catalogue…", "NewCharacterCanvas.ClickCatalogButton",
         "Browse players' skins, eight at a time"},
    };
    // Lays the tiles out in two rows of three. For n = 4, 4 % 3 = 1 gives x = 0 and the lower row
    // gives y = -56: bottom centre. The column step of 190 leaves 20 between tiles 170 wide. A
    // seventh entry would get the place of the fourth, so more choices need another row.
    for (size_t n = 0; n < std::size(choices); ++n) {
        glm::vec2 at{190.0f * (float(n % 3) - 1.0f), n < 3 ? 86.0f : -56.0f};
        ChoiceTile(ui, card, choices[n].name, choices[n].glyph, choices[n].caption, at, choices[n].operation,
                   choices[n].tooltip);
    }
    ui.TextButton(card.transform(), "buttonCancel", "Cancel", {0.0f, -180.0f}, {160.0f, 44.0f},
                  "NewCharacterCanvas.ClickButtonCancel", kButtonColor);
    // Escape runs the same operation as the Cancel button, so the two ways out cannot drift apart.
    ui.EscapeCalls(object, "NewCharacterCanvas.ClickButtonCancel");
    object.SetActive(false);
    return screen;
}

// The player-name sub-screen: a canvas of its own, so it stays up when the new-skin screen closes.
Engine::RectTransform& BuildNameScreen(const UiKit& ui) {
    // Returns the canvas's rect because that is what NewCharacterCanvas keeps as onlineNameCanvas
    // and switches on and off. Escape is not bound here as on the other two screens; the name
    // field's end-of-edit listener in BuildSkinScreens handles it.
    SceneObject& object = ui.runtime.CreateObject("onlineNameCanvas");
    SceneObject& card = ui.ModalPanel(object, {480.0f, 300.0f}, "A player's skin");
    object.GetComponent<Engine::Canvas>()->sortingOrder = kNameOrder;
    ui.Caption(card.transform(), "Message", "Type the player's Minecraft name.", {0.0f, 60.0f}, {420.0f, 30.0f}, 18,
               kDimText);
    SceneObject& fieldObject = ui.runtime.CreateObject("PlayerName", &card.transform());
    ui.Place(fieldObject, {0.5f, 0.5f}, {0.0f, 6.0f}, {380.0f, 46.0f});
    fieldObject.AddComponent<Engine::Image>().color = kSlotColor;
    // The typed text and the hint are separate labels of the same size, made before the input
    // field because it is handed pointers to both.
    Engine::Text& text = ui.Label(fieldObject.transform(), "Text", "", 21);
    Engine::Text& hint = ui.Label(fieldObject.transform(), "Placeholder", "Player name", 21);
    hint.color = Engine::Color(1.0f, 1.0f, 1.0f, 0.35f);
    auto& field = fieldObject.AddComponent<Engine::InputField>();
    field.textComponent = &text;
    field.placeholder = &hint;
    // Well above the 16 characters a player name runs to, so it bounds a long paste without
    // cutting a real name.
    field.characterLimit = 64;
    ui.TextButton(card.transform(), "buttonConfirm", "Download", {-95.0f, -84.0f}, {170.0f, 44.0f},
                  "NewCharacterCanvas.ClickSearchOnlineConfirm", kAccent);
    ui.TextButton(card.transform(), "buttonCancel", "Cancel", {95.0f, -84.0f}, {170.0f, 44.0f},
                  "NewCharacterCanvas.ClickSearchOnlineCancel", kButtonColor);
    auto& rect = Engine::UiKit::RectOf(object);
    object.SetActive(false);
    return rect;
}

// One catalogue slot: the front view over a dark tile, the player's name below, and the marks
// for a running and a failed download.
void BuildSlot(const UiKit& ui, SceneObject& card, CatalogCanvas& catalogue, int n) {
    constexpr glm::vec2 kSlotSize{112.0f, 262.0f};
    // Centres eight slots on the card: n = 0 gives x = -427 and n = 7 gives x = 427. The step of
    // 122 leaves 10 between slots 112 wide, and the row ends at 483 on each side, inside the
    // card's half width of 510. The final n is the slot number handed to ApplySkin, so one
    // operation serves the whole row.
    SceneObject& slot = ui.TextButton(card.transform(), "Slot" + std::to_string(n), "",
                                      {122.0f * (float(n) - 3.5f), 24.0f}, kSlotSize, "CatalogCanvas.ApplySkin",
                                      kSlotColor, n);
    slot.AddComponent<Engine::Tooltip>("Use this skin");
    SceneObject& skin = ui.runtime.CreateObject("Skin" + std::to_string(n), &slot.transform());
    ui.Place(skin, {0.5f, 0.5f}, {0.0f, 14.0f}, {104.0f, 208.0f});
    auto& image = skin.AddComponent<Engine::Image>();
    // The picture covers most of the slot, so it must let the pointer through or clicks on it
    // would not reach the slot's button.
    image.raycastTarget = false;
    // The picture is fitted inside the 104 by 208 box without stretching, whatever the proportions
    // of the view put in it.
    image.preserveAspect = true;
    skin.SetActive(false);
    // Player names run to 16 characters: one line, never broken inside a name.
    Engine::Text& name = ui.Caption(slot.transform(), "Name", "", {0.0f, -113.0f}, {108.0f, 26.0f}, 12, kDimText);
    // Size 12 text can still be wider than the 108 box for a long name; overflowing keeps it on
    // one line instead of wrapping it.
    name.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;

    // Takes the same box as the picture, so the hourglass sits where the skin will appear.
    SceneObject& loading = ui.runtime.CreateObject("Loading", &slot.transform());
    ui.Place(loading, {0.5f, 0.5f}, {0.0f, 14.0f}, {104.0f, 208.0f});
    Glyphs(ui, loading.transform(), "Glyph", Glyph::Hourglass, {0.0f, 10.0f}, 30, kDimText);
    ui.Caption(loading.transform(), "Text", "Loading…", {0.0f, -30.0f}, {104.0f, 24.0f}, 14, kDimText);
    loading.SetActive(false);

    // Over the picture the slot may still show, on a shade of its own so that it reads.
    SceneObject& failed = ui.runtime.CreateObject("Failed", &slot.transform());
    // Only 96 high against the picture's 208, so a picture left in the slot stays visible above
    // and below the warning.
    ui.Place(failed, {0.5f, 0.5f}, {0.0f, 14.0f}, {104.0f, 96.0f});
    failed.AddComponent<Engine::Image>().color = Engine::Color(0.08f, 0.09f, 0.12f, 0.85f);
    // Like the picture, the shade must not catch the pointer, or it would block the slot's button.
    failed.GetComponent<Engine::Image>()->raycastTarget = false;
    Glyphs(ui, failed.transform(), "Glyph", Glyph::Warning, {0.0f, 22.0f}, 28, kFailedColor);
    // The wording is only a starting value: the label is handed to the catalogue below so that the
    // reason can be changed.
    Engine::Text& why =
        ui.Caption(failed.transform(), "Text", "not found", {0.0f, -22.0f}, {100.0f, 42.0f}, 12, kFailedColor);
    why.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    failed.SetActive(false);

    // These five lists run in parallel: entry n of each belongs to slot n. Each call must
    // therefore add exactly one entry to each list, and slots must be built in order from 0.
    catalogue.images.push_back(&image);
    catalogue.nameLabels.push_back(&name);
    catalogue.loadingMarks.push_back(&loading);
    catalogue.failedMarks.push_back(&failed);
    catalogue.failedTexts.push_back(&why);
}

// Builds the catalogue hidden, with its slots, page controls and keys. It fills in the widget
// pointers the catalogue works through; the download address and the skin actions come later, from
// ConnectSkinScreens.
CatalogCanvas& BuildCatalogue(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("CatalogCanvas");
    SceneObject& card = ui.ModalPanel(object, {1020.0f, 480.0f}, "Skin catalogue");
    object.GetComponent<Engine::Canvas>()->sortingOrder = kCatalogueOrder;
    auto& catalogue = object.AddComponent<CatalogCanvas>();
    // Limits for the skin downloads: 10 seconds to connect, 20 seconds in all, and 1 << 20 =
    // 1,048,576 bytes, so an unexpected answer cannot run on or grow without end.
    catalogue.requestOptions.connectTimeoutSeconds = 10.0;
    catalogue.requestOptions.timeoutSeconds = 20.0;
    catalogue.requestOptions.maxBytes = 1u << 20;  // a skin is a few kilobytes
    // Ascending order matters, because BuildSlot appends to lists that are later read by slot
    // number.
    for (int n = 0; n < CatalogCanvas::kSlots; ++n) BuildSlot(ui, card, catalogue, n);

    // One height for the whole bottom row, so the arrows, page field, range text and buttons stay
    // in line when it is moved.
    constexpr float kNavY = -180.0f;
    SceneObject& previous = ui.RoundButton(card.transform(), "buttonPrevious", Glyph::Left, {0.5f, 0.5f},
                                           {-440.0f, kNavY}, "CatalogCanvas.PreviousPage");
    previous.AddComponent<Engine::Tooltip>("Previous page (Left)");
    SceneObject& pageObject = ui.runtime.CreateObject("PageInput", &card.transform());
    ui.Place(pageObject, {0.5f, 0.5f}, {-360.0f, kNavY}, {76.0f, 44.0f});
    pageObject.AddComponent<Engine::Image>().color = kSlotColor;
    pageObject.AddComponent<Engine::Tooltip>("Type a page number and press Return");
    Engine::Text& pageText = ui.Label(pageObject.transform(), "Text", "1", 20);
    auto& pageInput = pageObject.AddComponent<Engine::InputField>();
    pageInput.textComponent = &pageText;
    // Nine digits reach at most 999,999,999, which fits a 32-bit int, so a typed number cannot
    // overflow when HonourTypedPage parses it.
    pageInput.characterLimit = 9;
    catalogue.pageInput = &pageInput;
    SceneObject& next = ui.RoundButton(card.transform(), "buttonNext", Glyph::Right, {0.5f, 0.5f}, {-280.0f, kNavY},
                                       "CatalogCanvas.NextPage");
    next.AddComponent<Engine::Tooltip>("Next page (Right)");
    // The text matches the first page of eight slots until RefreshSkinInfo replaces it.
    catalogue.skinInfo = &ui.Caption(card.transform(), "SkinInfo", "Skin 1 - 8", {-110.0f, kNavY}, {200.0f, 40.0f},
                                     20, kDimText);
    ui.TextButton(card.transform(), "buttonRandomPage", "Random page", {200.0f, kNavY}, {190.0f, 44.0f},
                  "CatalogCanvas.RandomPage", kButtonColor);
    ui.TextButton(card.transform(), "buttonCancel", "Cancel", {390.0f, kNavY}, {150.0f, 44.0f},
                  "CatalogCanvas.ButtonCancelClicked", kButtonColor);
    // The assignment replaces the whole list, so a binding added earlier would be lost;
    // EscapeCalls comes after it for that reason. The keys run the same operations as the arrow
    // buttons, whose tooltips name them.
    UiKit::Shortcuts(object).bindings = {
        {Engine::KeyCode::LeftArrow, false, Shift::Either, "CatalogCanvas.PreviousPage", {}, "Left"},
        {Engine::KeyCode::RightArrow, false, Shift::Either, "CatalogCanvas.NextPage", {}, "Right"}};
    ui.EscapeCalls(object, "CatalogCanvas.ButtonCancelClicked");
    object.SetActive(false);
    return catalogue;
}

// A page typed into the page field (Return) is shown when the catalogue has it; anything else puts
// the current page back.
void HonourTypedPage(Engine::Runtime& runtime, CatalogCanvas& catalogue, const std::string& text) {
    // The whole text must be a number: "12" passes, while "12a" stops short of the end, and an
    // empty text or " 3" fails at once, as from_chars skips no spaces. "-1" does parse and is
    // turned away by the range test below.
    int typed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
    bool number = error == std::errc() && end == text.data() + text.size();
    // An edit also ends in other ways than Return, such as Escape, so the key itself is tested.
    // Naming the page already shown counts as no change, which avoids loading the same skins
    // again.
    if (runtime.GetService<Engine::Input>().GetKeyDown(Engine::KeyCode::Return) && number && typed >= 1 &&
        typed <= catalogue.totalPage() && typed != catalogue.page) {
        // The page is set first because the three calls take no argument and work from the
        // catalogue's own state.
        catalogue.page = typed;
        catalogue.RefreshPageInput();
        catalogue.RefreshSkinInfo();
        catalogue.LoadSkinsOnPage();
        return;
    }
    // Reached by each refused entry. With 40 pages, typing 41 ends here and the field goes back to
    // the current page.
    catalogue.RefreshPageInput();
}

// There is no default case, so a compiler can warn when a new state is left out. Empty breaks out
// to the final return, which also covers a value outside the enumeration.
const char* SlotStateName(CatalogCanvas::SlotState state) {
    switch (state) {
    case CatalogCanvas::SlotState::Loading:
        return "loading";
    case CatalogCanvas::SlotState::Loaded:
        return "loaded";
    case CatalogCanvas::SlotState::Failed:
        return "failed";
    case CatalogCanvas::SlotState::Empty:
        break;
    }
    return "empty";
}

// The skin screens' part of the state dump.
class SkinScreensReport : public Engine::Component, public StateSource {
public:
    // Weak references, because the report sits on an object of its own and may outlive the screens
    // it describes.
    Engine::WeakRef<NewCharacterCanvas> screen;
    Engine::WeakRef<Main::View::WaitingCanvas> waiting;

    // Adds a single "skinScreens" entry, or nothing when the screen is gone. The catalogue part is
    // left out when there is no catalogue, so readers must not count on that key.
    void AddToDump(nlohmann::json& state) const override {
        if (!screen) return;
        const NewCharacterCanvas& s = *screen;
        nlohmann::json dump;
        // Reads the screen's own switch, not that of its parents, here and for the sub-screens
        // below.
        dump["newSkinVisible"] = s.gameObject().activeSelf();
        Engine::InputField* field = s.NameField();
        dump["playerName"] = {{"visible", s.onlineNameCanvas && s.onlineNameCanvas->gameObject().activeSelf()},
                              {"text", field ? field->text() : ""}};
        dump["waitingCancelledByUser"] = waiting && waiting->cancelledByUser;
        if (const CatalogCanvas* c = s.catalogCanvas) {
            // Starts as an explicit array, since a default JSON value is null and would be dumped
            // as such if nothing were added.
            nlohmann::json slots = nlohmann::json::array();
            for (int n = 0; n < CatalogCanvas::kSlots; ++n) {
                // The state and hasSkin are reported apart because they can differ: a slot may
                // still hold an earlier skin while it loads or after it fails.
                slots.push_back({{"name", c->namesArray[size_t(n)]},
                                 {"state", SlotStateName(c->slotStates[size_t(n)])},
                                 {"hasSkin", c->skinsArray[size_t(n)] != nullptr}});
            }
            dump["catalogue"] = {{"visible", c->gameObject().activeSelf()},
                                 {"page", c->page},
                                 {"totalPage", c->totalPage()},
                                 {"entries", c->skinNames.size()},
                                 {"pageInput", c->pageInput ? c->pageInput->text() : ""},
                                 {"skinInfo", c->skinInfo ? c->skinInfo->text : ""},
                                 {"slots", std::move(slots)}};
        }
        state["skinScreens"] = std::move(dump);
    }
};

}  // namespace

// Creates the three screens and joins the two sub-screens to the new-skin screen. It must run
// before ConnectSkinScreens and RegisterSkinScreenOperations, which both return early while
// parts.newCharacter is unset. The sub-screens are attached before the listeners below, which
// reach their fields through them.
void BuildSkinScreens(const UiKit& ui, EditorParts& parts) {
    NewCharacterCanvas& screen = BuildNewSkinScreen(ui);
    screen.onlineNameCanvas = &BuildNameScreen(ui);
    screen.catalogCanvas = &BuildCatalogue(ui);
    parts.newCharacter = &screen;

    Engine::Runtime& runtime = ui.runtime;
    Engine::WeakRef<CatalogCanvas> catalogue(screen.catalogCanvas);
    // The catalogue is held weakly and tested on each call, but the runtime is held by plain
    // reference and must outlive the field.
    catalogue->pageInput->onEndEdit.AddListener([&runtime, catalogue](const std::string& text) {
        if (catalogue) HonourTypedPage(runtime, *catalogue, text);
    });
    // Return in the name field downloads, Escape there leaves the sub-screen.
    Engine::WeakRef<NewCharacterCanvas> owner(&screen);
    // The text passed in is ignored, since the confirm click takes no argument and reads the name
    // for itself.
    screen.NameField()->onEndEdit.AddListener([&runtime, owner](const std::string&) {
        const Engine::Input& input = runtime.GetService<Engine::Input>();
        // An edit can end because the sub-screen has just been closed. Stopping here keeps one key
        // press from confirming or cancelling a second time.
        if (!owner || !owner->onlineNameCanvas || !owner->onlineNameCanvas->gameObject().activeSelf()) return;
        // An edit that ends without either key, for instance by a click elsewhere, does nothing,
        // and the Download button can still be used.
        if (input.GetKeyDown(Engine::KeyCode::Return)) owner->ClickSearchOnlineConfirm();
        else if (input.GetKeyDown(Engine::KeyCode::Escape)) owner->ClickSearchOnlineCancel();
    });
}

// Gives the built screens their connections to the character and creates the controller that opens
// and closes the new-skin screen. It must run before RegisterSkinScreenOperations, which registers
// nothing while that controller is missing.
void ConnectSkinScreens(Engine::Runtime& runtime, const EditorParts& parts, const std::string& skinUrl) {
    NewCharacterCanvas* screen = parts.newCharacter;
    if (!screen) return;
    if (screen->catalogCanvas) screen->catalogCanvas->skinUrl = skinUrl;
    if (Main::Controller::RootController* registry = parts.controller) {
        auto& controller =
            runtime.CreateObject("NewCharacter").AddComponent<Main::Controller::NewCharacterController>();
        registry->newCharacter = &controller;
    }

    // The skin actions below share this weak reference and test it on each call, so a button
    // pressed after the character is gone does nothing.
    Engine::WeakRef<Main::View::Character> character(parts.character);
    Main::View::SkinSources skins;
    skins.LoadMCPE = [character] {
        if (character) character->LoadMCPE();
    };
    skins.LoadSkinGallery = [character] {
        if (character) character->LoadSkinGallery();
    };
    skins.LoadSkinOnine = [character](const std::string& name) {
        if (character) character->LoadSkinOnine(name);
    };
    skins.LoadRandomSkinOnine = [character] {
        if (character) character->LoadRandomSkinOnine();
    };
    // Unlike the other four, this takes a texture already in memory, as the catalogue has for a
    // loaded slot, and hands it straight to the character.
    skins.LoadSkin = [character](const std::shared_ptr<Engine::Texture>& skin) {
        if (character) character->HandleTexture(skin);
    };
    // Assigned only once the five functions are set, so neither screen is left with an empty one.
    // Both get the same set, so a skin takes the same path from either screen.
    screen->skins = skins;
    if (screen->catalogCanvas) screen->catalogCanvas->skins = skins;

    Engine::WeakRef<NewCharacterCanvas> owner(screen);
    // The character pointer is used directly here to subscribe, so it needs its own test; the weak
    // reference above does not cover it.
    if (parts.character) {
        parts.character->skinReloaded.Add([owner] {
            if (owner) owner->ReloadBodyPartsData();
        });
    }
    auto& report = runtime.CreateObject("SkinScreensReport").AddComponent<SkinScreensReport>();
    report.screen = owner;
    // When this reference is empty, the dump reports waitingCancelledByUser as false.
    report.waiting = Engine::WeakRef<Main::View::WaitingCanvas>(parts.waitingCanvas);
}

// Descriptions only: registration is done separately in RegisterSkinScreenOperations, and the two
// must be kept in step by hand.
const std::vector<OperationInfo>& SkinScreenOperationList() {
    static const std::vector<OperationInfo> list = {
        {"NewCharacterController.OpenNewCharacterView", "", "open the new-skin screen"},
        {"NewCharacterController.CloseNewCharacterView", "", "close the new-skin screen"},
        {"NewCharacterCanvas.ClickSteveButton", "", "the built-in default skin; close the screen; timed ad gate"},
        {"NewCharacterCanvas.ClickMCPEButton", "", "close the screen; the skin from the game's custom.png; timed ad gate"},
        {"NewCharacterCanvas.ClickGalleryButton", "", "close the screen; a skin picture from the gallery picker; timed ad gate"},
        {"NewCharacterCanvas.ClickSearchOnlineButton", "", "close the screen; the player-name sub-screen; timed ad gate"},
        {"NewCharacterCanvas.ClickSearchOnlineConfirm", "",
         "\"Downloading Skin\", then the skin of the player typed in the name field; close the sub-screen; timed ad gate"},
        {"NewCharacterCanvas.ClickSearchOnlineCancel", "", "close the player-name sub-screen"},
        {"NewCharacterCanvas.ClickRandomOnlineButton", "",
         "\"Downloading Skin\", then a random player's skin; close the screen; timed ad gate"},
        {"NewCharacterCanvas.ClickCatalogButton", "", "open the skin catalogue; close the screen; timed ad gate"},
        {"NewCharacterCanvas.ClickButtonCancel", "", "close the new-skin screen"},
        {"CatalogCanvas.Show", "", "show the catalogue and download the skins of its page"},
        {"CatalogCanvas.NextPage", "", "the next page (after the last: the first); timed ad gate"},
        {"CatalogCanvas.PreviousPage", "", "the previous page (before the first: the last); timed ad gate"},
        {"CatalogCanvas.RandomPage", "", "a random page, from the first to the last but two; timed ad gate"},
        {"CatalogCanvas.ApplySkin", "slot 0-7",
         "use the slot's skin and close the catalogue, then the timed ad gate; an empty slot does nothing"},
        {"CatalogCanvas.ButtonCancelClicked", "", "close the catalogue and the new-skin screen"},
    };
    return list;
}

// All or nothing for the first test: without the root controller or its new-skin controller, the
// screen's own operations are not registered either, and its buttons would then have no operation
// to call.
void RegisterSkinScreenOperations(Engine::Runtime& runtime, const EditorParts& parts) {
    if (!parts.newCharacter || !parts.controller || !parts.controller->newCharacter) return;
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    using Main::Controller::NewCharacterController;
    NewCharacterController& controller = *parts.controller->newCharacter;
    CheckRegistered(registry.Register("NewCharacterController.OpenNewCharacterView", controller,
                                      &NewCharacterController::OpenNewCharacterView));
    CheckRegistered(registry.Register("NewCharacterController.CloseNewCharacterView", controller,
                                      &NewCharacterController::CloseNewCharacterView));

    NewCharacterCanvas& screen = *parts.newCharacter;
    // These methods share one signature, with no argument and no result, so a table and a loop can
    // register them. A method that takes an argument does not fit and needs a call of its own.
    const std::pair<const char*, void (NewCharacterCanvas::*)()> choices[] = {
        {"NewCharacterCanvas.ClickSteveButton", &NewCharacterCanvas::ClickSteveButton},
        {"NewCharacterCanvas.ClickMCPEButton", &NewCharacterCanvas::ClickMCPEButton},
        {"NewCharacterCanvas.ClickGalleryButton", &NewCharacterCanvas::ClickGalleryButton},
        {"NewCharacterCanvas.ClickSearchOnlineButton", &NewCharacterCanvas::ClickSearchOnlineButton},
        {"NewCharacterCanvas.ClickSearchOnlineConfirm", &NewCharacterCanvas::ClickSearchOnlineConfirm},
        {"NewCharacterCanvas.ClickSearchOnlineCancel", &NewCharacterCanvas::ClickSearchOnlineCancel},
        {"NewCharacterCanvas.ClickRandomOnlineButton", &NewCharacterCanvas::ClickRandomOnlineButton},
        {"NewCharacterCanvas.ClickCatalogButton", &NewCharacterCanvas::ClickCatalogButton},
        {"NewCharacterCanvas.ClickButtonCancel", &NewCharacterCanvas::ClickButtonCancel},
    };
    for (const auto& [name, method] : choices) CheckRegistered(registry.Register(name, screen, method));

    // The catalogue is optional: without it, the new-skin screen's operations above are still
    // registered.
    if (CatalogCanvas* catalogue = screen.catalogCanvas) {
        const std::pair<const char*, void (CatalogCanvas::*)()> pages[] = {
            {"CatalogCanvas.Show", &CatalogCanvas::Show},
            {"CatalogCanvas.NextPage", &CatalogCanvas::NextPage},
            {"CatalogCanvas.PreviousPage", &CatalogCanvas::PreviousPage},
            {"CatalogCanvas.RandomPage", &CatalogCanvas::RandomPage},
            {"CatalogCanvas.ButtonCancelClicked", &CatalogCanvas::ButtonCancelClicked},
        };
        for (const auto& [name, method] : pages) CheckRegistered(registry.Register(name, *catalogue, method));
        // Kept out of the table because it takes the slot number, 0 to 7, which BuildSlot gives to
        // each slot's button.
        CheckRegistered(registry.Register("CatalogCanvas.ApplySkin", *catalogue, &CatalogCanvas::ApplySkin));
    }
}

}  // namespace Scenes
