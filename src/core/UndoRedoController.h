#pragma once
// Records what the shown model's tiles look like after every press-and-release of the pencil,
// fill tool, eraser or a brush tool, and steps back and forth through the records. Its first
// instance is the single one the cape model reaches through Instance().

#include <functional>
#include <vector>

#include "core/CapeResolution.h"
#include "core/ColorGrid.h"
#include "core/SceneElement.h"
#include "engine/core/HandlerList.h"
#include "engine/core/WeakRef.h"

namespace Main::View {
class BodyPart;
class Cape;
class Character;
}  // namespace Main::View

namespace Main::Controller {

class PencilController;
class BucketController;
class EraserController;

class UndoRedoController : public SceneElement {
public:
    using Snapshot = View::ColorGrid;

    // The first undo controller of the runtime's scene.
    static UndoRedoController* Instance(Engine::Runtime& runtime);

    PencilController* pencil = nullptr;  // taken from the registry at start
    BucketController* bucket = nullptr;
    EraserController* eraser = nullptr;
    View::Cape* character = nullptr;               // kept for the scene design; the operations use the live cape
    std::vector<View::BodyPart*> bodyCapeParts;    // handed over by the cape model
    std::vector<View::BodyPart*> bodyelytraParts;  // handed over by the cape model
    // Wired by the scene design: the character, and whether the skin is what is being edited
    // (body mode); then the records are of the skin's 64x64 tiles.
    View::Character* characterModel = nullptr;
    std::function<bool()> editingSkin;
    std::vector<Snapshot> leftStack;               // undo; the last entry is what the tiles show now
    std::vector<Snapshot> rightStack;              // redo; the last entry is what a redo restores
    // Raised when a record after the baseline was added: the record before it, then the new one.
    Engine::HandlerList<const Snapshot&, const Snapshot&> changeRecorded;
    // The brush tools, which record like the three above; taken from the registry at start.
    std::vector<const Engine::Component*> brushTools;

    void InitStacks();
    // Whether an undo, resp. a redo, would change the tiles now (what the buttons show).
    bool CanUndo() const { return RecordsFitLayout() && leftStack.size() >= 2; }
    bool CanRedo() const { return RecordsFitLayout() && !rightStack.empty(); }
    void Undo();
    void Redo();
    bool AllowDetection() const;
    bool IsPointerOverUIObject() const;
    bool BlockedByGui() const { return IsPointerOverUIObject(); }
    void SaveSkinSnapshot();
    static void Colorize(Snapshot& skin, const View::BodyPart& bp, int i, int j);
    static void RestoreColor(const Snapshot& skin, View::BodyPart& bp, int i, int j);
    static bool SkinsEqual22x17(const Snapshot& c1, const Snapshot& c2);
    static Snapshot PopLast(std::vector<Snapshot>& stack);
    static const Snapshot& PeekLast(const std::vector<Snapshot>& stack) { return stack.back(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The parts of the current layout, or null for a layout without tiles.
    const std::vector<View::BodyPart*>* CurrentParts() const;
    // The texture rectangle the records of the current model cover; empty without tiles.
    View::LayoutRect CurrentRect() const;
    bool SkinShown() const;
    void Restore(const Snapshot& snapshot);
    // False when the records are of another layout than the one shown (an import switched
    // between cape and elytra): they cannot be put back onto this model's tiles.
    bool RecordsFitLayout() const;
};

}  // namespace Main::Controller
