// What a person sees of the ready-made designs in a real window (drawn offscreen): each model of
// a page wears its design on the cape's outer face, a hidden slot shows none, and the big view
// shows the design's cape and, turned half round, its elytra. Texels are sampled where they
// project, with a tolerance.

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "EditorWindow.h"
#include "engine/gfx/Camera.h"
#include "scenes/ModelShapes.h"
#include "screens/CapeEltraView.h"
#include "screens/LoadTextureOnModel.h"
#include "screens/ModelTurntable.h"

namespace {

using Main::View::CapeEltraView;
using Main::View::LoadTextureOnModel;

class CollectionScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    void SetUp() override {
        if (auto opened = Open(); !opened) GTEST_SKIP() << opened.error().message;
        editor.Call("MasterCanvas.OnClickCollectionView");
        editor.Step();
    }
    CapeEltraView& view() { return *editor.runtime.FindObjectOfType<CapeEltraView>(true); }

    // Holds every model still at this angle.
    void Hold(float angle) {
        for (auto* turntable : editor.runtime.FindObjectsOfType<Main::View::ModelTurntable>(true)) {
            turntable->degreesPerSecond = 0.0f;
            turntable->angle = angle;
        }
    }
    // Where a point of the model (its own pixels) shows on screen.
    glm::vec2 Screen(const LoadTextureOnModel& model, glm::vec3 pixels) {
        glm::vec4 world = model.transform().localToWorldMatrix() * glm::vec4(pixels * Scenes::kPixel, 1.0f);
        glm::vec3 at = model.eye->WorldToScreenPoint(glm::vec3(world));
        return {at.x, at.y};
    }
    // Texel (1 + i, 15 + j) of the design: the cape's outer face, at its place on the model.
    glm::vec2 CapeTexel(const LoadTextureOnModel& model, int i, int j) {
        return Screen(model, {-5.0f + float(i) + 0.5f, -8.0f + float(j) + 0.5f, -0.5f});
    }
    void ExpectShown(glm::vec2 at, Engine::Color want, const std::string& what) {
        Rgb seen = At(at), w = ToRgb(want);
        EXPECT_LE(Distance(seen, w), 12) << what << ": saw " << seen.r << "," << seen.g << "," << seen.b << " want "
                                         << w.r << "," << w.g << "," << w.b;
    }
};

TEST_F(CollectionScreenshot, EachModelOfAPageWearsItsDesign) {
    editor.Call("CapeEltraView.NextPage");
    Hold(0.0f);
    Frame();
    Frame();
    for (int slot = 0; slot < CapeEltraView::kItemsPerPage; ++slot) {
        const LoadTextureOnModel& model = *view().CapeItem[size_t(slot)].Elytra;
        auto design = view().designs.Design(editor.runtime, 6 + slot);
        ASSERT_NE(design, nullptr);
        for (auto [i, j] : {std::pair{2, 3}, {5, 8}, {7, 12}}) {
            ExpectShown(CapeTexel(model, i, j), design->GetPixel(1 + i, 15 + j),
                        "slot " + std::to_string(slot) + " texel " + std::to_string(i) + "," + std::to_string(j));
        }
    }
}

TEST_F(CollectionScreenshot, AHiddenSlotShowsNoDesign) {
    for (int n = 0; n < 11; ++n) editor.Call("CapeEltraView.NextPage");
    Hold(0.0f);
    Frame();
    const LoadTextureOnModel& hidden = *view().CapeItem[5].Elytra;
    auto design = view().designs.Design(editor.runtime, 69);  // what the slot before it wears
    // Where a cape would be, the slot's bare card shows.
    for (auto [i, j] : {std::pair{2, 3}, {5, 8}, {7, 12}}) {
        ExpectShown(CapeTexel(hidden, i, j), Engine::Color(0.18f, 0.20f, 0.26f, 1.0f), "card");
    }
    ExpectShown(CapeTexel(*view().CapeItem[3].Elytra, 5, 8), design->GetPixel(6, 23), "slot 3");
}

TEST_F(CollectionScreenshot, TheBigViewShowsTheCapeAndTurnedTheElytra) {
    editor.Call("LoadTextureOnModel.OnMouseDown", 4);
    Hold(0.0f);
    Frame();
    Frame();
    const LoadTextureOnModel& big = *view().CapeSelectedItem.Elytra;
    auto design = view().designs.Design(editor.runtime, 4);
    for (auto [i, j] : {std::pair{1, 1}, {5, 8}, {8, 14}}) {
        ExpectShown(CapeTexel(big, i, j), design->GetPixel(1 + i, 15 + j), "cape");
    }
    // Half round: the painted wing's outer face (the net's back, at 36, 10 of the picture).
    Hold(180.0f);
    Frame();
    Frame();
    const float spread = glm::radians(10.0f);
    for (auto [i, j] : {std::pair{8, 18}, {6, 14}}) {
        glm::vec2 p{10.0f - (float(i) + 0.5f), -10.0f + float(j) + 0.5f - 10.0f};  // from the wing's pivot
        glm::vec3 local{p.x * std::cos(spread) - p.y * std::sin(spread),
                        p.x * std::sin(spread) + p.y * std::cos(spread) + 10.0f, 3.0f};
        ExpectShown(Screen(big, local), design->GetPixel(36 + i, 10 + j), "wing");
    }
}

}  // namespace
