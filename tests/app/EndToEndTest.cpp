// The real dorvane binary, started the way a user or a script host starts it, with every folder
// it writes to inside the test's own folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DorvaneProcess.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/Resources.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using EndToEnd::DorvaneProcess;

namespace {

// Parses with exceptions turned off. Unreadable JSON records a failure and yields an empty object,
// so the caller's lookups with defaults still run and report their own mismatches.
json ReadJson(const fs::path& file) {
    std::string text = TempFolder::ReadAll(file);
    json parsed = json::parse(text, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << file << " is not JSON:\n" << text;
    return parsed.is_discarded() ? json::object() : parsed;
}

// A PNG file, texture row 0 (the bottom) first; an error when it does not decode.
Engine::Result<Engine::DecodedImage> ReadPicture(const fs::path& file) {
    auto bytes = Engine::ReadFile(file, size_t{1} << 24);
    if (!bytes) return bytes.error();
    return Engine::DecodePng(*bytes, {}, Engine::RowOrder::BottomUp);
}

std::string Hex(Engine::Color32 c) {
    // Eight hex digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

// The picture must be stored bottom row first, as ReadPicture decodes it, for y to count upwards.
// With 4 bytes a pixel, (1, 3) in a 22 wide picture starts at byte (3 * 22 + 1) * 4 = 268.
std::string Hex(const Engine::DecodedImage& image, int x, int y) {
    const uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return Hex(Engine::Color32(p[0], p[1], p[2], p[3]));
}

// Returns a pointer into `state`, so the state must outlive it and stay unchanged. Null means that
// there is no bodyParts list or no part of that name.
const json* FindPart(const json& state, const std::string& name) {
    if (!state.contains("bodyParts")) return nullptr;
    for (const json& part : state["bodyParts"]) {
        if (part.value("name", "") == name) return &part;
    }
    return nullptr;
}

}  // namespace

// One run of the binary writes a dump after each stage, and the checks start once it has exited.
// The script chooses the eraser first, so finding "pencil" in the dumps shows that the tap on
// buttonPencil really reached the widget.
TEST(EndToEnd, ScriptPaintsUndoesRedoesAndSwitchesToTheElytra) {
    TempFolder work;
    // A stroke from tile [2, 3] to [6, 3] and on to [6, 9] of the cape's outer face.
    work.Write("s.txt",
               "frames 2\n"
               "call MasterCanvas.ClickButtonEraser\n"
               "tap-widget buttonPencil\n"
               "call ColorController.SetColor FF0000\n"
               "point-tile cape.front 2 3\n"
               "press\n"
               "point-tile cape.front 6 3\n"
               "point-tile cape.front 6 9\n"
               "release\n"
               "dump painted.json\n"
               "call MasterCanvas.ClickButtonUndo\n"
               "dump undone.json\n"
               "call MasterCanvas.ClickButtonRedo\n"
               "dump redone.json\n"
               "wait 1.2\n"
               "call Cape.NewSetup 3\n"
               "dump elytra.json\n"
               "quit\n");
    // The process works in the test's folder, where the dumps named in the script are then read
    // back. A non-zero exit stops the test, as the files could be absent or stale.
    DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
    ASSERT_EQ(run.Wait(), 0) << run.Stderr();

    // A single stroke gives an undo count of 2, not 1. Undo moves one entry across (1 and 1), redo
    // brings it back (2 and 0), and the change to layout 3 empties both stacks.
    const struct {
        const char* file;
        size_t undo;
        size_t redo;
    } stacks[] = {{"painted.json", 2, 0}, {"undone.json", 1, 1}, {"redone.json", 2, 0}, {"elytra.json", 0, 0}};
    for (const auto& expected : stacks) {
        SCOPED_TRACE(expected.file);
        json state = ReadJson(work.Path() / expected.file);
        EXPECT_EQ(state.value("tool", ""), "pencil");
        // The default of 99 matches no expected count, so a missing key fails instead of passing
        // as 0.
        EXPECT_EQ(state.value("undo", size_t(99)), expected.undo);
        EXPECT_EQ(state.value("redo", size_t(99)), expected.redo);
        EXPECT_EQ(state.value("scene", ""), "Editor");
    }
    json painted = ReadJson(work.Path() / "painted.json");
    EXPECT_EQ(painted["currentColor"], json({1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(painted.value("LastMode", -1), 0);
    EXPECT_EQ(painted.value("header", ""), "cape 22x17");

    json elytra = ReadJson(work.Path() / "elytra.json");
    EXPECT_EQ(elytra.value("LastMode", -1), 3);
    EXPECT_EQ(elytra.value("CurrentResolution", -1), 3);
    EXPECT_EQ(elytra.value("header", ""), "Elytra 64x32");
    // The subscripts below turn a missing key into null on this non-const object, which then fails
    // the type checks; this line gives the clearer failure when the whole block is absent.
    ASSERT_TRUE(elytra.contains("orbitCamera"));
    for (const char* key : {"x", "y", "distance"}) EXPECT_TRUE(elytra["orbitCamera"][key].is_number()) << key;
    EXPECT_TRUE(elytra["orbitCamera"]["isAbleToRotate"].is_boolean());
    EXPECT_EQ(elytra["orbitCamera"].value("distance", 0.0), 10.0);
    // Positions are in skin pixels. In the elytra layout the cape's parts must still be listed but
    // hidden, while the character's head stays shown. The elytra entries fit a 24x22 skin:
    // elytra.back reaches x 14 + 10 = 24, and elytra.top reaches y 20 + 2 = 22.
    const struct {
        const char* name;
        const char* model;
        int skinX, skinY, width, height;
        bool shown;
    } parts[] = {{"cape.front", "cape", 1, 0, 10, 16, false},
                 {"cape.bottom", "cape", 11, 16, 10, 1, false},
                 {"elytra.back", "elytra", 14, 0, 10, 20, true},
                 {"elytra.top", "elytra", 2, 20, 10, 2, true},
                 {"head.front", "character", 8, 48, 8, 8, true}};
    for (const auto& expected : parts) {
        SCOPED_TRACE(expected.name);
        const json* part = FindPart(elytra, expected.name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->value("model", ""), expected.model);
        EXPECT_EQ(part->value("skinX", -1), expected.skinX);
        EXPECT_EQ(part->value("skinY", -1), expected.skinY);
        EXPECT_EQ(part->value("width", -1), expected.width);
        EXPECT_EQ(part->value("height", -1), expected.height);
        // The default is the opposite of the expected value, so a part without a "shown" key fails
        // in both cases.
        EXPECT_EQ(part->value("shown", !expected.shown), expected.shown);
    }

    // Saved during the wait, after the redo: the stroke is in it, the rest is the start's cape.
    auto saved = ReadPicture(work.Path() / "data" / "autosave.png");
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    ASSERT_EQ(saved->width, 22);
    ASSERT_EQ(saved->height, 17);
    // Loaded straight from the source assets, independently of the running binary, as the
    // reference for tiles that the stroke did not touch.
    auto catalogue = Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}).LoadTexture("catalogue/0");
    ASSERT_TRUE(catalogue.ok());
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 16; ++j) {
            // The stroke covers row 3 from column 2 to 6 and column 6 from row 3 to 9. Tile [6, 3]
            // belongs to both, so 5 + 7 - 1 = 11 tiles must be red.
            bool stroke = (j == 3 && i >= 2 && i <= 6) || (i == 6 && j >= 3 && j <= 9);
            // cape.front begins at skin x 1, so tile [6, 9] is pixel (7, 9). Each tile outside the
            // stroke is compared too, which catches paint that spilled as well as paint that is
            // missing.
            EXPECT_EQ(Hex(*saved, 1 + i, j), stroke ? "FF0000FF" : Hex(catalogue->GetPixel32(1 + i, j)))
                << "cape.front [" << i << ", " << j << "]";
        }
    }
}

// The process is killed at different moments of a long painting script; after a kill, any autosave
// on disk must decode as a complete 22x17 picture.
TEST(EndToEnd, AutosaveSurvivesAKillAtAnyMoment) {
    // Strokes of changing colours with waits between them, so autosaves keep coming with new
    // content, then frames until the kill.
    std::string script = "frames 2\n";
    // 400 strokes with 0.3 s after each give about 120 s of changing content before the script
    // only runs frames.
    for (int n = 0; n < 400; ++n) {
        // The longest text that the format below can give is 114 characters, so 200 leaves room; a
        // longer command added here would be cut off by snprintf without an error.
        char lines[200];
        // The three factors are odd, so a colour does not return until 256 strokes later and
        // neighbouring strokes always differ. For n = 7 the colour is 037D73 and the stroke goes
        // from tile [7, 7] to [2, 14]. The remainders by 10 and 16 keep the tiles inside the 10x16
        // face.
        std::snprintf(lines, sizeof lines,
                      "call ColorController.SetColor %02X%02X%02X\n"
                      "point-tile cape.front %d %d\npress\npoint-tile cape.front %d %d\nrelease\nwait 0.3\n",
                      (n * 37) % 256, (n * 91) % 256, (n * 53) % 256, n % 10, n % 16, (n + 5) % 10, (n + 7) % 16);
        script += lines;
    }
    // Keeps the script from running out, so that the process does not reach a normal end before
    // its kill.
    script += "frames 100000000\n";
    TempFolder work;
    work.Write("s.txt", script);

    int withAutosave = 0;
    // The ASSERT inside the lambda returns only from the lambda; the surrounding
    // ASSERT_NO_FATAL_FAILURE is what then stops the test itself.
    ASSERT_NO_FATAL_FAILURE(EndToEnd::KillAtMoments(work.Path(), work.Path() / "s.txt", 20240611, 50, 600, 20, [&] {
        fs::path file = work.Path() / "data" / "autosave.png";
        // A kill may come before the first autosave, so a missing file is no failure here. The
        // counter records how many checks really had a file to look at.
        if (!fs::exists(file)) return;
        ++withAutosave;
        auto saved = ReadPicture(file);
        ASSERT_TRUE(saved.ok()) << "autosave.png does not decode: " << saved.error().message;
        EXPECT_EQ(saved->width, 22);
        EXPECT_EQ(saved->height, 17);
    }));
    // Without any autosave written the runs above would have shown nothing.
    EXPECT_GT(withAutosave, 0);
    // A start keeps an unreadable autosave aside: none may have been found at any start.
    for (const auto& entry : fs::directory_iterator(work.Path() / "data")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("autosave.png.corrupt-")) << entry.path();
    }
}

// Paints a stroke between opposite corners of the face, exports it in both forms and compares the
// files pixel by pixel with the autosaved design.
TEST(EndToEnd, ScriptExportsThePaintedCapeToTheGalleryAndIntoTheGame) {
    TempFolder work;
    // The test makes the game's folder itself, before the process starts, as the place where
    // custom.png is expected.
    fs::create_directories(work.Path() / "external" / "games" / "com.mojang" / "minecraftpe");
    work.Write("s.txt",
               "frames 2\n"
               "call ColorController.SetColor 0000FF\n"
               "point-tile cape.front 0 0\n"
               "press\n"
               "point-tile cape.front 9 15\n"
               "release\n"
               "call Cape.SaveGallery 1\n"
               "wait 0.5\n"
               "call Cape.SaveMCPE\n"
               "call Cape.AutoSave\n"
               "quit\n");
    DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
    ASSERT_EQ(run.Wait(), 0) << run.Stderr();

    // The script's last call before quitting is AutoSave, so this file holds the finished design
    // and serves as the reference for both exports.
    auto design = ReadPicture(work.Path() / "data" / "autosave.png");
    auto gallery = ReadPicture(work.Path() / "gallery" / "Quillet6432" / "Skin1.png");
    auto game = ReadPicture(work.Path() / "external" / "games" / "com.mojang" / "minecraftpe" / "custom.png");
    auto templatePicture = ReadPicture(fs::path(DORVANE_SOURCE_ASSETS_DIR) / "cape" / "p1.png");
    // All four results are checked before any is dereferenced below, and the message tells why a
    // picture could not be read.
    for (auto* picture : {&design, &gallery, &game, &templatePicture})
        ASSERT_TRUE(picture->ok()) << picture->error().message;
    // The face starts at skin x 1, so the stroke's ends, tiles [0, 0] and [9, 15], are pixels (1,
    // 0) and (10, 15).
    EXPECT_EQ(Hex(*design, 1, 0), "0000FFFF");
    EXPECT_EQ(Hex(*design, 10, 15), "0000FFFF");

    // The game receives the design itself, at 22x17.
    ASSERT_EQ(game->width, 22);
    ASSERT_EQ(game->height, 17);
    EXPECT_EQ(game->rgba, design->rgba);

    // The gallery receives the 64x32 template with the design in its top-left 22x17 corner.
    ASSERT_EQ(gallery->width, 64);
    ASSERT_EQ(gallery->height, 32);
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 32; ++y) {
            // Rows count from the bottom, so the top 17 of 32 rows start at y 32 - 17 = 15.
            // Gallery pixel (10, 30) must therefore equal design pixel (10, 15), while (10, 14)
            // must still be the template's.
            bool cape = x < 22 && y >= 15;
            std::string expected = cape ? Hex(*design, x, y - 15) : Hex(*templatePicture, x, y);
            // ASSERT stops at the first wrong pixel; a shifted picture could otherwise report up
            // to 64 * 32 = 2048 failures.
            ASSERT_EQ(Hex(*gallery, x, y), expected) << x << ", " << y;
        }
    }
}

// Two starts share one folder: the first has to fetch the videos into data, and the second has to
// find them there and fetch nothing.
TEST(EndToEnd, AnOfflineStartRunsTheStartUpFromTheBundledConfigurationAndCachesItsVideosOnce) {
    TempFolder work;
    work.Write("s.txt", "wait 10\nquit\n");
    // Looks only at .mp4 files directly in the data folder, and reads the folder anew at each
    // call, so it must be called after the first run has ended.
    auto cachedVideos = [&] {
        std::vector<fs::path> videos;
        for (const auto& entry : fs::directory_iterator(work.Path() / "data")) {
            if (entry.path().extension() == ".mp4") videos.push_back(entry.path());
        }
        return videos;
    };
    {
        // Lives in its own block, so the first process object is gone before the second start uses
        // the same folder.
        DorvaneProcess first(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
        ASSERT_EQ(first.Wait(), 0) << first.Stderr();
        // Both streams are joined, so the checks do not depend on which of them a message was
        // written to.
        std::string log = first.Stderr() + first.Stdout();
        for (const char* line : {"SetupServerFile", "All Data arrives sucessfully => ", "Load Completed",
                                 "video is downloading", " video Path : ", "video is downloaded"}) {
            EXPECT_NE(log.find(line), std::string::npos) << "no '" << line << "' in\n" << log;
        }
        // With a fresh folder nothing can be cached yet, so a cache hit in the first run would be
        // wrong.
        EXPECT_EQ(log.find("video is available "), std::string::npos);
    }
    std::vector<fs::path> videos = cachedVideos();
    // Without this check an empty list would let the loops over the videos pass with nothing
    // tested.
    ASSERT_FALSE(videos.empty());
    for (const auto& video : videos) EXPECT_GT(fs::file_size(video), 0u) << video;

    DorvaneProcess second(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
    ASSERT_EQ(second.Wait(), 0) << second.Stderr();
    std::string log = second.Stderr() + second.Stdout();
    EXPECT_EQ(log.find("video is downloading"), std::string::npos) << log;
    for (const auto& video : videos) {
        // The message includes the path, so each file left by the first run must be reported by
        // name, not just one of them.
        EXPECT_NE(log.find("video is available " + video.string()), std::string::npos) << video << "\n" << log;
    }
}

// The default offline start with the sandbox ad networks filling: the first app-open ad comes up
// by itself, the timed and the forced ad gates each show a test ad until it is closed, and their
// callbacks then run with true. With no fill, the gate's callback runs at once with false.
TEST(EndToEnd, AdGatesShowTestAdsThatTheUserClosesAndEndAtOnceWithoutFill) {
    TempFolder work;
    work.Write("settings.json", R"({"ads.probeUrl": "", "internetReachability": "online",
                                     "consentSandbox.status": "notRequired"})");
    // The first wait is for an ad that no command asked for. Each ad is dumped while it is open
    // and then closed by a tap, because the next gate is called only after the previous ad has
    // gone. The last dump comes after the third ad is closed.
    work.Write("s.txt",
               "wait-for-widget SandboxAdClose\n"
               "dump appopen.json\n"
               "tap-widget SandboxAdClose\n"
               "wait 1\n"
               "call KorvelAd.ShowInterstitialTimer\n"
               "frames 3\n"
               "dump timed.json\n"
               "tap-widget SandboxAdClose\n"
               "wait 1\n"
               "call KorvelAd.ShowForceInterstitial\n"
               "frames 3\n"
               "dump forced.json\n"
               "tap-widget SandboxAdClose\n"
               "frames 3\n"
               "dump closed.json\n"
               "quit\n");
    DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
    ASSERT_EQ(run.Wait(), 0) << run.Stderr();
    const std::string log = run.Stderr() + run.Stdout();

    json appOpen = ReadJson(work.Path() / "appopen.json");
    // The ad must be a real object before its format is read; a null here means that nothing is on
    // screen.
    ASSERT_TRUE(appOpen["ads"]["shown"].is_object()) << appOpen["ads"];
    EXPECT_EQ(appOpen["ads"]["shown"]["format"], "appopen");
    EXPECT_EQ(appOpen["ads"]["banners"], json::array({"mediation"}));
    for (const char* file : {"timed.json", "forced.json"}) {
        json state = ReadJson(work.Path() / file);
        EXPECT_TRUE(state["ads"]["shown"].is_object()) << file << ": " << state["ads"];
        EXPECT_EQ(state["ads"]["shown"]["format"], "interstitial") << file;
        // The flag has to be true while an interstitial is open and false again in closed.json, so
        // a gate that never ended would be noticed there.
        EXPECT_EQ(state["ads"]["interstitialFlow"], true) << file;
    }
    json closed = ReadJson(work.Path() / "closed.json");
    EXPECT_TRUE(closed["ads"]["shown"].is_null());
    EXPECT_EQ(closed["ads"]["interstitialFlow"], false);
    // Counts the message instead of only finding it, because each gate must run its callback
    // exactly once: one for the timed gate and one for the forced gate make 2. The search goes on
    // one character after each hit, so the loop always advances.
    size_t completed = 0;
    for (size_t at = log.find("Intrestitial  completed  Do other thing"); at != std::string::npos;
         at = log.find("Intrestitial  completed  Do other thing", at + 1)) {
        ++completed;
    }
    EXPECT_EQ(completed, 2u) << log;
    EXPECT_EQ(log.find("Intrestitial  has issue"), std::string::npos);

    // The second half needs a folder of its own, as its settings differ and the dumps of the first
    // run must not be mistaken for its results.
    TempFolder noFill;
    noFill.Write("settings.json", EndToEnd::kQuietAds);
    // No wait or frames command stands between the gate and the dump, so the dump shows the state
    // straight after the call: no ad and no flow left open.
    noFill.Write("s.txt",
                 "wait-for-widget BannerBackdrop\ncall KorvelAd.ShowForceInterstitial\ndump state.json\nquit\n");
    DorvaneProcess empty(noFill.Path(), {"--headless", "--script", (noFill.Path() / "s.txt").string()});
    ASSERT_EQ(empty.Wait(), 0) << empty.Stderr();
    EXPECT_NE(empty.Stderr().find("Intrestitial  has issue"), std::string::npos) << empty.Stderr();
    json state = ReadJson(noFill.Path() / "state.json");
    EXPECT_TRUE(state["ads"]["shown"].is_null());
    EXPECT_EQ(state["ads"]["interstitialFlow"], false);
}

// As a user starts it: the loading screen counts to "SUCCESS" over 8 s, Return continues into the
// editor, where a click on the palette's first colour sets the paint colour.
TEST(EndToEnd, TheAppStartsAtTheLoadingScreenAndContinuesIntoTheEditor) {
    // Return is pressed twice, once after a few frames and once after the countdown. The wait of
    // 8.2 s is a little longer than the 8 s the screen takes, so the second press comes when
    // continuing is allowed.
    TempFolder work;
    work.Write("s.txt",
               "frames 2\n"
               "dump loading.json\n"
               "key Return\n"
               "frames 2\n"
               "dump early.json\n"
               "wait 8.2\n"
               "key Return\n"
               "frames 3\n"
               "call MasterCanvas.ClickButtonColor\n"
               "tap-widget buttonGrid\n"
               "call ColorGridCanvas.ClickCell 0\n"
               "frames 2\n"
               "dump editor.json\n"
               "quit\n");
    // The start scene is given explicitly; the runs without this option are already in the editor
    // when their scripts begin.
    DorvaneProcess run(work.Path(), {"--headless", "--start-scene", "0", "--script", (work.Path() / "s.txt").string()});
    ASSERT_EQ(run.Wait(), 0) << run.Stderr();
    EXPECT_EQ(ReadJson(work.Path() / "loading.json")["scene"], "Loading");
    EXPECT_EQ(ReadJson(work.Path() / "early.json")["scene"], "Loading") << "continue does nothing before the time";
    json editor = ReadJson(work.Path() / "editor.json");
    EXPECT_EQ(editor["scene"], "Editor");
    // The script never sets a colour by value, so this hex can only come from the click on cell 0.
    // The next check expects the palette to be closed by then.
    EXPECT_EQ(editor["colorScreens"]["picker"]["hex"], "#651819");
    EXPECT_EQ(editor["colorScreens"]["palette"], false);
}

// A design imported from the gallery through the picker and exported through the export dialog,
// both to the gallery and into the game, with the ad gates in test mode (and nothing filling, so
// no app-open ad covers the dialog).
TEST(EndToEnd, APictureImportedFromTheGalleryIsExportedThroughTheDialog) {
    // Runs the import and both exports in one process through the widgets, where the earlier
    // export test calls the cape's methods directly.
    TempFolder work;
    work.Write("settings.json", R"({"ads.probeUrl": "", "ads.testMode": true, "adSandbox.fillRate": 0,
                                    "internetReachability": "online",
                                     "consentSandbox.status": "notRequired"})");
    fs::create_directories(work.Path() / "external" / "games" / "com.mojang" / "minecraftpe");
    fs::create_directories(work.Path() / "gallery" / "Mine");
    const fs::path picture = work.Path() / "gallery" / "Mine" / "flag.png";
    // The copied template is a 64x32 picture, so the import brings in a design of that size
    // instead of the 22x17 one used at the start.
    ASSERT_TRUE(fs::copy_file(fs::path(DORVANE_SOURCE_ASSETS_DIR) / "cape" / "p1.png", picture));
    // pick-file comes after the tap on buttonPickCape, since it answers the picker which that tap
    // opens. The dump after the import is taken before any export, so it shows the import's effect
    // alone.
    work.Write("s.txt",
               "frames 2\n"
               "call MasterCanvas.ClickButtonCapePick\n"
               "tap-widget buttonPickCape\n"
               "pick-file " +
                   picture.string() +
                   "\n"
                   "frames 5\n"
                   "dump imported.json\n"
                   "call MasterCanvas.ClickButtonSave\n"
                   "tap-widget Cape6432\n"
                   "wait 0.5\n"
                   // the success pop-up and the rating prompt follow the first export
                   "call RatingController.HideSuccesfullPooup\n"
                   "call RatingController.HideRateCanvas\n"
                   "call MasterCanvas.ClickButtonSave\n"
                   "tap-widget ButtonMCPE\n"
                   "wait 0.5\n"
                   "quit\n");
    DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
    ASSERT_EQ(run.Wait(), 0) << run.Stderr();
    json imported = ReadJson(work.Path() / "imported.json");
    // 1 is the layout expected after importing a 64x32 picture.
    EXPECT_EQ(imported["CurrentResolution"], 1);
    // The file number runs on across albums: the first export is Skin1 in Quillet6432, and the
    // copy made by the game export is Skin2 although it is the first in Quillet2217.
    EXPECT_TRUE(fs::exists(work.Path() / "gallery" / "Quillet6432" / "Skin1.png"));
    EXPECT_TRUE(fs::exists(work.Path() / "gallery" / "Quillet2217" / "Skin2.png")) << "the game export's copy";
    EXPECT_TRUE(fs::exists(work.Path() / "external" / "games" / "com.mojang" / "minecraftpe" / "custom.png"));
}
