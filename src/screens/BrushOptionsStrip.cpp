/*
 * Keeps the tool options in step with the active tool and the brush. In each LateUpdate the active
 * tools are turned into a set of flags; the items are laid out again when that set differs from
 * the one last shown, and then the brush's values are copied into the number and the toggle marks.
 * Data flows one way, from tools and brush to the widgets, so a click has to change the brush to
 * have a lasting effect here.
 */
#include "screens/BrushOptionsStrip.h"

#include <string>

#include "core/Brush.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/RectangleController.h"
#include "core/RootController.h"
#include "core/ToneBrushController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/CircleButton.h"

namespace Main::View {

namespace {

bool Active(const Engine::Component* tool) { return tool && tool->gameObject().activeSelf(); }

void Mark(CircleButton* button, bool on) {
    // Marks change on a difference alone, so calling this in every frame costs a comparison.
    if (!button || button->isMarked == on) return;
    if (on) {
        button->MarkSelected();
    } else {
        button->MarkDeselected();
    }
}

Engine::RectTransform* RectOf(Engine::SceneObject* object) {
    return object ? object->GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace

BrushOptionsStrip::Uses BrushOptionsStrip::UsedNow() const {
    Uses uses;
    if (!ctrl) return uses;
    const Engine::Component* strokeTools[] = {ctrl->pencil, ctrl->eraser, ctrl->darken, ctrl->lighten, ctrl->noise};
    // The flags add up over the tools: the eraser gets size, mirror and edges here and its own
    // lines option below.
    for (const Engine::Component* tool : strokeTools) {
        if (Active(tool)) uses.size = uses.mirror = uses.crossEdges = true;
    }
    if (Active(ctrl->rectangle)) uses.mirror = uses.filled = true;
    if (Active(ctrl->eraser)) uses.eraserLines = true;
    return uses;
}

void BrushOptionsStrip::LateUpdate() {
    const Uses uses = UsedNow();
    // The first pass lays out even when no tool is active, since the empty set equals the initial
    // value of shown. A width or spacing changed later is not noticed until the set changes.
    if (!laidOut || uses != shown) Layout(uses);
    if (!brush) return;
    if (sizeText) {
        std::string number = std::to_string(brush->size);
        if (sizeText->text != number) sizeText->text = number;
    }
    Mark(mirror, brush->mirror);
    Mark(crossEdges, brush->crossEdges);
    Mark(filled, brush->rectangleFilled);
    Mark(eraserLines, brush->eraserLines);
}

void BrushOptionsStrip::Layout(const Uses& uses) {
    shown = uses;
    laidOut = true;
    struct Item {
        Engine::SceneObject* object;
        bool on;
    };
    const Item items[] = {{sizeGroup, uses.size},
                          {mirror ? &mirror->gameObject() : nullptr, uses.mirror},
                          {crossEdges ? &crossEdges->gameObject() : nullptr, uses.crossEdges},
                          {filled ? &filled->gameObject() : nullptr, uses.filled},
                          {eraserLines ? &eraserLines->gameObject() : nullptr, uses.eraserLines}};
    float width = 0.0f;
    int count = 0;
    for (const Item& item : items) {
        Engine::RectTransform* rect = RectOf(item.object);
        if (!rect) continue;
        item.object->SetActive(item.on);
        // Hidden items take no room and no gap, and keep their old position.
        if (!item.on) continue;
        width += rect->sizeDelta.x;
        ++count;
    }
    if (count > 1) width += spacing * float(count - 1);
    // From the strip's left end, so that the items keep clear of the model's middle.
    const auto* own = gameObject().GetComponent<Engine::RectTransform>();
    const float left = own ? -own->sizeDelta.x * 0.5f : -width * 0.5f;
    // With a strip 600 wide, spacing 12 and items of 100 and 60, left is -300 and the items'
    // centres fall at -238 and -146. The background becomes 160 + 12 + 24 = 196 wide with its
    // centre at -202, so it ends at -104, one gap past the last item.
    float x = left + spacing;
    for (const Item& item : items) {
        Engine::RectTransform* rect = RectOf(item.object);
        if (!rect || !item.on) continue;
        rect->anchoredPosition.x = x + rect->sizeDelta.x * 0.5f;
        x += rect->sizeDelta.x + spacing;
    }
    if (panel) {
        panel->gameObject().SetActive(count > 0);
        panel->sizeDelta.x = width + 2.0f * spacing;
        panel->anchoredPosition.x = left + panel->sizeDelta.x * 0.5f;
    }
}

}  // namespace Main::View
