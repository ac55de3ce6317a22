/*
 * Checks that a camera's pointer rays, its screen and world conversions and its matrices all
 * describe the same picture. The geometry is run over several window sizes and a partial viewport,
 * usually with a tilted camera from PosedCamera, and results are compared with hand-worked values
 * or with another route through the camera. The screen size lives in the Runtime, so each test
 * sets it there before asking the camera anything. The remaining tests cover the viewport in
 * pixels and how the main camera is chosen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "support/GlmExpect.h"

using namespace Engine;

namespace {

// A window size in pixels and the part of it the camera draws to, as fractions measured from the
// lower left corner.
struct View {
    int width, height;
    Rect rect;
};

// The last view covers pixels 640 to 1280 across and 180 to 720 up, so code that used the whole
// window in place of the rect would fail there.
const View kViews[] = {
    {1280, 720, {0, 0, 1, 1}},
    {800, 600, {0, 0, 1, 1}},
    {1280, 720, {0.5f, 0.25f, 0.5f, 0.75f}},  // a camera drawing into the upper right only
};

// A camera tilted and turned, under a scaled parent (which it must ignore).
Camera& PosedCamera(Runtime& runtime, const View& view) {
    runtime.screen().width = view.width;
    runtime.screen().height = view.height;
    SceneObject& rig = runtime.CreateObject("rig");
    // Uneven on purpose: if the parent's scale reached the camera's matrices, the picture would be
    // stretched and the comparisons below would fail.
    rig.transform().SetLocalScale({2, 3, 0.5f});
    SceneObject& object = runtime.CreateObject("camera", &rig.transform());
    object.transform().SetPosition({3, 4, -8});
    // Comes after the position, because the direction to the target depends on where the camera
    // stands.
    object.transform().LookAt({0.5f, 0, 1});
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 45.0f;
    camera.rect = view.rect;
    return camera;
}

}  // namespace

TEST(Camera, PointerRaysHitAKnownQuadAtItsCentreAndNearItsEdges) {
    // A 4 x 2 quad centred at (1, 0.5) in the z = 0 plane, seen from 10 units in front.
    struct Aim {
        // A world point in the plane of the quad, which spans -1 to 3 in x and -0.5 to 1.5 in y.
        // So 2.9 is just inside the right edge and 3.1 just outside.
        float x, y;
        bool hits;
    } aims[] = {
        {1, 0.5f, true},     {-0.9f, -0.4f, true}, {2.9f, 1.4f, true}, {-0.9f, 1.4f, true},
        {2.9f, -0.4f, true}, {3.1f, 0.5f, false},  {1, 1.6f, false},   {-1.1f, -0.6f, false},
    };
    for (const View& view : kViews) {
        SCOPED_TRACE(testing::Message() << view.width << "x" << view.height << " rect x " << view.rect.x);
        Runtime runtime;
        runtime.screen().width = view.width;
        runtime.screen().height = view.height;
        Camera& camera = runtime.CreateObject("camera").AddComponent<Camera>();
        camera.rect = view.rect;
        camera.transform().SetPosition({0, 0, -10});
        SceneObject& quad = runtime.CreateObject("quad");
        quad.tag = "Target";
        quad.transform().SetPosition({1, 0.5f, 0});
        quad.transform().SetLocalScale({4, 2, 1});
        quad.AddComponent<MeshRenderer>(Mesh::Quad(), std::make_shared<Material>());
        // A unit box without depth. The object's scale stretches it to 4 x 2, and being flat it is
        // hit exactly at z = 0.
        quad.AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1, 1, 0));

        // Where the point shows, worked out by hand from the field of view.
        float px = view.rect.x * view.width, py = view.rect.y * view.height;
        float pw = view.rect.width * view.width, ph = view.rect.height * view.height;
        // Half of a vertical field of view of 60 degrees, which the camera must have by default
        // since the test never sets it. At 10 units the view reaches about 5.77 up and, in a
        // 1280x720 window, 10.26 sideways.
        float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
        float halfWidth = halfHeight * pw / ph;
        for (const Aim& aim : aims) {
            // Maps -halfWidth..halfWidth onto the viewport. In the 1280x720 view the point (1,
            // 0.5) lands at 640 * (1 + 1 / 10.26), about 702, and 360 * (1 + 0.5 / 5.77), about
            // 391.
            glm::vec2 pixel(px + pw * 0.5f * (1 + aim.x / halfWidth), py + ph * 0.5f * (1 + aim.y / halfHeight));
            Ray ray = camera.ScreenPointToRay(pixel);
            // Rays start on the near plane and not at the eye, measured along the camera's forward
            // axis.
            EXPECT_NEAR(glm::dot(ray.origin - glm::vec3(0, 0, -10), glm::vec3(0, 0, 1)), camera.nearClipPlane, 1e-5f);
            auto hit = Physics::Raycast(runtime, ray);
            ASSERT_EQ(hit.has_value(), aim.hits) << aim.x << ", " << aim.y;
            if (!hit) continue;
            EXPECT_EQ(hit->tag(), "Target");
            ExpectNear(hit->point, {aim.x, aim.y, 0}, 1e-3f);
            // The ray starts at the near plane, so it is that much short of the camera distance.
            EXPECT_NEAR(hit->distance + camera.nearClipPlane / ray.direction.z,
                        glm::length(glm::vec3(aim.x, aim.y, 10)), 1e-3f);
            // And back: the driver finds the tile centre on screen the same way.
            glm::vec3 screen = camera.WorldToScreenPoint(hit->point);
            EXPECT_NEAR(screen.x, pixel.x, 0.01f);
            EXPECT_NEAR(screen.y, pixel.y, 0.01f);
            // Depth is measured along the forward axis, so it is 10 for every point of the quad,
            // however far to the side.
            EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
        }
    }
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    for (const View& view : kViews) {
        SCOPED_TRACE(testing::Message() << view.width << "x" << view.height << " rect x " << view.rect.x);
        Runtime runtime;
        Camera& camera = PosedCamera(runtime, view);
        // Pixel x and y with a forward distance as z. Some of these lie outside the partial
        // viewport, where the conversions must still be inverses of each other.
        glm::vec3 points[] = {
            {0, 0, 0.3f},
            {float(view.width), float(view.height), 5},
            {view.width * 0.5f, view.height * 0.5f, 100},
            {12.5f, view.height - 20.0f, 1},
            {view.width * 0.7f, 3, 850},
        };
        const Transform& eye = camera.transform();
        for (const glm::vec3& screen : points) {
            glm::vec3 world = camera.ScreenToWorldPoint(screen);
            // z is the distance along the forward axis, not along the ray.
            EXPECT_NEAR(glm::dot(world - eye.position(), eye.forward()), screen.z, 1e-3f * screen.z);
            // The tolerance grows with the distance, because float error does too; at 850 units a
            // fixed one would be too strict.
            ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
            // The point lies on the pointer ray through the same pixel.
            Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
            glm::vec3 offset = world - ray.origin;
            float along = glm::dot(offset, ray.direction);
            // Taking away the part of the offset along the ray leaves the point's distance from
            // it. This needs a direction of unit length.
            EXPECT_NEAR(glm::length(offset - along * ray.direction), 0.0f, 1e-4f * std::max(1.0f, screen.z));
        }
        // The rect's centre looks straight ahead.
        Rect pixels = camera.pixelRect();
        glm::vec3 ahead = camera.WorldToScreenPoint(eye.position() + eye.forward() * 7.0f);
        ExpectNear(ahead, {pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 7}, 1e-3f);
    }
}

TEST(Camera, MatricesFollowOpenGLClipConventions) {
    for (const View& view : kViews) {
        SCOPED_TRACE(testing::Message() << view.width << "x" << view.height << " rect x " << view.rect.x);
        Runtime runtime;
        Camera& camera = PosedCamera(runtime, view);
        const Transform& eye = camera.transform();
        // Divides by w to get OpenGL's normalised device coordinates, which run from -1 to 1
        // across the viewport on each axis.
        auto ndc = [&](const glm::vec3& world) {
            glm::vec4 clip = camera.viewProjection() * glm::vec4(world, 1.0f);
            return glm::vec3(clip) / clip.w;
        };
        glm::vec3 p = eye.position();
        // OpenGL puts the near plane at depth -1 and the far plane at 1, unlike APIs whose depth
        // starts at 0.
        ExpectNear(ndc(p + eye.forward() * camera.nearClipPlane), {0, 0, -1}, 1e-4f);
        ExpectNear(ndc(p + eye.forward() * camera.farClipPlane), {0, 0, 1}, 1e-3f);
        // A step to the camera's right must move right on screen, and a step up must move up. A
        // mirrored axis would pass the two depth checks above.
        EXPECT_GT(ndc(p + eye.forward() * 5.0f + eye.right()).x, 0.0f);
        EXPECT_GT(ndc(p + eye.forward() * 5.0f + eye.up()).y, 0.0f);
        // Camera space is the unscaled camera frame, +z forward.
        ExpectNear(glm::vec3(camera.worldToCameraMatrix() * glm::vec4(p + eye.forward() * 4.0f + eye.up(), 1.0f)),
                   {0, 1, 4}, 1e-4f);

        // The matrices put points where WorldToScreenPoint says.
        Rect pixels = camera.pixelRect();
        glm::vec3 targets[] = {{0, 0, 0}, {2, -1, 3}, {-4, 2, 6}, {0.5f, 0.5f, 1}};
        for (const glm::vec3& world : targets) {
            glm::vec3 n = ndc(world);
            glm::vec3 screen = camera.WorldToScreenPoint(world);
            // Turns -1..1 into pixels of the viewport: 0 is its middle, which for the partial view
            // is 640 + 0.5 * 640 = 960.
            EXPECT_NEAR(screen.x, pixels.x + (n.x + 1) * 0.5f * pixels.width, 0.01f);
            EXPECT_NEAR(screen.y, pixels.y + (n.y + 1) * 0.5f * pixels.height, 0.01f);
        }
    }
}

TEST(Camera, PixelRectAndAspectFollowTheScreen) {
    // Rects are fractions of the window: {0.5, 0.5, 0.5, 0.25} of 800x600 is 400, 300, 400, 150.
    // With a height of zero the aspect must be 1, since dividing would give infinity.
    struct Case {
        int width, height;
        Rect rect, pixels;
        float aspect;
    } cases[] = {
        {1280, 720, {0, 0, 1, 1}, {0, 0, 1280, 720}, 1280.0f / 720.0f},
        {800, 600, {0, 0, 1, 1}, {0, 0, 800, 600}, 800.0f / 600.0f},
        {800, 600, {0.5f, 0.5f, 0.5f, 0.25f}, {400, 300, 400, 150}, 400.0f / 150.0f},
        {800, 0, {0, 0, 1, 1}, {0, 0, 800, 0}, 1.0f},  // a minimised window
    };
    Runtime runtime;
    // One camera serves all cases, so its pixel rect and aspect must follow later changes to the
    // screen and the rect.
    Camera& camera = runtime.CreateObject("camera").AddComponent<Camera>();
    for (const Case& c : cases) {
        runtime.screen().width = c.width;
        runtime.screen().height = c.height;
        camera.rect = c.rect;
        Rect pixels = camera.pixelRect();
        EXPECT_FLOAT_EQ(pixels.x, c.pixels.x);
        EXPECT_FLOAT_EQ(pixels.y, c.pixels.y);
        EXPECT_FLOAT_EQ(pixels.width, c.pixels.width);
        EXPECT_FLOAT_EQ(pixels.height, c.pixels.height);
        EXPECT_FLOAT_EQ(camera.aspect(), c.aspect);
    }
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    Runtime runtime;
    // With no camera at all the answer is null, so callers have to check.
    EXPECT_EQ(Camera::Main(runtime), nullptr);
    auto add = [&](const char* name, const char* tag) -> Camera& {
        SceneObject& object = runtime.CreateObject(name);
        object.tag = tag;
        return object.AddComponent<Camera>();
    };
    // Created before the others, so picking simply the first camera would give the wrong one.
    Camera& untagged = add("untagged", "Untagged");
    Camera& first = add("first", "MainCamera");
    Camera& second = add("second", "MainCamera");
    (void)untagged;
    // The steps build on each other and cannot be reordered: "first back" finds the second camera
    // still inactive from the step before.
    struct Step {
        const char* name;
        std::function<void()> apply;
        Camera* expected;
    } steps[] = {
        {"both enabled", [] {}, &first},
        {"first disabled", [&] { first.SetEnabled(false); }, &second},
        {"second inactive too", [&] { second.gameObject().SetActive(false); }, nullptr},
        {"first back", [&] { first.SetEnabled(true); }, &first},
        {"first untagged", [&] { first.gameObject().tag = "Untagged"; }, nullptr},
        {"second active", [&] { second.gameObject().SetActive(true); }, &second},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(Camera::Main(runtime), step.expected) << step.name;
    }
}

TEST(Camera, LensShiftMovesThePictureAndRaysAndMatricesAgree) {
    Runtime runtime;
    Camera& camera = PosedCamera(runtime, kViews[0]);
    camera.lensShift = {-0.2f, 0.1f};
    const Transform& eye = camera.transform();
    Rect pixels = camera.pixelRect();
    // Straight ahead now shows a fifth of the width left of and a tenth of the height above the centre.
    glm::vec3 ahead = camera.WorldToScreenPoint(eye.position() + eye.forward() * 7.0f);
    // The shift is a fraction of the viewport added to its centre: 0.5 - 0.2 = 0.3 of the width
    // and 0.5 + 0.1 = 0.6 of the height, or pixel (384, 432) in 1280x720.
    ExpectNear(ahead, {pixels.width * 0.3f, pixels.height * 0.6f, 7}, 1e-3f);
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(2, -1, 3), glm::vec3(-4, 2, 6)}) {
        glm::vec4 clip = camera.viewProjection() * glm::vec4(world, 1.0f);
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        // The viewport's own offset can be left out, because this view starts at pixel (0, 0).
        EXPECT_NEAR(screen.x, (clip.x / clip.w + 1) * 0.5f * pixels.width, 0.01f);
        EXPECT_NEAR(screen.y, (clip.y / clip.w + 1) * 0.5f * pixels.height, 0.01f);
        // The ray through that screen point passes through the world point.
        Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        glm::vec3 offset = world - ray.origin;
        // The distance of the world point from the ray. It grows if the shift is applied to the
        // matrices but not to the rays.
        EXPECT_NEAR(glm::length(offset - glm::dot(offset, ray.direction) * ray.direction), 0.0f, 1e-3f);
    }
}
