/*
 * Decodes on a worker thread and hands frames to the main thread, with one mutex over the shared
 * state. The worker opens the file, then repeats: wait on `room` for a free place, decode with the
 * mutex released, publish the frame, the end or a failure, and signal `changed`. Buffers of
 * dropped or rewound frames go to `spare` and are filled again. At the end of the file the worker
 * sleeps rather than exits, so a rewind can reuse the open decoder.
 */
#include "engine/services/VideoStream.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// A frame due at `clock`, allowing for the rounding of a stepped clock.
constexpr double kDueSlack = 1e-6;

}  // namespace

// The thread starts running during construction, so `worker` has to stay the last member: the
// mutex, the queue and the flags must exist before Run touches them.
VideoStream::VideoStream(std::filesystem::path file, VideoLimits videoLimits)
    : path(std::move(file)), limits(videoLimits), worker([this] { Run(); }) {}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// going to sleep. A decode already under way is finished before the join returns.
VideoStream::~VideoStream() {
    {
        std::lock_guard lock(mutex);
        stopRequested = true;
    }
    room.notify_all();
    worker.join();
}

VideoStream::Status VideoStream::status(double waitSeconds) {
    std::unique_lock lock(mutex);
    if (waitSeconds > 0.0) {
        changed.wait_until(lock, After(waitSeconds), [this] { return state != Status::Opening; });
    }
    return state;
}

std::string VideoStream::error() const {
    std::lock_guard lock(mutex);
    return failure;
}

bool VideoStream::TakeDue(double clock, double waitSeconds, VideoFrame& out) {
    std::unique_lock lock(mutex);
    // Fixed once, so several wake-ups share a single time limit.
    const auto deadline = After(waitSeconds);
    bool found = false;
    for (;;) {
        while (!queue.empty() && queue.front().time <= clock + kDueSlack) {
            // With 0.033, 0.067, 0.100 and 0.133 queued and the clock at 0.1, the first two end up
            // in `spare`, 0.100 is returned and 0.133 stays queued.
            if (found) spare.push_back(std::move(out));
            std::swap(out, queue.front());
            queue.pop_front();
            found = true;
            room.notify_one();
        }
        // A frame still queued lies past the clock, so there is nothing more to wait for.
        if (!queue.empty() || atEnd || state == Status::Failed || waitSeconds <= 0.0) break;
        if (changed.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    return found;
}

bool VideoStream::drained() const {
    std::lock_guard lock(mutex);
    return atEnd && queue.empty();
}

double VideoStream::endTime() const {
    std::lock_guard lock(mutex);
    return atEnd ? lastFrameEnd : 0.0;
}

void VideoStream::Rewind() {
    {
        std::lock_guard lock(mutex);
        while (!queue.empty()) {
            spare.push_back(std::move(queue.front()));
            queue.pop_front();
        }
        rewindRequested = true;
        // Cleared here and not by the worker, so drained() is false as soon as Rewind returns.
        atEnd = false;
    }
    room.notify_all();
}

void VideoStream::Run() {
    VideoDecoder decoder;
    auto opened = decoder.Open(path, limits);
    {
        std::lock_guard lock(mutex);
        if (opened) {
            // Written before the state turns Ready and not changed afterwards, which is why info()
            // needs no lock once Ready has been seen.
            videoInfo = decoder.info();
            state = Status::Ready;
        } else {
            failure = opened.error().message;
            state = Status::Failed;
        }
    }
    changed.notify_all();
    if (!opened) return;

    const double frameLength = 1.0 / decoder.info().frameRate;
    for (;;) {
        VideoFrame frame;
        {
            std::unique_lock lock(mutex);
            room.wait(lock, [this] {
                return stopRequested || rewindRequested || (!atEnd && queue.size() < kQueueFrames);
            });
            if (stopRequested) return;
            if (rewindRequested) {
                rewindRequested = false;
                // Released for the seek, so the main thread can go on taking the lock meanwhile.
                lock.unlock();
                auto rewound = decoder.Rewind();
                lock.lock();
                if (!rewound) {
                    failure = rewound.error().message;
                    state = Status::Failed;
                    changed.notify_all();
                    return;
                }
                continue;
            }
            if (!spare.empty()) {
                frame = std::move(spare.back());
                spare.pop_back();
            }
        }
        auto next = decoder.Next(frame);
        std::lock_guard lock(mutex);
        // Has to come before the result is looked at: an end reached before the rewind would set
        // atEnd again, and the worker would then sleep instead of decoding from the start.
        if (rewindRequested) continue;  // decoded before the rewind: not wanted any more
        if (!next) {
            failure = next.error().message;
            state = Status::Failed;
            changed.notify_all();
            return;
        }
        if (!*next) {
            if (lastFrameEnd <= 0.0) {
                failure = path.filename().string() + " holds no picture";
                state = Status::Failed;
                changed.notify_all();
                return;
            }
            // A cut-off download still carries the whole length in its header.
            const double expected = decoder.info().length;
            // Allows for inexact lengths. At 30 frames a second three frames are 0.1 s, so 0.25 s
            // applies and a 10 s clip may end at 9.75 s; at 10 frames a second the allowance is
            // 0.3 s.
            if (expected > 0.0 && lastFrameEnd + std::max(0.25, 3.0 * frameLength) < expected) {
                failure = path.filename().string() + " ends early: it is damaged or cut off";
                state = Status::Failed;
                changed.notify_all();
                return;
            }
            atEnd = true;
        } else {
            lastFrameEnd = std::max(lastFrameEnd, frame.time + frameLength);
            queue.push_back(std::move(frame));
        }
        changed.notify_all();
    }
}

}  // namespace Engine
