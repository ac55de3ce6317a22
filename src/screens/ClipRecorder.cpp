/*
 * Renders a posed subject frame by frame and feeds each picture to one encoder per chosen format.
 * Begin sets up the outputs, LateUpdate pushes a batch per app frame, and once the encoders have
 * reported, OnEncoderFinished moves their files into the gallery. The outputs and the current
 * subject last from Begin until DropOutputs, which success, failure, cancelling and destruction
 * all go through.
 */
#include "screens/ClipRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CameraCapture.h"
#include "engine/services/GallerySaver.h"
#include "engine/services/VideoEncoder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Main::View {

namespace {

// An empty path means nothing was written; the error code keeps a failed removal from throwing in
// the middle of a clean-up.
void RemoveQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    if (!file.empty()) std::filesystem::remove(file, ignored);
}

}  // namespace

RecordingSubject AlsoPosing(RecordingSubject subject, std::function<void(double t)> poseAt,
                            std::function<void()> restore) {
    RecordingSubject both;
    both.camera = subject.camera;
    both.poseAt = [first = std::move(subject.poseAt), then = std::move(poseAt)](double t) {
        if (first) first(t);
        if (then) then(t);
    };
    both.restore = [first = std::move(subject.restore), then = std::move(restore)] {
        if (first) first();
        if (then) then();
    };
    return both;
}

// Defined here because the header only declares VideoEncoder, and destroying a unique_ptr to it
// needs the full type.
ClipRecorder::ClipRecorder() = default;
ClipRecorder::~ClipRecorder() = default;

void ClipRecorder::Record(const std::string& formats) {
    // A second press while one runs is no mistake worth a dialog.
    if (recording) {
        Engine::Log::Info("clip: already recording");
        return;
    }
    Formats chosen = Formats::Both;
    if (formats == "mp4") {
        chosen = Formats::Mp4;
    } else if (formats == "gif") {
        chosen = Formats::Gif;
    } else if (!formats.empty() && formats != "both") {
        error = "Choose mp4, gif or both, not \"" + formats + "\"";
        Engine::Log::Error("clip: {}", error);
        failed.Raise(error);
        return;
    }
    // Begin has already stored its message in `error` but raises nothing itself, so a direct
    // caller must look at the result.
    if (auto started = Begin(chosen); !started) failed.Raise(error);
}

// The checks come before the first state change: a refusal replaces only `error` and leaves the
// last clip's files listed.
Engine::Result<void> ClipRecorder::Begin(Formats formats) {
    auto refuse = [this](std::string message) -> Engine::Result<void> {
        error = std::move(message);
        Engine::Log::Error("clip: {}", error);
        return Engine::MakeError(error);
    };
    if (recording) return refuse("A clip is being recorded already");
    if (!runtime().GetService<Engine::CameraCapture>().available()) return refuse("Recording needs a window");
    std::optional<RecordingSubject> chosen = subject ? subject() : std::nullopt;
    if (!chosen || !chosen->camera || !chosen->poseAt) return refuse("There is nothing to record here");
    auto folder = runtime().GetService<Engine::GallerySaver>().AlbumFolder(album);
    if (!folder) return refuse("The clip can't be saved to the gallery: " + folder.error().message);

    error.clear();
    files.clear();
    current = std::move(*chosen);
    nextFrame = 0;
    outputs.clear();
    struct Kind {
        Engine::VideoFormat format;
        const char* extension;
    };
    std::vector<Kind> kinds;
    // Both passes both tests. This order is also that of `outputs` and of the list given to
    // `saved`.
    if (formats != Formats::Gif) kinds.push_back({Engine::VideoFormat::Mp4, ".mp4"});
    if (formats != Formats::Mp4) kinds.push_back({Engine::VideoFormat::Gif, ".gif"});
    // Sized before the encoders are made, because their callbacks find their entry by index.
    outputs.resize(kinds.size());
    for (size_t n = 0; n < kinds.size(); ++n) {
        Engine::VideoEncoderOptions options;
        // Hidden until it is complete and moved to its own name.
        options.path = *folder / ("." + baseName + "-" + std::to_string(::getpid()) + kinds[n].extension);
        options.format = kinds[n].format;
        options.width = kSize;
        options.height = kSize;
        options.frameRate = kFrameRate;
        options.frames = kFrames;
        outputs[n].fileName = baseName + kinds[n].extension;
        outputs[n].encoder = std::make_unique<Engine::VideoEncoder>(
            runtime().mainThreadShared(), options,
            [this, n](int done, int total) {
                outputs[n].done = done;
                // At least 1, since progress() divides by it.
                outputs[n].total = std::max(total, 1);
            },
            [this, n](const Engine::Result<std::filesystem::path>& outcome) { OnEncoderFinished(n, outcome); });
    }
    recording = true;
    Engine::Log::Info("clip: recording {} frames of {}x{}", kFrames, kSize, kSize);
    ShowPanel();
    activeChanged.Raise(true);
    return {};
}

void ClipRecorder::LateUpdate() {
    if (!recording) return;
    RenderBatch();
    ShowPanel();
}

void ClipRecorder::RenderBatch() {
    // After the last frame the recording stays active until the encoders report; this also keeps
    // Finish from being called again.
    if (nextFrame >= kFrames) return;
    auto& capture = runtime().GetService<Engine::CameraCapture>();
    const auto began = std::chrono::steady_clock::now();
    bool posed = false;
    std::optional<std::string> failure;
    for (int count = 0; count < kFramesPerUpdate && nextFrame < kFrames; ++count) {
        // The first frame skips the time check, so a slow machine still advances. The check comes
        // before a frame, so the budget can be overrun: at 5 ms a frame, the third starts at 10 ms
        // and the batch ends at 15 ms.
        if (count > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() > kBudgetSeconds)
            break;
        // A frame goes to all encoders or to none. When one is full, nextFrame stays put and the
        // same frame is tried in the next update.
        bool room = std::all_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.encoder->hasRoom(); });
        if (!room) break;
        // The time comes from the frame number, not a clock: frame 45 is posed at 1.5 s. The last,
        // 89, falls one step short of 3 s, so a loop does not show its first pose twice.
        current.poseAt(double(nextFrame) / kFrameRate);
        posed = true;
        auto image = capture.Render(*current.camera, kSize, kSize);
        if (!image) {
            failure = "The clip could not be drawn: " + image.error().message;
            break;
        }
        // One read-only buffer is shared by the encoders, so a second format costs no copy of the
        // pixels.
        auto frame = std::make_shared<const std::vector<uint8_t>>(std::move(image->rgba));
        for (Output& output : outputs) output.encoder->Push(frame);
        ++nextFrame;
    }
    // Must come before Fail, which clears `current` and the restore function with it.
    if (posed && current.restore) current.restore();
    if (failure) {
        Fail(*failure);
        return;
    }
    if (nextFrame == kFrames) {
        for (Output& output : outputs) output.encoder->Finish();
    }
}

void ClipRecorder::OnEncoderFinished(size_t index, const Engine::Result<std::filesystem::path>& outcome) {
    // An outcome that arrives after the recording has ended is ignored.
    if (!recording || index >= outputs.size()) return;
    if (!outcome) {
        Fail("The clip could not be encoded: " + outcome.error().message);
        return;
    }
    outputs[index].finished = true;
    outputs[index].written = *outcome;
    // Nothing is moved until the last encoder is done, so a clip in both formats reaches the
    // gallery together.
    if (!std::all_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.finished; })) return;

    auto& gallery = runtime().GetService<Engine::GallerySaver>();
    std::vector<std::filesystem::path> moved;
    for (Output& output : outputs) {
        auto placed = gallery.MoveFileToGallery(output.written, album, output.fileName);
        if (!placed) {
            // Takes back the formats already moved; Fail then removes the hidden files still
            // listed in `outputs`.
            for (const auto& file : moved) RemoveQuietly(file);
            Fail("The clip can't be saved to the gallery: " + placed.error().message);
            return;
        }
        output.written.clear();
        moved.push_back(*placed);
    }
    // Set before Stop, so that listeners to activeChanged already find the new files and a
    // progress of 1.
    files = std::move(moved);
    Stop();
    Engine::Log::Info("clip: saved {}", files.front().string());
    saved.Raise(files);
}

// The message is stored before Stop, so activeChanged listeners can read it; `failed` follows
// last.
void ClipRecorder::Fail(const std::string& message) {
    error = message;
    Engine::Log::Error("clip: {}", message);
    Stop();
    failed.Raise(error);
}

void ClipRecorder::Cancel() {
    if (!recording) return;
    Stop();
    Engine::Log::Info("clip: recording cancelled");
}

void ClipRecorder::Stop() {
    // Read first because DropOutputs clears the flag; without it the end would not be announced.
    const bool wasRecording = recording;
    DropOutputs();
    if (panel) panel->SetActive(false);
    if (wasRecording) activeChanged.Raise(false);
}

void ClipRecorder::DropOutputs() {
    // Destroying an encoder stops its worker and removes its temporary file; a finished clip not
    // yet moved into the gallery goes too.
    for (Output& output : outputs) {
        output.encoder.reset();
        RemoveQuietly(output.written);
    }
    outputs.clear();
    recording = false;
    current = {};
}

// The scene is going: the panel and whoever listens may be gone already.
void ClipRecorder::OnDestroy() { DropOutputs(); }

// The mean over the formats: with one at 45 of 90 and the other at 0 of 90 it is 0.25. When idle
// it is 1 after a saved clip, otherwise 0.
double ClipRecorder::progress() const {
    if (!recording) return files.empty() ? 0.0 : 1.0;
    if (outputs.empty()) return 0.0;
    double sum = 0.0;
    for (const Output& output : outputs) sum += std::min(1.0, double(output.done) / double(output.total));
    return sum / double(outputs.size());
}

std::string ClipRecorder::ProgressLabel() const {
    // Rounded down, so 179 of 180 frames still reads 99%.
    int percent = int(std::floor(progress() * 100.0));
    return "Recording clip\u2026 " + std::to_string(std::clamp(percent, 0, 100)) + "%";
}

void ClipRecorder::ShowPanel() {
    if (!panel) return;
    if (!panel->activeSelf()) panel->SetActive(true);
    if (progressText) progressText->text = ProgressLabel();
    // Never narrower than 1, even at the start; a full width of 300 gives 75 at a quarter done.
    if (progressBar) progressBar->sizeDelta.x = std::max(1.0f, progressBarWidth * float(progress()));
}

}  // namespace Main::View
