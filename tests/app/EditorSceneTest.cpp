// The editor scene as authored: its models' faces map the texture layouts one tile per pixel, the
// single instances come to life before the cape model that needs them, and every named operation
// is registered and documented.

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "EditorFixture.h"
#include "scenes/BrushTools.h"
#include "scenes/CollectionScreens.h"
#include "core/CameraController.h"
#include "scenes/SkinScreens.h"
#include "scenes/CrossPromoScreens.h"
#include "scenes/AdObjects.h"
#include "scenes/ColorScreens.h"
#include "scenes/DialogScreens.h"
#include "scenes/ExportDialog.h"
#include "scenes/FillAndColorHistory.h"
#include "scenes/LoadingScene.h"
#include "scenes/MouseCameraScene.h"
#include "scenes/ClipRecorderScene.h"
#include "scenes/RecentDesignsScene.h"
#include "scenes/SdkObjects.h"
#include "scenes/SkinScene.h"
#include "scenes/PreviewScene.h"
#include "scenes/TextureViewScene.h"
#include "scenes/ThemeScreens.h"
#include "core/Character.h"
#include "support/LoopbackHttpServer.h"

namespace {

// One expected row per model; the faces found in the scene are counted against it.
struct ModelLayout {
    const char* model;
    int width, height;  // the texture rectangle the model's faces map into
    size_t faces;
    int coveredPixels;  // pixels of the rectangle that some face shows
};

// Each face claims the rectangle of width by height pixels starting at (skinX, skinY). Counting
// the claims per pixel shows faces that leave the texture, overlap or leave gaps.
TEST(EditorScene, FacesCoverTheirTextureOncePerPixel) {
    EditorFixture editor;
    editor.Build();
    Main::View::Character& character = *editor.parts().character;
    // The character's edited faces: with the wide arms, then with the slim (3 x 12 x 4) ones.
    const ModelLayout layouts[] = {
        {"cape", 22, 17, 6, 22 * 17 - 2},
        {"elytra", 24, 22, 6, 24 * 22 - 8},
        {"character", 64, 64, 72, 2 * (384 + 352 + 4 * 224)},
        {"character slim", 64, 64, 72, 2 * (384 + 352 + 2 * 224 + 2 * 192)},
    };
    // The cape's 22 x 17 rectangle has 374 pixels, two of them on no face, so 372 must be covered.
    // Slim arms cover 192 pixels each instead of 224, which lowers the character's total by 2 * 2
    // * 32 = 128.
    for (const ModelLayout& layout : layouts) {
        std::string model = layout.model;
        std::vector<Main::View::BodyPart*> parts;
        if (model.starts_with("character")) {
            // Arms are switched before editedFaces is copied, since both character rows read the
            // same list and each expects the faces of its own arm width.
            character.ShowArms(model == "character slim");
            parts = character.editedFaces;
        } else {
            for (auto* part : editor.runtime.FindObjectsOfType<Main::View::BodyPart>(true)) {
                if (part->modelName == model) parts.push_back(part);
            }
        }
        // A pixel's count starts at zero on first access, so the map holds only claimed pixels and
        // its size is the number of distinct ones.
        std::map<std::pair<int, int>, int> shown;
        size_t faces = 0;
        for (auto* part : parts) {
            ++faces;
            EXPECT_GE(part->skinX, 0) << part->name;
            EXPECT_GE(part->skinY, 0) << part->name;
            // The end is exclusive: a face one pixel wide at skinX 21 ends at 22 and still fits
            // the cape.
            EXPECT_LE(part->skinX + part->width, layout.width) << part->name;
            EXPECT_LE(part->skinY + part->height, layout.height) << part->name;
            for (int i = 0; i < part->width; ++i) {
                for (int j = 0; j < part->height; ++j) ++shown[{part->skinX + i, part->skinY + j}];
            }
        }
        EXPECT_EQ(faces, layout.faces) << layout.model;
        // Overlaps and gaps both lower this total. The loop below can name only pixels claimed
        // twice, because an unclaimed pixel has no entry.
        EXPECT_EQ(int(shown.size()), layout.coveredPixels) << layout.model;
        for (const auto& [pixel, count] : shown) {
            EXPECT_EQ(count, 1) << layout.model << " pixel " << pixel.first << "," << pixel.second;
        }
    }
    // Every face of the character belongs to it, the slim arms' 24 included.
    EXPECT_EQ(character.bodyParts.size(), 96u);
}

// Comparing the lists alone would pass if both were empty, so the sizes are checked too.
TEST(EditorScene, CapeModelHandsItsPartsToTheUndoControllerAtCreation) {
    EditorFixture editor;
    editor.Build();
    EXPECT_EQ(editor.undo().bodyCapeParts, editor.cape().bodyCapeParts);
    EXPECT_EQ(editor.undo().bodyelytraParts, editor.cape().bodyelytraParts);
    EXPECT_EQ(editor.cape().bodyCapeParts.size(), 6u);
    EXPECT_EQ(editor.cape().bodyelytraParts.size(), 6u);
    // The static lookup by runtime must give the same objects that the scene's parts point to.
    EXPECT_EQ(CapeController::Instance(editor.runtime), editor.parts().capeController);
    EXPECT_EQ(Main::Controller::UndoRedoController::Instance(editor.runtime), editor.parts().undoRedo);
}

TEST(EditorScene, CharacterShowsTheDefaultSkinWithTheOuterLayerHidden) {
    EditorFixture editor;
    editor.Build();
    auto steve = editor.runtime.GetService<Engine::Platform>().resources().LoadTexture("Skins/steve");
    // Stops the test here, because the texture is dereferenced below.
    ASSERT_TRUE(steve.ok());
    auto& face = editor.Part("head.back");
    // Two opposite corners and an inner tile are enough to reveal a shifted or flipped face. The
    // first element spells out std::pair so that the list's type can be deduced.
    for (auto [i, j] : {std::pair{0, 0}, {7, 7}, {3, 5}}) {
        EXPECT_TRUE(face.GetPixelColor(i, j) == steve->GetPixel(face.skinX + i, face.skinY + j)) << i << "," << j;
    }
    EXPECT_FALSE(editor.Part("headCloth.front").gameObject().ActiveInHierarchy());
    EXPECT_TRUE(editor.Part("body.back").gameObject().ActiveInHierarchy());
}

// Compares three sources: the operation lists, the README text and the names in the registry.
TEST(EditorScene, EveryOperationIsRegisteredAndDocumented) {
    EditorFixture editor;
    RefusingPort probe;
    // The SDK and ad objects are built as well, because their lists are among those the registry
    // must match.
    Scenes::BuildSdkManager(editor.runtime, {});
    Scenes::AdOptions ads;
    ads.settings.probeUrl = probe.Url("/");
    Scenes::BuildAdLayer(editor.runtime, ads);
    editor.Build();
    // If the README can't be opened the text stays empty, and every name looked up in it fails.
    std::ifstream readme(std::string(DORVANE_SOURCE_ASSETS_DIR) + "/../README.md");
    std::stringstream text;
    text << readme.rdbuf();
    std::set<std::string> listed;
    for (const auto* list :
         {&Scenes::EditorOperationList(), &Scenes::DialogOperationList(), &Scenes::StarPopUpOperationList(),
          &Scenes::SdkOperationList(), &Scenes::AdOperationList(), &Scenes::ColorOperationList(),
          &Scenes::ThemeOperationList(), &Scenes::ExportOperationList(),
          &Scenes::CollectionOperationList(), &Scenes::SkinScreenOperationList(),
          &Scenes::MouseCameraOperationList(), &Scenes::RecentDesignsOperationList(),
          &Scenes::SkinOperationList(), &Scenes::CrossPromoOperationList(),
          &Scenes::FillOperationList(),
          &Scenes::PreviewOperationList(),
          &Scenes::BrushOperationList(),
          &Scenes::ClipRecorderOperationList(),
          &Scenes::TextureViewOperationList()}) {
        for (const auto& operation : *list) {
            listed.insert(operation.name);
            // The backticks on both sides keep a name from matching as part of a longer one.
            EXPECT_NE(text.str().find(std::string("`") + operation.name + "`"), std::string::npos)
                << operation.name << " is not in the README";
        }
    }
    // The loading scene's operations live in another scene: only their documentation is checked.
    for (const auto& operation : Scenes::LoadingOperationList()) {
        // These names stay out of the listed set, which would otherwise demand their registration
        // in this runtime.
        EXPECT_NE(text.str().find(std::string("`") + operation.name + "`"), std::string::npos)
            << operation.name << " is not in the README";
    }
    auto registered = editor.runtime.GetService<Engine::OperationRegistry>().Names();
    // Set equality works both ways: it fails for a listed operation nobody registered and for a
    // registered one missing from the lists. Order and repeats don't matter.
    EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), listed);
}

}  // namespace
