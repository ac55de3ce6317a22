// The binary's first start asks for consent in the window, the next start remembers the choice,
// and the menu's Privacy choices shows the form again; the analytics events land in the data
// folder's event file.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "DorvaneProcess.h"
#include "support/TempFolder.h"

namespace {

using EndToEnd::DorvaneProcess;

// Parsing runs with exceptions off, so a missing or malformed dump comes back as a discarded value
// instead of throwing a parse error here.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(ConsentEndToEnd, TheFirstStartAsksTheNextRemembersAndTheMenuChangesTheChoice) {
    // Both runs work in this one folder. That is what lets the second start find the choice made
    // in the first.
    TempFolder work;
    // The sandbox's default: consent required until the user chooses.
    work.Write("settings.json", R"({"ads.probeUrl": "", "adSandbox.fillRate": 0, "internetReachability": "online"})");
    // The first dump comes before the tap, so it catches the form still open. The second comes
    // three frames after the tap and also carries the win event.
    work.Write("first.txt",
               "wait-for-widget ConsentCard\n"
               "dump asked.json\n"
               "tap-widget Consent\n"
               "frames 3\n"
               "call KvEventManager.KvGameWinEventCall 12\n"
               "dump answered.json\n"
               "quit\n");
    {
        DorvaneProcess run(work.Path(), {"--script", (work.Path() / "first.txt").string()});
        ASSERT_EQ(run.Wait(), 0) << run.Stderr();
    }
    nlohmann::json asked = ReadJson(work.Path() / "asked.json");
    EXPECT_EQ(asked["consent"]["status"], "required");
    EXPECT_EQ(asked["consent"]["formShown"], true);
    nlohmann::json answered = ReadJson(work.Path() / "answered.json");
    EXPECT_EQ(answered["consent"]["formShown"], false);
    EXPECT_EQ(answered["consent"]["choice"], "consent");
    // The argument 12 given to KvGameWinEventCall stands directly before the event text, with no
    // separator.
    EXPECT_EQ(answered["analytics"]["lastProgression"], "12Level_Complete");

    // This script opens with a plain wait because no card is expected. The two seconds give a
    // wrongly shown form time to appear before the dump.
    work.Write("second.txt",
               "wait 2\n"
               "dump again.json\n"
               "call MenuCanvas.Show\n"
               "tap-widget PrivacyChoices\n"
               "wait-for-widget ConsentCard\n"
               "tap-widget DoNotConsent\n"
               "frames 3\n"
               "dump changed.json\n"
               "quit\n");
    {
        DorvaneProcess run(work.Path(), {"--headless", "--script", (work.Path() / "second.txt").string()});
        ASSERT_EQ(run.Wait(), 0) << run.Stderr();
    }
    nlohmann::json again = ReadJson(work.Path() / "again.json");
    EXPECT_EQ(again["consent"]["status"], "obtained");
    EXPECT_EQ(again["consent"]["formShown"], false);
    // Loaded but not shown: the form is held ready for the menu's Privacy choices.
    EXPECT_EQ(again["consent"]["formLoaded"], true);
    nlohmann::json changed = ReadJson(work.Path() / "changed.json");
    EXPECT_EQ(changed["consent"]["choice"], "doNotConsent");
    EXPECT_EQ(changed["consent"]["personalisedAds"], false);

    // The win event was recorded in the first run and is read after the second, so a start that
    // emptied the file would fail here.
    std::string events = TempFolder::ReadAll(work.Path() / "data" / "analytics_events.jsonl");
    EXPECT_NE(events.find(R"("progression01":"12Level_Complete")"), std::string::npos) << events;
}

}  // namespace
