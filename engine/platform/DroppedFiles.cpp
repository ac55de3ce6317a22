/*
 * Looks up the FilePicker first, then tests the dropped paths in turn; one that cannot be resolved
 * or is not a regular file is passed over without ending the search.
 */
#include "engine/platform/DroppedFiles.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FilePicker.h"

namespace Engine {

bool DeliverDroppedFiles(Runtime& runtime, const std::vector<std::string>& paths) {
    if (paths.empty()) return false;
    FilePicker* picker = runtime.FindService<FilePicker>();
    if (!picker || !picker->pending()) {
        Log::Info("dropped file ignored, no file pick is open: {}", paths.front());
        return false;
    }
    for (const std::string& dropped : paths) {
        std::error_code error;
        std::filesystem::path path = std::filesystem::absolute(dropped, error);
        if (error || !std::filesystem::is_regular_file(path, error)) continue;
        if (paths.size() > 1) Log::Info("{} files dropped, the first one is taken", paths.size());
        Log::Info("dropped file answers the pick: {}", path.string());
        // Answer runs the asker's callback before it returns, and that may open another pick;
        // returning at once keeps a later path from answering it.
        picker->Answer(path.lexically_normal());
        return true;
    }
    Log::Info("dropped item ignored, not a file: {}", paths.front());
    return false;
}

}  // namespace Engine
