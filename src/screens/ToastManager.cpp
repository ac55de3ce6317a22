/*
 * Makes each toast from the template, sets its place and text, and at once books its destruction
 * after kLifeSeconds, so no list of live toasts is kept here.
 */
#include "screens/ToastManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ToastManager* ToastManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<ToastManager>::Get(runtime);
}

void ToastManager::Awake() {
    Engine::SingleInstance<ToastManager>::Claim(runtime(), this);
}

void ToastManager::Update() {
    if (runtime().GetService<Engine::Input>().world().GetKeyDown(Engine::KeyCode::T)) ShowNoInternetToast();
}

void ToastManager::ShowTost(const std::string& data) {
    // Calling an empty std::function would throw, so a missing template is logged and the message
    // dropped.
    if (!tostObject) {
        Engine::Log::Error("toast '{}': no toast template", data);
        return;
    }
    Engine::SceneObject& toast = runtime().Instantiate(tostObject, runtime(), tostParent);
    // Without a RectTransform the toast stays where the template put it.
    if (auto* rect = toast.GetComponent<Engine::RectTransform>()) rect->anchoredPosition = DestinationPos;
    if (auto* text = toast.GetComponentInChildren<Engine::Text>()) {
        text->text = data;
    } else {
        // Only logged: the toast still appears, without the message, and is destroyed on time like
        // the others.
        Engine::Log::Error("toast '{}': the template has no active text", data);
    }
    runtime().Destroy(toast, kLifeSeconds);
}

void ToastManager::ShowNoInternetToast() { ShowTost("Please check Your Connection"); }

void ToastManager::ShowDataLoading() { ShowTost("Data is Loading..."); }
