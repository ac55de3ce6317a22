/*
 * Runs coroutine tasks from one suspension to the next, in start order. Start resumes a new task
 * at once and Step polls the waiting ones; both go through Resume, which hands control to the leaf
 * handle stored in the task's root. Stopping a task only flags its root, and Purge releases the
 * frame later. resumeDepth, shared by Start, Step and Purge, keeps that release from happening
 * while a task is on the stack.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>

namespace Engine {

TaskScheduler::~TaskScheduler() {
    // Frames go before the roots they point at.
    for (auto& entry : entries) entry->task = Task<>();
}

TaskHandle TaskScheduler::Start(Task<> task, const void* owner) {
    if (!task.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->root = std::make_shared<TaskRoot>();
    entry->root->time = time;
    entry->root->leaf = task.handle;
    entry->task = std::move(task);
    entry->owner = owner;
    // The promise gets a plain pointer to the root, so it must be set before the first resume and
    // the root must outlive the frame.
    entry->task.handle.promise().root = entry->root.get();
    TaskHandle handle(entry->root);

    // Entries live on the heap, so this reference survives a reallocation of the vector when the
    // task starts further tasks.
    Entry& started = *entry;
    entries.push_back(std::move(entry));
    ++resumeDepth;
    Resume(started);
    --resumeDepth;
    return handle;
}

void TaskScheduler::Resume(Entry& entry) {
    TaskRoot& root = *entry.root;
    if (root.done || root.cancelled || !root.leaf) return;
    // Taken out before resuming: a task that is already running has no leaf, so a nested Resume
    // returns without entering it twice.
    std::coroutine_handle<> leaf = std::exchange(root.leaf, {});
    root.ready = nullptr;
    leaf.resume();
}

void TaskScheduler::Step() {
    Purge();
    size_t count = entries.size();
    // While this is raised, a Purge reached from inside a task returns at once, so no entry leaves
    // the list under the loop.
    ++resumeDepth;
    for (size_t i = 0; i < count; ++i) {
        // Entries only grow while stepping; indices stay valid.
        Entry& entry = *entries[i];
        TaskRoot& root = *entry.root;
        if (root.done || root.cancelled) continue;
        // An empty ready counts as due, so a task that waits without a condition goes on at the
        // next step.
        if (root.ready && !root.ready()) continue;
        Resume(entry);
    }
    --resumeDepth;
    Purge();
}

void TaskScheduler::StopOwnedBy(const void* owner) {
    for (auto& entry : entries) {
        if (entry->owner == owner) entry->root->cancelled = true;
    }
}

void TaskScheduler::Purge() {
    if (resumeDepth > 0) return;
    // Releasing a frame can run destructors that start or stop other tasks; take the dead ones out
    // of the list first.
    std::vector<std::unique_ptr<Entry>> dead;
    // The stable variant keeps the survivors in start order, which is the order Step resumes them
    // in.
    auto firstDead = std::stable_partition(entries.begin(), entries.end(), [](const auto& entry) {
        return !entry->root->done && !entry->root->cancelled;
    });
    std::move(firstDead, entries.end(), std::back_inserter(dead));
    entries.erase(firstDead, entries.end());
    for (auto& entry : dead) entry->task = Task<>();
}

size_t TaskScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
        return !entry->root->done && !entry->root->cancelled;
    }));
}

}  // namespace Engine
