// The stand-alone elytra holder: its default elytra loaded at creation, its colour lookups and its
// 24x22 copy.

#include "EditorFixture.h"
#include "EditorPictures.h"
#include "core/Elytra.h"
#include "engine/core/Log.h"

namespace {

using namespace EditorPictures;

// The runtime owns the component, so the raw elytra pointer is valid only while this Holder lives.
struct Holder {
    Engine::Runtime runtime;
    Main::View::Elytra* elytra = nullptr;

    explicit Holder(std::shared_ptr<Engine::Texture> picture) {
        runtime.GetService<Engine::Platform>().SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        // The picture is assigned while the batch is open; the tests then find it already loaded,
        // or refused, when the constructor returns.
        Engine::Runtime::Batch batch(runtime);
        elytra = &runtime.CreateObject("Elytra").AddComponent<Main::View::Elytra>();
        elytra->elytraTexture = std::move(picture);
    }
};

TEST(ElytraHolder, LoadsTheRectangleOfItsDefaultPictureAtCreation) {
    auto picture = UniquePicture(64, 32);
    Holder holder(picture);
    Main::View::Elytra& elytra = *holder.elytra;
    ASSERT_TRUE(elytra.skin);
    EXPECT_EQ(elytra.skin, elytra.subElytraTexture) << "the working texture is the rectangle itself";
    // The rectangle starts at (22, 10) and is 24x22, so it ends at x 46 and y 32, the top edge of
    // the 64x32 picture.
    EXPECT_TRUE(ShowsRectangle(*elytra.skin, *picture, 22, 10));
    EXPECT_FALSE(elytra.tryAutoLoad);
    Engine::Log::Capture log;
    // Lookups count from the rectangle's corner: (3, 5) is picture pixel (22 + 3, 10 + 5) = (25,
    // 15).
    EXPECT_TRUE(elytra.GetColor(3, 5) == picture->GetPixel(25, 15));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Info, "GetColor:3 :j:5  final =>1203"));
}

TEST(ElytraHolder, AMissingOrUnusableDefaultLoadsNothing) {
    const struct {
        std::shared_ptr<Engine::Texture> picture;
        const char* line;
    } cases[] = {{nullptr, "elytra Texture is  null"}, {UniquePicture(24, 22), "elytra not supported"}};
    for (const auto& c : cases) {
        // The capture has to be open before the Holder is made, because the load logs its error
        // during construction.
        Engine::Log::Capture log;
        Holder holder(c.picture);
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, c.line)) << c.line;
        ASSERT_TRUE(holder.elytra->skin);
        EXPECT_EQ(holder.elytra->skin->width(), 24) << "the empty elytra stays";
        EXPECT_TRUE(holder.elytra->colorMaps.empty());
    }
}

TEST(ElytraHolder, CopiesOnlyA24x22Picture) {
    Holder holder(nullptr);
    auto picture = UniquePicture(24, 22);
    holder.elytra->Paint2422TextureOnSkin(picture);
    EXPECT_TRUE(ShowsRectangle(*holder.elytra->skin, *picture, 0, 0));
    Engine::Log::Capture log;
    // The refused picture must leave the earlier copy untouched, hence the second comparison with
    // the first picture.
    holder.elytra->Paint2422TextureOnSkin(UniquePicture(22, 17));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "return kare che"));
    EXPECT_TRUE(ShowsRectangle(*holder.elytra->skin, *picture, 0, 0));
}

}  // namespace
