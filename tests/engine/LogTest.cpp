/*
 * Captures log lines to check formatting, levels, the global on/off switch and choosing the level
 * by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace Engine;

TEST(Log, CaptureSeesLevelsAndTheSwitchSilencesEverything) {
    Log::Capture capture;
    Log::Info("currentCapInt : {}", 11);
    Log::Error("Not supported yet");
    EXPECT_TRUE(capture.Contains(Log::Level::Info, "currentCapInt : 11"));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "Not supported yet"));
    EXPECT_FALSE(capture.Contains(Log::Level::Info, "Not supported yet"));

    capture.Clear();
    Log::SetEnabled(false);
    Log::Error("dropped");
    Log::SetEnabled(true);
    Log::Info("kept");
    // Only "kept" remains: the line logged while disabled is lost, not queued for later.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "kept");
}

TEST(Log, LevelByName) {
    Log::Capture capture;
    EXPECT_TRUE(Log::SetLevelByName("error"));
    Log::Info("quiet");
    Log::Error("loud");
    // The level is set by a static call, so it must not be left at "error" for later tests.
    EXPECT_TRUE(Log::SetLevelByName("info"));
    EXPECT_FALSE(Log::SetLevelByName("chatty"));
    EXPECT_FALSE(capture.Contains("quiet"));
    EXPECT_TRUE(capture.Contains("loud"));
}
