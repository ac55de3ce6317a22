/*
 * Resolves a folder to its real absolute path, turns that into a file URL and passes it to the
 * opener, or only logs it when none is installed. The history gains the URL in both cases, but not
 * when the opener fails.
 */
#include "engine/platform/FolderOpener.h"

#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

FolderOpener::FolderOpener(Runtime&) {}

std::string FolderOpener::FileUrl(const std::filesystem::path& absolute) {
    std::string url = "file://";
    for (unsigned char c : absolute.native()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

Result<void> FolderOpener::OpenFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(absolute, error)) {
        return MakeError("not a folder: " + folder.string());
    }
    std::string url = FileUrl(absolute);
    if (opener) {
        if (auto opened = opener(url); !opened) return opened;
    } else {
        Log::Info("no file manager here; would show {}", url);
    }
    history.push_back(url);
    return {};
}

}  // namespace Engine
