/*
 * Checks a table of typed settings whose values can come from a default, a JSON file or the
 * command line. A key is declared with a type, a default and a description; after that, files and
 * single text values may override it, and the getters return the value of the highest-ranking
 * source. The command line ranks above files and files above defaults, whatever the order in which
 * they arrive. Much of the code is about refused input: a rejected file or text must leave the
 * earlier values in place and give an error that helps to find the cause.
 */
#include "engine/platform/AppSettings.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <fstream>
#include <string>

using Engine::AppSettings;
using Engine::SettingSource;

namespace {

using LogCapture = Engine::Log::Capture;

// One setting of each type. The type follows from the default passed in, and the tests of Describe
// rely on both the number and the order of these declarations.
AppSettings Declared() {
    AppSettings settings;
    settings.Declare("service.address", "https://example.invalid", "Where the catalog service lives.");
    settings.Declare("service.port", 443, "Port of the catalog service.");
    settings.Declare("ui.scale", 1.5, "Scale of the interface.");
    settings.Declare("test.mode", false, "Run against local fixtures.");
    return settings;
}

}  // namespace

TEST(AppSettings, DefaultsApplyWhenNothingIsLoaded) {
    AppSettings settings = Declared();
    EXPECT_EQ(settings.GetString("service.address"), "https://example.invalid");
    EXPECT_EQ(settings.GetInt("service.port"), 443);
    EXPECT_DOUBLE_EQ(settings.GetDouble("ui.scale"), 1.5);
    EXPECT_FALSE(settings.GetBool("test.mode"));
    // The source is checked as well as the value, because a file could hold the same number as the
    // default.
    EXPECT_EQ(settings.Source("service.port"), SettingSource::Default);
    EXPECT_TRUE(settings.IsDeclared("ui.scale"));
    EXPECT_FALSE(settings.IsDeclared("ui.other"));
}

TEST(AppSettings, FileOverridesDefaultsAndCommandLineOverridesFile) {
    TempFolder folder;
    AppSettings settings = Declared();
    auto file = folder.Write("settings.json", R"({"service.port": 8080, "test.mode": true})");
    ASSERT_TRUE(settings.LoadFile(file));
    EXPECT_EQ(settings.GetInt("service.port"), 8080);
    EXPECT_TRUE(settings.GetBool("test.mode"));
    EXPECT_EQ(settings.Source("service.port"), SettingSource::File);
    EXPECT_EQ(settings.GetString("service.address"), "https://example.invalid");  // not in the file

    // A value given through Set counts as coming from the command line, which is why it replaces
    // the 8080 from the file.
    ASSERT_TRUE(settings.Set("service.port", "9090"));
    EXPECT_EQ(settings.GetInt("service.port"), 9090);
    EXPECT_EQ(settings.Source("service.port"), SettingSource::CommandLine);

    // A file loaded after the command line still ranks below it.
    auto later = folder.Write("later.json", R"({"service.port": 7070, "ui.scale": 2})");
    ASSERT_TRUE(settings.LoadFile(later));
    EXPECT_EQ(settings.GetInt("service.port"), 9090);
    // No command line value exists for this key, so the later file does apply to it. Ranking is
    // decided key by key, not for a file as a whole.
    EXPECT_DOUBLE_EQ(settings.GetDouble("ui.scale"), 2.0);
    EXPECT_TRUE(settings.GetBool("test.mode"));  // earlier file's value is still merged in
}

TEST(AppSettings, WrongTypeInFileIsAnErrorNamingKeyAndValue) {
    TempFolder folder;
    // The cases share one object, so each refused file must leave the defaults untouched or the
    // checks of the cases after it would fail as well.
    AppSettings settings = Declared();
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"service.port": "eighty"})", "setting 'service.port' = \"eighty\" should be int, not string"},
        {R"({"test.mode": 1})", "setting 'test.mode' = 1 should be bool, not an integer"},
        {R"({"ui.scale": "big"})", "setting 'ui.scale' = \"big\" should be double, not string"},
        {R"({"service.address": 5})", "setting 'service.address' = 5 should be string, not an integer"},
        {R"({"service.port": 80.5})", "setting 'service.port' = 80.5 should be int, not a fractional number"},
        {R"({"service.port": 9223372036854775808})", "setting 'service.port' = 9223372036854775808 is out of range"},
        {R"({"service.port": [443]})", "setting 'service.port' = [443] should be int, not array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto file = folder.Write("settings.json", c.json);
        auto loaded = settings.LoadFile(file);
        ASSERT_FALSE(loaded);
        // The message is compared in full: the path of the file, then the key, the value as
        // written in the JSON, and the expected and actual type. The number 9223372036854775808 is
        // one more than a signed 64-bit integer can hold, so it is reported as out of range and
        // not as a wrong type.
        EXPECT_EQ(loaded.error().message, file.string() + ": " + c.message);
        EXPECT_EQ(settings.GetInt("service.port"), 443);
        EXPECT_FALSE(settings.GetBool("test.mode"));
        EXPECT_DOUBLE_EQ(settings.GetDouble("ui.scale"), 1.5);
        EXPECT_EQ(settings.GetString("service.address"), "https://example.invalid");
    }
}

TEST(AppSettings, AFileWithABadValueChangesNothing) {
    AppSettings settings = Declared();
    settings.Declare("service.retries", std::int64_t{3}, "Retries.", Engine::SettingRule::Whole(0, 10));
    // The refused value, 11 against a limit of 10, stands between valid ones, and there is an
    // unknown key at each end. Applying entries one at a time would leave the port at 8080 by the
    // time the error is found, so the whole text has to be checked before any of it is stored.
    auto loaded = settings.LoadText(
        R"({"a.unknown": 1, "service.port": 8080, "service.retries": 11, "test.mode": true, "z.unknown": 2})", "s.json");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().message,
              "s.json: setting 'service.retries' = 11 is out of range; allowed: a whole number from 0 to 10");
    EXPECT_EQ(settings.GetInt("service.port"), 443);
    EXPECT_FALSE(settings.GetBool("test.mode"));
    EXPECT_EQ(settings.GetInt("service.retries"), 3);
    EXPECT_EQ(settings.Source("service.port"), SettingSource::Default);
    // Unknown keys from a refused file are not remembered either; otherwise a later Declare could
    // pick up a value from it.
    EXPECT_TRUE(settings.UndeclaredKeys().empty());
}

TEST(AppSettings, IntegerInFileIsAcceptedForDouble) {
    TempFolder folder;
    AppSettings settings = Declared();
    // A whole number is a valid double. The reverse does not hold: 80.5 for an int setting is
    // refused in the table of wrong types.
    ASSERT_TRUE(settings.LoadFile(folder.Write("settings.json", R"({"ui.scale": 3})")));
    EXPECT_DOUBLE_EQ(settings.GetDouble("ui.scale"), 3.0);
}

TEST(AppSettings, BadJsonIsReportedWithLineAndColumn) {
    TempFolder folder;
    AppSettings settings = Declared();
    auto file = folder.Write("settings.json", "{\n  \"service.port\": 1,\n  \"test.mode\": }\n");
    auto loaded = settings.LoadFile(file);
    ASSERT_FALSE(loaded);
    // The parser stops at the closing brace where a value should be. On the third line that is
    // column 16, after two spaces, the 11 characters of the quoted key, a colon and a space.
    EXPECT_NE(loaded.error().message.find(file.string() + ":3:16:"), std::string::npos) << loaded.error().message;
    // The JSON library's own exception text starts with this prefix, which must not reach the
    // user.
    EXPECT_EQ(loaded.error().message.find("json.exception"), std::string::npos) << loaded.error().message;
    EXPECT_EQ(settings.GetInt("service.port"), 443);  // nothing from the bad file is applied

    auto unfinished = folder.Write("unfinished.json", "{\"service.port\": 1");
    auto second = settings.LoadFile(unfinished);
    ASSERT_FALSE(second);
    // Only the line is checked for a file that ends too early, not the column.
    EXPECT_NE(second.error().message.find(":1:"), std::string::npos) << second.error().message;
    EXPECT_EQ(settings.GetInt("service.port"), 443);
}

TEST(AppSettings, CommentsAreAllowedInTheFile) {
    TempFolder folder;
    AppSettings settings = Declared();
    // Standard JSON has no comments, so the parser must be told to accept them; this fails if that
    // option is lost.
    ASSERT_TRUE(settings.LoadFile(folder.Write("settings.json", "{\n  // local server\n  \"service.port\": 81\n}\n")));
    EXPECT_EQ(settings.GetInt("service.port"), 81);
}

TEST(AppSettings, FileMustHoldAnObject) {
    TempFolder folder;
    AppSettings settings = Declared();
    // An array is valid JSON and gets through the parser, but it has no keys to match with
    // settings, so it needs a check of its own.
    auto loaded = settings.LoadFile(folder.Write("settings.json", "[1, 2]"));
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find("object"), std::string::npos) << loaded.error().message;
    EXPECT_EQ(settings.GetInt("service.port"), 443);
}

TEST(AppSettings, MissingFileIsAnError) {
    TempFolder folder;
    AppSettings settings = Declared();
    // A file that can't be found is reported to the caller with its name, not treated as an empty
    // one.
    auto loaded = settings.LoadFile(folder.Path() / "absent.json");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find("absent.json"), std::string::npos);
}

TEST(AppSettings, UnknownKeysWarnAndStayAvailable) {
    TempFolder folder;
    AppSettings settings = Declared();
    // The capture is created before the load so that the lines logged during the load are counted.
    LogCapture log;
    ASSERT_TRUE(settings.LoadFile(folder.Write("settings.json", R"({"plugin.enabled": true, "plugin.list": [1, 2]})")));
    // One line for each of the two unknown keys, at Info level, while the load itself succeeds.
    EXPECT_EQ(log.Count(Engine::Log::Level::Info), 2u);
    EXPECT_EQ(settings.UndeclaredKeys(), (std::vector<std::string>{"plugin.enabled", "plugin.list"}));
    // The value comes back as compact JSON text, without the space that the file had after the
    // comma.
    EXPECT_EQ(settings.UndeclaredValue("plugin.list"), "[1,2]");
    // Declared keys have no value here, so an empty result does not mean that the setting is
    // unknown.
    EXPECT_FALSE(settings.UndeclaredValue("service.port").has_value());

    // Declared later, the key takes the file's value.
    settings.Declare("plugin.enabled", false, "Load plugins.");
    EXPECT_TRUE(settings.GetBool("plugin.enabled"));
    EXPECT_EQ(settings.Source("plugin.enabled"), SettingSource::File);
    // Once declared, a key leaves the list of undeclared ones, so it is not reported in both
    // places.
    EXPECT_EQ(settings.UndeclaredKeys(), std::vector<std::string>{"plugin.list"});
}

TEST(AppSettings, SetParsesTextByDeclaredType) {
    AppSettings settings = Declared();

    ASSERT_TRUE(settings.Set("service.address", "http://localhost:8000"));
    EXPECT_EQ(settings.GetString("service.address"), "http://localhost:8000");
    // An empty text is a valid string value, though the same text is refused for an int and a
    // double further down.
    ASSERT_TRUE(settings.Set("service.address", ""));
    EXPECT_EQ(settings.GetString("service.address"), "");

    ASSERT_TRUE(settings.Set("service.port", "-7"));
    EXPECT_EQ(settings.GetInt("service.port"), -7);
    ASSERT_TRUE(settings.Set("service.port", "+12"));
    EXPECT_EQ(settings.GetInt("service.port"), 12);
    // The whole text has to be a number: a trailing letter, a leading space, a second sign or a
    // value beyond 64 bits is refused, and no part of it is used.
    for (const char* bad : {"12x", "", "1.5", "abc", "99999999999999999999", " 3", "+-3"}) {
        auto set = settings.Set("service.port", bad);
        EXPECT_FALSE(set) << bad;
        if (!set) {
            EXPECT_NE(set.error().message.find("service.port"), std::string::npos);
        }
    }
    // After all the refused texts the last accepted value, 12, still stands.
    EXPECT_EQ(settings.GetInt("service.port"), 12);

    ASSERT_TRUE(settings.Set("ui.scale", "2.25"));
    EXPECT_DOUBLE_EQ(settings.GetDouble("ui.scale"), 2.25);
    ASSERT_TRUE(settings.Set("ui.scale", "1e1"));
    EXPECT_DOUBLE_EQ(settings.GetDouble("ui.scale"), 10.0);
    // The texts nan and inf are refused although common number parsers accept them, so a double
    // set from text stays finite.
    for (const char* bad : {"abc", "nan", "inf", "1.5.1", ""}) {
        EXPECT_FALSE(settings.Set("ui.scale", bad)) << bad;
    }
    EXPECT_DOUBLE_EQ(settings.GetDouble("ui.scale"), 10.0);

    for (const char* yes : {"true", "TRUE", "1", "yes", "On"}) {
        // Setting the opposite value first makes sure that the true read below comes from this
        // spelling and is not left over from the one before. The second loop does the same the
        // other way round.
        ASSERT_TRUE(settings.Set("test.mode", "false"));
        ASSERT_TRUE(settings.Set("test.mode", yes)) << yes;
        EXPECT_TRUE(settings.GetBool("test.mode")) << yes;
    }
    for (const char* no : {"false", "0", "No", "off"}) {
        ASSERT_TRUE(settings.Set("test.mode", "true"));
        ASSERT_TRUE(settings.Set("test.mode", no)) << no;
        EXPECT_FALSE(settings.GetBool("test.mode")) << no;
    }
    EXPECT_FALSE(settings.Set("test.mode", "maybe"));
    EXPECT_FALSE(settings.GetBool("test.mode"));
}

TEST(AppSettings, SetOfUndeclaredKeyIsAnError) {
    AppSettings settings = Declared();
    // Text can be parsed only by a declared type, so Set refuses a key it does not know, whereas a
    // file may contain one.
    auto set = settings.Set("no.such", "1");
    ASSERT_FALSE(set);
    EXPECT_NE(set.error().message.find("no.such"), std::string::npos);
}

TEST(AppSettings, MisusedGetterReturnsZeroAndLogsOnce) {
    AppSettings settings = Declared();
    LogCapture log;
    EXPECT_EQ(settings.GetInt("no.such"), 0);
    EXPECT_EQ(settings.GetInt("no.such"), 0);
    // The second call with the same key adds no line, so a getter called in each frame does not
    // flood the log.
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 1u);
    EXPECT_EQ(settings.GetString("also.missing"), "");
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 2u);
    EXPECT_FALSE(settings.GetBool("service.port"));  // declared as int
    EXPECT_FALSE(settings.GetBool("service.port"));
    EXPECT_DOUBLE_EQ(settings.GetDouble("service.port"), 0.0);
    // Three calls through two wrong getters add one line in all, so misuse is counted by key and
    // not by getter or by call.
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 3u);
    // The earlier misuse does not spoil the setting; the getter of the right type still returns
    // its value.
    EXPECT_EQ(settings.GetInt("service.port"), 443);
}

TEST(AppSettings, DeclaringTwiceKeepsTheFirst) {
    AppSettings settings = Declared();
    LogCapture log;
    // The second declaration has another type. If it replaced the first, GetInt would no longer
    // fit and would return 0 instead of 443.
    settings.Declare("service.port", "text", "Another meaning.");
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 1u);
    EXPECT_EQ(settings.GetInt("service.port"), 443);
    EXPECT_EQ(settings.Describe().size(), 4u);
}

TEST(AppSettings, DescribeListsEveryDeclaredSetting) {
    TempFolder folder;
    AppSettings settings = Declared();
    ASSERT_TRUE(settings.LoadFile(folder.Write("settings.json", R"({"ui.scale": 2.5})")));
    ASSERT_TRUE(settings.Set("test.mode", "yes"));

    auto described = settings.Describe();
    // The list follows the order of declaration, not of the alphabet: ui.scale is at index 2,
    // ahead of test.mode. The checks by index below depend on that.
    ASSERT_EQ(described.size(), 4u);
    EXPECT_EQ(described[0].key, "service.address");
    EXPECT_EQ(described[0].type, "string");
    // Strings are shown in quotes, as in JSON, which tells the text "443" from the number.
    EXPECT_EQ(described[0].defaultValue, "\"https://example.invalid\"");
    EXPECT_EQ(described[0].currentValue, "\"https://example.invalid\"");
    EXPECT_EQ(described[0].description, "Where the catalog service lives.");
    EXPECT_EQ(described[1].key, "service.port");
    EXPECT_EQ(described[1].type, "int");
    EXPECT_EQ(described[1].defaultValue, "443");
    EXPECT_EQ(described[2].type, "double");
    EXPECT_EQ(described[2].defaultValue, "1.5");
    EXPECT_EQ(described[2].currentValue, "2.5");
    EXPECT_EQ(described[2].source, SettingSource::File);
    EXPECT_EQ(described[3].type, "bool");
    // A bool is shown as true or false whatever spelling set it; the value here was given as yes.
    EXPECT_EQ(described[3].defaultValue, "false");
    EXPECT_EQ(described[3].currentValue, "true");
    EXPECT_EQ(described[3].source, SettingSource::CommandLine);

    const std::string text = settings.DescribeText();
    for (const auto& item : described) {
        EXPECT_NE(text.find(item.key), std::string::npos);
        EXPECT_NE(text.find(item.description), std::string::npos);
    }
    // The text form also names where a value came from, in words next to the value.
    EXPECT_NE(text.find("2.5 from the settings file"), std::string::npos) << text;
}
