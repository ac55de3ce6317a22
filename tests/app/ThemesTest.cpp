// The background themes: the theme a start applies (the stored one, or the default for a first
// start or an index that names no theme), the theme panel's buttons and marks, the backdrop that
// fills the view without changing what rays hit, and the SDK's colour themes.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "EditorFixture.h"
#include "engine/core/Log.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "promo/config/KorvelThemechanger.h"
#include "scenes/ThemeScreens.h"
#include "screens/CircleButton.h"
#include "screens/ThemeManager.h"

namespace {

// Tests compare against this name instead of a number, so changing the default theme needs no edit
// here as long as it stays a valid index.
constexpr int kDefault = ThemeManager::kDefaultThemeIndex;

ThemeManager& Themes(EditorFixture& editor) { return *editor.parts().themeManager; }

// The index of the theme whose material the backdrop has; -1 for none.
int AppliedTheme(EditorFixture& editor) {
    // Compares the material object itself, not its look, and returns the first match, so the
    // answer is clear only while no two themes share a material.
    ThemeManager& themes = Themes(editor);
    for (size_t n = 0; n < themes.colorThemes.size(); ++n) {
        if (themes.BGMR->material == themes.colorThemes[n].GridMaterial) return int(n);
    }
    return -1;
}

// A press and a release at the centre of the visible UI object of that name.
void Tap(EditorFixture& editor, const std::string& name) {
    // ASSERT_NE needs a void function and leaves only this helper when it fails. The calling test
    // runs on, and its own expectations then fail as well.
    Engine::SceneObject* object = editor.runtime.Find(name);
    ASSERT_NE(object, nullptr) << name << " is not shown";
    glm::vec2 centre = object->GetComponent<Engine::RectTransform>()->GetScreenRect().center();
    editor.Press(centre);
    editor.Release();
}

// The theme buttons that carry a mark.
std::vector<int> Marked(EditorFixture& editor) {
    // Indexes come out in ascending order, so a test can compare with a plain vector. A button
    // that Find doesn't return, or that has no CircleButton, is passed over like an unmarked one.
    std::vector<int> marked;
    for (int n = 0; n < Scenes::ThemeCount(); ++n) {
        Engine::SceneObject* button = editor.runtime.Find("Theme" + std::to_string(n));
        auto* mark = button ? button->GetComponent<Main::View::CircleButton>() : nullptr;
        if (mark && mark->isMarked) marked.push_back(n);
    }
    return marked;
}

TEST(Themes, AFirstStartAppliesTheDefaultThemeAndStoresIt) {
    EditorFixture editor;
    // Has to be asked before Build, because Build itself stores the applied index.
    ASSERT_FALSE(editor.store.HasKey("ThemeIndex"));
    editor.Build();
    ThemeManager& themes = Themes(editor);
    EXPECT_EQ(ThemeManager::Instance(editor.runtime), &themes);
    ASSERT_EQ(int(themes.colorThemes.size()), Scenes::ThemeCount());
    // Together with the stored 9 below, which must name no theme, this holds the list to exactly
    // nine themes, indexes 0 to 8.
    ASSERT_GE(themes.colorThemes.size(), 9u);
    ASSERT_NE(themes.BGMR, nullptr);
    EXPECT_EQ(AppliedTheme(editor), kDefault);
    // The -1 is what a missing key would give, so an index that was not stored can't pass for the
    // default.
    EXPECT_EQ(editor.store.GetInt("ThemeIndex", -1), kDefault);
    EXPECT_EQ(Scenes::ThemeState(editor.parts()), nlohmann::json({{"index", kDefault}, {"panelVisible", false}}));
}

TEST(Themes, EveryThemeHasAPictureOfItsOwn) {
    EditorFixture editor;
    editor.Build();
    std::vector<std::vector<uint8_t>> pictures;
    for (const ColorThemeClass& theme : Themes(editor).colorThemes) {
        ASSERT_NE(theme.GridMaterial, nullptr);
        EXPECT_EQ(theme.GridMaterial->shading, Engine::Material::Shading::Textured);
        ASSERT_NE(theme.GridMaterial->mainTexture, nullptr);
        EXPECT_EQ(theme.GridMaterial->mainTexture->filterMode, Engine::FilterMode::Bilinear);
        const std::vector<uint8_t>& bytes = theme.GridMaterial->mainTexture->data();
        // The fourth byte of each pixel is its alpha, so the loop reads bytes 3, 7, 11 and so on.
        // ASSERT stops at the first bad pixel instead of reporting thousands.
        for (size_t n = 3; n < bytes.size(); n += 4) ASSERT_EQ(bytes[n], 255) << "a see-through backdrop";
        // Runs before this picture is added to the list, so it meets every earlier picture but not
        // itself, and each pair is compared once.
        for (const auto& other : pictures) EXPECT_NE(bytes, other) << "two themes look the same";
        pictures.push_back(bytes);
    }
}

// One start: what the store holds beforehand, and what must be applied, stored and logged
// afterwards.
struct StartCase {
    std::optional<int64_t> stored;  // none: a first start
    int applied;
    bool logged;  // an error about the stored index
};

TEST(Themes, AStartAppliesTheStoredThemeOrFallsBackToTheDefault) {
    // -1 and 9 lie just outside the valid range on either side. The last value is 4294967299,
    // whose low 32 bits are 3: if it were cut down to an int before the range check, theme 3 would
    // be applied instead of the default.
    const StartCase cases[] = {
        {std::nullopt, kDefault, false},
        {0, 0, false},
        {3, 3, false},
        {kDefault, kDefault, false},
        {-1, kDefault, true},
        {9, kDefault, true},
        {int64_t(1) << 32 | 3, kDefault, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        EditorFixture editor;
        // With nothing stored the key stays absent, which must not count as an error, unlike an
        // index that names no theme.
        if (c.stored) {
            ASSERT_TRUE(editor.store.SetInt("ThemeIndex", *c.stored).ok());
        }
        // The capture has to exist before Build, since the stored index is read and reported
        // during it.
        Engine::Log::Capture log;
        editor.Build();
        EXPECT_EQ(AppliedTheme(editor), c.applied);
        // The applied index replaces a bad one in the store, so the next start finds a valid
        // theme.
        EXPECT_EQ(editor.store.GetInt("ThemeIndex", -1), c.applied);
        // Compared with the flag in both directions: a valid or absent index must leave the
        // message out, too.
        EXPECT_EQ(log.Contains(Engine::Log::Level::Error, "there is no theme"), c.logged) << log.Text();
    }
}

TEST(Themes, TheChosenThemeIsTheOneTheNextStartApplies) {
    EditorFixture first;
    first.Build();
    first.Call("ThemeManager.ChangeTheThemeWithIndex", 3);
    EXPECT_EQ(AppliedTheme(first), 3);

    EditorFixture second;
    // The second editor reads the first one's store in place of its own, and must be given it
    // before Build picks the theme. The first is declared earlier and so destroyed later, which
    // keeps the store alive for the whole life of the second.
    second.runtime.GetService<Engine::Platform>().SetPrefs(&first.store);
    second.Build();
    EXPECT_EQ(AppliedTheme(second), 3);
    EXPECT_EQ(first.store.GetInt("ThemeIndex", -1), 3);
}

TEST(Themes, ThePanelsButtonsApplyAndMarkTheirThemes) {
    EditorFixture editor;
    ASSERT_TRUE(editor.store.SetInt("ThemeIndex", 5).ok());
    editor.Build();
    Engine::SceneObject& panel = *editor.parts().selectThemePanel;
    EXPECT_FALSE(panel.activeSelf());

    Tap(editor, "buttonTheme");
    ASSERT_TRUE(panel.activeSelf());
    EXPECT_EQ(Scenes::ThemeState(editor.parts())["panelVisible"], true);
    EXPECT_EQ(Marked(editor), std::vector<int>{5}) << "the panel opens with the theme in use marked";
    // Marked must equal a list of one, so a tap that marks the new button but leaves the previous
    // mark on fails here.
    for (int n : {0, 7, 2, kDefault, 1}) {
        Tap(editor, "Theme" + std::to_string(n));
        EXPECT_EQ(AppliedTheme(editor), n);
        EXPECT_EQ(editor.store.GetInt("ThemeIndex", -1), n);
        EXPECT_EQ(Marked(editor), std::vector<int>{n});
    }
    // A script's choice moves the mark too.
    editor.Call("ThemeManager.ChangeTheThemeWithIndex", 6);
    EXPECT_EQ(Marked(editor), std::vector<int>{6});

    Tap(editor, "ThemeClose");
    EXPECT_FALSE(panel.activeSelf());
    // Closing the panel keeps the theme in use; it doesn't undo the choice.
    EXPECT_EQ(AppliedTheme(editor), 6);
    // The same round by named operations instead of taps; what is checked is that the panel ends
    // hidden.
    editor.Call("MasterCanvas.OnClickSelectThemeButton");
    editor.Call("ThemePanel.Close");
    EXPECT_FALSE(panel.activeSelf());
}

TEST(Themes, TheBackdropFillsEveryViewUpToThreeToOneAndLeavesRayCastsAlone) {
    EditorFixture editor;
    editor.Build();
    Engine::Camera& camera = *Engine::Camera::Main(editor.runtime);
    ThemeManager& themes = Themes(editor);
    Engine::SceneObject& backdrop = *editor.parts().backdrop;
    // The quad that shows the picture has no collider, and the box collider belongs to the
    // backdrop object. Its scale must stay 1, because enlarging that object to fill the view would
    // enlarge the collider with it and change what rays hit.
    EXPECT_EQ(themes.BGMR->gameObject().GetComponent<Engine::Collider>(), nullptr);
    auto* collider = backdrop.GetComponent<Engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(backdrop.transform().lossyScale(), glm::vec3(1.0f));

    struct Size {
        int width, height;
    };
    // Ratios of 16:9, 3:1 (2160 / 720), 9:16 and 1:1. No frame runs after the size is set, so the
    // camera has to use the new size at once.
    for (Size size : {Size{1280, 720}, Size{2160, 720}, Size{720, 1280}, Size{800, 800}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        editor.runtime.screen().width = size.width;
        editor.runtime.screen().height = size.height;
        // The quad's corners lie outside the screen on every side, in front of the camera.
        const Engine::Transform& quad = themes.BGMR->transform();
        // Corners of a unit quad in its own space. At 1280x720 the corner (-0.5, -0.5) must land
        // at x < 0 and y < 0, and (0.5, 0.5) at x > 1280 and y > 720. The depth must lie between
        // the clip planes, or the quad would be cut away although its outline covers the screen.
        for (glm::vec2 corner :
             {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
            glm::vec3 p = camera.WorldToScreenPoint(quad.TransformPoint({corner, 0.0f}));
            EXPECT_GT(p.z, camera.nearClipPlane);
            EXPECT_LT(p.z, camera.farClipPlane);
            EXPECT_TRUE(corner.x < 0 ? p.x < 0.0f : p.x > float(size.width)) << p.x;
            EXPECT_TRUE(corner.y < 0 ? p.y < 0.0f : p.y > float(size.height)) << p.y;
        }
        // Off the model, rays still end on the backdrop's collider.
        for (glm::vec2 point :
             {glm::vec2(1.0f, 1.0f), glm::vec2(float(size.width) - 1.0f, float(size.height) - 1.0f)}) {
            // The points lie one pixel in from two opposite screen corners. The hit is asserted
            // before it is read, as a ray that meets nothing gives an empty result.
            auto hit = Engine::Physics::Raycast(editor.runtime, camera.ScreenPointToRay(point));
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->collider, collider);
        }
    }
}

TEST(Themes, TheDeviceRefreshHidesTheIPhoneOnlyObjects) {
    EditorFixture editor;
    editor.Build();
    Engine::SceneObject& onlyOnIPhone = editor.runtime.CreateObject("onlyOnIPhone");
    Engine::SceneObject& everywhere = editor.runtime.CreateObject("everywhere");
    // The null entry must be skipped, and the object that is not in the list must stay active.
    Themes(editor).iosObjects = {&onlyOnIPhone, nullptr};
    Themes(editor).RefreshUIBasedOnDevice();
    EXPECT_FALSE(onlyOnIPhone.activeSelf());
    EXPECT_TRUE(everywhere.activeSelf());
}

TEST(KorvelThemechanger, EachThemeColoursItsImagesAndTheLastOneTheCamera) {
    Engine::Runtime runtime;
    Engine::SceneObject& cameraObject = runtime.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";  // before the camera wakes and joins the render list
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    ASSERT_EQ(Engine::Camera::Main(runtime), &camera);
    const Engine::Color cameraBefore = camera.backgroundColor;
    auto image = [&](const char* name) { return &runtime.CreateObject(name).AddComponent<Engine::Image>(); };
    Engine::Image *a = image("a"), *b = image("b"), *c = image("c"), *rounded = image("rounded");
    auto& text = runtime.CreateObject("text").AddComponent<Engine::Text>("label");
    auto& changer = runtime.CreateObject("themes").AddComponent<KorvelSdk::KorvelThemechanger>();
    EXPECT_TRUE(changer.themeData.empty());

    changer.ChangeColor();  // no themes: nothing changes
    EXPECT_EQ(camera.backgroundColor, cameraBefore);

    const Engine::Color red{0.8f, 0.1f, 0.1f, 1.0f}, blue{0.1f, 0.2f, 0.9f, 1.0f};
    // The first theme also lists the label, whose colour is expected to stay white: ChangeColor
    // leaves the texts alone.
    KorvelSdk::ThemeDataKv first;
    first.MainPanelColor = red;
    first.allImages = {a, b};
    first.allProceduralImages = {rounded};
    first.allText = {&text};
    // b is an ordinary image in the first theme and a procedural one here, so the later theme has
    // to win across the two lists. The null image must be skipped.
    KorvelSdk::ThemeDataKv second;
    second.MainPanelColor = blue;
    second.allImages = {c, nullptr};
    second.allProceduralImages = {b};
    changer.themeData = {first, second};
    changer.ChangeColor();

    EXPECT_EQ(a->color, red);
    EXPECT_EQ(rounded->color, red);
    EXPECT_EQ(b->color, blue) << "the later theme wins";
    EXPECT_EQ(c->color, blue);
    EXPECT_EQ(text.color, Engine::Color::White());
    EXPECT_EQ(camera.backgroundColor, blue);
}

}  // namespace
