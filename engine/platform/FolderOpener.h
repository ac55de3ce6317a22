#pragma once
// Shows a folder in the desktop's file manager. Only a folder that exists is opened, through a
// file:// address built here from its absolute path (every byte outside the unreserved set and
// '/' percent-encoded), never through a command line. The desktop opener is installed by the
// window backend; until then (headless runs, tests) the address is only recorded and logged.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Service.h"

namespace Engine {

class Runtime;

class FolderOpener : public Service {
public:
    using Opener = std::function<Result<void>(const std::string& url)>;

    explicit FolderOpener(Runtime&);

    // Refuses a path that is not an existing folder; otherwise the opener's error, if any.
    Result<void> OpenFolder(const std::filesystem::path& folder);
    void SetOpener(Opener value) { opener = std::move(value); }
    bool hasOpener() const { return static_cast<bool>(opener); }

    // The addresses handed on, oldest first.
    const std::vector<std::string>& opened() const { return history; }

    static std::string FileUrl(const std::filesystem::path& absolute);

private:
    Opener opener;
    std::vector<std::string> history;
};

}  // namespace Engine
