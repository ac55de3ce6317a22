// The pointer's way into the scene as the painting tools take it: input position -> "is a widget
// under it" -> camera ray -> nearest collider. Input, UI and camera must agree on screen
// coordinates (pixels, bottom-left origin) at any window size.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

struct Tile : Component {
    int i = 0, j = 0;
};

struct PickingScene : ::testing::Test {
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    EventSystem& events = runtime.GetService<EventSystem>();
    ScriptedInput pointer{input};
    Camera* camera = nullptr;
    std::vector<Tile*> tiles;

    void SetUp() override {
        SceneObject& cameraObject = runtime.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0.5f, 0.5f, -10});
        camera = &cameraObject.AddComponent<Camera>();

        // A 5x4 face of tiles turned towards the camera at an angle, like one side of a cape.
        SceneObject& face = runtime.CreateObject("face");
        face.transform().SetLocalEulerAngles({0, 30, 0});
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 4; ++j) {
                SceneObject& object = runtime.CreateObject("tile", &face.transform());
                object.tag = "Pixel";
                object.transform().SetLocalPosition({0.2f * i, 0.2f * j, 0});
                object.transform().SetLocalScale({0.2f, 0.2f, 1});
                object.AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(1, 1, 0));
                object.AddComponent<MeshRenderer>();
                auto& tile = object.AddComponent<Tile>();
                tile.i = i;
                tile.j = j;
                tiles.push_back(&tile);
            }
        }
        runtime.CreateObject("backdrop").transform().SetPosition({0, 0, 20});
        runtime.Find("backdrop")->AddComponent<BoxCollider>(glm::vec3(0), glm::vec3(100, 100, 1));

        // A toolbar button in the top-left corner of a canvas scaled from 640x360.
        auto& canvas = runtime.CreateObject("canvas").AddComponent<Canvas>();
        canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = {640, 360};
        SceneObject& button = runtime.CreateObject("button", &canvas.transform());
        auto& rect = button.AddComponent<RectTransform>();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.pivot = {0, 1};
        rect.anchoredPosition = {10, -10};
        rect.sizeDelta = {40, 40};
        button.AddComponent<Image>();
    }

    // What a tool would paint under the pointer this frame: the tile, or null.
    Tile* Pick(glm::vec2 at) {
        pointer.Press(at);
        runtime.Step(1.0f / 60);
        pointer.Release();
        runtime.Step(1.0f / 60);
        if (events.IsPointerOverUIObject()) return nullptr;
        auto hit = Physics::Raycast(runtime, Camera::Main(runtime)->ScreenPointToRay(input.mousePosition()));
        if (!hit || hit->tag() != "Pixel") return nullptr;
        return hit->gameObject->GetComponent<Tile>();
    }

    glm::vec2 ScreenPointOf(const Tile& tile) {
        return glm::vec2(camera->WorldToScreenPoint(tile.transform().position()));
    }
};

TEST_F(PickingScene, PointerFindsTilesButNotThroughWidgetsAtAnyWindowSize) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        runtime.screen().width = width;
        runtime.screen().height = height;
        for (Tile* tile : tiles) {
            Tile* picked = Pick(ScreenPointOf(*tile));
            ASSERT_EQ(picked, tile) << width << "x" << height << " tile " << tile->i << "," << tile->j;
        }
        // Off the model the backdrop is hit, which is no tile.
        EXPECT_EQ(Pick({5, 5}), nullptr);
        // Over the button (top-left corner in window terms) nothing is painted, even with a tile
        // moved right under it.
        glm::vec2 overButton = input.FromTopLeft({20.0f * width / 640, 20.0f * height / 360});
        EXPECT_TRUE(events.IsPointerOverUIObject(overButton));
        Tile& moved = *tiles.front();
        glm::vec3 before = moved.transform().position();
        moved.transform().SetPosition(camera->ScreenToWorldPoint(glm::vec3(overButton, 10)));
        EXPECT_EQ(Pick(overButton), nullptr);
        moved.transform().SetPosition(before);
        EXPECT_EQ(Pick(ScreenPointOf(moved)), &moved);
    }
}

TEST_F(PickingScene, HiddenTilesStillShieldWhatLiesBehind) {
    Tile& tile = *tiles[6];
    tile.gameObject().GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(Pick(ScreenPointOf(tile)), &tile);
    tile.gameObject().SetActive(false);
    EXPECT_EQ(Pick(ScreenPointOf(tile)), nullptr);
}

}  // namespace
}  // namespace Engine
