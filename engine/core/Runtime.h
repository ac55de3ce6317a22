#pragma once
// The runtime: owns the scenes and their objects, the clock, timers and tasks, and steps frames.
//
// One frame, Step(dt):
//   1. the clock advances by dt (time, deltaTime, frameCount)
//   2. input snapshot        (the frame hook set by the backend, then every service's
//                             OnFrameStart: input state, UI event dispatch, ...)
//   3. due timers            (in due order)
//   4. pending Starts        (components enabled and active that have not started, creation order;
//                             components that become ready during this phase start in it too)
//   5. Update                (started, enabled and active components, creation order)
//   6. task resumption       (work posted to the main-thread queue runs first, then every task
//                             whose wait is over, in start order)
//   7. LateUpdate            (as Update)
//   8. deferred destroys     (objects whose destroy delay has run out)
//   9. render                (the frame hook set by the backend)
//  10. a requested scene change (so the next frame runs in the new scene)
//
// Components created during a phase do not take part in that phase's Update/LateUpdate.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Service.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"

namespace Engine {

class Runtime;

// Builds the objects of a scene; runs inside a build batch.
using SceneBuilder = std::function<void(Runtime&)>;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- frames ---
    void Step(float deltaSeconds);
    void RunFrames(int count, float deltaSeconds);  // the headless runner
    // One frame with the delta measured on the clock since the previous call (0 for the first),
    // at most kMaxFrameDelta: after a stall (a dragged window, a debugger) the app resumes
    // instead of jumping ahead by the whole pause.
    static constexpr float kMaxFrameDelta = 1.0f / 3.0f;
    void StepWithClock(Clock& clock);
    const Time& time() const { return clock; }
    bool inFrame() const { return stepping; }

    std::function<void()> inputHook;   // step 2
    std::function<void()> renderHook;  // step 9

    // --- objects ---
    // A new active object in the parent's scene, or in the active scene when parent is null.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Destroyed at the end of the frame in which the delay has run out (delay 0: this frame).
    void Destroy(SceneObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f);
    // Moves a root object (and its subtree) to the persistent scene, which no scene change unloads.
    void DontDestroyOnLoad(SceneObject& object);

    // While a batch is open, components added to new objects are not woken; closing the outermost
    // batch wakes them (Awake then OnEnable, creation order). Objects built by a template or a
    // scene builder are thus fully wired before any of their components wakes.
    class Batch {
    public:
        explicit Batch(Runtime& runtime) : runtime(runtime) { ++runtime.batchDepth; }
        ~Batch() { runtime.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Runtime& runtime;
    };

    // Templates are factory functions; instantiating one runs it inside a batch.
    template <typename Factory, typename... Args>
    decltype(auto) Instantiate(Factory&& factory, Args&&... args) {
        Batch batch(*this);
        return std::invoke(std::forward<Factory>(factory), std::forward<Args>(args)...);
    }

    // --- lookup ---
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive,
                      [&](SceneObject& object) { return (found = object.GetComponent<T>()) != nullptr; });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        ForEachObject(includeInactive, [&](SceneObject& object) {
            for (T* match : object.GetComponents<T>()) result.push_back(match);
            return false;
        });
        return result;
    }
    SceneObject* Find(const std::string& name) const;  // first active object with that name

    // --- scenes ---
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Unloads the active scene (not the persistent objects) and builds the one with that index.
    // During a frame the change happens at its end; otherwise at once.
    Result<void> LoadScene(int buildIndex);
    Scene& activeScene() { return *active; }
    Scene& persistentScene() { return *persistent; }

    // --- services ---
    // The one T of this runtime, created as T(Runtime&) on first use.
    template <typename T>
    T& GetService() {
        if (T* existing = FindService<T>()) return *existing;
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        serviceIndex[std::type_index(typeid(T))] = created.get();
        services.push_back(std::move(created));
        return ref;
    }
    template <typename T>
    T* FindService() const {
        auto it = serviceIndex.find(std::type_index(typeid(T)));
        return it == serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    Screen& screen() { return screenSize; }
    const Screen& screen() const { return screenSize; }

    // --- timers, tasks, other threads ---
    TimerQueue& timers() { return timerQueue; }
    TaskScheduler& tasks() { return scheduler; }
    MainThreadQueue& mainThread() { return *mainQueue; }
    const std::shared_ptr<MainThreadQueue>& mainThreadShared() { return mainQueue; }

private:
    friend class SceneObject;
    friend class Component;

    // Live objects, persistent ones first, in creation order, until visit returns true.
    template <typename Visit>
    void ForEachObject(bool includeInactive, Visit visit) const {
        for (const Scene* scene : {persistent.get(), active.get()}) {
            for (const auto& object : scene->owned) {
                if (object->destroyed || (!includeInactive && !object->ActiveInHierarchy())) continue;
                if (visit(*object)) return;
            }
        }
    }

    struct PendingDestroy {
        WeakRef<Object> target;
        SceneObject* object;   // set when an object is to go
        Component* component;  // set when a single component is to go
        double due;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    // Lifecycle dispatch.
    void OnComponentAttached(Component& component);
    void RefreshActivation(SceneObject& object);
    void Wake(Component& component);
    void EnableIfReady(Component& component);
    void DisableIfRunning(Component& component);
    void EndBatch();

    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late);
    void RunDestroys();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Retire(Component& component);
    void Compact();
    void PerformSceneLoad(int buildIndex);
    void MoveSubtree(SceneObject& object, Scene& to);

    // Declared before the scenes so that they outlive every object.
    std::vector<std::unique_ptr<Service>> services;
    std::unordered_map<std::type_index, Service*> serviceIndex;
    Screen screenSize;

    Time clock;
    double lastClockReading = -1.0;
    bool stepping = false;
    int batchDepth = 0;

    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::map<int, SceneEntry> sceneTable;
    int pendingSceneLoad = -1;

    std::vector<Component*> unwoken;  // added during a batch
    std::vector<Component*> pendingStart;
    std::vector<Component*> updateList;
    std::vector<Component*> lateUpdateList;
    std::vector<PendingDestroy> destroyQueue;
    bool needsCompact = false;

    TimerQueue timerQueue;
    TaskScheduler scheduler{clock};
    std::shared_ptr<MainThreadQueue> mainQueue = std::make_shared<MainThreadQueue>();
};

}  // namespace Engine
