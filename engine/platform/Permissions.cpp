/*
 * Answers permission queries from a set of refused names: a name not in the set is granted, even
 * an unknown one. Request adds to the log before answering, repeats included, while HasPermission
 * leaves no trace.
 */
#include "engine/platform/Permissions.h"

namespace Engine {

const char* PermissionStateName(PermissionState state) {
    return state == PermissionState::Granted ? "Granted" : "Denied";
}

bool Permissions::HasPermission(std::string_view permission) const {
    return refused.find(permission) == refused.end();
}

PermissionState Permissions::Request(std::string_view permission) {
    asked.emplace_back(permission);
    return HasPermission(permission) ? PermissionState::Granted : PermissionState::Denied;
}

std::set<std::string, std::less<>> ParsePermissionList(std::string_view text) {
    std::set<std::string, std::less<>> names;
    std::size_t start = 0;
    // The bound is inclusive so that the piece after the last comma is handled; start then becomes
    // size + 1 and the loop ends. "A, ,B" gives A and B, since blank pieces are dropped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view piece = text.substr(start, comma - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        if (!piece.empty()) names.emplace(piece);
        start = comma + 1;
    }
    return names;
}

}  // namespace Engine
