#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiImage.h"
#include "shell/ScreenFader.h"
#include "shell/ShellTypes.h"
#include "shell/SplashScreen.h"

namespace grel {
namespace {

// A world of three scenes whose loads are counted, with a fader over an image of its own.
// Frames of 0.1875 s make a fade of the default 1.5 s exactly eight frames long.
class ScreenFaderTest : public ::testing::Test {
 protected:
  static constexpr double kEighth = 0.1875;

  void SetUp() override {
    RegisterShellTypes();
    Log::SetEcho(false);
    Log::ClearCapture();
    world.SetBuildScenes({"Splash", "Next", "Other"});
    world.SetSceneSource([this](World& w, const std::string& name) {
      ++loads[name];
      w.CreateObject(name + " marker");
      return true;
    });
    StartSplashScene();
  }
  void TearDown() override { Log::SetEcho(true); }

  // The splash scene afresh: a black image and its fader, nothing loaded yet.
  void StartSplashScene() {
    ASSERT_TRUE(world.LoadSceneNow("Splash"));
    loads.clear();
    image = world.CreateObject("FadeImage")->AddComponent<UiImage>();
    image->color = {0, 0, 0, 1};
    fader = world.CreateObject("ScreenFader")->AddComponent<ScreenFader>();
    fader->FadeImage = Ref<UiImage>(image);
  }

  void Run(int frames, double dt = kEighth) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  int TotalLoads() const {
    int n = 0;
    for (const auto& [name, count] : loads) n += count;
    return n;
  }

  World world;
  std::map<std::string, int> loads;
  UiImage* image = nullptr;
  ScreenFader* fader = nullptr;
};

void ExpectColor(const Color& c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.r, r, 1e-5f);
  EXPECT_NEAR(c.g, g, 1e-5f);
  EXPECT_NEAR(c.b, b, 1e-5f);
  EXPECT_NEAR(c.a, a, 1e-5f);
}

TEST_F(ScreenFaderTest, TheOpeningFadeRunsFromTheImagesColourToClearAndHidesItOnTheFrameTReachesOne) {
  image->color = {1, 0.5f, 0, 1};
  // t is 0, 1/8, ... 7/8 for the colours shown; the frame where t reaches 1 ends the fade with
  // the 7/8 colour still on.
  Run(1);
  ExpectColor(image->color, 1, 0.5f, 0, 1);
  for (int frame = 1; frame <= 7; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Run(1);
    const float t = 0.125f * float(frame);
    ExpectColor(image->color, 1 - t, 0.5f * (1 - t), 0, 1 - t);
    EXPECT_TRUE(image->GetSceneObject().ActiveFlag());
    EXPECT_FALSE(fader->sceneStarted);
  }
  Run(1);
  ExpectColor(image->color, 0.125f, 0.0625f, 0, 0.125f);
  EXPECT_FALSE(image->GetSceneObject().ActiveFlag()) << "hidden once the fade is over";
  EXPECT_TRUE(fader->sceneStarted);
  EXPECT_EQ(TotalLoads(), 0) << "the opening fade loads nothing";
}

TEST_F(ScreenFaderTest, EndSceneShowsTheImageFadesToBlackAndLoadsTheSceneWhenTheFadeEnds) {
  Run(10);  // the opening fade is over
  ASSERT_TRUE(fader->sceneStarted);
  const Color left = image->color;
  ASSERT_NEAR(left.a, 0.125f, 1e-6f) << "the opening fade leaves its last colour, short of clear";
  fader->EndScene("Next");
  EXPECT_TRUE(image->GetSceneObject().ActiveFlag()) << "shown at once";
  EXPECT_EQ(fader->LoadLevelName(), "Next");
  Run(3);
  const float t = 3.0f / 8.0f;
  ExpectColor(image->color, 0, 0, 0, left.a + (1 - left.a) * t);
  EXPECT_EQ(TotalLoads(), 0);
  Run(4);  // 7/8 of the fade: still short
  EXPECT_EQ(TotalLoads(), 0) << "no load before the fade has run its 1.5 s";
  Run(1);
  EXPECT_EQ(loads["Next"], 1) << "loaded at the end of the frame t reached 1";
  EXPECT_EQ(world.ActiveSceneName(), "Next");
}

TEST_F(ScreenFaderTest, EndSceneCalledTwiceLoadsTheSceneOnlyOnce) {
  struct Case {
    const char* name;
    int framesBetween;
  };
  for (const Case& c : {Case{"in the same frame", 0}, Case{"half a fade apart", 7}}) {
    SCOPED_TRACE(c.name);
    StartSplashScene();
    Run(10);
    ASSERT_TRUE(fader->sceneStarted);
    fader->EndScene("Next");
    Run(c.framesBetween);
    fader->EndScene("Next");
    Run(40);
    EXPECT_EQ(loads["Next"], 1);
    EXPECT_EQ(TotalLoads(), 1);
  }
}

TEST_F(ScreenFaderTest, TwoEndScenesLoadTheSceneNamedLastWhenTheFirstFadeEnds) {
  Run(10);
  fader->EndScene("Next");
  Run(4);
  fader->EndScene("Other");
  Run(4);  // the first fade ends, four frames before the second one would
  EXPECT_EQ(loads["Other"], 1);
  EXPECT_EQ(TotalLoads(), 1);
}

TEST_F(ScreenFaderTest, NothingFadesWhileTheGameIsPaused) {
  world.SetTimeScale(0);
  Run(30);
  ExpectColor(image->color, 0, 0, 0, 1);
  EXPECT_FALSE(fader->sceneStarted);
  world.SetTimeScale(1);
  Run(9);
  EXPECT_TRUE(fader->sceneStarted);
}

TEST_F(ScreenFaderTest, AFaderWithoutAnImageStillTimesItsFadesAndLoads) {
  fader->FadeImage.Reset();
  Run(9);
  EXPECT_TRUE(fader->sceneStarted);
  fader->EndScene("Next");
  Run(8);
  EXPECT_EQ(loads["Next"], 1);
}

// ---- the splash ----

class SplashScreenTest : public ScreenFaderTest {
 protected:
  void SetUp() override {
    ScreenFaderTest::SetUp();
    splash = world.CreateObject("Splash")->AddComponent<SplashScreen>();
    splash->screenFader = Ref<ScreenFader>(fader);
    splash->levelToLoad = "Next";
  }
  SplashScreen* splash = nullptr;
};

TEST_F(SplashScreenTest, WithTheDefaultsTheSplashFadesInStandsAndFadesOutIntoItsSceneAtThreeAndAHalfSeconds) {
  // 0.0625 s frames, counted from the splash's first frame: the opening fade ends at 1.5 s, the
  // closing one starts at 2 s and ends at 3.5 s.
  Run(1, 0.0625);
  Run(31, 0.0625);  // 1.9375 s
  EXPECT_TRUE(fader->sceneStarted);
  EXPECT_FALSE(image->GetSceneObject().ActiveFlag()) << "the splash stands clear";
  Run(1, 0.0625);  // 2 s
  EXPECT_TRUE(image->GetSceneObject().ActiveFlag()) << "the closing fade has begun";
  EXPECT_EQ(fader->LoadLevelName(), "Next");
  Run(23, 0.0625);  // 3.4375 s
  EXPECT_EQ(TotalLoads(), 0);
  Run(1, 0.0625);  // 3.5 s
  EXPECT_EQ(loads["Next"], 1);
}

TEST_F(SplashScreenTest, ASplashShorterThanTheFadeStillLoadsItsSceneAfterTheOpeningFadeEnds) {
  splash->splashScreenTime = 0.5625f;  // three frames
  Run(4);  // the closing fade runs beside the opening one
  EXPECT_FALSE(fader->sceneStarted);
  Run(5);  // the opening fade has ended and hidden the image
  EXPECT_TRUE(fader->sceneStarted);
  EXPECT_FALSE(image->GetSceneObject().ActiveFlag());
  EXPECT_EQ(TotalLoads(), 0);
  Run(3);  // the closing fade, begun on the third frame, is over
  EXPECT_EQ(loads["Next"], 1);
}

TEST_F(SplashScreenTest, TheSplashTimeIsCountedInScaledTime) {
  world.SetTimeScale(0);
  Run(100);
  EXPECT_TRUE(splash->IsScheduled("SplashScreenDone")) << "still waiting";
  EXPECT_TRUE(image->GetSceneObject().ActiveFlag());
  EXPECT_EQ(TotalLoads(), 0);
  world.SetTimeScale(1);
  Run(20);
  EXPECT_EQ(loads["Next"], 1);
}

TEST_F(SplashScreenTest, ASplashWithoutAFaderGoesOnWithoutTheFadeAndSaysSo) {
  splash->screenFader.Reset();
  Run(12);
  EXPECT_EQ(loads["Next"], 1);
  EXPECT_TRUE(Log::Contains("has no screenFader", LogLevel::Warning));
}

}  // namespace
}  // namespace grel
