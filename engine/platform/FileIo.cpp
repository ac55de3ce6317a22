/*
 * Reads whole files into memory, replaces files through a temporary sibling, and sets aside or
 * clears away what damage and killed writes leave. Both readers share one template that differs
 * only in the buffer type, and both writers end in the byte version. A write keeps a fixed order:
 * create the sibling, write, sync, close, rename, sync the folder. Once the sibling exists, a
 * failure up to and including the rename removes it. RemoveLeftoverTemporaries relies on the
 * sibling's name pattern, so the two must change together.
 */
#include "engine/platform/FileIo.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>

namespace Engine {
namespace {

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

Error FileError(std::string_view what, const std::filesystem::path& path, int error) {
    return MakeError(std::string(what) + " " + path.string() + ": " + Reason(error));
}

// Closes on every path out of a function; the explicit Close() reports errors where they matter.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return fd; }
    // Forgets the descriptor even when close fails, so the destructor cannot close a number that
    // may by then belong to another file. A second call returns 0.
    int Close() {
        if (fd < 0) {
            return 0;
        }
        int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd;
};

template <typename Buffer>
Result<Buffer> ReadInto(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps a FIFO from blocking the open; fstat rejects it right after.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        return FileError("cannot open", path, errno);
    }
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return FileError("cannot read", path, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return MakeError("cannot read " + path.string() + ": is a folder");
    }
    if (!S_ISREG(info.st_mode)) {
        return MakeError("cannot read " + path.string() + ": not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return MakeError("cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
    }

    // The file may grow while we read; room for one byte past the cap tells us it went over.
    const std::size_t limit = maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1;
    Buffer buffer;
    // The spare byte lets the end of the file show without growing: a 10-byte file under a cap of
    // 100 gets 11 bytes, the first read fills 10 and the next returns 0.
    buffer.resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, limit));
    std::size_t used = 0;
    for (;;) {
        if (used == buffer.size()) {
            if (used > maxBytes) {
                return MakeError("cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) +
                                 " bytes");
            }
            // Doubles the buffer, to at least 4096 bytes but not past limit, so a file that
            // reports size 0 yet has content does not crawl up from 1 byte.
            buffer.resize(std::min<std::size_t>(limit, std::max<std::size_t>(buffer.size() * 2, 4096)));
        }
        ssize_t count = ::read(file.Get(), buffer.data() + used, buffer.size() - used);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileError("cannot read", path, errno);
        }
        if (count == 0) {
            break;
        }
        used += static_cast<std::size_t>(count);
    }
    if (used > maxBytes) {
        return MakeError("cannot read " + path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
    }
    buffer.resize(used);
    return buffer;
}

Result<void> WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        // write may take only part of the data, so the loop moves on by what was taken until
        // nothing is left.
        ssize_t count = ::write(fd, data, size);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileError("cannot write", path, errno);
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return {};
}

// A rename changes the folder's own data, so the folder needs its own sync for the new name to
// outlast a crash.
Result<void> SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) {
        return FileError("cannot open folder", folder, errno);
    }
    // Some file systems cannot sync a folder (EINVAL); the rename is then as durable as it gets.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) {
        return FileError("cannot sync folder", folder, errno);
    }
    return {};
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadInto<std::vector<std::uint8_t>>(path, maxBytes);
}

Result<std::string> ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadInto<std::string>(path, maxBytes);
}

Result<void> WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path name = path.filename();
    if (name.empty() || name == "." || name == "..") {
        return MakeError("cannot write " + path.string() + ": not a file name");
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

    mode_t mode = 0666;  // narrowed by the umask, as for any new file
    bool keepMode = false;
    struct stat existing {};
    // stat follows a symlink, so the bits come from the file it points at. When stat fails, the
    // target counts as new and gets the default mode.
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return MakeError("cannot write " + path.string() + ": is a folder");
        }
        mode = existing.st_mode & 07777;
        keepMode = true;
    }

    // A hidden, unique sibling: same file system, so the rename is atomic.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary;
    int fd = -1;
    // The process id separates running processes and the counter separates calls within one.
    // O_EXCL refuses a name that exists, and only that error moves on to the next number.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string temporaryName = ".";
        temporaryName += name.string();
        temporaryName += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        temporary = folder / temporaryName;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST) {
            return FileError("cannot write", path, errno);
        }
    }
    if (fd < 0) {
        return MakeError("cannot write " + path.string() + ": no free temporary name");
    }

    FileDescriptor file(fd);
    // The Error argument is built from errno before this body runs, so the close and unlink here
    // cannot alter the reason reported.
    auto fail = [&](Error error) -> Result<void> {
        file.Close();
        ::unlink(temporary.c_str());
        return error;
    };

    // open applied the umask to the mode, so an existing 0664 under umask 022 came out as 0644;
    // this sets the full bits again.
    if (keepMode && ::fchmod(file.Get(), mode) != 0) {
        return fail(FileError("cannot set permissions of", temporary, errno));
    }
    if (auto written = WriteAll(file.Get(), bytes.data(), bytes.size(), path); !written) {
        return fail(written.error());
    }
    // Syncing before the rename keeps the new name from pointing at content that has not reached
    // the disk.
    if (::fsync(file.Get()) != 0) {
        return fail(FileError("cannot sync", path, errno));
    }
    // close can report a late write error, so it is checked while the old file is still in place.
    if (int error = file.Close(); error != 0) {
        return fail(FileError("cannot write", path, error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(FileError("cannot replace", path, errno));
    }
    return SyncFolder(folder);
}

Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
    return WriteFileAtomic(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    std::string prefix = ".";
    prefix += path.filename().string();
    prefix += ".tmp-";
    std::error_code error;
    std::filesystem::directory_iterator entries(path.parent_path().empty() ? "." : path.parent_path(), error);
    if (error) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // ".<name>.tmp-<pid>-<n>"
        std::string rest = name.substr(prefix.size());
        char* end = nullptr;
        // For a.txt, the name .a.txt.tmp-123-4 leaves 123-4: the pid is 123 and must be followed
        // by a dash.
        long pid = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '-' || pid <= 0) continue;
        // Signal 0 only tests whether the process exists. Only ESRCH proves it gone; a refusal for
        // lack of permission means it is alive, so its file stays.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        if (std::filesystem::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

Result<std::filesystem::path> SetFileAside(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    const std::string base = std::string(".corrupt-") + stamp;
    std::filesystem::path aside;
    std::error_code error;
    for (int attempt = 0;; ++attempt) {
        aside = path;
        aside += attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // The rename below would replace an existing file, so a free name is sought first: no
        // number, then -1, -2 and so on. symlink_status does not follow links, so a dangling link
        // also counts as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) break;
        if (attempt == 1000) return MakeError("no free name to keep the damaged file");
    }
    std::filesystem::rename(path, aside, error);
    if (error) return MakeError("cannot move it to " + aside.string() + ": " + error.message());
    return aside;
}

Result<void> CreateParentFolders(const std::filesystem::path& path) {
    std::filesystem::path parent = path.parent_path();
    if (parent.empty()) return {};
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return MakeError("cannot create folder " + parent.string() + ": " + error.message());
    return {};
}

Result<void> WritePngFile(const std::filesystem::path& path, const DecodedImage& image) {
    // Encoding comes first, so a picture that cannot be encoded leaves no new folder behind.
    auto png = EncodePng(image);
    if (!png) return png.error();
    if (auto made = CreateParentFolders(path); !made) return made;
    return WriteFileAtomic(path, *png);
}

}  // namespace Engine
