// The binary in body mode: the new-skin button, the catalogue's first page from a skin service on
// 127.0.0.1 (two names it knows, the rest not found), and a tap that applies a skin and closes the
// catalogue.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DorvaneProcess.h"
#include "engine/gfx/ImageCodec.h"
#include "support/LoopbackHttpServer.h"

namespace {

using EndToEnd::DorvaneProcess;
using nlohmann::json;

// Gives a plain 64x64 picture as PNG bytes in a string, the form a route's body takes. The
// argument sets the red, so the two served skins differ. A failed encoding gives an empty body.
std::string SkinPng(uint8_t red) {
    Engine::DecodedImage image;
    image.width = 64;
    image.height = 64;
    // 64 * 64 = 4096 pixels of four bytes each, so rgba ends up 16384 bytes long.
    for (int n = 0; n < 64 * 64; ++n) image.rgba.insert(image.rgba.end(), {red, 90, 40, 255});
    auto bytes = Engine::EncodePng(image);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(SkinCatalogueEndToEnd, BodyModeOpensTheCatalogueWhosePageComesFromTheServiceAndATapAppliesASkin) {
    LoopbackHttpServer service;
    // The first two names of the built-in catalogue.
    service.Route("/skin/Notch.png", 200, SkinPng(200), "image/png");
    service.Route("/skin/jeb_.png", 200, SkinPng(120), "image/png");
    TempFolder work;
    // Written before the process starts, and after the server exists, because the skin address is
    // taken from the server.
    work.Write("settings.json", json({{"ads.probeUrl", ""},
                                      {"ads.testMode", true},
                                      {"adSandbox.fillRate", 0},
                                      {"internetReachability", "online"},
                                      {"skins.serviceUrl", service.Url("/skin/")}})
                                    .dump());
    // The waits hold back the first dump until two skins and a failed slot are on screen. The
    // second dump follows the tap by two frames.
    work.Write("s.txt",
               "frames 2\n"
               "call MasterCanvas.ClickButtonBody\n"
               "tap-widget button_new\n"
               "wait-for-widget buttonCatalog\n"
               "tap-widget buttonCatalog\n"
               "wait-for-widget Skin0 20\n"
               "wait-for-widget Skin1 20\n"
               "wait-for-widget Failed 20\n"
               "dump page.json\n"
               "tap-widget Slot1\n"
               "frames 2\n"
               "dump applied.json\n"
               "quit\n");
    DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "s.txt").string()});
    // Wait also makes sure both dumps are complete before they are read below.
    ASSERT_EQ(run.Wait(), 0) << run.Stderr();

    // Parsing without exceptions turns an unreadable dump into a discarded value. contains() is
    // false for that, so the test stops at the next line instead of throwing.
    json page = json::parse(TempFolder::ReadAll(work.Path() / "page.json"), nullptr, false);
    ASSERT_TRUE(page.contains("skinScreens")) << page.dump();
    const json& catalogue = page["skinScreens"]["catalogue"];
    EXPECT_EQ(catalogue["visible"], true);
    EXPECT_EQ(catalogue["page"], 1);
    EXPECT_EQ(catalogue["skinInfo"], "Skin 1 - 8");
    EXPECT_GE(catalogue["totalPage"].get<int>(), 3);
    EXPECT_EQ(catalogue["slots"][0]["name"], "Notch");
    EXPECT_EQ(catalogue["slots"][0]["state"], "loaded");
    EXPECT_EQ(catalogue["slots"][1]["name"], "jeb_");
    EXPECT_EQ(page["skinScreens"]["newSkinVisible"], false);
    EXPECT_EQ(page["mainScreen"]["bodyMode"], true);
    // Counted after the process has ended, so the one request covers the whole run, the tap
    // included.
    EXPECT_EQ(service.Hits("/skin/Notch.png"), 1);

    json applied = json::parse(TempFolder::ReadAll(work.Path() / "applied.json"), nullptr, false);
    EXPECT_EQ(applied["skinScreens"]["catalogue"]["visible"], false) << "a tap on a filled slot applies and closes";
}

}  // namespace
