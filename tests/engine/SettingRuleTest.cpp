// Each setting may declare what it takes besides its type; values from a file or the command line
// outside it are refused with the key, the value and what is allowed.

#include "engine/platform/SettingRule.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"

namespace {

using Engine::AppSettings;
using Engine::SettingRule;
using LogCapture = Engine::Log::Capture;

// A text rule's check returns nullopt to accept. Otherwise it returns the reason, which is placed
// in the message straight after the value, so it has to read on from it: "a b" has a space.
std::optional<std::string> NoSpaces(const std::string& text) {
    if (text.find(' ') == std::string::npos) return std::nullopt;
    return "has a space";
}

// One setting for each kind of rule, plus net.path, which has none. The declaration order matters,
// because the Describe test reads the entries by index.
AppSettings Ruled() {
    AppSettings settings;
    settings.Declare("net.retries", std::int64_t{3}, "Retries.", SettingRule::Whole(0, 10));
    settings.Declare("net.ratio", 0.5, "A share.", SettingRule::Number(0.0, 1.0));
    settings.Declare("net.mode", std::string("auto"), "Mode.", SettingRule::OneOf({"auto", "on", "off"}));
    settings.Declare("net.tag", std::string("plain"), "A tag.", SettingRule::Text("a word without spaces", NoSpaces));
    settings.Declare("net.path", std::string(), "A folder.");
    return settings;
}

// Both ends of a range belong to it: 10 and 0 pass for Whole(0, 10), as do 0 and 1 for Number(0.0,
// 1.0). A JSON 0 without a decimal point is accepted for a double setting.
TEST(SettingRule, ValuesWithinTheRuleAreTakenFromFileAndCommandLine) {
    AppSettings settings = Ruled();
    ASSERT_TRUE(settings.LoadText(R"({"net.retries": 10, "net.ratio": 0, "net.mode": "off", "net.tag": "x"})", "s"));
    EXPECT_EQ(settings.GetInt("net.retries"), 10);
    EXPECT_DOUBLE_EQ(settings.GetDouble("net.ratio"), 0.0);
    EXPECT_EQ(settings.GetString("net.mode"), "off");
    EXPECT_EQ(settings.GetString("net.tag"), "x");
    ASSERT_TRUE(settings.Set("net.retries", "0"));
    ASSERT_TRUE(settings.Set("net.ratio", "1"));
    ASSERT_TRUE(settings.Set("net.mode", "on"));
    EXPECT_EQ(settings.GetInt("net.retries"), 0);
    EXPECT_DOUBLE_EQ(settings.GetDouble("net.ratio"), 1.0);
    EXPECT_EQ(settings.GetString("net.mode"), "on");
}

TEST(SettingRule, FileValuesOutsideTheRuleAreRefused) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"net.retries": 11})", "setting 'net.retries' = 11 is out of range; allowed: a whole number from 0 to 10"},
        {R"({"net.retries": -1})", "setting 'net.retries' = -1 is out of range; allowed: a whole number from 0 to 10"},
        {R"({"net.ratio": 5})", "setting 'net.ratio' = 5 is out of range; allowed: a number from 0 to 1"},
        {R"({"net.ratio": -1e-9})", "setting 'net.ratio' = -1e-09 is out of range; allowed: a number from 0 to 1"},
        {R"({"net.mode": "ON"})", "setting 'net.mode' = \"ON\" is not one of the choices; allowed: one of auto, on, off"},
        {R"({"net.tag": "a b"})", "setting 'net.tag' = \"a b\" has a space; allowed: a word without spaces"},
        {R"({"net.path": "/tmp/a\u0000b"})", "setting 'net.path' = \"/tmp/a\\u0000b\" holds a NUL byte"},
        {R"({"net.retries": "3"})",
         "setting 'net.retries' = \"3\" should be int, not string; allowed: a whole number from 0 to 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        AppSettings settings = Ruled();
        auto loaded = settings.LoadText(c.json, "s.json");
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().message, std::string("s.json: ") + c.message);
        // A refused file must leave the setting at its default, not half applied.
        EXPECT_EQ(settings.Source("net.retries"), Engine::SettingSource::Default);
    }
}

TEST(SettingRule, CommandLineValuesOutsideTheRuleAreRefused) {
    const struct {
        const char* key;
        std::string text;
        const char* message;
    } cases[] = {
        {"net.retries", "11", "setting 'net.retries' = '11' is out of range; allowed: a whole number from 0 to 10"},
        {"net.ratio", "1.0000001", "setting 'net.ratio' = '1.0000001' is out of range; allowed: a number from 0 to 1"},
        {"net.mode", "maybe", "setting 'net.mode' = 'maybe' is not one of the choices; allowed: one of auto, on, off"},
        {"net.tag", "a b", "setting 'net.tag' = 'a b' has a space; allowed: a word without spaces"},
        {"net.path", std::string("/tmp/a\0b", 8), "setting 'net.path' = '/tmp/a"},
        {"net.retries", "three", "setting 'net.retries' expects int, got 'three'; allowed: a whole number from 0 to 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AppSettings settings = Ruled();
        auto set = settings.Set(c.key, c.text);
        ASSERT_FALSE(set);
        // Only the start is compared, since the expected text for the NUL case stops just before
        // that byte. The rest of that message is checked after the loop.
        EXPECT_EQ(set.error().message.rfind(c.message, 0), 0u) << set.error().message;
        EXPECT_EQ(settings.Source(c.key), Engine::SettingSource::Default);
    }
    AppSettings settings = Ruled();
    // The explicit length 8 keeps the NUL and the "b" after it; without it the string would end at
    // "/tmp/a" and be a valid value.
    auto nul = settings.Set("net.path", std::string("/tmp/a\0b", 8));
    ASSERT_FALSE(nul);
    EXPECT_NE(nul.error().message.find("holds a NUL byte"), std::string::npos);
}

// A 5000-character value must not flood the message: it is cut, marked with "..." inside the
// closing quote, and the whole stays under 200 characters.
TEST(SettingRule, LongValuesAreCutInMessages) {
    AppSettings settings = Ruled();
    auto set = settings.Set("net.mode", std::string(5000, 'x'));
    ASSERT_FALSE(set);
    EXPECT_LT(set.error().message.size(), 200u) << set.error().message;
    EXPECT_NE(set.error().message.find("xxx...'"), std::string::npos) << set.error().message;
}

TEST(SettingRule, MisdeclaredRulesAndDefaultsAreLogged) {
    AppSettings settings;
    LogCapture log;
    // A whole-number rule does not fit a double. The mistake is logged and the setting is still
    // declared, only unruled, which is why 7.5 is accepted afterwards.
    settings.Declare("a.count", 2.5, "A double with a whole-number rule.", SettingRule::Whole(0, 3));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "a.count"));
    // Declared without the rule.
    ASSERT_TRUE(settings.Set("a.count", "7.5"));
    // The capture keeps collecting, so it is emptied between steps to stop an earlier error from
    // satisfying a later check.
    log.Clear();
    settings.Declare("a.size", std::int64_t{20}, "A default outside its range.", SettingRule::Whole(0, 10));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "setting 'a.size' = 20 is out of range"));
    // A default outside its own range is reported but stays in force; it is not clamped to 10.
    EXPECT_EQ(settings.GetInt("a.size"), 20);
    log.Clear();
    settings.Declare("a.empty", std::string("x"), "No choices.", SettingRule::OneOf({}));
    settings.Declare("a.span", 0.5, "An empty range.", SettingRule::Number(1.0, 0.0));
    // The total must be exactly two. In the second case 0.5 also lies outside the reversed range,
    // and that must not add an error of its own.
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 2u);
}

// A file may be loaded before its settings are declared. The values wait unchecked, so loading
// succeeds, and each is tested when Declare supplies the rule: 50 exceeds 10 and falls back to the
// default 1 with a logged error, while 0.25 fits and replaces 0.5.
TEST(SettingRule, AFileValueForALaterDeclarationIsHeldToItsRule) {
    AppSettings settings;
    ASSERT_TRUE(settings.LoadText(R"({"late.count": 50, "late.ratio": 0.25})", "s.json"));
    LogCapture log;
    settings.Declare("late.count", std::int64_t{1}, "Declared after the file.", SettingRule::Whole(0, 10));
    settings.Declare("late.ratio", 0.5, "Declared after the file.", SettingRule::Number(0.0, 1.0));
    EXPECT_EQ(settings.GetInt("late.count"), 1);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "setting 'late.count' = 50 is out of range"));
    EXPECT_DOUBLE_EQ(settings.GetDouble("late.ratio"), 0.25);
}

TEST(SettingRule, DescribeSaysWhatEachSettingAllows) {
    AppSettings settings = Ruled();
    auto described = settings.Describe();
    ASSERT_EQ(described.size(), 5u);
    EXPECT_EQ(described[0].allowed, "a whole number from 0 to 10");
    EXPECT_EQ(described[1].allowed, "a number from 0 to 1");
    EXPECT_EQ(described[2].allowed, "one of auto, on, off");
    EXPECT_EQ(described[3].allowed, "a word without spaces");
    // A setting without a rule has an empty description here.
    EXPECT_EQ(described[4].allowed, "");
    const std::string text = settings.DescribeText();
    EXPECT_NE(text.find("net.retries (int, default 3)\n    Retries.\n    allowed: a whole number from 0 to 10\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("net.path (string, default \"\")\n    A folder.\n"), std::string::npos) << text;
}

TEST(SettingRule, ADeeplyNestedFileIsRefusedWithLineAndColumn) {
    AppSettings settings = Ruled();
    const int levels = 70000;
    std::string deep = "{\n  \"x\": " + std::string(levels, '[') + std::string(levels, ']') + "\n}";
    auto loaded = settings.LoadText(deep, "s.json");
    ASSERT_FALSE(loaded);
    // The outer object is level 1; level 65 opens at the 64th bracket, in column 7 + 64.
    EXPECT_EQ(loaded.error().message, "s.json:2:71: nested deeper than 64 levels");
    // Nothing from the refused file may linger, not even as a value waiting for a later
    // declaration.
    EXPECT_TRUE(settings.UndeclaredKeys().empty());

    // 64 levels are fine, and brackets in strings and comments do not count.
    std::string ok = "{ // [[[[\n \"x\": " + std::string(63, '[') + "\"" + std::string(100, '{') + "\"" +
                     std::string(63, ']') + " /* {{{{ */ }";
    ASSERT_TRUE(settings.LoadText(ok, "s.json"));
    ASSERT_TRUE(settings.UndeclaredValue("x"));
    // The kept text is 63 brackets on each side and the 100 braces with their two quotes, 228
    // characters; the trailing comment and the spaces around it are not part of it.
    EXPECT_EQ(settings.UndeclaredValue("x")->size(), 2 * 63 + 102u);
}

}  // namespace
