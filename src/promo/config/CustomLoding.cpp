/*
 * Runs the loading overlay: Start takes the wait time from the manager, Update passes it with the
 * clock to ShowLoadingProgress until that reports done, and only then does the continue button
 * destroy the object.
 */
#include "promo/config/CustomLoding.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "promo/config/KorvelSdkManager.h"
#include "promo/config/LoadingProgress.h"

namespace KorvelSdk {

void CustomLoding::Start() {
    if (KorvelSdkManager* manager = KorvelSdkManager::Instance(runtime())) {
        welcomeWaitTime = manager->LoadingTime;
    } else {
        Engine::Log::Error("loading overlay without the SDK manager: it waits {} s", welcomeWaitTime);
    }
}

void CustomLoding::Update() {
    // No method here clears the flag, so a finished bar is not computed again.
    if (welcomeDone) return;
    welcomeDone =
        ShowLoadingProgress(time().time, welcomeWaitTime, welcomePercentText, welcomeDoneText, welcomeProgress);
}

void CustomLoding::LoadSceneAsync() {
    asyncLoad = SceneLoadRequest{1, false};
    Engine::Log::Info("scene 1 requested in the background, its activation held back");
}

void CustomLoding::OnClickContinueButton() {
    if (welcomeDone) runtime().Destroy(gameObject());
}

}  // namespace KorvelSdk
