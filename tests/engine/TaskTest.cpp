/*
 * Checks coroutine tasks that run on a component and advance with the runtime's frames. A test
 * starts a task on a Host, drives frames with Step or RunFrames, and reads what the task recorded
 * in the host's lists or in captured locals. A task runs at once up to its first wait and resumes
 * during a later step, so the recorded frame numbers tell when each wait ended.
 */
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> steps;
    std::vector<int64_t> frames;

    Task<> WaitThenNote(double seconds) {
        steps.push_back("begin");
        co_await WaitSeconds(seconds);
        steps.push_back("resumed");
        frames.push_back(time().frameCount);
    }

    Task<int> Twice(int value) {
        co_await NextFrame();
        co_return value * 2;
    }

    Task<> Chain() {
        int doubled = co_await Twice(21);
        steps.push_back("got " + std::to_string(doubled));
        frames.push_back(time().frameCount);
    }

    // The loop has no end of its own, so a task running it is done only once something stops it.
    Task<> Forever() {
        while (true) {
            co_await NextFrame();
            steps.push_back("tick");
        }
    }
};

}  // namespace

TEST(Tasks, WaitSecondsResumesOnFirstFrameAtOrAfterTheDelay) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    TaskHandle handle = host.StartTask(host.WaitThenNote(0.2));
    EXPECT_EQ(host.steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";

    const float frame = 1.0f / 60;
    int64_t expected = 0;
    // Works out the expected frame by summing the same float step: twelve steps of 1/60 s reach
    // 0.2 s. The run below stops one frame short to show that the wait doesn't end early.
    for (double t = 0; !HasReached(t, 0.2);) {
        t += frame;
        ++expected;
    }
    runtime.RunFrames(static_cast<int>(expected) - 1, frame);
    EXPECT_FALSE(handle.done());
    runtime.Step(frame);
    EXPECT_TRUE(handle.done());
    ASSERT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(host.frames[0], expected);
    EXPECT_GE(runtime.time().time + kTimeSlack, 0.2);
}

TEST(Tasks, AwaitedTaskRunsInlineAndHandsBackItsValue) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    TaskHandle handle = host.StartTask(host.Chain());
    // One step is enough: Twice resumes on frame 1, and its result, 21 * 2 = 42, reaches Chain
    // within that same frame.
    runtime.Step(0.1f);
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(host.steps, std::vector<std::string>{"got 42"});
    EXPECT_EQ(host.frames, std::vector<int64_t>{1});
}

TEST(Tasks, WaitUntilAndNextFrame) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    bool ready = false;
    std::vector<int64_t> resumedAt;
    // The lambda needs a named variable because its captures live in that object, and the
    // coroutine still uses them after it suspends.
    auto waiter = [&]() -> Task<> {
        co_await WaitUntil([&] { return ready; });
        resumedAt.push_back(runtime.time().frameCount);
        co_await NextFrame();
        resumedAt.push_back(runtime.time().frameCount);
    };
    host.StartTask(waiter());
    runtime.RunFrames(3, 0.1f);
    EXPECT_TRUE(resumedAt.empty());
    // Three frames have passed, so the condition is seen on frame 4 and NextFrame resumes on frame
    // 5.
    ready = true;
    runtime.RunFrames(2, 0.1f);
    EXPECT_EQ(resumedAt, (std::vector<int64_t>{4, 5}));
}

TEST(Tasks, StopWithDeactivationAndDestroy) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    TaskHandle ticking = host.StartTask(host.Forever());
    runtime.RunFrames(2, 0.1f);
    EXPECT_EQ(host.steps.size(), 2u);
    host.gameObject().SetActive(false);
    EXPECT_TRUE(ticking.done());
    host.gameObject().SetActive(true);
    runtime.RunFrames(2, 0.1f);
    EXPECT_EQ(host.steps.size(), 2u) << "a stopped task stays stopped";

    host.gameObject().SetActive(false);
    EXPECT_FALSE(host.StartTask(host.Forever()).valid()) << "no tasks on inactive objects";
    host.gameObject().SetActive(true);

    host.StartTask(host.Forever());
    runtime.Destroy(host.gameObject());
    runtime.Step(0.1f);
    EXPECT_EQ(runtime.tasks().RunningCount(), 0u);
}

TEST(Tasks, AwaitAsyncOperationCompletedFromAnotherThread) {
    Runtime runtime;
    auto& host = runtime.CreateObject("host").AddComponent<Host>();
    std::atomic<bool> release{false};
    AsyncOperation<std::string> fetch = RunInBackground<std::string>(runtime.mainThreadShared(), [&] {
        while (!release) std::this_thread::yield();
        return std::string("config");
    });
    std::string received;
    auto consumer = [&]() -> Task<> { received = co_await fetch; };
    TaskHandle handle = host.StartTask(consumer());
    runtime.RunFrames(3, 0.1f);
    EXPECT_FALSE(handle.done());
    release = true;
    // The worker finishes at its own pace, so frames are stepped until the result arrives. The
    // limit of 2000 rounds makes a lost completion fail the test after a few seconds, where an
    // open loop would hang.
    for (int i = 0; i < 2000 && !handle.done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runtime.Step(0.001f);
    }
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(received, "config");
}
