/*
 * Works out an opacity from the toast's age and multiplies each graphic's remembered alpha by it,
 * every frame.
 */
#include "screens/ToastFade.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

float ToastFade::Opacity(float age, float life, float fadeIn, float fadeOut) {
    // The lower ramp wins. With the default times, age 0.075 gives 0.5 and age 0.9 gives 0.4; a
    // fade of zero length counts as 1 and avoids a division by zero.
    float in = fadeIn > 0.0f ? age / fadeIn : 1.0f;
    float out = fadeOut > 0.0f ? (life - age) / fadeOut : 1.0f;
    return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

void ToastFade::Awake() {
    born = time().time;
    for (Engine::Graphic* graphic : gameObject().GetComponentsInChildren<Engine::Graphic>(true)) {
        graphics.emplace_back(graphic, graphic->color.a);
    }
    Apply();
}

void ToastFade::Update() { Apply(); }

void ToastFade::Apply() {
    float opacity = Opacity(float(time().time - born), lifeSeconds, fadeInSeconds, fadeOutSeconds);
    for (auto& [graphic, alpha] : graphics) {
        if (graphic) graphic->color.a = alpha * opacity;
    }
}
