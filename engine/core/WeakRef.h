#pragma once
// Weak handles to scene objects and components: they report the target gone once it has been
// destroyed instead of dangling.

#include <memory>

namespace Engine {

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a weak handle can point at.
class Object {
public:
    Object() : token(std::make_shared<LifeToken>()) {}
    virtual ~Object() { token->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token; }

private:
    std::shared_ptr<LifeToken> token;
};

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : ptr(target), token(target ? target->lifeToken() : nullptr) {}

    T* get() const { return token && token->alive ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = WeakRef(); }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeToken> token;
};

}  // namespace Engine
