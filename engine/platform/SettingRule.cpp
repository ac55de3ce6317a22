/*
 * Builds the rules that limit a setting's value and tests values against them. Each factory fills
 * the fields its kind needs and the wording for messages. Fits compares the rule with the
 * setting's declared type, and Refusal then judges single values. Refusal doesn't report a
 * mismatch between value type and rule kind, so that has to be caught by Fits.
 */
#include "engine/platform/SettingRule.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Engine {

namespace {

// The shortest text that reads back as the number: "0.5", "1", "86400".
std::string NumberText(double value) {
    // The longest shortest-form double has 24 characters, such as "-2.2250738585072014e-308", so
    // 32 are enough. to_chars writes no closing NUL, hence the end pointer below.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

SettingRule SettingRule::Whole(std::int64_t min, std::int64_t max) {
    SettingRule rule;
    rule.kind = Kind::Whole;
    rule.wholeMin = min;
    rule.wholeMax = max;
    rule.allowed = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return rule;
}

SettingRule SettingRule::Number(double min, double max) {
    SettingRule rule;
    rule.kind = Kind::Number;
    rule.numberMin = min;
    rule.numberMax = max;
    rule.allowed = "a number from " + NumberText(min) + " to " + NumberText(max);
    return rule;
}

SettingRule SettingRule::OneOf(std::vector<std::string> choices) {
    SettingRule rule;
    rule.kind = Kind::OneOf;
    rule.allowed = "one of";
    // Choices "a" and "b" read "one of a, b". This has to run before the choices are moved away.
    for (size_t n = 0; n < choices.size(); ++n) rule.allowed += (n == 0 ? " " : ", ") + choices[n];
    rule.choices = std::move(choices);
    return rule;
}

SettingRule SettingRule::Text(std::string allowed, Check check) {
    SettingRule rule;
    rule.kind = Kind::Text;
    rule.allowed = std::move(allowed);
    rule.check = std::move(check);
    return rule;
}

// Tests the type and the rule itself, not the default's value: Whole(1, 5) fits a declared 9,
// which Refusal would turn down.
bool SettingRule::Fits(const SettingValue& declared) const {
    switch (kind) {
        case Kind::Whole:
            return std::holds_alternative<std::int64_t>(declared) && wholeMin <= wholeMax;
        case Kind::Number:
            return std::holds_alternative<double>(declared) && std::isfinite(numberMin) && std::isfinite(numberMax) &&
                   numberMin <= numberMax;
        case Kind::OneOf:
            return std::holds_alternative<std::string>(declared) && !choices.empty();
        case Kind::Text:
            return std::holds_alternative<std::string>(declared) && static_cast<bool>(check);
        default:
            return true;
    }
}

std::optional<std::string> SettingRule::Refusal(const SettingValue& value) const {
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Comes before the kinds, so a Text rule's check never sees a NUL byte.
        if (text->find('\0') != std::string::npos) return "holds a NUL byte";
        if (kind == Kind::OneOf && std::find(choices.begin(), choices.end(), *text) == choices.end()) {
            return "is not one of the choices";
        }
        if (kind == Kind::Text && check) return check(*text);
        return std::nullopt;
    }
    if (const auto* whole = std::get_if<std::int64_t>(&value); whole && kind == Kind::Whole) {
        if (*whole < wholeMin || *whole > wholeMax) return "is out of range";
    }
    if (const auto* number = std::get_if<double>(&value); number && kind == Kind::Number) {
        // Written as a negated range because comparisons with NaN are false: NaN is refused here,
        // while "below min or above max" would let it through.
        if (!(*number >= numberMin && *number <= numberMax)) return "is out of range";
    }
    return std::nullopt;
}

}  // namespace Engine
