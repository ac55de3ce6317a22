/*
 * Turns the SDK's records into JSON and back through one field list per record: a Fields overload
 * hands its visitor a key and a reference for each field. For reading, the visitor is a Reader,
 * whose Convert overloads check the JSON type and go back into Fields for nested records. For
 * writing, it is a lambda in Write that fills a JSON object. ParseConfigText checks the nesting
 * before it parses, then reads the root record by the same route. A wrong value costs only the
 * field it was meant for, which keeps what it held.
 */
#include "promo/config/ConfigJson.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JsonNesting.h"

namespace KorvelSdk {

using nlohmann::json;

namespace {

// The visitor that reads a record's fields: each call looks its key up and converts the value; a
// failed conversion leaves the field alone and is logged with the key's path.
class Reader {
public:
    Reader(const json& object, std::string path) : object(object), path(std::move(path)) {}

    template <typename T>
    void operator()(const char* key, T& field) const {
        auto it = object.find(key);
        if (it == object.end()) return;
        // The path serves the log alone. At the top level it is the bare key; deeper down, the
        // parts join up as in data[0].appvideourl[1].url.
        std::string where = path.empty() ? std::string(key) : path + "." + key;
        // Converting into a copy keeps the field intact when Convert fails. The copy starts from
        // the current value because a nested record is read on top of what it already holds.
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
        // std::string has a value_type too, so without the exclusion it would be described as a
        // list.
        if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
            return "a list of " + Kind<typename T::value_type>() + "s";
        } else {
            std::string kind = Kind<T>();
            // Of the names Kind returns, only "object" takes "an".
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

    // No coercion: the number 12 is refused for a string field. The unused path parameter keeps
    // the signature equal to the list and record overloads, so generic code can call Convert for a
    // value of either sort.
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
        // Not a JSON boolean, so a whole number may stand in: 1, -1 and 2.0 give true, 0 gives
        // false, while 0.5 and the text "true" are refused.
        int64_t number = 0;
        if (!Integer(value, number, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())) {
            return false;
        }
        out = number != 0;
        return true;
    }
    static bool Convert(const json& value, int32_t& out, const std::string&) {
        int64_t number = 0;
        // The range is checked in 64 bits before narrowing: 2147483648 is refused instead of
        // wrapping to a negative number.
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
        // Compared as a double, before the cast: 1e39 is beyond FLT_MAX (about 3.4e38) and is
        // refused, since float cannot hold it.
        if (!std::isfinite(number) || std::fabs(number) > double(FLT_MAX)) return false;
        out = float(number);
        return true;
    }
    template <typename T>
    static bool Convert(const json& value, std::vector<T>& out, const std::string& where) {
        if (!value.is_array()) return false;
        // The list is built aside and moved in only when each element converts, so ["a", 1] leaves
        // a list of strings as it was. On success it replaces the old list, and [] empties it.
        std::vector<T> list;
        list.reserve(value.size());
        for (size_t n = 0; n < value.size(); ++n) {
            // Elements start from their default values, not from the old list's entries, so a key
            // missing in an element takes the record's constructor value.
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
        // Once the value is an object this succeeds: a wrong field is logged by the nested Reader
        // and skipped, so it does not make an enclosing list fail. The Fields overloads are
        // declared further down; the call finds them through its Reader argument when the template
        // is instantiated.
        Fields(Reader(value, where), out);
        return true;
    }

private:
    // An integral JSON number within [low, high]; a float counts when it has no fraction.
    static bool Integer(const json& value, int64_t& out, int64_t low, int64_t high) {
        // Tested first because is_number_integer is also true for unsigned values, and one above
        // the int64 range would come out negative there. No check against low is needed: the
        // callers' lower bounds are all negative.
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
            // The checks above keep this cast defined: 5.0 gives 5, while 5.5 and 1e19 have been
            // refused by now.
            int64_t whole = int64_t(number);
            if (whole < low || whole > high) return false;
            out = whole;
            return true;
        }
        return false;
    }

    // A reference, not a copy: a Reader must not outlive the JSON object it was built from. The
    // ones made here are temporaries that last for one Fields call.
    const json& object;
    std::string path;
};

// Each record's fields, in declaration order, as visit("key", field) calls. The same list reads
// (a Reader on a mutable record) and writes (a json-filling visitor on a const one).
template <typename Record, typename... Types>
concept OneOf = (std::is_same_v<std::remove_const_t<Record>, Types> || ...);

// A field left out of such a list is neither read nor written, and nothing reports it, so a new
// field needs its own visit line. Changing a key makes texts that carry the old one silently fall
// back to the field's current value.
template <typename Visit, OneOf<URLClass> Record>
void Fields(Visit&& visit, Record& r) {
    visit("url", r.url);
    visit("name", r.name);
    visit("isDownloaded", r.isDownloaded);
}

template <typename Visit, OneOf<KvCrossPromoAsset> Record>
void Fields(Visit&& visit, Record& r) {
    visit("id", r.id);
    visit("appname", r.appname);
    visit("Aappstoreid", r.Aappstoreid);
    visit("Iappstoreid", r.Iappstoreid);
    visit("appiconurl", r.appiconurl);
    // A list of records, unlike the single appiconurl above it: one bare object here is logged as
    // a wrong type and the list stays as it was.
    visit("appvideourl", r.appvideourl);
    visit("isVideoDownloaded", r.isVideoDownloaded);
}

template <typename Visit, OneOf<KvCrossPromoAssetRoot> Record>
void Fields(Visit&& visit, Record& r) {
    visit("jsonversion", r.jsonversion);
    visit("minversionforceupdate", r.minversionforceupdate);
    visit("ad_Start_Level", r.ad_Start_Level);
    visit("rate_Us_level", r.rate_Us_level);
    visit("display_Admob_intrestitial_Probablity", r.display_Admob_intrestitial_Probablity);
    visit("display_Admob_reward_Probablity", r.display_Admob_reward_Probablity);
    visit("display_Admob_intrestitial", r.display_Admob_intrestitial);
    visit("display_Admob_reward", r.display_Admob_reward);
    visit("display_Admob_appopen", r.display_Admob_appopen);
    visit("display_Admob_banner", r.display_Admob_banner);
    visit("display_IS_banner_ads", r.display_IS_banner_ads);
    visit("display_IS_interstitial_ads", r.display_IS_interstitial_ads);
    visit("display_IS_reward_ads", r.display_IS_reward_ads);
    visit("display_interstitial_reloadtime", r.display_interstitial_reloadtime);
    visit("display_kvinterstitial", r.display_kvinterstitial);
    visit("display_direct_review", r.display_direct_review);
    visit("display_crosspromovideoBox_ads", r.display_crosspromovideoBox_ads);
    visit("display_crosspromonativebanner_ads", r.display_crosspromonativebanner_ads);
    visit("display_crosspromobannercollection_ads", r.display_crosspromobannercollection_ads);
    visit("display_forceupdate", r.display_forceupdate);
    visit("feedbackmail", r.feedbackmail);
    visit("moreappurl", r.moreappurl);
    visit("PrivacyPolicy", r.PrivacyPolicy);
    visit("ISAppKey", r.ISAppKey);
    visit("AdmobAppKey", r.AdmobAppKey);
    visit("ExtraURL", r.ExtraURL);
    visit("tutorial_url", r.tutorial_url);
    visit("IntrestitialAdsStartLevel", r.IntrestitialAdsStartLevel);
    visit("RateAppLevel", r.RateAppLevel);
    visit("BundleId", r.BundleId);
    visit("appStoreID", r.appStoreID);
    visit("AdmobBID", r.AdmobBID);
    visit("AdmobInID", r.AdmobInID);
    visit("AdmobReID", r.AdmobReID);
    visit("AdmobOpenID", r.AdmobOpenID);
    visit("AdmobNativeID", r.AdmobNativeID);
    // Each object in the list gets its own Reader, so one asset with a wrong field does not cost
    // the others. An element that is not an object makes the whole list fail.
    visit("data", r.data);
}

template <typename Visit, OneOf<AIInt> Record>
void Fields(Visit&& visit, Record& r) {
    visit("androiddata", r.androiddata);
    visit("iOSdata", r.iOSdata);
}

template <typename Visit, OneOf<CrossPromo::KvGame> Record>
void Fields(Visit&& visit, Record& r) {
    visit("id", r.id);
    visit("name", r.name);
    visit("apple_id", r.apple_id);
    visit("bundle_id", r.bundle_id);
    visit("os_type", r.os_type);
}

// The seven strings and the game every feed asset starts with; a promoted asset adds its video.
template <typename Visit,
          OneOf<CrossPromo::AssetModel, CrossPromo::KvPromotedAsset> Record>
void Fields(Visit&& visit, Record& r) {
    visit("id", r.id);
    visit("file_path", r.file_path);
    visit("file_url", r.file_url);
    visit("tracking_link", r.tracking_link);
    visit("tracking_impression", r.tracking_impression);
    visit("cp_format", r.cp_format);
    visit("store_ios_url", r.store_ios_url);
    visit("game", r.game);
    // Decided at compile time, so AssetModel needs no video members for this body to compile.
    // OneOf ignores const, so the test also holds for the const record that Write passes.
    if constexpr (!OneOf<Record, CrossPromo::AssetModel>) {
        visit("videoUrl", r.videoUrl);
        visit("videoIndex", r.videoIndex);
    }
}

// Fills a record from the top-level value a from_json call is given.
template <typename T>
void ReadTop(const json& value, T& record) {
    // The empty path makes logged keys start at this record, even when the caller took the value
    // from inside a larger document.
    if (!Reader::Convert(value, record, "")) {
        Engine::Log::Error("configuration: expected an object; keeping the record's values");
    }
}

// Nested records and lists go through their own to_json.
template <typename T>
void Write(json& j, const T& record) {
    // Whatever j held is dropped. nlohmann::json sorts object keys by name, so the written text
    // does not follow the order of the visits.
    j = json::object();
    Fields([&j](const char* key, const auto& field) { j[key] = field; }, record);
}

}  // namespace

// nlohmann::json finds these pairs by argument-dependent lookup, so each must sit in its record's
// own namespace; that is why the CrossPromo pairs stand apart at the end.
void to_json(json& j, const URLClass& record) { Write(j, record); }
void from_json(const json& j, URLClass& record) { ReadTop(j, record); }
void to_json(json& j, const KvCrossPromoAsset& record) { Write(j, record); }
void from_json(const json& j, KvCrossPromoAsset& record) { ReadTop(j, record); }
void to_json(json& j, const KvCrossPromoAssetRoot& record) { Write(j, record); }
void from_json(const json& j, KvCrossPromoAssetRoot& record) { ReadTop(j, record); }
void to_json(json& j, const AIInt& record) { Write(j, record); }
void from_json(const json& j, AIInt& record) { ReadTop(j, record); }

Engine::Result<KvCrossPromoAssetRoot> ParseConfigText(std::string_view text) {
    // The text comes from a server; a document nested this deep would overflow the stack later.
    if (auto deep = Engine::FindTooDeepJson(text)) {
        Engine::TextPosition at = Engine::PositionInText(text, *deep);
        return Engine::MakeError("the configuration text is nested deeper than " +
                                 std::to_string(Engine::kMaxJsonDepth) + " levels (line " + std::to_string(at.line) +
                                 ", column " + std::to_string(at.column) + ")");
    }
    // The null callback and the false turn exceptions off: bad text, the empty one included, gives
    // a discarded value that the next line tests.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return Engine::MakeError("the configuration text is not valid JSON");
    if (!parsed.is_object()) return Engine::MakeError("the configuration text is not a JSON object");
    // Starts from a new record, so a key missing in this text takes the constructor value, not one
    // from an earlier configuration.
    KvCrossPromoAssetRoot record;
    Fields(Reader(parsed, ""), record);
    return record;
}

std::string ConfigToText(const KvCrossPromoAssetRoot& record) {
    return json(record).dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace CrossPromo {

// GameToPromote is an alias of KvGame, so this pair converts it too; a second pair for it would be
// a redefinition.
void to_json(json& j, const KvGame& record) { Write(j, record); }
void from_json(const json& j, KvGame& record) { ReadTop(j, record); }
void to_json(json& j, const KvPromotedAsset& record) { Write(j, record); }
void from_json(const json& j, KvPromotedAsset& record) { ReadTop(j, record); }
void to_json(json& j, const AssetModel& record) { Write(j, record); }
void from_json(const json& j, AssetModel& record) { ReadTop(j, record); }

}  // namespace CrossPromo

}  // namespace KorvelSdk
