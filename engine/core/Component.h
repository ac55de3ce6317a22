#pragma once
// Behaviour attached to a scene object. The runtime calls its moments on the main thread:
//
//   Awake      once, the first time the object is active in the hierarchy (at creation, or at the
//              end of the build batch that created it; see Runtime::Batch)
//   OnEnable   each time the component becomes enabled while its object is active in the
//              hierarchy (right after Awake the first time)
//   Start      once, in the first frame the component is enabled and active, before its first
//              Update
//   Update     every frame while enabled and active, after Start
//   LateUpdate every frame while enabled and active, after every Update of that frame
//   OnDisable  when it stops being enabled and active, and before OnDestroy
//   OnDestroy  once, when the component or its object is destroyed (if it ever woke)
//
// Components of one frame run in creation order.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Task.h"
#include "engine/core/WeakRef.h"

namespace Engine {

class Runtime;
class SceneObject;
class Transform;
struct Time;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Runtime& runtime() const;
    const Time& time() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Timers by name, owned by this component and cancelled when it is destroyed. They keep
    // running while the object is inactive. A repeating timer fires at most once per frame; after a
    // long frame it resumes on its period without a burst of catch-up calls.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> action);
    void InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds,
                         std::function<void()> action);
    template <typename C>
    void Invoke(const std::string& name, float delaySeconds, void (C::*method)()) {
        Invoke(name, delaySeconds, [self = static_cast<C*>(this), method] { (self->*method)(); });
    }
    template <typename C>
    void InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds, void (C::*method)()) {
        InvokeRepeating(name, delaySeconds, periodSeconds,
                        [self = static_cast<C*>(this), method] { (self->*method)(); });
    }
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Cooperative tasks, owned by this component. A task runs at once up to its first wait, then is
    // resumed in the task step of later frames. Tasks stop when the component is destroyed or its
    // object becomes inactive; disabling the component alone does not stop them. Starting a task
    // on an inactive object is refused (logged) and returns an empty handle.
    TaskHandle StartTask(Task<> task);
    void StopAllTasks();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions tell the runtime that the type has no per-frame work, so it stops calling
    // them; overrides must not call them.
    virtual void Update() { wantsUpdate = false; }
    virtual void LateUpdate() { wantsLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Runtime;
    friend class SceneObject;

    SceneObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool running = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed = false;
    bool wantsUpdate = true;
    bool wantsLateUpdate = true;
};

}  // namespace Engine
