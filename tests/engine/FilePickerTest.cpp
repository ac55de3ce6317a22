/*
 * Checks the life of a pick: a request opens it, one answer (a path or a cancel) ends it, and the
 * request's callback hears the result. The tests compare a log written by the callbacks, which
 * shows both what was reported and in what order. The harder cases have a callback look at the
 * picker, or request another pick, while its own is ending.
 */
#include "engine/platform/FilePicker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

using Answer = std::optional<std::filesystem::path>;

struct FilePickerTest : ::testing::Test {
    Runtime runtime;
    // Comes after runtime because members are initialised in the order they are declared.
    FilePicker& picker = runtime.GetService<FilePicker>();
    std::vector<std::string> log;  // "<pick>: <path or cancel>"

    FilePicker::Done Record(std::string pick) {
        // The pick's name is captured by copy, since the callback runs after Record has returned.
        return [this, pick](Answer path) { log.push_back(pick + ": " + (path ? path->string() : "cancel")); };
    }
};

TEST_F(FilePickerTest, AnswerEndsThePickWithAPathOrACancel) {
    for (const Answer& answer : {Answer("/data/skin.png"), Answer()}) {
        log.clear();
        picker.Request("Open skin", "image/png", Record("skin"));
        EXPECT_TRUE(picker.pending());
        EXPECT_EQ(picker.title(), "Open skin");
        EXPECT_EQ(picker.mimeType(), "image/png");
        EXPECT_TRUE(picker.Answer(answer));
        EXPECT_FALSE(picker.pending());
        EXPECT_EQ(picker.title(), "");
        EXPECT_EQ(log, (std::vector<std::string>{"skin: " + (answer ? answer->string() : "cancel")}));
        // The callback is used up by now: a late answer is refused and adds nothing to the log.
        EXPECT_FALSE(picker.Answer("/data/other.png"));
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_F(FilePickerTest, ANewRequestCancelsTheOpenPickFirst) {
    picker.Request("Open skin", "image/png", [this](Answer path) {
        // The old pick is closed before its callback runs, although the next one is about to open.
        EXPECT_FALSE(picker.pending());
        log.push_back(std::string("skin: ") + (path ? path->string() : "cancel"));
    });
    const uint64_t first = picker.serial();
    picker.Request("Open cape", "image/png", Record("cape"));
    EXPECT_EQ(picker.serial(), first + 1) << "a new pick, even while one is open";
    EXPECT_EQ(log, (std::vector<std::string>{"skin: cancel"}));
    EXPECT_EQ(picker.title(), "Open cape");
    EXPECT_TRUE(picker.Answer("/data/cape.png"));
    EXPECT_EQ(log, (std::vector<std::string>{"skin: cancel", "cape: /data/cape.png"}));
}

TEST_F(FilePickerTest, ACallbackMayOpenTheNextPick) {
    picker.Request("Open skin", "image/png", [this](Answer path) {
        log.push_back(std::string("skin: ") + (path ? path->string() : "cancel"));
        // This works because the skin pick is cleared before its callback is called; clearing it
        // afterwards would wipe out the cape pick.
        picker.Request("Open cape", "image/png", Record("cape"));
    });
    EXPECT_TRUE(picker.Answer("/data/skin.png"));
    EXPECT_TRUE(picker.pending());
    EXPECT_EQ(picker.title(), "Open cape");

    // Cancelled by a newer request, the cape callback's own pick gives way to that request too.
    picker.Answer(std::nullopt);
    log.clear();
    // Import cancels the skin pick, whose callback opens Retry; Retry is cancelled in turn, and
    // Import is the one left open.
    picker.Request("Open skin", "image/png", [this](Answer) { picker.Request("Retry", "", Record("retry")); });
    picker.Request("Import", "image/jpeg", Record("import"));
    EXPECT_EQ(log, (std::vector<std::string>{"retry: cancel"}));
    EXPECT_EQ(picker.title(), "Import");
    EXPECT_EQ(picker.mimeType(), "image/jpeg");
}

}  // namespace
}  // namespace Engine
