#pragma once
// A looping clip of keyframed local rotations and positions of named transforms.
//
// A track moves every transform of its target name found under the animator's object. Values
// are offsets from the pose the rig was built in (its rest pose): a rotation key is Euler
// degrees turned after the rest rotation (local = rest * key), a position key is added to the
// rest position. Keys lie in [0, length) and the clip wraps, so the pose at t and t + length is
// the same; between keys the values follow a looping Catmull-Rom curve, smooth through every key.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct AnimationKey {
    float time = 0.0f;  // seconds from the clip's start
    glm::vec3 value{0.0f};
};

struct AnimationTrack {
    enum class Property { Rotation, Position };
    std::string target;  // transform name
    Property property = Property::Rotation;
    std::vector<AnimationKey> keys;  // ascending times
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds of one loop
    std::vector<AnimationTrack> tracks;

    // The track's value at time t (any t: it wraps); zero offset for a track without keys.
    glm::vec3 Evaluate(const AnimationTrack& track, double t) const;
    // The clip's time at t seconds of looping playback, in [0, length).
    double Wrap(double t) const;
};

// The local pose of one transform: what a clip says at one moment, or the blend of two.
struct LocalPose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
};

}  // namespace Engine
