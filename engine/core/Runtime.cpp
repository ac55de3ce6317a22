/*
 * Drives the frame and the life of scene objects and their components. Scenes own objects and
 * objects own components, while the update, start and wake lists hold raw pointers, so those must
 * be cleared by Compact before a component is freed. Callbacks may create, enable or destroy
 * things while a list is being walked, so loops go by index, list entries are nulled rather than
 * erased, and destruction is queued for the end of the frame. Scene loads asked for during a frame
 * or a batch wait until it ends.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Lists a parent before its children, depth first.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// Both scenes exist from the start, so objects can be created before any scene is loaded.
Runtime::Runtime()
    : persistent(std::make_unique<Scene>(-1, "DontDestroyOnLoad")), active(std::make_unique<Scene>(-1, "Untitled")) {}

Runtime::~Runtime() {
    // Quitting destroys everything, so OnDisable/OnDestroy run and tasks end before the scheduler
    // and the scenes go. Every object is disabled before any is freed, so an OnDisable may still
    // reach other objects (a focused text field reporting its edit to a screen).
    std::vector<SceneObject*> everything;
    for (Scene* scene : {active.get(), persistent.get()}) {
        for (SceneObject* root : scene->GetRootGameObjects()) CollectSubtree(*root, everything);
    }
    for (SceneObject* object : everything) {
        for (size_t i = 0; i < object->components.size(); ++i) DisableIfRunning(*object->components[i]);
    }
    for (Scene* scene : {active.get(), persistent.get()}) {
        for (SceneObject* root : scene->GetRootGameObjects()) DestroyNow(*root);
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void Runtime::Step(float deltaSeconds) {
    // While this is set, LoadScene only records its request, so the scene is not torn down under
    // the loops below.
    stepping = true;
    clock.time += deltaSeconds;
    clock.deltaTime = deltaSeconds;
    clock.frameCount += 1;

    if (inputHook) inputHook();
    // Index loop: a service may create another one while it runs.
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnFrameStart();
    timerQueue.FireDue(clock.time);
    // Starts come before updates, because RunUpdates skips components that have not started.
    RunStarts();
    RunUpdates(updateList, false);
    mainQueue->Drain();
    scheduler.Step();
    RunUpdates(lateUpdateList, true);
    // Destruction follows LateUpdate, so an object destroyed during Update still gets its
    // LateUpdate, and it precedes the render hook.
    RunDestroys();
    if (needsCompact) Compact();
    if (renderHook) renderHook();
    stepping = false;

    if (pendingSceneLoad >= 0) {
        // Cleared before loading, so that a further load requested by the scene's builder is kept
        // and not wiped afterwards.
        int index = std::exchange(pendingSceneLoad, -1);
        PerformSceneLoad(index);
    }
}

void Runtime::RunFrames(int count, float deltaSeconds) {
    for (int i = 0; i < count; ++i) Step(deltaSeconds);
}

void Runtime::StepWithClock(Clock& source) {
    double now = source.Now();
    // The first call has no earlier reading and steps by 0. Later steps are capped at
    // kMaxFrameDelta; since the full reading is stored, time above the cap is dropped, not carried
    // into the next frame.
    float delta = lastClockReading < 0.0 ? 0.0f : static_cast<float>(now - lastClockReading);
    lastClockReading = now;
    Step(std::min(delta, kMaxFrameDelta));
}

void Runtime::RunStarts() {
    // Index loop: a Start may enable or create components that start in this same phase.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* component = pendingStart[i];
        pendingStart[i] = nullptr;
        // A component disabled and enabled again before its first frame is queued twice; the
        // started check makes the second entry harmless. One that is disabled now is dropped, and
        // EnableIfReady queues it again later.
        if (!component || component->destroyed || component->started || !component->running) continue;
        component->started = true;
        component->Start();
    }
    pendingStart.clear();
}

void Runtime::RunUpdates(std::vector<Component*>& list, bool late) {
    // The count is fixed up front, so components attached during this pass are left for a later
    // one.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component || !component->started || !component->running) continue;
        if (late) {
            component->LateUpdate();
            // The base LateUpdate clears the flag, so a type without an override is called once
            // and then leaves the list. Nulling the slot keeps the other indices valid until
            // Compact.
            if (!component->wantsLateUpdate) list[i] = nullptr;
        } else {
            component->Update();
            if (!component->wantsUpdate) list[i] = nullptr;
        }
        if (!list[i]) needsCompact = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and lifecycle

SceneObject& Runtime::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    // A child joins its parent's scene, so one created under a persistent object is persistent
    // too; an object without a parent goes to the active scene.
    Scene& scene = parent ? *parent->gameObject().ownerScene : *active;
    created.ownerScene = &scene;
    scene.owned.push_back(std::move(object));
    if (parent) created.transform().SetParent(parent, false);
    return created;
}

// Listed for updates straight away, since RunUpdates skips it until it has started. On an inactive
// object it is not woken here; RefreshActivation does that once the object becomes active.
void Runtime::OnComponentAttached(Component& component) {
    updateList.push_back(&component);
    lateUpdateList.push_back(&component);
    if (batchDepth > 0) {
        unwoken.push_back(&component);
        return;
    }
    if (component.owner->ActiveInHierarchy()) {
        Wake(component);
        EnableIfReady(component);
    }
}

void Runtime::Wake(Component& component) {
    if (component.awoken || component.destroyed) return;
    // Set before the callback, so an Awake that leads back here does not run twice.
    component.awoken = true;
    component.Awake();
}

void Runtime::EnableIfReady(Component& component) {
    if (component.destroyed || !component.awoken || component.running) return;
    if (!component.isEnabled || !component.owner->ActiveInHierarchy()) return;
    // The state is complete before OnEnable runs, so a component that disables itself there gets
    // its matching OnDisable.
    component.running = true;
    if (!component.started) pendingStart.push_back(&component);
    component.OnEnable();
}

void Runtime::DisableIfRunning(Component& component) {
    if (!component.running) return;
    component.running = false;
    component.OnDisable();
}

// An object is active only if its own flag is set and its parent is active in the hierarchy. With
// an inactive parent, switching a child on changes nothing and returns early, leaving its subtree
// alone. Parents are updated before children because each child reads its parent's stored result.
void Runtime::RefreshActivation(SceneObject& object) {
    Transform* parent = object.transform().parent();
    bool now = object.active && (!parent || parent->gameObject().activeInHierarchy);
    if (now == object.activeInHierarchy) return;
    object.activeInHierarchy = now;

    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& component = *object.components[i];
        if (now) {
            if (!component.awoken && batchDepth > 0) continue;  // woken when the batch closes
            Wake(component);
            EnableIfReady(component);
        } else {
            DisableIfRunning(component);
            scheduler.StopOwnedBy(&component);
        }
    }
    // Copied, because callbacks may change the child list during the walk.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) RefreshActivation(child->gameObject());
}

void Runtime::EndBatch() {
    // Only the outermost batch wakes anything: closing an inner one takes the depth from 2 to 1
    // and returns.
    if (--batchDepth > 0) return;
    std::vector<Component*> toWake;
    // Swapped out first, so components added by an Awake in a new batch go to a fresh list and not
    // the one being walked.
    toWake.swap(unwoken);
    for (Component* component : toWake) {
        if (component->destroyed || !component->owner->ActiveInHierarchy()) continue;
        Wake(*component);
        EnableIfReady(*component);
    }
    // Inside a frame the request is left for the end of Step.
    if (pendingSceneLoad >= 0 && !stepping) {
        int index = std::exchange(pendingSceneLoad, -1);
        PerformSceneLoad(index);
    }
}

void Runtime::Destroy(SceneObject& object, float delaySeconds) {
    // The weak reference tells whether the target still exists; the raw pointers record whether it
    // is an object or a component and are used only after that check.
    destroyQueue.push_back({WeakRef<Object>(&object), &object, nullptr, clock.time + delaySeconds});
}

void Runtime::Destroy(Component& component, float delaySeconds) {
    destroyQueue.push_back({WeakRef<Object>(&component), nullptr, &component, clock.time + delaySeconds});
}

void Runtime::RunDestroys() {
    // Repeats so that objects destroyed from an OnDestroy with no delay still go this frame.
    for (int round = 0; round < 16; ++round) {
        std::vector<PendingDestroy> due;
        auto notDue = std::stable_partition(destroyQueue.begin(), destroyQueue.end(),
                                            [&](const PendingDestroy& p) { return !HasReached(clock.time, p.due); });
        std::move(notDue, destroyQueue.end(), std::back_inserter(due));
        // Due entries leave the queue before any callback runs, because an OnDestroy may add to
        // it.
        destroyQueue.erase(notDue, destroyQueue.end());
        if (due.empty()) return;
        for (PendingDestroy& pending : due) {
            if (!pending.target) continue;  // already gone
            if (pending.object) {
                if (!pending.object->destroyed) DestroyNow(*pending.object);
            } else if (!pending.component->destroyed) {
                DestroyComponentNow(*pending.component);
            }
        }
    }
}

void Runtime::Retire(Component& component) {
    if (component.destroyed) return;
    DisableIfRunning(component);
    if (component.awoken) component.OnDestroy();
    // Timers and tasks are cancelled after the callbacks, so those started in OnDisable or
    // OnDestroy end as well. A component that never woke gets no OnDestroy.
    timerQueue.CancelAll(&component);
    scheduler.StopOwnedBy(&component);
    component.destroyed = true;
    needsCompact = true;
}

void Runtime::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // Everything is disabled before anything is destroyed, as when quitting.
    for (SceneObject* member : subtree) {
        for (size_t i = 0; i < member->components.size(); ++i) DisableIfRunning(*member->components[i]);
    }
    for (SceneObject* member : subtree) {
        for (size_t i = 0; i < member->components.size(); ++i) Retire(*member->components[i]);
        member->destroyed = true;
    }
    scheduler.Purge();
    // Must come before the erase below, which frees the components these lists point to.
    Compact();

    object.transform().DetachFromParent();
    Scene* scene = object.ownerScene;
    // Frees every object marked destroyed in this one scene, so a subtree has to be owned by a
    // single scene.
    std::erase_if(scene->owned, [](const auto& owned) { return owned->destroyed; });
}

void Runtime::DestroyComponentNow(Component& component) {
    Retire(component);
    scheduler.Purge();
    Compact();
    // Frees the component, so the reference must not be used after this line.
    std::erase_if(component.owner->components, [&](const auto& owned) { return owned.get() == &component; });
}

void Runtime::Compact() {
    auto gone = [](Component* c) { return !c || c->destroyed; };
    std::erase_if(updateList, gone);
    std::erase_if(lateUpdateList, gone);
    std::erase_if(pendingStart, gone);
    std::erase_if(unwoken, gone);
    needsCompact = false;
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
    // The whole tree moves even when a child is passed, which keeps it within one scene.
    SceneObject& root = object.transform().root()->gameObject();
    if (root.ownerScene != persistent.get()) MoveSubtree(root, *persistent);
}

void Runtime::MoveSubtree(SceneObject& object, Scene& to) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    for (SceneObject* member : subtree) {
        Scene* from = member->ownerScene;
        if (from == &to) continue;
        auto it = std::find_if(from->owned.begin(), from->owned.end(),
                               [&](const auto& owned) { return owned.get() == member; });
        if (it != from->owned.end()) {
            // Only ownership changes hands; the object keeps its address, so pointers and
            // references to it stay valid.
            to.owned.push_back(std::move(*it));
            from->owned.erase(it);
        }
        member->ownerScene = &to;
    }
}

SceneObject* Runtime::Find(const std::string& name) const {
    SceneObject* found = nullptr;
    ForEachObject(false, [&](SceneObject& object) {
        if (object.name == name) found = &object;
        return found != nullptr;
    });
    return found;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    sceneTable[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

// An unknown index is refused before anything is destroyed. Success may mean only that the load is
// pending, and a later request replaces an earlier one: asking for 1 and then 2 in one frame loads
// only 2.
Result<void> Runtime::LoadScene(int buildIndex) {
    if (!sceneTable.contains(buildIndex)) return MakeError("no scene with build index " + std::to_string(buildIndex));
    if (stepping || batchDepth > 0) {
        pendingSceneLoad = buildIndex;
    } else {
        PerformSceneLoad(buildIndex);
    }
    return {};
}

void Runtime::PerformSceneLoad(int buildIndex) {
    const SceneEntry& entry = sceneTable.at(buildIndex);
    // The old scene must still exist here, since DestroyNow erases from its list. Persistent
    // objects are not touched.
    for (SceneObject* root : active->GetRootGameObjects()) DestroyNow(*root);
    active = std::make_unique<Scene>(buildIndex, entry.name);
    Log::Info("Scene loaded: {} ({})", entry.name, buildIndex);
    // Holds back Awake and OnEnable until the builder returns, so they find the scene fully built.
    Batch batch(*this);
    entry.builder(*this);
}

}  // namespace Engine
