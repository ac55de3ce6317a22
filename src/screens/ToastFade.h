#pragma once
// Part of the toast template: fades the toast's graphics in at its start and out before its end,
// over the toast's life, by scaling their alpha.

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace Engine {
class Graphic;
}

class ToastFade : public Engine::Component {
public:
    float lifeSeconds = 1.0f;
    float fadeInSeconds = 0.15f;
    float fadeOutSeconds = 0.25f;

    // 0 at the start, 1 between the fades, 0 again at the end of the life.
    static float Opacity(float age, float life, float fadeIn, float fadeOut);

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();

    double born = 0.0;
    std::vector<std::pair<Engine::WeakRef<Engine::Graphic>, float>> graphics;  // with their own alpha
};
