/*
 * Ties the character's skin handling to the rest of the editor. SetUpSkinEditing builds the
 * random-name and permission controllers, then ConnectCharacter attaches callbacks in both
 * directions: notices and export results go out to the dialogs, while the export dialog and the
 * waiting dialog's cancel call back into the character. RegisterSkinOperations then exposes the
 * character's actions by name for controls and scripts. The callbacks hold weak references to the
 * screens but plain references to the character and the runtime, which must therefore outlive
 * them. SkinState only reads the resulting state for the dump.
 */
#include "scenes/SkinScene.h"

#include <nlohmann/json.hpp>

#include "core/Character.h"
#include "core/PermissionController.h"
#include "core/RandomSkinController.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakRef.h"
#include "scenes/EditorParts.h"
#include "scenes/LayerEvents.h"
#include "screens/ErrorCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/SaveCharacterCanvas.h"
#include "screens/WaitingCanvas.h"
#include "storage/CharacterStorage.h"

namespace Scenes {

namespace {

using Main::View::CharacterStorage;
using Main::View::SkinNotice;

// Turns one notice into at most one dialog call. The view is tested first because a notice can
// arrive after the screens are gone. The error and waiting canvases are tested where they are
// used, so a scene built without one of them simply drops the notices meant for it.
void ShowSkinNotice(const Engine::WeakRef<Main::View::RootView>& view, SkinNotice notice) {
    if (!view) return;
    Main::View::ErrorCanvas* errors = view->errorCanvas;
    switch (notice) {
    case SkinNotice::WrongSize:
        if (errors) errors->ShowSkinWrongSizeError();
        break;
    case SkinNotice::GameSkinNotFound:
        if (errors) errors->ShowCantFindMCPESkinError();
        break;
    case SkinNotice::NameDownloadFailed:
    case SkinNotice::RandomDownloadFailed:
        // Both download failures share one call: the flag is true for a random player's skin and
        // false for a named player's.
        if (errors) errors->ShowLoadingSkinOnlineError(notice == SkinNotice::RandomDownloadFailed);
        break;
    // The end of a download only closes the dialog. Failures have notices of their own, so nothing
    // here tells success from failure.
    case SkinNotice::DownloadEnded:
        if (view->waitingCanvas) view->waitingCanvas->Hide();
        break;
    case SkinNotice::AutoloadFailed:
        if (errors) errors->ShowCustomError("Attention", "Can't load autosaved skin.");
        break;
    }
}

void ConnectCharacter(Engine::Runtime& runtime, EditorParts& parts, CharacterStorage& character) {
    Engine::WeakRef<Main::View::RootView> view(parts.view);
    character.skinNotice.Add([view](SkinNotice notice) { ShowSkinNotice(view, notice); });
    Engine::WeakRef<Main::View::MasterCanvas> master(parts.masterCanvas);
    // Asks the main screen for its mode on each call instead of storing the answer, so a change of
    // mode takes effect at once. It gives false when the main screen is absent or destroyed.
    const std::function<bool()> skinEditing = [master] { return master && master->bodyMode(); };
    // In body mode the export dialog offers the skin's exports.
    if (Main::View::SaveCharacterCanvas* dialog = parts.saveCharacter) {
        dialog->skinEditing = skinEditing;
        dialog->saveSkinGallery = [&character] { character.SaveGallery(); };
        dialog->saveSkinMCPE = [&character] { character.SaveMCPE(); };
    }
    // The new-skin screen refreshes the faces after an import (ConnectSkinScreens).
    // Giving up the wait drops the downloads under way.
    if (Main::View::WaitingCanvas* waiting = parts.waitingCanvas) {
        waiting->cancelled.Add([&character] { character.CancelDownloads(); });
    }
    character.exportReported.Add(
        [&runtime, view](Main::View::ExportOutcome outcome) { ShowExportOutcome(runtime, view, outcome); });
    // The undo controller gets the same test as the export dialog, so the two agree on whether the
    // skin is being edited.
    if (parts.undoRedo) {
        parts.undoRedo->characterModel = &character;
        parts.undoRedo->editingSkin = skinEditing;
    }
}

using ViewRef = Engine::WeakRef<Main::View::RootView>;

// A download started from a control or a script: the waiting dialog shows until it ends.
void ShowWaiting(const ViewRef& view) {
    if (view && view->waitingCanvas) view->waitingCanvas->ShowLoadingSkinOnlineWaiting();
}

// Registers the character's actions under fixed names. SkinOperationList describes the same names
// by hand, so a name added or changed here has to be changed there too.
void RegisterSkinOperations(Engine::Runtime& runtime, EditorParts& parts, CharacterStorage& character) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    // The parts are the scene builder's: the operations keep only the view registry.
    ViewRef view(parts.view);
    // As after an import: the faces show the new skin, the strokes of the old one are forgotten.
    auto reload = [&runtime, &character](void (Main::View::Character::*load)()) {
        // Wraps a parameterless load method in a closure that can run many times. The member
        // pointer is captured by value, since reload's own parameter is gone by the time the
        // operation runs.
        return std::function<void()>([&runtime, &character, load] {
            (character.*load)();
            character.RefreshFaces();
            // The undo controller is looked up when the operation runs, not when it is registered,
            // and is skipped if there is none. Stacks are reset after the load because their
            // strokes belong to the replaced skin.
            if (auto* undo = Main::Controller::UndoRedoController::Instance(runtime)) undo->InitStacks();
        });
    };
    CheckRegistered(registry.Register("Character.LoadSteveSkin", character, reload(&Main::View::Character::LoadSteveSkin)));
    CheckRegistered(registry.Register("Character.LoadBlankSkin", character, reload(&Main::View::Character::LoadBlankSkin)));
    CheckRegistered(registry.Register("Character.LoadMCPE", character, &CharacterStorage::LoadMCPE));
    CheckRegistered(registry.Register("Character.LoadSkinGallery", character, &CharacterStorage::LoadSkinGallery));
    CheckRegistered(registry.Register("Character.LoadTextureFromDisk", character,
                                      std::function<void(const std::string&)>([&character](const std::string& path) {
                                          character.LoadTextureFromDisk(path);
                                      })));
    CheckRegistered(registry.Register("Character.LoadSkinOnine", character,
                                      std::function<void(const std::string&)>([view, &character](const std::string& name) {
                                          // The dialog goes up before the download starts. In the
                                          // other order, an end reported from inside the call
                                          // would hide a dialog not yet shown, and it would then
                                          // stay up.
                                          ShowWaiting(view);
                                          character.LoadSkinOnine(name);
                                      })));
    CheckRegistered(registry.Register("Character.LoadRandomSkinOnine", character, std::function<void()>([view, &character] {
                                          ShowWaiting(view);
                                          character.LoadRandomSkinOnine();
                                      })));
    CheckRegistered(registry.Register("Character.CancelDownloads", character, std::function<void()>([view, &character] {
                                          // Hides the dialog directly, since this operation can be
                                          // called without going through the dialog's own cancel.
                                          character.CancelDownloads();
                                          if (view && view->waitingCanvas) view->waitingCanvas->Hide();
                                      })));
    CheckRegistered(registry.Register("Character.SaveGallery", character, &CharacterStorage::SaveGallery));
    CheckRegistered(registry.Register("Character.SaveMCPE", character, &CharacterStorage::SaveMCPE));
    CheckRegistered(registry.Register("Character.AutoSave", character, &CharacterStorage::AutoSave));
    // Left unregistered when there is no root controller, even though SetUpSkinEditing still
    // creates the random-name component in that case.
    if (auto* names = parts.controller ? parts.controller->randomSkin : nullptr) {
        CheckRegistered(registry.Register("RandomSkinController.next", *names, std::function<void()>([names] {
                                              Engine::Log::Info("next random player: '{}'", names->next());
                                          })));
    }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<OperationInfo>& SkinOperationList() {
    static const std::vector<OperationInfo> list = {
        {"Character.LoadSteveSkin", "", "put the built-in default skin on the character"},
        {"Character.LoadBlankSkin", "", "put the built-in blank 64x32 skin on the character (converted)"},
        {"Character.LoadMCPE", "", "import the game's custom.png (64x64 or 64x32) as the skin"},
        {"Character.LoadSkinGallery", "", "import a skin from the gallery picker (\"Select a PNG image\")"},
        {"Character.LoadTextureFromDisk", "file path", "import a skin picture file (64x64 or 64x32)"},
        {"Character.LoadSkinOnine", "player name",
         "waiting dialog, then download that player's skin from the skin service"},
        {"Character.LoadRandomSkinOnine", "", "waiting dialog, then download the next random player's skin"},
        {"Character.CancelDownloads", "", "drop the downloads under way and close the waiting dialog"},
        {"Character.SaveGallery", "", "export the skin to the gallery album Dorvane (Skin.png, never overwritten)"},
        {"Character.SaveMCPE", "", "write the skin (64x64) into the game's custom.png"},
        {"Character.AutoSave", "", "write the skin's autosave (autosave_skin.png) now"},
        {"RandomSkinController.next", "", "log the next random player name"},
    };
    return list;
}

// Does nothing at all, not even creating the controllers, when the character is missing or is not
// a CharacterStorage: dynamic_cast gives null in both cases.
void SetUpSkinEditing(Engine::Runtime& runtime, EditorParts& parts, const EditorOptions& options) {
    auto* character = dynamic_cast<CharacterStorage*>(parts.character);
    if (!character) return;
    character->skinServiceUrl = options.skinServiceUrl;

    // Must come before RegisterSkinOperations, which finds the random-name controller through
    // parts.controller.
    Engine::SceneObject& names = runtime.CreateObject("RandomSkin");
    auto& random = names.AddComponent<Main::Controller::RandomSkinController>();
    random.seed = options.randomSkinSeed;
    if (parts.controller) parts.controller->randomSkin = &random;
    runtime.CreateObject("Permission").AddComponent<Main::Controller::PermissionController>();

    ConnectCharacter(runtime, parts, *character);
    RegisterSkinOperations(runtime, parts, *character);
}

// Gives a JSON null, not an empty object, when there is no CharacterStorage, so a reader of the
// dump can tell a missing character from one without a skin.
nlohmann::json SkinState(const EditorParts& parts) {
    auto* character = dynamic_cast<const CharacterStorage*>(parts.character);
    if (!character) return nullptr;
    nlohmann::json state;
    const auto& skin = character->skin;
    // Width first: a skin 64 wide and 32 high gives "64x32", and no skin gives an empty string.
    state["size"] = skin ? std::to_string(skin->width()) + "x" + std::to_string(skin->height()) : "";
    state["editing"] = parts.masterCanvas && parts.masterCanvas->bodyMode();
    state["autosaveFile"] = CharacterStorage::kSkinAutosave;
    state["restored"] = character->skinRestored;
    state["downloading"] = character->downloadsInFlight;
    state["lastDownload"] = character->lastDownloadUrl;
    // Tests the whole parent chain, so a dialog that is switched on under an inactive parent
    // counts as not showing.
    state["waitingDialog"] = parts.waitingCanvas && parts.waitingCanvas->gameObject().ActiveInHierarchy();
    return state;
}

}  // namespace Scenes
