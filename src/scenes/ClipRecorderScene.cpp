/*
 * Sets up clip recording in the editor and connects the recorder to the parts around it.
 * BuildClipRecorder creates the recorder, tells it what to film, builds its progress panel,
 * connects its outcome to the dialogs, clears leftovers of earlier runs and finally registers the
 * operations and adds the button. Control goes in through the two named operations and comes back
 * through callbacks the recorder holds: the subject, the saved and failed signals and the change
 * of its active state. Those callbacks keep plain pointers or references to scene objects, so
 * these must stay alive as long as the recorder can call them.
 */
#include "scenes/ClipRecorderScene.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Cape.h"
#include "core/CapeController.h"
#include "core/RootController.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Tooltip.h"
#include "engine/ui/UiKit.h"
#include "scenes/EditorParts.h"
#include "scenes/UiKit.h"
#include "screens/CircleButton.h"
#include "screens/ClipRecorder.h"
#include "screens/ErrorCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/RatingController.h"
#include "screens/TurntableSubject.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Main::View::ClipRecorder;

constexpr char32_t kRecordGlyph = 0xF03D;  // a video camera
constexpr glm::vec2 kPanelSize{560.0f, 56.0f};
// Used both for the track and for the width handed to the recorder, so a full bar ends exactly
// where the track does.
constexpr float kBarWidth = 160.0f;

// One row under the header (what it says, the bar, Cancel), over the model but not modal: the
// window keeps answering.
void BuildProgressPanel(const UiKit& ui, ClipRecorder& recorder) {
    SceneObject& object = ui.runtime.CreateObject("ClipRecorderPanel");
    Engine::Canvas::AddScaled(object, 9, 0.75f);
    SceneObject& card = ui.runtime.CreateObject("Card", &object.transform());
    ui.Place(card, {0.5f, 1.0f}, {0.0f, -132.0f}, kPanelSize);
    card.AddComponent<Engine::Image>().color = kPanelColor;

    // With offsets taken from the middle of the 560 wide card, the text spans -255 to -25, the
    // track -18 to 142 and Cancel 164 to 264. A wider text or bar needs its neighbours moved as
    // well.
    recorder.progressText = &ui.Caption(card.transform(), "ClipProgressText", "", {-140.0f, 0.0f}, {230.0f, 32.0f}, 19);
    recorder.progressText->alignment = Engine::TextAnchor::MiddleLeft;
    SceneObject& track = ui.runtime.CreateObject("ClipProgressTrack", &card.transform());
    ui.Place(track, {0.5f, 0.5f}, {62.0f, 0.0f}, {kBarWidth, 10.0f});
    auto& trackImage = track.AddComponent<Engine::Image>();
    trackImage.color = kButtonColor;
    // The track and the bar are for looking at, so they don't catch the pointer.
    trackImage.raycastTarget = false;
    SceneObject& bar = ui.runtime.CreateObject("ClipProgressBar", &track.transform());
    // Pinned to the left end of the track, so that a change of width makes the bar grow to the
    // right. It starts as a sliver one unit wide.
    auto& barRect = Engine::UiKit::Pin(bar, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 10.0f});
    auto& barImage = bar.AddComponent<Engine::Image>();
    barImage.color = kAccent;
    barImage.raycastTarget = false;
    recorder.progressBar = &barRect;
    recorder.progressBarWidth = kBarWidth;

    ui.TextButton(card.transform(), "ClipCancel", "Cancel", {214.0f, 0.0f}, {100.0f, 38.0f}, "ClipRecorder.Cancel",
                  kButtonColor);
    ui.EscapeCalls(object, "ClipRecorder.Cancel");
    // Hidden until a recording needs it; the recorder gets the pointer to switch it.
    object.SetActive(false);
    recorder.panel = &object;
}

// The end of a recording: the "Saved!" pop-up naming the files (its "Show in folder" shows the
// first one's folder), or the error dialog.
void ConnectOutcome(ClipRecorder& recorder, EditorParts& parts) {
    // The pointers are copied out here because the callbacks outlive this call and must not depend
    // on the reference to `parts`. A part that is built later is not picked up: its pointer stays
    // null in the callbacks.
    Main::View::Cape* cape = parts.cape;
    Main::Controller::RatingController* rating = parts.ratingController;
    Main::View::ErrorCanvas* errors = parts.errorCanvas;
    recorder.saved.Add([cape, rating](const std::vector<std::filesystem::path>& files) {
        // With no pop-up or an empty list nothing happens at all, and the last exported file keeps
        // its earlier value.
        if (!rating || !rating->succesfullPooup || files.empty()) return;
        SceneObject& popup = *rating->succesfullPooup;
        if (SceneObject* fileObject = FindBelow(popup, "SavedFile")) {
            if (auto* text = fileObject->GetComponent<Engine::Text>()) {
                // The album folder is shown once, before the first name. For Album/a.mp4 and
                // Album/a.gif the text becomes "Album/a.mp4 and a.gif".
                std::string shown = files.front().parent_path().filename().string() + "/" +
                                    files.front().filename().string();
                for (size_t n = 1; n < files.size(); ++n) shown += " and " + files[n].filename().string();
                text->text = shown;
            }
        }
        // Set before the pop-up appears, so its folder button already refers to the new clip.
        if (cape) cape->lastExportedFile = files.front();
        popup.SetActive(true);
    });
    recorder.failed.Add([errors](const std::string& message) {
        if (errors) errors->ShowCustomError("Can't record the clip", message);
    });
}

// What a run that was killed while it recorded left in the album under hidden names
// (".Preview-<pid>.mp4" and the encoder's "..Preview-<pid>.mp4.<pid>-<n>.part"): removed at the
// next start, unless that run is still alive.
void RemoveUnfinishedClips(const std::filesystem::path& gallery, const std::string& albumName,
                           const std::string& baseName) {
    std::error_code error;
    const std::filesystem::path album = gallery / albumName;
    // An empty gallery path has to stop here: joined with the album name it would give a relative
    // path, and the search would run in the current directory.
    if (gallery.empty() || !std::filesystem::is_directory(album, error)) return;
    const std::string stem = baseName + "-";
    // With the error code passed in, a folder that can't be opened gives an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(album, error)) {
        const std::string name = entry.path().filename().string();
        const size_t start = name.find_first_not_of('.');
        // A match needs at least one leading dot, so finished clips, which have visible names, are
        // never considered. With the base name "Preview", "..Preview-812.mp4.812-1.part" gives
        // start 2, digits from 10 to 13 and process id 812.
        if (start == 0 || start == std::string::npos || name.compare(start, stem.size(), stem) != 0) continue;
        const size_t digits = start + stem.size();
        size_t end = digits;
        while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
        // At least one digit and then a dot must follow the stem. The limit of nine digits keeps
        // the number below 2^31, so the conversion can't overflow.
        if (end == digits || end - digits > 9 || end == name.size() || name[end] != '.') continue;
        const pid_t pid = pid_t(std::stol(name.substr(digits, end - digits)));
        // Signal 0 sends nothing and just tests whether the process exists; EPERM means it exists
        // but belongs to another user. A file with this process's own id is a leftover from an
        // earlier process that had the same id, because this run has not recorded yet. If another
        // program has taken over the id, the file stays until a later start.
        const bool alive = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (alive || !entry.is_regular_file(error)) continue;
        if (std::filesystem::remove(entry.path(), error)) Engine::Log::Info("clip: removed the unfinished {}", name);
    }
}

}  // namespace

const std::vector<OperationInfo>& ClipRecorderOperationList() {
    static const std::vector<OperationInfo> list = {
        {"ClipRecorder.Record", "mp4, gif or both (default)",
         "record a 3-second turntable clip of the 3D view into the gallery (Ctrl+R)"},
        {"ClipRecorder.Cancel", "", "stop the recording; nothing is written (Escape)"},
    };
    return list;
}

void BuildClipRecorder(Engine::Runtime& runtime, EditorParts& parts) {
    // The round button and the operations hang on the main screen, so without it no recorder is
    // built, and ClipRecorderState then reports null.
    if (!parts.masterCanvas) return;
    UiKit ui(runtime);
    auto& recorder = runtime.CreateObject("ClipRecorder").AddComponent<ClipRecorder>();
    Main::Controller::CameraController* orbit = parts.camera;
    CapeController* capes = parts.capeController;
    // What the main 3D view shows, turned once round; the animated preview also plays its
    // animation, sampled at the clip's own times.
    recorder.subject = [orbit, capes]() -> std::optional<Main::View::RecordingSubject> {
        if (!orbit) return std::nullopt;
        std::optional<Main::View::RecordingSubject> turntable = Main::View::TurntableSubject(*orbit);
        if (!turntable) return std::nullopt;
        Engine::SceneObject* preview = capes ? capes->maincharacter : nullptr;
        // The animator counts only while the preview is really visible; otherwise the plain
        // turntable is filmed.
        auto* animator = preview && preview->ActiveInHierarchy() ? preview->GetComponent<Engine::Animator>() : nullptr;
        if (!animator) return turntable;
        // A whole number of the animation's loops fills the clip, so the clip loops without a jump.
        const Engine::AnimationClip* playing = animator->FindClip(animator->currentClip());
        const double clipSeconds = double(Main::View::ClipRecorder::kFrames) / Main::View::ClipRecorder::kFrameRate;
        const double period = playing && playing->length > 0.0f ? playing->length : clipSeconds;
        // For a 3 second clip and an animation of 1.3 seconds, 3 / 1.3 rounds to 2 loops and the
        // speed is 2.6 / 3, about 0.87, so the clip ends just as the second loop does. An
        // animation of 10 seconds would round to 0 loops; the lower limit of 1 fits one whole loop
        // in by playing it faster. Without a usable animation length the speed is 1.
        const double loops = std::max(1.0, std::round(clipSeconds / period));
        const double speed = loops * period / clipSeconds;
        // The first function poses the animation at a clip time, the second gives the animator
        // back to live play.
        return Main::View::AlsoPosing(
            std::move(*turntable), [animator, speed](double t) { animator->PoseAt(t * speed); },
            [animator] { animator->ResumeLive(); });
    };
    BuildProgressPanel(ui, recorder);
    ConnectOutcome(recorder, parts);
    // Runs before the operations are registered, so no recording of this run can have files in the
    // album yet. The album and base name are the recorder's own, so the search follows them if
    // they change.
    RemoveUnfinishedClips(runtime.GetService<Engine::Platform>().galleryRoot(), recorder.album, recorder.baseName);
    // The tools wait while a clip is recorded.
    if (parts.controller) parts.controller->toolsHeld = [&recorder] { return recorder.active(); };

    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CheckRegistered(registry.Register("ClipRecorder.Record", recorder, &ClipRecorder::Record));
    CheckRegistered(registry.Register("ClipRecorder.Cancel", recorder, &ClipRecorder::Cancel));

    SceneObject& screen = parts.masterCanvas->gameObject();
    // Filled in by RoundButton through the last argument; it stays null if there is no ring to
    // mark.
    Main::View::CircleButton* circle = nullptr;
    ui.RoundButton(screen.transform(), "buttonRecordClip", kRecordGlyph, {0.0f, 1.0f}, {456.0f, -44.0f},
                   "ClipRecorder.Record", {}, &circle)
        .AddComponent<Engine::Tooltip>("Record a 3-second clip (Ctrl+R)");
    // The button's ring shows while a clip is being recorded.
    if (circle) {
        // The pointer is captured by value, since the variable itself is gone once this function
        // returns.
        recorder.activeChanged.Add([circle](bool active) {
            if (active) {
                circle->MarkSelected();
            } else {
                circle->MarkDeselected();
            }
        });
    }
}

// The state holds bare file names without their folders. "lastFile" repeats the first entry of
// "lastFiles" and is an empty string when there is none, so both keys exist before the first clip
// is recorded.
nlohmann::json ClipRecorderState(Engine::Runtime& runtime) {
    const ClipRecorder* recorder = runtime.FindObjectOfType<ClipRecorder>();
    if (!recorder) return nullptr;
    nlohmann::json files = nlohmann::json::array();
    for (const auto& file : recorder->lastFiles()) files.push_back(file.filename().string());
    const auto& last = recorder->lastFiles();
    return {{"active", recorder->active()},
            {"lastFile", last.empty() ? std::string() : last.front().filename().string()},
            {"progress", recorder->progress()},
            {"lastFiles", files},
            {"lastError", recorder->lastError()}};
}

}  // namespace Scenes
