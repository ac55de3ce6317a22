/*
 * Checks the Transform component: Euler angles and their order, the axes derived from them,
 * conversion between local and world space, re-parenting and change notifications. The expected
 * numbers follow from yaw 90 turning +z to +x and from a parent's scale multiplying its children's
 * offsets. Transforms are created through a Runtime, which owns the objects, so the tests hold
 * plain references.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "support/GlmExpect.h"

using namespace Engine;

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 set, read;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{30, 45, 60}, {30, 45, 60}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}}, {{0, 400, 0}, {0, 40, 0}},    {{10, 200, 350}, {10, 200, 350}},
        {{89, 10, 0}, {89, 10, 0}},
    };
    Runtime runtime;
    Transform& t = runtime.CreateObject("t").transform();
    for (const Case& c : cases) {
        // Angles come back wrapped into one turn: -10 reads as 350, -90 as 270 and 400 as 40. All
        // cases share one transform, so each set must fully replace the former rotation.
        t.SetEulerAngles(c.set);
        ExpectNear(t.eulerAngles(), c.read, 2e-3f);
    }
}

TEST(Transform, YawAppliesAfterPitchAndCameraLooksAlongZ) {
    Runtime runtime;
    Transform& camera = runtime.CreateObject("camera").transform();
    camera.SetEulerAngles({30, 90, 0});
    // Pitch 30 tips the forward axis down; yaw 90 then turns it towards +x.
    ExpectNear(camera.forward(), {std::cos(glm::radians(30.0f)), -0.5f, 0});
    EXPECT_GT(camera.up().y, 0.0f);
}

TEST(Transform, WorldAndLocalThroughTheHierarchy) {
    Runtime runtime;
    Transform& parent = runtime.CreateObject("parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = runtime.CreateObject("child", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    // The local offset of 1 along z doubles with the parent's scale and turns to +x with its yaw,
    // so the child stands at 10 + 2 = 12.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.eulerAngles(), {0, 90, 0});

    child.SetPosition({10, 4, 0});
    // Four units above the parent in the world are two in its space, because the scale of 2 is
    // divided out.
    ExpectNear(child.localPosition(), {0, 2, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition());

    // Re-parenting keeps the world pose by default, or the local values when asked.
    child.SetParent(nullptr);
    ExpectNear(child.position(), {10, 4, 0});
    // The child's own scale was 1 under a parent of 2; keeping the world pose means it takes the 2
    // over when it leaves.
    ExpectNear(child.lossyScale(), {2, 2, 2});
    child.SetParent(&parent, false);
    // With false the numbers stay and the world pose changes: {10, 4, 0} is now read in the
    // parent's space.
    ExpectNear(child.localPosition(), {10, 4, 0});
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(child.parent(), &parent);
}

TEST(Transform, LookAtPointsForwardAtTarget) {
    Runtime runtime;
    Transform& t = runtime.CreateObject("eye").transform();
    t.SetPosition({0, 5, -10});
    t.LookAt({0, 0, 0});
    // The direction is target minus eye: {0, 0, 0} - {0, 5, -10} = {0, -5, 10}.
    ExpectNear(t.forward(), glm::normalize(glm::vec3(0, -5, 10)));
    EXPECT_GT(t.up().y, 0.0f);
}

TEST(Transform, ReparentingUnderInactiveParentDeactivates) {
    Runtime runtime;
    SceneObject& hidden = runtime.CreateObject("hidden");
    hidden.SetActive(false);
    SceneObject& item = runtime.CreateObject("item");
    item.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(item.ActiveInHierarchy());
    // The item's own active flag was never changed, so leaving the hidden parent is enough to make
    // it active again.
    item.transform().SetParent(nullptr);
    EXPECT_TRUE(item.ActiveInHierarchy());
    // A parent cannot become its own descendant's child.
    hidden.transform().SetParent(&item.transform());
    // Hidden already sits under item, so this would close a loop. The call is refused and item
    // stays a root.
    item.transform().SetParent(&hidden.transform());
    EXPECT_EQ(item.transform().parent(), nullptr);
}

TEST(Transform, ListenersHearMovesOfTheirTransformAndItsAncestors) {
    struct Counting : TransformListener {
        int changes = 0;
        void OnTransformChanged() override { ++changes; }
    };
    Runtime runtime;
    Transform& parent = runtime.CreateObject("parent").transform();
    Transform& child = runtime.CreateObject("child").transform();
    child.SetParent(&parent);
    Counting listener;
    // Added after SetParent, so the re-parenting is not part of the count.
    child.AddListener(&listener);
    parent.SetLocalPosition({1, 0, 0});
    child.SetLocalEulerAngles({0, 90, 0});
    // One change came from the parent's move and one from the child's own rotation.
    EXPECT_EQ(listener.changes, 2);
    // The listener is destroyed before the runtime, being declared later, so it must be taken off
    // while both exist. The parent's scaling below then leaves the count at two.
    child.RemoveListener(&listener);
    parent.SetLocalScale({2, 2, 2});
    EXPECT_EQ(listener.changes, 2);
}
