/*
 * Checks how a camera converts world points to viewport, screen and ray form and back, and which
 * camera counts as the main one. The fixture sets the shared static screen size to 1280 by 720
 * before each of its tests, because aspect and pixel results depend on it, and restores the
 * default afterwards. Tests place cameras in the fixture's own world, then compare conversions
 * with values worked out by hand or with each other. The later ones follow the choice of main
 * camera while cameras are disabled, deactivated, destroyed or hidden behind another world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace grel {
namespace {

// Tangent of half the default 60 degree vertical field: at depth d the view reaches d * kTan30
// above and below its middle.
constexpr float kTan30 = 0.57735027f;
// Must match the size set in SetUp, or the horizontal expectations drift away from the camera's
// own aspect.
constexpr float kAspect = 1280.0f / 720.0f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Screen::SetSize(1280, 720);
  }
  // The size is static and outlives the fixture. ScreenTest reads the defaults without setting
  // them first, so a leftover 400 by 400 would fail it.
  void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Angles are in degrees. The default tag makes the camera a candidate for Camera::Primary()
  // ahead of untagged ones, so tests of that choice pass another tag where it matters.
  Camera& MakeCamera(const Vec3& position, const Vec3& euler, const char* tag = "MainCamera") {
    SceneObject* go = world.CreateObject("Camera");
    go->SetTag(tag);
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetEuler(euler);
    return *go->AddComponent<Camera>();
  }

  World world;
};

TEST_F(CameraTest, ViewportPointsOfACameraAtTheOriginFollowTheFieldOfView) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  // The table below is worked out for 60 degrees, so another default stops the test here instead
  // of failing every case.
  ASSERT_FLOAT_EQ(cam.fieldOfView, 60.0f);
  struct Case {
    Vec3 world, viewport;
    const char* what;
  };
  // Half the height and width of the view at depth 10, about 5.77 and 10.26.
  const float h = 10 * kTan30, w = 10 * kTan30 * kAspect;
  // The viewport's z is the depth in world units, not a 0 to 1 value. The last case lies outside
  // the view and shows that results are not clamped: its y is 0.5 - 2 / 0.3464, about -5.27.
  const std::vector<Case> cases = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}, "straight ahead lands in the middle"},
      {{0, h, 10}, {0.5f, 1, 10}, "half the vertical field up is the top edge"},
      {{w, 0, 10}, {1, 0.5f, 10}, "half the horizontal field right is the right edge"},
      {{-w, -h, 10}, {0, 0, 10}, "the bottom-left corner"},
      {{w / 2, h / 2, 10}, {0.75f, 0.75f, 10}, "a quarter in from the top-right"},
      {{0, h, 20}, {0.5f, 0.75f, 20}, "twice as deep, half as far from the middle"},
      {{3, -2, 0.3f}, {0.5f + 3 / (0.6f * kTan30 * kAspect), 0.5f - 2 / (0.6f * kTan30), 0.3f}, "on the near plane"},
  };
  for (const Case& c : cases) ExpectNear(cam.WorldToViewport(c.world), c.viewport, 1e-4f, c.what);
}

TEST_F(CameraTest, DepthIsTheDistanceAlongTheCameraForwardAndNegativeBehindIt) {
  Camera& cam = MakeCamera({1, 2, 3}, {0, 90, 0});  // looks along world +x
  EXPECT_NEAR(cam.WorldToViewport({11, 2, 3}).z, 10.0f, 1e-4f);
  // Moving 5 up and 23 sideways keeps the depth at 10, although the straight distance grows to
  // about 25.6.
  EXPECT_NEAR(cam.WorldToViewport({11, 7, -20}).z, 10.0f, 1e-4f);
  EXPECT_NEAR(cam.WorldToViewport({-4, 2, 3}).z, -5.0f, 1e-4f);
  // Turned to +x, the camera's right is world -z.
  EXPECT_GT(cam.WorldToViewport({11, 2, 2}).x, 0.5f);
  EXPECT_NEAR(cam.WorldToViewport({11, 2, 2}).y, 0.5f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  const Vec3 p(2, -1, 8);
  const Vec3 v = cam.WorldToViewport(p);
  ExpectNear(cam.WorldToScreen(p), {v.x * 1280, v.y * 720, v.z}, 1e-3f, "viewport times the screen size");
  // Looser than the viewport checks because a small viewport error is multiplied by up to 1280
  // pixels.
  ExpectNear(cam.WorldToScreen({-10 * kTan30 * kAspect, -10 * kTan30, 10}), {0, 0, 10}, 1e-2f, "origin");

  Screen::SetSize(400, 400);  // a square screen: the horizontal field narrows to the vertical one
  // The camera was made before the resize, so its aspect has to follow the current screen size.
  EXPECT_FLOAT_EQ(cam.Aspect(), 1.0f);
  ExpectNear(cam.WorldToScreen({10 * kTan30, 10 * kTan30, 10}), {400, 400, 10}, 1e-2f, "square corner");
}

TEST_F(CameraTest, DungeonCameraPutsWorldPlusZToTheRightAndMinusXToTheTop) {
  // Yaw -90 faces world -x and pitch 55 tilts the view down. The origin is then about 14.4 deep,
  // where one unit sideways covers roughly 43 pixels, well over the 10 asked for below.
  Camera& cam = MakeCamera({8, 12, 0}, {55, -90, 0});
  const Vec3 origin = cam.WorldToScreen({0, 0, 0});
  const Vec3 alongZ = cam.WorldToScreen({0, 0, 1}) - origin;
  const Vec3 alongMinusX = cam.WorldToScreen({-1, 0, 0}) - origin;
  EXPECT_GT(alongZ.x, 10.0f);
  EXPECT_NEAR(alongZ.y, 0.0f, 1e-3f);
  EXPECT_NEAR(alongZ.z, 0.0f, 1e-4f);  // sideways keeps the depth
  EXPECT_GT(alongMinusX.y, 10.0f);
  EXPECT_NEAR(alongMinusX.x, 0.0f, 1e-3f);
  EXPECT_GT(alongMinusX.z, 0.0f);  // further up the board is further away
  // Looking down: higher points are nearer.
  EXPECT_LT(cam.WorldToViewport({0, 1, 0}).z, cam.WorldToViewport({0, 0, 0}).z);
}

TEST_F(CameraTest, ViewportAndScreenPointsTurnBackIntoTheSameWorldPoints) {
  struct Pose {
    Vec3 position, euler;
    bool orthographic;
  };
  const std::vector<Pose> poses = {{{0, 0, 0}, {0, 0, 0}, false},
                                   {{8, 12, 0}, {55, -90, 0}, false},
                                   {{-3, 4, 7}, {20, 130, 15}, false},
                                   {{8, 12, 0}, {55, -90, 0}, true}};
  const std::vector<Vec3> points = {{0, 0, 0}, {1, 2, 3}, {-5, 0.5f, 9}, {4, -2, -6}};
  for (const Pose& pose : poses) {
    Camera& cam = MakeCamera(pose.position, pose.euler);
    cam.orthographic = pose.orthographic;
    for (const Vec3& p : points) {
      const Vec3 v = cam.WorldToViewport(p);
      // Points level with or behind the camera are left out, since a perspective division by such
      // a depth has no usable inverse. For the first pose this drops {0, 0, 0} and {4, -2, -6}.
      if (v.z <= 0) continue;
      ExpectNear(cam.ViewportToWorld(v), p, 1e-3f, "through the viewport");
      ExpectNear(cam.ScreenToWorld(cam.WorldToScreen(p)), p, 1e-3f, "through the screen");
    }
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheConversions) {
  for (bool ortho : {false, true}) {
    Camera& cam = MakeCamera({2, 9, -1}, {50, -80, 0});
    cam.orthographic = ortho;
    // The rightmost matrix applies first: world to view, then view to clip.
    const Mat4 clipFromWorld = cam.ProjectionMatrix() * cam.ViewMatrix();
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(-3, 1, 4), Vec3(1, 0, -5)}) {
      const Vec4 clip = clipFromWorld * Vec4(p, 1);
      // Division by w brings perspective points into the -1 to 1 range, which the checks below map
      // to 0 to 1 with x * 0.5 + 0.5.
      const Vec3 ndc = Vec3(clip) / clip.w;
      const Vec3 v = cam.WorldToViewport(p);
      EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f) << (ortho ? "orthographic" : "perspective");
      EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f) << (ortho ? "orthographic" : "perspective");
      EXPECT_GT(ndc.z, -1.0f);
      EXPECT_LT(ndc.z, 1.0f);
    }
  }
}

TEST_F(CameraTest, OrthographicViewIgnoresDepth) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.orthographic = true;
  // The size is half the height of the view, so y = 5 is the top edge and x = -5 * kAspect the
  // left one.
  cam.orthographicSize = 5;
  ExpectNear(cam.WorldToViewport({0, 5, 3}), {0.5f, 1, 3}, 1e-5f, "near");
  ExpectNear(cam.WorldToViewport({0, 5, 300}), {0.5f, 1, 300}, 1e-5f, "far");
  ExpectNear(cam.WorldToViewport({-5 * kAspect, -5, 1}), {0, 0, 1}, 1e-5f, "corner");
}

TEST_F(CameraTest, RaysThroughAScreenPointPassThroughWhatIsDrawnThere) {
  Camera& cam = MakeCamera({8, 12, 0}, {55, -90, 0});
  for (const Vec3& target : {Vec3(0, 0, 0), Vec3(-2, 1, 5), Vec3(3, 0, -4)}) {
    const ViewRay ray = cam.RayThroughScreen(cam.WorldToScreen(target));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(cam.WorldToViewport(ray.origin).z, cam.nearClip, 1e-4f);  // starts on the near plane
    const Vec3 toTarget = target - ray.origin;
    // The cross product of two unit vectors has the sine of their angle as its length. It is also
    // zero for opposite directions, which the dot product below rules out.
    EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(toTarget))), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(ray.direction, toTarget), 0.0f);
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabledOne) {
  EXPECT_EQ(Camera::Primary(), nullptr);
  Camera& plain = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
  EXPECT_EQ(Camera::Primary(), &plain) << "with no tagged camera, any enabled one";
  Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& secondTagged = MakeCamera({0, 0, 0}, {0, 0, 0});
  // The tag outweighs age: the plain camera was created first and is still enabled.
  EXPECT_EQ(Camera::Primary(), &tagged);

  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::Primary(), &secondTagged) << "a disabled camera is passed over";
  secondTagged.GetSceneObject().SetActive(false);
  EXPECT_EQ(Camera::Primary(), &plain) << "so is one on an inactive object";
  tagged.SetEnabled(true);
  EXPECT_EQ(Camera::Primary(), &tagged);

  World other;  // the current world while it lives
  EXPECT_EQ(Camera::Primary(), nullptr) << "cameras of another world do not count";
  // Primary() asks the current world, while PrimaryOf() still finds the camera in a world that is
  // no longer current.
  EXPECT_EQ(Camera::PrimaryOf(world), &tagged);
}

TEST_F(CameraTest, ADestroyedCameraIsNoLongerMain) {
  Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
  world.Destroy(&first.GetSceneObject());
  EXPECT_EQ(Camera::Primary(), &first) << "destruction waits for the end of the frame";
  // The frame carries out the pending destruction, so first must not be used after this.
  world.Frame(1.0 / 60);
  EXPECT_EQ(Camera::Primary(), &second);
}

TEST(ScreenTest, SizeDefaultsToTheHeadlessScreenAndStaysAtLeastOnePixel) {
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  // Each side is clamped on its own, which also keeps the height from being zero when an aspect is
  // computed.
  Screen::SetSize(0, -3);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), 1);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace grel
