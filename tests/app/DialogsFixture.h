#pragma once
// The editor with the SDK manager beside it, as the app starts them: the manager comes first and
// shows the star pop-up built on a canvas of its own.

#include "EditorFixture.h"
#include "core/RootView.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "promo/config/KorvelSdkManager.h"
#include "scenes/DialogScreens.h"
#include "scenes/EditorParts.h"
#include "scenes/UiKit.h"
#include "screens/RatingManager.h"

inline bool Visible(const Engine::SceneObject* object) { return object && object->activeSelf(); }
inline bool Visible(const Engine::Component* component) { return component && Visible(&component->gameObject()); }

struct EditorWithSdk {
    EditorFixture editor;
    KorvelSdk::KorvelSdkManager* sdk = nullptr;
    Engine::SceneObject* starPopUp = nullptr;

    // The manager's configuration fetch has no address here: it fails, logged, and the record
    // keeps the values a test gives it.
    void AddSdk() {
        Engine::Runtime& runtime = editor.runtime;
        Engine::Runtime::Batch batch(runtime);
        sdk = &runtime.CreateObject("KorvelSdkManager").AddComponent<KorvelSdk::KorvelSdkManager>();
        Engine::SceneObject& canvasObject = runtime.CreateObject("SdkCanvas");
        canvasObject.AddComponent<Engine::Canvas>().sortingOrder = 30;
        starPopUp = &Scenes::BuildStarPopUp(Scenes::UiKit(runtime), canvasObject.transform());
        sdk->RatePopUpScreen = starPopUp;
    }
    void Build() {
        AddSdk();
        editor.Build();
    }

    Scenes::EditorParts& parts() { return editor.parts(); }
    Main::View::RootView& view() { return *editor.parts().view; }
    RatingManager& stars() { return *starPopUp->GetComponent<RatingManager>(); }
};

// The control of that name below the object, hidden ones included.
inline Engine::Button* ButtonNamed(const Engine::SceneObject& root, const std::string& name) {
    for (Engine::Button* button : root.GetComponentsInChildren<Engine::Button>(true)) {
        if (button->gameObject().name == name) return button;
    }
    return nullptr;
}
