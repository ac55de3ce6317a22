#pragma once
// A list of callbacks a widget calls when something happens to it (a click, a new value).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t listenerCount() const { return listeners.size(); }

    // Calls the listeners in the order they were added. A listener may add or remove listeners;
    // that takes effect from the next call.
    void Invoke(Args... args) const {
        std::vector<Listener> current = listeners;
        for (const Listener& listener : current) listener(args...);
    }

private:
    std::vector<Listener> listeners;
};

}  // namespace Engine
