/*
 * Runs operations by name after checking their argument. The Register overloads wrap each callable
 * into one signature that takes the argument variant, and Add stores it with its kind and a weak
 * reference to its owner. Lookups go through Find, which treats an entry whose owner is gone as
 * unknown. CallWithText converts script text to the registered kind and then hands over to Call.
 */
#include "engine/core/OperationRegistry.h"

#include <cctype>
#include <charconv>

namespace Engine {

namespace {

// Letters, digits and underscores, not starting with a digit: "A2" passes, "2A" and the empty text
// do not. The casts matter because passing a negative char to the cctype functions is undefined.
bool IsIdentifier(std::string_view text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

const char* KindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Int:
            return "an integer";
        case ArgumentKind::String:
            return "a text";
    }
    return "?";
}

ArgumentKind KindOfArgument(const OperationArgument& argument) {
    if (std::holds_alternative<int>(argument)) return ArgumentKind::Int;
    if (std::holds_alternative<std::string>(argument)) return ArgumentKind::String;
    return ArgumentKind::None;
}

}  // namespace

// Splits at the first dot, so "A.B.C" becomes "A" and "B.C" and fails on the dot left in the
// second part. "Cape." fails because its second part is empty.
bool OperationRegistry::IsValidName(std::string_view name) {
    size_t dot = name.find('.');
    return dot != std::string_view::npos && IsIdentifier(name.substr(0, dot)) && IsIdentifier(name.substr(dot + 1));
}

Result<void> OperationRegistry::Register(std::string name, Object& owner, std::function<void()> operation) {
    return Add(std::move(name), owner, ArgumentKind::None,
               [operation = std::move(operation)](const OperationArgument&) { operation(); });
}

Result<void> OperationRegistry::Register(std::string name, Object& owner, std::function<void(int)> operation) {
    // std::get throws if the variant holds another type; Call compares the kinds before it runs
    // this.
    return Add(std::move(name), owner, ArgumentKind::Int,
               [operation = std::move(operation)](const OperationArgument& arg) { operation(std::get<int>(arg)); });
}

Result<void> OperationRegistry::Register(std::string name, Object& owner,
                                         std::function<void(const std::string&)> operation) {
    return Add(
        std::move(name), owner, ArgumentKind::String,
        [operation = std::move(operation)](const OperationArgument& arg) { operation(std::get<std::string>(arg)); });
}

Result<void> OperationRegistry::Add(std::string name, Object& owner, ArgumentKind kind,
                                    std::function<void(const OperationArgument&)> run) {
    if (!IsValidName(name)) return MakeError("not an operation name (Class.Operation): \"" + name + "\"");
    auto it = entries.find(name);
    // A dead owner does not block its name: the stale entry is still in the map and is overwritten
    // below.
    if (it != entries.end() && it->second.owner) return MakeError("operation already registered: " + name);
    entries.insert_or_assign(std::move(name), Entry{WeakRef<Object>(&owner), kind, std::move(run)});
    return {};
}

// The returned pointer leads into the map, and the entry behind it can be overwritten once its
// owner is gone. Use it before running code that may register operations.
Result<const OperationRegistry::Entry*> OperationRegistry::Find(std::string_view name) const {
    auto it = entries.find(name);
    if (it == entries.end() || !it->second.owner) return MakeError("unknown operation: " + std::string(name));
    return &it->second;
}

Result<void> OperationRegistry::Call(std::string_view name, const OperationArgument& argument) {
    auto found = Find(name);
    if (!found) return found.error();
    const Entry& entry = **found;
    // A text is optional: called without one, the operation gets the empty text.
    if (entry.kind == ArgumentKind::String && std::holds_alternative<std::monostate>(argument)) {
        auto run = entry.run;
        run(std::string());
        return {};
    }
    // Anything other than an exact match is refused; an integer is not turned into text for a
    // String operation.
    if (KindOfArgument(argument) != entry.kind) {
        return MakeError(std::string(name) + " takes " + KindName(entry.kind) + ", given " +
                         KindName(KindOfArgument(argument)));
    }
    // Copied: the operation may register or drop operations while it runs.
    auto run = entry.run;
    run(argument);
    return {};
}

// The kind is looked up first because it decides how the text is read: "12" becomes a number for
// an Int operation but stays text for a String one.
Result<void> OperationRegistry::CallWithText(std::string_view name, std::string_view argumentText) {
    auto kind = KindOf(name);
    if (!kind) return kind.error();
    switch (*kind) {
        case ArgumentKind::None:
            if (!argumentText.empty()) return MakeError(std::string(name) + " takes no argument");
            return Call(name);
        case ArgumentKind::Int: {
            int value = 0;
            const char* end = argumentText.data() + argumentText.size();
            auto [ptr, ec] = std::from_chars(argumentText.data(), end, value);
            // The whole text must be consumed: "-3" is accepted, while "12x" stops at the x and is
            // refused. A leading plus or space and a number too large for int are refused too.
            if (argumentText.empty() || ec != std::errc() || ptr != end) {
                return MakeError(std::string(name) + " takes an integer, given \"" + std::string(argumentText) + "\"");
            }
            return Call(name, value);
        }
        case ArgumentKind::String:
            return Call(name, std::string(argumentText));
    }
    return MakeError("unknown operation: " + std::string(name));
}

bool OperationRegistry::Has(std::string_view name) const { return Find(name).ok(); }

Result<ArgumentKind> OperationRegistry::KindOf(std::string_view name) const {
    auto found = Find(name);
    if (!found) return found.error();
    return (*found)->kind;
}

std::vector<std::string> OperationRegistry::Names() const {
    std::vector<std::string> names;
    // The map is ordered by name, which gives the sorted result; entries of gone owners are
    // skipped.
    for (const auto& [name, entry] : entries) {
        if (entry.owner) names.push_back(name);
    }
    return names;
}

}  // namespace Engine
