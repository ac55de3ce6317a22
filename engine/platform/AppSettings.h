#pragma once
// The app's configuration: every setting is declared with a default, a description and the rule
// of what it takes (SettingRule), then overridden by a JSON settings file and by the command line,
// in that order of precedence (defaults < settings file < command line, whatever order the layers
// are applied in).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "engine/platform/SettingRule.h"

namespace Engine {

enum class SettingSource { Default, File, CommandLine };

struct SettingDescription {
    std::string key;
    std::string type;          // "string", "int", "double" or "bool"
    std::string defaultValue;  // as JSON text
    std::string currentValue;  // as JSON text
    std::string description;
    std::string allowed;  // the rule in words; empty when any value of the type goes
    SettingSource source = SettingSource::Default;
};

class AppSettings {
public:
    // Declaring a key twice is a programming error: logged, the first declaration stays; so are a
    // rule that does not fit the type and a default the rule refuses.
    // A key met earlier in a settings file as unknown takes that file's value now, when its type
    // and rule allow it (otherwise that is logged and the default stays).
    void Declare(std::string key, SettingValue defaultValue, std::string description, SettingRule rule = {});
    bool IsDeclared(std::string_view key) const;

    // Merges a JSON object over what earlier files set. Unknown keys are logged as warnings and
    // kept (UndeclaredKeys). A file that cannot be read, is not JSON (comments are allowed), nests
    // deeper than kMaxJsonDepth or is not an object is an error naming line and column where
    // known; so is a value of the wrong type or one its rule refuses, naming the key, the value
    // and what is allowed. A file with an error changes nothing.
    Result<void> LoadFile(const std::filesystem::path& path);
    // The same for settings text already in memory; origin names it in messages.
    Result<void> LoadText(std::string_view text, std::string_view origin);

    // A command-line override, parsed as the declared type: integers and doubles in decimal
    // (doubles must be finite), bools as true/false, 1/0, yes/no, on/off (any case); then held to
    // the setting's rule. An error changes nothing.
    Result<void> Set(std::string_view key, std::string_view text);

    // Reading an undeclared key, or a key as another type, is a programming error: the zero value
    // of the getter's type is returned and the mistake is logged once per key.
    std::string GetString(std::string_view key) const;
    std::int64_t GetInt(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    bool GetBool(std::string_view key) const;

    SettingSource Source(std::string_view key) const;
    // Keys from settings files that nothing declared, with their values as JSON text.
    std::vector<std::string> UndeclaredKeys() const;
    std::optional<std::string> UndeclaredValue(std::string_view key) const;

    // Every declared setting in declaration order, for --help and the README.
    std::vector<SettingDescription> Describe() const;
    std::string DescribeText() const;

private:
    struct Entry {
        std::string key;
        SettingValue defaultValue;
        std::optional<SettingValue> fileValue;
        std::optional<SettingValue> commandLineValue;
        std::string description;
        SettingRule rule;

        const SettingValue& Current() const;
    };

    const Entry* Find(std::string_view key) const;
    Entry* Find(std::string_view key);
    // The entry when it is declared with the alternative Wanted; otherwise logs once and null.
    template <typename Wanted>
    const Wanted* Typed(std::string_view key, const char* getter) const;

    std::vector<Entry> entries;
    std::map<std::string, std::size_t, std::less<>> index;
    std::map<std::string, std::string, std::less<>> undeclared;
    mutable std::set<std::string, std::less<>> reportedMisuse;
};

}  // namespace Engine
