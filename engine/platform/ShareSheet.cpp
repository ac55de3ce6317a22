#include "engine/platform/ShareSheet.h"

#include <utility>

#include "engine/core/Runtime.h"

namespace Engine {

ShareSheet::ShareSheet(Runtime& runtime) : runtime(runtime) {}

void ShareSheet::Share(std::string newSubject, std::string newText, std::function<void(ShareResult)> done) {
    subject = std::move(newSubject);
    text = std::move(newText);
    ShareResult result{"Unknown", ""};
    if (clipboard) {
        bool taken = clipboard(subject.empty() ? text : subject + "\n" + text);
        result = taken ? ShareResult{"Shared", "clipboard"} : ShareResult{"NotShared", ""};
    }
    pending.push_back({runtime.time().frameCount, std::move(result), std::move(done)});
}

void ShareSheet::OnFrameStart() {
    // Shares asked for in this frame (by an earlier service's OnFrameStart) wait for the next one,
    // and so do those a callback asks for.
    if (pending.empty()) return;
    const int64_t now = runtime.time().frameCount;
    std::vector<Pending> due;
    std::vector<Pending> waiting;
    for (Pending& entry : pending) (entry.frame < now ? due : waiting).push_back(std::move(entry));
    pending = std::move(waiting);
    for (Pending& entry : due) {
        if (entry.done) entry.done(std::move(entry.result));
    }
}

}  // namespace Engine
