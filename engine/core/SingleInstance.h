#pragma once
// The single instance of a class in a runtime: the first of its kind to come to life stays
// registered until it is destroyed, and everyone in the runtime reaches it through Get.

#include "engine/core/Runtime.h"
#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"

namespace Engine {

template <typename T>
class SingleInstance : public Service {
public:
    explicit SingleInstance(Runtime&) {}

    // The registered instance; nullptr while none lives.
    static T* Get(Runtime& runtime) { return runtime.GetService<SingleInstance>().slot.get(); }
    // Registers `candidate` unless a live instance holds the place; true when `candidate` holds it.
    static bool Claim(Runtime& runtime, T* candidate) {
        WeakRef<T>& slot = runtime.GetService<SingleInstance>().slot;
        if (!slot) slot = candidate;
        return slot.get() == candidate;
    }

private:
    WeakRef<T> slot;
};

}  // namespace Engine
