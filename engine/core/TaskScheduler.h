#pragma once
// Holds the started tasks and resumes those whose wait is over, once per frame, in start order.

#include <memory>
#include <vector>

#include "engine/core/Task.h"

namespace Engine {

class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time) : time(&time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task at once up to its first wait.
    TaskHandle Start(Task<> task, const void* owner);

    // Resumes every task whose wait is over; each at most once. Tasks started meanwhile wait for
    // the next step.
    void Step();

    // Stopped tasks are never resumed again; their frames go at the next Purge.
    void StopOwnedBy(const void* owner);
    // Releases the frames of finished and stopped tasks. Must not run from inside a task.
    void Purge();

    size_t RunningCount() const;

private:
    struct Entry {
        std::shared_ptr<TaskRoot> root;
        Task<> task;
        const void* owner;
    };
    static void Resume(Entry& entry);

    const Time* time;
    std::vector<std::unique_ptr<Entry>> entries;
    int resumeDepth = 0;
};

}  // namespace Engine
