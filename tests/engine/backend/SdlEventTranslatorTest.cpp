/*
 * Feeds hand-made SDL events to SdlEventTranslator and checks the input events that come out. The
 * translator remembers held buttons and keys between calls, so the order of events within a test
 * matters: a release counts only after its press. Close requests, resizes and dropped files
 * produce no input event and are read from the translator instead. The last test covers
 * HoldBackQuickReleases, which splits the events of a frame into those for now and those for the
 * next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/backend/SdlEventTranslator.h"

namespace Engine {
namespace {

using Kind = InputEvent::Kind;

// Serves presses and releases alike, as type decides which it is. The coordinates are window units
// from the top left, the way SDL reports them.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The scancode is left unknown, so the translator has to find the key by its keycode alone.
SDL_Event Key(Uint32 type, SDL_Keycode keycode, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = keycode;
    event.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// SDL sends window events under one type and puts what happened into a field of its own.
SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

struct SdlEvents : ::testing::Test {
    SdlEventTranslator translator;
    std::vector<InputEvent> out;

    // Empties the shared vector first, so the result holds what this one event produced. It is
    // returned as a copy, which lets a test keep the press while it takes the release.
    std::vector<InputEvent> Take(const SDL_Event& event) {
        out.clear();
        translator.Translate(event, out);
        return out;
    }
};

TEST_F(SdlEvents, PointerPositionsAreDrawablePixelsFromTheBottomLeft) {
    // A HiDPI window: 640x360 units, 1280x720 pixels.
    translator.SetScreen(720, 2.0f);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 50;
    auto moved = Take(motion);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].kind, Kind::PointerMove);
    // Window units are scaled to pixels and y is flipped: 100 x 2 = 200 and 720 - 50 x 2 = 620.
    EXPECT_EQ(moved[0].position, glm::vec2(200, 620));

    const struct {
        Uint8 sdl;
        int button;
    } buttons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    // SDL numbers the middle button before the right one while the engine has right as 1 and
    // middle as 2, so the mapping can't be a plain subtraction. Each press is followed by its
    // release, which leaves no button held for the checks after the loop.
    for (const auto& b : buttons) {
        auto down = Take(Button(SDL_MOUSEBUTTONDOWN, b.sdl, 10, 0));
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].kind, Kind::PointerDown);
        EXPECT_EQ(down[0].button, b.button);
        EXPECT_EQ(down[0].position, glm::vec2(20, 720));
        auto up = Take(Button(SDL_MOUSEBUTTONUP, b.sdl, 10, 360));
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].kind, Kind::PointerUp);
        EXPECT_EQ(up[0].button, b.button);
        EXPECT_EQ(up[0].position, glm::vec2(20, 0));
    }
    // The extra side button has no engine number and is dropped.
    EXPECT_TRUE(Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)).empty());
    // A release whose press happened outside the window means nothing here.
    EXPECT_TRUE(Take(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1)).empty());
}

TEST_F(SdlEvents, WheelScrollsUpAndRightPositive) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseX = 0.5f;
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    auto normal = Take(wheel);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].kind, Kind::Scroll);
    EXPECT_EQ(normal[0].position, glm::vec2(0.5f, 2.0f));
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // With the flipped direction SDL reports the opposite sign, so both axes have to be negated.
    EXPECT_EQ(Take(wheel)[0].position, glm::vec2(-0.5f, -2.0f));
}

TEST_F(SdlEvents, KeysWithoutRepeatsAndTypedText) {
    auto down = Take(Key(SDL_KEYDOWN, SDLK_s));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].kind, Kind::KeyDown);
    EXPECT_EQ(down[0].key, KeyCode::S);
    EXPECT_TRUE(Take(Key(SDL_KEYDOWN, SDLK_s, true)).empty());
    // Caps Lock has no KeyCode, so its press gives no event at all, not one with an empty key.
    EXPECT_TRUE(Take(Key(SDL_KEYDOWN, SDLK_CAPSLOCK)).empty());
    auto up = Take(Key(SDL_KEYUP, SDLK_s));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].kind, Kind::KeyUp);

    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL delivers text as UTF-8. These two bytes form one character and must arrive together in a
    // single event, unchanged.
    std::strcpy(typed.text.text, "\xC3\xA9");
    auto text = Take(typed);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].kind, Kind::Text);
    EXPECT_EQ(text[0].text, "\xC3\xA9");
}

TEST_F(SdlEvents, LosingFocusCancelsTheHeldPointerAndReleasesKeys) {
    translator.SetScreen(100, 1.0f);
    EXPECT_TRUE(Take(Window(SDL_WINDOWEVENT_FOCUS_LOST)).empty());  // nothing held: nothing to cancel

    Take(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 10));
    Take(Key(SDL_KEYDOWN, SDLK_LCTRL));
    auto lost = Take(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].kind, Kind::PointerCancel);
    // The focus event carries no position, so the cancel uses the last known one: y is 100 - 10 =
    // 90. The pointer's cancel comes before the key releases.
    EXPECT_EQ(lost[0].position, glm::vec2(5, 90));
    EXPECT_EQ(lost[1].kind, Kind::KeyUp);
    EXPECT_EQ(lost[1].key, KeyCode::LeftControl);
    // The late releases were already delivered.
    EXPECT_TRUE(Take(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 10)).empty());
    EXPECT_TRUE(Take(Key(SDL_KEYUP, SDLK_LCTRL)).empty());
}

TEST_F(SdlEvents, CloseResizeAndDroppedFiles) {
    EXPECT_FALSE(translator.closeRequested());
    // A resize just sets a flag, and TakeResized clears it on reading, so one resize is reported
    // once.
    EXPECT_TRUE(Take(Window(SDL_WINDOWEVENT_SIZE_CHANGED)).empty());
    EXPECT_TRUE(translator.TakeResized());
    EXPECT_FALSE(translator.TakeResized());

    char first[] = "/tmp/cape one.png";
    char second[] = "/tmp/elytra.png";
    // These paths are local arrays and not memory from SDL, so a Translate that freed drop.file
    // would break here.
    for (char* path : {first, second}) {
        SDL_Event drop{};
        drop.type = SDL_DROPFILE;
        drop.drop.file = path;
        EXPECT_TRUE(Take(drop).empty());
    }
    EXPECT_EQ(translator.TakeDroppedFiles(), (std::vector<std::string>{first, second}));
    EXPECT_TRUE(translator.TakeDroppedFiles().empty());

    Take(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(translator.closeRequested());
    // The first translator already has its close flag set, so SDL_QUIT needs another one to show
    // that it sets the flag too.
    SdlEventTranslator other;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    other.Translate(quit, out);
    EXPECT_TRUE(other.closeRequested());
}

// HoldBackQuickReleases cuts its argument at the first release whose press is in the same frame,
// matched by button, and returns the rest. What follows that release is held back with it, so the
// order is kept.
TEST(QuickClicks, AReleaseAfterItsPressInOneFrameWaitsForTheNextFrame) {
    using E = InputEvent;
    const glm::vec2 at{5.0f, 5.0f};
    struct Case {
        const char* what;
        std::vector<E> events;
        // How many events stay in the current frame. For press, release, move it is 1: the move
        // waits behind the release.
        size_t keptNow;
    };
    const Case cases[] = {
        {"a click within a frame", {E::Pointer(Kind::PointerDown, at), E::Pointer(Kind::PointerUp, at),
                                    E::Pointer(Kind::PointerMove, at)}, 1},
        {"a release of an earlier press", {E::Pointer(Kind::PointerUp, at), E::Pointer(Kind::PointerDown, at)}, 2},
        {"another button's release", {E::Pointer(Kind::PointerDown, at, 1), E::Pointer(Kind::PointerUp, at, 0)}, 2},
        {"a double click", {E::Pointer(Kind::PointerDown, at), E::Pointer(Kind::PointerUp, at),
                            E::Pointer(Kind::PointerDown, at), E::Pointer(Kind::PointerUp, at)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<E> now = c.events;
        std::vector<E> later = HoldBackQuickReleases(now);
        ASSERT_EQ(now.size(), c.keptNow);
        // Nothing may be lost or added by the split.
        ASSERT_EQ(now.size() + later.size(), c.events.size());
        for (size_t n = 0; n < c.events.size(); ++n) {
            // Reads both parts as one sequence: with one event kept now, n = 1 picks later[0].
            const E& got = n < now.size() ? now[n] : later[n - now.size()];
            EXPECT_EQ(got.kind, c.events[n].kind);
            EXPECT_EQ(got.button, c.events[n].button);
        }
    }
    // Frame by frame, a double click gives two presses that each last a frame.
    std::vector<E> frame = cases[3].events;
    int frames = 0;
    // The double click is delivered as press, then release and press, then release, which makes
    // three frames of at most two events. The bound of 8 ends the loop if the events never run
    // out.
    while (!frame.empty() && frames < 8) {
        std::vector<E> later = HoldBackQuickReleases(frame);
        EXPECT_LE(frame.size(), 2u);
        frame = std::move(later);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace Engine
