// The demo scene's behaviour without a window: the button recolours the board with a click sound.

#include <gtest/gtest.h>

#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Audio.h"
#include "engine/platform/SilentOutput.h"
#include "engine/ui/Button.h"
#include "scenes/DemoBoard.h"
#include "scenes/DemoScene.h"

// Builds the demo scene with no window, clicks its button once through the Button component and
// compares tile colours read before and after the click. The silent output keeps a record of
// plays, so the sound is checked by its count and clip name.
TEST(DemoScene, ButtonRecoloursTheBoardWithAClick) {
    Engine::Runtime runtime;
    Demo::Options options;
    options.clickSound = std::make_shared<Engine::AudioClip>("click", std::vector<int16_t>(200, 0));
    {
        Engine::Runtime::Batch batch(runtime);
        Demo::Build(runtime, options);
    }
    runtime.Step(1.0f / 60);
    auto* board = runtime.FindObjectOfType<DemoBoard>();
    ASSERT_NE(board, nullptr);
    Engine::Color before = board->TileColor(3, 1);
    // Saved before the click, because the colour tile (4, 1) had is the one tile (3, 1) must take.
    Engine::Color rightNeighbourBefore = board->TileColor(4, 1);

    runtime.Find("DemoButton")->GetComponent<Engine::Button>()->Click();
    // Both tiles have the index sum 4: 3 + 1 and 2 + 2.
    EXPECT_TRUE(board->TileColor(3, 1) == board->TileColor(2, 2)) << "tiles on one diagonal share a colour";
    EXPECT_TRUE(board->TileColor(3, 1) == rightNeighbourBefore) << "every tile moves one palette step";
    EXPECT_FALSE(board->TileColor(3, 1) == before);

    auto& output = dynamic_cast<Engine::SilentOutput&>(runtime.GetService<Engine::Audio>().output());
    ASSERT_EQ(output.playCount(), 1u);
    EXPECT_EQ(output.plays().front().clipName, "click");
    EXPECT_TRUE(runtime.GetService<Engine::OperationRegistry>().Has("DemoBoard.Recolor"));
}
