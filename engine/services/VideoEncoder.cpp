/*
 * Encodes pushed RGBA frames into an MP4 or GIF on a worker thread and reports back through the
 * main thread's queue. Push and Finish feed the queue in Shared, Encode drains it into a temporary
 * file, and Run renames that file to its target before the outcome is delivered. Delivered work
 * holds Shared rather than the encoder, so it can outlive the encoder, and the cancelled flag then
 * turns it into nothing. Cancel, which the destructor also calls, waits for the worker.
 */
#include "engine/services/VideoEncoder.h"

#include <unistd.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/ClipFileWriter.h"
#include "engine/services/GifPalette.h"

namespace Engine {

namespace {

// The file sits beside its target so the later rename stays within one directory, and the process
// id and counter keep simultaneous encoders apart: if the first encoder in process 4321 writes
// clip.mp4, the name is .clip.mp4.4321-0.part.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name(1, '.');
    name += target.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter++);
    name += ".part";
    return target.parent_path() / name;
}

}  // namespace

struct VideoEncoder::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Frame> queue;
    bool finishing = false;
    std::atomic<bool> cancelled{false};  // read by the delivered work on the main thread too
    // The worker named the finished file; its delivery (main thread) hands the file over.
    std::atomic<bool> completed{false};
    bool handedOver = false;
};

VideoEncoder::VideoEncoder(std::weak_ptr<MainThreadQueue> mainThread, VideoEncoderOptions options, Progress progress,
                           Finished finished)
    : settings(std::move(options)),
      temporary(TemporaryName(settings.path)),
      mainThread(std::move(mainThread)),
      onProgress(std::move(progress)),
      onFinished(std::move(finished)),
      shared(std::make_shared<Shared>()) {
    // Started last, because Run uses the members initialised above.
    worker = std::thread([this] { Run(); });
}

VideoEncoder::~VideoEncoder() { Cancel(); }

bool VideoEncoder::hasRoom() const {
    if (closed || pushed >= settings.frames) return false;
    std::lock_guard lock(shared->mutex);
    return shared->queue.size() < settings.queueFrames;
}

bool VideoEncoder::Push(Frame rgba) {
    // Only the worker takes frames out, so room found by hasRoom is still there at the second lock
    // as long as one thread pushes.
    if (!rgba || !hasRoom()) return false;
    {
        std::lock_guard lock(shared->mutex);
        shared->queue.push_back(std::move(rgba));
    }
    ++pushed;
    shared->changed.notify_one();
    return true;
}

void VideoEncoder::Finish() {
    if (closed) return;
    closed = true;
    {
        std::lock_guard lock(shared->mutex);
        shared->finishing = true;
    }
    shared->changed.notify_one();
}

void VideoEncoder::Cancel() {
    closed = true;
    {
        // The flag is atomic yet set under the mutex, so the worker cannot miss the wake-up
        // between testing its condition and going to sleep.
        std::lock_guard lock(shared->mutex);
        shared->cancelled = true;
    }
    shared->changed.notify_one();
    // The worker may be past its last look at cancelled and still rename the file, so completed is
    // settled only after the join.
    if (worker.joinable()) worker.join();
    // A file finished but not yet handed over is still this encoder's: a cancel leaves nothing.
    if (shared->completed && !shared->handedOver) {
        std::error_code ignored;
        std::filesystem::remove(settings.path, ignored);
        shared->handedOver = true;
    }
}

void VideoEncoder::Deliver(std::function<void()> work) {
    auto queue = mainThread.lock();
    if (!queue) return;
    queue->Post([state = shared, work = std::move(work)] {
        // Tested when the work runs, not when it is posted, so a later Cancel also stops work
        // already waiting in the queue.
        if (!state->cancelled) work();
    });
}

void VideoEncoder::Run() {
    Result<void> done = Encode();
    std::error_code ignored;
    if (shared->cancelled) {
        std::filesystem::remove(temporary, ignored);
        return;
    }
    if (done) {
        std::error_code error;
        std::filesystem::rename(temporary, settings.path, error);
        if (error) done = MakeError("video: cannot name the clip " + settings.path.string() + ": " + error.message());
        shared->completed = !error;
    }
    if (!done) {
        std::filesystem::remove(temporary, ignored);
        Log::Error("{}", done.error().message);
    }
    Result<std::filesystem::path> outcome = done ? Result<std::filesystem::path>(settings.path)
                                                 : Result<std::filesystem::path>(done.error());
    Deliver([state = shared, finished = onFinished, outcome] {
        // Set before the callback, so that a callback which destroys the encoder does not have
        // Cancel remove the clip it was just given.
        state->handedOver = true;
        if (finished) finished(outcome);
    });
}

Result<void> VideoEncoder::Encode() {
    const bool gif = settings.format == VideoFormat::Gif;
    const size_t pixels = size_t(settings.width) * size_t(settings.height);
    // A GIF passes over its frames twice, so 10 frames make a total of 20: collecting reports 1 to
    // 10, mapping 11 to 20.
    const int total = gif ? settings.frames * 2 : settings.frames;
    auto opened = ClipFileWriter::Open(gif ? ClipFileWriter::Kind::Gif : ClipFileWriter::Kind::Mp4, temporary,
                                       settings.width, settings.height, settings.frameRate, settings.useX264);
    if (!opened) return opened.error();
    ClipFileWriter& writer = **opened;
    std::unique_ptr<GifPalette> palette = gif ? std::make_unique<GifPalette>() : nullptr;
    std::vector<std::vector<uint8_t>> kept;  // the GIF's frames, RGB

    auto report = [this](int done, int total) {
        Deliver([progress = onProgress, done, total] {
            if (progress) progress(done, total);
        });
    };
    int taken = 0;
    for (;;) {
        Frame frame;
        {
            std::unique_lock lock(shared->mutex);
            // Finish does not end the loop at once: frames still queued are taken first, and the
            // loop breaks when the queue is empty. A cancel wins over both.
            shared->changed.wait(lock, [&] { return shared->cancelled || shared->finishing || !shared->queue.empty(); });
            if (shared->cancelled) return MakeError("video: cancelled");
            if (shared->queue.empty()) break;  // finishing, all taken
            frame = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        if (frame->size() != pixels * 4) return MakeError("video: a frame is not " + std::to_string(settings.width) +
                                                          "x" + std::to_string(settings.height));
        if (gif) {
            // The palette is built from the whole clip before any frame is mapped, so GIF frames
            // wait in memory without alpha, three bytes a pixel.
            std::vector<uint8_t>& rgb = kept.emplace_back(pixels * 3);
            const uint8_t* from = frame->data();
            for (size_t i = 0; i < pixels; ++i, from += 4) {
                rgb[i * 3] = from[0];
                rgb[i * 3 + 1] = from[1];
                rgb[i * 3 + 2] = from[2];
            }
            palette->Add(rgb.data(), pixels);
        } else if (auto written = writer.WriteRgba(frame->data()); !written) {
            return written;
        }
        report(++taken, total);
    }
    if (taken == 0) return MakeError("video: the clip has no frames");
    if (gif) {
        palette->Build();
        std::vector<uint8_t> indices(pixels);
        for (size_t n = 0; n < kept.size(); ++n) {
            if (shared->cancelled) return MakeError("video: cancelled");
            palette->Map(kept[n].data(), settings.width, settings.height, indices.data());
            // Swapping with an empty vector releases the frame's memory now; clear() would keep
            // the capacity.
            std::vector<uint8_t>().swap(kept[n]);
            if (auto written = writer.WriteIndexed(indices.data(), palette->colors()); !written) return written;
            report(settings.frames + int(n) + 1, total);
        }
    }
    return writer.Finish();
}

}  // namespace Engine
