/*
 * Works out the app's folders once, when Paths is constructed, from a PathsEnvironment that holds
 * the variables as plain text. The home folder comes first, the data and config folders fall back
 * to places under it, and the config folder then leads to user-dirs.dirs, where FindUserDir looks
 * up the pictures folder. The getters return an override if one is set and otherwise build on
 * those stored defaults. Asking for a path creates nothing; only the Ensure methods make folders.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/platform/FileIo.h"

namespace Engine {
namespace {

constexpr const char* kAppFolder = "dorvane";
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

std::string FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// XDG variables that are unset, empty or relative are to be ignored.
std::filesystem::path BaseFolder(const std::string& variable, const std::filesystem::path& fallback) {
    // An empty path is not absolute, so one test covers unset, empty and relative values.
    std::filesystem::path folder(variable);
    return folder.is_absolute() ? folder.lexically_normal() : fallback;
}

std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path, error);
    // If the current folder cannot be found, the path is kept as given, so the result may still be
    // relative.
    return (error ? path : result).lexically_normal();
}

std::optional<std::filesystem::path> OverrideFrom(const std::filesystem::path& path) {
    // The empty path has to be caught before Absolute is called; nullopt is what makes the getters
    // return to the default.
    if (path.empty()) {
        return std::nullopt;
    }
    return Absolute(path);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The value of a shell assignment: a double-quoted string with backslash escapes, or a bare word.
std::optional<std::string> ShellValue(std::string_view text) {
    // A bare word is returned whole, without unescaping. In the quoted form, whatever follows the
    // closing quote is ignored.
    if (text.empty() || text.front() != '"') {
        return std::string(text);
    }
    std::string value;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            return value;
        }
        if (c == '\\' && i + 1 < text.size()) {
            c = text[++i];
        }
        value += c;
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

PathsEnvironment PathsEnvironment::FromProcess() {
    PathsEnvironment environment;
    environment.home = FromEnv("HOME");
    environment.xdgDataHome = FromEnv("XDG_DATA_HOME");
    environment.xdgConfigHome = FromEnv("XDG_CONFIG_HOME");
    if (environment.home.empty()) {
        // The strings in entry point into this buffer, so pw_dir must be copied into
        // environment.home while the buffer is still alive.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr) {
            environment.home = found->pw_dir;
        }
    }
    return environment;
}

std::optional<std::filesystem::path> FindUserDir(std::string_view userDirsText, std::string_view variable,
                                                 const std::filesystem::path& home) {
    std::optional<std::filesystem::path> result;
    while (!userDirsText.empty()) {
        std::size_t end = userDirsText.find('\n');
        std::string_view line = Trim(userDirsText.substr(0, end));
        // The line is consumed before any check, so each continue below moves on to the next one.
        // A last line without a newline is still read.
        userDirsText.remove_prefix(end == std::string_view::npos ? userDirsText.size() : end + 1);

        if (line.empty() || line.front() == '#' || line.substr(0, variable.size()) != variable) {
            continue;
        }
        line = Trim(line.substr(variable.size()));
        // The test above matches only a prefix; requiring '=' here rejects longer names, such as
        // XDG_PICTURES_DIR_OLD when XDG_PICTURES_DIR is wanted.
        if (line.empty() || line.front() != '=') {
            continue;
        }
        auto value = ShellValue(Trim(line.substr(1)));
        if (!value) {
            // A malformed line leaves result alone, so an earlier valid assignment still counts.
            continue;
        }
        std::string_view text = *value;
        std::filesystem::path folder;
        std::string_view rest;
        if (text.substr(0, 7) == "${HOME}") {
            rest = text.substr(7);
        } else if (text.substr(0, 5) == "$HOME") {
            rest = text.substr(5);
        } else if (!text.empty() && text.front() == '/') {
            folder = std::filesystem::path(text);
        } else {
            continue;  // only absolute or $HOME-relative entries are valid
        }
        // An empty folder here means that one of the two $HOME forms matched and rest holds what
        // follows it.
        if (folder.empty()) {
            if (!rest.empty() && rest.front() != '/') {
                continue;  // "$HOMEWORK" is not under $HOME
            }
            // For "$HOME/Pictures" rest is "/Pictures". Its leading slash must go, because joining
            // an absolute path onto home would replace home instead of extending it.
            folder = home / std::filesystem::path(rest).relative_path();
        }
        result = folder.lexically_normal();  // the last assignment wins, as in the shell
    }
    return result;
}

Paths::Paths(PathsEnvironment environment) {
    home = std::filesystem::path(environment.home);
    // A relative or empty home would make every default below depend on the current folder at the
    // time of use, so it is pinned to today's current folder, or to "." if even that is unknown.
    if (!home.is_absolute()) {
        std::error_code error;
        std::filesystem::path current = std::filesystem::current_path(error);
        Log::Error("no usable home folder ('{}'); using {} instead", environment.home,
                   error ? std::string(".") : current.string());
        home = error ? std::filesystem::path(".") : current;
    }
    home = home.lexically_normal();
    dataHome = BaseFolder(environment.xdgDataHome, home / ".local" / "share");
    configHome = BaseFolder(environment.xdgConfigHome, home / ".config");

    const std::filesystem::path userDirs = configHome / "user-dirs.dirs";
    std::optional<std::string> text;
    // A supplied reader replaces the disk entirely: when it returns nullopt, the real file is not
    // tried.
    if (environment.readTextFile) {
        text = environment.readTextFile(userDirs);
    } else if (auto read = ReadTextFile(userDirs, kMaxUserDirsBytes)) {
        text = std::move(read.value());
    }
    std::optional<std::filesystem::path> pictures;
    // A missing or unreadable file is not an error; the gallery then falls back to the Pictures
    // folder under home.
    if (text) {
        pictures = FindUserDir(*text, "XDG_PICTURES_DIR", home);
    }
    defaultGallery = pictures ? *pictures : home / "Pictures";
}

std::filesystem::path Paths::PersistentDataFolder() const {
    return persistentDataOverride ? *persistentDataOverride : dataHome / kAppFolder;
}

std::filesystem::path Paths::ExternalStorageRoot() const {
    return externalStorageOverride ? *externalStorageOverride : dataHome / "mcpelauncher";
}

std::filesystem::path Paths::GalleryRoot() const { return galleryOverride ? *galleryOverride : defaultGallery; }

std::filesystem::path Paths::SettingsFile() const {
    // This is built on the config folder, so overriding the persistent data folder does not move
    // the settings file.
    return settingsFileOverride ? *settingsFileOverride : configHome / kAppFolder / "settings.json";
}

void Paths::SetPersistentDataFolder(const std::filesystem::path& folder) {
    persistentDataOverride = OverrideFrom(folder);
}
void Paths::SetExternalStorageRoot(const std::filesystem::path& folder) {
    externalStorageOverride = OverrideFrom(folder);
}
void Paths::SetGalleryRoot(const std::filesystem::path& folder) { galleryOverride = OverrideFrom(folder); }
void Paths::SetSettingsFile(const std::filesystem::path& file) { settingsFileOverride = OverrideFrom(file); }

Result<void> Paths::EnsurePersistentDataFolder() const {
    return EnsureFolder(PersistentDataFolder(), std::filesystem::perms::owner_all);
}

Result<void> Paths::EnsureFolder(const std::filesystem::path& folder, std::filesystem::perms mode) {
    if (folder.empty()) {
        return MakeError("cannot create a folder with an empty name");
    }
    // One component at a time, so every folder we create gets the mode, not just the last.
    std::filesystem::path current;
    // The path is made absolute first, so for "/home/u" the walk goes through "/", "/home" and
    // "/home/u". If a later part fails, the folders already made are left in place.
    for (const std::filesystem::path& part : Absolute(folder)) {
        if (part.empty()) {
            continue;  // the trailing empty element of "a/b/"
        }
        current /= part;
        // Creating first and looking only on failure means a folder made by another process in
        // between is accepted. The cast works because std::filesystem::perms uses the POSIX bit
        // values: owner_all is 0700.
        if (::mkdir(current.c_str(), static_cast<mode_t>(mode)) == 0) {
            continue;
        }
        // Saved before stat, which may overwrite errno, so that the message below gives the reason
        // mkdir failed.
        const int error = errno;
        struct stat info {};
        if (::stat(current.c_str(), &info) == 0) {
            // Whatever mkdir's error was, an existing folder will do; this is how "/" and parents
            // the user cannot write to get passed. stat follows links, so a link to a folder
            // counts as one.
            if (S_ISDIR(info.st_mode)) {
                continue;
            }
            return MakeError("cannot create folder " + folder.string() + ": " + current.string() + " is not a folder");
        }
        return MakeError("cannot create folder " + current.string() + ": " +
                         std::error_code(error, std::generic_category()).message());
    }
    return {};
}

Result<std::filesystem::path> Paths::CurrentExecutable() {
    std::error_code error;
    // On Linux the link's text ends in " (deleted)" once the running binary has been removed, so
    // the returned path need not exist.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return MakeError("cannot find the running binary: " + error.message());
    }
    return path;
}

}  // namespace Engine
