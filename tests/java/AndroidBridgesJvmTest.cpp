// The ad, analytics and share bridges on the Java back end, against our stand-in host activity.
#include <gtest/gtest.h>

#include <functional>

#include "TestJvm.h"
#include "android/AdSDKManager.h"
#include "android/AndroidBridge.h"
#include "android/AndroidSettings.h"
#include "android/AndroidTypes.h"
#include "android/JniAndroidBridge.h"
#include "android/ShareBridge.h"
#include "android/TdSDKManager.h"
#include "android/showAds.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/data/FieldCodec.h"
#include "platform/java/HostMessageDelivery.h"
#include "platform/java/Java.h"

#if GREL_HAVE_JNI
#include "platform/java/JavaVmLink.h"
#endif

namespace grel::test {
namespace {

using Calls = std::vector<std::string>;

// Notes when ad events reach it, and whether its frame hook had run yet in that frame.
class EventProbe : public Behaviour {
 public:
  // Remembers the frame in which this hook last ran, which vemmessage compares with the current
  // one.
  void OnFrame() override { lastFrameHook = Time::FrameCount(); }
  void vemmessage(std::string str) {
    received.push_back(str);
    receivedInFrame = Time::FrameCount();
    // True when the message came first in its frame. If it arrives in frame 31 while lastFrameHook
    // is still 30, the hook has yet to run; had it run already, both would be 31.
    beforeFrameHooks = lastFrameHook != Time::FrameCount();
  }
  std::vector<std::string> received;
  std::uint64_t lastFrameHook = 0, receivedInFrame = 0;
  bool beforeFrameHooks = false;
};

// At the end of each frame, waits for the stand-ins' answers and notes what is still queued.
class ReplyWaiter : public Behaviour {
 public:
  void OnLateFrame() override {
    // The answers come from Java threads, so without this wait the count below would depend on
    // timing. An answer counted here was queued during the frame but not delivered in it.
    TestJvm::JoinReplies();
    pendingAtFrameEnd = HostMessages::Pending();
  }
  std::size_t pendingAtFrameEnd = 0;
};

// Adds to the VM set-up a World that delivers host messages, and ad settings with fixed
// identifiers that the expected call texts repeat.
class AndroidBridgesJvmTest : public JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function alone, so without this check the
    // rest would go on with no Java VM.
    if (IsSkipped()) return;
    RegisterAndroidTypes();
    TypeRegistry::Register<EventProbe>("EventProbe").Method("vemmessage", &EventProbe::vemmessage);
    TypeRegistry::Register<ReplyWaiter>("ReplyWaiter");
    AndroidSettings::ResetForTest();
    AndroidSettings::adAppId = "5e1f0a2b3c4d6e";
    AndroidSettings::adAppKey = "7cf5704ba9391af88a7239590df6d18f";
    AndroidSettings::interstitialPlacementId = "5e1f0a2b3c4d71";
    AndroidSettings::fullScreenPlacementId = "5e1f0a2b3c4d72";
    AndroidSettings::bannerPlacementId = "5e1f0a2b3c4d70";
    showAds::showads.Reset();
    AndroidBridge::ChooseAtStartUp();
    // Comes after the bridge is chosen, because that writes a log line and some tests expect the
    // captured log to be empty.
    Log::ClearCapture();
    world.AddSystem(&delivery);
  }
  void TearDown() override {
    AndroidSettings::ResetForTest();
    JvmTest::TearDown();
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 400 seconds give 24000 frames.
    for (int frames = int(seconds * 60 + 0.5); frames > 0; --frames) world.Frame(1.0 / 60);
  }

  // Declared before world, which is handed its address, so that it is destroyed after world.
  HostMessageDelivery delivery;
  World world;
};

TEST_F(AndroidBridgesJvmTest, WithAJavaVmTheBridgesGoToTheHostActivity) {
  // SetUp has already chosen a bridge but then cleared the log, so the choice is made again to get
  // its line.
  AndroidBridge::ChooseAtStartUp();
  EXPECT_TRUE(Log::Contains("through the Java VM"));
  EXPECT_NE(dynamic_cast<JniAndroidBridge*>(&AndroidBridge::Current()), nullptr);
}

TEST_F(AndroidBridgesJvmTest, EveryAdOperationCallsTheActivityMethodOfItsNameWithItsArguments) {
  struct Case {
    std::function<void(AdSDKManager&)> call;
    const char* expected;
  };
  const Case cases[] = {
      {[](AdSDKManager& m) { m.initToutiao({"a", "b", "chaping:c:b", "quanping:d"}); },
       "initToutiao(a, b, chaping:c:b, quanping:d)"},
      {[](AdSDKManager& m) { m.showBannerAd("Ads", "vemmessage", "5e1f0a2b3c4d70"); },
       "showBannerAd(Ads, vemmessage, 5e1f0a2b3c4d70)"},
      {[](AdSDKManager& m) { m.showInterstitialAd("Ads", "vemmessage"); }, "showInterstitialAd(Ads, vemmessage)"},
      {[](AdSDKManager& m) { m.showInterstitialRAd("Ads", "vemmessage"); }, "showInterstitialRAd(Ads, vemmessage)"},
      {[](AdSDKManager& m) { m.showRewardVideoAd("Ads", "vemmessage"); }, "showRewardVideoAd(Ads, vemmessage)"},
      {[](AdSDKManager& m) { m.showInterstitialAdb("GameManager", "vemmessage"); },
       "showInterstitialAdb(GameManager, vemmessage)"},
      {[](AdSDKManager& m) { m.showInterstitialRAdb("Ads", "vemmessage"); }, "showInterstitialRAdb(Ads, vemmessage)"},
      {[](AdSDKManager& m) { m.showRewardVideoAdb("Ads", "vemmessage"); }, "showRewardVideoAdb(Ads, vemmessage)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    c.call(AdSDKManager::Instance());
    // TakeCalls also empties the record, so each case is compared with its own call alone, and a
    // second call to the activity would fail it.
    EXPECT_EQ(TestJvm::TakeCalls(), Calls{c.expected});
  }
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(AndroidBridgesJvmTest, TdinitCallsTheActivityWithTheIdentifierAndChannelEachTime) {
  TdSDKManager::Instance().tdinit("3A9F0C6E21B84D7F95E0A3C1B6D2E48F", "Talking data");
  TdSDKManager::Instance().tdinit("3A9F0C6E21B84D7F95E0A3C1B6D2E48F", "Talking data");
  // Two equal calls must give two entries: the bridge does not swallow a repeated initialisation.
  EXPECT_EQ(TestJvm::TakeCalls(), (Calls{"tdinit(3A9F0C6E21B84D7F95E0A3C1B6D2E48F, Talking data)",
                                         "tdinit(3A9F0C6E21B84D7F95E0A3C1B6D2E48F, Talking data)"}));
}

Calls ShareCalls(int intent, const std::string& subject, const std::string& text) {
  const std::string name = "Intent#" + std::to_string(intent);
  return {"new Intent(" + name + ")",
          name + ".setAction(android.intent.action.SEND)",
          name + ".setType(text/plain)",
          name + ".putExtra(android.intent.extra.SUBJECT, " + subject + ")",
          name + ".putExtra(android.intent.extra.TEXT, " + text + ")",
          "Intent.createChooser(" + name + ", Share Via)",
          "startActivity(chooser \"Share Via\" of " + name + "{action=android.intent.action.SEND, type=text/plain, " +
              "extras={android.intent.extra.SUBJECT=" + subject + ", android.intent.extra.TEXT=" + text + "}})"};
}

TEST_F(AndroidBridgesJvmTest, ShareStartsTheChooserOfASendIntentWithTheSubjectAndText) {
  ShareBridge::Share("Install this amazing Game", "https://grelarcade.example/install");
  EXPECT_EQ(TestJvm::TakeCalls(), ShareCalls(1, "Install this amazing Game", "https://grelarcade.example/install"));
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(AndroidBridgesJvmTest, SharingTwiceOpensTheChooserTwiceAndAnEmptyLinkStillOpensIt) {
  ShareBridge::Share("Install this amazing Game", "");
  ShareBridge::Share("Install this amazing Game", "https://grelarcade.example/install");
  Calls expected = ShareCalls(1, "Install this amazing Game", "");
  // The chooser of the first share took the id 2.
  for (const std::string& line : ShareCalls(3, "Install this amazing Game", "https://grelarcade.example/install"))
    expected.push_back(line);
  EXPECT_EQ(TestJvm::TakeCalls(), expected);
}

// Makes one step of the share throw at a time and checks that the calls stop there. The failure is
// aimed at the next call of that name, so for putExtra it hits the subject, the fourth call, and
// the text is not reached.
TEST_F(AndroidBridgesJvmTest, AJavaExceptionEndsTheShareAtThatStep) {
  const Calls all = ShareCalls(1, "s", "t");
  struct Case {
    const char* failing;
    std::size_t callsMade;  // including the one that threw
  };
  const Case cases[] = {
      {"new Intent", 1}, {"Intent#1.setAction", 2}, {"Intent#1.setType", 3}, {"Intent#1.putExtra", 4},
      {"Intent.createChooser", 6}, {"startActivity", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // Starts the numbering again, so the intent is Intent#1 in every case. Otherwise the names to
    // fail and the expected texts would stop matching after the first case.
    TestJvm::ResetStandIns();
    Log::ClearCapture();
    TestJvm::FailNext(c.failing);
    ShareBridge::Share("s", "t");
    // The expected calls are the first callsMade entries of a full share. For createChooser that
    // is six: the call that threw is recorded, startActivity is not.
    EXPECT_EQ(TestJvm::TakeCalls(), Calls(all.begin(), all.begin() + long(c.callsMade)));
    EXPECT_TRUE(Log::Contains("IllegalStateException: stand-in " + std::string(c.failing), LogLevel::Error));
#if GREL_HAVE_JNI
    // An exception left pending would make most later JNI calls on this thread invalid, so logging
    // it is not enough.
    EXPECT_FALSE(JavaVmLink::Env()->ExceptionCheck());
#endif
  }
}

TEST_F(AndroidBridgesJvmTest, WithNoCurrentActivityNothingIsCalledAndTheErrorIsLogged) {
  TestJvm::RemoveActivity();
  AdSDKManager::Instance().showBannerAd("Ads", "vemmessage", "x");
  ShareBridge::Share("s", "t");
  Calls calls = TestJvm::TakeCalls();
  // Guards the back() below, which must not be called on an empty vector.
  ASSERT_FALSE(calls.empty());
  // The share builds its intent before it asks for the activity, then stops.
  EXPECT_EQ(calls.back(), "Intent#1.putExtra(android.intent.extra.TEXT, t)");
  EXPECT_TRUE(Log::Contains("no current activity", LogLevel::Error));
}

TEST_F(AndroidBridgesJvmTest, TheStringArrayConversionMakesAJavaStringArray) {
  // The empty string must stay an element of its own, and the last value ends in a character of
  // three UTF-8 bytes that becomes a single Java char.
  const std::vector<std::string> values = {"5e1f0a2b3c4d6e", "", "quanping:\xE4\xB8\xAD"};
  JavaRef array = AdSDKManager::ToJavaStringArray(values);
  ASSERT_TRUE(array);
#if GREL_HAVE_JNI
  JNIEnv* env = JavaVmLink::Env();
  auto strings = static_cast<jobjectArray>(array.Get());
  // JNI names an array class by its descriptor, with the leading bracket and the closing
  // semicolon, unlike the plain slashed name of an ordinary class.
  JavaRef stringArrayClass = Java::FindClass("[Ljava/lang/String;");
  EXPECT_TRUE(env->IsInstanceOf(strings, static_cast<jclass>(stringArrayClass.Get())));
  ASSERT_EQ(env->GetArrayLength(strings), jsize(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    JavaRef element(env->GetObjectArrayElement(strings, jsize(i)));
    EXPECT_EQ(Java::StringValue(element), values[i]) << i;
  }
  // No values must give a Java array of length 0, not a null reference.
  JavaRef empty = AdSDKManager::ToJavaStringArray({});
  ASSERT_TRUE(empty);
  EXPECT_EQ(env->GetArrayLength(static_cast<jobjectArray>(empty.Get())), 0);
#endif
}

TEST_F(AndroidBridgesJvmTest, ShowAdsInitialisesOnceThenAsksOnItsPeriods) {
  world.CreateObject("Ads")->AddComponent<showAds>();
  Run(400);
  Calls calls = TestJvm::TakeCalls();
  ASSERT_FALSE(calls.empty());
  // Initialisation has to come before the first ad request. Its last two arguments are built from
  // the placement settings, with a prefix and, for the first, a suffix.
  EXPECT_EQ(calls.front(), "initToutiao(5e1f0a2b3c4d6e, 7cf5704ba9391af88a7239590df6d18f, chaping:5e1f0a2b3c4d71:b, "
                           "quanping:5e1f0a2b3c4d72)");
  int banners = 0, videos = 0, inits = 0;
  for (const std::string& c : calls) {
    // Each comparison adds 1 when it matches and 0 when it does not.
    banners += c == "showBannerAd(Ads, vemmessage, 5e1f0a2b3c4d70)";
    videos += c == "showInterstitialRAd(Ads, vemmessage)";
    inits += c.starts_with("initToutiao(");
  }
  // Each period is its setting plus the frame that crosses it: 40 s + 1/60 and 180 s + 1/60.
  EXPECT_EQ(inits, 1);
  // A banner comes every 2401 frames, so the ninth falls in frame 21609 and the tenth would need
  // frame 24010, past the 24000 that were run. Videos come every 10801 frames: the second falls in
  // frame 21602, the third would need 32403.
  EXPECT_EQ(banners, 9);
  EXPECT_EQ(videos, 2);
  // The three kinds add up to the whole record, so no other activity method was called.
  EXPECT_EQ(std::size_t(banners + videos + inits), calls.size());
}

TEST_F(AndroidBridgesJvmTest, AnAnswerFromAJavaThreadReachesTheNamedObjectBetweenFrames) {
  SceneObject* ads = world.CreateObject("Ads");
  auto* timer = ads->AddComponent<showAds>();
  // Shortens the wait so that the request falls well inside the 60 frames tried below.
  timer->timeToShowAds1 = 0.5f;
  auto* probe = ads->AddComponent<EventProbe>();
  auto* waiter = world.CreateObject("Waiter")->AddComponent<ReplyWaiter>();
  TestJvm::ReplyWith("code 20001 then 30001");
  std::uint64_t requestFrame = 0;
  // Stops at the first frame that ends with an answer in the queue. That is the frame of the
  // request, because the waiter holds each frame open until the answers are in.
  for (int i = 0; i < 60 && !requestFrame; ++i) {
    world.Frame(1.0 / 60);
    if (waiter->pendingAtFrameEnd > 0) requestFrame = world.FrameCount();
  }
  ASSERT_NE(requestFrame, 0u) << "no answer came back";
  EXPECT_TRUE(probe->received.empty()) << "delivered within the frame that asked";
  world.Frame(1.0 / 60);
  EXPECT_EQ(probe->received, Calls{"code 20001 then 30001"});
  // Delivery belongs to the start of the next frame, ahead of the frame hooks, so game code sees
  // the answer before it acts in that frame.
  EXPECT_EQ(probe->receivedInFrame, requestFrame + 1);
  EXPECT_TRUE(probe->beforeFrameHooks);
  // showAds got it too: one line, for the first code in table order.
  int lines = 0;
  // The text holds two codes, so a handler that logged a line for each match would give 2 here.
  for (const LogEntry& e : Log::Captured()) lines += e.text.find("code 20001 then 30001") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Log::Contains("interstitial loaded:code 20001 then 30001", LogLevel::Error));
}

TEST_F(AndroidBridgesJvmTest, AnAnswerForAnObjectThatIsGoneIsLoggedAndDropped) {
  SceneObject* game = world.CreateObject("GameManager");
  // The Ref becomes empty once the component is destroyed, which lets the test confirm the object
  // is gone before the late answer is sent.
  Ref<EventProbe> gone(game->AddComponent<EventProbe>());
  AdSDKManager::Instance().showInterstitialAdb("GameManager", "vemmessage");
  world.Destroy(game);
  world.Frame(1.0 / 60);
  ASSERT_FALSE(gone);
  TestJvm::DeliverFromJava("GameManager", "vemmessage", "20005");
  world.Frame(1.0 / 60);
  EXPECT_TRUE(Log::Contains("\"20005\" for vemmessage of \"GameManager\" dropped", LogLevel::Warning));
  EXPECT_EQ(HostMessages::Pending(), 0u);

  // A scene object of that name in the next scene does get it.
  auto* next = world.CreateObject("GameManager")->AddComponent<EventProbe>();
  TestJvm::DeliverFromJava("GameManager", "vemmessage", "20005");
  // Queued behind a good message for the same object: the unknown method costs a warning but must
  // not disturb the delivery before it.
  TestJvm::DeliverFromJava("GameManager", "noSuchMethod", "20005");
  world.Frame(1.0 / 60);
  EXPECT_EQ(next->received, Calls{"20005"});
  EXPECT_TRUE(Log::Contains("for noSuchMethod of \"GameManager\" dropped", LogLevel::Warning));
}

TEST_F(AndroidBridgesJvmTest, NoLocalReferenceIsLeftBehindOverTenThousandBridgeCalls) {
  for (int i = 0; i < 10000; ++i) {
    AdSDKManager::Instance().showBannerAd("Ads", "vemmessage", "5e1f0a2b3c4d70");
    TdSDKManager::Instance().tdinit("id", "channel");
    ShareBridge::Share("subject", "text");
    if (i % 500 == 0) TestJvm::TakeCalls();
  }
  TestJvm::TakeCalls();
  // The VM runs with its JNI checks on and reports piled-up local references in its output. Any
  // line at all fails the test here, which is stricter than the search for warnings in TearDown.
  for (const std::string& line : TestJvm::TakeVmOutput()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace grel::test
