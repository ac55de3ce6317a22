#include "engine/core/AnimationClip.h"

#include <cmath>

namespace Engine {

double AnimationClip::Wrap(double t) const {
    if (!(length > 0.0f)) return 0.0;
    double wrapped = std::fmod(t, double(length));
    if (wrapped < 0.0) wrapped += length;
    // fmod of a multiple of the length can land a hair below it.
    if (wrapped >= double(length)) wrapped = 0.0;
    return wrapped;
}

glm::vec3 AnimationClip::Evaluate(const AnimationTrack& track, double t) const {
    const auto& keys = track.keys;
    if (keys.empty()) return glm::vec3(0.0f);
    if (keys.size() == 1) return keys.front().value;
    const double at = Wrap(t);
    const int n = int(keys.size());
    // The segment [keys[i], keys[i + 1]) holding `at`, the last one wrapping to the first key.
    int i = n - 1;
    for (int k = 0; k + 1 < n; ++k) {
        if (at < keys[k + 1].time) {
            i = k;
            break;
        }
    }
    if (at < keys.front().time) i = n - 1;
    auto key = [&](int index) -> const glm::vec3& { return keys[(index % n + n) % n].value; };
    double start = keys[i].time;
    double end = i + 1 < n ? keys[i + 1].time : keys.front().time + length;
    double local = at < start ? at + length : at;
    float u = end > start ? float((local - start) / (end - start)) : 0.0f;
    const glm::vec3 &p0 = key(i - 1), &p1 = key(i), &p2 = key(i + 1), &p3 = key(i + 2);
    // Uniform Catmull-Rom through p1 (u = 0) and p2 (u = 1).
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

}  // namespace Engine
