/*
 * Checks how configuration text becomes a record and is written back, and the small helpers that
 * work on its addresses and versions. ParseConfigText starts from a record with constructor values
 * and replaces a field only when its key is present with a fitting type; a misfit is logged and
 * leaves the rest intact. Text that is no object, or is nested too deeply, fails as a whole.
 * Further tests cover the bundled configuration against the assets it names, the conversion of
 * feed assets, the resolving of references and URL patterns, and the order of version texts.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "promo/config/BackupAdsInfo.h"
#include "promo/config/ConfigJson.h"
#include "promo/config/ConfigUrls.h"
#include "promo/config/VersionOrder.h"

namespace {

using KorvelSdk::KvCrossPromoAssetRoot;
using nlohmann::json;

// Turns a parse error into a test failure but still returns a record with constructor values, so
// the caller's other checks run on. The error text is read only when there is an error.
KvCrossPromoAssetRoot Parse(const std::string& text) {
    auto parsed = KorvelSdk::ParseConfigText(text);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message);
    return parsed.ok() ? *parsed : KvCrossPromoAssetRoot{};
}

TEST(ConfigRecords, EmptyObjectKeepsConstructorValues) {
    KvCrossPromoAssetRoot r = Parse("{}");
    EXPECT_EQ(r.jsonversion, 0.0f);
    EXPECT_EQ(r.minversionforceupdate, "0");
    EXPECT_EQ(r.ad_Start_Level, 4);
    EXPECT_EQ(r.rate_Us_level, 3);
    // One half is exact in a float, so plain equality is enough here.
    EXPECT_EQ(r.display_Admob_intrestitial_Probablity, 0.5f);
    EXPECT_EQ(r.display_Admob_reward_Probablity, 0.5f);
    // These switches are on unless the configuration says otherwise, in contrast to
    // display_direct_review and display_forceupdate, which start at 0.
    for (int flag : {r.display_Admob_intrestitial, r.display_Admob_reward, r.display_Admob_appopen,
                     r.display_Admob_banner, r.display_IS_banner_ads, r.display_IS_interstitial_ads,
                     r.display_IS_reward_ads, r.display_kvinterstitial, r.display_crosspromovideoBox_ads,
                     r.display_crosspromonativebanner_ads, r.display_crosspromobannercollection_ads}) {
        EXPECT_EQ(flag, 1);
    }
    EXPECT_EQ(r.display_interstitial_reloadtime, 40);
    EXPECT_EQ(r.display_direct_review, 0);
    EXPECT_EQ(r.display_forceupdate, 0);
    EXPECT_EQ(r.IntrestitialAdsStartLevel, 5);
    for (const std::string* text : {&r.feedbackmail, &r.moreappurl, &r.PrivacyPolicy, &r.ISAppKey, &r.AdmobAppKey,
                                    &r.ExtraURL, &r.tutorial_url, &r.BundleId, &r.appStoreID}) {
        EXPECT_TRUE(text->empty());
    }
    EXPECT_TRUE(r.RateAppLevel.empty());
    EXPECT_TRUE(r.AdmobBID.empty() && r.AdmobInID.empty() && r.AdmobReID.empty() && r.AdmobOpenID.empty() &&
                r.AdmobNativeID.empty());
    EXPECT_TRUE(r.data.empty());
}

// Every field away from its constructor value, under its declared key.
const char* kEveryField = R"({
  "jsonversion": 2.5, "minversionforceupdate": "3.1", "ad_Start_Level": 7, "rate_Us_level": 8,
  "display_Admob_intrestitial_Probablity": 0.25, "display_Admob_reward_Probablity": 0.75,
  "display_Admob_intrestitial": 0, "display_Admob_reward": 0, "display_Admob_appopen": 2,
  "display_Admob_banner": 3, "display_IS_banner_ads": 0, "display_IS_interstitial_ads": 0,
  "display_IS_reward_ads": 0, "display_interstitial_reloadtime": 90, "display_kvinterstitial": 0,
  "display_direct_review": 1, "display_crosspromovideoBox_ads": 4, "display_crosspromonativebanner_ads": 5,
  "display_crosspromobannercollection_ads": 6, "display_forceupdate": 1, "feedbackmail": "f@q.example",
  "moreappurl": "https://q.example/more", "PrivacyPolicy": "https://q.example/privacy", "ISAppKey": "is-key",
  "AdmobAppKey": "admob-key", "ExtraURL": "https://q.example/extra", "tutorial_url": "https://q.example/how",
  "IntrestitialAdsStartLevel": 9, "RateAppLevel": [2, 4], "BundleId": "com.q.app", "appStoreID": "123",
  "AdmobBID": ["b1", "b2"], "AdmobInID": ["i1"], "AdmobReID": ["r1"], "AdmobOpenID": ["o1"], "AdmobNativeID": ["n1"],
  "data": [
    {"id": "1", "appname": "One", "Aappstoreid": "https://play.example/one", "Iappstoreid": "https://ios.example/one",
     "appiconurl": {"url": "icons/one.jpg", "name": "_icon", "isDownloaded": true},
     "appvideourl": [{"url": "videos/one.mp4", "name": "_v", "isDownloaded": false}], "isVideoDownloaded": true},
    {"id": "2", "appname": "Two", "Aappstoreid": "", "Iappstoreid": "", "appiconurl": {"url": "", "name": "", "isDownloaded": false},
     "appvideourl": [], "isVideoDownloaded": false}
  ]
})";

TEST(ConfigRecords, AllFieldsRoundTrip) {
    json source = json::parse(kEveryField);
    // Pins the number of top-level keys in the sample. A new field in the record needs a key here,
    // or the written text no longer matches the source.
    ASSERT_EQ(source.size(), 37u);
    // The fractions in the sample, 2.5, 0.25 and 0.75, are exact in a float. A value such as 0.1
    // could come back slightly changed and break the comparison.
    KvCrossPromoAssetRoot record = Parse(kEveryField);
    // Each key lands in its own field: what the record writes back is the source, key for key.
    EXPECT_EQ(json::parse(KorvelSdk::ConfigToText(record)), source);
    EXPECT_EQ(record.minversionforceupdate, "3.1");
    EXPECT_EQ(record.display_Admob_reward_Probablity, 0.75f);
    EXPECT_EQ(record.display_direct_review, 1);
    EXPECT_EQ(record.AdmobBID, (std::vector<std::string>{"b1", "b2"}));
    ASSERT_EQ(record.data.size(), 2u);
    EXPECT_EQ(record.data[0].appname, "One");
    EXPECT_TRUE(record.data[0].appiconurl.isDownloaded);
    ASSERT_EQ(record.data[0].appvideourl.size(), 1u);
    EXPECT_EQ(record.data[0].appvideourl[0].url, "videos/one.mp4");
    EXPECT_EQ(record.data[0].appvideourl[0].name, "_v");
}

TEST(ConfigRecords, DataEntriesTakeOptionalKeys) {
    // The first entry leaves out isVideoDownloaded and some isDownloaded flags, which must read as
    // false. The second is an empty object, which still counts as an entry and keeps its empty
    // fields.
    KvCrossPromoAssetRoot r = Parse(R"({"data": [{"id": "7", "appname": "Seven", "appiconurl": {"url": "i.jpg",
        "name": "_i"}, "appvideourl": [{"url": "a.mp4", "name": "_a"}, {"url": "b.mp4", "name": "_b",
        "isDownloaded": 1}]}, {}]})");
    ASSERT_EQ(r.data.size(), 2u);
    EXPECT_EQ(r.data[0].id, "7");
    EXPECT_FALSE(r.data[0].isVideoDownloaded);
    EXPECT_FALSE(r.data[0].appiconurl.isDownloaded);
    ASSERT_EQ(r.data[0].appvideourl.size(), 2u);
    EXPECT_FALSE(r.data[0].appvideourl[0].isDownloaded);
    EXPECT_TRUE(r.data[0].appvideourl[1].isDownloaded);  // flags may be integers
    EXPECT_TRUE(r.data[1].appname.empty());
    EXPECT_TRUE(r.data[1].appvideourl.empty());
}

TEST(ConfigRecords, WrongTypesKeepConstructorValuesAndAreLogged) {
    Engine::Log::Capture log;
    // Nearly every key here has a value of the wrong kind. The exceptions are 6.0 for an integer
    // and 2 for a float, which both fit.
    KvCrossPromoAssetRoot r = Parse(R"({"ad_Start_Level": "7", "display_forceupdate": 1.5, "rate_Us_level": 6.0,
        "IntrestitialAdsStartLevel": 3000000000, "BundleId": 5, "ISAppKey": null, "AdmobBID": ["x", 3],
        "RateAppLevel": {"a": 1}, "jsonversion": 2, "data": [{"appname": "A", "appiconurl": "icon.jpg",
        "appvideourl": [{"url": 1, "name": "v"}]}]})");
    EXPECT_EQ(r.ad_Start_Level, 4);
    EXPECT_EQ(r.display_forceupdate, 0);
    EXPECT_EQ(r.rate_Us_level, 6);  // a whole number written as a float still counts
    // 3000000000 is a whole number but lies above 2147483647, the largest 32-bit int, so it is
    // refused and not wrapped.
    EXPECT_EQ(r.IntrestitialAdsStartLevel, 5);
    EXPECT_TRUE(r.BundleId.empty());
    EXPECT_TRUE(r.ISAppKey.empty());
    // One wrong element drops the whole list; the valid "x" is not kept on its own.
    EXPECT_TRUE(r.AdmobBID.empty());
    EXPECT_TRUE(r.RateAppLevel.empty());
    EXPECT_EQ(r.jsonversion, 2.0f);
    ASSERT_EQ(r.data.size(), 1u);
    EXPECT_EQ(r.data[0].appname, "A");
    EXPECT_TRUE(r.data[0].appiconurl.url.empty());
    // Inside objects the damage stays local: the video with a numeric url remains in the list,
    // with an empty url and its name.
    ASSERT_EQ(r.data[0].appvideourl.size(), 1u);
    EXPECT_TRUE(r.data[0].appvideourl[0].url.empty());
    EXPECT_EQ(r.data[0].appvideourl[0].name, "v");
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "'ad_Start_Level' is not a 32-bit integer"));
    // The message gives the full path with indices, so a bad value in a long list can be found.
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "'data[0].appvideourl[0].url' is not a string"));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "'AdmobBID' is not a list of strings"));
    // One error for each misfit: ad_Start_Level, display_forceupdate, IntrestitialAdsStartLevel,
    // BundleId, ISAppKey, AdmobBID, RateAppLevel, the icon given as a string and the video url
    // given as a number.
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 9u);
}

TEST(ConfigRecords, TextThatIsNoObjectIsAnError) {
    // Arrays, null and plain strings are valid JSON but no object. The last two rows show that
    // text after the object and a byte that is not UTF-8 also make the whole text fail.
    for (const char* text : {"", "{", "[1]", "null", "\"x\"", "{\"a\": 1} trailing", "{\"a\": \"\xFF\"}"}) {
        EXPECT_FALSE(KorvelSdk::ParseConfigText(text).ok()) << text;
    }
}

TEST(ConfigRecords, TextNestedTooDeepIsAnError) {
    // A served text: 70,000 levels under a key nothing reads, and under one that is read.
    const int levels = 70000;
    // The limit has to hold for the text as a whole, so it is tried under a key that the record
    // ignores and under one that it reads.
    for (std::string key : {"extra", "data"}) {
        std::string text = "{\"" + key + "\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
        auto parsed = KorvelSdk::ParseConfigText(text);
        ASSERT_FALSE(parsed.ok()) << key;
        // The outer object is level 1, so the 64th bracket opens level 65.
        std::string column = std::to_string(key.size() + 5 + 64);
        EXPECT_EQ(parsed.error().message,
                  "the configuration text is nested deeper than 64 levels (line 1, column " + column + ")");
    }
    // The object and 63 arrays make exactly 64 levels, the deepest text that is still accepted.
    std::string deepest = R"({"BundleId": "com.deep", "extra": )" + std::string(63, '[') + std::string(63, ']') + "}";
    auto parsed = KorvelSdk::ParseConfigText(deepest);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    EXPECT_EQ(parsed->BundleId, "com.deep");
}

TEST(ConfigRecords, BundledConfiguration) {
    Engine::Resources resources({DORVANE_SOURCE_ASSETS_DIR});
    auto text = resources.LoadText("promo/config.json");
    ASSERT_TRUE(text.ok());
    // The bundled text spells out as many keys as the full sample above, so adding a field to the
    // record means updating this asset too.
    ASSERT_EQ(json::parse(*text).size(), 37u);
    KvCrossPromoAssetRoot r = Parse(*text);
    EXPECT_EQ(r.BundleId, "com.quillet.dorvane");
    EXPECT_EQ(r.display_forceupdate, 0);
    EXPECT_EQ(r.AdmobInID, (std::vector<std::string>{"ca-app-pub-3940256099942544/1033173712"}));
    ASSERT_EQ(r.data.size(), 3u);
    for (const auto& app : r.data) {
        // Each bundled app needs one or two videos.
        EXPECT_FALSE(app.appvideourl.empty()) << app.appname;
        EXPECT_LE(app.appvideourl.size(), 2u) << app.appname;
        // Icon addresses must be relative, without a scheme, because they are looked up below next
        // to the configuration in the promo folder.
        EXPECT_FALSE(KorvelSdk::HasScheme(app.appiconurl.url)) << app.appiconurl.url;
        for (const auto& video : app.appvideourl) {
            // Fails when a video is named in the configuration but is not among the assets.
            EXPECT_TRUE(resources.ResolvePath("promo/" + video.url).ok()) << video.url;
        }
        EXPECT_TRUE(resources.ResolvePath("promo/" + app.appiconurl.url).ok()) << app.appiconurl.url;
    }
}

TEST(ConfigRecords, FeedAssetMakesBackupAdsInfo) {
    KorvelSdk::CrossPromo::NimbraPromotedAsset asset = json::parse(R"({"id": "camp-1", "file_path": "p",
        "file_url": "u", "tracking_link": "https://t.example/click", "tracking_impression": "https://t.example/imp",
        "cp_format": "video", "store_ios_url": "https://ios.example/app", "game": {"id": "g", "name": "Game",
        "apple_id": 9007199254740993, "bundle_id": "com.q.game", "os_type": "android"},
        "videoUrl": "https://v.example/a.mp4", "videoIndex": 3})");
    // This is 2^53 + 1, which a double cannot hold; read as a floating-point number it would come
    // out as 9007199254740992. The id must therefore stay an integer all the way.
    EXPECT_EQ(asset.game.apple_id, 9007199254740993);
    // Ad type and privacy flag are given by the caller; the other values checked here are copied
    // out of the asset, some under a new name: tracking_link becomes clickUrl and store_ios_url
    // becomes redirectionUrl.
    KorvelSdk::BackupAdsInfo info(asset, KorvelSdk::BackupAdType::BackupRV, true);
    EXPECT_EQ(info.gameName, "Game");
    EXPECT_EQ(info.bundleId, "com.q.game");
    EXPECT_EQ(info.videoUrl, "https://v.example/a.mp4");
    EXPECT_EQ(info.clickUrl, "https://t.example/click");
    EXPECT_EQ(info.impressionUrl, "https://t.example/imp");
    EXPECT_EQ(info.redirectionUrl, "https://ios.example/app");
    EXPECT_EQ(info.videoIndex, 3);
    EXPECT_EQ(info.nimbraCampaignId, "camp-1");
    EXPECT_EQ(info.adType, KorvelSdk::BackupAdType::BackupRV);
    EXPECT_TRUE(info._restrictedPrivacy);
    // The asset has nothing for these three, so they stay empty.
    EXPECT_TRUE(info.videoClip.empty() && info.adjustAppId.empty() && info.adjustCampaignId.empty());
    // The other feed records keep their keys too.
    KorvelSdk::CrossPromo::AssetModel model = json(asset);
    // The model is filled from the asset's JSON but writes only eight top-level keys, fewer than
    // the ten in the sample, so keys it does not know are passed over without an error.
    EXPECT_EQ(json(model).size(), 8u);
    EXPECT_EQ(model.game.bundle_id, "com.q.game");
}

TEST(ConfigUrls, ReferencesResolveAgainstTheConfigurationAddress) {
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;
    };
    // A relative reference replaces the last segment of the base path, and the base's query and
    // fragment are dropped while the reference keeps its own. Steps above the root stop there:
    // three times ../ from /p/ still gives /a.mp4. A reference starting with two slashes takes
    // only the scheme from the base, and a base without a path gets a slash.
    const Case cases[] = {
        {"file:///opt/assets/promo/config.json", "videos/a.mp4", "file:///opt/assets/promo/videos/a.mp4"},
        {"http://h.example/p/config.json?v=2#top", "a.mp4", "http://h.example/p/a.mp4"},
        {"http://h.example/p/q/config.json", "../a.mp4", "http://h.example/p/a.mp4"},
        {"http://h.example/p/config.json", "../../../a.mp4", "http://h.example/a.mp4"},
        {"http://h.example/p/config.json", "./v/./a.mp4", "http://h.example/p/v/a.mp4"},
        {"http://h.example/p/config.json", "/a.mp4", "http://h.example/a.mp4"},
        {"https://h.example/p/config.json", "//cdn.example/a.mp4", "https://cdn.example/a.mp4"},
        {"http://h.example/p/config.json", "https://o.example/a.mp4", "https://o.example/a.mp4"},
        {"http://h.example/p/config.json", "a.mp4?x=1#f", "http://h.example/p/a.mp4?x=1#f"},
        {"http://h.example", "a.mp4", "http://h.example/a.mp4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KorvelSdk::ResolveReference(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
    }
    // The scheme is matched without regard to case but as a whole, so "files" does not count as
    // "file".
    EXPECT_TRUE(KorvelSdk::IsFileAddress("FILE:///x"));
    EXPECT_FALSE(KorvelSdk::IsFileAddress("files:///x"));
}

TEST(ConfigUrls, PatternsAreFilledWithEncodedValues) {
    // Every {0} is filled, not just the first, and dots need no encoding.
    EXPECT_EQ(KorvelSdk::FillUrlPattern("https://s.example/a?id={0}&b={0}", "com.q.app"),
              "https://s.example/a?id=com.q.app&b=com.q.app");
    // Characters with a meaning in an address are percent-encoded, so a value cannot add a
    // parameter or a path segment of its own.
    EXPECT_EQ(KorvelSdk::FillUrlPattern("https://s.example/{0}", "a&b=c d/"), "https://s.example/a%26b%3Dc%20d%2F");
    EXPECT_EQ(KorvelSdk::FillUrlPattern("no hole", "x"), "no hole");
}

TEST(VersionOrder, TextualCollation) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Versions are compared as text, character by character, and not as numbers. "1.9" comes after
    // "1.10" because 9 is greater than 1 at the third character, and "2" comes after "10" for the
    // same reason at the first.
    const Case cases[] = {
        {"1.9", "1.10", 1}, {"1.10", "1.9", -1}, {"1.1.7", "1.1.7", 0}, {"2", "10", 1}, {"1.1.8", "1.1.7", 1},
    };
    for (const auto& c : cases) {
        // The result is compared exactly, so the function must return -1, 0 or 1 and not just a
        // value with the right sign.
        EXPECT_EQ(KorvelSdk::CompareVersionText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

}  // namespace
