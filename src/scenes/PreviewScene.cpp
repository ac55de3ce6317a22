/*
 * Assembles the animated character shown in body mode and connects it to the editor's screens,
 * dialogs, buttons and scripted operations. BuildPreview creates two objects: a holder that is
 * shown and hidden with the mode, and a separate one for loads, the redress and the state report,
 * which have to go on while the holder is inactive. Skin choices and operations flow into the
 * preview's CharacterMainStorage; its notices and export results flow back to the dialogs. Most
 * subscriptions hold weak references and do nothing once their target is gone, while the
 * registered operations hold plain references or pointers.
 */
#include "scenes/PreviewScene.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/Character.h"
#include "core/MouseCameraController.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileIo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tooltip.h"
#include "scenes/EditorParts.h"
#include "scenes/LayerEvents.h"
#include "scenes/ModeHeader.h"
#include "scenes/PreviewClips.h"
#include "scenes/PreviewRig.h"
#include "scenes/PreviewStage.h"
#include "scenes/RecentDesignsScene.h"
#include "scenes/StateSource.h"
#include "scenes/UiKit.h"
#include "screens/CatalogCanvas.h"
#include "screens/ErrorCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/NewCharacterCanvas.h"
#include "screens/SaveCharacterCanvas.h"
#include "screens/WaitingCanvas.h"
#include "storage/CharacterMainStorage.h"
#include "storage/CharacterStorage.h"
#include "storage/PreviewWear.h"

namespace Scenes {

namespace {

using Main::View::CharacterMainStorage;
using Main::View::SkinNotice;
using ViewRef = Engine::WeakRef<Main::View::RootView>;

// Runs the preview's loads: it stays active while the preview is hidden.
class PreviewLoads : public Engine::Component {};

// A design that replaced the edited one while the preview shows (a new layout, an import, a
// recent design) goes on the preview at once, from a fresh autosave, as the body button does.
class PreviewRedress : public Engine::Component {
public:
    // Writes the autosave that the wears then read.
    Engine::WeakRef<Main::View::Cape> cape;
    Engine::WeakRef<PreviewStage> stage;
    std::vector<Engine::SceneObject*> wears;  // the holders of the cape's and the elytra's pieces
    // Set by the cape's headerTextChanged and consumed in LateUpdate, so several changes before
    // one update cost a single autosave and reload.
    bool pending = false;

protected:
    void LateUpdate() override {
        // The exchange comes first and clears the request even when the stage is missing or
        // hidden: a change made while the preview is not showing is dropped here, not kept for
        // later.
        if (!std::exchange(pending, false) || !stage || !stage->gameObject().ActiveInHierarchy()) return;
        // Has to run before the wears are switched on again, or they would load the previous
        // autosave.
        if (cape) cape->AutoSave();
        // Each wear loads the autosave and picks its layout when it is enabled.
        for (Engine::SceneObject* wear : wears) {
            // A wear that is switched off stays off; only the one in use is reloaded.
            if (!wear->activeSelf()) continue;
            // Off and on again, because the load comes with the enabling and the wear is already
            // active at this point.
            wear->SetActive(false);
            wear->SetActive(true);
        }
    }
};

// Adds the preview's current state to the JSON dump as one object under "preview". It only reads,
// and it copes with a missing animator, skin, cape or elytra by writing false or an empty string.
class PreviewReport : public Engine::Component, public StateSource {
public:
    Engine::WeakRef<PreviewStage> stage;
    Engine::WeakRef<CharacterMainStorage> character;
    Engine::WeakRef<Main::View::CapeMain2217> cape;
    Engine::WeakRef<Main::View::ElytraMain> elytra;

    void AddToDump(nlohmann::json& state) const override {
        // Without a stage or a character the dump gets no "preview" entry at all, rather than one
        // with empty values.
        if (!stage || !character) return;
        const CharacterMainStorage& c = *character;
        nlohmann::json dump;
        dump["shown"] = c.gameObject().ActiveInHierarchy();
        // The stage sits on the holder, so a painting flag left set while the holder is hidden is
        // reported as false.
        dump["paintingSkin"] = stage->gameObject().ActiveInHierarchy() && stage->paintingSkin;
        dump["variant"] = c.variantName();
        const Engine::Animator* animator = c.gameObject().GetComponent<Engine::Animator>();
        for (const char* name : {"Anim1", "Anim2", "Anim3"}) dump[name] = animator && animator->GetBool(name);
        dump["clip"] = animator ? animator->currentClip() : "";
        dump["motion"] = stage->motionName();
        // Width by height, for example "64x32"; empty when no skin is set.
        dump["skin"] = c.skin ? std::to_string(c.skin->width()) + "x" + std::to_string(c.skin->height()) : "";
        dump["capeShown"] = cape && cape->piecesShown();
        dump["elytraShown"] = elytra && elytra->piecesShown();
        dump["downloading"] = c.downloadsInFlight;
        dump["lastDownload"] = c.lastDownloadUrl;
        state["preview"] = std::move(dump);
    }
};

// A picture file named by a script, read with the limits for outside input; null when it is none.
std::shared_ptr<Engine::Texture> ReadPictureFile(const std::string& path) {
    // The same limits serve twice: maxBytes bounds what is read from the disk, then the whole set
    // bounds the decoding.
    const Engine::DecodeLimits limits = Main::View::CharacterStorage::SkinDecodeLimits();
    auto bytes = Engine::ReadFile(path, limits.maxBytes);
    auto picture = std::make_shared<Engine::Texture>();
    if (!bytes) {
        Engine::Log::Error("cannot read {}: {}", path, bytes.error().message);
        return nullptr;
    }
    if (auto decoded = picture->LoadImage(*bytes, limits); !decoded) {
        Engine::Log::Error("{} is not a picture: {}", path, decoded.error().message);
        return nullptr;
    }
    return picture;
}

// Turns the preview's skin notices into dialogs. Each canvas is tested on its own, so a view
// without one of them skips just that dialog.
void ShowNotice(const ViewRef& view, SkinNotice notice) {
    if (!view) return;
    switch (notice) {
        case SkinNotice::NameDownloadFailed:
        case SkinNotice::RandomDownloadFailed:
            // Both failures share this branch; the flag tells the canvas whether it was the random
            // download, true for RandomDownloadFailed and false for NameDownloadFailed.
            if (view->errorCanvas)
                view->errorCanvas->ShowLoadingSkinOnlineError(notice == SkinNotice::RandomDownloadFailed);
            break;
        case SkinNotice::DownloadEnded:
            // Closes the dialog that the two online skin operations open before they start their
            // download.
            if (view->waitingCanvas) view->waitingCanvas->Hide();
            break;
        default:
            break;
    }
}

// The skin screens' choices go to the preview; the game's skin stays the editable character's
// (the stage then shows it on the preview).
void SendSkinChoicesToPreview(EditorParts& parts, CharacterMainStorage& preview) {
    Main::View::NewCharacterCanvas* screen = parts.newCharacter;
    if (!screen) return;
    // The callbacks are stored in the screens, so they hold the preview weakly and turn into
    // no-ops if it is destroyed first.
    Engine::WeakRef<CharacterMainStorage> target(&preview);
    Main::View::SkinSources& skins = screen->skins;
    skins.LoadSkinGallery = [target] {
        if (target) target->LoadSkinGallery();
    };
    skins.LoadSkinOnine = [target](const std::string& name) {
        if (target) target->LoadSkinOnine(name);
    };
    skins.LoadRandomSkinOnine = [target] {
        if (target) target->LoadRandomSkinOnine();
    };
    skins.LoadSkin = [target](const std::shared_ptr<Engine::Texture>& skin) {
        if (target) target->LoadSkin(skin);
    };
    // The catalogue gets a copy, so this has to stay after the four assignments above; a source
    // changed later on the screen would not reach it.
    if (screen->catalogCanvas) screen->catalogCanvas->skins = skins;
}

// Creates the preview's row of round buttons on the master canvas and returns the layer that holds
// them, still inactive. The paint button is also handed out through paintButton, so the stage can
// keep it.
Engine::SceneObject& BuildButtons(Engine::Runtime& runtime, Main::View::MasterCanvas& screen,
                                  Main::View::CircleButton** paintButton) {
    UiKit ui(runtime);
    Engine::SceneObject& layer = runtime.CreateObject("previewButtons", &screen.transform());
    layer.AddComponent<Engine::RectTransform>().FillParent();
    // The buttons are placed from this corner, so a negative x moves them left; the three stand 80
    // units apart.
    constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
    constexpr float kRowY = 104.0f;
    struct Row {
        const char* name;
        char32_t glyph;
        float x;
        const char* operation;
        const char* tooltip;
    };
    const Row rows[] = {
        {"buttonPaintSkin", 0xF1FC, -536.0f, "PreviewStage.TogglePaintSkin",
         "Paint the skin / back to the preview (S)"},
        {"buttonNextAnimation", 0xF04B, -456.0f, "PreviewStage.NextAnimation", "Next animation: walk, idle, fly (V)"},
        {"buttonResetPreview", 0xF05B, -376.0f, "PreviewStage.ResetView", "Face the preview (Home resets the view)"},
    };
    for (const Row& row : rows) {
        Main::View::CircleButton* circle = nullptr;
        Engine::SceneObject& button = ui.RoundButton(layer.transform(), row.name, row.glyph, kBottomRight,
                                                     {row.x, kRowY}, row.operation, {}, &circle);
        // The first row is recognised by its x, so the paint button has to stay first and no other
        // row may use the same x.
        if (row.x == rows[0].x) *paintButton = circle;
        button.AddComponent<Engine::Tooltip>(row.tooltip);
    }
    layer.SetActive(false);
    return layer;
}

// Publishes the preview's actions by name in the operation registry. The callbacks capture the
// character, the stage and the wears by reference or plain pointer, so they must not run after
// those objects are destroyed. rig.character is used without a test; BuildPreviewRig fills it in.
void RegisterPreviewOperations(Engine::Runtime& runtime, const EditorParts& parts, PreviewStage& stage,
                               const PreviewRig& rig) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CharacterMainStorage& c = *rig.character;
    ViewRef view(parts.view);
    using Text = std::function<void(const std::string&)>;
    CheckRegistered(registry.Register("CharacterMain.SetAnimationClip", c,
                                      Text([&c](const std::string& clip) { c.SetAnimationClip(clip); })));
    CheckRegistered(registry.Register("CharacterMain.SetSkinOnclick", c,
                                      std::function<void(int)>([&c](int index) { c.SetSkinOnclick(index); })));
    CheckRegistered(registry.Register("CharacterMain.IELoadSkinResourceNew", c,
                                      Text([&c](const std::string& name) { c.IELoadSkinResourceNew(name); })));
    CheckRegistered(registry.Register("CharacterMain.LoadSkinGallery", c, &CharacterMainStorage::LoadSkinGallery));
    CheckRegistered(registry.Register("CharacterMain.LoadSkinOnine", c, Text([view, &c](const std::string& name) {
                                          // Shown before the load starts, so that the
                                          // DownloadEnded notice finds the dialog open and can
                                          // hide it, even if the load ends quickly.
                                          if (view && view->waitingCanvas)
                                              view->waitingCanvas->ShowLoadingSkinOnlineWaiting();
                                          c.LoadSkinOnine(name);
                                      })));
    CheckRegistered(registry.Register("CharacterMain.LoadRandomSkinOnine", c, std::function<void()>([view, &c] {
                                          if (view && view->waitingCanvas)
                                              view->waitingCanvas->ShowLoadingSkinOnlineWaiting();
                                          c.LoadRandomSkinOnine();
                                      })));
    CheckRegistered(registry.Register("CharacterMain.LoadSkinDirect", c, Text([&c](const std::string& path) {
                                          // A file that cannot be read or decoded has already been
                                          // logged and comes back as null, which leaves the
                                          // current skin in place.
                                          if (auto picture = ReadPictureFile(path)) c.LoadSkinDirect(picture);
                                      })));
    CheckRegistered(registry.Register("CharacterMain.SaveGallery", c, &CharacterMainStorage::SaveGallery));
    CheckRegistered(registry.Register("CharacterMain.ResetDefaultRotation", c,
                                      std::function<void()>([&c] { c.ResetDefaultRotation(); })));
    // Both wears are handled through their common base; the comparison with rig.cape then picks
    // the operation's name.
    for (Main::View::PreviewWear* wear :
         {static_cast<Main::View::PreviewWear*>(rig.cape), static_cast<Main::View::PreviewWear*>(rig.elytra)}) {
        const char* name = wear == rig.cape ? "CapeMain2217.LoadElytra" : "ElytraMain.LoadElytra";
        CheckRegistered(registry.Register(name, *wear, std::function<void()>([wear] {
                                              // The task is started on the wear itself, so it is
                                              // skipped with a log line while the wear is
                                              // inactive, be it hidden alone or with the whole
                                              // preview.
                                              if (wear->gameObject().ActiveInHierarchy())
                                                  wear->StartTask(wear->LoadElytra());
                                              else
                                                  Engine::Log::Info("the preview is hidden: nothing to load");
                                          })));
    }
    CheckRegistered(registry.Register("PreviewStage.TogglePaintSkin", stage, &PreviewStage::TogglePainting));
    CheckRegistered(registry.Register("PreviewStage.NextAnimation", stage, &PreviewStage::NextMotion));
    CheckRegistered(registry.Register("PreviewStage.SetAnimation", stage, Text([&stage](const std::string& name) {
                                          // The position in kPreviewMotions is the motion's
                                          // number, so "fly" sets 2. An unknown name is logged and
                                          // leaves the motion unchanged.
                                          for (size_t m = 0; m < kPreviewMotions.size(); ++m)
                                              if (name == kPreviewMotions[m]) return stage.SetMotion(int(m));
                                          Engine::Log::Error("no animation '{}': walk, idle or fly", name);
                                      })));
    Main::Controller::MouseCameraController* mouse = parts.mouseCamera;
    // Two separate resets: the camera, when there is one, and the character's own rotation.
    CheckRegistered(registry.Register("PreviewStage.ResetView", stage, std::function<void()>([mouse, &c] {
                                          if (mouse) mouse->ResetView();
                                          c.ResetDefaultRotation();
                                      })));
}

}  // namespace

// Describes each operation with its name, argument and effect. The names repeat the strings used
// in RegisterPreviewOperations, so adding or renaming an operation means editing both places.
const std::vector<OperationInfo>& PreviewOperationList() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<OperationInfo> list = {
        {"CharacterMain.SetAnimationClip", "Anim1|Anim2|Anim3",
         "set the preview's three rig booleans false, then the one named true"},
        {"CharacterMain.SetSkinOnclick", "number", "show the built-in skin \"Skins/<number>\" on the preview"},
        {"CharacterMain.IELoadSkinResourceNew", "name", "show the built-in skin \"Skins/<name>\" on the preview"},
        {"CharacterMain.LoadSkinGallery", "", "show a picture from the gallery picker on the preview"},
        {"CharacterMain.LoadSkinOnine", "player name", "waiting dialog, then show that player's skin on the preview"},
        {"CharacterMain.LoadRandomSkinOnine", "", "waiting dialog, then show a random player's skin on the preview"},
        {"CharacterMain.LoadSkinDirect", "file path", "show a picture file on the preview (any size)"},
        {"CharacterMain.SaveGallery", "", "save the preview's skin to the gallery album Dorvane (CharacterSkin.png)"},
        {"CharacterMain.ResetDefaultRotation", "", "turn the preview back to its default rotation"},
        {"CapeMain2217.LoadElytra", "", "reload the cape on the preview from autosave.png"},
        {"ElytraMain.LoadElytra", "", "reload the elytra on the preview from autosave.png"},
        {"PreviewStage.TogglePaintSkin", "", "body mode: switch between the preview and painting the skin (S)"},
        {"PreviewStage.NextAnimation", "", "the preview's next animation: walk, idle, fly (V)"},
        {"PreviewStage.SetAnimation", "walk|idle|fly", "play that animation on the preview"},
        {"PreviewStage.ResetView", "", "reset the camera and face the preview"},
    };
    return list;
}

// Builds the preview and connects it to the editor. The master canvas and the edited character are
// required; without either nothing is created or registered. Other parts such as the cape, the
// controllers and the waiting dialog are optional, and each missing one only drops its own
// connection.
void BuildPreview(Engine::Runtime& runtime, EditorParts& parts, const EditorOptions& options) {
    if (!parts.masterCanvas || !parts.character) return;
    // Kept apart from the holder, since deactivating the holder would also deactivate whatever is
    // under it.
    Engine::SceneObject& loads = runtime.CreateObject("PreviewLoads");
    auto& runner = loads.AddComponent<PreviewLoads>();

    // Body mode's object: hidden in cape mode, flipped by the body button.
    Engine::SceneObject& holder = runtime.CreateObject("CharacterPreview");
    // Puts the feet 16 pixels below the holder's origin. With 12 for the legs, 12 for the body and
    // 8 for the head, the top ends at 16, so the character is centred on the origin.
    PreviewRig rig = BuildPreviewRig(runtime, holder.transform(), -16.0f);
    CharacterMainStorage& character = *rig.character;
    character.loadRunner = &runner;
    character.skinServiceUrl = options.skinServiceUrl;
    // BuildPreviewRig leaves the wears' runner null, so both get it here.
    rig.cape->loadRunner = &runner;
    rig.elytra->loadRunner = &runner;
    // The editor's camera looks at the character's back, where the cape hangs.
    character.defaultRotation = 0.0f;

    auto& stage = holder.AddComponent<PreviewStage>();
    stage.preview = &character;
    stage.character = parts.character;
    // Also fills stage.paintButton through the pointer passed in.
    stage.buttons = &BuildButtons(runtime, *parts.masterCanvas, &stage.paintButton);
    stage.capeModel = parts.masterCanvas->mainCap;
    Engine::WeakRef<Main::View::MasterCanvas> master(parts.masterCanvas);
    // Counts as showing when the master canvas is gone.
    stage.editorShowing = [master] { return !master || master->isEditorShowing; };
    holder.SetActive(false);

    // The master canvas gets the holder, so toggling it takes the stage along; the controllers and
    // the save screen below get the character's own object inside it.
    parts.masterCanvas->mainCharecter = &holder;
    if (parts.capeController) parts.capeController->maincharacter = &character.gameObject();
    if (parts.saveCharacter) parts.saveCharacter->mainAvatarPreviewObj = &character.gameObject();
    if (parts.controller) parts.controller->previewObject = &character.gameObject();

    ViewRef view(parts.view);
    character.skinNotice.Add([view](SkinNotice notice) { ShowNotice(view, notice); });
    character.exportReported.Add(
        [&runtime, view](Main::View::ExportOutcome outcome) { ShowExportOutcome(runtime, view, outcome); });
    // Second listener on the same report: only a gallery save has a file to name. It captures a
    // copy of parts, so fields changed after this point are not seen here.
    character.exportReported.Add([parts, &character](Main::View::ExportOutcome outcome) {
        if (outcome == Main::View::ExportOutcome::GallerySaved) NameSavedFile(parts, character.lastExportedFile);
    });
    Engine::WeakRef<PreviewStage> stageRef(&stage);
    // Two signals reach the stage: this one when the preview's own skin changes, the next when the
    // edited character's skin is reloaded.
    character.skinChanged.Add([stageRef] {
        if (stageRef) stageRef->OnPreviewSkinChanged();
    });
    parts.character->skinReloaded.Add([stageRef] {
        if (stageRef) stageRef->OnCharacterSkinReloaded();
    });

    auto& header = parts.masterCanvas->gameObject().AddComponent<ModeHeader>();
    header.master = Engine::WeakRef<Main::View::MasterCanvas>(parts.masterCanvas);
    header.stage = stageRef;
    if (parts.cape) {
        parts.cape->headerTextChanged.Add([headerRef = Engine::WeakRef<ModeHeader>(&header)](const std::string& text) {
            if (headerRef) headerRef->CapeHeaderChanged(text);
        });
    }
    if (Main::View::WaitingCanvas* waiting = parts.waitingCanvas) {
        Engine::WeakRef<CharacterMainStorage> target(&character);
        // Cancelling the waiting dialog also stops the downloads behind it.
        waiting->cancelled.Add([target] {
            if (target) target->CancelDownloads();
        });
    }
    if (parts.cape) {
        // Placed on the loads object so that its LateUpdate also runs, and clears the request,
        // while the preview is hidden.
        auto& redress = loads.AddComponent<PreviewRedress>();
        redress.cape = Engine::WeakRef<Main::View::Cape>(parts.cape);
        redress.stage = stageRef;
        redress.wears = {&rig.cape->gameObject(), &rig.elytra->gameObject()};
        // Only marks the request; the autosave and the reload wait for LateUpdate.
        parts.cape->headerTextChanged.Add([ref = Engine::WeakRef<PreviewRedress>(&redress)](const std::string&) {
            if (ref) ref->pending = true;
        });
    }
    SendSkinChoicesToPreview(parts, character);
    RegisterPreviewOperations(runtime, parts, stage, rig);

    // On the loads object too, so the report does not depend on the holder being active.
    auto& report = loads.AddComponent<PreviewReport>();
    report.stage = stageRef;
    report.character = Engine::WeakRef<CharacterMainStorage>(&character);
    report.cape = Engine::WeakRef<Main::View::CapeMain2217>(rig.cape);
    report.elytra = Engine::WeakRef<Main::View::ElytraMain>(rig.elytra);
}

}  // namespace Scenes
