#pragma once
// The turntable: the orbit camera turned once round the model in the clip's 3 seconds, from the
// view it has when the recording starts (its pitch, distance and pan kept), and put back there.

#include <optional>

#include "screens/ClipRecorder.h"

namespace Main::Controller {
class CameraController;
}

namespace Main::View {

// Nothing when the orbit camera has no camera or the editor is not showing.
std::optional<RecordingSubject> TurntableSubject(Controller::CameraController& orbit);

}  // namespace Main::View
