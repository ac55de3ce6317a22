// The rating prompt on every third editor start until the user agrees, the star pop-up's choices,
// and the in-app review that is asked for until one flow has completed.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "DialogsFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/ReviewService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/RatingController.h"
#include "screens/Review.h"
#include "support/TempFolder.h"

namespace {

using Main::Controller::RatingController;

// False covers three cases: no controller in the runtime, a controller without a canvas, or a
// hidden canvas. A false result alone therefore does not prove that the prompt was built.
bool PromptShown(Engine::Runtime& runtime) {
    RatingController* rating = RatingController::instance(runtime);
    return rating && rating->rateCanvas && Visible(&rating->rateCanvas->gameObject());
}

// The count and the answer live in the settings file, not in the editor. Start 3 declines and
// start 6 agrees, so start 9 is the one that proves the agreement lasts: 9 is again a multiple of
// three and yet nothing may show.
TEST(RatingPrompt, EveryThirdStartAsksUntilTheUserAgreesAndThenNeverAgain) {
    // Each start is a new editor over the same settings file.
    TempFolder folder;
    const auto settings = folder.Path() / "settings.db";
    for (int start = 1; start <= 9; ++start) {
        EditorWithSdk app;
        app.editor.store = Engine::SettingsStore::Open(settings);
        app.Build();
        // The start is already counted and stored when Build returns, so the first pass reads 1,
        // not 0.
        EXPECT_EQ(app.editor.store.GetInt("TimePlay", 0), start);
        // True for starts 3 and 6 only. Start 9 passes the modulo but fails the first condition,
        // because the user agreed at start 6.
        bool asks = start <= 6 && start % 3 == 0;
        ASSERT_EQ(PromptShown(app.editor.runtime), asks) << "start " << start;
        if (start == 6) {
            Engine::Button* rateNow = ButtonNamed(app.parts().ratingController->rateCanvas->gameObject(), "RateNow");
            ASSERT_NE(rateNow, nullptr);
            rateNow->Click();
            EXPECT_FALSE(PromptShown(app.editor.runtime));
            EXPECT_TRUE(Visible(app.starPopUp)) << "agreeing opens the star pop-up";
            EXPECT_EQ(app.editor.store.GetInt("Rate", 0), 1);
        }
        if (start == 3) {
            Engine::Button* later = ButtonNamed(app.parts().ratingController->rateCanvas->gameObject(), "Later");
            ASSERT_NE(later, nullptr);
            later->Click();
            EXPECT_FALSE(PromptShown(app.editor.runtime));
            EXPECT_EQ(app.editor.store.GetInt("Rate", 0), 0) << "declining asks again later";
        }
    }
}

TEST(RatingPrompt, TheStartCountStopsAtTheLargestIntInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Settings hold 64-bit numbers while the count is an int, so a stored value is first brought
    // into int range and then raised by one, stopping at the maximum. The last row shows both
    // steps: minus 2^40 becomes -2147483648, and one more start makes it -2147483647.
    const struct {
        std::int64_t stored;
        std::int64_t after;
    } cases[] = {
        {kMax, kMax},
        {kMax - 1, kMax},
        {std::int64_t{1} << 40, kMax},  // past int: counts as the largest int
        {-(std::int64_t{1} << 40), std::int64_t{std::numeric_limits<int>::min()} + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EditorWithSdk app;
        // The value has to be stored before Build, since the start is counted while the editor is
        // built.
        ASSERT_TRUE(app.editor.store.SetInt("TimePlay", c.stored).ok());
        app.Build();
        EXPECT_EQ(app.editor.store.GetInt("TimePlay", 0), c.after);
    }
}

TEST(RatingPrompt, TheFirstControllerStaysTheSingleInstance) {
    EditorFixture editor;
    editor.Build();
    RatingController* first = RatingController::instance(editor.runtime);
    ASSERT_EQ(first, editor.parts().ratingController);
    {
        // The braces end the batch before the frame below runs, so the second controller's
        // creation is complete when the instance is looked up again.
        Engine::Runtime::Batch batch(editor.runtime);
        editor.runtime.CreateObject("Second").AddComponent<RatingController>();
    }
    editor.Step();
    EXPECT_EQ(RatingController::instance(editor.runtime), first);
}

// --- the star pop-up ---

struct StarCase {
    // Counted from zero, so 3 means four stars. The value -1 stands for submitting without a star.
    int index;
    bool toStore;  // four or five stars: the store at once
    // Read only for choices that stay out of the store; the store rows leave it empty because the
    // test returns before the log check.
    const char* logLine;
};

// SetUp leaves each test with a built editor and the pop-up already open. The tests without a
// parameter share this fixture too, but GetParam may be called only from TEST_P bodies.
class StarPopUp : public ::testing::TestWithParam<StarCase> {
protected:
    void SetUp() override {
        app.Build();
        // The store address is made from this id, so it must be set before a star is tapped.
        app.sdk->crossPromoAssetsRoot.BundleId = "com.quillet.dorvane";
        app.sdk->Rate();
        ASSERT_TRUE(Visible(app.starPopUp));
    }
    Engine::Browser& browser() { return app.editor.runtime.GetService<Engine::Browser>(); }
    // Compares textures only, so a star counts as filled whatever the other properties of its
    // sprite are.
    bool Filled(int n) { return app.stars().StarImages.at(n)->sprite.texture == app.stars().FilledStarSprite.texture; }

    EditorWithSdk app;
};

// Each choice runs through the same opening checks and then splits: the store choices close the
// pop-up at once and end the test early, while the others stay on the thanks text for a second and
// are then reopened to check the reset.
TEST_P(StarPopUp, TappedStarsFillUpToTheTapAndTheChoiceLeadsToTheStoreOrToThanks) {
    const StarCase& c = GetParam();
    Engine::Log::Capture log;
    Engine::Runtime& runtime = app.editor.runtime;
    RatingManager& stars = app.stars();
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(Filled(n)) << "opens blank";
    EXPECT_TRUE(Visible(stars.TapToRate));
    EXPECT_FALSE(Visible(stars.Thanks));

    // The buttons are named from one, so index 3 clicks "Star4". Index -1 has no button and goes
    // through the named operation instead.
    if (c.index >= 0) {
        Engine::Button* star = ButtonNamed(*app.starPopUp, "Star" + std::to_string(c.index + 1));
        ASSERT_NE(star, nullptr);
        star->Click();
    } else {
        app.editor.Call("RatingManager.SelectStar", c.index);
    }
    EXPECT_EQ(stars.lastSelectedStar, c.index);
    // Index 2 must fill stars 0, 1 and 2 and leave 3 and 4 blank; index -1 fills none.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Filled(n), n <= c.index) << "star " << n;
    EXPECT_FALSE(Visible(stars.TapToRate));
    EXPECT_TRUE(Visible(stars.Thanks));
    if (c.toStore) {
        EXPECT_FALSE(Visible(app.starPopUp)) << "closed at once";
        ASSERT_EQ(browser().opened().size(), 1u);
        EXPECT_EQ(browser().opened()[0], "https://play.google.com/store/apps/details?id=com.quillet.dorvane");
        return;
    }
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, c.logLine));
    // Exact steps: the pop-up closes in the first frame a second after the tap.
    runtime.Step(0.9375f);
    // 0.9375 and 0.0625 are exact binary fractions that add up to exactly 1, so no rounding can
    // move the closing into an earlier or later frame.
    EXPECT_TRUE(Visible(app.starPopUp));
    runtime.Step(0.0625f);
    EXPECT_FALSE(Visible(app.starPopUp));
    EXPECT_TRUE(browser().opened().empty());
    // FindService reports a service only if something has already asked for it. GetService would
    // create one here and defeat the check.
    EXPECT_EQ(runtime.FindService<Engine::ReviewService>(), nullptr) << "no review asked for";

    app.sdk->Rate();
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(Filled(n)) << "reopened blank";
    // Reopening has to reset the recorded choice as well as the pictures, or the previous tap
    // would still count as the current choice.
    EXPECT_EQ(stars.lastSelectedStar, stars.startReview);
}

// The border lies between index 2 and index 3. The number in the logged line fits the zero-based
// index: three stars is index 2, which is still less than 3.
INSTANTIATE_TEST_SUITE_P(Choices, StarPopUp,
                         ::testing::Values(StarCase{-1, false, "please give rate"},
                                           StarCase{0, false, "rate is less than 3"},
                                           StarCase{2, false, "rate is less than 3"}, StarCase{3, true, ""},
                                           StarCase{4, true, ""}));

TEST_F(StarPopUp, WithTheDirectReviewDoneAlreadyAFiveStarTapClosesThePopUpAndOpensNothing) {
    ASSERT_TRUE(app.editor.store.SetInt("EarlyReviewPopup", 1).ok());
    // The switch is set after the pop-up has opened, which works because it is consulted when a
    // star is chosen.
    app.sdk->crossPromoAssetsRoot.display_direct_review = 1;
    app.editor.Call("RatingManager.SelectStar", 4);
    EXPECT_FALSE(Visible(app.starPopUp));
    app.editor.RunFor(1.0f);
    EXPECT_TRUE(browser().opened().empty());
    // The stored flag of 1 ends the matter before the platform's review service is even created,
    // and the store page is not used as a substitute.
    EXPECT_EQ(app.editor.runtime.FindService<Engine::ReviewService>(), nullptr);
    EXPECT_EQ(app.editor.store.GetInt("EarlyReviewPopup", 0), 1);
}

TEST_F(StarPopUp, UnderDirectReviewAFourStarTapAsksForTheInAppReview) {
    app.sdk->crossPromoAssetsRoot.display_direct_review = 1;
    app.editor.Call("RatingManager.SelectStar", 3);
    EXPECT_FALSE(Visible(app.starPopUp));
    // The review flow takes frames to finish, so its result can be checked only after some time
    // has run.
    app.editor.RunFor(1.0f);
    EXPECT_TRUE(browser().opened().empty()) << "the review replaces the store page";
    EXPECT_EQ(app.editor.runtime.GetService<Engine::ReviewService>().flowsCompleted(), 1);
    EXPECT_EQ(app.editor.store.GetInt("EarlyReviewPopup", 0), 1);
}

// --- the in-app review ---

struct ReviewCase {
    const char* name;
    int earlyReviewPopup;
    // A code of 0 lets that step succeed; another value makes it fail with that code, which must
    // then turn up in the log.
    int requestErrorCode;
    int launchErrorCode;
    int flagAfter;
    int flowsCompleted;
    const char* loggedCode;  // empty: no error logged
};

// Each row runs one request in a fresh editor, then looks at the stored flag, the completed flows
// and the log. The two failing rows go on to a second request that succeeds, showing that a
// failure does not block later tries.
TEST(InAppReview, AskedUntilOneFlowCompletesAndAFailedCallIsLoggedAndLeavesTheFlagAlone) {
    const ReviewCase cases[] = {
        {"success", 0, 0, 0, 1, 1, ""},
        {"request fails", 0, 4517, 0, 0, 0, "4517"},
        {"launch fails", 0, 0, 4523, 0, 0, "4523"},
        {"done before", 1, 0, 0, 1, 0, ""},
    };
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture editor;
        ASSERT_TRUE(editor.store.SetInt("EarlyReviewPopup", c.earlyReviewPopup).ok());
        editor.Build();
        // Fetching the service creates it, so the "done before" row must not touch it here;
        // otherwise the null check further down would fail.
        if (c.earlyReviewPopup == 0) {
            auto& service = editor.runtime.GetService<Engine::ReviewService>();
            service.requestErrorCode = c.requestErrorCode;
            service.launchErrorCode = c.launchErrorCode;
        }
        Engine::Log::Capture log;
        Review* review = Review::Instance(editor.runtime);
        ASSERT_EQ(review, editor.parts().review);
        review->Rate();
        editor.RunFor(1.0f);
        EXPECT_EQ(editor.store.GetInt("EarlyReviewPopup", 0), c.flagAfter);
        EXPECT_FALSE(review->_playReviewInfo.has_value()) << "the ticket is dropped after the flow";
        auto* service = editor.runtime.FindService<Engine::ReviewService>();
        ASSERT_EQ(service != nullptr, c.earlyReviewPopup == 0) << "a finished review asks nothing of the platform";
        if (!service) continue;
        EXPECT_EQ(service->flowsCompleted(), c.flowsCompleted);
        if (*c.loggedCode) {
            EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, c.loggedCode)) << log.Text();
        }
        if (c.flagAfter == 0) {
            // The flag stayed 0, so the next request tries again.
            service->requestErrorCode = 0;
            // Both codes are cleared because either may be the one this row set. The second
            // request can then complete and raise the flag to 1.
            service->launchErrorCode = 0;
            review->Rate();
            editor.RunFor(1.0f);
            EXPECT_EQ(editor.store.GetInt("EarlyReviewPopup", 0), 1);
        }
    }
}

}  // namespace
