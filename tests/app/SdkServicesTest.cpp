// The SDK's progression events (into the analytics sandbox's event file), the connectivity probe
// with its no-internet pop-up, the Android connectivity check and the permission requests.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SdkExtrasFixture.h"
#include "engine/platform/Permissions.h"
#include "engine/sandbox/AnalyticsSdk.h"
#include "engine/services/ConnectivityTester.h"
#include "promo/connectivity/AndroidInternetConnectionTester.h"
#include "promo/connectivity/InternetCheckingManager.h"
#include "promo/events/KvEventManager.h"
#include "support/LoopbackHttpServer.h"

namespace {

using KorvelSdk::InternetCheckingManager;
using KorvelSdk::KvEventManager;

// The tests below build the app, drive its components by direct or named calls, let frames run,
// and then read what came out: lines of the event file, flags, pop-ups and the log. The private
// helpers fetch the manager instances from the fixture's runtime at each use, so a test must have
// built the components before it asks for them. A simulated connection change goes through the
// runtime's Connectivity service and shows in a manager once its next probe has answered.
class SdkServicesTest : public ::testing::Test, protected SdkExtrasFixture {
protected:
    // Reads the file afresh at each call. If it can't be opened, the first getline fails and the
    // result is empty, which the test with analytics turned off relies on.
    std::vector<std::string> EventLines() {
        std::ifstream in(data.Path() / Engine::Sandbox::AnalyticsSdk::kEventFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    KvEventManager& events() { return *KvEventManager::Instance(runtime); }
    InternetCheckingManager& check() { return *InternetCheckingManager::Instance(runtime); }
    void SetOnline(bool online) {
        runtime.GetService<Engine::Connectivity>().SetOverride(online ? Engine::NetworkReachability::Reachable
                                                                      : Engine::NetworkReachability::NotReachable);
    }
    // False both while no pop-up exists yet and while one exists but is inactive, so it can be
    // polled before the first probe.
    bool popUpShown() { return check().popUp() && check().popUp()->activeSelf(); }
};

TEST_F(SdkServicesTest, ProgressionEventsNameTheLevelDirectlyFollowedByTheSuffix) {
    Build();
    events().KvGameStarEventCall(3);
    events().KvGameWinEventCall(std::string("12"));
    events().KvGameOverEventCall(-4);
    // The same event reached through its registered name, with a string argument where the first
    // call passed an int.
    Call("KvEventManager.KvGameStarEventCall", std::string("boss"));
    std::vector<std::string> lines = EventLines();
    // One initialize line plus four events. This has to be an ASSERT, because the lines are
    // indexed up to 4 below.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("\"event\":\"initialize\""), std::string::npos);
    // The level is joined to the suffix without a separator: 3 gives "3Level_Start", and -4 keeps
    // its sign as "-4Level_Fail".
    const char* expected[] = {R"("status":"Start","progression01":"3Level_Start")",
                              R"("status":"Complete","progression01":"12Level_Complete")",
                              R"("status":"Fail","progression01":"-4Level_Fail")",
                              R"("status":"Start","progression01":"bossLevel_Start")"};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NE(lines[i + 1].find(expected[i]), std::string::npos) << lines[i + 1];
    }
    EXPECT_EQ(events().lastProgression(), "bossLevel_Start");
}

TEST_F(SdkServicesTest, TurnedOffTheAnalyticsSandboxWritesNoFile) {
    options.analytics = false;
    Build();
    events().KvGameWinEventCall(1);
    // The event is still counted with the sandbox turned off; what the option stops is the
    // writing.
    EXPECT_EQ(runtime.GetService<Engine::Sandbox::AnalyticsSdk>().eventCount(), 1);
    EXPECT_TRUE(EventLines().empty());
}

TEST_F(SdkServicesTest, EventTextIsEscapedIntoValidJson) {
    EXPECT_EQ(Engine::Sandbox::JsonQuoted("a\"b\\c\nd\x01"), R"("a\"b\\c\nd\u0001")");
}

TEST_F(SdkServicesTest, ThePopUpFollowsADroppedAndRestoredConnectionWithinOnePeriod) {
    Build(2);
    // Waiting for the first answer makes the flag checked next a probe's result rather than a
    // starting value.
    ASSERT_TRUE(RunUntil([&] { return check().probesDone() == 1; }));
    EXPECT_TRUE(check().isinternetavailable);
    EXPECT_FALSE(popUpShown());

    SetOnline(false);
    // At most one period plus one probe later.
    ASSERT_TRUE(RunUntil([&] { return popUpShown(); }, InternetCheckingManager::kPeriodSeconds + 0.5));
    EXPECT_FALSE(check().isinternetavailable);
    SetOnline(true);
    ASSERT_TRUE(RunUntil([&] { return !popUpShown(); }, InternetCheckingManager::kPeriodSeconds + 0.5));
    EXPECT_TRUE(check().isinternetavailable);
}

TEST_F(SdkServicesTest, ProbesRunOneAtATimeFiveSecondsApart) {
    Build();
    // The fifth probe falls at about 20 s and the sixth would at about 25 s, so 21 s leaves room
    // for the small delay each answer adds.
    RunFor(21.0);
    // Start, then every 5 s after each answer: at about 0, 5, 10, 15 and 20 s.
    EXPECT_EQ(check().probesDone(), 5);
    check().InternetCheckInvoke();  // a probe asked for while none runs starts at once
    check().InternetCheckInvoke();  // and one asked for meanwhile is dropped
    // Two frames are far shorter than the period, so the sixth probe is the one asked for by hand.
    // Had the second request been queued or run alongside, the count could pass 6.
    Step(2);
    EXPECT_EQ(check().probesDone(), 6);
}

TEST_F(SdkServicesTest, ALentPopUpIsTheOnlyOneShown) {
    Build(2);
    Engine::SceneObject& lent = runtime.CreateObject("MainScreenPopUp");
    // Starts hidden, so that seeing it active later proves the manager switched it on.
    lent.SetActive(false);
    SetOnline(false);
    ASSERT_TRUE(RunUntil([&] { return check().probesDone() >= 1 && !check().isinternetavailable; }, 6.0));
    // The manager's own pop-up must be showing first; otherwise finding it hidden at the end would
    // prove nothing.
    ASSERT_TRUE(check().ownPopUp->activeSelf());
    // Lent while the connection is still down: the next failed probe has to show this one and hide
    // the manager's own.
    check().NoInternetPopUp = &lent;
    ASSERT_TRUE(RunUntil([&] { return lent.activeSelf(); }, 6.0));
    EXPECT_FALSE(check().ownPopUp->activeSelf());
}

TEST_F(SdkServicesTest, TheProbeAddressIsAskedBesidesTheInterfaces) {
    LoopbackHttpServer server;
    server.Route("/alive", 204, "");
    options.settings.probeUrl = server.Url("/alive");
    Build();
    // The answer comes over a loopback socket, so this waits with RunUntilReal where the tests
    // without a server use RunUntil.
    ASSERT_TRUE(RunUntilReal([&] { return check().probesDone() == 1; }));
    EXPECT_TRUE(check().isinternetavailable);
    // A server that does not answer is no connection.
    RefusingPort refusing;
    // Only the address changes here and the interfaces are left alone, so the lost connection must
    // come from the unanswered request.
    check()._connectionTester->host = refusing.Url("/alive");
    ASSERT_TRUE(RunUntilReal([&] { return check().probesDone() == 2; }));
    EXPECT_FALSE(check().isinternetavailable);
    EXPECT_TRUE(popUpShown());
}

TEST_F(SdkServicesTest, TheAndroidCheckAnswersFromTheConnectivityService) {
    using KorvelSdk::AndroidInternetConnectionTester;
    // A second runtime that the fixture has not set up. Its message still lands in the fixture's
    // log, which the next check reads.
    Engine::Runtime bare;
    EXPECT_FALSE(AndroidInternetConnectionTester::IsInternetConnected(bare));
    EXPECT_TRUE(log.Contains(
        "IsInternetConnected: couldn't get ConnectionManager. Cannot test for internet connectivity.'"));
    SetOnline(true);
    EXPECT_TRUE(AndroidInternetConnectionTester::IsInternetConnected(runtime));
    SetOnline(false);
    EXPECT_FALSE(AndroidInternetConnectionTester::IsInternetConnected(runtime));
    for (const char* line : {"IsInternetConnected", "GetConnectivityManager", "IsInternetConnected: got ConnectionManager"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(SdkServicesTest, PermissionsAreRequestedAtStartAndRefusalsLogged) {
    // Set before Build, because the first permissions are requested as the components start.
    runtime.GetService<Engine::Permissions>().SetRefused({"android.permission.CAMERA"});
    Build();
    Call("PermissionManager.GetContactsPermission");
    // Storage and camera are asked for at start, contacts only by the call above. The order
    // counts, and the refused camera is listed like the others.
    EXPECT_EQ(runtime.GetService<Engine::Permissions>().requests(),
              (std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.CAMERA",
                                        "android.permission.READ_CONTACTS"}));
    EXPECT_TRUE(log.Contains("We have permission to access external storage!"));
    EXPECT_TRUE(log.Contains("Permission state: Denied"));
}

}  // namespace

namespace {

// Built with the first scene, the components survive the change to the editor: the press hooks
// stay reachable there, and the consent flow and the probe run once for the whole run.
TEST(SdkExtrasScenes, TheComponentsOfTheFirstSceneSurviveTheSceneChange) {
    SdkExtrasFixture app;
    for (int index : {0, 1}) {
        // Both scenes use the same builder, so loading scene 1 runs it a second time while the
        // first components are still alive.
        app.runtime.RegisterScene(index, index == 0 ? "Loading" : "Editor",
                                  [&app](Engine::Runtime& rt) { Scenes::BuildSdkExtras(rt, app.options); });
    }
    ASSERT_TRUE(app.runtime.LoadScene(0).ok());
    app.RunFor(1.0);
    KvEventManager* events = KvEventManager::Instance(app.runtime);
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(app.runtime.LoadScene(1).ok());
    app.RunFor(1.0);
    // Comparing pointers shows that the instance is the very same object, not an equal one built
    // anew.
    EXPECT_EQ(KvEventManager::Instance(app.runtime), events);
    events->KvOnPressCrossPromoBox("Quillet Block Racer", "Android");
    EXPECT_EQ(events->lastPressRecord().at("gamename"), "Quillet Block Racer");
    EXPECT_EQ(app.runtime.FindObjectsOfType<InternetCheckingManager>(true).size(), 1u);
    size_t starts = 0;
    // Each exact match adds 1, so a consent flow started again by the second scene would make this
    // 2.
    for (const auto& line : app.log.Lines()) starts += line.text == "UMP Start";
    EXPECT_EQ(starts, 1u);
}

}  // namespace
