/*
 * Sorts a loader's error message into a short phrase by searching it for known words, once the
 * file's path has been cut out of it.
 */
#include "storage/PictureProblem.h"

#include <array>
#include <utility>

std::string PictureProblem(std::string_view loadError, std::string_view path) {
    std::string message(loadError);
    // An empty path would be found at the same position for ever, with nothing to erase, so the
    // loop would not end.
    if (!path.empty()) {
        for (size_t at = message.find(path); at != std::string::npos; at = message.find(path, at)) {
            // For the path "/x/empty.png" the message "/x/empty.png: truncated" becomes ":
            // truncated" and gives "is damaged"; with the path left in, "empty" would match first.
            message.erase(at, path.size());
        }
    }
    // The first match wins: a file too large to read is "too large", not "cannot be read".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kReasons{{
        {"too large", "is too large"},
        {"decoder memory", "is too large"},
        {"larger than", "is too large"},
        {"out of memory", "is too large"},
        {"empty", "is empty"},
        {"not a PNG", "is not a picture"},
        {"not a JPEG", "is not a picture"},
        {"truncated", "is damaged"},
        {"corrupt", "is damaged"},
        {"invalid picture size", "is damaged"},
    }};
    for (const auto& [needle, reason] : kReasons) {
        if (message.find(needle) != std::string::npos) return std::string(reason);
    }
    // Tested after the table, so a message that also names damage or size gets that reason
    // instead.
    if (message.find("unsupported") != std::string::npos) return "is not a picture this editor reads";
    return "cannot be read";
}
