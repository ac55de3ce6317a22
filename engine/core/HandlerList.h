#pragma once
// Subscribers to an event, each with an id to unsubscribe by. A handler may subscribe or
// unsubscribe others (or itself) while the event is raised: one subscribed meanwhile is called from
// the next raise on, one unsubscribed meanwhile is not called again.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <typename... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = int;

    HandlerId Add(Handler handler) {
        entries.push_back({++lastId, std::move(handler)});
        return lastId;
    }
    void Remove(HandlerId id) {
        std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
    }
    bool empty() const { return entries.empty(); }

    void Raise(Args... args) {
        std::vector<HandlerId> ids;
        ids.reserve(entries.size());
        for (const Entry& entry : entries) ids.push_back(entry.id);
        for (HandlerId id : ids) {
            auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& entry) { return entry.id == id; });
            if (it == entries.end()) continue;
            Handler handler = it->handler;  // its entry may go while it runs
            handler(args...);
        }
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> entries;
    HandlerId lastId = 0;
};

}  // namespace Engine
