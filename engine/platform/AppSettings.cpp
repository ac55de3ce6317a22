/*
 * Keeps typed settings by key, each with a declared default that a settings file and, above that,
 * the command line can override. Declare, LoadText and Set fill separate fields of an entry, and
 * Current picks among them whenever a getter asks, so the order of loading and setting does not
 * matter. The default's type fixes the setting's type, and a value is converted and put to the
 * entry's rule before it is stored as an override. File values for keys nobody has declared wait
 * as JSON text in undeclared until Declare takes them up, whereas Set needs the declaration first.
 */
#include "engine/platform/AppSettings.h"

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/FileIo.h"
#include "engine/platform/JsonNesting.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// A settings file is a handful of lines; anything far bigger is not one.
constexpr std::size_t kMaxSettingsFileBytes = 4 * 1024 * 1024;

// The case numbers are positions in the SettingValue variant. FromJson and ParseText switch on the
// same numbers, so all three must change together if its alternatives are reordered or extended.
const char* TypeName(const SettingValue& value) {
    switch (value.index()) {
        case 0:
            return "bool";
        case 1:
            return "int";
        case 2:
            return "double";
        default:
            return "string";
    }
}

// Strings come out quoted and escaped, so a message shows the string "5" and the number 5
// differently.
std::string ToJsonText(const SettingValue& value) {
    // Replace, not throw, on bytes that are not UTF-8 (a command-line string may hold any).
    return std::visit([](const auto& v) { return Json(v).dump(-1, ' ', false, Json::error_handler_t::replace); },
                      value);
}

// Fractional numbers are tested first because is_number holds for them too. The library's own
// type_name says "number" for both kinds, which would make a message about a wrong number type
// useless.
const char* JsonTypeName(const Json& value) {
    if (value.is_number_float()) {
        return "a fractional number";
    }
    if (value.is_number()) {
        return "an integer";
    }
    return value.type_name();
}

// The file's value for a setting declared like `declared`, or why it is none ("should be int, not
// a string"). An integer is accepted for a double; nothing else is converted.
Result<SettingValue> FromJson(const Json& value, const SettingValue& declared) {
    switch (declared.index()) {
        case 0:
            if (value.is_boolean()) {
                return SettingValue(value.get<bool>());
            }
            break;
        case 1:
            // Unsigned has to be tested before integer, since is_number_integer also holds for
            // unsigned values. 9223372036854775808, one past the largest int64, is parsed as
            // unsigned and refused here instead of wrapping to a negative number.
            if (value.is_number_unsigned()) {
                auto number = value.get<std::uint64_t>();
                if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    return MakeError("is out of range");
                }
                return SettingValue(static_cast<std::int64_t>(number));
            }
            if (value.is_number_integer()) {
                return SettingValue(value.get<std::int64_t>());
            }
            break;
        case 2:
            if (value.is_number()) {
                return SettingValue(value.get<double>());
            }
            break;
        default:
            if (value.is_string()) {
                return SettingValue(value.get<std::string>());
            }
            break;
    }
    // A file value of 5.0 for an int ends up here as well: it is parsed as a float, so the message
    // reads "should be int, not a fractional number".
    return MakeError(std::string("should be ") + TypeName(declared) + ", not " + JsonTypeName(value));
}

// A value as messages quote it: long ones are cut (at a character boundary) so that the message
// stays a line.
std::string Excerpt(std::string text) {
    constexpr std::size_t kMax = 60;
    if (text.size() <= kMax) {
        return text;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until it stands
    // on a first byte. With a three-byte character at bytes 59 to 61, the cut goes from 60 to 59
    // and the whole character is dropped.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    return text + "...";
}

// Command-line text as messages quote it. Built by appends: GCC 12's -Wrestrict misfires on the
// operator+ chain.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(Excerpt(std::string(text))).append(1, '\'');
    return quoted;
}

// "setting 'k' = 5 is out of range; allowed: a number from 0 to 1"; valueText as Excerpt leaves it.
std::string Refused(std::string_view key, const std::string& valueText, const std::string& reason,
                    const SettingRule& rule) {
    std::string message = "setting '" + std::string(key) + "' = " + valueText + " " + reason;
    if (!rule.Allowed().empty()) {
        message += "; allowed: " + rule.Allowed();
    }
    return message;
}

// What a settings file's value gives a setting declared with `declared` and `rule`.
Result<SettingValue> Accepted(std::string_view key, const SettingValue& declared, const SettingRule& rule,
                              const Json& value) {
    // A wrong type and a broken rule are folded into one refusal, so both give the same form of
    // message. The rule is asked only once the value has the declared type.
    auto typed = FromJson(value, declared);
    std::optional<std::string> refusal =
        typed ? rule.Refusal(*typed) : std::optional<std::string>(typed.error().message);
    if (!refusal) {
        return typed;
    }
    return MakeError(
        Refused(key, Excerpt(value.dump(-1, ' ', false, Json::error_handler_t::replace)), *refusal, rule));
}

// from_chars takes no leading '+', which people type on command lines.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5". "+-5", "++5" and a lone "+" keep their sign, so that from_chars then
    // refuses them rather than reading "+-5" as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// Reads command-line text as the type of the declared default; nullopt means it does not parse as
// that type. The setting's rule is not looked at here, that is left to Set.
std::optional<SettingValue> ParseText(std::string_view text, const SettingValue& declared) {
    switch (declared.index()) {
        case 0: {
            std::string lower(text);
            // The parameter is unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold for bytes outside ASCII.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") {
                return SettingValue(true);
            }
            if (lower == "false" || lower == "0" || lower == "no" || lower == "off") {
                return SettingValue(false);
            }
            return std::nullopt;
        }
        case 1: {
            std::string_view digits = WithoutPlus(text);
            std::int64_t number = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            // The whole text must be used up: for "12abc" from_chars reads 12 and stops at the
            // "a", and the text is refused. Numbers too large for int64 come back as an error.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            return SettingValue(number);
        }
        case 2: {
            std::string_view digits = WithoutPlus(text);
            double number = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            // from_chars also reads "inf" and "nan" as doubles, hence the extra test for a finite
            // number.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
                !std::isfinite(number)) {
                return std::nullopt;
            }
            return SettingValue(number);
        }
        default:
            return SettingValue(std::string(text));
    }
}

const char* SourceName(SettingSource source) {
    switch (source) {
        case SettingSource::File:
            return "settings file";
        case SettingSource::CommandLine:
            return "command line";
        default:
            return "default";
    }
}

// "origin:line:column: " of a byte offset.
std::string Where(std::string_view origin, std::string_view text, std::size_t offset) {
    TextPosition at = PositionInText(text, offset);
    return std::string(origin) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
}

}  // namespace

// The command line wins over the file and the file over the default. The reference points into the
// entry, which lets Typed hand out a pointer without copying the value.
const SettingValue& AppSettings::Entry::Current() const {
    if (commandLineValue) {
        return *commandLineValue;
    }
    if (fileValue) {
        return *fileValue;
    }
    return defaultValue;
}

// The index maps a key to a position in entries rather than to an address, so it stays right when
// entries grows. This relies on entries being appended and not removed or reordered.
const AppSettings::Entry* AppSettings::Find(std::string_view key) const {
    auto found = index.find(key);
    return found == index.end() ? nullptr : &entries[found->second];
}

AppSettings::Entry* AppSettings::Find(std::string_view key) {
    auto found = index.find(key);
    return found == index.end() ? nullptr : &entries[found->second];
}

void AppSettings::Declare(std::string key, SettingValue defaultValue, std::string description, SettingRule rule) {
    if (key.empty()) {
        Log::Error("setting declared without a key");
        return;
    }
    if (Find(key) != nullptr) {
        Log::Error("setting '{}' declared twice; keeping the first declaration", key);
        return;
    }
    // A bad declaration is logged but still leaves a usable setting: a rule for the wrong type is
    // dropped, and a default that its own rule refuses stays in force.
    if (!rule.Fits(defaultValue)) {
        Log::Error("setting '{}': its rule does not fit a {} setting; declared without it", key,
                   TypeName(defaultValue));
        rule = SettingRule();
    } else if (auto refusal = rule.Refusal(defaultValue)) {
        Log::Error("{} (the declared default)", Refused(key, Excerpt(ToJsonText(defaultValue)), *refusal, rule));
    }
    Entry entry{key, std::move(defaultValue), std::nullopt, std::nullopt, std::move(description), std::move(rule)};
    // A file loaded earlier may already hold this key. Its value could not be checked without a
    // type and rule, so that happens now; as LoadText has long returned, a mistake can only be
    // logged and the default kept.
    if (auto pending = undeclared.find(key); pending != undeclared.end()) {
        auto accepted =
            Accepted(key, entry.defaultValue, entry.rule, Json::parse(pending->second, nullptr, false, false));
        if (accepted) {
            entry.fileValue = std::move(accepted).value();
        } else {
            Log::Error("settings file: {}; using the default", accepted.error().message);
        }
        // Erased whether accepted or not, so that undeclared holds no key that is declared.
        undeclared.erase(pending);
    }
    // The size before the append is the position the new entry is about to get, so this line must
    // come before push_back.
    index.emplace(key, entries.size());
    entries.push_back(std::move(entry));
}

bool AppSettings::IsDeclared(std::string_view key) const { return Find(key) != nullptr; }

Result<void> AppSettings::LoadFile(const std::filesystem::path& path) {
    auto text = ReadTextFile(path, kMaxSettingsFileBytes);
    if (!text) {
        return MakeError("settings file: " + text.error().message);
    }
    return LoadText(text.value(), path.string());
}

Result<void> AppSettings::LoadText(std::string_view text, std::string_view origin) {
    // Checked before parsing: past this depth the document would overflow the stack when printed.
    if (auto deep = FindTooDeepJson(text, kMaxJsonDepth, true)) {
        return MakeError(Where(origin, text, *deep) + "nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels");
    }
    Json document;
    try {
        document = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& error) {
        // nlohmann counts the failing byte as read.
        std::size_t offset = error.byte == 0 ? 0 : error.byte - 1;
        // nlohmann's text reads "[json.exception...] parse error at line L, column C: <reason>".
        std::string reason = error.what();
        // The library's own line and column are cut off up to the first ": ", because Where
        // already puts the position in front.
        if (auto colon = reason.find(": "); colon != std::string::npos) {
            reason = reason.substr(colon + 2);
        }
        return MakeError(Where(origin, text, offset) + reason);
    } catch (const Json::exception& error) {
        return MakeError(std::string(origin) + ": " + error.what());
    }
    if (!document.is_object()) {
        return MakeError(std::string(origin) + ": the settings file must hold a JSON object, not " +
                         std::string(JsonTypeName(document)));
    }

    // Every value is checked before any is taken, so that a file with a mistake changes nothing.
    std::vector<std::pair<Entry*, SettingValue>> values;
    // Unknown keys are held back too, since a bad value further on can still fail the whole file.
    std::vector<std::pair<std::string, std::string>> unknown;
    for (const auto& [key, value] : document.items()) {
        Entry* entry = Find(key);
        if (entry == nullptr) {
            unknown.emplace_back(key, value.dump(-1, ' ', false, Json::error_handler_t::replace));
            continue;
        }
        auto accepted = Accepted(key, entry->defaultValue, entry->rule, value);
        if (!accepted) {
            return MakeError(std::string(origin) + ": " + accepted.error().message);
        }
        values.emplace_back(entry, std::move(accepted).value());
    }
    // From here on nothing is refused. A second file adds to the first: settings it does not
    // mention keep the value loaded before.
    for (auto& [entry, value] : values) {
        entry->fileValue = std::move(value);
    }
    for (auto& [key, value] : unknown) {
        Log::Info("{}: unknown setting '{}' (kept, but nothing uses it)", origin, key);
        undeclared[key] = std::move(value);
    }
    return {};
}

// Unlike a key in a file, an unknown key is an error here, so declarations must come before the
// command line is applied. On failure an earlier command-line value stays.
Result<void> AppSettings::Set(std::string_view key, std::string_view text) {
    Entry* entry = Find(key);
    if (entry == nullptr) {
        return MakeError("unknown setting '" + std::string(key) + "'");
    }
    auto value = ParseText(text, entry->defaultValue);
    if (!value) {
        std::string message = "setting '" + std::string(key) + "' expects " + TypeName(entry->defaultValue) +
                              ", got " + Quoted(text);
        if (!entry->rule.Allowed().empty()) {
            message += "; allowed: " + entry->rule.Allowed();
        }
        return MakeError(message);
    }
    if (auto refusal = entry->rule.Refusal(*value)) {
        return MakeError(Refused(key, Quoted(text), *refusal, entry->rule));
    }
    entry->commandLineValue = std::move(value);
    return {};
}

// Wanted must be exactly the declared type: GetDouble on an int setting finds nothing and does not
// convert. Looking at the current value is enough, because FromJson and ParseText return the same
// alternative as the default.
template <typename Wanted>
const Wanted* AppSettings::Typed(std::string_view key, const char* getter) const {
    const Entry* entry = Find(key);
    const Wanted* value = entry != nullptr ? std::get_if<Wanted>(&entry->Current()) : nullptr;
    // The key is recorded only when the lookup failed, and emplace reports whether it is new. A
    // getter called every frame with a wrong key therefore logs once, and later misuse of that key
    // through another getter stays silent.
    if (value == nullptr && reportedMisuse.emplace(key).second) {
        if (entry == nullptr) {
            Log::Error("{}('{}'): no such setting is declared", getter, key);
        } else {
            Log::Error("{}('{}'): the setting is declared as {}", getter, key, TypeName(entry->defaultValue));
        }
    }
    return value;
}

// On misuse the getters fall back to an empty string, 0, 0.0 or false after Typed has logged it,
// so callers need no error path.
std::string AppSettings::GetString(std::string_view key) const {
    const std::string* value = Typed<std::string>(key, "GetString");
    return value != nullptr ? *value : std::string();
}

std::int64_t AppSettings::GetInt(std::string_view key) const {
    const std::int64_t* value = Typed<std::int64_t>(key, "GetInt");
    return value != nullptr ? *value : 0;
}

double AppSettings::GetDouble(std::string_view key) const {
    const double* value = Typed<double>(key, "GetDouble");
    return value != nullptr ? *value : 0.0;
}

bool AppSettings::GetBool(std::string_view key) const {
    const bool* value = Typed<bool>(key, "GetBool");
    return value != nullptr && *value;
}

// Follows the same precedence as Current and must change with it. A file value equal to the
// default still counts as File, and an undeclared key gives Default without a log entry.
SettingSource AppSettings::Source(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr || (!entry->commandLineValue && !entry->fileValue)) {
        return SettingSource::Default;
    }
    return entry->commandLineValue ? SettingSource::CommandLine : SettingSource::File;
}

std::vector<std::string> AppSettings::UndeclaredKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : undeclared) {
        keys.push_back(key);
    }
    return keys;
}

// The value is returned as JSON text, so a string still has its quotes and escapes.
std::optional<std::string> AppSettings::UndeclaredValue(std::string_view key) const {
    auto found = undeclared.find(key);
    if (found == undeclared.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The list is in order of declaration. Default and current value are JSON text, as in the
// messages.
std::vector<SettingDescription> AppSettings::Describe() const {
    std::vector<SettingDescription> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries) {
        result.push_back(SettingDescription{entry.key, TypeName(entry.defaultValue), ToJsonText(entry.defaultValue),
                                            ToJsonText(entry.Current()), entry.description, entry.rule.Allowed(),
                                            Source(entry.key)});
    }
    return result;
}

std::string AppSettings::DescribeText() const {
    std::string text;
    for (const SettingDescription& item : Describe()) {
        text += item.key + " (" + item.type + ", default " + item.defaultValue + ")";
        if (item.source != SettingSource::Default) {
            text += " = " + item.currentValue + " from the " + SourceName(item.source);
        }
        text += "\n    " + item.description + "\n";
        if (!item.allowed.empty()) {
            text += "    allowed: " + item.allowed + "\n";
        }
    }
    return text;
}

}  // namespace Engine
