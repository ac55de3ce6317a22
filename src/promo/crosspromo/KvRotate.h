#pragma once
// Spins its object: perSecond degrees about x, y and z each second, about its own axes or the
// world's.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace KorvelSdk::CrossPromo {

class KvRotate : public Engine::Component {
public:
    enum class RotationSpace { Self, World };

    RotationSpace space = RotationSpace::Self;
    glm::vec3 perSecond{0.0f};

    RotationSpace Space() const { return space; }
    void SetSpace(RotationSpace value) { space = value; }
    const glm::vec3& PerSecond() const { return perSecond; }
    void SetPerSecond(const glm::vec3& value) { perSecond = value; }

protected:
    void Update() override;
};

}  // namespace KorvelSdk::CrossPromo
