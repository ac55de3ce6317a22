// The skin catalogue: the first Show, paging with its wrap both ways, the page count of a long
// list, the random page's range, trimmed names, the front view of both skin formats, downloads
// that end late or fail, empty slots, and the real HTTP client against a skin service on
// 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "SkinScreensFixture.h"
#include "core/RootController.h"
#include "core/SoundController.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/services/Audio.h"
#include "engine/services/AudioClip.h"
#include "engine/services/SilentOutput.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/LoopbackHttpServer.h"
#include "support/StepUntil.h"

namespace {

using Main::View::CatalogCanvas;
using State = CatalogCanvas::SlotState;

// Requests for skins are held until a test answers or fails them by address, so each test decides
// in which order downloads end. Nothing leaves the Loading state by itself, which makes the states
// in between testable.
class CatalogTest : public ::testing::Test, protected SkinScreensFixture {
protected:
    // The catalogue text has to be in place before the scene is built, and Show then asks for the
    // first page. Tests start with those requests already recorded.
    void Open(const std::string& catalog) {
        UseCatalog(catalog);
        BuildScene();
        Call("CatalogCanvas.Show");
    }
    // The addresses asked for since the last call.
    std::vector<std::string> NewRequests() {
        // `seen` remembers how far the list was read, so a call returns the addresses added since
        // the last one, in the order asked. Some tests call it just to discard what came before.
        std::vector<std::string> all = held.Addresses();
        std::vector<std::string> fresh(all.begin() + long(seen), all.end());
        seen = all.size();
        return fresh;
    }
    std::vector<std::string> PageAddresses(int page) {
        std::vector<std::string> addresses;
        // Pages count from 1 and names from 0: page 2 covers i = 8 to 15, so p8 to p15. This fits
        // catalogues made by Names, whose entries are p0, p1 and so on.
        for (int i = 8 * page - 8; i < 8 * page; ++i) addresses.push_back(Address(std::string(1, 'p').append(std::to_string(i))));
        return addresses;
    }
    std::string SkinInfo() { return catalogue().skinInfo->text; }
    std::string PageText() { return catalogue().pageInput->text(); }

    size_t seen = 0;
};

TEST_F(CatalogTest, FirstShowOpensPageOneAndAsksForTheFirstEightNames) {
    Open(Names(24));
    EXPECT_TRUE(catalogue().gameObject().activeSelf());
    EXPECT_EQ(catalogue().page, 1);
    EXPECT_EQ(PageText(), "1");
    EXPECT_EQ(SkinInfo(), "Skin 1 - 8");
    // Compares whole lists, so the order of the requests and the absence of extra ones are checked
    // too.
    EXPECT_EQ(NewRequests(), PageAddresses(1));
    for (State state : catalogue().slotStates) EXPECT_EQ(state, State::Loading);
    for (Engine::SceneObject* mark : catalogue().loadingMarks) EXPECT_TRUE(mark->activeSelf());
}

TEST_F(CatalogTest, PagesWrapBothWaysAndEachPageAsksForItsEightNames) {
    Open(Names(24));
    NewRequests();
    struct Step {
        const char* operation;
        int page;
        const char* info;
    };
    // 24 names make three pages, so the third NextPage goes from 3 back to 1 and the PreviousPage
    // after it from 1 to 3. The steps build on one another and cannot be reordered.
    const Step steps[] = {
        {"CatalogCanvas.NextPage", 2, "Skin 9 - 16"},      {"CatalogCanvas.NextPage", 3, "Skin 17 - 24"},
        {"CatalogCanvas.NextPage", 1, "Skin 1 - 8"},       {"CatalogCanvas.PreviousPage", 3, "Skin 17 - 24"},
        {"CatalogCanvas.PreviousPage", 2, "Skin 9 - 16"},
    };
    for (const Step& step : steps) {
        Call(step.operation);
        EXPECT_EQ(catalogue().page, step.page) << step.operation;
        EXPECT_EQ(PageText(), std::to_string(step.page));
        EXPECT_EQ(SkinInfo(), step.info);
        // Pages 1, 3 and 2 come up again here after their first requests, and are asked for again
        // in full.
        EXPECT_EQ(NewRequests(), PageAddresses(step.page)) << step.operation << " to " << step.page;
    }
}

TEST_F(CatalogTest, EightHundredNamesAndAnEmptyLastLineMakeAHundredPagesAndTheEmptyOneIsNeverAskedFor) {
    Open(Names(800));
    // The text ends in a line break, so splitting it leaves an empty entry after the 800 names.
    // 801 entries still make 100 pages: the empty one must not open page 101.
    EXPECT_EQ(catalogue().skinNames.size(), 801u);
    EXPECT_EQ(catalogue().skinNames.back(), "");
    EXPECT_EQ(catalogue().totalPage(), 100);
    Call("CatalogCanvas.PreviousPage");
    EXPECT_EQ(catalogue().page, 100);
    // The last page runs from 8 * 100 - 7 = 793 to 8 * 100 = 800.
    EXPECT_EQ(SkinInfo(), "Skin 793 - 800");
    Call("CatalogCanvas.NextPage");
    EXPECT_EQ(catalogue().page, 1);
    // Many random jumps give the empty entry a chance to be asked for, if any page could reach it.
    for (int n = 0; n < 300; ++n) Call("CatalogCanvas.RandomPage");
    for (const std::string& address : held.Addresses()) EXPECT_NE(address, Address("")) << "the empty entry";
}

TEST_F(CatalogTest, RandomPageDrawsFromTheFirstToTheLastButTwo) {
    Open(Names(800));
    // A fixed seed makes the draws the same in each run, so the test cannot fail by chance now and
    // then.
    catalogue().randomSource.seed(20261226);
    std::set<int> pages;
    // 1500 draws over 98 pages are about 15 for each, enough for all of them to turn up.
    for (int n = 0; n < 1500; ++n) {
        Call("CatalogCanvas.RandomPage");
        pages.insert(catalogue().page);
        ASSERT_EQ(SkinInfo(), "Skin " + std::to_string(8 * catalogue().page - 7) + " - " +
                                  std::to_string(8 * catalogue().page));
    }
    EXPECT_EQ(*pages.begin(), 1);
    EXPECT_EQ(*pages.rbegin(), 98);
    // With 1 as the smallest and 98 as the largest, 98 different pages leave no gap between them.
    EXPECT_EQ(pages.size(), 98u) << "every page from 1 to 98 comes up";
}

TEST_F(CatalogTest, NamesAreAskedForAndKeptWithoutTrailingBlanksOrCarriageReturns) {
    // The four written names and p0 to p3 fill exactly one page. Line ends with and without a
    // carriage return are mixed on purpose.
    Open("Alex  \nSteve\r\nBob\t \r\nAnn Lee \n" + Names(4));
    std::vector<std::string> asked = NewRequests();
    ASSERT_EQ(asked.size(), 8u);
    EXPECT_EQ(asked[0], Address("Alex"));
    EXPECT_EQ(asked[1], Address("Steve"));
    EXPECT_EQ(asked[2], Address("Bob"));
    EXPECT_EQ(asked[3], Address("Ann%20Lee")) << "the name is one path piece of the service";
    held.Answer(Address("Steve"), PlainSkin(Engine::Color::White()));
    Step();
    // Names kept for a slot have to be trimmed as well as the address, or the label would carry
    // the carriage return.
    EXPECT_EQ(catalogue().namesArray[1], "Steve");
    EXPECT_EQ(catalogue().nameLabels[1]->text, "Steve");

    // Trimming works on the end alone: leading and inner blanks stay, and a name of nothing but
    // blanks becomes empty.
    const std::pair<const char*, const char*> trims[] = {
        {"a \t\r\n\v\f", "a"}, {"  lead", "  lead"}, {"in side ", "in side"}, {" \r", ""}, {"", ""}};
    for (auto [raw, trimmed] : trims) EXPECT_EQ(CatalogCanvas::TrimmedName(raw), trimmed) << "[" << raw << "]";
}

// Each skin pixel carries its own coordinates, so every picture pixel tells where it came from.
std::shared_ptr<Engine::Texture> CoordinateSkin(int height) {
    auto skin = std::make_shared<Engine::Texture>(64, height);
    for (int y = 0; y < height; ++y) {
        // Neither channel wraps up to a size of 64, since 63 * 4 = 252 still fits a byte.
        for (int x = 0; x < 64; ++x) skin->SetPixel32(x, y, {uint8_t(x * 4), uint8_t(y * 4), 99, 255});
    }
    return skin;
}

TEST(CatalogFrontView, EveryPixelComesFromItsFaceOrIsTransparent) {
    struct Area {
        // One area of the picture and the skin column and row it is taken from. Measuring the row
        // from the top lets one table serve both formats: 16 from the top is row 48 in a skin 64
        // high and row 16 in one 32 high.
        int x, y, w, h, sx, syFromTop;  // skin row origin is height - syFromTop
    };
    // Each skin pixel becomes a 10x10 block, so an 80x120 area shows 8x12 skin pixels. The two
    // outer areas beside the body share column 44 and the two lowest share column 4, in the 64x64
    // format too.
    const Area areas[] = {{40, 240, 80, 80, 8, 16},  {40, 120, 80, 120, 20, 32}, {120, 120, 40, 120, 44, 32},
                          {0, 120, 40, 120, 44, 32}, {80, 0, 40, 120, 4, 32},    {40, 0, 40, 120, 4, 32}};
    for (int height : {64, 32}) {
        SCOPED_TRACE("a 64x" + std::to_string(height) + " skin");
        auto view = CatalogCanvas::formattedSkin(*CoordinateSkin(height));
        ASSERT_EQ(view->width(), 160);
        ASSERT_EQ(view->height(), 320);
        int wrong = 0;
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 160; ++x) {
                // Stays fully transparent for points outside the areas, such as the corners beside
                // the head.
                Engine::Color32 expected{0, 0, 0, 0};
                for (const Area& a : areas) {
                    if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) {
                        // Picture point (60, 245) of a 64x32 skin lies in the head: sx = 8 + 20 /
                        // 10 = 10 and sy = 32 - 16 + 5 / 10 = 16, with integer division dropping
                        // the rest.
                        int sx = a.sx + (x - a.x) / 10, sy = height - a.syFromTop + (y - a.y) / 10;
                        expected = {uint8_t(sx * 4), uint8_t(sy * 4), 99, 255};
                    }
                }
                // The count rises on mismatches alone, and the first four are reported; the others
                // are only counted, so a shifted area does not flood the output.
                if (view->GetPixel32(x, y) != expected && ++wrong < 5) ADD_FAILURE() << "picture pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0);
        // The head's face: skin rows 48..55 of a 64x64 skin, 16..23 of a 64x32 one.
        EXPECT_EQ(view->GetPixel32(40, 240).g, uint8_t((height - 16) * 4));
        // The far corner of the head: (319 - 240) / 10 = 7 rows above its lowest one, so row 55 in
        // a skin 64 high, nine below the top.
        EXPECT_EQ(view->GetPixel32(119, 319).g, uint8_t((height - 9) * 4));
    }
    EXPECT_EQ(CatalogCanvas::formattedSkin(*CoordinateSkin(32))->GetPixel32(60, 245).g, 16 * 4) << "the head's bottom row is skin row 16";
}

TEST_F(CatalogTest, ADownloadThatEndsAfterThePageChangedStillWritesItsOwnSlot) {
    Open(Names(24));
    Call("CatalogCanvas.NextPage");
    auto early = PlainSkin(Engine::Color(1, 0, 0, 1));
    auto current = PlainSkin(Engine::Color(0, 0, 1, 1));

    // Page 1's entry 3 ends first while page 2's entry 11 is still on its way: it writes slot 3,
    // which keeps waiting for the page's own download.
    held.Answer(Address("p3"), early);
    Step();
    EXPECT_EQ(catalogue().namesArray[3], "p3");
    // Compares pointers, so the slot must hold the very texture that was answered.
    EXPECT_EQ(catalogue().skinsArray[3], early);
    EXPECT_EQ(catalogue().slotStates[3], State::Loading);
    held.Answer(Address("p11"), current);
    Step();
    EXPECT_EQ(catalogue().namesArray[3], "p11");
    EXPECT_EQ(catalogue().slotStates[3], State::Loaded);

    // Page 2's entry 8 ends first, then page 1's entry 0: the late one writes slot 0 all the same.
    held.Answer(Address("p8"), current);
    Step();
    held.Answer(Address("p0"), early);
    Step();
    EXPECT_EQ(catalogue().namesArray[0], "p0");
    EXPECT_EQ(catalogue().skinsArray[0], early);
    EXPECT_EQ(catalogue().slotStates[0], State::Loaded);
    // The remaining slots had no answer, so nothing may have been written to a neighbour of slots
    // 0 and 3.
    for (int n : {1, 2, 4, 5, 6, 7}) EXPECT_EQ(catalogue().skinsArray[size_t(n)], nullptr) << "slot " << n;
}

TEST_F(CatalogTest, AFailedDownloadLeavesItsSlotAsItWasAndMarksIt) {
    Open(Names(24));
    auto skin = PlainSkin(Engine::Color(0, 1, 0, 1));
    held.Answer(Address("p0"), skin);
    Step();
    Engine::Image* image = catalogue().images[0];
    // Keeps the texture on show so that it can be compared after the failure.
    const auto shown = image->sprite.texture;
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(catalogue().failedMarks[0]->activeSelf());

    Call("CatalogCanvas.NextPage");
    // p8 is the first entry of page 2 and so belongs to slot 0, which still shows p0 from page 1.
    held.Fail(Address("p8"));
    Step();
    EXPECT_EQ(catalogue().skinsArray[0], skin);
    EXPECT_EQ(catalogue().namesArray[0], "p0");
    EXPECT_EQ(image->sprite.texture, shown);
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_EQ(catalogue().slotStates[0], State::Failed);
    EXPECT_TRUE(catalogue().failedMarks[0]->activeSelf());
    // The failure text names p8 while the slot's own name is still p0, the skin it goes on
    // showing.
    EXPECT_EQ(catalogue().failedTexts[0]->text, "p8\nnot found") << "whose skin did not come";
    EXPECT_FALSE(catalogue().loadingMarks[0]->activeSelf());
    // A late failure of an earlier page's download changes nothing.
    held.Fail(Address("p1"));
    Step();
    EXPECT_EQ(catalogue().slotStates[1], State::Loading);
}

TEST_F(CatalogTest, AnEmptySlotIgnoresATapAndAFilledOneAppliesItsSkinAndCloses) {
    Open(Names(24));
    auto clip = std::make_shared<Engine::AudioClip>("click", std::vector<int16_t>(64, 0));
    // Gives the click something to play, so that a click can be counted in the output.
    parts().controller->sound->clickSound = clip;
    // Casting to a reference throws if the runtime uses another kind of output, so the test cannot
    // go on with a wrong one.
    auto& output = dynamic_cast<Engine::SilentOutput&>(runtime.GetService<Engine::Audio>().output());
    std::vector<std::shared_ptr<Engine::Texture>> applied;
    // Replaces the real hand-over with a recorder, which shows exactly which skins were applied
    // and how often.
    catalogue().skins.LoadSkin = [&](const std::shared_ptr<Engine::Texture>& skin) { applied.push_back(skin); };
    const size_t clicks = output.plays().size();

    // Slot 2 is still loading here and has no skin; the tap must not apply, close or make a sound.
    Call("CatalogCanvas.ApplySkin", 2);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(catalogue().gameObject().activeSelf());
    EXPECT_EQ(output.plays().size(), clicks) << "no click for an empty slot";

    auto skin = PlainSkin(Engine::Color(1, 1, 0, 1), 32);
    held.Answer(Address("p2"), skin);
    Step();
    Call("CatalogCanvas.ApplySkin", 2);
    ASSERT_EQ(applied.size(), 1u);
    // The downloaded texture itself is handed on, not the front view made for display.
    EXPECT_EQ(applied[0], skin);
    EXPECT_FALSE(catalogue().gameObject().activeSelf());
    EXPECT_EQ(output.plays().size(), clicks + 1);
}

TEST_F(CatalogTest, ShowingAgainKeepsThePageAndReloadsItsSlotsFromEmpty) {
    Open(Names(24));
    // Two pages on from page 1 is page 3, whose slot 0 belongs to p16.
    Call("CatalogCanvas.NextPage");
    Call("CatalogCanvas.NextPage");
    held.Answer(Address("p16"), PlainSkin(Engine::Color::White()));
    Step();
    Call("CatalogCanvas.ButtonCancelClicked");
    EXPECT_FALSE(catalogue().gameObject().activeSelf());
    EXPECT_EQ(catalogue().slotStates[0], State::Loaded);
    EXPECT_EQ(catalogue().slotStates[1], State::Empty) << "a hidden catalogue's downloads have stopped";
    // Drops the requests made so far, so the last check sees those of the second Show alone.
    NewRequests();
    Call("CatalogCanvas.Show");
    EXPECT_EQ(catalogue().page, 3);
    EXPECT_EQ(catalogue().skinsArray[0], nullptr);
    EXPECT_EQ(catalogue().namesArray[0], "");
    EXPECT_EQ(catalogue().images[0]->sprite.texture, nullptr);
    // p16 is asked for again although it had loaded before the catalogue was closed.
    EXPECT_EQ(NewRequests(), PageAddresses(3));
}

TEST_F(CatalogTest, AListShorterThanAPageFillsWhatItHasAndPagingStaysOnPageOne) {
    Open("solo\nduo");
    EXPECT_EQ(catalogue().totalPage(), 1);
    // Two names lead to two requests; the six slots left over ask for nothing.
    EXPECT_EQ(NewRequests(), (std::vector<std::string>{Address("solo"), Address("duo")}));
    // With a single page both wraps lead back to page 1. The random range, which leaves out the
    // last two pages, must not fall below 1 either.
    for (const char* operation : {"CatalogCanvas.NextPage", "CatalogCanvas.PreviousPage", "CatalogCanvas.RandomPage"}) {
        Call(operation);
        EXPECT_EQ(catalogue().page, 1) << operation;
    }
}

// The real HTTP client against a skin service on the loopback: found, not found (404), a picture
// that is not one, and the whole page when the service cannot be reached.
class CatalogOverHttpTest : public ::testing::Test, protected SkinScreensFixture {
protected:
    // Only Loading counts as unsettled. Empty slots pass as well, so this tells something only
    // after Show has begun the downloads.
    bool Settled() {
        return std::none_of(catalogue().slotStates.begin(), catalogue().slotStates.end(),
                            [](State s) { return s == State::Loading; });
    }
    bool RunUntilSettled() {
        // Steps the runtime against the real clock, because real sockets do not follow simulated
        // time. False after 20 seconds means that a slot is still loading.
        return StepUntilReal(runtime, kFrame, [this] { return Settled(); }, std::chrono::seconds(20));
    }
};

std::string SkinPng(Engine::Color32 color, int height) {
    Engine::DecodedImage image;
    image.width = 64;
    image.height = height;
    // One colour throughout, so neither the row order nor the pixel chosen for a check matters.
    for (int n = 0; n < 64 * height; ++n) image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
    auto bytes = Engine::EncodePng(image);
    EXPECT_TRUE(bytes.ok());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST_F(CatalogOverHttpTest, TheServiceOnTheLoopbackFillsThePageAndMarksWhatItLacks) {
    LoopbackHttpServer service;
    service.Route("/skin/Alex.png", 200, SkinPng({200, 30, 30, 255}, 64), "image/png");
    service.Route("/skin/Ann%20Lee.png", 200, SkinPng({30, 200, 30, 255}, 32), "image/png", 80);
    // Answers with status 200 and a picture's content type, so the failure can come only from
    // decoding the body.
    service.Route("/skin/Broken.png", 200, "not a picture", "image/png");
    // Eight names fill the page. Nobody and p4 to p7 have no route, which gives the not-found
    // cases.
    UseCatalog("Alex\r\nAnn Lee\nNobody\nBroken\np4\np5\np6\np7\n");
    BuildScene(service.Url("/skin/"), false);
    Call("CatalogCanvas.Show");
    ASSERT_TRUE(RunUntilSettled());
    const auto& c = catalogue();
    EXPECT_EQ(c.slotStates[0], State::Loaded);
    EXPECT_EQ(c.namesArray[0], "Alex");
    EXPECT_EQ(c.skinsArray[0]->GetPixel32(10, 10), (Engine::Color32{200, 30, 30, 255}));
    EXPECT_EQ(c.slotStates[1], State::Loaded);
    EXPECT_EQ(c.namesArray[1], "Ann Lee");
    EXPECT_EQ(c.skinsArray[1]->height(), 32);
    // Point (80, 280) lies in the head area of the front view, so the second skin was drawn from
    // its 32-row format as well.
    EXPECT_EQ(c.images[1]->sprite.texture->GetPixel32(80, 280), (Engine::Color32{30, 200, 30, 255}));
    for (int n : {2, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(c.slotStates[size_t(n)], State::Failed) << "slot " << n;
        EXPECT_EQ(c.skinsArray[size_t(n)], nullptr);
    }
    // A missing skin is asked for once and not tried again.
    EXPECT_EQ(service.Hits("/skin/Nobody.png"), 1);
}

TEST_F(CatalogOverHttpTest, WithTheServiceUnreachableEverySlotEndsMarkedAndNothingHangs) {
    RefusingPort offline;
    // A full first page, so each of the eight slots has a download that must fail.
    UseCatalog(Names(16));
    BuildScene(offline.Url("/skin/"), false);
    Call("CatalogCanvas.Show");
    ASSERT_TRUE(RunUntilSettled());
    for (State state : catalogue().slotStates) EXPECT_EQ(state, State::Failed);
    // A failed slot without a skin behaves like an empty one: the tap is ignored and the catalogue
    // stays open.
    Call("CatalogCanvas.ApplySkin", 0);
    EXPECT_TRUE(catalogue().gameObject().activeSelf()) << "nothing to apply";
}

}  // namespace

namespace {

TEST_F(CatalogTest, APageTypedIntoThePageFieldIsShownWhenTheCatalogueHasIt) {
    Open(Names(24));
    NewRequests();
    Engine::InputField& field = *catalogue().pageInput;
    struct Case {
        const char* typed;
        int page;
    };
    // The order matters, because a rejected entry has to leave the page of the case before it.
    // With three pages, 9 is too high, 0 too low and x no number, so the page stays 3 until 2 is
    // typed.
    const Case cases[] = {{"3", 3}, {"9", 3}, {"x", 3}, {"0", 3}, {"2", 2}};
    for (const Case& c : cases) {
        field.ActivateInputField();
        // The field holds the current page, so it is emptied first; otherwise the typed text would
        // be added to the old number.
        field.SetText("");
        input.Type(c.typed);
        Step();
        // The key goes down and up with a step after each, so that both changes are seen and the
        // next case starts with Return released.
        input.KeyDown(Engine::KeyCode::Return);
        Step();
        input.KeyUp(Engine::KeyCode::Return);
        Step();
        EXPECT_EQ(catalogue().page, c.page) << c.typed;
        EXPECT_EQ(field.text(), std::to_string(c.page)) << "the field shows the page again";
    }
    std::vector<std::string> asked = NewRequests();
    // Only the two accepted entries ask for skins; a rejected one must not load the current page
    // again.
    std::vector<std::string> expected = PageAddresses(3);
    for (const std::string& a : PageAddresses(2)) expected.push_back(a);
    EXPECT_EQ(asked, expected);
}

}  // namespace
