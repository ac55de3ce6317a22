#include "engine/platform/AppSettings.h"

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/FileIo.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// A settings file is a handful of lines; anything far bigger is not one.
constexpr std::size_t kMaxSettingsFileBytes = 4 * 1024 * 1024;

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

std::string ToJsonText(const SettingValue& value) {
    // Replace, not throw, on bytes that are not UTF-8 (a command-line string may hold any).
    return std::visit([](const auto& v) { return Json(v).dump(-1, ' ', false, Json::error_handler_t::replace); },
                      value);
}

const char* JsonTypeName(const Json& value) {
    if (value.is_number_float()) {
        return "a fractional number";
    }
    if (value.is_number()) {
        return "an integer";
    }
    return value.type_name();
}

// The file's value for a setting declared like `declared`, if it has that type. An integer is
// accepted for a double; nothing else is converted.
std::optional<SettingValue> FromJson(const Json& value, const SettingValue& declared) {
    switch (declared.index()) {
        case 0:
            if (value.is_boolean()) {
                return SettingValue(value.get<bool>());
            }
            break;
        case 1:
            if (value.is_number_unsigned()) {
                auto number = value.get<std::uint64_t>();
                if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                    return SettingValue(static_cast<std::int64_t>(number));
                }
            } else if (value.is_number_integer()) {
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
    return std::nullopt;
}

// from_chars takes no leading '+', which people type on command lines.
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

std::optional<SettingValue> ParseText(std::string_view text, const SettingValue& declared) {
    switch (declared.index()) {
        case 0: {
            std::string lower(text);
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
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            return SettingValue(number);
        }
        case 2: {
            std::string_view digits = WithoutPlus(text);
            double number = 0;
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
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

// Line and column (1-based) of the byte nlohmann reports; it counts the failing byte as read.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t bytesRead) {
    std::size_t offset = std::min(bytesRead == 0 ? 0 : bytesRead - 1, text.size());
    std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
    std::size_t lineStart = text.rfind('\n', offset == 0 ? std::string_view::npos : offset - 1);
    lineStart = (lineStart == std::string_view::npos || offset == 0) ? 0 : lineStart + 1;
    return {line, offset - lineStart + 1};
}

}  // namespace

const SettingValue& AppSettings::Entry::Current() const {
    if (commandLineValue) {
        return *commandLineValue;
    }
    if (fileValue) {
        return *fileValue;
    }
    return defaultValue;
}

const AppSettings::Entry* AppSettings::Find(std::string_view key) const {
    auto found = index.find(key);
    return found == index.end() ? nullptr : &entries[found->second];
}

AppSettings::Entry* AppSettings::Find(std::string_view key) {
    auto found = index.find(key);
    return found == index.end() ? nullptr : &entries[found->second];
}

void AppSettings::Declare(std::string key, SettingValue defaultValue, std::string description) {
    if (key.empty()) {
        Log::Error("setting declared without a key");
        return;
    }
    if (Find(key) != nullptr) {
        Log::Error("setting '{}' declared twice; keeping the first declaration", key);
        return;
    }
    Entry entry{key, std::move(defaultValue), std::nullopt, std::nullopt, std::move(description)};
    if (auto pending = undeclared.find(key); pending != undeclared.end()) {
        Json value = Json::parse(pending->second, nullptr, false);
        if (auto typed = FromJson(value, entry.defaultValue)) {
            entry.fileValue = std::move(typed);
        } else {
            Log::Error("setting '{}' in the settings file should be {}, not {}; using the default", key,
                       TypeName(entry.defaultValue), JsonTypeName(value));
        }
        undeclared.erase(pending);
    }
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
    const std::string path(origin);
    Json document;
    try {
        document = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& error) {
        auto [line, column] = LineAndColumn(text, error.byte);
        // nlohmann's text reads "[json.exception...] parse error at line L, column C: <reason>".
        std::string reason = error.what();
        if (auto colon = reason.find(": "); colon != std::string::npos) {
            reason = reason.substr(colon + 2);
        }
        return MakeError(path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason);
    } catch (const Json::exception& error) {
        return MakeError(path + ": " + error.what());
    }
    if (!document.is_object()) {
        return MakeError(path + ": the settings file must hold a JSON object, not " +
                         std::string(JsonTypeName(document)));
    }

    for (const auto& [key, value] : document.items()) {
        Entry* entry = Find(key);
        if (entry == nullptr) {
            Log::Info("{}: unknown setting '{}' (kept, but nothing uses it)", path, key);
            undeclared[key] = value.dump(-1, ' ', false, Json::error_handler_t::replace);
            continue;
        }
        if (auto typed = FromJson(value, entry->defaultValue)) {
            entry->fileValue = std::move(typed);
        } else {
            Log::Error("{}: setting '{}' should be {}, not {}; ignoring it", path, key, TypeName(entry->defaultValue),
                       JsonTypeName(value));
        }
    }
    return {};
}

Result<void> AppSettings::Set(std::string_view key, std::string_view text) {
    Entry* entry = Find(key);
    if (entry == nullptr) {
        return MakeError("unknown setting '" + std::string(key) + "'");
    }
    auto value = ParseText(text, entry->defaultValue);
    if (!value) {
        return MakeError("setting '" + std::string(key) + "' expects " + TypeName(entry->defaultValue) + ", got '" +
                         std::string(text) + "'");
    }
    entry->commandLineValue = std::move(value);
    return {};
}

template <typename Wanted>
const Wanted* AppSettings::Typed(std::string_view key, const char* getter) const {
    const Entry* entry = Find(key);
    const Wanted* value = entry != nullptr ? std::get_if<Wanted>(&entry->Current()) : nullptr;
    if (value == nullptr && reportedMisuse.emplace(key).second) {
        if (entry == nullptr) {
            Log::Error("{}('{}'): no such setting is declared", getter, key);
        } else {
            Log::Error("{}('{}'): the setting is declared as {}", getter, key, TypeName(entry->defaultValue));
        }
    }
    return value;
}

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

std::optional<std::string> AppSettings::UndeclaredValue(std::string_view key) const {
    auto found = undeclared.find(key);
    if (found == undeclared.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<SettingDescription> AppSettings::Describe() const {
    std::vector<SettingDescription> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries) {
        result.push_back(SettingDescription{entry.key, TypeName(entry.defaultValue), ToJsonText(entry.defaultValue),
                                            ToJsonText(entry.Current()), entry.description, Source(entry.key)});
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
    }
    return text;
}

}  // namespace Engine
