#pragma once
// Records a short looping clip of a subject (a camera and how to pose what it sees at a time)
// into the gallery: 3 seconds at 30 frames a second, square, as MP4, GIF or both. Each app frame
// poses the subject at the next exact times t = k / 30 and renders a few frames offscreen, so the
// clip is the same on every run and is made faster than real time while the window keeps drawing;
// the subject is restored after every batch, so the window shows the view the user left. The
// frames are encoded on worker threads, the files written under hidden names in the album folder
// and moved to their own names ("Preview.mp4", then "Preview (1).mp4", ...) once complete.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HandlerList.h"
#include "engine/core/Result.h"

namespace Engine {
class Camera;
class RectTransform;
class SceneObject;
class Text;
class VideoEncoder;
}  // namespace Engine

namespace Main::View {

// What a clip shows: the camera it is seen through, how to pose it at t seconds from the start,
// and how to put everything back as it was.
struct RecordingSubject {
    Engine::Camera* camera = nullptr;
    std::function<void(double t)> poseAt;
    std::function<void()> restore;
};

// `subject` that also poses something else at each time (an animation sampled at t) and puts
// it back after the subject's own restore.
RecordingSubject AlsoPosing(RecordingSubject subject, std::function<void(double t)> poseAt,
                            std::function<void()> restore);

class ClipRecorder : public Engine::Component {
public:
    static constexpr int kFrameRate = 30;
    static constexpr int kFrames = 90;  // 3 seconds
    static constexpr int kSize = 480;
    // Frames rendered in one app frame at most, and the time they may take.
    static constexpr int kFramesPerUpdate = 6;
    static constexpr double kBudgetSeconds = 0.012;

    enum class Formats { Mp4, Gif, Both };

    ClipRecorder();
    ~ClipRecorder() override;

    // Authored: what to record when a recording starts (null: nothing to record).
    std::function<std::optional<RecordingSubject>()> subject;
    std::string album = "Dorvane";
    std::string baseName = "Preview";
    // Authored: the progress panel, its text and its bar (stretched by the progress).
    Engine::SceneObject* panel = nullptr;
    Engine::Text* progressText = nullptr;
    Engine::RectTransform* progressBar = nullptr;
    float progressBarWidth = 0.0f;

    // Raised on the main thread when a recording ends by itself: the files written (the MP4
    // first), or the error that stopped it. A cancel raises nothing.
    Engine::HandlerList<const std::vector<std::filesystem::path>&> saved;
    Engine::HandlerList<const std::string&> failed;
    // Raised when a recording starts (true) and when it ends in any way (false).
    Engine::HandlerList<bool> activeChanged;

    // Starts a recording; the error (already recording, no window, nothing to record, no gallery)
    // is also kept as lastError.
    Engine::Result<void> Begin(Formats formats);
    // "mp4", "gif", "both" or "" (both); the operation's form. Ignored while recording; a
    // failure to start is raised as `failed`.
    void Record(const std::string& formats);
    void Cancel();

    bool active() const { return recording; }
    // 0..1: the frames rendered and encoded.
    double progress() const;
    const std::vector<std::filesystem::path>& lastFiles() const { return files; }
    const std::string& lastError() const { return error; }

    // "Recording clip… 40%"
    std::string ProgressLabel() const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Output {
        std::unique_ptr<Engine::VideoEncoder> encoder;
        std::string fileName;  // in the gallery
        int done = 0;
        int total = 1;
        bool finished = false;
        std::filesystem::path written;  // the finished (hidden) file
    };

    void RenderBatch();
    void OnEncoderFinished(size_t index, const Engine::Result<std::filesystem::path>& outcome);
    void Fail(const std::string& message);
    void Stop();
    // Stops the encoders and removes what they wrote, telling no one.
    void DropOutputs();
    void ShowPanel();

    bool recording = false;
    RecordingSubject current;
    int nextFrame = 0;
    std::vector<Output> outputs;
    std::vector<std::filesystem::path> files;
    std::string error;
};

}  // namespace Main::View
