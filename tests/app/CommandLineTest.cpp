/*
 * Checks how an argument list becomes a parsed command line, and how that result is combined with
 * a settings file and the user's folders into an AppConfig. The first tests call Parse alone and
 * look at the values, the defaults and the error texts. The later ones write a settings file into
 * a temporary folder tree, then pass a parsed command line and the tree's paths to Load. Which
 * value comes out shows which source wins, and broken input has to come back as an error result.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "AppConfig.h"
#include "CommandLine.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

TEST(CommandLine, FlagsBecomeSettingOverridesInOrder) {
    // Mixes the two spellings, a value as the next argument and a value after an equals sign, with
    // --set, whose own value is split into key and value.
    auto parsed = CommandLine::Parse({"--data-dir", "/tmp/d", "--gallery-dir=/tmp/g", "--set", "logLevel=error",
                                      "--external-storage", "/tmp/e", "--frames", "12", "--settings", "s.json"});
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    using Pair = std::pair<std::string, std::string>;
    // Comparing whole vectors checks the order as well as the content. It also shows that --frames
    // and --settings do not become overrides; they have fields of their own.
    EXPECT_EQ(
        parsed->settingOverrides,
        (std::vector<Pair>{
            {"dataDir", "/tmp/d"}, {"galleryDir", "/tmp/g"}, {"logLevel", "error"}, {"externalStorage", "/tmp/e"}}));
    EXPECT_EQ(parsed->frames, 12);
    EXPECT_EQ(parsed->settingsFile, "s.json");
}

TEST(CommandLine, RunModes) {
    // Here --screenshot-after takes two arguments, the frame count 5 and the file shot.png.
    auto parsed = CommandLine::Parse({"--headless", "--script", "s.txt", "--size=640x480", "--screenshot-after", "5",
                                      "shot.png", "--start-scene", "1"});
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    EXPECT_TRUE(parsed->headless);
    EXPECT_EQ(parsed->scriptFile, "s.txt");
    EXPECT_EQ(parsed->size.width, 640);
    EXPECT_EQ(parsed->size.height, 480);
    // Fatal, because the optional is dereferenced right below.
    ASSERT_TRUE(parsed->screenshotAfter);
    EXPECT_EQ(parsed->screenshotAfter->frames, 5);
    EXPECT_EQ(parsed->screenshotAfter->file, "shot.png");
    EXPECT_EQ(parsed->startScene, 1);

    // An empty argument list is valid and yields the defaults.
    auto defaults = CommandLine::Parse({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->size.width, 1280);
    EXPECT_EQ(defaults->size.height, 720);
    EXPECT_FALSE(defaults->screenshotAfter);
    EXPECT_EQ(defaults->startScene, 0);
}

TEST(CommandLine, MistakesAreNamed) {
    // Each row pairs bad arguments with text the error must contain. Besides missing values there
    // are texts that are right only in part, such as 800x600x2, and numbers out of range: -1
    // frames, a width of 0, a screenshot after 0 frames and scene 2.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--set", "novalue"}, "--set needs KEY=VALUE"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x600"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "800x600x2"}, "--size needs WIDTHxHEIGHT"},
        {{"--screenshot-after", "0", "a.png"}, "--screenshot-after needs a number of frames >= 1"},
        {{"--screenshot-after", "3"}, "--screenshot-after needs FRAMES and FILE"},
        {{"--script"}, "--script needs a value"},
        {{"--start-scene", "2"}, "--start-scene needs 0 (loading) or 1 (editor)"},
    };
    for (const Case& c : cases) {
        auto parsed = CommandLine::Parse(c.args);
        ASSERT_FALSE(parsed.ok()) << c.args[0];
        // Searches for the text instead of comparing, so the message may say more around it.
        EXPECT_NE(parsed.error().message.find(c.message), std::string::npos) << parsed.error().message;
    }
}

// Points the home, data and config folders of the environment into a temporary tree, one tree per
// test.
class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before WriteDefaultSettings runs, since an ofstream creates
        // files but no folders and would fail without a word.
        fs::create_directories(root / "config" / "dorvane");
        environment.home = (root / "home").string();
        environment.xdgDataHome = (root / "data").string();
        environment.xdgConfigHome = (root / "config").string();
    }
    void WriteDefaultSettings(const std::string& json) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(root / "config" / "dorvane" / "settings.json") << json;
    }

    // Must stay declared before root: members are initialised in declaration order, and root binds
    // to this folder's path.
    TempFolder folder;
    const fs::path& root = folder.Path();
    Engine::PathsEnvironment environment;
};

TEST_F(AppConfigTest, CommandLineBeatsSettingsFileBeatsDefaults) {
    // Each layer can be seen once: dataDir is in the file and on the command line, galleryDir only
    // in the file, and the external storage in neither, so it falls back to a folder under the XDG
    // data home.
    WriteDefaultSettings(R"({"dataDir": "/from/file", "galleryDir": "/gallery/from/file"})");
    auto commandLine = CommandLine::Parse({"--data-dir", (root / "flag").string()});
    auto config = AppConfig::Load(*commandLine, environment, root / "bin" / "dorvane");
    ASSERT_TRUE(config.ok()) << config.error().message;
    EXPECT_EQ(config->paths.PersistentDataFolder(), root / "flag");
    EXPECT_EQ(config->paths.GalleryRoot(), "/gallery/from/file");
    EXPECT_EQ(config->paths.ExternalStorageRoot(), root / "data" / "mcpelauncher");
    EXPECT_EQ(config->StoreFile(), root / "flag" / "prefs.db");
}

TEST_F(AppConfigTest, BadSettingsAreErrorsNotSurprises) {
    auto missing =
        AppConfig::Load(*CommandLine::Parse({"--settings", (root / "nope.json").string()}), environment, "x");
    EXPECT_FALSE(missing.ok()) << "a settings file named on the command line must exist";

    WriteDefaultSettings("{ not json");
    EXPECT_FALSE(AppConfig::Load(*CommandLine::Parse({}), environment, "x").ok());

    // With a valid, empty settings file in place, the failures below can only come from the --set
    // pairs.
    WriteDefaultSettings("{}");
    EXPECT_FALSE(AppConfig::Load(*CommandLine::Parse({"--set", "noSuchKey=1"}), environment, "x").ok());
    EXPECT_FALSE(AppConfig::Load(*CommandLine::Parse({"--set", "debugLogging=maybe"}), environment, "x").ok());
    // The counterpart to the line above: the same key with a proper value loads, so it was the
    // word maybe that got refused.
    EXPECT_TRUE(AppConfig::Load(*CommandLine::Parse({"--set", "debugLogging=false"}), environment, "x").ok());
}
