/*
 * Runs the maker over queued files on one background thread and hands the results back through
 * TakeMade. Request records a key and queues a job; Run takes the job out, makes it with the lock
 * released and appends the result; TakeMade removes the result together with its key, after which
 * the same file can be requested again. One mutex guards the queue, the keys, the results and the
 * stop flag.
 */
#include "engine/ui/ThumbnailWorker.h"

#include <algorithm>
#include <utility>

#include "engine/platform/ImageLoader.h"

namespace Engine {

ThumbnailWorker::ThumbnailWorker(int maxSize, Maker maker)
    : maxSize(std::max(1, maxSize)), maker(maker ? std::move(maker) : Maker(&ThumbnailWorker::MakeFromFile)) {}

// Run looks at the flag only between jobs, so the join waits for a picture in progress. The flag
// is set under the lock so that Run cannot miss it between testing its condition and going to
// sleep.
ThumbnailWorker::~ThumbnailWorker() {
    {
        std::lock_guard guard(lock);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

std::string ThumbnailWorker::Key(const std::filesystem::path& file, std::filesystem::file_time_type modified) {
    return file.native() + '\n' + std::to_string(modified.time_since_epoch().count());
}

void ThumbnailWorker::Request(const std::filesystem::path& file, std::filesystem::file_time_type modified) {
    {
        std::lock_guard guard(lock);
        if (!known.insert(Key(file, modified)).second) return;
        queue.push_back({file, modified});
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

void ThumbnailWorker::DropQueued() {
    std::lock_guard guard(lock);
    // The keys must go with the jobs, or Request would refuse these files from then on. The job in
    // flight keeps its key.
    for (const Job& job : queue) known.erase(Key(job.file, job.modified));
    queue.clear();
}

std::vector<ThumbnailWorker::Made> ThumbnailWorker::TakeMade(std::size_t max) {
    std::lock_guard guard(lock);
    std::size_t count = std::min(max, made.size());
    std::vector<Made> taken(std::make_move_iterator(made.begin()), std::make_move_iterator(made.begin() + long(count)));
    made.erase(made.begin(), made.begin() + long(count));
    // Keys are rebuilt from the taken results, since the originals have been moved from.
    for (const Made& done : taken) known.erase(Key(done.file, done.modified));
    return taken;
}

std::size_t ThumbnailWorker::outstanding() const {
    std::lock_guard guard(lock);
    return queue.size() + inFlight + made.size();
}

void ThumbnailWorker::Run() {
    std::unique_lock guard(lock);
    while (true) {
        wake.wait(guard, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        Job job = std::move(queue.front());
        queue.pop_front();
        ++inFlight;
        // Unlocked while making, so the other methods need not wait for a decode; inFlight keeps
        // the job counted in outstanding().
        guard.unlock();
        auto result = maker(job.file, maxSize);
        // A failure still yields a result, without a picture; path and time are filled in because
        // TakeMade needs them for the key.
        Made done = result ? std::move(*result) : Made{};
        done.file = job.file;
        done.modified = job.modified;
        guard.lock();
        --inFlight;
        made.push_back(std::move(done));
    }
}

Result<ThumbnailWorker::Made> ThumbnailWorker::MakeFromFile(const std::filesystem::path& file, int maxSize) {
    auto decoded = ImageLoader::Decode(file, DecodeLimits().maxBytes);
    if (!decoded) return decoded.error();
    Made done;
    done.fitted = ImageLoader::FitWithin(*decoded, maxSize);
    done.scaledDown = done.fitted->width < decoded->width;
    return done;
}

}  // namespace Engine
