// The promotion videos in the real binary: with no network ad filling, a timed ad gate shows the
// house interstitial playing a cached trailer, its close comes after 3 seconds, and closing it
// lets the gated action (the menu) go ahead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DorvaneProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

TEST(CrossPromoEndToEnd, WithoutFillTheGateShowsTheHouseInterstitialThenTheMenu) {
    TempFolder work;
    // The box on the main screen comes up once the first trailer is cached.
    work.Write("s.txt",
               "wait-for-widget PromoBox 30\n"
               "call MasterCanvas.ClickButtonMenu\n"
               "wait 2.9\n"
               "dump early.json\n"
               "wait 0.2\n"
               "dump offered.json\n"
               "tap-widget Closebtn\n"
               "frames 2\n"
               "dump closed.json\n"
               "quit\n");
    EndToEnd::DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
    ASSERT_EQ(run.Wait(), 0) << run.Stderr();

    json early = ReadJson(work.Path() / "early.json");
    ASSERT_TRUE(early["crossPromo"]["house"].is_object()) << early["crossPromo"];
    EXPECT_EQ(early["crossPromo"]["house"]["visible"], true);
    EXPECT_EQ(early["crossPromo"]["house"]["closeButton"], false);
    EXPECT_EQ(early["menu"]["visible"], false) << "the menu waits for the ad";
    bool playing = false;
    for (const json& player : early["videoPlayers"]) {
        const std::string file = player["file"];
        if (file.ends_with(".mp4") && player["state"] == "playing" && player["frame"].get<int>() > 60) playing = true;
    }
    EXPECT_TRUE(playing) << early["videoPlayers"];

    json offered = ReadJson(work.Path() / "offered.json");
    EXPECT_EQ(offered["crossPromo"]["house"]["closeButton"], true);
    EXPECT_EQ(offered["ads"]["interstitialFlow"], true);

    json closed = ReadJson(work.Path() / "closed.json");
    EXPECT_TRUE(closed["crossPromo"]["house"].is_null());
    EXPECT_EQ(closed["ads"]["interstitialFlow"], false);
    EXPECT_EQ(closed["menu"]["visible"], true);
}

}  // namespace
