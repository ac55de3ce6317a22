/*
 * Calls component methods through registered names of the form "Class.Operation", with either a
 * typed argument or one given as text. The fixture registers three methods of one component, and
 * the tests check which calls reach it. Failed calls must return an error and leave the component
 * untouched. A name belongs to its owner for as long as that component lives, after which another
 * may take it.
 */
#include "engine/core/OperationRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// The three methods cover the kinds of operation under test: no argument, a number and a text.
// Each leaves a trace, so a test can tell whether it ran.
struct Counter : Component {
    int clicks = 0;
    std::vector<int> setups;
    std::string name;
    void Click() { ++clicks; }
    void NewSetup(int mode) { setups.push_back(mode); }
    void Rename(const std::string& value) { name = value; }
};

struct RegistryFixture : ::testing::Test {
    Runtime runtime;
    // Members are initialised in the order they are declared, so the runtime must stay above the
    // two references obtained from it.
    OperationRegistry& registry = runtime.GetService<OperationRegistry>();
    Counter& counter = runtime.CreateObject("canvas").AddComponent<Counter>();

    void SetUp() override {
        ASSERT_TRUE(registry.Register("MasterCanvas.ClickButtonPencil", counter, &Counter::Click));
        ASSERT_TRUE(registry.Register("Cape.NewSetup", counter, &Counter::NewSetup));
        ASSERT_TRUE(registry.Register("Skin.LoadByName", counter, &Counter::Rename));
    }
};

TEST_F(RegistryFixture, CallsRunTheOperationWithItsArgument) {
    EXPECT_TRUE(registry.Call("MasterCanvas.ClickButtonPencil"));
    EXPECT_TRUE(registry.Call("Cape.NewSetup", 3));
    // The same operation takes its number as text here; the text is converted to an int before the
    // method runs.
    EXPECT_TRUE(registry.CallWithText("Cape.NewSetup", "-1"));
    EXPECT_TRUE(registry.CallWithText("Skin.LoadByName", "Notch the 2nd"));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.setups, (std::vector<int>{3, -1}));
    EXPECT_EQ(counter.name, "Notch the 2nd");
    // A text is optional: none is the empty text.
    EXPECT_TRUE(registry.Call("Skin.LoadByName"));
    EXPECT_EQ(counter.name, "");
    // The names come back sorted, not in the order SetUp registered them.
    EXPECT_EQ(registry.Names(),
              (std::vector<std::string>{"Cape.NewSetup", "MasterCanvas.ClickButtonPencil", "Skin.LoadByName"}));
}

TEST_F(RegistryFixture, BadCallsAreErrorsAndRunNothing) {
    const std::pair<const char*, const char*> textCalls[] = {
        {"MasterCanvas.ClickButtonPencl", ""},  // misspelt
        {"MasterCanvas.ClickButtonPencil", "1"},
        {"Cape.NewSetup", ""},
        {"Cape.NewSetup", "two"},
        {"Cape.NewSetup", "1x"},
        {"Cape.NewSetup", "99999999999"},
    };
    // The table holds an unknown name, an argument nobody takes, a missing number, a word, a
    // number with a trailing letter, and one too large for a 32-bit int. All must fail before the
    // method is reached.
    for (const auto& [name, argument] : textCalls) {
        auto result = registry.CallWithText(name, argument);
        EXPECT_FALSE(result) << name << " " << argument;
    }
    auto unknown = registry.Call("Nobody.Home");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message, "unknown operation: Nobody.Home");
    // Call does not convert between types: a string is refused for an int operation even when it
    // spells a number.
    EXPECT_FALSE(registry.Call("Cape.NewSetup", std::string("1")));
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_TRUE(counter.setups.empty());
}

TEST_F(RegistryFixture, OperationsGoWithTheirOwnerAndTheFirstLiveOneStays) {
    Counter& second = runtime.CreateObject("second").AddComponent<Counter>();
    // The first owner is still alive, so a second registration of its name is refused instead of
    // replacing it.
    EXPECT_FALSE(registry.Register("Cape.NewSetup", second, &Counter::NewSetup));

    runtime.Destroy(counter.gameObject());
    // Destruction takes effect at the end of a frame. Until this Step has run, the names are still
    // taken.
    runtime.Step(0.1f);
    EXPECT_FALSE(registry.Has("Cape.NewSetup"));
    EXPECT_FALSE(registry.Call("MasterCanvas.ClickButtonPencil"));

    ASSERT_TRUE(registry.Register("Cape.NewSetup", second, &Counter::NewSetup));
    EXPECT_TRUE(registry.Call("Cape.NewSetup", 2));
    EXPECT_EQ(second.setups, std::vector<int>{2});
}

TEST(OperationNames, AreClassDotOperation) {
    const std::pair<const char*, bool> cases[] = {
        {"MasterCanvas.ClickButtonPencil", true},
        {"A_1.b2", true},
        {"Cape", false},
        {".Op", false},
        {"Cape.", false},
        {"Cape.New.Setup", false},
        {"Cape.New Setup", false},
        {"1Cape.X", false},
    };
    // A valid name is two identifiers joined by exactly one dot. Digits and underscores may appear
    // inside them, but a digit may not come first.
    for (const auto& [name, valid] : cases) EXPECT_EQ(OperationRegistry::IsValidName(name), valid) << name;
}

}  // namespace
}  // namespace Engine
