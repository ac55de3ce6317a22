/*
 * Copies the orbit's present view and returns a subject whose two functions set the orbit from
 * that copy. Both hold the controller by reference, so it must outlive the subject.
 */
#include "screens/TurntableSubject.h"

#include "core/CameraController.h"

namespace Main::View {

std::optional<RecordingSubject> TurntableSubject(Controller::CameraController& orbit) {
    if (!orbit.Cam || !orbit.mainCamera) return std::nullopt;
    // Behind another screen (the ready-made designs) the view shows no model.
    if (orbit.isEditorShowing && !orbit.isEditorShowing()) return std::nullopt;
    struct View {
        float x, y, distance;
        glm::vec3 pan;
    };
    const View start{orbit.x, orbit.y, orbit.distance, orbit.panOffset};
    const double seconds = double(ClipRecorder::kFrames) / ClipRecorder::kFrameRate;
    auto put = [&orbit](const View& view) {
        orbit.x = view.x;
        orbit.y = view.y;
        orbit.distance = view.distance;
        orbit.panOffset = view.pan;
        orbit.UpdateCamera();
    };
    RecordingSubject subject;
    subject.camera = orbit.Cam;
    subject.poseAt = [put, start, seconds](double t) {
        View turned = start;
        // Counted from the start view, not the previous frame, so a time gives the same pose in
        // whatever order it is asked for. In a 3-second clip, t = 0.75 adds 90.
        turned.x = start.x + float(360.0 * t / seconds);
        put(turned);
    };
    subject.restore = [put, start] { put(start); };
    return subject;
}

}  // namespace Main::View
