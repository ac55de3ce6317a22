#pragma once
// Plays keyframed clips on the transforms under its object, chosen by named parameters.
//
// Parameters are named booleans and floats. Rules map parameter values to a clip: each frame the
// first rule whose conditions all hold names the clip to play (no rule holding keeps the clip
// playing). A change of clip cross-fades from the old pose to the new one over
// `crossFadeSeconds`; the new clip starts at its beginning while the old one plays on under the
// fade. Time comes only from the frame deltas the runtime steps, so the same steps give the same
// poses.
//
// Targets are bound by name the first time the animator poses (every transform of that name under
// the object, the object itself included); the rest pose is what they hold then. Call Rebind()
// after building more of the rig.
//
// Posing at exact times, for tests and for recording frames:
//   Sample(clip, t)  poses the rig with that clip at t seconds, no fade;
//   PoseAt(t)        poses the rig at t seconds of the clip playing now, no fade;
//   ResumeLive()     puts back the live pose at once.
// Neither Sample nor PoseAt touches the live playback (its clip, time or fade): the next Update,
// or ResumeLive(), shows the live pose again as if they had never run.

#include <map>
#include <string>
#include <vector>

#include "engine/core/AnimationClip.h"
#include "engine/core/Component.h"

namespace Engine {

struct AnimatorCondition {
    std::string parameter;
    bool isFloat = false;
    bool boolValue = true;
    float floatValue = 0.0f;  // a float condition holds when the parameter rounds to this
};

struct AnimatorRule {
    std::vector<AnimatorCondition> conditions;
    std::string clip;
};

class Animator : public Component {
public:
    float crossFadeSeconds = 0.2f;

    void AddClip(AnimationClip clip);
    void AddRule(AnimatorRule rule);
    const AnimationClip* FindClip(const std::string& name) const;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // false when never set
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;  // 0 when never set

    // The live playback.
    const std::string& currentClip() const { return current.clip; }
    double currentTime() const { return current.time; }
    bool crossFading() const { return fading; }
    // Advances the live playback by dt and shows its pose (what Update does with the frame delta).
    void Advance(float dt);

    void Sample(const std::string& clip, double t);
    void PoseAt(double t);
    void ResumeLive();

    void Rebind();
    // The transforms a track named `target` moves (binds first if needed).
    std::vector<Transform*> Targets(const std::string& target);

protected:
    void Update() override;

private:
    struct Playback {
        std::string clip;
        double time = 0.0;
    };
    struct Binding {
        Transform* transform;
        LocalPose rest;
    };

    std::string ChooseClip() const;
    bool Holds(const AnimatorCondition& condition) const;
    void EnsureBound();
    // The pose of every bound transform under one playback (rest where its clip has no track).
    void PoseOf(const Playback& playback, std::vector<LocalPose>& out) const;
    void ApplyLive();
    void Apply(const std::vector<LocalPose>& poses);

    std::vector<AnimationClip> clips;
    std::vector<AnimatorRule> rules;
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::map<std::string, std::vector<int>> bindingsByName;
    std::vector<Binding> bindings;
    bool bound = false;
    Playback current;
    Playback previous;
    double fadeElapsed = 0.0;
    bool fading = false;
    std::vector<LocalPose> scratchA, scratchB;
};

}  // namespace Engine
