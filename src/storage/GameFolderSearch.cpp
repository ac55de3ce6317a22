/*
 * Tries the folders on the way down to a path until a caller's test accepts one, and starts an
 * export below the external storage root. The search itself touches no disk: IsExistingFile and
 * IsExistingFolder fit its test parameter and do the looking.
 */
#include "storage/GameFolderSearch.h"

#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"

namespace Main::View {

void ExportIntoGameFolder(Engine::Runtime& runtime, const std::string& folderPath,
                          Engine::HandlerList<ExportOutcome>& report,
                          const std::function<void(const std::string&)>& callBack) {
    std::filesystem::path root = runtime.GetService<Engine::Platform>().externalStorageRoot();
    std::string candidate = root.string() + "/" + folderPath;
    Engine::Log::Info("path :{}", candidate);
    // The root is tested, not the candidate, which holds at least the slash and so is never empty.
    if (root.empty()) {
        Engine::Log::Error("no external storage is set");
        report.Raise(ExportOutcome::GameSkinSaveFailed);
    } else {
        callBack(candidate);
    }
    report.Raise(ExportOutcome::RatingOffered);
}

std::optional<std::string> SearchBelowAncestors(const std::string& dataPath, const std::string& relative,
                                                const std::function<bool(const std::filesystem::path&)>& found) {
    std::string prefix = "/";
    if (found(prefix + relative)) return prefix + relative;
    std::size_t start = 0;
    // For "/a/b" the pieces are "", "a" and "b": the empty one, from the leading slash, is
    // skipped, then "/a/" and "/a/b/" are tried. The last piece has no slash after it and ends the
    // loop.
    while (start <= dataPath.size()) {
        std::size_t slash = dataPath.find('/', start);
        std::size_t end = slash == std::string::npos ? dataPath.size() : slash;
        std::string_view piece = std::string_view(dataPath).substr(start, end - start);
        if (!piece.empty()) {
            prefix += std::string(piece) + "/";
            if (found(prefix + relative)) return prefix + relative;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return std::nullopt;
}

bool IsExistingFile(const std::filesystem::path& path) {
    // With an error code the query reports failure instead of throwing, so a path that cannot be
    // queried counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool IsExistingFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace Main::View
