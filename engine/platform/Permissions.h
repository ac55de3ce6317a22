#pragma once
// Runtime permissions as a desktop stand-in for the phone's: a desktop app holds every permission,
// so each is granted unless the settings name it as refused (to see what a refusal does). A
// request answers at once; nothing asks the user.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

enum class PermissionState { Granted = 1, Denied = 2 };

// "Granted", "Denied".
const char* PermissionStateName(PermissionState state);

class Permissions : public Service {
public:
    explicit Permissions(Runtime&) {}

    bool HasPermission(std::string_view permission) const;
    // Records the request (tests read requests()) and returns the state the app now holds.
    PermissionState Request(std::string_view permission);

    // Permissions named here are refused ("android.permission.CAMERA", ...).
    void SetRefused(std::set<std::string, std::less<>> names) { refused = std::move(names); }
    const std::vector<std::string>& requests() const { return asked; }

private:
    std::set<std::string, std::less<>> refused;
    std::vector<std::string> asked;
};

// The refused names of a comma-separated setting, blanks around each name dropped.
std::set<std::string, std::less<>> ParsePermissionList(std::string_view text);

}  // namespace Engine
