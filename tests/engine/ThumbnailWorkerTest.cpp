// Previews made on the worker's thread: the main thread queues and collects, and frames go on
// while a slow picture is being made.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/FilePicker.h"
#include "engine/services/Platform.h"
#include "engine/ui/GalleryBrowser.h"
#include "engine/ui/Text.h"
#include "engine/ui/ThumbnailWorker.h"
#include "tests/engine/automation/ScriptHarness.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// "<prefix><n>.png"
std::string Numbered(const char* prefix, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d.png", prefix, n);
    return name;
}


// Encodes a plain picture in memory, with each byte of its four channels set to 200, and hands the
// PNG back as a string for TempFolder to write. A failed encode comes back as an empty string, not
// as a test failure here.
std::string Png(int width, int height) {
    DecodedImage image{width, height, std::vector<uint8_t>(size_t(width * height * 4), 200)};
    auto encoded = EncodePng(image);
    return encoded ? std::string(encoded->begin(), encoded->end()) : std::string();
}

// A stand-in maker that holds every file until the test opens the gate, and says which thread
// made it.
struct Gate {
    // Guards open, entered and maker. The one condition variable announces both a maker's arrival
    // and the opening, so both kinds of waiter check their own predicate after waking.
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int entered = 0;
    // Written under the lock before entered goes up, so it is set by the time WaitEntered has seen
    // an arrival.
    std::thread::id maker;

    // The returned function keeps a pointer to this Gate, so the Gate has to outlive the worker
    // that calls it: the tests declare the gate first and it is destroyed last.
    ThumbnailWorker::Maker Maker() {
        return [this](const fs::path& file, int size) -> Result<ThumbnailWorker::Made> {
            std::unique_lock guard(lock);
            maker = std::this_thread::get_id();
            ++entered;
            changed.notify_all();
            changed.wait(guard, [this] { return open; });
            // The real picture is made without the lock, so Open and WaitEntered are not held up
            // by decoding.
            guard.unlock();
            return ThumbnailWorker::MakeFromFile(file, size);
        };
    }
    // Returns at once if a maker has already entered, because entered never goes down. The ten
    // seconds turn a worker that never starts into a failure instead of a hang.
    void WaitEntered() {
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [this] { return entered > 0; }));
    }
    // The gate is never closed again: makers that arrive later find the predicate true and pass
    // without waiting.
    void Open() {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }
};

// Polls once a millisecond for up to ten seconds. The predicate may have side effects, such as
// collecting results or stepping a frame, as it is not called again once it has returned true.
template <typename Done>
bool Eventually(Done done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(ThumbnailWorker, MakesOnItsOwnThreadAndQueuesAFileOnce) {
    TempFolder folder;
    fs::path file = folder.Write("a.png", Png(200, 100));
    Gate gate;
    ThumbnailWorker worker(96, gate.Maker());
    worker.Request(file, fs::last_write_time(file));
    // The same path and time again while the first request is still unfinished must not add a
    // second job; the count of one outstanding below and the single result at the end show it.
    worker.Request(file, fs::last_write_time(file));
    gate.WaitEntered();
    EXPECT_NE(gate.maker, std::this_thread::get_id());
    EXPECT_TRUE(worker.TakeMade(10).empty()) << "the caller does not wait for it";
    // A file in the maker's hands still counts as outstanding, not just those in the queue.
    EXPECT_EQ(worker.outstanding(), 1u);
    gate.Open();
    std::vector<ThumbnailWorker::Made> made;
    ASSERT_TRUE(Eventually([&] {
        auto taken = worker.TakeMade(10);
        // Results are gathered across polls, since a later TakeMade does not repeat what an
        // earlier one handed over.
        made.insert(made.end(), taken.begin(), taken.end());
        return !made.empty();
    }));
    ASSERT_EQ(made.size(), 1u);
    ASSERT_TRUE(made[0].fitted);
    // The longer side is brought to 96 and the other keeps the proportion: 200x100 scaled by 0.48
    // gives 96x48.
    EXPECT_EQ(made[0].fitted->width, 96);
    EXPECT_EQ(made[0].fitted->height, 48);
    EXPECT_TRUE(made[0].scaledDown);
    EXPECT_EQ(worker.outstanding(), 0u);
}

TEST(ThumbnailWorker, DroppedRequestsAreNotMade) {
    TempFolder folder;
    Gate gate;
    ThumbnailWorker worker(96, gate.Maker());
    fs::path first = folder.Write("first.png", Png(4, 4));
    worker.Request(first, {});
    // With the first file held in the maker, the five requests that follow have to stay in the
    // queue, so there is something to drop.
    gate.WaitEntered();
    for (int i = 0; i < 5; ++i) worker.Request(folder.Write(Numbered("p", i), Png(4, 4)), {});
    worker.DropQueued();
    gate.Open();
    std::vector<ThumbnailWorker::Made> made;
    ASSERT_TRUE(Eventually([&] {
        auto taken = worker.TakeMade(10);
        made.insert(made.end(), taken.begin(), taken.end());
        // Waits for nothing outstanding rather than for the first result, so that a dropped file
        // made by mistake would be collected too and break the size check below.
        return worker.outstanding() == 0;
    }));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].file, first);
}

TEST(ThumbnailWorker, TheGalleryPickerKeepsRunningFramesWhilePreviewsAreMade) {
    TempFolder gallery;
    for (int i = 0; i < 30; ++i) gallery.Write(Numbered("Album/p", i), Png(64, 32));
    Gate gate;  // outlives the browser's worker
    ScriptHarness harness;
    Runtime& runtime = harness.runtime;
    runtime.GetService<Platform>().SetGalleryRoot(gallery.Path());
    auto& browser = runtime.GetService<GalleryBrowser>();
    // Set before the picker opens, so that the previews it asks for go through the gate.
    browser.thumbnailMaker = gate.Maker();
    runtime.GetService<FilePicker>().Request("Select a PNG image", "image/png", [](auto) {});
    runtime.Step(1.0f / 60);
    ASSERT_TRUE(browser.shown());
    // The listing too is made off the frame.
    ASSERT_TRUE(Eventually([&] {
        runtime.Step(1.0f / 60);
        return !browser.listing();
    }));
    // One subfolder was written but two albums are listed; the pictures are looked at through the
    // one at index 1.
    ASSERT_EQ(browser.albums().size(), 2u);
    browser.ShowAlbum(1);
    runtime.Step(1.0f / 60);
    // Without this wait the frames below could run before the worker had taken a picture, and
    // would prove nothing.
    gate.WaitEntered();
    // The worker holds a picture; the frames still come, with the previews shown as waiting.
    for (int i = 0; i < 5; ++i) runtime.Step(1.0f / 60);
    EXPECT_GT(browser.previewsWaiting(), 0);
    EXPECT_NE(runtime.Find("GalleryBrowserStatus")->GetComponent<Text>()->text.find("Making previews"),
              std::string::npos);
    EXPECT_NE(gate.maker, std::this_thread::get_id());
    gate.Open();
    ASSERT_TRUE(Eventually([&] {
        runtime.Step(1.0f / 60);
        return browser.previewsWaiting() == 0;
    }));
    EXPECT_EQ(runtime.Find("GalleryBrowserStatus")->GetComponent<Text>()->text, "");
}
