/*
 * Follows the hovered component frame by frame and shows its tooltip once the delay has passed.
 * OnFrameStart drives it all: a new tooltip restarts the timing, a press or an empty spot clears
 * it, and past the delay Show runs each frame, so the box follows the pointer and picks up changed
 * text. The canvas is built at the first Show and then reused, hidden in between.
 */
#include "engine/ui/TooltipLayer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/UiKit.h"

namespace Engine {

namespace {

constexpr int kSortingOrder = 800;  // above the app's screens, below full-screen ads
constexpr float kFontSize = 15.0f;
constexpr float kPadding = 8.0f;

// The tooltip of the object or of its nearest ancestor that has one.
Tooltip* TooltipOf(Component* component) {
    // A disabled tooltip does not end the search; the walk goes on to the parents.
    for (Transform* at = component ? &component->transform() : nullptr; at; at = at->parent()) {
        if (auto* tooltip = at->gameObject().GetComponent<Tooltip>(); tooltip && tooltip->isActiveAndEnabled()) {
            return tooltip;
        }
    }
    return nullptr;
}

}  // namespace

// The result is ignored: the call is there so that the layer exists once a tooltip does.
void Tooltip::Awake() { runtime().GetService<TooltipLayer>(); }

TooltipLayer::TooltipLayer(Runtime& runtime) : runtime(runtime) {}

std::string TooltipLayer::shownText() const { return box && box->activeSelf() && label ? label->text : std::string(); }

void TooltipLayer::OnFrameStart() {
    EventSystem* events = runtime.FindService<EventSystem>();
    const Input& input = runtime.GetService<Input>();
    Tooltip* over = events ? TooltipOf(events->hovered()) : nullptr;
    if (!over || input.GetMouseButton(0) || input.GetMouseButtonDown(0)) {
        // Forgetting the tooltip makes the delay start over: after a press, the pointer must rest
        // the full time again.
        resting.reset();
        Hide();
        return;
    }
    if (resting.get() != over) {
        resting = over;
        restingSince = runtime.time().time;
        Hide();
        return;
    }
    if (HasReached(runtime.time().time, restingSince + kDelaySeconds)) Show(over->text);
}

void TooltipLayer::Build() {
    SceneObject& object = UiKit::PersistentCanvas(runtime, "TooltipLayer", kSortingOrder).gameObject();
    SceneObject& frame = UiKit::Child(runtime, object.transform(), "TooltipBox");
    auto& rect = UiKit::RectOf(frame);
    // With anchors and pivot at the lower left corner, anchoredPosition is simply the distance of
    // the box's corner from the canvas's corner.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.pivot = {0.0f, 0.0f};
    // Not a raycast target, so the box cannot become the hovered thing and end its own tooltip.
    UiKit::AddImage(frame, Color(0.06f, 0.07f, 0.09f, 0.94f), false);
    SceneObject& textObject = UiKit::Child(runtime, frame.transform(), "TooltipText");
    UiKit::RectOf(textObject).FillParent(kPadding);
    auto& text = UiKit::AddText(textObject, "", int(kFontSize));
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    root = &object;
    box = &frame;
    label = &text;
}

void TooltipLayer::Show(const std::string& text) {
    // The references are weak, so the widgets are built again if one of them has been destroyed.
    if (!root || !box || !label) Build();
    label->text = text;
    auto* canvas = root->GetComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The height is for a single line: 15 * 1.4 + 16 = 37 units.
    const glm::vec2 size{label->preferredWidth() + 2 * kPadding, kFontSize * 1.4f + 2 * kPadding};
    const glm::vec2 screen = glm::vec2(float(runtime.screen().width), float(runtime.screen().height)) / scale;
    glm::vec2 at = runtime.GetService<Input>().mousePosition() / scale + glm::vec2(14.0f, 18.0f);
    // Pixels over scale are canvas units: a screen 1920 wide at scale 2 is 960, so a box of 200
    // stops at x = 760. The inner max keeps the upper bound from dropping below 0 when the box is
    // wider than the screen, which std::clamp does not allow.
    at.x = std::clamp(at.x, 0.0f, std::max(0.0f, screen.x - size.x));
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, screen.y - size.y));
    auto* rect = box->GetComponent<RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    box->SetActive(true);
}

void TooltipLayer::Hide() {
    if (box) box->SetActive(false);
}

}  // namespace Engine
