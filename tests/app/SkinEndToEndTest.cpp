// The real binary in body mode: a script paints the skin and its outer layer, exports it to the
// gallery and into the game, and a second start finds the skin as it was left.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "DorvaneProcess.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/FileIo.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using EndToEnd::DorvaneProcess;

namespace {

Engine::Result<Engine::DecodedImage> ReadPng(const fs::path& file) {
    auto bytes = Engine::ReadFile(file, size_t{1} << 24);
    if (!bytes) return bytes.error();
    return Engine::DecodePng(*bytes, {}, Engine::RowOrder::BottomUp);
}

std::string Hex(const Engine::DecodedImage& image, int x, int y) {
    const uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", p[0], p[1], p[2], p[3]);
    return text;
}

TEST(SkinEndToEnd, ScriptPaintsTheSkinInBodyModeExportsItAndFindsItAfterARestart) {
    TempFolder work;
    fs::path game = work.Path() / "external" / "games" / "com.mojang" / "minecraftpe";
    fs::create_directories(game);
    work.Write("paint.txt",
               "frames 2\n"
               "call MasterCanvas.ClickButtonBody\n"
               "call PreviewStage.TogglePaintSkin\n"
               "call MasterCanvas.ClickButtonPencil\n"
               "call ColorController.SetColor FF0000\n"
               "point-tile body.back 1 1\n"
               "press\n"
               "point-tile body.back 6 1\n"
               "release\n"
               "call MasterCanvas.ClickButtonClothing\n"
               "call ColorController.SetColor 0000FF\n"
               "point-tile headCloth.back 2 2\n"
               "press\n"
               "release\n"
               "call Character.SaveGallery\n"
               "call Character.SaveMCPE\n"
               "dump painted.json\n"
               "wait 1.2\n"
               "quit\n");
    {
        DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "paint.txt").string()});
        ASSERT_EQ(run.Wait(), 0) << run.Stderr();
    }
    nlohmann::json state = nlohmann::json::parse(TempFolder::ReadAll(work.Path() / "painted.json"));
    EXPECT_EQ(state["skin"]["editing"], true);
    EXPECT_EQ(state["skin"]["size"], "64x64");
    EXPECT_EQ(state["mainScreen"]["bodyMode"], true);
    EXPECT_EQ(state["undo"], 3) << "two strokes on the skin";

    auto gallery = ReadPng(work.Path() / "gallery" / "Dorvane" / "Skin.png");
    auto custom = ReadPng(game / "custom.png");
    ASSERT_TRUE(gallery.ok() && custom.ok());
    ASSERT_EQ(custom->width, 64);
    ASSERT_EQ(custom->height, 64);
    EXPECT_EQ(custom->rgba, gallery->rgba);
    // body.back is image (32, 20) 8 x 12: its tile [i, j] is texture (32 + i, 32 + j).
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Hex(*custom, 32 + i, 33), "FF0000FF") << i;
    EXPECT_NE(Hex(*custom, 32, 33), "FF0000FF");
    // headCloth.back is image (56, 8) 8 x 8: tile [2, 2] is texture (58, 50).
    EXPECT_EQ(Hex(*custom, 58, 50), "0000FFFF");
    // What no face covers is clear.
    EXPECT_EQ(Hex(*custom, 0, 63), "00000000");

    // A second start: the skin comes back from its autosave and exports the same.
    work.Write("again.txt", "frames 3\ncall Character.SaveMCPE\nquit\n");
    fs::remove(game / "custom.png");
    {
        DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "again.txt").string()});
        ASSERT_EQ(run.Wait(), 0) << run.Stderr();
    }
    auto again = ReadPng(game / "custom.png");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->rgba, gallery->rgba);
}

TEST(SkinEndToEnd, TheSkinsAutosaveSurvivesAKillAtAnyMoment) {
    // Strokes of changing colours on the skin, with waits so that autosaves keep coming.
    std::string script = "frames 2\ncall MasterCanvas.ClickButtonBody\ncall PreviewStage.TogglePaintSkin\n"
                         "call MasterCanvas.ClickButtonPencil\n";
    for (int n = 0; n < 300; ++n) {
        char lines[200];
        std::snprintf(lines, sizeof lines,
                      "call ColorController.SetColor %02X%02X%02X\n"
                      "point-tile body.back %d %d\npress\npoint-tile body.back %d %d\nrelease\nwait 0.3\n",
                      (n * 37) % 256, (n * 91) % 256, (n * 53) % 256, n % 8, n % 12, (n + 3) % 8, (n + 5) % 12);
        script += lines;
    }
    script += "frames 100000000\n";
    TempFolder work;
    work.Write("s.txt", script);

    int withAutosave = 0;
    ASSERT_NO_FATAL_FAILURE(EndToEnd::KillAtMoments(work.Path(), work.Path() / "s.txt", 20261226, 300, 1500, 6, [&] {
        fs::path file = work.Path() / "data" / "autosave_skin.png";
        if (!fs::exists(file)) return;
        ++withAutosave;
        auto saved = ReadPng(file);
        ASSERT_TRUE(saved.ok()) << "autosave_skin.png does not decode: " << saved.error().message;
        EXPECT_EQ(saved->width, 64);
        EXPECT_EQ(saved->height, 64);
    }));
    EXPECT_GT(withAutosave, 0);
    // A start keeps an unreadable skin autosave aside: none may have been found at any start.
    for (const auto& entry : fs::directory_iterator(work.Path() / "data")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("autosave_skin.png.")) << entry.path();
    }
}

}  // namespace
