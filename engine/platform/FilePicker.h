#pragma once
// How the app asks the user for a file. One pick is open at a time; whoever can answer it (the
// in-app gallery browser, an automation script) reads what is asked and answers with a path or a
// cancel. The asker only ever sees its callback, so it does not care who answered.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Service.h"

namespace Engine {

class Runtime;

class FilePicker : public Service {
public:
    using Done = std::function<void(std::optional<std::filesystem::path>)>;

    explicit FilePicker(Runtime&) {}

    // Opens a pick. A pick still open is cancelled first (its callback gets nullopt); should that
    // callback open yet another, this newer request replaces and cancels it as well.
    void Request(std::string title, std::string mimeType, Done done);
    bool pending() const { return open; }
    // Of the open pick; empty when none is open.
    const std::string& title() const { return pickTitle; }
    const std::string& mimeType() const { return pickMimeType; }
    // Counts the picks opened, so that an answerer can tell a new pick from the one it shows.
    uint64_t serial() const { return requests; }
    // Ends the open pick with a path, or nullopt for cancel; false when none is open. The callback
    // runs after the pick is closed, so it may open another.
    bool Answer(std::optional<std::filesystem::path> path);

private:
    bool open = false;
    std::string pickTitle;
    std::string pickMimeType;
    Done pickDone;
    uint64_t requests = 0;
};

}  // namespace Engine
