// Pictures drawn by the GL renderer through SDL's offscreen driver, checked for robust facts
// (colours where the camera maths puts objects, the background at the corners, shadows on the
// side away from the sun) rather than exact pixels. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include "support/Pictures.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Palette.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Showroom.h"

namespace grel {
namespace {

// The showroom test asserts that the picture read back has exactly this size, and the pixel
// thresholds are chosen for it: sampling every third pixel gives 320 by 180, or 57600 samples.
constexpr int kWidth = 960, kHeight = 540;
// Draw steps the world by this fixed amount, so a frame count stands for a known stretch of game
// time: 30 frames are half a second, whatever the machine's speed.
constexpr double kFrame = 1.0 / 60;

using test::Bytes;
using test::Distance;
using test::Rgb;
using test::Show;
using test::ToInts;

// The display and renderer are static and shared by the whole suite, while the world is made anew
// for each test. The renderer is lent to that world as a system and outlives it, so whatever a
// test changes on the renderer stays changed for the next one unless it is set back.
class RenderPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetEcho(false);
    RegisterRenderTypes();
    // Fills in the two static pointers. SetUp tells the outcomes apart: no display means the tests
    // are skipped, a display without a renderer is a failure.
    test::OpenOffscreen(kWidth, kHeight, display, renderer);
  }
  static void TearDownTestSuite() {
    test::CloseOffscreen(display, renderer);
  }

  // A skip or a fatal failure leaves this method before the world is made, so the test body does
  // not run and the world stays null.
  void SetUp() override {
    if (!display) GTEST_SKIP() << "no GL context can be made here";
    ASSERT_NE(renderer, nullptr) << "a GL context but no renderer: see the log";
    // Every test starts on the default screen (support/LongLivedState.h); this one is the display's.
    Screen::SetSize(display->DrawableWidth(), display->DrawableHeight());
    world = std::make_unique<World>();
    world->AddSystem(renderer);
    // The renderer is shared, and an overlay callback may hold references to the locals of the
    // test that set it, so none may survive into the next test.
    renderer->SetOverlay(nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is no world. Otherwise the renderer is
    // taken out first, because it lives on after this world is gone.
    if (world) world->RemoveSystem(renderer);
    world.reset();
  }

  // Steps and draws the given number of frames and returns the last one. With frames = 3 it
  // presents twice and leaves the third picture unpresented.
  FrameImage Draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->Frame(kFrame);
      // A presented back buffer no longer has defined contents, so the last frame stays
      // unpresented. That also lets a test call ReadBackBuffer again after Draw and get the same
      // picture.
      if (i + 1 < frames) display->Present();
    }
    return display->ReadBackBuffer();
  }
  // Projects through the primary camera as it is now, not as it was when the image was drawn, so
  // the camera must not move in between. The pixel shows whatever surface is nearest along that
  // line, which is why callers pass points on front faces. The point has to fall inside the
  // picture, and a primary camera has to exist.
  Rgb PixelOf(const FrameImage& image, const Vec3& worldPoint) const {
    const Vec3 s = Camera::Primary()->WorldToScreen(worldPoint);
    return ToInts(image.At(int(s.x), int(s.y)));
  }

  // Sets up the one camera of a hand-built scene. Tests that change fog or vignette keep the
  // returned reference; PixelOf finds the same camera through Camera::Primary().
  Camera& AddCamera(const Vec3& position, const Vec3& euler, const Color& background) {
    SceneObject* go = world->CreateObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetEuler(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = background;
    return *cam;
  }
  // The light casts shadows unless a test turns them off: the shadow tests rely on that default.
  // Position is left alone, since the tests aim the sun by its angles.
  Light& AddSun(const Vec3& euler) {
    SceneObject* go = world->CreateObject("Sun");
    go->GetTransform().SetEuler(euler);
    return *go->AddComponent<Light>();
  }
  // The object is named after its mesh, so FindByName("Sphere") finds one made here. The box mesh
  // is one unit wide around its centre: at the origin with scale 2 its faces lie at -1 and 1,
  // which is where the tests pick their sample points. The returned drawer lets a caller change
  // the mesh, material or tint before the next frame.
  MeshDrawer& AddSolid(const char* mesh, const std::shared_ptr<Material>& material, const Vec3& position,
                         const Vec3& scale = Vec3(1)) {
    SceneObject* go = world->CreateObject(mesh);
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshDrawer>();
    r->mesh = Mesh::Named(mesh);
    r->material = material;
    return *r;
  }

  static Display* display;
  static Renderer* renderer;
  std::unique_ptr<World> world;
};
Display* RenderPictureTest::display = nullptr;
Renderer* RenderPictureTest::renderer = nullptr;

TEST_F(RenderPictureTest, ShowroomShowsItsObjectsWhereTheCameraPutsThemOnItsBackground) {
  BuildShowroom(*world);
  // The same world runs on through both passes, so the second one also checks that the sample
  // count can change between frames.
  for (int samples : {1, 4}) {
    SCOPED_TRACE("samples " + std::to_string(samples));
    renderer->SetSamples(samples);
    // glGetError hands out one recorded error per call, so older ones are drained first. An error
    // found after Draw then belongs to these three frames.
    while (glGetError() != GL_NO_ERROR) {
    }
    const FrameImage image = Draw(3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    if (samples == 4) image.SavePng((std::filesystem::path(::testing::TempDir()) / "Showroom.png").string());

    const Rgb background = Bytes(Camera::Primary()->backgroundColor);
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
      EXPECT_LE(Distance(ToInts(image.At(x, y)), background), 6) << "corner " << x << "," << y;

    // Counts the samples that clearly differ from the background. At least a third of the 57600,
    // so more than 19200, must do so.
    int scene = 0;
    std::set<int> shades;
    for (int y = 0; y < kHeight; y += 3)
      for (int x = 0; x < kWidth; x += 3) {
        const Rgb p = ToInts(image.At(x, y));
        if (Distance(p, background) > 12) ++scene;
        // Each channel is cut to 16 levels and the three are packed into one number, so small
        // differences in shade mostly fall together. For example (200, 100, 50) becomes 12 * 256 +
        // 6 * 16 + 3 = 3171.
        shades.insert((p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16);
      }
    EXPECT_GT(scene, (kWidth / 3) * (kHeight / 3) / 3) << "the stage fills a good part of the picture";
    EXPECT_GT(shades.size(), 40u) << "shaded faces, shadows and many materials, not a flat fill";

    // Projects the object's centre, so the colour is that of the surface in front of it. The named
    // object must exist in the showroom.
    auto at = [&](const char* name) { return PixelOf(image, world->FindByName(name)->GetTransform().Position()); };
    const Rgb sphere = at("Showcase Sphere");
    EXPECT_GT(sphere.b, sphere.r + 60) << "the player-blue sphere " << Show(sphere);
    EXPECT_GT(sphere.b, sphere.g + 20) << Show(sphere);
    const Rgb box = at("Showcase Box");
    EXPECT_GT(box.r, box.g + 30) << "the clay box " << Show(box);
    EXPECT_GT(box.g, box.b) << Show(box);
    const Rgb enemy = at("Enemy");
    EXPECT_GT(enemy.g, enemy.r + 40) << "the green enemy " << Show(enemy);
    EXPECT_GT(enemy.g, enemy.b + 40) << Show(enemy);
  }
  // The renderer is shared, so a fixed sample count would otherwise carry over into later tests.
  renderer->SetSamples(Renderer::kAutoSamples);
}

TEST_F(RenderPictureTest, ShowroomSceneFileLooksLikeTheShowroomBuiltInCode) {
  // The resource root is global state, so the old value is copied here and put back as soon as the
  // scene is loaded.
  const std::filesystem::path previousRoot = ResourceText::Root();
  ResourceText::SetRoot(GREL_RESOURCE_DIR);
  ASSERT_TRUE(SceneFile::LoadScene(*world, "Showroom")) << "see the log";
  ResourceText::SetRoot(previousRoot);
  // Particles are thrown at random: leave them out of the comparison.
  auto stopBursts = [&] {
    // The lambda looks up the world member when it is called, so its second call works on the
    // world built in code and not on the one loaded from the file.
    for (ParticleBurst* ps : world->FindComponents<ParticleBurst>()) {
      ps->Stop();
      ps->Clear();
    }
  };
  stopBursts();
  // Both scenes run for the same ten frames, so whatever moves with time has come equally far in
  // the two pictures.
  const FrameImage fromFile = Draw(10);

  // The renderer must leave the old world before that world is destroyed. Using the same renderer
  // for both scenes keeps its settings out of the comparison.
  world->RemoveSystem(renderer);
  world = std::make_unique<World>();
  world->AddSystem(renderer);
  BuildShowroom(*world);
  stopBursts();
  const FrameImage fromCode = Draw(10);

  ASSERT_EQ(fromFile.rgb.size(), fromCode.rgb.size());
  // Counts pixels that differ by more than 30. Fewer than 100 of the 518400 may do so, which
  // leaves room for shifted edges but not for a missing object.
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (Distance(ToInts(fromFile.At(x, y)), ToInts(fromCode.At(x, y))) > 30) ++differing;
  // Positions written with four decimals may move an edge by a pixel here and there.
  EXPECT_LT(differing, 100) << differing;
}

TEST_F(RenderPictureTest, OneDrawCallPerMeshMaterialPairHoweverManyInstances) {
  AddCamera({30, 40, 0}, {55, -90, 0}, {0.9f, 0.8f, 0.7f, 1});
  AddSun({50, -30, 0});
  const char* materials[] = {"Stone", "Grass", "Wood"};
  MeshDrawer* firstBox = nullptr;
  // Lays boxes out in rows of 20 along z and cycles through the three materials: box 45 gets x =
  // 45 / 20 - 8 = -6 and z = 45 % 20 - 10 = -5. A second call puts its boxes in the same places,
  // which changes the instance count but adds no new mesh or material. firstBox keeps pointing at
  // the very first one.
  auto addBoxes = [&](int count) {
    for (int i = 0; i < count; ++i) {
      MeshDrawer& box = AddSolid("Box", Material::Named(materials[i % 3]), {float(i / 20) - 8, 0.5f, float(i % 20) - 10});
      if (!firstBox) firstBox = &box;
    }
  };
  addBoxes(300);
  for (int i = 0; i < 40; ++i) AddSolid("Sphere", Material::Named("Gold"), {-10, 1, float(i) * 0.5f - 10});
  AddSolid("Box", Material::Named("Glass"), {0, 2, 0});

  Draw();
  RenderStats stats = renderer->LastFrameStats();
  // Box with Stone, Grass and Wood makes three pairs, and Sphere with Gold the fourth.
  EXPECT_EQ(stats.opaqueBatches, 4);
  EXPECT_EQ(stats.shadowDrawCalls, 2) << "the shadow pass draws per mesh";
  EXPECT_EQ(stats.transparentDrawCalls, 1);
  // 4 opaque batches, 2 shadow calls and 1 transparent call.
  EXPECT_EQ(stats.drawCalls, 7);
  // 300 boxes, 40 spheres and the glass box. Copies drawn into the shadow map are not counted
  // again.
  EXPECT_EQ(stats.instances, 341);

  addBoxes(300);
  Draw();
  stats = renderer->LastFrameStats();
  EXPECT_EQ(stats.drawCalls, 7) << "more copies, no more calls";
  EXPECT_EQ(stats.instances, 641);

  // Disabled drawers and inactive objects are not drawn. (The first drawer of the test's own,
  // not of MeshDrawer::All(): templates other tests loaded into the store have drawers too.)
  firstBox->SetEnabled(false);
  // All 40 spheres share this name and the lookup returns one of them. With the disabled box that
  // makes two fewer instances, 641 - 2 = 639.
  world->FindByName("Sphere")->SetActive(false);
  Draw();
  EXPECT_EQ(renderer->LastFrameStats().instances, 639);
}

TEST_F(RenderPictureTest, CopiesOfOneBatchAreDrawnNearestFirstSoHiddenOnesAreNotShadedPicture) {
  // A row of equal boxes straight ahead, made far first: each hides all those behind it. Drawn
  // nearest first, the depth test turns the hidden ones away before they are shaded, so the
  // frame shades no more than the nearest box alone does.
  if (!GlIsDesktop()) GTEST_SKIP() << "counting shaded samples needs desktop GL";
  AddCamera({0, 0, -10}, {0, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
  // The query counts samples from everything drawn while it is open, so a shadow pass would add
  // its own to the total.
  AddSun({30, 20, 0}).shadows = false;
  // Draws one frame inside a query that counts the samples passing the depth test. Asking for
  // GL_QUERY_RESULT waits until the GPU has finished, so the number is final.
  auto shaded = [&] {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    const FrameImage image = Draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    return std::pair{samples, image};
  };
  MeshDrawer& nearest = AddSolid("Box", Material::Named("Stone"), {0, 0, 0}, {2, 2, 2});
  const auto [alone, aloneImage] = shaded();
  // The row brings its own box at z = 0, so this one must go or two equal boxes would stand in the
  // same place.
  nearest.GetSceneObject().SetActive(false);
  // Centres run from z = 27 down to 0. The boxes are equally large, so perspective makes each
  // farther one smaller and the front one covers it completely.
  for (int i = 9; i >= 0; --i) AddSolid("Box", Material::Named("Stone"), {0, 0, float(i) * 3}, {2, 2, 2});
  const auto [row, rowImage] = shaded();
  ASSERT_GT(alone, 1000u) << "the nearest box fills a good part of the picture";
  EXPECT_EQ(renderer->LastFrameStats().opaqueBatches, 1) << "one batch: the order within it is what counts";
  // Allows two percent over the single box: 50000 samples alone would permit 51000. Drawing far to
  // near would pass samples for every box and go well beyond that.
  EXPECT_LE(row, alone + alone / 50) << "hidden copies were shaded: " << row << " samples against " << alone;
  const Vec3 middle(0, 0, -1);
  EXPECT_LE(Distance(PixelOf(rowImage, middle), PixelOf(aloneImage, middle)), 3) << "the same picture";
}

TEST_F(RenderPictureTest, TintedCopiesOfOneModelShareOneDrawCallAndShowTheirTints) {
  AddCamera({0, 0, -8}, {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
  AddSun({30, 20, 0}).shadows = false;
  const auto stone = Material::Named("Cream");
  // Unit boxes 1.5 apart leave gaps of half a unit, so each sample point below belongs to one box.
  const Vec3 left(-1.5f, 0, 0), middle(0, 0, 0), right(1.5f, 0, 0);
  AddSolid("Box", stone, left);
  AddSolid("Box", stone, middle).tint = {1.0f, 0.55f, 0.55f, 1};
  AddSolid("Box", stone, right).tint = {0.55f, 0.55f, 1.0f, 1};

  const FrameImage image = Draw();
  EXPECT_EQ(renderer->LastFrameStats().opaqueBatches, 1) << "tints do not split the batch";
  const Rgb plain = PixelOf(image, left + Vec3(0, 0, -0.5f));
  const Rgb reddish = PixelOf(image, middle + Vec3(0, 0, -0.5f));
  const Rgb bluish = PixelOf(image, right + Vec3(0, 0, -0.5f));
  // Compares the gap between red and blue with that of the untinted box, so the material's own
  // colour cancels out and what remains is the effect of the tint.
  EXPECT_GT(reddish.r - reddish.b, plain.r - plain.b + 40) << Show(plain) << " against " << Show(reddish);
  EXPECT_GT(bluish.b - bluish.r, plain.b - plain.r + 40) << Show(plain) << " against " << Show(bluish);
  // This tint has 1.0 in red, so multiplying must leave that channel as it was.
  EXPECT_LE(std::abs(reddish.r - plain.r), 6) << "a full channel keeps the material's own";
}

TEST_F(RenderPictureTest, AVignetteDarkensTheCornersAndLeavesTheMiddle) {
  // A bright background everywhere, so every pixel shows what the vignette does to it.
  Camera& camera = AddCamera({0, 0, -4}, {0, 0, 0}, {0.8f, 0.7f, 0.6f, 1});
  const Rgb background = Bytes({0.8f, 0.7f, 0.6f, 1});
  const int w = display->DrawableWidth(), h = display->DrawableHeight();
  // Takes fractions of the picture from 0 to 1 and maps 1 to the last valid pixel: on a 960 wide
  // picture x = 1 gives 959 and x = 0.5 gives 479.
  auto at = [](const FrameImage& image, float x, float y) {
    return ToInts(image.At(int(x * float(image.width - 1)), int(y * float(image.height - 1))));
  };

  const FrameImage plain = Draw();
  EXPECT_LE(Distance(at(plain, 0, 0), background), 3) << "no vignette by default";
  // With nothing in the scene, a plain background costs no draw call at all.
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 0);

  camera.vignette = 0.5f;
  const FrameImage dimmed = Draw();
  ASSERT_EQ(dimmed.width, w);
  ASSERT_EQ(dimmed.height, h);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1) << "the background's border in one call";
  EXPECT_LE(Distance(at(dimmed, 0.5f, 0.5f), background), 3) << "the middle untouched";
  // This point is 0.4 of the half height from the middle. Scaled so that a corner is 1, that is
  // about 0.28, still inside the 0.45 where the darkening starts.
  EXPECT_LE(Distance(at(dimmed, 0.5f, 0.3f), background), 3);
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}) {
    SCOPED_TRACE("corner " + std::to_string(x) + ", " + std::to_string(y));
    const Rgb corner = at(dimmed, x, y);
    // A corner gets the full strength, so with 0.5 about half the brightness remains. The two
    // limits, 60 and 40 percent, bracket that.
    EXPECT_LT(test::Brightness(corner), test::Brightness(background) * 6 / 10) << Show(corner);
    EXPECT_GT(test::Brightness(corner), test::Brightness(background) * 4 / 10) << "faint, not black " << Show(corner);
    EXPECT_GE(corner.r, corner.b) << "darker, not another colour " << Show(corner);
  }
  // The middle of a side lies at about 0.71 on the scale where a corner is 1. The falloff there is
  // about 0.45, so roughly 77 percent of the brightness remains, between the corner's and the full
  // background's.
  const int edge = test::Brightness(at(dimmed, 0, 0.5f));
  EXPECT_GT(edge, test::Brightness(at(dimmed, 0, 0))) << "the edges between";
  EXPECT_LT(edge, test::Brightness(background));
}

TEST_F(RenderPictureTest, AVignetteDarkensSurfacesTransparentOnesAndTheBackgroundAlikePicture) {
  // The reference is the picture without the vignette, darkened pixel by pixel as a pass over the
  // finished picture would: opaque and transparent surfaces and the background must all match it.
  AddCamera({0, 0, -10}, {0, 0, 0}, {0.7f, 0.75f, 0.8f, 1});
  AddSun({30, 20, 0});
  AddSolid("Box", Material::Named("Cream"), {-3.5f, -2.0f, 2}, {4, 3, 1});
  AddSolid("Box", std::make_shared<Material>(Color{0.9f, 0.2f, 0.1f, 0.5f}, Color{0, 0, 0, 1}, true),
           {5.0f, 3.0f, 0}, {8, 5, 1});
  // Stands behind the half transparent box, so the comparison also covers pixels where an opaque
  // surface shows through a blended one.
  AddSolid("Box", Material::Named("Metal"), {4.5f, 2.5f, 3}, {3, 2, 1});
  Camera& camera = *Camera::Primary();
  const FrameImage plain = Draw();
  camera.vignette = 0.6f;
  const FrameImage dimmed = Draw();
  ASSERT_EQ(dimmed.width, plain.width);
  ASSERT_EQ(dimmed.height, plain.height);

  // The same curve as GLSL's smoothstep: 0 below a, 1 above b and a smooth rise between, so the
  // expected value can be worked out on the CPU.
  auto smoothstep = [](float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  };
  int worst = 0, darkened = 0;
  for (int y = 0; y < plain.height; y += 3)
    for (int x = 0; x < plain.width; x += 3) {
      // Takes the pixel's centre, hence the half, and maps the picture to -1 to 1 on both axes,
      // whatever its aspect ratio.
      const Vec2 centred((float(x) + 0.5f) * 2 / float(plain.width) - 1, (float(y) + 0.5f) * 2 / float(plain.height) - 1);
      // A corner has length sqrt(2), and the factor 1 / sqrt(2) brings it to 1. With the vignette
      // at 0.6 a corner keeps about 0.4 of its colour, and anything within 0.45 of the middle
      // keeps it all.
      const float keep = 1 - camera.vignette * smoothstep(0.45f, 1.0f, glm::length(centred) * 0.70710678f);
      const Rgb p = ToInts(plain.At(x, y));
      const Rgb expected{int(float(p.r) * keep + 0.5f), int(float(p.g) * keep + 0.5f), int(float(p.b) * keep + 0.5f)};
      const Rgb got = ToInts(dimmed.At(x, y));
      worst = std::max(worst, Distance(got, expected));
      if (keep < 0.9f) ++darkened;
      // Stops at the first bad pixel, since a wrong falloff would otherwise report thousands. The
      // tolerance of 4 covers rounding, because the reference starts from colours already cut to
      // whole numbers.
      if (Distance(got, expected) > 4) {
        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << Show(got) << " where " << Show(expected) << " of "
                      << Show(p);
        return;
      }
    }
  EXPECT_GT(darkened, 1000) << "the corners are darkened enough to tell";
  EXPECT_LE(worst, 4);
  // Surfaces reach into the darkened border, or the comparison above would not see them.
  EXPECT_NE(Distance(ToInts(plain.At(plain.width - 20, plain.height - 20)), Bytes(camera.backgroundColor)), 0);
  EXPECT_NE(Distance(ToInts(plain.At(20, 20)), Bytes(camera.backgroundColor)), 0);
}

TEST_F(RenderPictureTest, FogAndVignetteEachShowExactlyWhenTheCameraAsksForThemPicture) {
  // A far wall filling the view behind a near box: fog turns the wall into the background's colour
  // and leaves the box; the vignette darkens the corners. Each combination, in an order that
  // revisits them, must show its own and nothing of the other.
  const Color background{0.2f, 0.5f, 0.8f, 1};
  Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0}, background);
  AddSun({30, 20, 0}).shadows = false;
  AddSolid("Box", Material::Named("Cream"), {0, 0, 40}, {200, 200, 1});
  AddSolid("Box", Material::Named("Metal"), {0, 0, 0}, {2, 2, 2});
  // The wall's front is at z = 39.5, so the point lies just before it. Seen from z = -10 it sits 6
  // / 49.4 = 0.121 to the side, just past the box's front edge at 1 / 9 = 0.111, so the box does
  // not cover it.
  const Vec3 wall(6, 0, 39.4f), box(0, 0, -1.0f);
  struct Case {
    bool fog, vignette;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}, {true, true},
                        {true, false}, {false, true}};
  const FrameImage plain = Draw();
  const Rgb plainWall = PixelOf(plain, wall), plainBox = PixelOf(plain, box);
  // The wall also fills the corners, so this pixel shows wall and not background while there is no
  // fog.
  const Rgb plainCorner = ToInts(plain.At(2, 2));
  ASSERT_GT(Distance(plainWall, Bytes(background)), 60) << "the wall shows apart from the background";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("fog ") + (c.fog ? "on" : "off") + ", vignette " + (c.vignette ? "on" : "off"));
    // From the camera the wall is about 49.5 away, beyond the fog's end at 45, and takes the
    // background colour entirely. The box's front is 9 away, before the start at 20, and keeps its
    // own. Zero for both means no fog.
    camera.fogStart = c.fog ? 20.0f : 0.0f;
    camera.fogEnd = c.fog ? 45.0f : 0.0f;
    camera.vignette = c.vignette ? 0.6f : 0.0f;
    const FrameImage image = Draw();
    EXPECT_LE(Distance(PixelOf(image, box), plainBox), 3) << "the near box keeps its colour";
    const Rgb w = PixelOf(image, wall);
    if (c.fog) EXPECT_LE(Distance(w, Bytes(background)), 4) << "the far wall lies in the fog " << Show(w);
    else EXPECT_LE(Distance(w, plainWall), 3) << "no fog on the wall " << Show(w);
    const Rgb corner = ToInts(image.At(2, 2));
    // Fog changes what the corner shows before any darkening, so the reference for the vignette
    // depends on it.
    const Rgb undimmed = c.fog ? Bytes(background) : plainCorner;
    if (c.vignette)
      EXPECT_LT(test::Brightness(corner), test::Brightness(undimmed) * 7 / 10) << "a dark corner " << Show(corner);
    else EXPECT_LE(Distance(corner, undimmed), 4) << "an untouched corner " << Show(corner);
  }
}

TEST_F(RenderPictureTest, AFirstFrameAfterPrepareBuildsNoProgramAndUploadsNoMeshPicture) {
  // A renderer of its own: what other tests drew cannot have made anything for it. Each camera
  // kind opens a new scene with a mesh the GL has not seen; Prepare must leave the first frame
  // nothing to make, and a mesh that comes only after it is made by the frame that shows it.
  std::unique_ptr<Renderer> fresh = Renderer::Create();
  ASSERT_NE(fresh, nullptr);
  struct Case {
    bool fog, vignette;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const Color background{0.2f, 0.5f, 0.8f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("fog ") + (c.fog ? "on" : "off") + ", vignette " + (c.vignette ? "on" : "off"));
    // On the first pass the shared renderer is in the world, put there by SetUp; on later passes
    // it is the fresh one. Removing both covers either case before the world is replaced.
    world->RemoveSystem(renderer);
    world->RemoveSystem(fresh.get());
    world = std::make_unique<World>();
    world->AddSystem(fresh.get());
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0}, background);
    camera.fogStart = c.fog ? 20.0f : 0.0f;
    camera.fogEnd = c.fog ? 45.0f : 0.0f;
    camera.vignette = c.vignette ? 0.6f : 0.0f;
    AddSun({30, 20, 0});
    // Makes a new Mesh object instead of using Mesh::Named, so every case has an upload due that
    // an earlier case cannot have done.
    AddSolid("Box", Material::Named("Metal"), {0, 0, 0}, {2, 2, 2}).mesh = std::make_shared<Mesh>(Mesh::Box());
    // Comes after the camera, light and objects are complete, because the zero counts below hold
    // for the scene as Prepare saw it.
    fresh->Prepare(*world);
    const FrameImage first = Draw();
    const RenderStats& stats = fresh->LastFrameStats();
    EXPECT_EQ(stats.programsBuilt, 0);
    EXPECT_EQ(stats.meshesUploaded, 0);
    EXPECT_EQ(stats.opaqueBatches, 1);
    EXPECT_GT(Distance(PixelOf(first, {0, 0, -1}), Bytes(background)), 60) << "the box is drawn";

    AddSolid("Box", Material::Named("Metal"), {3, 0, 0}).mesh = std::make_shared<Mesh>(Mesh::Box());
    Draw();
    EXPECT_EQ(fresh->LastFrameStats().meshesUploaded, 1) << "a mesh added after Prepare";
  }
  // The fresh renderer is destroyed when this test body ends, before TearDown, so the world must
  // let go of it here. The shared one goes back in because TearDown expects to remove it.
  world->RemoveSystem(fresh.get());
  world->AddSystem(renderer);
}

TEST_F(RenderPictureTest, ShadowsFallOnTheSideAwayFromTheSun) {
  AddCamera({9, 12, 0}, {55, -90, 0}, {0.9f, 0.8f, 0.7f, 1});
  Light& sun = AddSun({40, 0, 0});  // shining down and towards +z
  // The top of this slab is at y = 0, the height of the sample points and of the pillar's foot.
  AddSolid("Box", Material::Named("Cream"), {0, -0.5f, 0}, {20, 1, 20});
  AddSolid("Box", Material::Named("Metal"), {0, 1.5f, 0}, {1, 3, 1});
  // With the sun 40 degrees high, the 3 unit pillar throws a shadow about 3 / tan(40) = 3.6 long,
  // from its back face at z = 0.5 to about z = 4.1. That covers z = 2 and leaves z = -2 in the
  // sun.
  const Vec3 shaded(0, 0, 2.0f), lit(0, 0, -2.0f);

  const FrameImage withShadows = Draw();
  const Rgb inShadow = PixelOf(withShadows, shaded), inSun = PixelOf(withShadows, lit);
  EXPECT_GT((inSun.r + inSun.g + inSun.b) - (inShadow.r + inShadow.g + inShadow.b), 60)
      << "sunny " << Show(inSun) << " against shaded " << Show(inShadow);

  sun.shadows = false;
  const FrameImage without = Draw();
  EXPECT_LE(Distance(PixelOf(without, shaded), PixelOf(without, lit)), 6) << "the same ground, lit alike";
}

TEST_F(RenderPictureTest, ShadowsFollowACasterThatMovesAfterTheSceneHasSettled) {
  AddCamera({9, 12, 0}, {55, -90, 0}, {0.9f, 0.8f, 0.7f, 1});
  AddSun({40, 0, 0});
  AddSolid("Box", Material::Named("Cream"), {0, -0.5f, 0}, {20, 1, 20});
  MeshDrawer& pillar = AddSolid("Box", Material::Named("Metal"), {0, 1.5f, 0}, {1, 3, 1});
  auto brightness = [&](const FrameImage& image, const Vec3& p) {
    const Rgb c = PixelOf(image, p);
    return c.r + c.g + c.b;
  };

  // Enough still frames for the renderer to stop redrawing the shadow map. The picture is read
  // again below, which works because Draw leaves its last frame unpresented.
  Draw(Renderer::kSettleFrames + 2);
  EXPECT_EQ(renderer->LastFrameStats().shadowDrawCalls, 0) << "nothing moved: the shadow map is kept";
  FrameImage image = display->ReadBackBuffer();
  // Both points lie two units behind a pillar position, x = 0 now and x = -4 after the move, so
  // the same pair can be compared with the roles swapped.
  const int shadedBefore = brightness(image, {0, 0, 2}), litBefore = brightness(image, {-4, 0, 2});
  EXPECT_GT(litBefore - shadedBefore, 60);

  pillar.GetTransform().SetPosition({-4, 1.5f, 0});
  image = Draw();
  EXPECT_GT(renderer->LastFrameStats().shadowDrawCalls, 0);
  EXPECT_GT(brightness(image, {0, 0, 2}) - brightness(image, {-4, 0, 2}), 60) << "the shadow went with it";
  // The difference is a sum over three channels, so 9 allows about 3 in each.
  EXPECT_LE(std::abs(brightness(image, {0, 0, 2}) - litBefore), 9) << "and left no trace behind";

  pillar.GetTransform().SetPosition({3, 1.5f, 0});  // still moving, the frame after
  image = Draw();
  EXPECT_GT(brightness(image, {-4, 0, 2}) - brightness(image, {3, 0, 2}), 60) << "it keeps following";

  image = Draw(Renderer::kSettleFrames + 2);  // settled again in its new place
  EXPECT_GT(brightness(image, {-4, 0, 2}) - brightness(image, {3, 0, 2}), 60);
}

// The live map is patched where the moving casters were, not copied whole: after a walk of moves
// it must hold exactly what a map drawn afresh holds.
TEST_F(RenderPictureTest, ShadowsOfCastersMovingEveryFrameMatchShadowsDrawnAfresh) {
  AddCamera({9, 12, 0}, {55, -90, 0}, {0.9f, 0.8f, 0.7f, 1});
  AddSun({40, 20, 0});
  AddSolid("Box", Material::Named("Cream"), {0, -0.5f, 0}, {20, 1, 20});
  AddSolid("Box", Material::Named("Metal"), {2, 1, 3}, {1, 2, 1});  // stays: in the still map
  MeshDrawer& pillar = AddSolid("Box", Material::Named("Metal"), {-4, 1.5f, 0}, {1, 3, 1});
  MeshDrawer& cube = AddSolid("Box", Material::Named("Metal"), {3, 0.5f, -3}, {0.6f, 0.6f, 0.6f});
  Draw(Renderer::kSettleFrames + 2);
  for (int step = 0; step < 5; ++step) {  // both move every frame, the pillar over the still one's shadow
    // The pillar goes from x = -5 to 5 in steps of 2.5 while z grows from 0 to 2, so each move
    // uncovers ground its shadow lay on before. The cube turns in place, which changes its shadow
    // without moving its centre.
    pillar.GetTransform().SetPosition({-5 + 2.5f * float(step), 1.5f, float(step) * 0.5f});
    cube.GetTransform().SetEuler({0, 11.0f * float(step), 0});
    Draw();
  }
  const FrameImage walked = display->ReadBackBuffer();
  renderer->SetShadowMapSize(1024);  // a new map size draws both maps from nothing
  Draw();
  // Back to the size the walk was drawn with, or the shadow edges would differ for that reason
  // alone. Nothing in the scene has moved since the last step.
  renderer->SetShadowMapSize(2048);
  const FrameImage fresh = Draw();
  ASSERT_EQ(walked.width, fresh.width);
  int differing = 0;
  for (int y = 0; y < fresh.height; ++y)
    for (int x = 0; x < fresh.width; ++x) differing += Distance(ToInts(walked.At(x, y)), ToInts(fresh.At(x, y))) > 0;
  // No tolerance here: both pictures come from the same scene and the same map size, so one
  // differing pixel counts as a failure.
  EXPECT_EQ(differing, 0) << "pixels where the moved casters left shadows behind or lost them";
}

TEST_F(RenderPictureTest, TransparentSurfacesBlendBackToFront) {
  AddCamera({0, 0, -10}, {0, 0, 0}, {1, 1, 1, 1});
  AddSun({30, 20, 0}).shadows = false;
  // Made near first: drawing in creation order would put the far one on top.
  AddSolid("Box", std::make_shared<Material>(Color{0.1f, 0.9f, 0.1f, 0.5f}, Color{0, 0, 0, 1}, true), {0, 0, 0});
  AddSolid("Box", std::make_shared<Material>(Color{0.1f, 0.1f, 0.9f, 0.5f}, Color{0, 0, 0, 1}, true), {0, 0, 3},
           {3, 3, 1});
  AddSolid("Box", std::make_shared<Material>(Color{0.9f, 0.1f, 0.1f, 1.0f}), {-1.2f, 0, 8}, {1.5f, 1.5f, 1});

  const FrameImage image = Draw();
  const Rgb center = PixelOf(image, {0, 0, -0.5f});
  EXPECT_GT(center.g, center.b + 20) << "the near green lies over the far blue " << Show(center);
  EXPECT_GT(center.b, 90) << "and the blue shows through it " << Show(center);
  // The point lies on the front face of the blue box, past the green one's edge at 0.5. The line
  // of sight goes on to x = -1.68 at the red box's front, which spans -1.95 to -0.45, so red is
  // seen through blue alone.
  const Rgb overRed = PixelOf(image, {-1.2f, 0, 2.5f});
  EXPECT_GT(overRed.r, 90) << "the opaque red shows through the blue " << Show(overRed);
  EXPECT_GT(overRed.b, 90) << Show(overRed);
}

TEST_F(RenderPictureTest, AMirroredObjectShowsItsOutsideNotItsInside) {
  AddCamera({0, 0, -6}, {0, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
  AddSun({30, 20, 0}).shadows = false;
  // Visible only if the box's front face is missing, which makes red the sign of a wrongly culled
  // box.
  AddSolid("Sphere", Material::Named("RedHazard"), {0, 0, 0}, Vec3(1.5f));  // hidden inside the box
  // One negative scale reverses the winding of the triangles. Unless the renderer allows for that,
  // face culling drops the outside and shows the inside.
  MeshDrawer& box = AddSolid("Box", Material::Named("Stone"), {0, 0, 0}, {-2, 2, 2});
  Rgb front = PixelOf(Draw(), {0, 0, -1});
  EXPECT_LT(front.r - front.g, 30) << "the stone front face, not the red ball behind it " << Show(front);
  box.GetTransform().SetLocalScale({2, 2, 2});
  const Rgb unmirrored = PixelOf(Draw(), {0, 0, -1});
  EXPECT_LE(Distance(front, unmirrored), 6) << "a mirror image of a box is the same box";
}

TEST_F(RenderPictureTest, ASwappedMaterialShowsAtTheNextFrame) {
  AddCamera({0, 0, -4}, {0, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
  AddSun({30, 20, 0});
  MeshDrawer& ball = AddSolid("Sphere", Material::Named("PlayerBlue"), {0, 0, 0}, Vec3(2));
  Rgb before = PixelOf(Draw(), {0, 0, -1});
  EXPECT_GT(before.b, before.r + 60) << Show(before);
  // Replaces the drawer's pointer and leaves the blue material itself alone. The next Draw must
  // pick up the change without anything else being told.
  ball.material = Material::Named("WhiteFlash");
  Rgb after = PixelOf(Draw(), {0, 0, -1});
  EXPECT_GT(std::min({after.r, after.g, after.b}), 200) << "the damage flash " << Show(after);
}

TEST_F(RenderPictureTest, ParticlesShowWhereTheyBurstUntilTheirLifeIsOver) {
  AddCamera({0, 0, -6}, {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
  AddSun({30, 20, 0});
  SceneObject* go = world->CreateObject("Burst");
  auto* ps = go->AddComponent<ParticleBurst>();
  // Without speed and gravity the particles stay at the origin, and equal start and end values
  // keep size and colour constant, so the sampled pixel does not depend on chance or on the
  // particles' age.
  ps->startSpeed = 0;
  ps->gravity = 0;
  ps->burstCount = 5;
  ps->startSize = ps->endSize = 1.0f;
  ps->startColor = ps->endColor = {0.1f, 0.9f, 0.2f, 1};
  ps->lifetime = 0.3f;

  const Rgb burst = PixelOf(Draw(), {0, 0, 0});
  EXPECT_EQ(renderer->LastFrameStats().particles, 5);
  EXPECT_GT(burst.g, burst.r + 60) << Show(burst);
  // 30 more frames are 0.5 seconds, longer than the 0.3 second lifetime, so the background must be
  // back.
  const Rgb later = PixelOf(Draw(30), {0, 0, 0});
  EXPECT_EQ(renderer->LastFrameStats().particles, 0);
  EXPECT_LE(Distance(later, Bytes({0.1f, 0.1f, 0.1f, 1})), 6) << Show(later);
}

TEST_F(RenderPictureTest, OverlayDrawsLastWithTheDrawableSize) {
  AddCamera({0, 0, -4}, {0, 0, 0}, {0.2f, 0.3f, 0.4f, 1});
  AddSolid("Box", Material::Named("Stone"), {0, 0, 0}, Vec3(20));  // fills the view
  int calls = 0, seenWidth = 0, seenHeight = 0;
  // The callback refers to this test's locals, and its count keeps growing over all the frames
  // below.
  renderer->SetOverlay([&](int w, int h) {
    ++calls;
    seenWidth = w;
    seenHeight = h;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor test would confine later clears and draws to this small patch.
    glDisable(GL_SCISSOR_TEST);
  });
  const FrameImage image = Draw();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenWidth, display->DrawableWidth());
  EXPECT_EQ(seenHeight, display->DrawableHeight());
  EXPECT_LE(Distance(ToInts(image.At(2, 2)), {255, 0, 255}), 3);
  // Outside the 8 by 8 patch the box's picture must remain, which shows that the overlay's clear
  // stayed within its scissor.
  EXPECT_GT(Distance(ToInts(image.At(20, 20)), {255, 0, 255}), 100);

  world->Destroy(&Camera::Primary()->GetSceneObject());
  world->Frame(kFrame);
  const FrameImage noCamera = Draw();
  // One call from the first Draw, one from the bare Frame and one from the second Draw.
  EXPECT_EQ(calls, 3) << "with no camera the interface is still drawn";
  EXPECT_LE(Distance(ToInts(noCamera.At(2, 2)), {255, 0, 255}), 3);
}

TEST_F(RenderPictureTest, ScreenshotIsThePictureAsPng) {
  BuildShowroom(*world);
  // Steps the world without presenting, so the image read here and the screenshot saved below come
  // from the same back buffer.
  world->Frame(kFrame);
  const FrameImage image = display->ReadBackBuffer();
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "grel_screenshot_test.png").string();
  // A file left by an earlier run could otherwise pass for the one saved now.
  std::filesystem::remove(path);
  ASSERT_TRUE(display->SaveScreenshot(path));
  int w = 0, h = 0, channels = 0;
  // Asks for three channels, so the decoded bytes are laid out like image.rgb and can be compared
  // directly; channels receives the number the file itself has.
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, image.width);
  EXPECT_EQ(h, image.height);
  EXPECT_TRUE(std::equal(image.rgb.begin(), image.rgb.end(), png)) << "the same pixels, top row first";
  stbi_image_free(png);
  std::filesystem::remove(path);

  // Empties the captured log, so the message found below must come from this failed save.
  Log::ClearCapture();
  EXPECT_FALSE(display->SaveScreenshot("/nonexistent-folder/x.png"));
  EXPECT_TRUE(Log::Contains("cannot write", LogLevel::Error));
}

// A plain test without the fixture: checking an address needs no window or GL context, so it runs
// even where the picture tests are skipped.
TEST(DisplayTest, OnlyWebAddressesAreOpened) {
  Log::SetEcho(false);
  struct Case {
    const char* url;
    bool web;
  };
  const std::vector<Case> cases = {
      {"https://example.com/game?id=3", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Display::IsWebAddress(c.url), c.web) << c.url;

  Log::ClearCapture();
  // A refused address makes OpenUrl return false and log a warning that names the rule, so a
  // caller can tell it from success.
  EXPECT_FALSE(Display::OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(Log::Contains("only http and https addresses are opened", LogLevel::Warning));
}

}  // namespace
}  // namespace grel
