#pragma once
// What a setting takes besides its type: declared with the setting, checked for every value a
// settings file or the command line gives it, and described in messages and --help. A string never
// takes a NUL byte, whatever its rule: it would cut a path or an address short where it is used.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

// The declared default fixes a setting's type. A string literal makes a string setting.
using SettingValue = std::variant<bool, std::int64_t, double, std::string>;

class SettingRule {
public:
    // Why a string is refused (read after the value, as in "has an unknown entry 'x'"), or nothing.
    using Check = std::function<std::optional<std::string>(const std::string&)>;

    // Any value of the setting's type.
    SettingRule() = default;
    // A whole number from min to max, for an int setting.
    static SettingRule Whole(std::int64_t min, std::int64_t max);
    // A finite number from min to max, for a double setting.
    static SettingRule Number(double min, double max);
    // Exactly one of these texts, for a string setting.
    static SettingRule OneOf(std::vector<std::string> choices);
    // A string that check accepts; allowed says in words which strings those are.
    static SettingRule Text(std::string allowed, Check check);

    // Whether the rule can hold for a setting declared like this.
    bool Fits(const SettingValue& declared) const;
    // Why the value is refused ("is out of range", ...), or nothing.
    std::optional<std::string> Refusal(const SettingValue& value) const;
    // What the rule allows, in words; empty when it allows any value of the type.
    const std::string& Allowed() const { return allowed; }

private:
    enum class Kind { Any, Whole, Number, OneOf, Text };

    Kind kind = Kind::Any;
    std::int64_t wholeMin = 0;
    std::int64_t wholeMax = 0;
    double numberMin = 0.0;
    double numberMax = 0.0;
    std::vector<std::string> choices;
    Check check;
    std::string allowed;
};

}  // namespace Engine
