/*
 * Checks the base the ad sandbox rests on: delayed delivery of actions, the decision whether a
 * load or a show fails, the settings behind both, and how a change of the app's foreground state
 * is noticed and announced. The fixture tests step the runtime's frames by hand, so a delay can be
 * counted exactly in frames. A decision comes back as an optional error, and an empty one means
 * success. The settings tests declare the keys, set them as text and read them back as one
 * AdBehaviour. The app-state and window tests build their own objects instead of using the
 * fixture.
 */
#include <optional>

#include <gtest/gtest.h>

#include "SandboxHarness.h"
#include "engine/backend/SdlEventTranslator.h"
#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"
#include "engine/sandbox/AppStateNotifier.h"
#include "engine/sandbox/SandboxSettings.h"

namespace Engine::Sandbox {
namespace {

using AdSandboxTest = SandboxHarness;

// At 60 frames a second 0.1 s comes to 6 frames and 0.5 s to 30. A zero or negative delay still
// costs one frame, so the caller finishes its own work before the action runs.
TEST_F(AdSandboxTest, DeliversAfterTheDelayInALaterFrameNeverInsideTheCall) {
    const struct {
        double delay;
        int64_t frame;  // the frame it runs in, counted from the call
    } cases[] = {{0.0, 1}, {-1.0, 1}, {1.0 / 60, 1}, {0.1, 6}, {0.5, 30}};
    for (const auto& c : cases) {
        int64_t asked = runtime.time().frameCount;
        int64_t ranIn = -1;
        sandbox.Deliver(c.delay, [&] { ranIn = runtime.time().frameCount; });
        // Still -1 here means the action did not run inside Deliver itself.
        EXPECT_EQ(ranIn, -1) << "delay " << c.delay;
        // Two frames more than needed, so an action that comes slightly late shows up as a wrong
        // difference and not just as one that never ran. It also has to run before ranIn goes out
        // of scope.
        Frame(static_cast<int>(c.frame) + 2);
        EXPECT_EQ(ranIn - asked, c.frame) << "delay " << c.delay;
    }
}

TEST_F(AdSandboxTest, DeliveryAskedForWithinAFrameWaitsForTheNextOne) {
    // Asked for before the timer step (at the input step), and from a delivered action.
    std::vector<int64_t> ran;
    // The hook runs on every frame but acts in frame 3 alone. The outer action then runs in frame
    // 4 and the one it asks for in frame 5, although both have a delay of zero. Without that wait
    // an action that asks for itself again could keep a single frame busy forever.
    runtime.inputHook = [&] {
        if (runtime.time().frameCount != 3) return;
        sandbox.Deliver(0.0, [&] {
            ran.push_back(runtime.time().frameCount);
            sandbox.Deliver(0.0, [&] { ran.push_back(runtime.time().frameCount); });
        });
    };
    Frame(6);
    EXPECT_EQ(ran, (std::vector<int64_t>{4, 5}));
}

// A load fills when the draw is below the rate, so a draw equal to the rate fails: 0.49 against
// 0.5 fills, 0.5 against 0.5 does not. The strict comparison is what makes a rate of 0 fail even
// on a draw of 0.0.
TEST_F(AdSandboxTest, FillDrawsAgainstTheFillRate) {
    const struct {
        double fillRate;
        double draw;
        std::optional<int> code;
    } cases[] = {{1.0, 0.999999, std::nullopt}, {0.0, 0.0, 3}, {0.5, 0.49, std::nullopt}, {0.5, 0.5, 3}};
    for (const auto& c : cases) {
        sandbox.behaviour().fillRate = c.fillRate;
        // Replaces the random source with a fixed draw, so that each row has one possible outcome.
        sandbox.SetRandom([&] { return c.draw; });
        auto error = sandbox.DecideLoad(AdSource::Network, AdFormat::Interstitial);
        // Has to be an ASSERT: past this line a present error implies a present c.code, which is
        // dereferenced below.
        ASSERT_EQ(error.has_value(), c.code.has_value()) << c.fillRate << " " << c.draw;
        if (error) {
            EXPECT_EQ(error->code, *c.code);
            EXPECT_EQ(error->ToString(), "Code: 3, Message: No fill., Domain: sandbox");
        }
    }
}

TEST_F(AdSandboxTest, DefaultRandomFillsAboutAsOftenAsTheRate) {
    sandbox.behaviour().fillRate = 0.3;
    int filled = 0;
    // The negation turns "no error" into 1, so the sum counts the loads that filled.
    for (int i = 0; i < 2000; ++i) filled += !sandbox.DecideLoad(AdSource::Mediation, AdFormat::Rewarded);
    // 2000 draws at 0.3 give 600 on average with a standard deviation of about 20, so a margin of
    // 120 is nearly six deviations and a chance failure is very unlikely.
    EXPECT_NEAR(filled, 600, 120);
}

// Each pair of source and format has its own count, and loads are counted apart from shows. A call
// for another pair neither fails nor uses up the count.
TEST_F(AdSandboxTest, ForcedFailuresAreCountedPerSourceAndFormat) {
    sandbox.FailNextLoads(AdSource::Network, AdFormat::Interstitial, 2);
    sandbox.FailNextShows(AdSource::Mediation, AdFormat::Rewarded, 1);
    auto load = [&](AdSource source, AdFormat format) { return sandbox.DecideLoad(source, format).has_value(); };
    auto show = [&](AdSource source, AdFormat format) { return sandbox.DecideShow(source, format).has_value(); };

    EXPECT_FALSE(load(AdSource::Mediation, AdFormat::Interstitial));
    EXPECT_FALSE(load(AdSource::Network, AdFormat::Rewarded));
    // The first of the two forced failures. It carries code 0 and its own message, which tells it
    // apart from the no-fill error with code 3.
    auto forced = sandbox.DecideLoad(AdSource::Network, AdFormat::Interstitial);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->code, 0);
    EXPECT_EQ(forced->message, "Internal error (forced by the sandbox).");
    EXPECT_TRUE(load(AdSource::Network, AdFormat::Interstitial));
    EXPECT_FALSE(load(AdSource::Network, AdFormat::Interstitial)) << "the count is used up";

    EXPECT_FALSE(show(AdSource::Network, AdFormat::Rewarded));
    EXPECT_TRUE(show(AdSource::Mediation, AdFormat::Rewarded));
    EXPECT_FALSE(show(AdSource::Mediation, AdFormat::Rewarded));
}

// Entries in the behaviour's lists are not used up the way FailNextLoads counts are, hence the
// three rounds. "mediation.rewarded" hits that one pair, while "all" hits every pair tried here.
TEST_F(AdSandboxTest, ListedFailuresFailEveryTime) {
    sandbox.behaviour().failLoads = {"mediation.rewarded"};
    sandbox.behaviour().failShows = {"all"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sandbox.DecideLoad(AdSource::Mediation, AdFormat::Rewarded));
        EXPECT_FALSE(sandbox.DecideLoad(AdSource::Network, AdFormat::Rewarded));
        EXPECT_TRUE(sandbox.DecideShow(AdSource::Network, AdFormat::AppOpen));
        EXPECT_TRUE(sandbox.DecideShow(AdSource::Mediation, AdFormat::Interstitial));
    }
}

// ---------------------------------------------------------------------------------------------

TEST(SandboxSettings, DefaultsAndFailureLists) {
    AppSettings settings;
    DeclareAdSandboxSettings(settings);
    AdBehaviour defaults = ReadAdSandboxSettings(settings);
    EXPECT_DOUBLE_EQ(defaults.fillRate, 1.0);
    EXPECT_DOUBLE_EQ(defaults.latencySeconds, 0.5);
    EXPECT_DOUBLE_EQ(defaults.rewardSeconds, 5.0);
    EXPECT_TRUE(defaults.failLoads.empty());
    EXPECT_TRUE(defaults.failShows.empty());

    // The stray spaces, the capitals and the empty entries after the last commas are all gone when
    // the list is read back, which leaves two lower-case names.
    ASSERT_TRUE(settings.Set("adSandbox.failLoads", " network.interstitial, Mediation.Rewarded,,"));
    ASSERT_TRUE(settings.Set("adSandbox.failShows", "all"));
    AdBehaviour read = ReadAdSandboxSettings(settings);
    EXPECT_EQ(read.failLoads, (std::vector<std::string>{"network.interstitial", "mediation.rewarded"}));
    EXPECT_EQ(read.failShows, (std::vector<std::string>{"all"}));

    // A typo refuses the whole list rather than quietly failing nothing.
    auto typo = settings.Set("adSandbox.failShows", "network.banner, bogus.entry");
    ASSERT_FALSE(typo);
    EXPECT_NE(typo.error().message.find("has an unknown entry 'bogus.entry'"), std::string::npos)
        << typo.error().message;
    // The refused text leaves the earlier value "all" in place, including for its valid first
    // entry.
    EXPECT_EQ(ReadAdSandboxSettings(settings).failShows, (std::vector<std::string>{"all"}));
}

TEST(SandboxSettings, ValuesOutsideTheirRangeAreRefused) {
    const struct {
        const char* key;
        const char* text;
        // A pointer to member, so one loop can check whichever field the row's key feeds.
        double AdBehaviour::*field;
        // For a refused value this is the default, not the nearest limit: "-0.1" leaves the fill
        // rate at 1.0 and "1e9" leaves the latency at 0.5, so nothing is clamped.
        double expected;  // what is read afterwards
        bool taken;
    } cases[] = {
        {"adSandbox.fillRate", "0.25", &AdBehaviour::fillRate, 0.25, true},
        {"adSandbox.fillRate", "0", &AdBehaviour::fillRate, 0.0, true},
        {"adSandbox.fillRate", "1", &AdBehaviour::fillRate, 1.0, true},
        {"adSandbox.fillRate", "1.5", &AdBehaviour::fillRate, 1.0, false},
        {"adSandbox.fillRate", "5", &AdBehaviour::fillRate, 1.0, false},
        {"adSandbox.fillRate", "-0.1", &AdBehaviour::fillRate, 1.0, false},
        {"adSandbox.latencySeconds", "0", &AdBehaviour::latencySeconds, 0.0, true},
        {"adSandbox.latencySeconds", "3600", &AdBehaviour::latencySeconds, 3600.0, true},
        {"adSandbox.latencySeconds", "-1", &AdBehaviour::latencySeconds, 0.5, false},
        {"adSandbox.latencySeconds", "1e9", &AdBehaviour::latencySeconds, 0.5, false},
        {"adSandbox.rewardSeconds", "2.5", &AdBehaviour::rewardSeconds, 2.5, true},
        {"adSandbox.rewardSeconds", "-3", &AdBehaviour::rewardSeconds, 5.0, false},
        {"adSandbox.rewardSeconds", "3601", &AdBehaviour::rewardSeconds, 5.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // New settings for each row. With shared ones a refused latency would read as the 3600
        // taken by an earlier row and not as the default 0.5.
        AppSettings settings;
        DeclareAdSandboxSettings(settings);
        auto set = settings.Set(c.key, c.text);
        EXPECT_EQ(set.ok(), c.taken);
        if (!set) {
            // The message has to name both the key and the refused text, as in adSandbox.fillRate'
            // = '1.5' is out of range.
            EXPECT_NE(set.error().message.find(std::string(c.key) + "' = '" + c.text + "' is out of range"),
                      std::string::npos)
                << set.error().message;
        }
        EXPECT_DOUBLE_EQ(ReadAdSandboxSettings(settings).*c.field, c.expected);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(AppState, RaisesOnlyOnAChange) {
    // The notifier starts out as Foreground, so the first Notify is no change and raises nothing.
    // Of the five calls just two change the state.
    Runtime runtime;
    auto& notifier = runtime.GetService<AppStateNotifier>();
    std::vector<std::string> seen;
    notifier.Subscribe([&](AppState state) { seen.push_back(AppStateName(state)); });
    for (AppState state : {AppState::Foreground, AppState::Background, AppState::Background, AppState::Foreground,
                           AppState::Foreground}) {
        notifier.Notify(state);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Background", "Foreground"}));
    EXPECT_EQ(notifier.state(), AppState::Foreground);
}

TEST(AppState, HandlersMayUnsubscribeAndSubscribeWhileCalled) {
    Runtime runtime;
    auto& notifier = runtime.GetService<AppStateNotifier>();
    std::vector<std::string> seen;
    // Declared before the first handler so that its lambda can refer to it. The id is filled in by
    // the second Subscribe, before any Notify reads it.
    AppStateNotifier::HandlerId second = 0;
    notifier.Subscribe([&](AppState) {
        seen.push_back("first");
        notifier.Unsubscribe(second);
        notifier.Subscribe([&](AppState) { seen.push_back("late"); });
    });
    second = notifier.Subscribe([&](AppState) { seen.push_back("second"); });
    notifier.Notify(AppState::Background);
    // A handler removed before its turn is skipped in the same round, and one added during the
    // round waits for the next.
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    notifier.Notify(AppState::Foreground);
    // The first handler adds another "late" in this round too, but only the one from the previous
    // round is called.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "late"}));
}

TEST(AppState, WindowEventsTellWhetherTheWindowIsHidden) {
    const struct {
        Uint8 event;
        std::optional<bool> hidden;
    } cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_RESTORED, false},  {SDL_WINDOWEVENT_HIDDEN, true},
        {SDL_WINDOWEVENT_SHOWN, false},    {SDL_WINDOWEVENT_MAXIMIZED, false}, {SDL_WINDOWEVENT_FOCUS_LOST, {}},
        {SDL_WINDOWEVENT_MOVED, {}},
    };
    // One translator serves all rows. An answer that was not cleared on taking would leak into the
    // next row, such as the false of MAXIMIZED into FOCUS_LOST, which should give no answer.
    SdlEventTranslator translator;
    std::vector<InputEvent> out;
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.event;
        translator.Translate(event, out);
        EXPECT_EQ(translator.TakeWindowHidden(), c.hidden) << int(c.event);
        EXPECT_EQ(translator.TakeWindowHidden(), std::nullopt) << "taken";
    }
}

}  // namespace
}  // namespace Engine::Sandbox
