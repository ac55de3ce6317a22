#pragma once
// Makes picture previews on a thread of its own, so that a folder of thousands of photos never
// holds up a frame: the main thread queues files and collects what is done. The thread starts at
// the first request and ends with the worker; queued requests that are no longer wanted can be
// dropped (the one being made finishes).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Result.h"
#include "engine/gfx/ImageCodec.h"

namespace Engine {

class ThumbnailWorker {
public:
    struct Made {
        std::filesystem::path file;
        std::filesystem::file_time_type modified;
        std::optional<DecodedImage> fitted;  // none: the file gave no picture
        bool scaledDown = false;
    };
    // Reads, decodes and fits one file; runs on the worker's thread.
    using Maker = std::function<Result<Made>(const std::filesystem::path& file, int maxSize)>;

    explicit ThumbnailWorker(int maxSize, Maker maker = {});
    ~ThumbnailWorker();
    ThumbnailWorker(const ThumbnailWorker&) = delete;
    ThumbnailWorker& operator=(const ThumbnailWorker&) = delete;

    // Queued once: a file already queued or being made is not queued again.
    void Request(const std::filesystem::path& file, std::filesystem::file_time_type modified);
    void DropQueued();
    // What was made since the last call, at most `max` of it.
    std::vector<Made> TakeMade(std::size_t max);
    // Queued, being made, or made and not yet taken.
    std::size_t outstanding() const;

    static Result<Made> MakeFromFile(const std::filesystem::path& file, int maxSize);

private:
    struct Job {
        std::filesystem::path file;
        std::filesystem::file_time_type modified;
    };
    static std::string Key(const std::filesystem::path& file, std::filesystem::file_time_type modified);
    void Run();

    const int maxSize;
    const Maker maker;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::set<std::string> known;  // queued, in flight or made and not taken
    std::vector<Made> made;
    std::size_t inFlight = 0;
    bool stopping = false;
    std::thread thread;
};

}  // namespace Engine
