/*
 * Builds the fill tool's options strip and the row of recent colours, and wires both to their
 * models. Buttons call named operations, which change BucketController or ColorHistory; the
 * FillOptionsPanel and ColorHistoryRow components hold the pointers to the graphics that present
 * those models. Recorded changes from the undo controller feed the history, and a report component
 * copies both models into the state dump. BuildFillAndColorHistory creates the history first,
 * because the row, the feed and the operations all keep a reference to it.
 */
#include "scenes/FillAndColorHistory.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/BucketController.h"
#include "core/ColorController.h"
#include "core/ColorHistory.h"
#include "core/UndoRedoController.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/UiKit.h"
#include "scenes/StateSource.h"
#include "scenes/UiKit.h"
#include "screens/ColorHistoryRow.h"
#include "screens/FillOptionsPanel.h"
#include "screens/MasterCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Main::Controller::BucketController;
using Main::Controller::ColorHistory;

// The strip sits right of the promotion box and left of the bottom-right buttons (the left-most
// reaches 326 units in from the right edge); in a narrow window it rises above them.
constexpr float kStripLeft = 340.0f;
constexpr float kStripY = 88.0f;
// 76 units above the normal place: a strip 48 high centred on 88 covers 64 to 112, and one centred
// on 164 covers 140 to 188, so the raised strip clears the lower band entirely.
constexpr float kStripRaisedY = 164.0f;
// The 326 units the buttons reach in, plus a margin of 10. With the strip's left edge at 340 and
// its width of 316, one row takes 340 + 316 + 336 = 992 units.
constexpr float kBottomRightButtons = 336.0f;
constexpr glm::vec2 kStripSize{316.0f, 48.0f};
// Under the header, clear of the top row of round buttons.
constexpr float kHistoryY = -88.0f;
// Slots of 22 at a step of 25 leave 3 units between neighbours, and a swatch of 16 leaves a 3 unit
// border of the slot showing around it.
constexpr float kSlotStep = 25.0f;
constexpr float kSlotSize = 22.0f;
constexpr float kSwatchSize = 16.0f;

// Holds plain pointers to the two models and reads them when the dump is taken, so nothing has to
// notify it of changes. A null pointer leaves its section out of the dump.
class FillStateReport : public Engine::Component, public StateSource {
public:
    BucketController* bucket = nullptr;
    ColorHistory* history = nullptr;

    void AddToDump(nlohmann::json& state) const override {
        if (bucket) {
            // optionsShown is taken from the bucket object's active state, not from the strip
            // itself.
            state["fill"] = {{"mode", Main::Controller::FillModeName(bucket->mode)},
                             {"tolerance", bucket->tolerance},
                             {"acrossFaces", bucket->acrossFaces},
                             {"optionsShown", bucket->gameObject().ActiveInHierarchy()}};
        }
        if (history) {
            // Starts as an explicit array so that an empty history is dumped as [] and not as
            // null.
            nlohmann::json colors = nlohmann::json::array();
            for (const Engine::Color& c : history->colors()) colors.push_back(ColorHistory::Hex(c));
            state["colorHistory"] = std::move(colors);
        }
    }
};

// Sets the size of a button's label and returns the label, so a caller can do both in one
// expression. The button must contain a Text, as the result of the search is not checked.
Engine::Text& ButtonText(SceneObject& button, int fontSize) {
    auto* text = button.GetComponentInChildren<Engine::Text>();
    text->fontSize = fontSize;
    return *text;
}

void BuildFillOptions(const UiKit& ui, EditorParts& parts) {
    Main::View::MasterCanvas& screen = *parts.masterCanvas;
    SceneObject& strip = ui.runtime.CreateObject("fillOptions", &screen.transform());
    // Place receives the centre, so half the width is added to the left edge: 340 + 158 = 498.
    ui.Place(strip, {0.0f, 0.0f}, {kStripLeft + kStripSize.x * 0.5f, kStripY}, kStripSize);
    auto& background = strip.AddComponent<Engine::Image>();
    background.color = kPanelColor;

    // The panel sits on the screen object and not on the strip it controls, so hiding the strip
    // does not deactivate the panel with it.
    auto& panel = screen.gameObject().AddComponent<Main::View::FillOptionsPanel>();
    panel.bucket = parts.bucket;
    panel.strip = &strip;
    panel.left = kStripLeft;
    panel.y = kStripY;
    panel.rightReserve = kBottomRightButtons;
    panel.raisedY = kStripRaisedY;

    Engine::Transform& at = strip.transform();
    // The strip is laid out from its middle and reaches from -158 to 158. Mode covers -154 to -58,
    // the minus button -55 to -25, the value -25 to 25, the plus button 25 to 55 and Across faces
    // 58 to 154, so widening one of them means moving its neighbours.
    SceneObject& mode =
        ui.TextButton(at, "fillMode", "Whole face", {-106.0f, 0.0f}, {96.0f, 36.0f}, "Fill.ToggleMode", kButtonColor);
    mode.AddComponent<Engine::Tooltip>("Fill mode: whole face or flood fill (Shift+B)");
    panel.modeText = &ButtonText(mode, 15);
    panel.modeBackground = mode.GetComponent<Engine::Image>();

    SceneObject& less =
        ui.TextButton(at, "fillToleranceDown", "-", {-40.0f, -3.0f}, {30.0f, 30.0f}, "Fill.ToleranceDown", kButtonColor);
    less.AddComponent<Engine::Tooltip>("Flood fill: less colour tolerance (-10 %)");
    SceneObject& more =
        ui.TextButton(at, "fillToleranceUp", "+", {40.0f, -3.0f}, {30.0f, 30.0f}, "Fill.ToleranceUp", kButtonColor);
    more.AddComponent<Engine::Tooltip>("Flood fill: more colour tolerance (+10 %)");
    Engine::Text& caption = ui.Caption(at, "fillToleranceCaption", "tolerance", {0.0f, 14.0f}, {60.0f, 14.0f}, 11,
                                       Engine::Color(0.75f, 0.78f, 0.84f, 1.0f));
    // The caption covers x -30 to 30 and y 7 to 21, which overlaps the upper inner corners of the
    // minus and plus buttons. As a raycast target it could take clicks meant for them.
    caption.raycastTarget = false;
    SceneObject& value = ui.runtime.CreateObject("fillTolerance", &at);
    ui.Place(value, {0.5f, 0.5f}, {0.0f, -7.0f}, {50.0f, 24.0f});
    panel.toleranceText = &Engine::UiKit::AddText(value, "0 %", 17);
    value.AddComponent<Engine::Tooltip>("Flood fill: how far a colour may differ from the clicked one");

    SceneObject& across = ui.TextButton(at, "fillAcrossFaces", "Across faces", {106.0f, 0.0f}, {96.0f, 36.0f},
                                        "Fill.ToggleAcrossFaces", kButtonColor);
    across.AddComponent<Engine::Tooltip>("Flood fill across the box's faces (Ctrl+Shift+B)");
    ButtonText(across, 13);
    panel.acrossBackground = across.GetComponent<Engine::Image>();

    // Gathers the graphics of the controls that matter to flood fill alone. toleranceText and
    // acrossBackground must be assigned before this point, or null pointers would be copied in.
    // The ButtonText calls also set the size of the minus and plus signs.
    panel.floodOnly = {less.GetComponent<Engine::Image>(), &ButtonText(less, 20),
                       more.GetComponent<Engine::Image>(), &ButtonText(more, 20),
                       &caption, panel.toleranceText, panel.acrossBackground,
                       across.GetComponentInChildren<Engine::Text>()};
    strip.SetActive(false);
}

void BuildHistoryRow(const UiKit& ui, EditorParts& parts, ColorHistory& history) {
    Main::View::MasterCanvas& screen = *parts.masterCanvas;
    SceneObject& row = ui.runtime.CreateObject("colorHistory", &screen.transform());
    // The row covers the whole screen, so the slots' anchor of {0.5, 1.0} means the screen's top
    // centre.
    row.AddComponent<Engine::RectTransform>().FillParent();
    auto& shown = row.AddComponent<Main::View::ColorHistoryRow>();
    shown.history = &history;
    shown.color = parts.color;
    for (size_t n = 0; n < ColorHistory::kSize; ++n) {
        // Centres the row on the header offset. With 16 slots the middle is 7.5, so slot 0 lies
        // 187.5 units to the left of it and slot 15 lies 187.5 to the right.
        float x = kHeaderOffsetX + (float(n) - float(ColorHistory::kSize - 1) * 0.5f) * kSlotStep;
        SceneObject& slot = ui.runtime.CreateObject("colorHistory." + std::to_string(n), &row.transform());
        ui.Place(slot, {0.5f, 1.0f}, {x, kHistoryY}, {kSlotSize, kSlotSize});
        Engine::Button& button = Engine::UiKit::AddButton(slot, Engine::Color::White());
        // The bound number must equal the slot's index in shown.slots, because Pick gets this
        // number and nothing else to tell which colour was clicked.
        Engine::BindOperation(button, ui.operations, "ColorHistory.Pick", int(n));
        SceneObject& swatch = ui.runtime.CreateObject("Swatch", &slot.transform());
        ui.Place(swatch, {0.5f, 0.5f}, {0.0f, 0.0f}, {kSwatchSize, kSwatchSize});
        auto& fill = swatch.AddComponent<Engine::Image>();
        // Lets the pointer through to the slot below, which carries the button and the tooltip.
        fill.raycastTarget = false;
        shown.slots.push_back({&fill, slot.GetComponent<Engine::Image>(),
                               &slot.AddComponent<Engine::Tooltip>(Main::View::ColorHistoryRow::kEmptyTip)});
    }
}

// A colour enters the history when a recorded change painted a tile with it: some cell that
// changed now holds the paint colour (an erase or an undo-free import does not count).
void FeedHistory(EditorParts& parts, ColorHistory& history) {
    Main::Controller::ColorController* color = parts.color;
    // The listener keeps a reference to the history, which therefore has to live as long as
    // changes are recorded.
    parts.undoRedo->changeRecorded.Add([color, &history](const Main::View::ColorGrid& before,
                                                         const Main::View::ColorGrid& after) {
        // Grids of different sizes cannot be compared cell by cell; the loop would read past the
        // end of the shorter one.
        if (!color || before.cells.size() != after.cells.size()) return;
        const Engine::Color paint = color->currentColor;
        for (size_t n = 0; n < after.cells.size(); ++n) {
            // Both tests are needed. A cell that already had the paint colour proves no painting,
            // and a changed cell of another colour may come from an erase. The first match ends
            // the search, so a fill of 50 cells adds its colour once.
            if (!(after.cells[n] == before.cells[n]) && after.cells[n] == paint) {
                history.Add(paint);
                return;
            }
        }
    });
}

// The fill options show only with the fill tool, so changing them from another tool selects it.
void SelectFill(BucketController& bucket, Main::View::MasterCanvas* screen) {
    // Does nothing when the fill tool is already active, so the screen's button is not clicked a
    // second time.
    if (screen && !bucket.gameObject().ActiveInHierarchy()) screen->ClickButtonBucket();
}

void RegisterOperations(Engine::Runtime& runtime, const EditorParts& parts, ColorHistory& history) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    BucketController& bucket = *parts.bucket;
    Main::View::MasterCanvas* screen = parts.masterCanvas;
    CheckRegistered(registry.Register("Fill.ToggleMode", bucket, std::function<void()>([screen, &bucket] {
                                          // The tool is selected before the mode changes, so the
                                          // strip's tool is active by the time the toggle takes
                                          // effect. The tolerance operations below leave the
                                          // current tool as it is.
                                          SelectFill(bucket, screen);
                                          bucket.ToggleMode();
                                      })));
    CheckRegistered(registry.Register("Fill.ToggleAcrossFaces", bucket, std::function<void()>([screen, &bucket] {
                                          SelectFill(bucket, screen);
                                          bucket.ToggleAcrossFaces();
                                      })));
    CheckRegistered(registry.Register("Fill.SetTolerance", bucket, std::function<void(int)>([&bucket](int percent) {
                                          bucket.SetTolerance(percent);
                                      })));
    CheckRegistered(registry.Register("Fill.ToleranceUp", bucket, std::function<void()>([&bucket] {
                                          // The sum is not limited here: at 100 with a step of 10
                                          // this passes 110, and SetTolerance decides what becomes
                                          // of it.
                                          bucket.SetTolerance(bucket.tolerance + BucketController::kToleranceStep);
                                      })));
    CheckRegistered(registry.Register("Fill.ToleranceDown", bucket, std::function<void()>([&bucket] {
                                          bucket.SetTolerance(bucket.tolerance - BucketController::kToleranceStep);
                                      })));
    CheckRegistered(registry.Register("ColorHistory.Pick", history, std::function<void(int)>([&history](int n) {
                                          // A slot without a colour is an ordinary case, so a
                                          // failed pick is logged as information and changes
                                          // nothing here.
                                          if (!history.Pick(n)) Engine::Log::Info("no recent colour {}", n);
                                      })));
    CheckRegistered(registry.Register("ColorHistory.Clear", history, &ColorHistory::Clear));
}

}  // namespace

const std::vector<OperationInfo>& FillOperationList() {
    static const std::vector<OperationInfo> list = {
        {"Fill.ToggleMode", "", "fill mode: whole face or flood fill; selects the fill tool first (Shift+B)"},
        {"Fill.ToggleAcrossFaces", "", "flood fill across the box's faces on or off; selects the fill tool first (Ctrl+Shift+B)"},
        {"Fill.SetTolerance", "percent 0-100", "the flood fill's colour tolerance"},
        {"Fill.ToleranceUp", "", "tolerance 10 % more"},
        {"Fill.ToleranceDown", "", "tolerance 10 % less"},
        {"ColorHistory.Pick", "slot 0-15", "make recent colour N (0 the most recent) the paint colour"},
        {"ColorHistory.Clear", "", "forget the recent colours"},
    };
    return list;
}

void BuildFillAndColorHistory(Engine::Runtime& runtime, EditorParts& parts) {
    // The helpers below dereference these pointers without checks of their own, so one missing
    // part means that neither the strip nor the row is built.
    if (!parts.masterCanvas || !parts.bucket || !parts.color || !parts.undoRedo) return;
    UiKit ui(runtime);
    SceneObject& object = runtime.CreateObject("ColorHistory");
    auto& history = object.AddComponent<ColorHistory>();
    history.color = parts.color;
    auto& report = object.AddComponent<FillStateReport>();
    report.bucket = parts.bucket;
    report.history = &history;
    BuildFillOptions(ui, parts);
    BuildHistoryRow(ui, parts, history);
    FeedHistory(parts, history);
    RegisterOperations(runtime, parts, history);
}

}  // namespace Scenes
