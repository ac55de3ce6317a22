#pragma once
// What the picture gallery holds for a pick: its albums (the gallery folder's subfolders) with the
// files of the asked type, newest first, and how a path the user typed or pasted is read.
//
// Only the gallery folder and its direct subfolders are looked at; names starting with '.' (the
// hidden thumbnail caches of file managers) are left out. A folder that cannot be read lists as
// empty: the user sees an empty album, never an error dialog.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct GalleryPicture {
    std::filesystem::path path;  // the folder it was listed in, then its name
    std::string name;            // the file name
    std::filesystem::file_time_type modified{};
};

struct GalleryAlbum {
    std::string name;                      // the folder's name, or kAllPictures
    std::filesystem::path folder;          // the gallery folder itself for kAllPictures
    std::vector<GalleryPicture> pictures;  // newest first
};

class GalleryIndex {
public:
    static constexpr std::string_view kAllPictures = "All pictures";

    // Whether a file fits the pick's type, by its extension in any case: "image/png" takes *.png,
    // "image/jpeg" *.jpg, *.jpeg and *.jpe, "image/*" the common picture types, "*/*" or an empty
    // type everything; any other "kind/sub" type takes files whose extension is "sub".
    static bool Matches(const std::filesystem::path& file, std::string_view mimeType);

    // Newest first; equal times by name, so the order is the same at every listing.
    static void SortNewestFirst(std::vector<GalleryPicture>& pictures);

    // The regular files directly in the folder that fit the type, newest first.
    static std::vector<GalleryPicture> ListFolder(const std::filesystem::path& folder, std::string_view mimeType);

    // kAllPictures first (the gallery folder's own files and every album's, newest first), then
    // one album per subfolder, by name (case folded first, so "b" sorts before "C").
    static std::vector<GalleryAlbum> Scan(const std::filesystem::path& root, std::string_view mimeType);

    // A typed or pasted path as the file it names: blanks around it, quotes around it and a
    // "file://" prefix (with %XX escapes) are taken off, "~" and "~/..." are read against home and
    // any other relative path against the gallery folder. Nothing for a blank entry.
    static std::optional<std::filesystem::path> ResolveTypedPath(std::string_view typed,
                                                                 const std::filesystem::path& root,
                                                                 const std::filesystem::path& home);
};

}  // namespace Engine
