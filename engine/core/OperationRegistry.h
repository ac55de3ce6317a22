#pragma once
// Public operations of components under "Class.Operation" names ("MasterCanvas.ClickButtonPencil",
// "Cape.NewSetup"), each taking nothing, an integer or a string. The scene design binds controls
// to these names and the automation script calls them, so both speak one vocabulary and a
// misspelt name is an error instead of a silent no-op.
//
// An operation belongs to the object that registered it and disappears with it. The first live
// registration of a name stays; a second one is refused, like the single instances it serves.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"

namespace Engine {

class Runtime;

using OperationArgument = std::variant<std::monostate, int, std::string>;

enum class ArgumentKind { None, Int, String };

class OperationRegistry : public Service {
public:
    explicit OperationRegistry(Runtime&) {}

    Result<void> Register(std::string name, Object& owner, std::function<void()> operation);
    Result<void> Register(std::string name, Object& owner, std::function<void(int)> operation);
    Result<void> Register(std::string name, Object& owner, std::function<void(const std::string&)> operation);

    // Member-function forms: registry.Register("Cape.NewSetup", cape, &Cape::NewSetup).
    template <typename C>
    Result<void> Register(std::string name, C& owner, void (C::*method)()) {
        return Register(std::move(name), owner, std::function<void()>([&owner, method] { (owner.*method)(); }));
    }
    template <typename C>
    Result<void> Register(std::string name, C& owner, void (C::*method)(int)) {
        return Register(std::move(name), owner,
                        std::function<void(int)>([&owner, method](int value) { (owner.*method)(value); }));
    }
    template <typename C>
    Result<void> Register(std::string name, C& owner, void (C::*method)(const std::string&)) {
        return Register(std::move(name), owner,
                        std::function<void(const std::string&)>(
                            [&owner, method](const std::string& value) { (owner.*method)(value); }));
    }

    // Runs the operation; an unknown name, a gone owner or an argument of the wrong kind is an
    // error and runs nothing. A text operation called without an argument gets the empty text.
    Result<void> Call(std::string_view name, const OperationArgument& argument = {});
    // The argument as a script writes it: empty for none, a decimal integer, or any text.
    Result<void> CallWithText(std::string_view name, std::string_view argumentText);

    bool Has(std::string_view name) const;
    Result<ArgumentKind> KindOf(std::string_view name) const;
    std::vector<std::string> Names() const;  // live operations, sorted

    // "Class.Operation": two identifiers joined by one dot.
    static bool IsValidName(std::string_view name);

private:
    struct Entry {
        WeakRef<Object> owner;
        ArgumentKind kind;
        std::function<void(const OperationArgument&)> run;
    };

    Result<void> Add(std::string name, Object& owner, ArgumentKind kind,
                     std::function<void(const OperationArgument&)> run);
    Result<const Entry*> Find(std::string_view name) const;

    std::map<std::string, Entry, std::less<>> entries;
};

}  // namespace Engine
