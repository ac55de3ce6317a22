/*
 * Advances the welcome bar each frame until the shared progress routine reports it done; the same
 * flag then stops the updates and lets the continue button load the editor, where a failed load is
 * logged.
 */
#include "screens/CustomLoding.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

constexpr int kEditorScene = 1;

}  // namespace

void CustomLoding::Update() {
    if (welcomeDone) return;
    welcomeDone =
        ShowLoadingProgress(time().time, welcomeWaitTime, welcomePercentText, welcomeDoneText, welcomeProgress);
}

void CustomLoding::OnClickContinueButton() {
    if (!welcomeDone) return;
    if (auto loaded = runtime().LoadScene(kEditorScene); !loaded) {
        Engine::Log::Error("cannot open the editor: {}", loaded.error().message);
    }
}
