/*
 * Checks clip playback on a small rig of transforms, and the vertices, texture coordinates and
 * colours of a textured box. The animator is driven in two ways: by running frames, where
 * parameters and rules choose the clip and a change of clip is cross-faded, and by asking directly
 * for a clip's pose at a given time. Several tests compare the two, since live playback must end
 * up in the pose that direct sampling gives. The box test uses no rig and reads the mesh data by
 * index, so it depends on the order in which faces are added.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/gfx/BoxMesh.h"
#include "engine/gfx/Mesh.h"

using namespace Engine;

namespace {

// A rig of two arms named alike under one body, and an animator with a swing and a lift.
struct Rig {
    // Must stay the first member: members are initialised in order of declaration, and the
    // references below are all taken from objects that this runtime creates.
    Runtime runtime;
    SceneObject& root = runtime.CreateObject("root");
    Transform& armA =
        runtime.CreateObject("arm", &runtime.CreateObject("body", &root.transform()).transform()).transform();
    Transform& armB = runtime.CreateObject("arm", &root.transform()).transform();
    Animator& animator = root.AddComponent<Animator>();

    Rig() {
        // A rest position other than zero lets the tests tell an offset from an absolute position:
        // the lift's key of y = 1 must give 2 + 1 = 3.
        armA.SetLocalPosition({1, 2, 3});
        AnimationClip swing{"swing",
                            1.0f,
                            {{"arm",
                              AnimationTrack::Property::Rotation,
                              {{0.0f, {0, 0, 0}}, {0.25f, {40, 0, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {-40, 0, 0}}}}}};
        AnimationClip lift{
            "lift", 2.0f, {{"arm", AnimationTrack::Property::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}}}}};
        animator.AddClip(swing);
        animator.AddClip(lift);
        animator.AddRule({{{"lifting", false, true}}, "lift"});
        animator.AddRule({{{"style", true, false, 2.0f}}, "lift"});
        // A rule without conditions holds in any state, so it comes last as the fallback. With
        // lifting set, both the first rule and this one hold, and the earlier one wins.
        animator.AddRule({{}, "swing"});
    }
};

// This is the size of the whole rotation without its sign or axis, so the keys at 40 and -40
// degrees both read as 40.
float AngleX(const Transform& t) { return glm::degrees(glm::angle(t.localRotation())); }

}  // namespace

TEST(Animator, PoseRepeatsAfterOnePeriodAndPassesThroughItsKeys) {
    Rig rig;
    // The times cover keys, points between them and 0.93, which is past the last key at 0.75, so
    // the stretch up to the end of the period is compared too.
    for (double t : {0.0, 0.1, 0.25, 0.6, 0.75, 0.93}) {
        rig.animator.Sample("swing", t);
        glm::quat first = rig.armA.localRotation();
        rig.animator.Sample("swing", t + 1.0);
        EXPECT_LT(glm::length(glm::vec4(rig.armA.localRotation().x - first.x, rig.armA.localRotation().y - first.y,
                                        rig.armA.localRotation().z - first.z, rig.armA.localRotation().w - first.w)),
                  1e-5f)
            << t;
    }
    rig.animator.Sample("swing", 0.25);
    EXPECT_NEAR(AngleX(rig.armA), 40.0f, 1e-3f);
    EXPECT_NEAR(AngleX(rig.armB), 40.0f, 1e-3f);  // every transform of the name moves
    // Sampling another clip replaces the pose; y becomes 2 + 1 = 3 while z keeps its rest value of
    // 3.
    rig.animator.Sample("lift", 1.0);
    EXPECT_NEAR(rig.armA.localPosition().y, 3.0f, 1e-5f);  // offset from the rest position
    EXPECT_NEAR(rig.armA.localPosition().z, 3.0f, 1e-5f);
}

TEST(Animator, ParametersPickTheClip) {
    struct Case {
        bool lifting;
        float style;
        const char* clip;
    } cases[] = {{false, 0.0f, "swing"}, {true, 0.0f, "lift"}, {false, 2.0f, "lift"}, {false, 1.0f, "swing"}};
    for (const Case& c : cases) {
        // A new rig for each case keeps the parameters and the running clip of one case out of the
        // next.
        Rig rig;
        rig.animator.SetBool("lifting", c.lifting);
        rig.animator.SetFloat("style", c.style);
        rig.runtime.Step(1.0f / 60);
        EXPECT_EQ(rig.animator.currentClip(), c.clip) << c.lifting << " " << c.style;
    }
}

TEST(Animator, CrossFadeEndsAndLandsOnTheNewClip) {
    Rig rig;
    rig.runtime.RunFrames(15, 1.0f / 60);  // swing at 0.25 s: the arm is turned 40 degrees
    EXPECT_NEAR(AngleX(rig.armA), 40.0f, 1.0f);
    rig.animator.SetBool("lifting", true);
    rig.runtime.Step(1.0f / 60);
    EXPECT_TRUE(rig.animator.crossFading());
    EXPECT_GT(AngleX(rig.armA), 20.0f);  // still mostly the old pose
    // With the step above, 13 frames or about 0.22 s have passed since the switch, which is enough
    // for the fade to end.
    rig.runtime.RunFrames(12, 1.0f / 60);
    EXPECT_FALSE(rig.animator.crossFading());
    EXPECT_NEAR(AngleX(rig.armA), 0.0f, 1e-3f);  // the lift does not turn the arm
    glm::vec3 live = rig.armA.localPosition();
    // Sampling the clip directly at the time playback has reached must not move the arm, which
    // shows that nothing of the swing is left in the pose.
    rig.animator.Sample("lift", rig.animator.currentTime());
    EXPECT_NEAR(glm::length(live - rig.armA.localPosition()), 0.0f, 1e-6f);
}

TEST(Animator, PoseAtLeavesTheLivePlaybackAlone) {
    // The second rig runs the same frames but is never posed by hand, so it shows what undisturbed
    // playback looks like.
    Rig a, b;
    // Ten frames are about 0.17 s, short of the 40-degree key at 0.25 s, so the angle checked next
    // has to come from PoseAt.
    a.runtime.RunFrames(10, 1.0f / 60);
    b.runtime.RunFrames(10, 1.0f / 60);
    a.animator.PoseAt(0.25);
    EXPECT_NEAR(AngleX(a.armA), 40.0f, 1e-3f);
    a.animator.ResumeLive();
    EXPECT_NEAR(AngleX(a.armA), AngleX(b.armA), 1e-5f);
    a.runtime.RunFrames(7, 1.0f / 60);
    b.runtime.RunFrames(7, 1.0f / 60);
    // Exact equality is right here: both clocks add up the same frame times in the same order, so
    // a difference would mean that PoseAt had moved the clock.
    EXPECT_EQ(a.animator.currentTime(), b.animator.currentTime());
    EXPECT_NEAR(AngleX(a.armA), AngleX(b.armA), 1e-6f);
}

TEST(TexturedBox, FacesMapTheNetAndTheOuterLayerIsBlownUp) {
    Mesh mesh;
    TexturedBox box;
    box.size = {8, 8, 8};
    box.net = {0, 0};
    box.textureSize = {64, 64};
    box.sideShade = Color(0.5f, 0.5f, 0.5f, 1.0f);
    AddTexturedBox(mesh, box);
    // Six faces with four corners of their own make 24 vertices, and two triangles for each face
    // make 36 indices. Corners are not shared, so each face can have its own texture coordinates
    // and shade.
    ASSERT_EQ(mesh.vertexCount(), 24u);
    ASSERT_EQ(mesh.triangles().size(), 36u);
    // The front face: x 8..16 of the net's second row band (image rows 8..16 -> texture y 48..56).
    EXPECT_FLOAT_EQ(mesh.uv()[0].x, 8.0f / 64);
    EXPECT_FLOAT_EQ(mesh.uv()[0].y, 48.0f / 64);
    EXPECT_FLOAT_EQ(mesh.uv()[2].x, 16.0f / 64);
    EXPECT_FLOAT_EQ(mesh.uv()[2].y, 56.0f / 64);
    EXPECT_EQ(mesh.vertices()[0], glm::vec3(0, 0, 0));
    // With four vertices to a face, index 12 is the first corner of the fourth face.
    EXPECT_EQ(mesh.colors()[12], Color(0.5f, 0.5f, 0.5f, 1.0f));  // the right side is shaded
    Mesh outer;
    box.inflate = 0.5f;
    AddTexturedBox(outer, box);
    // The inflation is added on both sides of each axis, so 0 to 8 becomes -0.5 to 8.5 and the box
    // grows by 1 in all.
    EXPECT_EQ(outer.bounds().min, glm::vec3(-0.5f));
    EXPECT_EQ(outer.bounds().max, glm::vec3(8.5f));
}
