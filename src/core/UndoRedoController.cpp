/*
 * Keeps undo history as whole grids of tile colours. The back of leftStack is the current state
 * with older ones beneath it, and rightStack holds undone states, the next to redo at its back.
 * Update records a baseline at the first press and a snapshot after each release, while Undo and
 * Redo move one snapshot across and paint the new back of leftStack onto the model. CurrentRect
 * and CurrentParts choose what is being edited, and a change of its size empties both stacks.
 */
#include "core/UndoRedoController.h"

#include <algorithm>

#include "core/BodyPart.h"
#include "core/BucketController.h"
#include "core/Cape.h"
#include "core/Character.h"
#include "core/CapeController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/PointerOverUi.h"
#include "core/RectangleController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/ToneBrushController.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Main::Controller {

using View::CapeResolution;

namespace {
// A null component counts as inactive, so a tool that was not found simply never enables
// recording.
bool ObjectActive(const Engine::Component* component) {
    return component && component->gameObject().ActiveInHierarchy();
}
}  // namespace

UndoRedoController* UndoRedoController::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<UndoRedoController>::Get(runtime);
}

void UndoRedoController::Awake() { Engine::SingleInstance<UndoRedoController>::Claim(runtime(), this); }

void UndoRedoController::Start() {
    if (Scene* root = scene(); root && root->controller) {
        pencil = root->controller->pencil;
        bucket = root->controller->bucket;
        eraser = root->controller->eraser;
        const RootController& registry = *root->controller;
        brushTools = {registry.rectangle, registry.darken, registry.lighten, registry.noise};
    }
    InitStacks();
}

void UndoRedoController::InitStacks() {
    leftStack.clear();
    rightStack.clear();
}

bool UndoRedoController::AllowDetection() const {
    return ObjectActive(pencil) || ObjectActive(bucket) || ObjectActive(eraser) ||
           std::any_of(brushTools.begin(), brushTools.end(), ObjectActive);
}

bool UndoRedoController::IsPointerOverUIObject() const {
    // A stroke in the flat texture view is recorded like one on the model.
    Scene* root = scene();
    return PointerOverUi(runtime(), root ? root->controller : nullptr);
}

void UndoRedoController::Update() {
    if (!AllowDetection()) return;
    // Done before the press is looked at, so that the emptied leftStack lets the same press take a
    // fresh baseline.
    if (!RecordsFitLayout()) InitStacks();
    const Engine::WorldInput input = runtime().GetService<Engine::Input>().world();
    // Without this baseline the first stroke would have no earlier state to return to. It must be
    // read before that stroke changes any tile.
    if (leftStack.empty() && input.GetMouseButtonDown(0) && !IsPointerOverUIObject()) SaveSkinSnapshot();
    if (input.GetMouseButtonUp(0) && !IsPointerOverUIObject()) {
        SaveSkinSnapshot();
        // After a new stroke the undone states no longer follow from the current one.
        rightStack.clear();
    }
}

bool UndoRedoController::SkinShown() const { return characterModel && editingSkin && editingSkin(); }

// Must choose by the same conditions as CurrentParts, since SaveSkinSnapshot reads the parts'
// tiles into a grid of this size. With no cape to edit the result is an empty rectangle, which
// RecordsFitLayout recognises by its zero width.
View::LayoutRect UndoRedoController::CurrentRect() const {
    if (SkinShown()) return {View::Character::kSize, View::Character::kSize};
    CapeController* controller = CapeController::Instance(runtime());
    if (!controller || !controller->currentcap) return {};
    return View::EditedRect(controller->currentcap->CurrentResolution);
}

// The result points at a list owned by this controller or by the character, so it is for immediate
// use. Null means there is nothing to record or restore.
const std::vector<View::BodyPart*>* UndoRedoController::CurrentParts() const {
    if (SkinShown()) return &characterModel->editedFaces;
    CapeController* controller = CapeController::Instance(runtime());
    if (!controller || !controller->currentcap) return nullptr;
    switch (controller->currentcap->CurrentResolution) {
        case CapeResolution::C2217:
        case CapeResolution::C6432:
            return &bodyCapeParts;
        case CapeResolution::Elytra6432:
            return &bodyelytraParts;
        default:
            return nullptr;
    }
}

void UndoRedoController::SaveSkinSnapshot() {
    const auto* parts = CurrentParts();
    if (!parts) return;
    View::LayoutRect rect = CurrentRect();
    Snapshot grid = View::ReadTiles(*parts, rect.width, rect.height);
    // A click that changed no colour adds no undo step.
    if (!leftStack.empty() && SkinsEqual22x17(leftStack.back(), grid)) return;
    leftStack.push_back(std::move(grid));
    // Raised with the states before and after the change; the baseline alone has no state before
    // it and raises nothing.
    if (leftStack.size() >= 2) changeRecorded.Raise(leftStack[leftStack.size() - 2], leftStack.back());
}

void UndoRedoController::Colorize(Snapshot& skin, const View::BodyPart& bp, int i, int j) {
    View::Colorize(skin, bp, i, j);
}

// Tile indices are local to the part and skinX, skinY place it in the grid: with skinX 8, tile i =
// 3 reads column 11. Tiles outside the grid keep their colour.
void UndoRedoController::RestoreColor(const Snapshot& skin, View::BodyPart& bp, int i, int j) {
    int x = i + bp.skinX;
    int y = j + bp.skinY;
    if (skin.Contains(x, y)) bp.SetPixelColor(i, j, skin.at(x, y));
}

// Not tied to the size in its name: SaveSkinSnapshot passes grids of whatever size CurrentRect
// gives.
bool UndoRedoController::SkinsEqual22x17(const Snapshot& c1, const Snapshot& c2) { return View::SameColors(c1, c2); }

// The stack must not be empty; Undo and Redo check that before calling.
UndoRedoController::Snapshot UndoRedoController::PopLast(std::vector<Snapshot>& stack) {
    Snapshot last = std::move(stack.back());
    stack.pop_back();
    return last;
}

void UndoRedoController::Restore(const Snapshot& snapshot) {
    if (const auto* parts = CurrentParts()) View::RestoreTiles(snapshot, *parts);
}

// Empty stacks fit any layout. Otherwise only the newest record is measured, which relies on both
// stacks holding grids of one size.
bool UndoRedoController::RecordsFitLayout() const {
    if (leftStack.empty() && rightStack.empty()) return true;
    View::LayoutRect rect = CurrentRect();
    if (rect.width == 0) return false;
    const Snapshot& newest = leftStack.empty() ? rightStack.back() : leftStack.back();
    return newest.width == rect.width && newest.height == rect.height;
}

void UndoRedoController::Undo() {
    if (!RecordsFitLayout()) InitStacks();
    // Two records are needed, the current state and the one to go back to. With A, B, C in
    // leftStack, C moves to rightStack and B is painted.
    if (leftStack.size() < 2 || !CurrentParts()) return;
    rightStack.push_back(PopLast(leftStack));
    Restore(PeekLast(leftStack));
}

void UndoRedoController::Redo() {
    // Comes before the emptiness test because it may clear rightStack, and PopLast needs a record
    // to take.
    if (!RecordsFitLayout()) InitStacks();
    if (rightStack.empty() || !CurrentParts()) return;
    // The reverse of Undo: the state last undone becomes the back of leftStack again and is
    // painted.
    leftStack.push_back(PopLast(rightStack));
    Restore(PeekLast(leftStack));
}

}  // namespace Main::Controller
