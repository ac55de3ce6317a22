// What a person sees of the cross-promotion screens in a real window (drawn offscreen): the house
// interstitial over the editor showing a decoded video frame, and the more-games screen's tiles
// with their icons. Regions are sampled with a tolerance.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "EditorWindow.h"
#include "engine/services/VideoPlayback.h"
#include "engine/services/VideoPlayer.h"
#include "promo/config/KorvelSdkManager.h"
#include "promo/crosspromo/KvBannerCollection.h"
#include "promo/crosspromo/KvCrosspromo.h"
#include "scenes/CrossPromoScreens.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(DORVANE_TEST_DATA_DIR) + "/" + name; }

class CrossPromoScreenshot : public ::testing::Test, protected EditorWindow {
protected:
    void SetUp() override {
        editor.runtime.GetService<Engine::VideoPlayback>().frameWaitSeconds = 2.0;
        if (auto opened = Open(); !opened) GTEST_SKIP() << opened.error().message;
        Engine::Runtime& runtime = editor.runtime;
        {
            Engine::Runtime::Batch batch(runtime);
            manager = &runtime.CreateObject("KorvelSdkManager").AddComponent<KorvelSdk::KorvelSdkManager>();
        }
        // Three promoted apps with a cached trailer and icon, as the cache walks leave them.
        for (int n = 0; n < 3; ++n) {
            KorvelSdk::KvCrossPromoAsset app;
            app.appname = "App" + std::to_string(n);
            app.Aappstoreid = "https://play.google.com/store/apps/details?id=app" + std::to_string(n);
            app.appiconurl = {"", "_icon", true};
            app.appvideourl.push_back({"", "_trailer", true});
            std::filesystem::copy_file(Fixture("video_3s.mp4"), editor.data.Path() / (app.appname + "_trailer.mp4"));
            std::filesystem::copy_file(Fixture("red_8x8.jpg"), editor.data.Path() / (app.appname + "_icon.jpg"));
            manager->crossPromoAssetsRoot.data.push_back(app);
        }
        manager->isCrossPromoDataArrived = true;
    }

    KorvelSdk::KorvelSdkManager* manager = nullptr;
};

TEST_F(CrossPromoScreenshot, TheHouseInterstitialShowsADecodedVideoFrameOverTheEditor) {
    Engine::SceneObject* house = Scenes::BuildHouseInterstitial(editor.runtime);
    auto* promo = house->GetComponentInChildren<KorvelSdk::CrossPromo::KvCrosspromo>(true);
    for (int i = 0; i < 40 && promo->_videoPlayer->frame() < 2; ++i) Frame();
    ASSERT_GE(promo->_videoPlayer->frame(), 2) << "the video plays";

    // The picture fills 900x506 pixels centred 37 pixels above the middle of the 1280x720 window;
    // the test pattern shows bright colours there, an empty texture would show black.
    std::set<int> colours;
    int bright = 0;
    for (float x : {260.0f, 420.0f, 580.0f, 740.0f, 900.0f, 1040.0f}) {
        for (float y : {220.0f, 330.0f, 440.0f, 560.0f}) {
            Rgb seen = At({x, y});
            colours.insert(seen.r / 32 * 64 + seen.g / 32 * 8 + seen.b / 32);
            bright += seen.r + seen.g + seen.b > 240;
        }
    }
    EXPECT_GE(colours.size(), 6u) << "a picture, not one flat colour";
    EXPECT_GE(bright, 8);
    // The editor is covered: the shade darkens the corners.
    Rgb corner = At({30.0f, 360.0f});
    EXPECT_LT(corner.r + corner.g + corner.b, 60);
}

TEST_F(CrossPromoScreenshot, TheMoreGamesScreenShowsTheTilesWithTheirIcons) {
    KorvelSdk::CrossPromo::KvBannerCollection& collection = Scenes::BuildAllGamesScreen(editor.runtime);
    Frame();
    ASSERT_EQ(collection.tiles().size(), 3u);
    collection.ShowMoreApps();
    Frame();
    Frame();
    // Three 172-pixel tiles, 18 apart, centred; their 132-pixel icons 80 pixels above the middle.
    for (float x : {450.0f, 640.0f, 830.0f}) {
        Rgb icon = At({x, 403.0f});
        EXPECT_GT(icon.r, 200) << x;
        EXPECT_LT(icon.g + icon.b, 80) << x;
    }
    // Between the tiles, the card.
    Rgb gap = At({545.0f, 403.0f});
    EXPECT_LT(gap.r, 80);
}

}  // namespace
