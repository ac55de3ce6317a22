// What the start-up fetch keeps of the server's answer: a configuration whose strings carry JSON's
// own escapes must reach the next start with the values the server meant, and an answer that is
// no configuration must leave the last good one in place.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/services/SettingsStore.h"
#include "engine/sandbox/Mediation.h"
#include "promo/config/ConfigJson.h"
#include "promo/config/KorvelSdkManager.h"
#include "promo/config/RegexUnescape.h"
#include "scenes/AdObjects.h"
#include "scenes/SdkObjects.h"
#include "support/LoopbackHttpServer.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Engine::Log::Level;
using KorvelSdk::KorvelSdkManager;

// The time step handed to Runtime::Step, in seconds.
constexpr float kFrame = 1.0f / 60;

// Its bundle id and banner differ from those of the served and the saved configuration, so a test
// can tell which of the three texts is in use.
const std::string kLastJson = R"({"BundleId": "com.lastjson.app", "AdmobBID": ["lastjson-banner"]})";

// The configuration a server sends, with `value` (as JSON writes it) in a root string and in a
// promoted app's name.
std::string ServedConfig(const std::string& value) {
    // The value is pasted in as it stands, so the caller must pass it already escaped for a JSON
    // string. The escaped slashes in moreappurl are valid JSON too and have to read back as plain
    // slashes.
    return R"({"jsonversion": 2.0, "BundleId": "com.server.app", "ISAppKey": "server-key",
  "moreappurl": "https:\/\/quillet.example\/apps", "AdmobBID": ["server-banner"],
  "ExtraURL": ")" +
           value + R"(",
  "data": [{"id": "qp-1", "appname": ")" +
           value + R"(", "Aappstoreid": "https://play.google.com/store/apps/details?id=com.q.farm"}]})";
}

// The whole text escaped the way servers that rely on the unescape send it.
std::string EscapedAsAWhole(const std::string& text) {
    std::string escaped;
    // Only backslashes and quotes gain a backslash; line breaks and other characters stay. A JSON
    // \n, two characters in the text, therefore becomes \\n, and one pass of unescaping brings it
    // back.
    for (char c : text) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

TEST(ConfigTextFromServer, KeepsJsonAsSentAndUnescapesTheRest) {
    struct Case {
        const char* name;
        std::string answer;
        std::string kept;
    };
    // The first row is valid JSON already and must not be unescaped, or its inner quotes would end
    // the string early. The second becomes JSON only once one level of backslashes is gone. The
    // HTML row shows that a good result does not mean a configuration: text with nothing to
    // unescape passes through unchanged.
    const Case cases[] = {
        {"JSON escapes", R"({"a": "say \"hi\"\n", "b": "C:\\new"})", R"({"a": "say \"hi\"\n", "b": "C:\\new"})"},
        {"escaped as a whole", R"({\"a\": \"C:\\new\"})", R"({"a": "C:\new"})"},
        {"no JSON, no escapes", "<html></html>", "<html></html>"},
        {"an escaped array", R"([\"a\"])", R"(["a"])"},
    };
    for (const auto& c : cases) {
        auto kept = KorvelSdk::ConfigTextFromServer(c.answer);
        ASSERT_TRUE(kept.ok()) << c.name << ": " << kept.error().message;
        EXPECT_EQ(*kept, c.kept) << c.name;
    }
    // Neither JSON nor anything that unescapes.
    EXPECT_FALSE(KorvelSdk::ConfigTextFromServer(R"({"a": "\q"})").ok());
}

TEST(ConfigTextFromServer, IsConfigObjectTakesWhatParseConfigTextTakes) {
    // No verdicts are listed, because the loop only asks that both functions agree on each text.
    // The rows sit at the edges of what a parser may accept: a byte order mark, a second value
    // after the first, comments, a raw control character, a byte that is not UTF-8, a trailing
    // comma and 70 nested arrays.
    const std::string texts[] = {
        "{}",
        " \n\t{\"BundleId\": \"x\"}\r\n",
        "\xEF\xBB\xBF{}",
        "[{}]",
        "null",
        "\"{}\"",
        "42",
        "",
        "{",
        "{}{}",
        "{} x",
        "/* note */ {}",
        "{\"a\": \"\x01\"}",
        "{\"a\": \"\xFF\"}",
        "{\"a\": \"\\q\"}",
        "{\"a\": 1,}",
        "{'a': 1}",
        "{\"a\": " + std::string(70, '[') + std::string(70, ']') + "}",
    };
    for (const auto& text : texts) {
        EXPECT_EQ(KorvelSdk::IsConfigObject(text), KorvelSdk::ParseConfigText(text).ok()) << text;
    }
}

// Runs the SDK manager against a local HTTP server. The store and the data folder belong to the
// fixture, not to the runtime, so they survive each Create; this is how a test plays several
// starts of the app in a row.
class ConfigFetchTest : public ::testing::Test {
protected:
    ConfigFetchTest() {
        options.settings.configUrl = server.Url("/promo/config.json");
        options.settings.lastJson = kLastJson;
        // A fixed day, so that no result depends on the date of the run.
        options.today = [] { return 5; };
        options.appVersion = "1.1.7";
    }

    // A new run of the app against the same settings store and data folder; it wakes at once.
    KorvelSdkManager& Create() {
        // The pointer is cleared first because the next line destroys the runtime it was built in.
        // The new runtime is constructed before the old one goes, so for a moment both exist.
        manager = nullptr;
        runtime = std::make_unique<Engine::Runtime>();
        auto& platform = runtime->GetService<Engine::Platform>();
        // Prefs, data path and resources must be set before the manager is built, since it reads
        // the saved configuration while waking, before the first frame.
        platform.SetPrefs(&store);
        platform.SetPersistentDataPath(data.Path());
        platform.SetResources(Engine::Resources({DORVANE_SOURCE_ASSETS_DIR}));
        manager = &Scenes::BuildSdkManager(*runtime, options);
        Scenes::AdOptions ads;
        // Points the ad layer's probe at a local port, so that the tests do not contact an outside
        // address.
        ads.settings.probeUrl = probePort.Url("/probe");
        Scenes::BuildAdLayer(*runtime, ads);
        return *manager;
    }
    // Creation, then frames until the start-up sequence has finished.
    void StartAndFetch() {
        Create();
        runtime->Step(kFrame);
        // A fatal assertion in a helper leaves only the helper. After a timeout the test body goes
        // on and its own checks run too.
        ASSERT_TRUE(StepUntil([&] { return manager->setupTask().done(); }));
    }
    void DirectLoad() {
        // Runs the load that applies the server's answer to the live record, apart from the
        // start-up sequence, and waits until it has finished.
        Engine::TaskHandle direct = manager->StartTask(manager->IEDirectLoadDataFromServer());
        ASSERT_TRUE(StepUntil([&] { return direct.done(); }));
    }

    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
        return StepUntilReal(*runtime, kFrame, done, limit);
    }

    // The reference points into the current manager and is dead after the next Create, so it is
    // fetched anew for each check.
    const KorvelSdk::KvCrossPromoAssetRoot& record() const { return manager->crossPromoAssetsRoot; }

    Engine::Log::Capture log;
    RefusingPort probePort;
    // The configuration address for a start without a network; a separate port from the one the ad
    // probe uses.
    RefusingPort offline;
    LoopbackHttpServer server;
    TempFolder data;
    Engine::SettingsStore store = Engine::SettingsStore::OpenInMemory();
    Scenes::SdkOptions options;
    // Declared after the store, whose address the platform holds. Members are destroyed in reverse
    // order, so the runtime goes before the store does.
    std::unique_ptr<Engine::Runtime> runtime;
    KorvelSdkManager* manager = nullptr;
};

TEST_F(ConfigFetchTest, JsonEscapesInStringsReachTheNextStartAsTheServerMeantThem) {
    struct Case {
        const char* name;
        std::string json;   // the value as the server's JSON writes it
        std::string meant;  // the value it stands for
    };
    // The json column is in raw strings, so its backslashes are the ones the server sends; the
    // meant column uses C++ escapes. In the pair row, D83D and DE00 combine to U+1F600, which is
    // F0 9F 98 80 in UTF-8.
    const Case cases[] = {
        {"quote", R"(The \"Pixel\" Farm)", "The \"Pixel\" Farm"},
        {"backslash", R"(C:\\new\\folder\\bin)", "C:\\new\\folder\\bin"},
        {"slash", R"(https:\/\/quillet.example\/farm)", "https://quillet.example/farm"},
        {"backspace", R"(one\btwo)", "one\btwo"},
        {"form feed", R"(page\fbreak)", "page\fbreak"},
        {"line feed", R"(first line\nsecond line)", "first line\nsecond line"},
        {"carriage return", R"(line\r\nend)", "line\r\nend"},
        {"tab", R"(name\tvalue)", "name\tvalue"},
        {"utf-16 unit", R"(Caf\u00e9 \u0041)", "Caf\xC3\xA9 A"},
        {"utf-16 pair", R"(smile \uD83D\uDE00)", "smile \xF0\x9F\x98\x80"},
        {"quote as utf-16", R"(\u0022quoted\u0022)", "\"quoted\""},
        {"every class at once", R"(\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00)", "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        const std::string plain = ServedConfig(c.json);
        // As JSON, and as the same text escaped once more as a whole.
        for (const std::string& served : {plain, EscapedAsAWhole(plain)}) {
            // The configuration contains quotes, so its escaped form can never equal the plain one
            // and the comparison picks the right label.
            const std::string form = served == plain ? " (as JSON)" : " (escaped as a whole)";
            // Empties the store, or the text saved in the round before could pass for the result
            // of this one.
            ASSERT_TRUE(store.DeleteAll().ok());
            server.Route("/promo/config.json", 200, served, "application/json");
            log.Clear();
            StartAndFetch();
            EXPECT_TRUE(manager->isCrossPromoDataArrived) << c.name << form;
            // The same text is expected for both forms: the extra level of escaping is gone before
            // saving, while JSON's own escapes stay in place for the parser.
            EXPECT_EQ(store.GetString("DefaultConfig"), plain) << c.name << form;
            // Applied at once, the same.
            DirectLoad();
            EXPECT_EQ(record().ExtraURL, c.meant) << c.name << form;
            // A successful direct load also replaces the default text, which started out as
            // kLastJson.
            EXPECT_EQ(manager->LastJSON, plain) << c.name << form;

            // No frame is stepped after this, so the record checked below comes from the stored
            // text and not from another fetch.
            Create();  // the next start
            // The log was last cleared before StartAndFetch, so this covers the first start, with
            // its empty store, as well as the second.
            EXPECT_FALSE(log.Contains("using the built-in values")) << c.name << form;
            EXPECT_FALSE(log.Contains(Level::Error, "configuration")) << c.name << form << "\n" << log.Text();
            EXPECT_EQ(record().BundleId, "com.server.app") << c.name << form;
            EXPECT_EQ(record().AdmobBID, std::vector<std::string>{"server-banner"}) << c.name << form;
            EXPECT_EQ(record().moreappurl, "https://quillet.example/apps") << c.name << form;
            EXPECT_EQ(record().ExtraURL, c.meant) << c.name << form;
            // Fatal, because the first entry is read next.
            ASSERT_EQ(record().data.size(), 1u) << c.name << form;
            EXPECT_EQ(record().data[0].appname, c.meant) << c.name << form;
            EXPECT_EQ(record().data[0].Aappstoreid, "https://play.google.com/store/apps/details?id=com.q.farm")
                << c.name << form;
        }
    }
}

// Bytes no text editor would write; the same on every run.
std::string RandomBytes(size_t count) {
    // The standard fixes the output of mt19937 for a given seed, so the bytes agree across library
    // versions too. The low byte is taken directly because the standard distributions give no such
    // guarantee.
    std::mt19937 generator(20240611);
    std::string bytes;
    for (size_t n = 0; n < count; ++n) bytes += char(generator() & 0xFF);
    return bytes;
}

TEST_F(ConfigFetchTest, AnAnswerThatIsNoConfigurationKeepsTheLastGoodOne) {
    // A raw string, so \n is stored as the two characters of a JSON escape. It becomes a real line
    // break only when the record is read, as the last check of the round expects.
    const std::string lastGood = R"({"BundleId": "com.saved.app", "moreappurl": "https://quillet.example/more",
        "AdmobBID": ["saved-banner"], "AdmobInID": ["saved-interstitial"], "ExtraURL": "line\nend"})";
    const std::string good = ServedConfig("fine");
    std::string unescapable = RandomBytes(2048);
    // Without a backslash there is nothing to unescape and so nothing for that step to reject.
    // These bytes have to be refused because they are no configuration object.
    std::erase(unescapable, '\\');
    struct Case {
        const char* name;
        std::string body;
        const char* contentType;
    };
    // The array and null are valid JSON, so being parseable is not enough; the answer must be an
    // object. The escaped text is cut at half the length of the plain one, which falls before its
    // own middle because escaping makes it longer.
    const Case cases[] = {
        {"random bytes", RandomBytes(2048), "application/octet-stream"},
        {"random bytes without a backslash", unescapable, "application/octet-stream"},
        {"an HTML page",
         "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>\n"
         "<body><h1>Bad Gateway</h1><p>The proxy server received an invalid response.</p></body></html>\n",
         "text/html"},
        {"a JSON array", "[" + good + "]", "application/json"},
        {"JSON null", "null", "application/json"},
        {"truncated JSON", good.substr(0, good.size() / 2), "application/json"},
        {"truncated escaped JSON", EscapedAsAWhole(good).substr(0, good.size() / 2), "application/json"},
        {"nothing", "", "application/json"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.DeleteAll().ok());
        ASSERT_TRUE(store.SetString("DefaultConfig", lastGood).ok());
        server.Route("/promo/config.json", 200, c.body, c.contentType);
        // Set again in each round, because the end of the round before left the address on the
        // offline port.
        options.settings.configUrl = server.Url("/promo/config.json");
        int arrived = 0;
        Create();
        // The listener belongs to one runtime, so it is added after Create has made a new one, and
        // before the first step so that no event is missed.
        KorvelSdkManager::OnDataArrive(*runtime).Add([&] { ++arrived; });
        log.Clear();
        runtime->Step(kFrame);
        ASSERT_TRUE(StepUntil([&] { return manager->setupTask().done(); })) << c.name;
        // Compared as text, so even a rewrite with the same meaning would fail.
        EXPECT_EQ(store.GetString("DefaultConfig"), lastGood) << c.name;
        EXPECT_TRUE(
            log.Contains(Level::Error, "configuration fetch from " + server.Url("/promo/config.json") + " failed: "))
            << c.name << "\n"
            << log.Text();
        // As after any failed fetch: nothing of the sequence after it runs.
        EXPECT_FALSE(log.Contains("Load Completed")) << c.name;
        EXPECT_FALSE(log.Contains("All Data arrives sucessfully")) << c.name;
        EXPECT_FALSE(manager->isCrossPromoDataArrived) << c.name;
        EXPECT_EQ(arrived, 0) << c.name;
        EXPECT_FALSE(runtime->GetService<Engine::Sandbox::Mediation>().initialized()) << c.name;
        // An invalid handle means the video task was not even started, which is more than not
        // finished.
        EXPECT_FALSE(manager->videoTask().valid()) << c.name;
        // The record was filled from the store during Create, and the failed fetch must leave it
        // alone.
        EXPECT_EQ(record().BundleId, "com.saved.app") << c.name;

        // Applied at once: the record in use and the default text stay.
        log.Clear();
        DirectLoad();
        // One refused answer gives exactly one error, so the failure is neither silent nor
        // reported twice.
        EXPECT_EQ(log.Count(Level::Error), 1u) << c.name << "\n" << log.Text();
        EXPECT_EQ(record().BundleId, "com.saved.app") << c.name;
        EXPECT_EQ(record().AdmobBID, std::vector<std::string>{"saved-banner"}) << c.name;
        // Unlike after a good load, which puts the server's text here.
        EXPECT_EQ(manager->LastJSON, kLastJson) << c.name;

        // The next start, offline, runs with the last good configuration.
        options.settings.configUrl = offline.Url("/promo/config.json");
        log.Clear();
        // Again without a frame, so what follows is read from the store alone. It would show if
        // the failed load had damaged the saved text.
        Create();
        EXPECT_FALSE(log.Contains("using the built-in values")) << c.name;
        EXPECT_EQ(record().BundleId, "com.saved.app") << c.name;
        EXPECT_EQ(record().moreappurl, "https://quillet.example/more") << c.name;
        EXPECT_EQ(record().AdmobBID, std::vector<std::string>{"saved-banner"}) << c.name;
        EXPECT_EQ(record().AdmobInID, std::vector<std::string>{"saved-interstitial"}) << c.name;
        EXPECT_EQ(record().ExtraURL, "line\nend") << c.name;
    }
}

}  // namespace
