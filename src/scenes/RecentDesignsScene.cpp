/*
 * Keeps a history of designs with a panel to reopen them from, and makes the export success pop-up
 * name the saved file. BuildRecentDesigns hooks Remember onto the designReplacing events of the
 * cape and the character, builds the panel, and registers the operations that its buttons and the
 * shortcut call by name. Gallery saves reported by the character put their path in the cape's
 * lastExportedFile, which the show-in-folder operation reads. The cape and the main screen have to
 * exist first; without either nothing is built.
 */
#include "scenes/RecentDesignsScene.h"

#include "core/Cape.h"
#include "core/Character.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/FolderOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "scenes/EditorParts.h"
#include "scenes/UiKit.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/MasterCanvas.h"
#include "screens/RatingController.h"
#include "screens/RecentDesignsPanel.h"
#include "screens/ToastManager.h"
#include "storage/RecentDesigns.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Main::View::RecentDesignsPanel;

constexpr char32_t kHistoryGlyph = 0xF1DA;
constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr glm::vec2 kCell{120.0f, 104.0f};

// Builds the hidden panel with its full grid of 30 cells up front. The card is 120 * 6 + 60 = 780
// wide and 104 * 5 + 150 = 670 high, which leaves room for the title above the grid and the Close
// button below it.
RecentDesignsPanel& BuildPanel(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("RecentDesignsPanel");
    const glm::vec2 size{kCell.x * kColumns + 60.0f, kCell.y * kRows + 150.0f};
    SceneObject& card = ui.ModalPanel(object, size, "Recent designs");
    auto& panel = object.AddComponent<RecentDesignsPanel>();
    for (int n = 0; n < kColumns * kRows; ++n) {
        int column = n % kColumns;
        int row = n / kColumns;
        // Centres the columns on x = 0 and counts rows down from the top: cell 0 is at (-2.5 *
        // 120, 335 - 90 - 52) = (-300, 193), cell 29 at (300, 193 - 4 * 104) = (300, -223).
        glm::vec2 at{(float(column) - (kColumns - 1) * 0.5f) * kCell.x,
                     size.y * 0.5f - 90.0f - kCell.y * 0.5f - float(row) * kCell.y};
        // The cell number n is the argument its button passes to Reopen, so it has to equal the
        // cell's position in panel.cells; the push at the end of the loop keeps that order. Taking
        // 8 off the pitch gives 112 by 96 buttons with a gap between neighbours.
        SceneObject& cell = ui.TextButton(card.transform(), "RecentDesign." + std::to_string(n), "", at,
                                          kCell - glm::vec2(8.0f), "RecentDesigns.Reopen", kButtonColor, n);
        SceneObject& pictureObject = ui.runtime.CreateObject("Picture", &cell.transform());
        ui.Place(pictureObject, {0.5f, 1.0f}, {0.0f, -32.0f}, {88.0f, 56.0f});
        auto& picture = pictureObject.AddComponent<Engine::Image>();
        picture.preserveAspect = true;
        // The picture lies on the cell's button and must not take the clicks meant for it.
        picture.raycastTarget = false;
        Engine::Text& label = ui.Caption(cell.transform(), "Caption", "", {0.0f, 18.0f}, {kCell.x - 12.0f, 32.0f}, 12,
                                         Engine::Color::White(), {0.5f, 0.0f});
        panel.cells.push_back({&cell, &picture, &label});
    }
    panel.emptyText = &ui.Caption(card.transform(), "RecentDesignsEmpty", "", {0.0f, 20.0f}, {size.x - 60.0f, 40.0f}, 18);
    ui.TextButton(card.transform(), "RecentDesignsClose", "Close", {0.0f, -size.y * 0.5f + 40.0f}, {160.0f, 44.0f},
                  "RecentDesigns.Close", kAccent);
    object.SetActive(false);
    return panel;
}

// The success pop-up names the file a gallery save wrote and can show its folder.
void ShowSavedName(Engine::Text& text, const std::filesystem::path& file) {
    // Shows the last folder and the file, so /home/Pictures/cape.png reads Pictures/cape.png.
    text.text = file.parent_path().filename().string() + "/" + file.filename().string();
}

void ConnectSuccessPopUp(Engine::Runtime& runtime, EditorParts& parts) {
    Main::View::Cape* cape = parts.cape;
    SceneObject* popup = parts.ratingController ? parts.ratingController->succesfullPooup : nullptr;
    SceneObject* fileObject = popup ? FindBelow(*popup, "SavedFile") : nullptr;
    Engine::Text* fileText = fileObject ? fileObject->GetComponent<Engine::Text>() : nullptr;
    // Without the text object the whole hook-up is left out, the ShowInFolder operation included.
    if (!cape || !fileText) return;
    cape->exportReported.Add([cape, fileText](Main::View::ExportOutcome outcome) {
        if (outcome != Main::View::ExportOutcome::GallerySaved) return;
        ShowSavedName(*fileText, cape->lastExportedFile);
    });
    if (Main::View::Character* character = parts.character) {
        // parts is captured by value: the handler runs after this call has returned and keeps its
        // own copy of the pointers, as they stand now.
        character->exportReported.Add([parts, character](Main::View::ExportOutcome outcome) {
            if (outcome == Main::View::ExportOutcome::GallerySaved) NameSavedFile(parts, character->lastExportedFile);
        });
    }
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CheckRegistered(registry.Register("SuccessPopUp.ShowInFolder", *cape, std::function<void()>([&runtime, cape] {
                                          // An empty path means there is no exported file to point
                                          // at, and the call ends quietly.
                                          if (cape->lastExportedFile.empty()) return;
                                          auto shown = runtime.GetService<Engine::FolderOpener>().OpenFolder(
                                              cape->lastExportedFile.parent_path());
                                          if (shown) return;
                                          Engine::Log::Error("{}", shown.error().message);
                                          if (ToastManager* toasts = ToastManager::Instance(runtime)) {
                                              toasts->ShowTost("The folder could not be shown");
                                          }
                                      })));
}

}  // namespace

void NameSavedFile(const EditorParts& parts, const std::filesystem::path& file) {
    SceneObject* popup = parts.ratingController ? parts.ratingController->succesfullPooup : nullptr;
    SceneObject* fileObject = popup ? FindBelow(*popup, "SavedFile") : nullptr;
    Engine::Text* fileText = fileObject ? fileObject->GetComponent<Engine::Text>() : nullptr;
    if (fileText) ShowSavedName(*fileText, file);
    // ShowInFolder reads the path from the cape, so a skin's file is stored there too, even when
    // the pop-up has no text to fill.
    if (parts.cape) parts.cape->lastExportedFile = file;
}

const std::vector<OperationInfo>& RecentDesignsOperationList() {
    // The range in the Reopen entry follows from kColumns * kRows = 30 and has to change with
    // them.
    static const std::vector<OperationInfo> list = {
        {"RecentDesigns.Open", "", "show the recent designs, newest first (Ctrl+O)"},
        {"RecentDesigns.Close", "", "close the recent designs"},
        {"RecentDesigns.Reopen", "entry 0-29", "reopen a recent design (0: the newest) through its layout's import"},
        {"SuccessPopUp.ShowInFolder", "", "show the folder of the last exported file in the file manager"},
    };
    return list;
}

void BuildRecentDesigns(Engine::Runtime& runtime, EditorParts& parts) {
    if (!parts.cape || !parts.masterCanvas) return;
    Main::View::Cape* cape = parts.cape;
    cape->designReplacing.Add([&runtime, cape] { Main::Storage::RecentDesigns::Remember(runtime, *cape); });
    if (Main::View::Character* character = parts.character) {
        character->designReplacing.Add(
            [&runtime, character] { Main::Storage::RecentDesigns::Remember(runtime, *character); });
    }

    UiKit ui(runtime);
    RecentDesignsPanel& panel = BuildPanel(ui);
    parts.recentDesigns = &panel;
    panel.character = parts.character;
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CheckRegistered(registry.Register("RecentDesigns.Open", panel, &RecentDesignsPanel::Open));
    CheckRegistered(registry.Register("RecentDesigns.Close", panel, &RecentDesignsPanel::Close));
    CheckRegistered(registry.Register("RecentDesigns.Reopen", panel, &RecentDesignsPanel::Reopen));

    SceneObject& screen = parts.masterCanvas->gameObject();
    ui.RoundButton(screen.transform(), "buttonRecentDesigns", kHistoryGlyph, {0.0f, 1.0f}, {376.0f, -44.0f},
                   "RecentDesigns.Open")
        .AddComponent<Engine::Tooltip>("Recent designs (Ctrl+O)");
    UiKit::Shortcuts(screen).bindings.push_back(
        {Engine::KeyCode::O, true, Main::View::KeyboardShortcuts::Shift::Up, "RecentDesigns.Open", {}, "Ctrl+O"});
    ConnectSuccessPopUp(runtime, parts);
}

}  // namespace Scenes
