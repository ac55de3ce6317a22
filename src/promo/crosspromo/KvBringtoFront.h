#pragma once
// Brings its object in front of its siblings each time it is enabled.

#include "engine/core/Component.h"

namespace KorvelSdk::CrossPromo {

class KvBringtoFront : public Engine::Component {
protected:
    void OnEnable() override;
};

}  // namespace KorvelSdk::CrossPromo
