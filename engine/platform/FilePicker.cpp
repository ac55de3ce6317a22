#include "engine/platform/FilePicker.h"

#include <utility>

namespace Engine {

void FilePicker::Request(std::string title, std::string mimeType, Done done) {
    if (open) Answer(std::nullopt);
    bool displaced = open;
    Done displacedDone = std::exchange(pickDone, std::move(done));
    pickTitle = std::move(title);
    pickMimeType = std::move(mimeType);
    open = true;
    ++requests;
    // Opened by the callback of the pick cancelled above; this newer request wins.
    if (displaced && displacedDone) displacedDone(std::nullopt);
}

bool FilePicker::Answer(std::optional<std::filesystem::path> path) {
    if (!open) return false;
    Done done = std::exchange(pickDone, nullptr);
    open = false;
    pickTitle.clear();
    pickMimeType.clear();
    if (done) done(std::move(path));
    return true;
}

}  // namespace Engine
