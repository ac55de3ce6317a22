// A start with a settings file or --set value the app cannot use stops before anything runs, with
// exit code 2 and a message that names what is wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DorvaneProcess.h"
#include "support/TempFolder.h"

namespace {

using EndToEnd::DorvaneProcess;

// What one finished run left behind. exitCode begins at -1, which is neither the 0 nor the 2 the
// tests expect, so a Start that was never filled in fails every check on it.
struct Start {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Writes the text as settings.json in a fresh folder, runs the app on that folder and waits for
// its exit before copying the output. The folder is declared before the process, so it is
// destroyed after it.
Start RunWith(const std::string& settingsText, const std::vector<std::string>& arguments) {
    TempFolder folder;
    folder.Write("settings.json", settingsText);
    DorvaneProcess dorvane(folder.Path(), arguments);
    Start start;
    start.exitCode = dorvane.Wait();
    start.out = dorvane.Stdout();
    start.err = dorvane.Stderr();
    return start;
}

// With these a start that is accepted ends by itself, so a bad value let through shows up as a
// wrong exit code.
const std::vector<std::string> kOneFrame = {"--headless", "--frames", "1"};

// The control for the refusals below: the same arguments with a usable file give 0, so a 2 there
// comes from the settings.
TEST(StartSettings, AQuietFileStartsAtAll) {
    Start start = RunWith(EndToEnd::kQuietAds, kOneFrame);
    EXPECT_EQ(start.exitCode, 0) << start.err;
}

TEST(StartSettings, ADeeplyNestedFileIsRefusedWithItsPosition) {
    // Far past the limit of 64, while the braces still balance, so depth is the only thing to
    // refuse.
    const int levels = 70000;
    std::string text = R"({"x": )";
    for (int n = 0; n < levels; ++n) text += R"({"a":)";
    text += "1" + std::string(levels, '}') + "}";
    Start start = RunWith(text, kOneFrame);
    EXPECT_EQ(start.exitCode, 2) << start.err;
    // The outer object is level 1; level 65, the first one refused, opens at byte 6 + 63 * 5.
    EXPECT_NE(start.err.find("settings.json:1:" + std::to_string(6 + 63 * 5 + 1) + ": nested deeper than 64 levels"),
              std::string::npos)
        << start.err;
}

TEST(StartSettings, ValuesOutsideTheirRangeStopTheStart) {
    struct Case {
        std::string file;
        std::vector<std::string> arguments;
        // Searched for as a part of stderr, so a case may stop early, as the one for -1 does
        // before the allowed range.
        std::string message;
    } cases[] = {
        {R"({"adSandbox.fillRate": 5})", {}, "setting 'adSandbox.fillRate' = 5 is out of range; allowed: a number from 0 to 1"},
        {R"({"adSandbox.fillRate": -1})", {}, "setting 'adSandbox.fillRate' = -1 is out of range"},
        {R"({"ads.reloadTime": -5})", {}, "setting 'ads.reloadTime' = -5 is out of range; allowed: a whole number from 1 to 86400"},
        {"{}", {"--set", "ads.reloadTime=0"}, "setting 'ads.reloadTime' = '0' is out of range"},
        {R"({"internetReachability": "sometimes"})", {},
         "setting 'internetReachability' = \"sometimes\" is not one of the choices; allowed: one of auto, online, offline"},
        {"{}", {"--set", "internetReachability=Online"}, "setting 'internetReachability' = 'Online' is not one of"},
        {R"({"vsync": "yes"})", {}, "setting 'vsync' = \"yes\" should be bool, not string"},
        {R"({"ads.reloadTime": 40.5})", {}, "setting 'ads.reloadTime' = 40.5 should be int, not a fractional number"},
        {R"({"adSandbox.failLoads": "network.interstitial, network.popup"})", {},
         "setting 'adSandbox.failLoads' = \"network.interstitial, network.popup\" has an unknown entry 'network.popup'"},
        {R"({"dataDir": "/tmp/a\u0000b"})", {}, "setting 'dataDir' = \"/tmp/a\\u0000b\" holds a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> arguments = kOneFrame;
        // The case's own arguments go after the shared ones; most cases add none and rely on the
        // file alone.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Start start = RunWith(c.file, arguments);
        EXPECT_EQ(start.exitCode, 2) << start.err;
        EXPECT_NE(start.err.find(c.message), std::string::npos) << start.err;
    }
}

TEST(StartSettings, HelpListsWhatEachSettingAllows) {
    Start start = RunWith(EndToEnd::kQuietAds, {"--help"});
    EXPECT_EQ(start.exitCode, 0) << start.err;
    // Each line is looked for anywhere in the output, so neither the order nor which setting an
    // "allowed" line belongs to is checked.
    for (const char* line : {"adSandbox.fillRate (double, default 1.0)", "    allowed: a number from 0 to 1",
                             "    allowed: one of auto, online, offline", "    allowed: one of info, error, off",
                             "    allowed: a whole number from 1 to 86400"}) {
        EXPECT_NE(start.out.find(line), std::string::npos) << line << "\n" << start.out;
    }
}

}  // namespace
