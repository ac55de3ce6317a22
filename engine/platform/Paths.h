#pragma once
// Where the app keeps its files, following the XDG base-directory rules.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace Engine {

// What Paths reads from the process, so tests can supply their own.
struct PathsEnvironment {
    std::string home;           // $HOME
    std::string xdgDataHome;    // $XDG_DATA_HOME, empty when unset
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME, empty when unset
    // Reads a small text file such as user-dirs.dirs; nullopt when it is absent or unreadable.
    // When unset, the file is read from disk.
    std::function<std::optional<std::string>(const std::filesystem::path&)> readTextFile;

    // The real environment; HOME falls back to the password database when unset.
    static PathsEnvironment FromProcess();
};

class Paths {
public:
    explicit Paths(PathsEnvironment environment);

    const std::filesystem::path& HomeFolder() const { return home; }
    // $XDG_DATA_HOME / $XDG_CONFIG_HOME when set to an absolute path, else ~/.local/share and ~/.config.
    const std::filesystem::path& DataHome() const { return dataHome; }
    const std::filesystem::path& ConfigHome() const { return configHome; }

    // The app's own files: <data home>/dorvane.
    std::filesystem::path PersistentDataFolder() const;
    // The Bedrock launcher's data folder, <data home>/mcpelauncher.
    std::filesystem::path ExternalStorageRoot() const;
    // XDG_PICTURES_DIR from <config home>/user-dirs.dirs, else ~/Pictures.
    std::filesystem::path GalleryRoot() const;
    // <config home>/dorvane/settings.json.
    std::filesystem::path SettingsFile() const;

    // Overrides from the command line; a relative path is taken against the current folder and
    // an empty path restores the default.
    void SetPersistentDataFolder(const std::filesystem::path& folder);
    void SetExternalStorageRoot(const std::filesystem::path& folder);
    void SetGalleryRoot(const std::filesystem::path& folder);
    void SetSettingsFile(const std::filesystem::path& file);

    // Creates the data folder (and missing parents) private to the user, mode 0700.
    Result<void> EnsurePersistentDataFolder() const;
    // Creates the folder and any missing parents with the given mode (narrowed by the umask).
    // An existing folder is left as it is; an existing non-folder is an error.
    static Result<void> EnsureFolder(const std::filesystem::path& folder,
                                     std::filesystem::perms mode = std::filesystem::perms::owner_all);
    // The running binary, from /proc/self/exe.
    static Result<std::filesystem::path> CurrentExecutable();

private:
    std::filesystem::path home;
    std::filesystem::path dataHome;
    std::filesystem::path configHome;
    std::filesystem::path defaultGallery;
    std::optional<std::filesystem::path> persistentDataOverride;
    std::optional<std::filesystem::path> externalStorageOverride;
    std::optional<std::filesystem::path> galleryOverride;
    std::optional<std::filesystem::path> settingsFileOverride;
};

// XDG_<NAME>_DIR from the text of a user-dirs.dirs file, with a leading $HOME expanded.
std::optional<std::filesystem::path> FindUserDir(std::string_view userDirsText, std::string_view variable,
                                                 const std::filesystem::path& home);

}  // namespace Engine
