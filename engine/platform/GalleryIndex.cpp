/*
 * Reads folders from disk into sorted albums and turns typed text into a path, keeping no state
 * between calls. Scan lists the root and its visible subfolders through ListFolder, which filters
 * names with Hidden and Matches before it asks the disk about an entry, and then merges the lists.
 * Disk errors only shorten or empty a list; they are not reported to the caller. ResolveTypedPath
 * stands apart from the listing and does not check that its result exists.
 */
#include "engine/platform/GalleryIndex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Hidden(const fs::path& path) {
    std::string name = path.filename().string();
    return name.empty() || name.front() == '.';
}

struct TypeExtensions {
    std::string_view mimeType;
    std::array<std::string_view, 6> extensions;
};

constexpr TypeExtensions kKnownTypes[] = {
    {"image/png", {"png"}},
    {"image/jpeg", {"jpg", "jpeg", "jpe"}},
    {"image/*", {"png", "jpg", "jpeg", "jpe", "gif", "webp"}},
    {"text/plain", {"txt"}},
};

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands, so "50%" is unchanged, while
        // "a%20b" becomes "a b" (2 * 16 + 0 = 32, a space).
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

bool GalleryIndex::Matches(const fs::path& file, std::string_view mimeType) {
    std::string type = Lower(Trim(mimeType));
    if (type.empty() || type == "*/*" || type == "*") return true;
    std::string extension = Lower(file.extension().string());
    if (extension.empty()) return false;
    extension.erase(0, 1);  // the dot
    for (const TypeExtensions& known : kKnownTypes) {
        if (known.mimeType != type) continue;
        return std::find(known.extensions.begin(), known.extensions.end(), extension) != known.extensions.end();
    }
    // "image/gif" has no entry in the table, so "A.GIF", lowered to "gif", is compared with the
    // text after the slash. A type without a slash fits nothing here.
    size_t slash = type.find('/');
    return slash != std::string::npos && type.substr(slash + 1) == extension;
}

void GalleryIndex::SortNewestFirst(std::vector<GalleryPicture>& pictures) {
    std::sort(pictures.begin(), pictures.end(), [](const GalleryPicture& a, const GalleryPicture& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        if (a.name != b.name) return a.name < b.name;
        // Files in two albums can share both time and name, and std::sort does not keep equal
        // elements in order, so the path settles the last tie.
        return a.path < b.path;
    });
}

std::vector<GalleryPicture> GalleryIndex::ListFolder(const fs::path& folder, std::string_view mimeType) {
    std::vector<GalleryPicture> pictures;
    std::error_code error;
    // With an error_code a missing or unreadable folder does not throw: error is set and the loop
    // is skipped. If a later increment fails, the loop ends and the pictures found so far are
    // kept.
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        if (Hidden(entry.path()) || !Matches(entry.path(), mimeType)) continue;
        std::error_code entryError;
        // This follows symbolic links, so a link to a picture is listed too, under the link's own
        // name.
        if (!entry.is_regular_file(entryError) || entryError) continue;
        fs::file_time_type modified = entry.last_write_time(entryError);
        if (entryError) continue;  // gone since it was listed
        pictures.push_back({entry.path(), entry.path().filename().string(), modified});
    }
    SortNewestFirst(pictures);
    return pictures;
}

std::vector<GalleryAlbum> GalleryIndex::Scan(const fs::path& root, std::string_view mimeType) {
    std::vector<GalleryAlbum> albums;
    // An empty root still gives this album, without pictures, so the result has at least one
    // element.
    GalleryAlbum all{std::string(kAllPictures), root,
                     root.empty() ? std::vector<GalleryPicture>{} : ListFolder(root, mimeType)};
    if (!root.empty()) {
        std::error_code error;
        fs::directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::error_code entryError;
            if (Hidden(it->path()) || !it->is_directory(entryError) || entryError) continue;
            albums.push_back({it->path().filename().string(), it->path(), ListFolder(it->path(), mimeType)});
        }
    }
    std::sort(albums.begin(), albums.end(), [](const GalleryAlbum& a, const GalleryAlbum& b) {
        // Folding puts "b" before "C", where plain bytes would not (98 against 67). Names equal
        // after folding, such as "Trip" and "trip", fall back to byte order, which keeps the
        // result the same at every scan.
        std::string foldedA = Lower(a.name), foldedB = Lower(b.name);
        return foldedA != foldedB ? foldedA < foldedB : a.name < b.name;
    });
    for (const GalleryAlbum& album : albums) {
        all.pictures.insert(all.pictures.end(), album.pictures.begin(), album.pictures.end());
    }
    // Each list arrives sorted, but joining them end to end does not keep the order, so the whole
    // is sorted again.
    SortNewestFirst(all.pictures);
    // Inserted after the albums are sorted, so that no subfolder's name can take the first place.
    albums.insert(albums.begin(), std::move(all));
    return albums;
}

std::optional<fs::path> GalleryIndex::ResolveTypedPath(std::string_view typed, const fs::path& root,
                                                       const fs::path& home) {
    std::string_view text = Trim(typed);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = Trim(text.substr(1, text.size() - 2));
    }
    std::string name(text);
    if (name.starts_with("file://")) name = PercentDecoded(std::string_view(name).substr(7));
    if (name.empty()) return std::nullopt;

    fs::path path;
    if (name == "~") {
        path = home;
    } else if (name.starts_with("~/")) {
        path = home / name.substr(2);
    } else {
        path = fs::path(name);
        if (path.is_relative()) path = root / path;
    }
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // Normalising works on the text alone: "/a/b/../c" becomes "/a/c" without a look at the disk,
    // so symbolic links are not resolved.
    return (error ? path : absolute).lexically_normal();
}

}  // namespace Engine
