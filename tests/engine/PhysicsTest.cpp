/*
 * Casts rays into small scenes of box colliders and checks which box is hit, where, and how much
 * work the physics world does for it. Cases build a fresh Runtime where leftover colliders would
 * matter, add boxes through AddBox, and compare the hit object's name or distance, mostly along a
 * ray from the origin towards +z. A cast brings the world's search tree up to date first, so
 * several cases cast, change the scene and cast again to show that the change is noticed. The
 * later cases count tree builds, refits and shape updates, and compare the tree's answers with a
 * plain loop over the colliders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/GlmExpect.h"

using namespace Engine;

namespace {

constexpr float kInf = PhysicsWorld::kInfinity;
// A unit box centred at z = 5 on this ray is struck on its near face, at distance 4.5. The
// expected distances below follow from the same half-depth subtraction.
const Ray kAlongZ({0, 0, 0}, {0, 0, 1});

// The position is local to the parent, if one is given, and the collider is centred on the object.
// A size with z = 0 makes a flat tile facing along its local z axis.
SceneObject& AddBox(Runtime& runtime, const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                    Transform* parent = nullptr) {
    SceneObject& object = runtime.CreateObject(name, parent);
    object.transform().SetLocalPosition(position);
    object.AddComponent<BoxCollider>(glm::vec3(0.0f), size);
    return object;
}

// A miss becomes the text "none", so one string comparison covers both outcomes. A box must
// therefore not be given that name.
std::string HitName(const std::optional<RaycastHit>& hit) { return hit ? hit->gameObject->name : "none"; }

}  // namespace

// Both creation orders are tried because a search that merely returned the first or last
// registered box would pass one of them by luck.
TEST(Physics, NearestOfTwoWinsInEitherCreationOrder) {
    for (bool nearFirst : {true, false}) {
        Runtime runtime;
        if (nearFirst) AddBox(runtime, "near", {0, 0, 5});
        AddBox(runtime, "far", {0, 0, 8});
        if (!nearFirst) AddBox(runtime, "near", {0, 0, 5});
        auto hit = Physics::Raycast(runtime, kAlongZ);
        EXPECT_EQ(HitName(hit), "near") << "near first: " << nearFirst;
        // And from the other end the other one.
        EXPECT_EQ(HitName(Physics::Raycast(runtime, Ray({0, 0, 20}, {0, 0, -1}))), "far");
    }
}

// Each case places one box under a parent and states the full hit in world space. The flat tile is
// hit from both sides, and its normal turns to face the incoming ray: -z from the front, +z from
// behind.
TEST(Physics, HitReportsTagPointNormalAndDistance) {
    struct Case {
        const char* name;
        Ray ray;
        glm::vec3 parentEuler;  // of the box's parent at the origin
        glm::vec3 localPosition, localScale, size;
        glm::vec3 point, normal;
        float distance;
    } cases[] = {
        {"tile from the front",
         Ray({0.2f, 0.1f, -10}, {0, 0, 1}),
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 0},
         {0.2f, 0.1f, 0},
         {0, 0, -1},
         10},
        {"tile from behind",
         Ray({0.2f, 0.1f, 10}, {0, 0, -1}),
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 0},
         {0.2f, 0.1f, 0},
         {0, 0, 1},
         10},
        {"solid box side",
         Ray({-5, 0.3f, 0}, {1, 0, 0}),
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {2, 2, 2},
         {-1, 0.3f, 0},
         {-1, 0, 0},
         4},
        // A tile scaled (0.2, 0.2, 1) under a parent turned 90 degrees: it faces along x, and its
        // local x offset runs along world -z.
        {"scaled tile under turned parent",
         Ray({-10, 0.05f, -1.08f}, {1, 0, 0}),
         {0, 90, 0},
         {1, 0, 0},
         {0.2f, 0.2f, 1},
         {1, 1, 0},
         {0, 0.05f, -1.08f},
         {-1, 0, 0},
         10},
        {"slanted ray",
         Ray({0, 0, -4}, glm::vec3(0.3f, 0, 4)),
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 0},
         {0.3f, 0, 0},
         {0, 0, -1},
         glm::length(glm::vec3(0.3f, 0, 4))},
    };
    // In the turned-parent case the tile's centre lands at world (0, 0, -1) and its half extent is
    // 0.1, so the ray at y = 0.05, z = -1.08 passes inside its edge by 0.02.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        SceneObject& parent = runtime.CreateObject("parent");
        parent.transform().SetEulerAngles(c.parentEuler);
        SceneObject& tile = AddBox(runtime, "tile", c.localPosition, c.size, &parent.transform());
        // Scale acts on the collider's size as well: a 1 by 1 tile scaled by 0.2 is 0.2 wide for
        // the ray.
        tile.transform().SetLocalScale(c.localScale);
        tile.tag = "PaintTile";
        auto hit = Physics::Raycast(runtime, c.ray);
        // Stops the whole test on a miss, because the lines below dereference the hit.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->tag(), "PaintTile");
        EXPECT_EQ(hit->collider, tile.GetComponent<BoxCollider>());
        EXPECT_EQ(hit->gameObject, &tile);
        ExpectNear(hit->point, c.point, 1e-4f);
        ExpectNear(hit->normal, c.normal, 1e-4f);
        // Distance is measured in world units along the ray. The slanted case travels (0.3, 0, 4),
        // so it expects about 4.011 and not 4.
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
}

// Casting looks at the collider alone, so hiding an object through its renderer does not let rays
// through it.
TEST(Physics, TileWithDisabledRendererIsStillHit) {
    Runtime runtime;
    SceneObject& tile = AddBox(runtime, "tile", {0, 0, 5}, {1, 1, 0});
    auto& renderer = tile.AddComponent<MeshRenderer>(Mesh::Quad(), std::make_shared<Material>());
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.visible());
    EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ)), "tile");
}

// Bit n of the mask admits layer n. The default mask leaves out the ignore-raycast layer but takes
// layer 31, while kAllLayers takes both. Layer 40 must not wrap round to bit 8: the near box is
// passed over and the far one is hit.
TEST(Physics, LayerMasksSelectWhatIsHit) {
    struct Case {
        int nearLayer, farLayer;
        uint32_t mask;
        const char* expected;
    } cases[] = {
        {0, 0, kDefaultRaycastLayers, "near"},
        {kIgnoreRaycastLayer, 0, kDefaultRaycastLayers, "far"},
        {kIgnoreRaycastLayer, kIgnoreRaycastLayer, kDefaultRaycastLayers, "none"},
        {kIgnoreRaycastLayer, 0, kAllLayers, "near"},
        {0, 8, LayerBit(8), "far"},
        {8, 0, LayerBit(8), "near"},
        {0, 0, LayerBit(8), "none"},
        {5, 8, LayerBit(5) | LayerBit(8), "near"},
        {31, 0, kDefaultRaycastLayers, "near"},
        {40, 0, kAllLayers, "far"},  // outside 0..31 matches nothing
        {0, 0, kNoLayers, "none"},
    };
    // One scene for all cases: layers are read at cast time, so changing them needs no notice.
    Runtime runtime;
    SceneObject& nearBox = AddBox(runtime, "near", {0, 0, 5});
    SceneObject& farBox = AddBox(runtime, "far", {0, 0, 8});
    for (const Case& c : cases) {
        nearBox.layer = c.nearLayer;
        farBox.layer = c.farLayer;
        EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ, kInf, c.mask)), c.expected)
            << c.nearLayer << " " << c.farLayer << " mask " << c.mask;
    }
}

// Three ways of taking a collider out of the world: its own object, an inactive ancestor, or the
// component's enabled flag. In the parent case the box itself is never touched, so the change has
// to reach it through the hierarchy.
TEST(Physics, CollidersLeaveWhileInactiveOrDisabledAndComeBack) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& parent, SceneObject& box, bool on)> toggle;
    } cases[] = {
        {"object", [](SceneObject&, SceneObject& box, bool on) { box.SetActive(on); }},
        {"parent", [](SceneObject& parent, SceneObject&, bool on) { parent.SetActive(on); }},
        {"collider", [](SceneObject&, SceneObject& box, bool on) { box.GetComponent<Collider>()->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        SceneObject& parent = runtime.CreateObject("parent");
        SceneObject& box = AddBox(runtime, "box", {0, 0, 5}, glm::vec3(1.0f), &parent.transform());
        // Something to hit behind the box, so that its absence shows as another name and not as a
        // miss that a broken ray could also cause.
        AddBox(runtime, "backdrop", {0, 0, 50}, {100, 100, 1});
        EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ)), "box");
        c.toggle(parent, box, false);
        EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ)), "backdrop");
        // Moved while away: the new place counts once back.
        box.transform().SetLocalPosition({0, 0, 7});
        c.toggle(parent, box, true);
        auto hit = Physics::Raycast(runtime, kAlongZ);
        EXPECT_EQ(HitName(hit), "box");
        if (hit) {
            // The box came back at z = 7, so its near face is at 7 - 0.5. A stale shape would
            // still give 4.5.
            EXPECT_NEAR(hit->distance, 6.5f, 1e-5f);
        }
    }
}

// One box goes as a whole object and the other through its collider component alone. The result is
// looked at after a Step, and the count of one shows that neither collider stays registered.
TEST(Physics, DestroyedCollidersAreGone) {
    Runtime runtime;
    SceneObject& box = AddBox(runtime, "box", {0, 0, 5});
    SceneObject& other = AddBox(runtime, "other", {0, 0, 8});
    AddBox(runtime, "last", {0, 0, 11});
    EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ)), "box");
    runtime.Destroy(box);
    runtime.Destroy(*other.GetComponent<Collider>());
    runtime.Step(0.016f);
    EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ)), "last");
    EXPECT_EQ(runtime.GetService<PhysicsWorld>().colliders().size(), 1u);
}

// Each change must reach a world that has already been cast into. The box starts at world z = 10
// through its parent, so the first hit is at 9.5; each expected distance is the new centre minus
// the new half depth.
TEST(Physics, ChangesAfterACastAreSeen) {
    struct Scene {
        Runtime& runtime;
        SceneObject& parent;
        SceneObject& box;
        BoxCollider& collider;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        // Moving the box to local z = 2 gives 12 - 0.5 = 11.5. Turning the parent by 45 degrees
        // points an edge at the ray, half a diagonal (0.707) before the centre. Scaling by 4 makes
        // the half depth 2, hence 8. Recentring by -1 gives 9 - 0.5 = 8.5.
        float distance;  // infinity: miss
    } cases[] = {
        {"move object",
         [](Scene& s) {
             s.box.transform().SetLocalPosition({0, 0, 2});
         },
         11.5f},
        {"move object off the ray",
         [](Scene& s) {
             s.box.transform().SetLocalPosition({3, 0, 0});
         },
         kInf},
        {"move parent",
         [](Scene& s) {
             s.parent.transform().SetPosition({0, 0, 20});
         },
         19.5f},
        {"turn parent",
         [](Scene& s) {
             s.parent.transform().SetEulerAngles({0, 45, 0});
         },
         10.0f - 0.5f * std::sqrt(2.0f)},
        {"scale parent",
         [](Scene& s) {
             s.parent.transform().SetLocalScale({4, 4, 4});
         },
         8.0f},
        {"resize",
         [](Scene& s) {
             s.collider.SetSize({1, 1, 3});
         },
         8.5f},
        {"flatten",
         [](Scene& s) {
             s.collider.SetSize({1, 1, 0});
         },
         10.0f},
        {"recentre",
         [](Scene& s) {
             s.collider.SetCenter({0, 0, -1});
         },
         8.5f},
        {"reparent",
         [](Scene& s) {
             SceneObject& other = s.runtime.CreateObject("other");
             other.transform().SetPosition({0, 0, 30});
             // With false the box keeps its local position of zero and so jumps to the new parent
             // at z = 30. Keeping the world position would have left the distance at 9.5.
             s.box.transform().SetParent(&other.transform(), false);
         },
         29.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        SceneObject& parent = runtime.CreateObject("parent");
        parent.transform().SetPosition({0, 0, 10});
        SceneObject& box = AddBox(runtime, "box", {0, 0, 0}, glm::vec3(1.0f), &parent.transform());
        Scene scene{runtime, parent, box, *box.GetComponent<BoxCollider>()};
        // This cast matters beyond its result: it makes the world compute its shapes and tree,
        // which the change then has to invalidate. Without it the second cast would start from
        // nothing and prove little.
        auto before = Physics::Raycast(runtime, kAlongZ);
        ASSERT_TRUE(before);
        EXPECT_NEAR(before->distance, 9.5f, 1e-5f);
        c.change(scene);
        auto after = Physics::Raycast(runtime, kAlongZ);
        // An exact comparison is right here, since infinity serves as the marker for a miss and is
        // copied, not computed.
        if (c.distance == kInf) {
            EXPECT_FALSE(after);
        } else {
            ASSERT_TRUE(after);
            EXPECT_NEAR(after->distance, c.distance, 1e-4f);
        }
    }
}

// The near face is at 9.5, and a limit of exactly 9.5 still hits, so the limit is inclusive. Zero
// and negative limits simply find nothing, and RaycastAll has to agree with Raycast on each value.
TEST(Physics, MaxDistanceLimitsTheCast) {
    struct Case {
        float maxDistance;
        bool hit;
    } cases[] = {{9.4f, false}, {9.5f, true}, {9.6f, true}, {0.0f, false}, {kInf, true}, {-1.0f, false}};
    Runtime runtime;
    AddBox(runtime, "box", {0, 0, 10});
    for (const Case& c : cases) {
        EXPECT_EQ(Physics::Raycast(runtime, kAlongZ, c.maxDistance).has_value(), c.hit) << c.maxDistance;
        EXPECT_EQ(Physics::RaycastAll(runtime, kAlongZ, c.maxDistance).size(), c.hit ? 1u : 0u) << c.maxDistance;
    }
}

// The ray starts at the centre of a box reaching from -1 to 1. Neither Raycast nor RaycastAll may
// report the face it leaves through at z = 1.
TEST(Physics, RayFromInsideABoxDoesNotHitIt) {
    Runtime runtime;
    AddBox(runtime, "around", {0, 0, 0}, {2, 2, 2});
    AddBox(runtime, "ahead", {0, 0, 5});
    auto hit = Physics::Raycast(runtime, kAlongZ);
    EXPECT_EQ(HitName(hit), "ahead");
    EXPECT_EQ(Physics::RaycastAll(runtime, kAlongZ).size(), 1u);
    // From outside the same box is the first hit, on its near face.
    auto outside = Physics::Raycast(runtime, Ray({0, 0, -5}, {0, 0, 1}));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->gameObject->name, "around");
    ExpectNear(outside->point, {0, 0, -1}, 1e-4f);
}

// The box on the ignored layer and the one beside the ray must be missing from the list, and the
// rest sorted by distance whatever the creation order.
TEST(Physics, RaycastAllListsNearestFirst) {
    Runtime runtime;
    // Created out of order, on layers the mask keeps apart.
    AddBox(runtime, "c", {0, 0, 30});
    AddBox(runtime, "a", {0, 0, 10});
    AddBox(runtime, "skipped", {0, 0, 15}).layer = kIgnoreRaycastLayer;
    AddBox(runtime, "b", {0, 0, 20}, {1, 1, 0});
    AddBox(runtime, "aside", {5, 0, 12});
    auto hits = Physics::RaycastAll(runtime, kAlongZ);
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& hit : hits) {
        names.push_back(hit.gameObject->name);
        distances.push_back(hit.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // Exact equality works because these values have exact float forms. The flat box b is hit at
    // its centre, 20, while a and c lose half a unit of depth.
    EXPECT_EQ(distances, (std::vector<float>{9.5f, 20.0f, 29.5f}));
}

// The tiles cover x from -0.75 to 0.25 and from -0.25 to 0.75, so the ray at x = 0 strikes both at
// distance 5. Swapping the creation order rules out a preference for one side.
TEST(Physics, EqualDistancesGoToTheFirstRegistered) {
    // Two coplanar tiles overlapping where the ray strikes.
    for (bool leftFirst : {true, false}) {
        Runtime runtime;
        const char* first = leftFirst ? "left" : "right";
        AddBox(runtime, first, {leftFirst ? -0.25f : 0.25f, 0, 5}, {1, 1, 0});
        AddBox(runtime, leftFirst ? "right" : "left", {leftFirst ? 0.25f : -0.25f, 0, 5}, {1, 1, 0});
        EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ)), first);
    }
}

// The first three boxes sit on the ray in front of the tile but have no area to strike or no
// usable position. They must neither be hit nor keep the search from reaching the tile behind
// them.
TEST(Physics, DegenerateCastsAndShapesHitNothing) {
    Runtime runtime;
    AddBox(runtime, "line", {0, 0, 5}, {1, 0, 0});
    // Zero scale on two axes leaves only a line, just as a size with two zero extents does. A
    // single zero extent is fine and makes a tile.
    AddBox(runtime, "squashed", {0, 0, 6}, {1, 1, 1}).transform().SetLocalScale({1, 0, 0});
    AddBox(runtime, "nan", {0, 0, 7}).transform().SetLocalPosition({NAN, 0, 7});
    SceneObject& tile = AddBox(runtime, "tile", {0, 0, 10}, {1, 1, 0});
    EXPECT_EQ(HitName(Physics::Raycast(runtime, kAlongZ)), "tile");
    Ray zero;
    // Set through the field after construction, so the cast itself has to cope with a direction of
    // no length.
    zero.direction = glm::vec3(0.0f);
    EXPECT_FALSE(Physics::Raycast(runtime, zero));
    Ray unnormalized;
    unnormalized.direction = {0, 0, 7};
    auto hit = Physics::Raycast(runtime, unnormalized);
    ASSERT_TRUE(hit);
    // The direction has length 7, yet the distance is still 10 world units, not 10 / 7.
    EXPECT_NEAR(hit->distance, 10.0f, 1e-5f);
    // Along the plane of a flat tile: it only grazes it.
    tile.transform().SetLocalPosition({0, 0, 0});
    EXPECT_FALSE(Physics::Raycast(runtime, Ray({0, 0, 0}, {1, 0, 0})));
    // The ray above starts within the tile and this one starts outside its edge; neither counts as
    // a hit.
    EXPECT_FALSE(Physics::Raycast(runtime, Ray({-5, 0, 0}, {1, 0, 0})));
}

// Pins down the cost of casting: a cast after no relevant change adds to none of the three
// counters, and otherwise the work is limited to the colliders that changed. The expected numbers
// are running totals, so a step added in the middle shifts those after it.
TEST(Physics, CastsBetweenChangesDoNoPerColliderWork) {
    Runtime runtime;
    PhysicsWorld& world = runtime.GetService<PhysicsWorld>();
    SceneObject& group = runtime.CreateObject("group");
    for (int i = 0; i < 3; ++i)
        AddBox(runtime, "grouped", {float(i) * 2.0f, 0, 5}, glm::vec3(1.0f), &group.transform());
    SceneObject& single = AddBox(runtime, "single", {-4, 0, 5});
    for (int i = 0; i < 6; ++i) AddBox(runtime, "still", {float(i) * 2.0f, 4, 5});

    auto expect = [&](uint64_t builds, uint64_t refits, uint64_t shapeUpdates) {
        EXPECT_EQ(world.stats().builds, builds);
        EXPECT_EQ(world.stats().refits, refits);
        EXPECT_EQ(world.stats().shapeUpdates, shapeUpdates);
    };
    expect(0, 0, 0);  // nothing happens before a cast
    (void)world.Raycast(kAlongZ);
    // The first cast builds the tree once and computes ten shapes: three grouped, one single and
    // six still.
    expect(1, 0, 10);
    for (int i = 0; i < 3; ++i) (void)world.Raycast(kAlongZ);
    // Layer and tag are no part of the tree, so changing them costs nothing.
    single.layer = 8;
    single.tag = "Other";
    expect(1, 0, 10);

    single.transform().SetPosition({0, 0, 3});
    single.transform().SetPosition({0, 0, 2});  // twice before the cast: refreshed once
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "single");
    expect(1, 1, 11);
    // Moving the parent touches its three children, so shape updates go from 11 to 14 in one
    // refit. The first child now has its near face at z = 0.5, ahead of the single box at 1.5.
    group.transform().SetPosition({0, 0, -4});
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "grouped");
    expect(1, 2, 14);

    // Leaving and coming back reuse the place in the tree; only a newcomer rebuilds it.
    SceneObject& front = group.transform().GetChild(0)->gameObject();
    front.SetActive(false);
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "single");
    // Leaving needs a refit but no shape, so the last number stays at 14. Coming back computes
    // that one shape again, giving 15.
    expect(1, 3, 14);
    front.SetActive(true);
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "grouped");
    expect(1, 4, 15);
    AddBox(runtime, "new", {0, 0, 0.2f}, {1, 1, 0});
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "new");
    // The rebuild computes a shape for the newcomer alone, 15 to 16; the others keep theirs.
    expect(2, 4, 16);
}

TEST(Physics, ManyChangesBetweenCastsStaySound) {
    Runtime runtime;
    PhysicsWorld& world = runtime.GetService<PhysicsWorld>();
    SceneObject& blinking = AddBox(runtime, "blinking", {0, 0, 3});
    SceneObject& mover = AddBox(runtime, "mover", {5, 0, 6});
    AddBox(runtime, "far", {0, 0, 9});
    for (int i = 0; i < 8; ++i) AddBox(runtime, "aside", {-3, float(i), 0});  // so one vacancy is few
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "blinking");
    // An odd number of toggles, so a box that began active ends inactive. The world sees the whole
    // run of leaving and returning before its next cast and must settle on the final state.
    for (int i = 0; i < 101; ++i) blinking.SetActive(!blinking.activeSelf());
    mover.transform().SetPosition({0, 0, 6});
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "mover");
    blinking.SetActive(true);
    EXPECT_EQ(HitName(world.Raycast(kAlongZ)), "blinking");
    // The single build shows that a collider blinking many times is treated as one vacancy, not as
    // something that wears the tree out.
    EXPECT_EQ(world.stats().builds, 1u);
}

// Compares the tree search with asking the colliders one by one, over a scene of turned, scaled,
// sheared and flat boxes. The same check runs after each kind of upkeep: first build, refit,
// vacancies and rebuild with newcomers.
TEST(Physics, TreeAgreesWithTestingEveryCollider) {
    // The fixed seed makes a failing run repeatable with the same toolchain. Another standard
    // library may draw different floats from it, so no expectation relies on particular positions.
    std::mt19937 random(1234);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto anyVec = [&](float lo, float hi) { return glm::vec3(uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)); };

    Runtime runtime;
    PhysicsWorld& world = runtime.GetService<PhysicsWorld>();
    std::vector<SceneObject*> parents;
    for (int i = 0; i < 8; ++i) {
        SceneObject& parent = runtime.CreateObject("parent");
        parent.transform().SetPosition(anyVec(-10, 10));
        parent.transform().SetEulerAngles(anyVec(0, 360));
        // Non-uniform parent scale shears turned children: the boxes become parallelepipeds.
        parent.transform().SetLocalScale(i % 2 ? glm::vec3(1.0f) : anyVec(0.5f, 2.0f));
        parents.push_back(&parent);
    }
    std::vector<BoxCollider*> colliders;
    for (int i = 0; i < 400; ++i) {
        // Boxes whose index divides by 3 have no parent; the others are spread over the eight. Box
        // 4 goes under parent 4, box 9 stands alone.
        Transform* parent = i % 3 ? &parents[i % parents.size()]->transform() : nullptr;
        SceneObject& object = runtime.CreateObject("box " + std::to_string(i), parent);
        object.transform().SetLocalPosition(anyVec(-6, 6));
        object.transform().SetLocalEulerAngles(anyVec(0, 360));
        object.transform().SetLocalScale(anyVec(0.2f, 1.5f));
        glm::vec3 size = anyVec(0.1f, 2.0f);
        // Every fourth box is flat, so tiles are tested in the same tree as solid boxes.
        if (i % 4 == 0) size.z = 0.0f;
        colliders.push_back(&object.AddComponent<BoxCollider>(anyVec(-0.5f, 0.5f), size));
    }

    auto checkRays = [&](const char* stage) {
        SCOPED_TRACE(stage);
        int hits = 0;
        for (int i = 0; i < 400; ++i) {
            Collider* aim = world.colliders()[random() % world.colliders().size()];
            glm::vec3 origin = anyVec(-25, 25);
            // Aims near the centre of a registered collider's bounds, since rays in random
            // directions would mostly miss. The direction is not normalized here.
            Ray ray(origin, aim->bounds().center() + anyVec(-0.5f, 0.5f) - origin);
            std::optional<RaycastHit> expected;
            for (Collider* c : world.colliders()) {
                // Asks the collider directly, without the tree, which makes this loop the
                // reference answer.
                auto hit = c->Raycast(ray);
                if (hit && (!expected || hit->distance < expected->distance)) expected = hit;
            }
            auto actual = world.Raycast(ray);
            // Leaves only this lambda on failure: the remaining rays of the stage are skipped,
            // while the later stages still run.
            ASSERT_EQ(actual.has_value(), expected.has_value()) << i;
            if (!actual) continue;
            ++hits;
            EXPECT_NEAR(actual->distance, expected->distance, 1e-5f) << i;
            // Results closer than 1e-6 count as a tie, where either collider may be reported. A
            // larger difference, up to the 1e-5 allowed above, is accepted only for the same
            // collider.
            if (std::abs(actual->distance - expected->distance) > 1e-6f) {
                EXPECT_EQ(actual->collider, expected->collider) << i;
            }

            // The point lies on a face of the box, in its own local space.
            auto* box = static_cast<BoxCollider*>(actual->collider);
            // In local space even a sheared box is axis-aligned again, so the hit can be checked
            // against plain half sizes. The cast to BoxCollider holds because this scene adds no
            // other kind.
            glm::vec3 local = box->transform().InverseTransformPoint(actual->point) - box->center();
            glm::vec3 half = box->size() * 0.5f;
            float onFace = 1e9f;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(local[axis]), half[axis] + 1e-3f) << i;
                // Keeps the smallest gap to a face plane. With half sizes (0.5, 0.5, 0) and a hit
                // at (0.2, 0.1, 0) the gaps are 0.3, 0.4 and 0, so the point lies on the flat
                // face.
                onFace = std::min(onFace, std::abs(std::abs(local[axis]) - half[axis]));
            }
            EXPECT_LT(onFace, 1e-3f) << i;
            // A hit is on a face turned towards the ray, so its normal points against the
            // direction.
            EXPECT_LT(glm::dot(actual->normal, ray.direction), 0.0f) << i;
            EXPECT_NEAR(glm::length(actual->normal), 1.0f, 1e-4f);
        }
        EXPECT_GT(hits, 250);  // the rays are aimed, so most must hit something
    };
    checkRays("built");
    // Only moves, no newcomers, so the existing tree can be refitted. The same box may be drawn
    // more than once.
    for (int i = 0; i < 40; ++i) colliders[random() % colliders.size()]->transform().SetLocalPosition(anyVec(-6, 6));
    parents[1]->transform().SetEulerAngles(anyVec(0, 360));
    checkRays("refitted");
    // Repeats are possible here too, so at most 50 boxes go by themselves, besides those that
    // leave with parent 2.
    for (int i = 0; i < 50; ++i) colliders[random() % colliders.size()]->gameObject().SetActive(false);
    parents[2]->SetActive(false);
    checkRays("with vacancies");
    parents[2]->SetActive(true);
    for (int i = 0; i < 20; ++i) {
        SceneObject& object = runtime.CreateObject("new " + std::to_string(i));
        object.transform().SetPosition(anyVec(-10, 10));
        colliders.push_back(&object.AddComponent<BoxCollider>(glm::vec3(0.0f), anyVec(0.5f, 3.0f)));
    }
    checkRays("rebuilt");
    // Lower bounds only: the first cast and the newcomers each need a build, but whether vacancies
    // bring on another is left open.
    EXPECT_GE(world.stats().builds, 2u);
    EXPECT_GE(world.stats().refits, 2u);
}
