/*
 * Runs the ad timer component frame by frame against a bridge that records its calls, and checks
 * which calls come and when. The timer's instance, the settings and the log capture are static, so
 * the fixture puts them back before a test adds its objects. Run ties the calls recorded during a
 * frame to the world's scaled time after it, and the tests on periods and pauses compare those
 * times.
 */
#include <gtest/gtest.h>

#include "android/AndroidSettings.h"
#include "android/AndroidTypes.h"
#include "android/showAds.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "support/RecordingAndroidBridge.h"

namespace grel {
namespace {

// The recording bridge's text for each request, compared as a whole: a change in an argument
// leaves Run's lists empty. The banner's last argument is the bannerPlacementId given in SetUp, so
// the two have to change together.
constexpr const char* kBanner = "showBannerAd(Ads, vemmessage, 5e1f0a2b3c4d70)";
constexpr const char* kVideo = "showInterstitialRAd(Ads, vemmessage)";

class ShowAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAndroidTypes();
    Log::SetEcho(false);
    Log::ClearCapture();
    showAds::showads.Reset();
    AndroidSettings::ResetForTest();
    AndroidSettings::adAppId = "5e1f0a2b3c4d6e";
    AndroidSettings::adAppKey = "7cf5704ba9391af88a7239590df6d18f";
    AndroidSettings::interstitialPlacementId = "5e1f0a2b3c4d71";
    AndroidSettings::fullScreenPlacementId = "5e1f0a2b3c4d72";
    AndroidSettings::bannerPlacementId = "5e1f0a2b3c4d70";
  }
  void TearDown() override {
    AndroidSettings::ResetForTest();
    Log::SetEcho(true);
  }

  showAds* AddAds() { return world.CreateObject("Ads")->AddComponent<showAds>(); }

  // Runs frames of `dt` for `seconds` of unscaled time; the scaled time of each call.
  struct Timed {
    std::vector<double> banners, videos;
  };
  Timed Run(double seconds, double dt) {
    Timed out;
    // The small allowance keeps rounding in the summed steps from adding a frame: 300 steps of 0.1
    // may add up to a hair under 30.
    for (double t = 0; t < seconds - 1e-9; t += dt) {
      const std::size_t before = ads.calls().size();
      world.Frame(dt);
      for (std::size_t i = before; i < ads.calls().size(); ++i) {
        if (ads.calls()[i] == kBanner) out.banners.push_back(world.Now());
        if (ads.calls()[i] == kVideo) out.videos.push_back(world.Now());
      }
    }
    return out;
  }

  // Declared before the world and so destroyed after it: the bridge is still there while the world
  // takes its objects down.
  test::ScopedRecordingAndroidBridge ads;
  World world;
};

TEST_F(ShowAdsTest, TheAdPluginIsInitialisedBeforeTheFirstFrameWithTheFourSettings) {
  AddAds();
  world.Frame(1.0 / 60);
  EXPECT_EQ(ads.calls(), std::vector<std::string>{"initToutiao(5e1f0a2b3c4d6e, 7cf5704ba9391af88a7239590df6d18f, "
                                                  "chaping:5e1f0a2b3c4d71:b, quanping:5e1f0a2b3c4d72)"});
}

TEST_F(ShowAdsTest, TheFirstBannerComesJustOverFortySecondsAndTheFirstVideoJustOverThreeMinutes) {
  AddAds();
  Timed t = Run(200, 1.0 / 60);
  ASSERT_FALSE(t.banners.empty());
  ASSERT_FALSE(t.videos.empty());
  EXPECT_GT(t.banners[0], 40.0);
  EXPECT_LE(t.banners[0], 40.0 + 1.0 / 60 + 1e-4);
  EXPECT_GT(t.videos[0], 180.0);
  EXPECT_LE(t.videos[0], 180.0 + 1.0 / 60 + 1e-4);
  EXPECT_TRUE(Log::Contains("………………………横幅广告自动刷新……………………………0", LogLevel::Error));
  EXPECT_TRUE(Log::Contains("………………………全屏视频广告调用……………………………0", LogLevel::Error));
}

// A timer is set back to 0, not by its period: every period is its setting plus at most a frame
// (the slack covers frame times summed in single precision).
TEST_F(ShowAdsTest, EachPeriodIsItsSettingPlusAtMostOneFrame) {
  // With 7 s frames the banner timer first exceeds 40 at 6 * 7 = 42 and the video timer first
  // exceeds 180 at 26 * 7 = 182. Both lie within a frame of their settings, and 800 s still hold
  // enough of each for the counts below.
  for (double dt : {1.0 / 60, 1.0 / 30, 0.1, 0.75, 7.0}) {
    SCOPED_TRACE(dt);
    showAds::showads.Reset();
    for (SceneObject* o : world.RootObjects()) world.Destroy(o);
    // A frame of no length carries out the destroys without moving the clock. The calls recorded
    // so far are then dropped, so each frame length starts with a new timer.
    world.Frame(0);
    ads.calls().clear();
    AddAds();
    Timed t = Run(800, dt);
    ASSERT_GE(t.banners.size(), 10u);
    ASSERT_GE(t.videos.size(), 3u);
    for (std::size_t i = 1; i < t.banners.size(); ++i) {
      EXPECT_GT(t.banners[i] - t.banners[i - 1], 40.0 - 1e-3);
      EXPECT_LE(t.banners[i] - t.banners[i - 1], 40.0 + dt + 1e-3);
    }
    for (std::size_t i = 1; i < t.videos.size(); ++i) {
      EXPECT_GT(t.videos[i] - t.videos[i - 1], 180.0 - 1e-3);
      EXPECT_LE(t.videos[i] - t.videos[i - 1], 180.0 + dt + 1e-3);
    }
  }
}

// The banner timer reaches 100 in each frame and asks once, not twice for 100 / 40. The video
// timer stands at 100, then at 200, which is over 180, then at 100 again after being set to 0.
TEST_F(ShowAdsTest, AFrameLongerThanAPeriodAsksOnceAndCarriesNothingOver) {
  AddAds();
  std::vector<std::vector<std::string>> perFrame;
  for (int i = 0; i < 3; ++i) {
    ads.calls().clear();
    world.Frame(100);
    perFrame.push_back(ads.calls());
  }
  EXPECT_EQ(perFrame[0].size(), 2u);  // the initialisation and one banner
  EXPECT_EQ(perFrame[1], (std::vector<std::string>{kBanner, kVideo}));
  EXPECT_EQ(perFrame[2], std::vector<std::string>{kBanner});
}

// Thirty seconds before the pause and 10.1 after it make 40.1, the first step of 0.1 past 40; the
// 300 paused seconds add nothing.
TEST_F(ShowAdsTest, APauseStopsBothTimersAndTheyGoOnWhereTheyStopped) {
  AddAds();
  Timed before = Run(30, 0.1);
  world.SetTimeScale(0);
  Timed paused = Run(300, 0.1);
  world.SetTimeScale(1);
  Timed after = Run(11, 0.1);
  EXPECT_TRUE(before.banners.empty());
  EXPECT_TRUE(paused.banners.empty());
  EXPECT_TRUE(paused.videos.empty());
  ASSERT_EQ(after.banners.size(), 1u);
  EXPECT_NEAR(after.banners[0], 40.1, 0.01);
}

TEST_F(ShowAdsTest, TheFirstShowAdsLivesOnAcrossSceneLoadsAndInitialisesOnce) {
  world.SetSceneSource([](World& w, const std::string&) {
    w.CreateObject("Ads")->AddComponent<showAds>();
    return true;
  });
  ASSERT_TRUE(world.LoadSceneNow("Menu"));
  showAds* first = showAds::showads.Get();
  ASSERT_NE(first, nullptr);
  Timed menu = Run(30, 0.1);
  world.LoadScene("Game");
  Timed game = Run(11, 0.1);
  world.LoadScene("Menu");
  world.Frame(0.1);  // loads the scene, whose copy asks to be destroyed
  world.Frame(0.1);  // and is
  EXPECT_EQ(showAds::showads.Get(), first);
  EXPECT_EQ(world.FindComponents<showAds>().size(), 1u);
  int inits = 0;
  for (const std::string& c : ads.calls()) inits += c.starts_with("initToutiao(");
  EXPECT_EQ(inits, 1);
  // The timer ran on through the load: the banner came 40 s after the start, not after the load.
  EXPECT_TRUE(menu.banners.empty());
  ASSERT_EQ(game.banners.size(), 1u);
  EXPECT_NEAR(game.banners[0], 40.1, 0.15);
}

TEST_F(ShowAdsTest, ADuplicateInTheSameSceneDestroysItselfWithoutAskingForAnything) {
  AddAds();
  AddAds();
  Timed t = Run(100, 0.1);
  EXPECT_EQ(world.FindComponents<showAds>().size(), 1u);
  int inits = 0;
  for (const std::string& c : ads.calls()) inits += c.starts_with("initToutiao(");
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(t.banners.size(), 2u);
}

TEST_F(ShowAdsTest, ADesignerSetsThePeriodsInTheSceneFile) {
  ASSERT_TRUE(SceneFile::BuildScene(world, R"(objects:
  - name: Ads
    components:
      - type: showAds
        timeToShowAds1: 5
        timeToShowAds2: 12
)",
                                    "test scene"));
  // The comparison is strict: at 5.0 and 12.0 nothing is asked, half a second later it is. The
  // banner timer starts again from 0 at 5.5, which puts the next at 11.0. Steps of 0.5 are exact
  // in binary, so the times can be compared for equality.
  Timed t = Run(13, 0.5);
  EXPECT_EQ(t.banners, (std::vector<double>{5.5, 11.0}));
  EXPECT_EQ(t.videos, std::vector<double>{12.5});
}

TEST_F(ShowAdsTest, AdEventsAreLoggedAndChangeNothing) {
  showAds* timer = AddAds();
  // The first frame gets the initialisation call out of the way, so a call found afterwards can
  // only come from the two messages.
  world.Frame(0.1);
  ads.calls().clear();
  Log::ClearCapture();
  timer->vemmessage("30007");
  timer->vemmessage("nothing");
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].text.find("reward earned"), std::string::npos);
  EXPECT_TRUE(ads.calls().empty());
  EXPECT_EQ(world.TimeScale(), 1.0f);
}

}  // namespace
}  // namespace grel
