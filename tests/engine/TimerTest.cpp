/*
 * Checks named timers on components and the clock that drives them. Each timer test builds its own
 * Runtime, hangs callbacks on a Host component and steps frames by hand, so simulated time moves
 * only by the amounts given and no real waiting is involved. Callbacks record the runtime's time
 * or bump a counter, which is compared with the expected schedule. The last test replaces fixed
 * steps with a ManualClock to check how clock readings become frame times.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {
class Host : public Component {};
constexpr float kFrame = 1.0f / 60;
}  // namespace

TEST(Timers, RepeatingEverySecondFiresFiveTimesInFiveSeconds) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    std::vector<double> firedAt;
    host.InvokeRepeating("AutoSave", 1.0f, 1.0f, [&] { firedAt.push_back(runtime.time().time); });
    runtime.RunFrames(300, kFrame);  // 5 s
    ASSERT_EQ(firedAt.size(), 5u);
    // Occurrence i is due at i + 1 seconds. Half a frame of tolerance means it must land on the
    // frame nearest to that time, so rounding in the summed frame times may not push it a frame
    // late.
    for (size_t i = 0; i < firedAt.size(); ++i) {
        EXPECT_NEAR(firedAt[i], i + 1.0, kFrame / 2) << "occurrence " << i;
    }
    runtime.Step(kFrame);
    EXPECT_EQ(firedAt.size(), 5u);
}

TEST(Timers, OneShotCancelAndOwnership) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    int once = 0, cancelled = 0, orphaned = 0;
    host.Invoke("Once", 0.5f, [&] { ++once; });
    host.Invoke("Never", 0.5f, [&] { ++cancelled; });
    EXPECT_TRUE(host.IsInvoking("Never"));
    host.CancelInvoke("Never");
    EXPECT_FALSE(host.IsInvoking("Never"));

    auto& doomed = runtime.CreateObject("doomed").AddComponent<Host>();
    doomed.InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++orphaned; });
    // Destroyed before the first tick is due at 0.1 s, so even one call would show a timer
    // outliving its component.
    runtime.Destroy(doomed.gameObject());

    runtime.RunFrames(120, kFrame);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(orphaned, 0) << "timers go with their component";
    EXPECT_FALSE(host.IsInvoking("Once"));
}

TEST(Timers, KeepRunningWhileObjectInactive) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    int fired = 0;
    // A zero delay fires on the first frame, and the half-second grid then counts from the start:
    // three calls within 60 frames.
    host.InvokeRepeating("Check", 0.0f, 0.5f, [&] { ++fired; });
    host.gameObject().SetActive(false);
    runtime.RunFrames(60, kFrame);
    EXPECT_EQ(fired, 3);  // first frame, 0.5 and 1.0
}

TEST(Timers, LongFrameDoesNotBurst) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    std::vector<double> firedAt;
    host.InvokeRepeating("Tick", 1.0f, 1.0f, [&] { firedAt.push_back(runtime.time().time); });
    // Occurrences at 1, 2 and 3 s all fall inside this step, yet one call is made. The schedule
    // keeps its original grid, so the next is at 4 s and not at 3.5 + 1 = 4.5.
    runtime.Step(3.5f);  // a stall past three occurrences
    EXPECT_EQ(firedAt.size(), 1u);
    runtime.Step(0.4f);  // 3.9: the next occurrence is at 4
    EXPECT_EQ(firedAt.size(), 1u);
    runtime.Step(0.1f);  // 4.0
    EXPECT_EQ(firedAt.size(), 2u);
}

TEST(Timers, ActionMayRescheduleItself) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    std::vector<double> firedAt;
    // A std::function rather than auto, because the body has to name itself to schedule the next
    // call. It is captured by reference and so must live as long as the frames run.
    std::function<void()> probe = [&] {
        firedAt.push_back(runtime.time().time);
        host.Invoke("Probe", 5.0f, probe);
    };
    host.Invoke("Probe", 5.0f, probe);
    // Sixteen seconds hold the calls at 5, 10 and 15 s; the one armed at 15 s is due at 20, after
    // the end.
    runtime.RunFrames(60 * 16, kFrame);
    ASSERT_EQ(firedAt.size(), 3u);
    EXPECT_NEAR(firedAt[2], 15.0, kFrame);
}

TEST(RealTime, FramesFollowTheClockButAStallAdvancesOnlyOneLongFrame) {
    Runtime runtime;
    ManualClock clock;
    runtime.StepWithClock(clock);
    EXPECT_EQ(runtime.time().deltaTime, 0.0f) << "the first frame has nothing to measure";
    clock.Advance(0.016);
    runtime.StepWithClock(clock);
    EXPECT_NEAR(runtime.time().deltaTime, 0.016f, 1e-6f);
    clock.Advance(5.0);
    runtime.StepWithClock(clock);
    EXPECT_FLOAT_EQ(runtime.time().deltaTime, Runtime::kMaxFrameDelta);
    // The runtime's time adds up the shortened frames, so the rest of the five-second stall is
    // dropped and not caught up later.
    EXPECT_NEAR(runtime.time().time, 0.016 + Runtime::kMaxFrameDelta, 1e-6);
}
