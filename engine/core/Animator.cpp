/*
 * Each update moves the live playback on, lets the rules pick a clip, starts a fade if the clip
 * changed and writes the resulting pose to the bound transforms. Poses are built in scratch lists
 * with one entry per binding, in binding order, so the bindings have to exist before a pose is
 * computed. Every pose starts from the stored rest pose, which keeps offsets from piling up over
 * frames. Sample and PoseAt share this path but leave the playback and fade state alone.
 */
#include "engine/core/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

void Animator::AddClip(AnimationClip clip) {
    auto same = [&](const AnimationClip& c) { return c.name == clip.name; };
    // A clip of the same name is replaced in place. Adding a new one may move the vector's
    // storage, so a pointer from FindClip should not be kept across this call.
    if (auto it = std::find_if(clips.begin(), clips.end(), same); it != clips.end())
        *it = std::move(clip);
    else
        clips.push_back(std::move(clip));
    // The new clip may name targets that were not bound before, so the next pose binds again.
    bound = false;
}

void Animator::AddRule(AnimatorRule rule) { rules.push_back(std::move(rule)); }

const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) { bools[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    // Looks up with find because operator[] would insert the missing name, which a const method
    // can't do.
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

void Animator::SetFloat(const std::string& name, float value) { floats[name] = value; }

float Animator::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    // Both sides are rounded, halves away from zero: a parameter of 1.6 meets a condition of 2,
    // and 2.5 counts as 3.
    if (condition.isFloat) return std::lround(GetFloat(condition.parameter)) == std::lround(condition.floatValue);
    return GetBool(condition.parameter) == condition.boolValue;
}

std::string Animator::ChooseClip() const {
    for (const AnimatorRule& rule : rules) {
        // A rule without conditions holds at once, so it works as a default, and rules placed
        // after it are not reached.
        if (std::all_of(rule.conditions.begin(), rule.conditions.end(),
                        [&](const AnimatorCondition& c) { return Holds(c); }))
            return rule.clip;
    }
    return current.clip;
}

void Animator::Rebind() {
    // Restore the rest pose first, so that a rebind does not take a posed rig as its rest.
    for (const Binding& b : bindings) {
        // Bindings hold plain pointers without owning the transforms, so those bound earlier must
        // still be alive here.
        b.transform->SetLocalRotation(b.rest.rotation);
        b.transform->SetLocalPosition(b.rest.position);
    }
    bindings.clear();
    bindingsByName.clear();
    std::set<std::string> names;
    for (const AnimationClip& clip : clips)
        for (const AnimationTrack& track : clip.tracks) names.insert(track.target);
    std::vector<Transform*> stack{&transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const std::string& name = t->gameObject().name;
        if (names.count(name)) {
            // The size before the push is the index the new binding will get, so this line has to
            // come first.
            bindingsByName[name].push_back(int(bindings.size()));
            bindings.push_back({t, {t->localRotation(), t->localPosition()}});
        }
        const auto& children = t->children();
        // Pushed in reverse so that the first child is popped first, which binds parents before
        // children and siblings in their own order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    bound = true;
}

void Animator::EnsureBound() {
    if (!bound) Rebind();
}

std::vector<Transform*> Animator::Targets(const std::string& target) {
    EnsureBound();
    std::vector<Transform*> result;
    // A transform is found only if some clip has a track for its name; otherwise the list is
    // empty.
    if (auto it = bindingsByName.find(target); it != bindingsByName.end())
        for (int index : it->second) result.push_back(bindings[index].transform);
    return result;
}

void Animator::PoseOf(const Playback& playback, std::vector<LocalPose>& out) const {
    out.resize(bindings.size());
    // Transforms without a track keep this value, and an unknown or empty clip name leaves the
    // whole rig at rest.
    for (size_t i = 0; i < bindings.size(); ++i) out[i] = bindings[i].rest;
    const AnimationClip* clip = FindClip(playback.clip);
    if (!clip) return;
    for (const AnimationTrack& track : clip->tracks) {
        auto it = bindingsByName.find(track.target);
        if (it == bindingsByName.end()) continue;
        glm::vec3 value = clip->Evaluate(track, playback.time);
        for (int index : it->second) {
            LocalPose& pose = out[index];
            if (track.property == AnimationTrack::Property::Rotation) {
                // Multiplying on the right turns the key within the rest pose's own axes; swapping
                // the factors would turn it about the parent's.
                pose.rotation = pose.rotation * QuaternionFromEuler(value);
            } else {
                pose.position += value;
            }
        }
    }
}

void Animator::Apply(const std::vector<LocalPose>& poses) {
    for (size_t i = 0; i < bindings.size() && i < poses.size(); ++i) {
        Transform* t = bindings[i].transform;
        if (t->localRotation() != poses[i].rotation) t->SetLocalRotation(poses[i].rotation);
        if (t->localPosition() != poses[i].position) t->SetLocalPosition(poses[i].position);
    }
}

void Animator::ApplyLive() {
    EnsureBound();
    PoseOf(current, scratchA);
    // The length is tested again because it is a public field that may drop to zero in the middle
    // of a fade, and it is the divisor below.
    if (fading && crossFadeSeconds > 0.0f) {
        PoseOf(previous, scratchB);
        float w = float(std::clamp(fadeElapsed / crossFadeSeconds, 0.0, 1.0));
        // Eased, so the limbs start and end the change without a jolt.
        w = w * w * (3.0f - 2.0f * w);
        for (size_t i = 0; i < scratchA.size(); ++i) {
            scratchA[i].rotation = glm::slerp(scratchB[i].rotation, scratchA[i].rotation, w);
            scratchA[i].position = glm::mix(scratchB[i].position, scratchA[i].position, w);
        }
    }
    Apply(scratchA);
}

void Animator::Advance(float dt) {
    const double step = std::max(0.0, double(dt));
    current.time += step;
    if (fading) {
        previous.time += step;
        fadeElapsed += step;
        // The slack ends the fade even when the summed steps fall a rounding error short of its
        // length.
        if (fadeElapsed + kTimeSlack >= crossFadeSeconds) fading = false;
    }
    std::string chosen = ChooseClip();
    if (chosen != current.clip) {
        // A change in the middle of a fade fades from the clip that was showing most.
        previous = current;
        // The choice comes after the time step, so the new clip is first evaluated at exactly 0.
        // With fadeElapsed also 0, a fading change still shows the old clip's pose in this frame.
        current = {chosen, 0.0};
        fadeElapsed = 0.0;
        // The first clip has nothing to fade from and shows at full weight at once.
        fading = !previous.clip.empty() && crossFadeSeconds > 0.0f;
    }
    ApplyLive();
}

void Animator::Update() { Advance(time().deltaTime); }

void Animator::Sample(const std::string& clip, double t) {
    EnsureBound();
    PoseOf({clip, t}, scratchA);
    Apply(scratchA);
}

// Before the first Advance no clip is playing, so the rules are asked which one would start.
void Animator::PoseAt(double t) { Sample(current.clip.empty() ? ChooseClip() : current.clip, t); }

void Animator::ResumeLive() { ApplyLive(); }

}  // namespace Engine
