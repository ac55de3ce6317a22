#include "promo/config/ConfigJson.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

namespace KorvelSdk {

using nlohmann::json;

namespace {

// What the fields of one record are read through: each Field call looks its key up and converts
// the value; a failed conversion leaves the field alone and is logged with the key's path.
class Reader {
public:
    Reader(const json& object, std::string path) : object(object), path(std::move(path)) {}

    template <typename T>
    void Field(const char* key, T& field) const {
        auto it = object.find(key);
        if (it == object.end()) return;
        std::string where = path.empty() ? std::string(key) : path + "." + key;
        T value = field;
        if (Convert(*it, value, where)) {
            field = std::move(value);
        } else {
            Engine::Log::Error("configuration: '{}' is not {}; keeping its value", where, TypeName<T>());
        }
    }

    // "a string", "a list of strings", ...
    template <typename T>
    static std::string TypeName() {
        if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
            return "a list of " + Kind<typename T::value_type>() + "s";
        } else {
            std::string kind = Kind<T>();
            return (kind.front() == 'o' ? "an " : "a ") + kind;
        }
    }
    template <typename T>
    static std::string Kind() {
        if constexpr (std::is_same_v<T, bool>) {
            return "flag";
        } else if constexpr (std::is_same_v<T, int32_t>) {
            return "32-bit integer";
        } else if constexpr (std::is_same_v<T, int64_t>) {
            return "64-bit integer";
        } else if constexpr (std::is_same_v<T, float>) {
            return "number";
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "string";
        } else {
            return "object";
        }
    }

    static bool Convert(const json& value, std::string& out, const std::string&) {
        if (!value.is_string()) return false;
        out = value.get_ref<const std::string&>();
        return true;
    }
    static bool Convert(const json& value, bool& out, const std::string&) {
        if (value.is_boolean()) {
            out = value.get<bool>();
            return true;
        }
        int64_t number = 0;
        if (!Integer(value, number, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())) {
            return false;
        }
        out = number != 0;
        return true;
    }
    static bool Convert(const json& value, int32_t& out, const std::string&) {
        int64_t number = 0;
        if (!Integer(value, number, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) {
            return false;
        }
        out = int32_t(number);
        return true;
    }
    static bool Convert(const json& value, int64_t& out, const std::string&) {
        return Integer(value, out, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    }
    static bool Convert(const json& value, float& out, const std::string&) {
        if (!value.is_number()) return false;
        double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > double(FLT_MAX)) return false;
        out = float(number);
        return true;
    }
    template <typename T>
    static bool Convert(const json& value, std::vector<T>& out, const std::string& where) {
        if (!value.is_array()) return false;
        std::vector<T> list;
        list.reserve(value.size());
        for (size_t n = 0; n < value.size(); ++n) {
            T element{};
            if (!Convert(value[n], element, where + "[" + std::to_string(n) + "]")) return false;
            list.push_back(std::move(element));
        }
        out = std::move(list);
        return true;
    }
    // Records: an object whose keys are read on top of the record's current values.
    template <typename T>
    requires std::is_class_v<T> &&(!requires {
        typename T::value_type;
    }) static bool Convert(const json& value, T& out, const std::string& where) {
        if (!value.is_object()) return false;
        ReadRecord(Reader(value, where), out);
        return true;
    }

private:
    // An integral JSON number within [low, high]; a float counts when it has no fraction.
    static bool Integer(const json& value, int64_t& out, int64_t low, int64_t high) {
        if (value.is_number_unsigned()) {
            uint64_t number = value.get<uint64_t>();
            if (number > uint64_t(high)) return false;
            out = int64_t(number);
            return true;
        }
        if (value.is_number_integer()) {
            int64_t number = value.get<int64_t>();
            if (number < low || number > high) return false;
            out = number;
            return true;
        }
        if (value.is_number_float()) {
            double number = value.get<double>();
            // 2^63 is the first double past the int64 range; both bounds are exact doubles.
            if (!std::isfinite(number) || number != std::trunc(number) || number < -9223372036854775808.0 ||
                number >= 9223372036854775808.0) {
                return false;
            }
            int64_t whole = int64_t(number);
            if (whole < low || whole > high) return false;
            out = whole;
            return true;
        }
        return false;
    }

    const json& object;
    std::string path;
};

void ReadRecord(const Reader& r, URLClass& record) {
    r.Field("url", record.url);
    r.Field("name", record.name);
    r.Field("isDownloaded", record.isDownloaded);
}

void ReadRecord(const Reader& r, KvCrossPromoAsset& record) {
    r.Field("id", record.id);
    r.Field("appname", record.appname);
    r.Field("Aappstoreid", record.Aappstoreid);
    r.Field("Iappstoreid", record.Iappstoreid);
    r.Field("appiconurl", record.appiconurl);
    r.Field("appvideourl", record.appvideourl);
    r.Field("isVideoDownloaded", record.isVideoDownloaded);
}

void ReadRecord(const Reader& r, KvCrossPromoAssetRoot& record) {
    r.Field("jsonversion", record.jsonversion);
    r.Field("minversionforceupdate", record.minversionforceupdate);
    r.Field("ad_Start_Level", record.ad_Start_Level);
    r.Field("rate_Us_level", record.rate_Us_level);
    r.Field("display_Admob_intrestitial_Probablity", record.display_Admob_intrestitial_Probablity);
    r.Field("display_Admob_reward_Probablity", record.display_Admob_reward_Probablity);
    r.Field("display_Admob_intrestitial", record.display_Admob_intrestitial);
    r.Field("display_Admob_reward", record.display_Admob_reward);
    r.Field("display_Admob_appopen", record.display_Admob_appopen);
    r.Field("display_Admob_banner", record.display_Admob_banner);
    r.Field("display_IS_banner_ads", record.display_IS_banner_ads);
    r.Field("display_IS_interstitial_ads", record.display_IS_interstitial_ads);
    r.Field("display_IS_reward_ads", record.display_IS_reward_ads);
    r.Field("display_interstitial_reloadtime", record.display_interstitial_reloadtime);
    r.Field("display_kvinterstitial", record.display_kvinterstitial);
    r.Field("display_direct_review", record.display_direct_review);
    r.Field("display_crosspromovideoBox_ads", record.display_crosspromovideoBox_ads);
    r.Field("display_crosspromonativebanner_ads", record.display_crosspromonativebanner_ads);
    r.Field("display_crosspromobannercollection_ads", record.display_crosspromobannercollection_ads);
    r.Field("display_forceupdate", record.display_forceupdate);
    r.Field("feedbackmail", record.feedbackmail);
    r.Field("moreappurl", record.moreappurl);
    r.Field("PrivacyPolicy", record.PrivacyPolicy);
    r.Field("ISAppKey", record.ISAppKey);
    r.Field("AdmobAppKey", record.AdmobAppKey);
    r.Field("ExtraURL", record.ExtraURL);
    r.Field("tutorial_url", record.tutorial_url);
    r.Field("IntrestitialAdsStartLevel", record.IntrestitialAdsStartLevel);
    r.Field("RateAppLevel", record.RateAppLevel);
    r.Field("BundleId", record.BundleId);
    r.Field("appStoreID", record.appStoreID);
    r.Field("AdmobBID", record.AdmobBID);
    r.Field("AdmobInID", record.AdmobInID);
    r.Field("AdmobReID", record.AdmobReID);
    r.Field("AdmobOpenID", record.AdmobOpenID);
    r.Field("AdmobNativeID", record.AdmobNativeID);
    r.Field("data", record.data);
}

void ReadRecord(const Reader& r, AIInt& record) {
    r.Field("androiddata", record.androiddata);
    r.Field("iOSdata", record.iOSdata);
}

template <typename Game>
void ReadGame(const Reader& r, Game& record) {
    r.Field("id", record.id);
    r.Field("name", record.name);
    r.Field("apple_id", record.apple_id);
    r.Field("bundle_id", record.bundle_id);
    r.Field("os_type", record.os_type);
}
void ReadRecord(const Reader& r, CrossPromo::KvGame& record) { ReadGame(r, record); }
void ReadRecord(const Reader& r, CrossPromo::GameToPromote& record) { ReadGame(r, record); }

// The seven string fields every feed asset starts with.
template <typename Asset>
void ReadAssetHead(const Reader& r, Asset& record) {
    r.Field("id", record.id);
    r.Field("file_path", record.file_path);
    r.Field("file_url", record.file_url);
    r.Field("tracking_link", record.tracking_link);
    r.Field("tracking_impression", record.tracking_impression);
    r.Field("cp_format", record.cp_format);
    r.Field("store_ios_url", record.store_ios_url);
    r.Field("game", record.game);
}
template <typename Asset>
void ReadPromotedAsset(const Reader& r, Asset& record) {
    ReadAssetHead(r, record);
    r.Field("videoUrl", record.videoUrl);
    r.Field("videoIndex", record.videoIndex);
}
void ReadRecord(const Reader& r, CrossPromo::NimbraPromotedAsset& record) { ReadPromotedAsset(r, record); }
void ReadRecord(const Reader& r, CrossPromo::KvPromotedAsset& record) { ReadPromotedAsset(r, record); }
void ReadRecord(const Reader& r, CrossPromo::AssetModel& record) { ReadAssetHead(r, record); }

// Fills a record from the top-level value a from_json call is given.
template <typename T>
void ReadTop(const json& value, T& record) {
    if (!Reader::Convert(value, record, "")) {
        Engine::Log::Error("configuration: expected an object; keeping the record's values");
    }
}

template <typename Game>
void WriteGame(json& j, const Game& record) {
    j = json{{"id", record.id},
             {"name", record.name},
             {"apple_id", record.apple_id},
             {"bundle_id", record.bundle_id},
             {"os_type", record.os_type}};
}

template <typename Asset>
void WriteAssetHead(json& j, const Asset& record) {
    j = json{{"id", record.id},
             {"file_path", record.file_path},
             {"file_url", record.file_url},
             {"tracking_link", record.tracking_link},
             {"tracking_impression", record.tracking_impression},
             {"cp_format", record.cp_format},
             {"store_ios_url", record.store_ios_url},
             {"game", record.game}};
}

template <typename Asset>
void WritePromotedAsset(json& j, const Asset& record) {
    WriteAssetHead(j, record);
    j["videoUrl"] = record.videoUrl;
    j["videoIndex"] = record.videoIndex;
}

}  // namespace

void to_json(json& j, const URLClass& record) {
    j = json{{"url", record.url}, {"name", record.name}, {"isDownloaded", record.isDownloaded}};
}
void from_json(const json& j, URLClass& record) { ReadTop(j, record); }

void to_json(json& j, const KvCrossPromoAsset& record) {
    j = json{{"id", record.id},
             {"appname", record.appname},
             {"Aappstoreid", record.Aappstoreid},
             {"Iappstoreid", record.Iappstoreid},
             {"appiconurl", record.appiconurl},
             {"appvideourl", record.appvideourl},
             {"isVideoDownloaded", record.isVideoDownloaded}};
}
void from_json(const json& j, KvCrossPromoAsset& record) { ReadTop(j, record); }

void to_json(json& j, const KvCrossPromoAssetRoot& r) {
    j = json{
        {"jsonversion", r.jsonversion},
        {"minversionforceupdate", r.minversionforceupdate},
        {"ad_Start_Level", r.ad_Start_Level},
        {"rate_Us_level", r.rate_Us_level},
        {"display_Admob_intrestitial_Probablity", r.display_Admob_intrestitial_Probablity},
        {"display_Admob_reward_Probablity", r.display_Admob_reward_Probablity},
        {"display_Admob_intrestitial", r.display_Admob_intrestitial},
        {"display_Admob_reward", r.display_Admob_reward},
        {"display_Admob_appopen", r.display_Admob_appopen},
        {"display_Admob_banner", r.display_Admob_banner},
        {"display_IS_banner_ads", r.display_IS_banner_ads},
        {"display_IS_interstitial_ads", r.display_IS_interstitial_ads},
        {"display_IS_reward_ads", r.display_IS_reward_ads},
        {"display_interstitial_reloadtime", r.display_interstitial_reloadtime},
        {"display_kvinterstitial", r.display_kvinterstitial},
        {"display_direct_review", r.display_direct_review},
        {"display_crosspromovideoBox_ads", r.display_crosspromovideoBox_ads},
        {"display_crosspromonativebanner_ads", r.display_crosspromonativebanner_ads},
        {"display_crosspromobannercollection_ads", r.display_crosspromobannercollection_ads},
        {"display_forceupdate", r.display_forceupdate},
        {"feedbackmail", r.feedbackmail},
        {"moreappurl", r.moreappurl},
        {"PrivacyPolicy", r.PrivacyPolicy},
        {"ISAppKey", r.ISAppKey},
        {"AdmobAppKey", r.AdmobAppKey},
        {"ExtraURL", r.ExtraURL},
        {"tutorial_url", r.tutorial_url},
        {"IntrestitialAdsStartLevel", r.IntrestitialAdsStartLevel},
        {"RateAppLevel", r.RateAppLevel},
        {"BundleId", r.BundleId},
        {"appStoreID", r.appStoreID},
        {"AdmobBID", r.AdmobBID},
        {"AdmobInID", r.AdmobInID},
        {"AdmobReID", r.AdmobReID},
        {"AdmobOpenID", r.AdmobOpenID},
        {"AdmobNativeID", r.AdmobNativeID},
        {"data", r.data},
    };
}
void from_json(const json& j, KvCrossPromoAssetRoot& record) { ReadTop(j, record); }

void to_json(json& j, const AIInt& record) {
    j = json{{"androiddata", record.androiddata}, {"iOSdata", record.iOSdata}};
}
void from_json(const json& j, AIInt& record) { ReadTop(j, record); }

Engine::Result<KvCrossPromoAssetRoot> ParseConfigText(std::string_view text) {
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return Engine::MakeError("the configuration text is not valid JSON");
    if (!parsed.is_object()) return Engine::MakeError("the configuration text is not a JSON object");
    KvCrossPromoAssetRoot record;
    ReadRecord(Reader(parsed, ""), record);
    return record;
}

std::string ConfigToText(const KvCrossPromoAssetRoot& record) {
    return json(record).dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace CrossPromo {

void to_json(json& j, const KvGame& record) { WriteGame(j, record); }
void from_json(const json& j, KvGame& record) { ReadTop(j, record); }
void to_json(json& j, const GameToPromote& record) { WriteGame(j, record); }
void from_json(const json& j, GameToPromote& record) { ReadTop(j, record); }
void to_json(json& j, const NimbraPromotedAsset& record) { WritePromotedAsset(j, record); }
void from_json(const json& j, NimbraPromotedAsset& record) { ReadTop(j, record); }
void to_json(json& j, const KvPromotedAsset& record) { WritePromotedAsset(j, record); }
void from_json(const json& j, KvPromotedAsset& record) { ReadTop(j, record); }
void to_json(json& j, const AssetModel& record) { WriteAssetHead(j, record); }
void from_json(const json& j, AssetModel& record) { ReadTop(j, record); }

}  // namespace CrossPromo

}  // namespace KorvelSdk
