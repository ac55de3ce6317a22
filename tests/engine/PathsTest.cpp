/*
 * Checks where the program keeps its data, settings and pictures, and the file helpers used there.
 * Folder locations derive from an environment value holding the home folder, the XDG variables and
 * a function for reading text files, so most tests replace these and never touch the real home.
 * Tests that need a disk work inside a TempFolder. The write tests check that a file is either
 * replaced completely or left as it was, with no temporary file remaining.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileIo.h"

using Engine::Paths;
using Engine::PathsEnvironment;

namespace {

const auto ReadAll = &TempFolder::ReadAll;

void WriteText(const std::filesystem::path& path, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // caller's next line.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so sorting is what makes comparing whole lists
    // possible.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type bits and keeps the permissions, so results compare directly
    // with values such as 0600.
    return info.st_mode & 07777;
}

// An environment with a fake home and files served from a map instead of the disk.
PathsEnvironment FakeEnvironment(const std::filesystem::path& home,
                                 std::map<std::filesystem::path, std::string> files = {}) {
    PathsEnvironment environment;
    environment.home = home.string();
    // The map is captured by copy because the function outlives this call, living on inside the
    // returned environment.
    environment.readTextFile = [files](const std::filesystem::path& path) -> std::optional<std::string> {
        auto found = files.find(path);
        if (found == files.end()) {
            // A path not in the map acts like a file that does not exist, which makes Paths fall
            // back to its defaults.
            return std::nullopt;
        }
        return found->second;
    };
    return environment;
}

}  // namespace

TEST(Paths, DefaultsFollowHomeWithoutXdgVariables) {
    const std::filesystem::path home = "/nonexistent/home/ada";
    Paths paths(FakeEnvironment(home));
    EXPECT_EQ(paths.HomeFolder(), home);
    EXPECT_EQ(paths.DataHome(), home / ".local/share");
    EXPECT_EQ(paths.ConfigHome(), home / ".config");
    EXPECT_EQ(paths.PersistentDataFolder(), home / ".local/share/dorvane");
    EXPECT_EQ(paths.ExternalStorageRoot(), home / ".local/share/mcpelauncher");
    EXPECT_EQ(paths.GalleryRoot(), home / "Pictures");
    EXPECT_EQ(paths.SettingsFile(), home / ".config/dorvane/settings.json");
}

TEST(Paths, XdgVariablesMoveTheFolders) {
    PathsEnvironment environment = FakeEnvironment("/nonexistent/home/ada");
    // The trailing slash must not end up doubled in the folders derived from it.
    environment.xdgDataHome = "/srv/data/";
    environment.xdgConfigHome = "/srv/config";
    Paths paths(environment);
    EXPECT_EQ(paths.PersistentDataFolder(), "/srv/data/dorvane");
    EXPECT_EQ(paths.ExternalStorageRoot(), "/srv/data/mcpelauncher");
    EXPECT_EQ(paths.SettingsFile(), "/srv/config/dorvane/settings.json");
}

TEST(Paths, RelativeXdgVariablesAreIgnored) {
    PathsEnvironment environment = FakeEnvironment("/nonexistent/home/ada");
    // A relative value counts as unset, so the defaults under the home folder apply instead of
    // something that depends on the current folder.
    environment.xdgDataHome = "relative/data";
    environment.xdgConfigHome = "relative/config";
    Paths paths(environment);
    EXPECT_EQ(paths.PersistentDataFolder(), "/nonexistent/home/ada/.local/share/dorvane");
    EXPECT_EQ(paths.SettingsFile(), "/nonexistent/home/ada/.config/dorvane/settings.json");
}

TEST(Paths, GalleryComesFromUserDirs) {
    const std::filesystem::path home = "/nonexistent/home/ada";
    const std::string userDirs =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
        "XDG_MUSIC_DIR=\"$HOME/Musik\"\n";
    // The map key must match the path that is looked up: without XDG_CONFIG_HOME that is .config
    // below the home folder.
    Paths paths(FakeEnvironment(home, {{home / ".config/user-dirs.dirs", userDirs}}));
    EXPECT_EQ(paths.GalleryRoot(), home / "Bilder");

    // The file is looked for under XDG_CONFIG_HOME when that is set.
    PathsEnvironment environment =
        FakeEnvironment(home, {{"/srv/config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/pics\"\n"}});
    environment.xdgConfigHome = "/srv/config";
    EXPECT_EQ(Paths(environment).GalleryRoot(), "/srv/pics");
}

TEST(Paths, UserDirsParsing) {
    const std::filesystem::path home = "/home/ada";
    using Engine::FindUserDir;
    EXPECT_EQ(FindUserDir("XDG_PICTURES_DIR=\"$HOME/Pictures\"", "XDG_PICTURES_DIR", home), home / "Pictures");
    // The home folder may be written with or without braces.
    EXPECT_EQ(FindUserDir("XDG_PICTURES_DIR=\"${HOME}/Fotos\"\n", "XDG_PICTURES_DIR", home), home / "Fotos");
    // Spaces around the name, the equals sign and the value are accepted, as is a Windows line
    // ending.
    EXPECT_EQ(FindUserDir("  XDG_PICTURES_DIR = \"/mnt/photos\"  \r\n", "XDG_PICTURES_DIR", home), "/mnt/photos");
    // Backslash escapes inside the quotes are resolved, so the folder name itself contains quote
    // characters.
    EXPECT_EQ(FindUserDir("XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"", "XDG_PICTURES_DIR", home),
              home / "My \"Pics\"");
    // Appending an empty path leaves a trailing slash, which std::filesystem counts as different
    // from the bare home folder.
    EXPECT_EQ(FindUserDir("XDG_PICTURES_DIR=\"$HOME/\"", "XDG_PICTURES_DIR", home), home / "");
    // When a name is set twice, the later line wins.
    EXPECT_EQ(FindUserDir("XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "XDG_PICTURES_DIR", home),
              home / "b");
    EXPECT_FALSE(FindUserDir("# XDG_PICTURES_DIR=\"$HOME/x\"", "XDG_PICTURES_DIR", home));
    EXPECT_FALSE(FindUserDir("XDG_PICTURES_DIR=\"relative/x\"", "XDG_PICTURES_DIR", home));
    // The variable name has to end after HOME; a longer name that merely begins with it is not
    // expanded.
    EXPECT_FALSE(FindUserDir("XDG_PICTURES_DIR=\"$HOMEWORK/x\"", "XDG_PICTURES_DIR", home));
    EXPECT_FALSE(FindUserDir("XDG_PICTURES_DIR=\"$HOME/unterminated", "XDG_PICTURES_DIR", home));
    // The key must match in full, so a longer key with the same beginning is not taken.
    EXPECT_FALSE(FindUserDir("XDG_PICTURES_DIRS=\"$HOME/x\"", "XDG_PICTURES_DIR", home));
    EXPECT_FALSE(FindUserDir("", "XDG_PICTURES_DIR", home));
}

TEST(Paths, UserDirsIsReadFromDiskByDefault) {
    TempFolder folder;
    const auto home = folder.Path() / "home";
    std::filesystem::create_directories(home / ".config");
    WriteText(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Gallery\"\n");
    // Leaves readTextFile alone, so this goes through the default reader and a real file, unlike
    // the tests with a fake environment.
    PathsEnvironment environment;
    environment.home = home.string();
    EXPECT_EQ(Paths(environment).GalleryRoot(), home / "Gallery");

    std::filesystem::remove(home / ".config/user-dirs.dirs");
    // With the file gone, a newly built Paths falls back to Pictures.
    EXPECT_EQ(Paths(environment).GalleryRoot(), home / "Pictures");
}

TEST(Paths, OverridesReplaceDefaultsAndEmptyRestoresThem) {
    const std::filesystem::path home = "/nonexistent/home/ada";
    Paths paths(FakeEnvironment(home));
    paths.SetPersistentDataFolder("/srv/dorvane-data");
    paths.SetExternalStorageRoot("/srv/launcher");
    paths.SetGalleryRoot("/srv/gallery/");
    paths.SetSettingsFile("/etc/dorvane.json");
    EXPECT_EQ(paths.PersistentDataFolder(), "/srv/dorvane-data");
    EXPECT_EQ(paths.ExternalStorageRoot(), "/srv/launcher");
    // The override is returned as given, trailing slash included.
    EXPECT_EQ(paths.GalleryRoot(), "/srv/gallery/");
    EXPECT_EQ(paths.SettingsFile(), "/etc/dorvane.json");

    // A relative override is resolved against the current folder, whereas a relative XDG variable
    // is ignored.
    paths.SetExternalStorageRoot("relative/launcher");
    EXPECT_TRUE(paths.ExternalStorageRoot().is_absolute());
    EXPECT_EQ(paths.ExternalStorageRoot(), std::filesystem::current_path() / "relative/launcher");

    // An empty path removes the override, so the value is again derived from the environment.
    paths.SetPersistentDataFolder({});
    paths.SetGalleryRoot({});
    EXPECT_EQ(paths.PersistentDataFolder(), home / ".local/share/dorvane");
    EXPECT_EQ(paths.GalleryRoot(), home / "Pictures");
}

TEST(Paths, EnsureFolderCreatesMissingParents) {
    TempFolder folder;
    const auto target = folder.Path() / "a" / "b" / "c";
    ASSERT_TRUE(Paths::EnsureFolder(target));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // Every folder made on the way is private to the user, not just the last one.
    EXPECT_EQ(ModeOf(folder.Path() / "a"), 0700u);
    EXPECT_EQ(ModeOf(target), 0700u);
    EXPECT_TRUE(Paths::EnsureFolder(target));  // already there
    // A trailing slash names the same folder and must not cause an error or an extra level.
    EXPECT_TRUE(Paths::EnsureFolder(folder.Path() / "a" / "b" / "d/"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a/b/d"));
}

TEST(Paths, EnsureFolderRefusesAFileInTheWay) {
    TempFolder folder;
    WriteText(folder.Path() / "file", "x");
    // A regular file stands where a parent folder is needed. The call has to report that and leave
    // the file's content alone.
    auto made = Paths::EnsureFolder(folder.Path() / "file" / "below");
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().message.find("not a folder"), std::string::npos) << made.error().message;
    EXPECT_FALSE(Paths::EnsureFolder(folder.Path() / "file"));
    // An empty path names no folder and is an error.
    EXPECT_FALSE(Paths::EnsureFolder({}));
    EXPECT_EQ(ReadAll(folder.Path() / "file"), "x");
}

TEST(Paths, EnsurePersistentDataFolderIsPrivate) {
    TempFolder folder;
    // Not even the home folder exists yet, so the whole chain below the temporary folder has to be
    // created.
    Paths paths(FakeEnvironment(folder.Path() / "home"));
    ASSERT_TRUE(paths.EnsurePersistentDataFolder());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "home/.local/share/dorvane"));
    EXPECT_EQ(ModeOf(paths.PersistentDataFolder()), 0700u);
}

TEST(Paths, CurrentExecutableIsThisTestBinary) {
    auto exe = Paths::CurrentExecutable();
    ASSERT_TRUE(exe);
    EXPECT_TRUE(exe->is_absolute());
    // This is the name of the test executable, so renaming that build target means changing this
    // line too.
    EXPECT_EQ(exe->filename(), "engine_tests");
}

TEST(PathsFileIo, ReadFileReturnsTheBytes) {
    TempFolder folder;
    // The explicit length keeps the zero byte and what follows it; without it the string would
    // stop after "bin".
    const std::string content("bin\0ary\xff", 8);
    WriteText(folder.Path() / "data", content);
    // The limit equals the file's size, which shows that a file of exactly the limit is accepted.
    auto bytes = Engine::ReadFile(folder.Path() / "data", 8);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);

    WriteText(folder.Path() / "empty", "");
    // An empty file fits even a limit of zero and is a success with no content, not an error.
    auto empty = Engine::ReadTextFile(folder.Path() / "empty", 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(PathsFileIo, ReadFileFailures) {
    TempFolder folder;
    WriteText(folder.Path() / "data", "123456789");
    // Nine bytes against a limit of eight: the read fails as a whole rather than returning the
    // first eight.
    auto tooBig = Engine::ReadFile(folder.Path() / "data", 8);
    ASSERT_FALSE(tooBig);
    EXPECT_NE(tooBig.error().message.find("larger than 8"), std::string::npos) << tooBig.error().message;

    auto missing = Engine::ReadFile(folder.Path() / "missing", 100);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("missing"), std::string::npos);

    auto directory = Engine::ReadFile(folder.Path(), 100);
    ASSERT_FALSE(directory);
    EXPECT_NE(directory.error().message.find("folder"), std::string::npos);

    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // The read must refuse it, or the test would hang.
    ASSERT_EQ(::mkfifo((folder.Path() / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(Engine::ReadFile(folder.Path() / "fifo", 100));
}

TEST(PathsFileIo, AtomicWriteCreatesAndReplacesCompletely) {
    TempFolder folder;
    const auto target = folder.Path() / "settings.json";
    const std::string large(1 << 20, 'L');
    ASSERT_TRUE(Engine::WriteFileAtomic(target, large));
    EXPECT_EQ(ReadAll(target), large);

    // Replacing a mebibyte with five bytes shows that nothing of the longer content is left
    // behind.
    ASSERT_TRUE(Engine::WriteFileAtomic(target, std::string_view("short")));
    EXPECT_EQ(ReadAll(target), "short");

    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(Engine::WriteFileAtomic(target, bytes));
    // The length is given because the content starts with a zero byte.
    EXPECT_EQ(ReadAll(target), std::string("\0\1\2\xff", 4));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"settings.json"});  // no temporary left
}

TEST(PathsFileIo, AtomicWriteKeepsPermissions) {
    TempFolder folder;
    const auto target = folder.Path() / "private.json";
    WriteText(target, "old");
    // Owner-only access, so the check below shows that the replacement takes over the old file's
    // mode instead of a default one.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(Engine::WriteFileAtomic(target, std::string_view("new")));
    EXPECT_EQ(ModeOf(target), 0600u);
}

TEST(PathsFileIo, AtomicWriteIntoMissingFolderFails) {
    TempFolder folder;
    auto written = Engine::WriteFileAtomic(folder.Path() / "missing" / "file.json", std::string_view("x"));
    ASSERT_FALSE(written);
    // The message must name the file the caller asked for.
    EXPECT_NE(written.error().message.find("file.json"), std::string::npos) << written.error().message;
    // The missing parent is not created as a side effect; callers have to make the folder first.
    EXPECT_TRUE(Names(folder.Path()).empty());
}

TEST(PathsFileIo, AtomicWriteOverAFolderFails) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "target");
    WriteText(folder.Path() / "target" / "inside", "kept");
    // The target is a folder with a file in it. The write must fail without removing either, and
    // without leaving its temporary next to them.
    EXPECT_FALSE(Engine::WriteFileAtomic(folder.Path() / "target", std::string_view("x")));
    EXPECT_EQ(ReadAll(folder.Path() / "target" / "inside"), "kept");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"target"});
}

// The size cap applies to the whole process, so the write runs in the child that EXPECT_EXIT
// starts. SIGXFSZ is ignored there because its default action would kill the child before the
// write could return an error. Writing 64 KiB against a cap of 4096 bytes then fails part of the
// way. Exit code 0 means the write reported failure as wanted, 1 that it claimed success, and 2
// that the cap could not be set.
TEST(PathsFileIoDeathTest, FailedWriteLeavesTheOldFileIntact) {
    TempFolder folder;
    const auto target = folder.Path() / "settings.json";
    const std::string old = "{\"old\": true}";
    WriteText(target, old);

    // In a child process, cap file sizes so the write fails half-way (EFBIG), even for root.
    EXPECT_EXIT(
        {
            struct rlimit limit {};
            limit.rlim_cur = limit.rlim_max = 4096;
            std::signal(SIGXFSZ, SIG_IGN);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(2);
            }
            auto written = Engine::WriteFileAtomic(target, std::string(64 * 1024, 'N'));
            ::_exit(written.ok() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");

    // Checked in the parent, on the files the child left behind: the old content and no temporary.
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"settings.json"});
}

TEST(PathsFileIo, LeftoversOfKilledWritesAreRemovedOthersKept) {
    TempFolder folder;
    const auto target = folder.Path() / "autosave.png";
    WriteText(target, "picture");
    // A process that has ended: a child that exited at once.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    // Waiting for the child matters: until it is reaped, its process id still exists and would
    // look like a running writer.
    int status = 0;
    ::waitpid(gone, &status, 0);
    // A temporary's name carries the target's file name and the id of the process writing it,
    // which is how a leftover is told from a write in progress.
    const std::string dead = ".autosave.png.tmp-" + std::to_string(gone) + "-0";
    const std::string alive = ".autosave.png.tmp-" + std::to_string(::getpid()) + "-3";
    // Of these four only the dead process's file for this target may go. The others belong to a
    // running process, to another target, or have no process id in the name.
    for (const std::string& name : {dead, alive, std::string(".other.png.tmp-") + std::to_string(gone) + "-0",
                                     std::string(".autosave.png.tmp-x")}) {
        WriteText(folder.Path() / name, "partial");
    }

    EXPECT_EQ(Engine::RemoveLeftoverTemporaries(target), 1);
    auto names = Names(folder.Path());
    EXPECT_EQ(std::count(names.begin(), names.end(), dead), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), alive), 1) << "a running writer keeps its file";
    // Five files existed, counting the target, and one was removed.
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(ReadAll(target), "picture");
}
