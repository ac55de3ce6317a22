// The main screen's buttons each have a place of their own, in a wide and a 16:10 window: none
// hides another.

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "screens/MasterCanvas.h"

namespace {

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    // The comparisons are strict, so rectangles that merely touch do not overlap: with one ending
    // at x = 100 and the next starting there, 100 < 100 is false.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST(TopRowLayout, NoButtonOfTheMainScreenCoversAnother) {
    EditorFixture editor;
    editor.Build();
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1280, 800), glm::ivec2(1920, 1200)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        editor.runtime.screen().width = size.x;
        editor.runtime.screen().height = size.y;
        // The rectangles are read only after frames have run at the new size, so they belong to
        // the size named in the trace.
        editor.Step(2);
        struct Shown {
            std::string name;
            Engine::Rect rect;
        };
        std::vector<Shown> buttons;
        for (Engine::Transform* child : editor.parts().masterCanvas->transform().children()) {
            Engine::SceneObject& object = child->gameObject();
            auto* rect = object.GetComponent<Engine::RectTransform>();
            if (!object.ActiveInHierarchy() || !rect || !object.GetComponent<Engine::Button>()) continue;
            buttons.push_back({object.name, rect->GetScreenRect()});
        }
        // Without a lower bound, an empty list would pass the pairwise check below without
        // comparing anything.
        ASSERT_GE(buttons.size(), 10u);
        for (size_t a = 0; a < buttons.size(); ++a) {
            // Starting at a + 1 compares each pair once and keeps a button from being tested
            // against itself, which would count as an overlap.
            for (size_t b = a + 1; b < buttons.size(); ++b) {
                EXPECT_FALSE(Overlap(buttons[a].rect, buttons[b].rect)) << buttons[a].name << " and " << buttons[b].name;
            }
        }
    }
}

}  // namespace
