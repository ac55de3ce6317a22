/*
 * Exercises four services that reach outside the engine: the browser, the share sheet, the store
 * review flow and the gallery saver. Each fixture owns a Runtime and takes its service from it,
 * and the outside world is replaced by callbacks, captured logs or a temporary folder. Sharing and
 * reviewing answer in a later frame, so those tests step the runtime and check in which frame the
 * result arrives. Browser and gallery calls answer at once with a result that holds either a value
 * or an error message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Browser.h"
#include "engine/platform/FileIo.h"
#include "engine/services/GallerySaver.h"
#include "engine/services/Platform.h"
#include "engine/platform/ReviewService.h"
#include "engine/platform/ShareSheet.h"
#include "support/TempFolder.h"

namespace Engine {
namespace {

// At this step the 0.2 s review latency takes 12 frames.
constexpr float kFrame = 1.0f / 60.0f;

// ---------------------------------------------------------------------------------------------
// Browser

struct BrowserTest : ::testing::Test {
    // Must stay the first member: the reference below is initialized from it.
    Runtime runtime;
    Browser& browser = runtime.GetService<Browser>();
    std::vector<std::string> handed;  // what the opener was called with
    Log::Capture log;

    // Records the address before it fails, so a test can tell an opener that refused from one that
    // was never called. The opener captures the fixture, which also owns the browser holding it.
    void InstallOpener(std::optional<std::string> failure = std::nullopt) {
        browser.SetOpener([this, failure](const std::string& url) -> Result<void> {
            handed.push_back(url);
            if (failure) return MakeError(*failure);
            return {};
        });
    }
};

TEST_F(BrowserTest, RefusesEverythingButWebAddresses) {
    struct Case {
        std::string url;
        std::string shown;  // in the error; the address itself when empty
    };
    const Case cases[] = {
        {"", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/home/user/skin.png", ""},
        {"www.example.com", ""},
        {"ftp://example.com/", ""},
        {"mailto:someone@example.com", ""},
        {"data:text/html,hello", ""},
        {"http:/example.com", ""},
        {"http://", ""},
        {"https://", ""},
        {"http:///path", ""},
        {"https://?q=1", ""},
        {"http://:8080/", ""},
        {"http://user@/", ""},
        {"http://[::1/", ""},
        {" http://example.com", ""},
        {"http://exa mple.com", ""},
        {"http://example.com/a b", ""},
        {"http://example.com/\n", "http://example.com/\\x0a"},
        {"http://example.com\tx", "http://example.com\\x09x"},
        {"https://example.com/\x7f", "https://example.com/\\x7f"},
        {std::string("https://example.com/") + char(0) + "x", "https://example.com/\\x00x"},
    };
    // With an opener in place, the empty list at the end proves that refused addresses stop before
    // it.
    InstallOpener();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.empty() ? c.url : c.shown);
        EXPECT_FALSE(Browser::IsWebAddress(c.url));
        auto opened = browser.OpenUrl(c.url);
        ASSERT_FALSE(opened.ok());
        // Control characters appear as escapes in the message, such as \x0a for a line feed, so an
        // address cannot break up the log line. A zero byte is shown too and does not cut the text
        // short.
        const std::string message = "not a web address: " + (c.shown.empty() ? c.url : c.shown);
        EXPECT_EQ(opened.error().message, message);
        EXPECT_TRUE(log.Contains(Log::Level::Error, message));
    }
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(browser.opened().empty());
    EXPECT_EQ(log.Count(Log::Level::Info), 0u);
}

// The scheme is matched without regard to case, yet the address is passed on byte for byte:
// capitals, port, query and non-ASCII host all survive, in the order of the calls.
TEST_F(BrowserTest, HandsWebAddressesToTheOpenerAsTheyAre) {
    const std::vector<std::string> addresses = {
        "http://example.com",       "https://example.com/privacy?lang=en#top",
        "HTTPS://Example.COM/More", "hTTp://user@host.example:8080/a",
        "http://[::1]:8080/",       "https://例え.jp/",
    };
    InstallOpener();
    for (const std::string& url : addresses) {
        EXPECT_TRUE(Browser::IsWebAddress(url)) << url;
        EXPECT_TRUE(browser.OpenUrl(url).ok()) << url;
        EXPECT_TRUE(log.Contains(Log::Level::Info, "open url " + url)) << url;
    }
    EXPECT_EQ(handed, addresses);
    EXPECT_EQ(browser.opened(), addresses);
}

// The opener's message goes unchanged to both the caller and the error log. The opener was called,
// but opened() stays empty because it lists successes only.
TEST_F(BrowserTest, ReturnsAndLogsTheOpenersError) {
    InstallOpener("cannot open https://example.com: no browser");
    auto opened = browser.OpenUrl("https://example.com");
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, "cannot open https://example.com: no browser");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "cannot open https://example.com: no browser"));
    EXPECT_EQ(handed, std::vector<std::string>{"https://example.com"});
    EXPECT_TRUE(browser.opened().empty());
}

// A missing opener counts as success, so callers need no special case where there is no browser to
// open.
TEST_F(BrowserTest, WithoutAnOpenerRecordsAndLogs) {
    EXPECT_FALSE(browser.hasOpener());
    EXPECT_TRUE(browser.OpenUrl("https://example.com/apps").ok());
    EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://example.com/apps"});
    EXPECT_TRUE(log.Contains(Log::Level::Info, "open url https://example.com/apps"));
}

// ---------------------------------------------------------------------------------------------
// Share sheet

struct ShareSheetTest : ::testing::Test {
    Runtime runtime;
    ShareSheet& sheet = runtime.GetService<ShareSheet>();
    std::vector<std::string> clipboardTexts;
    std::vector<std::string> results;  // "<result>/<target>@<frame>"

    // The frame number is read when the callback runs, not when the recorder is made, so it shows
    // when the answer arrived.
    std::function<void(ShareResult)> Record() {
        return [this](ShareResult result) {
            results.push_back(result.result + "/" + result.target + "@" + std::to_string(runtime.time().frameCount));
        };
    }
};

// The result depends on the clipboard callback: none gives Unknown, true gives Shared with the
// target "clipboard", false gives NotShared with no target. An empty subject adds no blank line
// before the text.
TEST_F(ShareSheetTest, ReportsInTheNextFrameWhatTheClipboardDid) {
    enum class Board { None, Takes, Refuses };
    struct Case {
        Board board;
        std::string subject;
        std::string clipboard;  // expected on the clipboard
        std::string result;
    };
    const Case cases[] = {
        {Board::None, "Dorvane", "", "Unknown/@1"},
        {Board::Takes, "Dorvane", "Dorvane\nTry it out!", "Shared/clipboard@1"},
        {Board::Takes, "", "Try it out!", "Shared/clipboard@1"},
        {Board::Refuses, "Dorvane", "Dorvane\nTry it out!", "NotShared/@1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result + " " + c.subject);
        // A new runtime for each case starts the frame count afresh, so the answer is due at frame
        // 1 every time.
        Runtime fresh;
        ShareSheet& share = fresh.GetService<ShareSheet>();
        clipboardTexts.clear();
        if (c.board != Board::None) {
            // The outcome is copied into the callback, while the list of texts is shared by
            // reference with the checks below.
            share.SetClipboard([&, takes = c.board == Board::Takes](const std::string& text) {
                clipboardTexts.push_back(text);
                return takes;
            });
        }
        std::vector<std::string> seen;
        share.Share(c.subject, "Try it out!", [&](ShareResult result) {
            seen.push_back(result.result + "/" + result.target + "@" + std::to_string(fresh.time().frameCount));
        });
        // Nothing is reported inside the call, although the clipboard has already been written, as
        // the check below shows before any frame runs.
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(share.lastSubject(), c.subject);
        EXPECT_EQ(share.lastText(), "Try it out!");
        EXPECT_EQ(clipboardTexts,
                  c.clipboard.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.clipboard});
        // Runs more frames than needed, so that a callback fired twice would show up as a second
        // entry.
        fresh.RunFrames(3, kFrame);
        EXPECT_EQ(seen, std::vector<std::string>{c.result});
    }
}

TEST_F(ShareSheetTest, AShareAskedForDuringAFrameIsAnsweredInTheNextOne) {
    // Posted work runs late in frame 1, after the services' input step; a callback's own share
    // waits for the frame after its own.
    runtime.mainThread().Post([this] {
        // Records its own answer first and then shares again from inside the callback, which the
        // sheet must allow while it is delivering results.
        sheet.Share("a", "first", [this](ShareResult result) {
            Record()(result);
            sheet.Share("b", "second", Record());
        });
    });
    runtime.Step(kFrame);
    EXPECT_TRUE(results.empty());
    // Frame 2 answers the share made during frame 1 and, within that answer, takes in the second
    // share. That one must not be answered in the same pass, so it appears at frame 3.
    runtime.Step(kFrame);
    EXPECT_EQ(results, std::vector<std::string>{"Unknown/@2"});
    runtime.Step(kFrame);
    EXPECT_EQ(results, (std::vector<std::string>{"Unknown/@2", "Unknown/@3"}));
    EXPECT_EQ(sheet.lastText(), "second");
}

// ---------------------------------------------------------------------------------------------
// Review

struct ReviewServiceTest : ::testing::Test {
    Runtime runtime;
    ReviewService& review = runtime.GetService<ReviewService>();

    // Frames stepped until the operation is done; -1 after `limit` frames.
    template <typename T>
    int FramesUntilDone(const AsyncOperation<T>& operation, int limit = 100) {
        for (int frames = 1; frames <= limit; ++frames) {
            runtime.Step(kFrame);
            if (operation.isDone()) return frames;
        }
        return -1;
    }

    // Gets a ticket for tests about launching. It relies on the default latency and on no forced
    // request error. It returns a value, which rules out ASSERT macros, so after a failure it
    // carries on with an empty ticket.
    ReviewTicket Ticket() {
        auto request = review.RequestReviewFlow();
        EXPECT_EQ(FramesUntilDone(request), 12);
        EXPECT_TRUE(request.result().ok());
        return request.result().ok() ? *request.result() : ReviewTicket{};
    }
};

// A ticket is good for one launch. The sheet is logged as shown during the call, but the flow
// counts as completed only once its 12 frames have passed.
TEST_F(ReviewServiceTest, TicketArrivesAfterTheLatencyAndLaunchesOnce) {
    auto request = review.RequestReviewFlow();
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(FramesUntilDone(request), 12);  // 0.2 s at 60 frames a second
    ASSERT_TRUE(request.result().ok());
    const ReviewTicket ticket = *request.result();

    Log::Capture log;
    auto flow = review.LaunchReviewFlow(ticket);
    EXPECT_FALSE(flow.isDone());
    EXPECT_TRUE(log.Contains(Log::Level::Info, "review sheet shown"));
    EXPECT_EQ(review.flowsCompleted(), 0);
    EXPECT_EQ(FramesUntilDone(flow), 12);
    EXPECT_TRUE(flow.result().ok());
    EXPECT_EQ(review.flowsCompleted(), 1);

    // A used ticket, an id not yet issued and an empty ticket are all refused alike. The refusal
    // also arrives through a later frame, never inside the call.
    for (ReviewTicket refused : {ticket, ReviewTicket{ticket.id + 1}, ReviewTicket{}}) {
        auto again = review.LaunchReviewFlow(refused);
        EXPECT_FALSE(again.isDone());
        EXPECT_GT(FramesUntilDone(again), 0);
        ASSERT_FALSE(again.result().ok());
        EXPECT_EQ(again.result().error().message, "invalid review ticket");
    }
    EXPECT_EQ(review.flowsCompleted(), 1);
    // A later request gives a new id, so an old ticket does not become valid again.
    EXPECT_NE(Ticket().id, ticket.id);
}

// Zero latency still costs one step. Callers can therefore attach to the returned operation before
// it finishes, whatever the latency is.
TEST_F(ReviewServiceTest, EvenWithoutLatencyNothingCompletesInsideTheCall) {
    review.latencySeconds = 0.0;
    auto request = review.RequestReviewFlow();
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(FramesUntilDone(request), 1);
    ASSERT_TRUE(request.result().ok());
    auto flow = review.LaunchReviewFlow(*request.result());
    EXPECT_FALSE(flow.isDone());
    EXPECT_EQ(FramesUntilDone(flow), 1);
    EXPECT_TRUE(flow.result().ok());
}

// A nonzero code makes the matching stage fail after the usual latency, with the code in the
// message. Negative codes work as well.
TEST_F(ReviewServiceTest, ForcedFailuresCarryTheirCode) {
    review.requestErrorCode = 7;
    auto request = review.RequestReviewFlow();
    EXPECT_EQ(FramesUntilDone(request), 12);
    ASSERT_FALSE(request.result().ok());
    EXPECT_EQ(request.result().error().message, "review request failed, error code 7");

    // Cleared first, since Ticket() needs a request that succeeds.
    review.requestErrorCode = 0;
    review.launchErrorCode = -100;
    const ReviewTicket ticket = Ticket();
    Log::Capture log;
    auto flow = review.LaunchReviewFlow(ticket);
    EXPECT_FALSE(flow.isDone());
    EXPECT_EQ(FramesUntilDone(flow), 12);
    ASSERT_FALSE(flow.result().ok());
    EXPECT_EQ(flow.result().error().message, "review flow failed, error code -100");
    // A forced failure happens instead of the sheet, so no line about showing it is logged.
    EXPECT_FALSE(log.Contains("review sheet shown"));
    EXPECT_EQ(review.flowsCompleted(), 0);

    // The failed launch used the ticket up.
    review.launchErrorCode = 0;
    auto again = review.LaunchReviewFlow(ticket);
    EXPECT_GT(FramesUntilDone(again), 0);
    ASSERT_FALSE(again.result().ok());
    EXPECT_EQ(again.result().error().message, "invalid review ticket");
}

// ---------------------------------------------------------------------------------------------
// Gallery

Texture Picture(int width, int height, uint8_t seed) {
    Texture texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Colour under zero alpha too: the file must keep it.
            texture.SetPixel32(x, y,
                               Color32(uint8_t(seed + x * 40), uint8_t(y * 70), uint8_t(seed ^ 0x5A),
                                       uint8_t((x + y) % 3 == 0 ? 0 : 200 + x)));
        }
    }
    return texture;
}

// The file's pixels in texture order (row 0 at the bottom), empty when unreadable.
std::vector<uint8_t> PixelsOf(const std::filesystem::path& file) {
    auto bytes = ReadFile(file, 1 << 20);
    if (!bytes) return {};
    auto decoded = DecodePng(*bytes, {}, RowOrder::BottomUp);
    return decoded ? decoded->rgba : std::vector<uint8_t>{};
}

// Sorted because directory order is unspecified. The error code overload turns a missing folder
// into an empty list instead of an exception.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct GallerySaverTest : ::testing::Test {
    TempFolder temp;
    // Only a path at this point; the folder does not exist until a save creates it, which the test
    // on refused names relies on. It is built from temp, so it has to be declared after it.
    std::filesystem::path root = temp.Path() / "Pictures";
    Runtime runtime;
    GallerySaver& saver = runtime.GetService<GallerySaver>();

    void SetUp() override { runtime.GetService<Platform>().SetGalleryRoot(root); }
};

// A taken name gets a number before the extension, counting up to the first free one: Skin7.png,
// Skin7 (1).png, Skin7 (2).png. Giving the name with or without ".png" leads to the same series.
TEST_F(GallerySaverTest, SavesThePicturesPixelsAndNeverOverwrites) {
    const Texture first = Picture(5, 3, 10);
    const Texture second = Picture(5, 3, 99);
    Log::Capture log;

    auto saved = saver.SaveImageToGallery(first, "Capes", "Skin7");
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, root / "Capes" / "Skin7.png");
    EXPECT_EQ(PixelsOf(*saved), first.data());
    EXPECT_TRUE(log.Contains(Log::Level::Info, "saved to gallery: " + saved->string()));
    EXPECT_FALSE(log.Contains("exists"));

    auto again = saver.SaveImageToGallery(second, "Capes", "Skin7");
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(*again, root / "Capes" / "Skin7 (1).png");
    EXPECT_EQ(PixelsOf(*again), second.data());
    // Reads the first file again after the second save, to show that its contents were left alone.
    EXPECT_EQ(PixelsOf(*saved), first.data());
    EXPECT_TRUE(log.Contains(Log::Level::Info, "gallery: Skin7.png exists, saved as Skin7 (1).png"));

    auto third = saver.SaveImageToGallery(second, "Capes", "Skin7.png");
    ASSERT_TRUE(third.ok()) << third.error().message;
    EXPECT_EQ(third->filename(), "Skin7 (2).png");
    // Nothing else is left in the album (no temporary files).
    EXPECT_EQ(Listing(root / "Capes"), (std::vector<std::string>{"Skin7 (1).png", "Skin7 (2).png", "Skin7.png"}));
}

// The ending is compared without regard to case and keeps the spelling given. Another extension is
// not replaced, so photo.jpg becomes photo.jpg.png, and a bare "png" without a dot counts as a
// name.
TEST_F(GallerySaverTest, AppendsPngUnlessTheNameEndsInIt) {
    const Texture picture = Picture(2, 2, 1);
    const std::pair<std::string, std::string> names[] = {
        {"Skin7", "Skin7.png"},     {"Skin7.PNG", "Skin7.PNG"},
        {"cape.Png", "cape.Png"},   {"photo.jpg", "photo.jpg.png"},
        {".hidden", ".hidden.png"}, {"..x", "..x.png"},
        {"png", "png.png"},
    };
    for (const auto& [given, written] : names) {
        auto saved = saver.SaveImageToGallery(picture, "Album", given);
        ASSERT_TRUE(saved.ok()) << given << ": " << saved.error().message;
        EXPECT_EQ(*saved, root / "Album" / written);
    }
}

// Path separators of either kind, control characters, "." and ".." are refused, though a name that
// merely starts with dots, like "..x", is accepted above. The length given for the name with a
// zero byte keeps the literal from ending there.
TEST_F(GallerySaverTest, RefusesNamesThatAreNotPlain) {
    const Texture picture = Picture(2, 2, 1);
    const std::string refused[] = {"",          ".",     "..", "a/b", "/abs", "..\\x", std::string("x\0y", 3),
                                   "tab\tname", "line\n"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // The same rule holds for the file name and the album name, so each bad name is tried in
        // both places.
        EXPECT_FALSE(saver.SaveImageToGallery(picture, "Album", name).ok());
        EXPECT_FALSE(saver.SaveImageToGallery(picture, name, "Skin1").ok());
    }
    // Not even the root was created, so names are checked before any folder is made.
    EXPECT_FALSE(std::filesystem::exists(root));
}

// An empty root means there is no gallery to save to, and the error says so. With the root back,
// an empty texture is refused and leaves no file; Listing gives the same answer whether or not the
// album folder was made.
TEST_F(GallerySaverTest, FailsWithoutAGalleryRootOrPicture) {
    runtime.GetService<Platform>().SetGalleryRoot({});
    auto saved = saver.SaveImageToGallery(Picture(2, 2, 1), "Album", "Skin1");
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().message.find("gallery"), std::string::npos);

    runtime.GetService<Platform>().SetGalleryRoot(root);
    EXPECT_FALSE(saver.SaveImageToGallery(Texture(), "Album", "Skin1").ok());
    EXPECT_TRUE(Listing(root / "Album").empty());
}

// Eight threads save different pictures under one name at the same moment. Each has its own
// Runtime and saver, so finding a free name has to hold up between separate savers working in the
// same folder.
TEST_F(GallerySaverTest, ConcurrentSavesOfOneNameEachGetTheirOwnFile) {
    constexpr int kSavers = 8;
    // Sized before the threads start, and each thread writes only its own slot, so no lock is
    // needed.
    std::vector<std::optional<std::filesystem::path>> written(kSavers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kSavers; ++i) {
        threads.emplace_back([&, i] {
            Runtime own;
            own.GetService<Platform>().SetGalleryRoot(root);
            auto saved =
                own.GetService<GallerySaver>().SaveImageToGallery(Picture(4, 4, uint8_t(i * 20)), "Race", "Skin1");
            if (saved) written[i] = *saved;
        });
    }
    // The slots may be read only after every thread has finished.
    for (std::thread& thread : threads) thread.join();

    std::vector<std::string> names;
    for (int i = 0; i < kSavers; ++i) {
        ASSERT_TRUE(written[i].has_value()) << i;
        // Each file must hold its own thread's picture, which shows that no saver wrote over
        // another's file.
        EXPECT_EQ(PixelsOf(*written[i]), Picture(4, 4, uint8_t(i * 20)).data()) << *written[i];
        names.push_back(written[i]->filename().string());
    }
    std::sort(names.begin(), names.end());
    // The names returned are exactly the files present, so nothing was lost and no temporary file
    // remains.
    EXPECT_EQ(names, Listing(root / "Race"));
    // Finds neighbouring duplicates, which is enough because the names were sorted above.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), size_t(kSavers));
}

}  // namespace
}  // namespace Engine
