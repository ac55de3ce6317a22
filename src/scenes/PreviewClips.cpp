/*
 * Builds three looping motions as keyframe tracks and gives the animator a copy of each for every
 * rig boolean. The motion functions list tracks by the name of the object they move, and
 * AddPreviewClips names the resulting clips and pairs each with the rule that selects it. Offsets
 * scale with the pixel size passed in; angles are in degrees.
 */
#include "scenes/PreviewClips.h"

#include <utility>

#include "engine/core/Animator.h"

namespace Scenes {

namespace {

using Engine::AnimationClip;
using Engine::AnimationKey;
using Engine::AnimationTrack;
using Property = AnimationTrack::Property;

// Keys at equal steps over the loop.
AnimationTrack Track(const char* target, Property property, float length, std::initializer_list<glm::vec3> values) {
    AnimationTrack track{target, property, {}};
    // Divides by the number of values, not by one less, so the last key falls one step before the
    // end: four values over 1.0 give keys at 0, 0.25, 0.5 and 0.75.
    const float step = length / float(values.size());
    float t = 0.0f;
    for (const glm::vec3& value : values) {
        track.keys.push_back(AnimationKey{t, value});
        t += step;
    }
    return track;
}

AnimationTrack Turn(const char* target, float length, std::initializer_list<glm::vec3> degrees) {
    return Track(target, Property::Rotation, length, degrees);
}

// Angles: x turns a limb forwards (its lower end towards the character's front), z outwards for
// the left side; the cape's negative x lifts it away from the back.
AnimationClip Walk(float pixel) {
    // Diagonal limbs swing together: at 0.25 the right arm is at -32 and the left leg at -30, the
    // left arm at 32 and the right leg at 30.
    const float L = 1.0f;
    // Reached at the second and fourth keys, where the legs are furthest apart, so the body rises
    // twice per loop.
    const float bob = 0.45f * pixel;
    return {"walk",
            L,
            {
                Turn("rightArm", L, {{0, 0, 0}, {-32, 0, 0}, {0, 0, 0}, {32, 0, 0}}),
                Turn("leftArm", L, {{0, 0, 0}, {32, 0, 0}, {0, 0, 0}, {-32, 0, 0}}),
                Turn("rightLeg", L, {{0, 0, 0}, {30, 0, 0}, {0, 0, 0}, {-30, 0, 0}}),
                Turn("leftLeg", L, {{0, 0, 0}, {-30, 0, 0}, {0, 0, 0}, {30, 0, 0}}),
                Turn("head", L, {{2, 0, 0}, {-2, 3, 0}, {2, 0, 0}, {-2, -3, 0}}),
                Track("rig", Property::Position, L, {{0, 0, 0}, {0, bob, 0}, {0, 0, 0}, {0, bob, 0}}),
                Turn("cape", L, {{-24, 0, 0}, {-18, 0, 0}, {-24, 0, 0}, {-18, 0, 0}}),
                Turn("elytraLeft", L, {{0, 0, 1}, {-2, 0, 3}, {0, 0, 1}, {-2, 0, 3}}),
                Turn("elytraRight", L, {{0, 0, -1}, {-2, 0, -3}, {0, 0, -1}, {-2, 0, -3}}),
            }};
}

AnimationClip Idle(float pixel) {
    const float L = 4.0f;
    // Shared by the head and both arms, so they rise by the same amount at the same keys.
    const float breath = 0.25f * pixel;
    return {"idle",
            L,
            {
                Turn("rightArm", L, {{2, 0, -2}, {0, 0, -4}, {-2, 0, -2}, {0, 0, -4}}),
                Turn("leftArm", L, {{-2, 0, 2}, {0, 0, 4}, {2, 0, 2}, {0, 0, 4}}),
                Turn("head", L, {{0, 0, 0}, {4, 28, 0}, {-3, 0, 0}, {4, -28, 0}}),
                Track("head", Property::Position, L, {{0, 0, 0}, {0, breath, 0}, {0, 0, 0}, {0, breath, 0}}),
                Track("rightArm", Property::Position, L, {{0, 0, 0}, {0, breath, 0}, {0, 0, 0}, {0, breath, 0}}),
                Track("leftArm", Property::Position, L, {{0, 0, 0}, {0, breath, 0}, {0, 0, 0}, {0, breath, 0}}),
                Turn("cape", L, {{-7, 0, 0}, {-10, 0, 1}, {-7, 0, 0}, {-10, 0, -1}}),
            }};
}

AnimationClip Fly(float pixel) {
    // The rig's lean carries the head, so the head's x works against it: -48 + 38 and -52 + 42
    // both leave -10. Change the two lists together.
    const float L = 1.6f;
    const float lift = 0.6f * pixel;
    return {"fly",
            L,
            {
                // The whole body leans forwards from the hips; the head looks ahead.
                Turn("rig", L, {{-48, 0, 0}, {-52, 0, 2}, {-48, 0, 0}, {-52, 0, -2}}),
                Track("rig", Property::Position, L, {{0, 0, 0}, {0, lift, 0}, {0, 0, 0}, {0, lift, 0}}),
                Turn("head", L, {{38, 0, 0}, {42, 0, 0}, {38, 0, 0}, {42, 0, 0}}),
                Turn("rightArm", L, {{-28, 0, -12}, {-32, 0, -14}, {-28, 0, -12}, {-32, 0, -14}}),
                Turn("leftArm", L, {{-28, 0, 12}, {-32, 0, 14}, {-28, 0, 12}, {-32, 0, 14}}),
                Turn("rightLeg", L, {{-4, 0, 0}, {4, 0, 0}, {-4, 0, 0}, {4, 0, 0}}),
                Turn("leftLeg", L, {{4, 0, 0}, {-4, 0, 0}, {4, 0, 0}, {-4, 0, 0}}),
                Turn("cape", L, {{-22, 0, 0}, {-14, 0, 0}, {-22, 0, 0}, {-14, 0, 0}}),
                Turn("elytraLeft", L, {{-18, 0, 58}, {-22, 0, 52}, {-18, 0, 58}, {-22, 0, 52}}),
                Turn("elytraRight", L, {{-18, 0, -58}, {-22, 0, -52}, {-18, 0, -58}, {-22, 0, -52}}),
            }};
}

}  // namespace

void AddPreviewClips(Engine::Animator& animator, float pixel) {
    // The index becomes the motion's number in the rule, so this order has to match
    // kPreviewMotions.
    const AnimationClip motions[] = {Walk(pixel), Idle(pixel), Fly(pixel)};
    for (const char* rig : {"Anim1", "Anim2", "Anim3"}) {
        for (size_t m = 0; m < std::size(motions); ++m) {
            AnimationClip clip = motions[m];
            // Renamed before both calls, so that the rule and the clip carry the same name, such
            // as "Anim2.idle".
            clip.name = std::string(rig) + "." + clip.name;
            animator.AddRule({{{rig, false, true}, {kMotionParameter, true, false, float(m)}}, clip.name});
            // Moves the clip away, so it comes after the rule has read the name.
            animator.AddClip(std::move(clip));
        }
    }
}

}  // namespace Scenes
