/*
 * Tests the bridge used when there is no Java VM: ad and analytics calls become log lines, and
 * sharing copies to the clipboard and puts up a notice. The fixture chooses the bridge anew for
 * each test and keeps a world in which the notice can appear. The calls go through the same
 * managers and ShareBridge that the game uses, and the results are read from the log, the
 * clipboard and the world.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "android/AdSDKManager.h"
#include "android/AndroidBridge.h"
#include "android/AndroidSettings.h"
#include "android/DesktopAndroidBridge.h"
#include "android/ShareBridge.h"
#include "android/ShareNotice.h"
#include "android/TdSDKManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiText.h"

namespace grel {
namespace {

class DesktopAndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The capture is emptied before the bridge is chosen, so the line written by that choice is
    // still there for the first test.
    Log::ClearCapture();
    AndroidSettings::ResetForTest();
    Screen::SetSize(1280, 720);
    AndroidBridge::ChooseAtStartUp();
  }
  // The settings, the bridge and the echo outlast a test, so they are put back here for the next
  // one.
  void TearDown() override {
    AndroidSettings::ResetForTest();
    AndroidBridge::Use(nullptr);
    Log::SetEcho(true);
  }
  static std::vector<std::string> Lines(LogLevel level) {
    std::vector<std::string> out;
    for (const LogEntry& e : Log::Captured())
      if (e.level == level) out.push_back(e.text);
    return out;
  }
  // The result is empty both when there is no notice and when it has no text, so a test that the
  // notice has gone looks up the object itself.
  static std::string NoticeText(World& world) {
    SceneObject* notice = world.FindByName(ShareNotice::kObjectName);
    if (!notice) return {};
    auto* text = notice->FindInChildren<UiText>();
    return text ? text->text : std::string();
  }
  World world;
};

TEST_F(DesktopAndroidBridgeTest, WithoutAJavaVmTheDesktopBackEndIsChosenAndSaysSo) {
  // The cast gives null for any other kind of bridge, so this checks the type chosen and not
  // merely that there is one.
  EXPECT_NE(dynamic_cast<DesktopAndroidBridge*>(&AndroidBridge::Current()), nullptr);
  EXPECT_TRUE(Log::Contains("no Java VM; ad and analytics calls are logged"));
}

TEST_F(DesktopAndroidBridgeTest, AdAndAnalyticsCallsAreInformationLinesAndNothingElse) {
  // Drops the start-up line, which would otherwise be counted with the three calls.
  Log::ClearCapture();
  AdSDKManager::Instance().showBannerAd("Ads", "vemmessage", "5e1f0a2b3c4d70");
  AdSDKManager::Instance().showInterstitialAdb("GameManager", "vemmessage");
  TdSDKManager::Instance().tdinit("3A9F0C6E21B84D7F95E0A3C1B6D2E48F", "Talking data");
  EXPECT_EQ(Lines(LogLevel::Info),
            (std::vector<std::string>{
                "Android call without a Java VM: showBannerAd(\"Ads\", \"vemmessage\", \"5e1f0a2b3c4d70\")",
                "Android call without a Java VM: showInterstitialAdb(\"GameManager\", \"vemmessage\")",
                "Android call without a Java VM: tdinit(\"3A9F0C6E21B84D7F95E0A3C1B6D2E48F\", \"Talking data\")"}));
  // The list above holds information lines only; the total of three rules out warnings and errors
  // as well.
  EXPECT_EQ(Log::Captured().size(), 3u);
  EXPECT_EQ(world.AllObjects().size(), 0u);
}

// The key is set to a real-looking value, and the whole line is compared, so the key appearing
// anywhere in it would fail. The other arguments are written out, with the unset placements
// leaving just their prefixes.
TEST_F(DesktopAndroidBridgeTest, TheApplicationKeyIsNeverWrittenToTheLog) {
  AndroidSettings::adAppId = "5e1f0a2b3c4d6e";
  AndroidSettings::adAppKey = "7cf5704ba9391af88a7239590df6d18f";
  Log::ClearCapture();
  AdSDKManager::Instance().initToutiao(AndroidSettings::InitSettings());
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].text,
            "Android call without a Java VM: initToutiao(\"5e1f0a2b3c4d6e\", <application key>, \"chaping::b\", "
            "\"quanping:\")");
}

TEST_F(DesktopAndroidBridgeTest, TheClipboardGetsTheSubjectThenTheText) {
  struct Case {
    const char* subject;
    const char* text;
    const char* clipboard;
  };
  // The space is put in only between two non-empty parts, so a missing subject or text leaves no
  // stray space at either end.
  const Case cases[] = {
      {"Install this amazing Game", "https://grelarcade.example/install",
       "Install this amazing Game https://grelarcade.example/install"},
      {"Install this amazing Game", "", "Install this amazing Game"},
      {"", "https://grelarcade.example/install", "https://grelarcade.example/install"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    EXPECT_EQ(DesktopAndroidBridge::ClipboardText(c.subject, c.text), c.clipboard);
  }
}

// SDL's offscreen video driver keeps a clipboard of its own, so this runs without a display.
TEST_F(DesktopAndroidBridgeTest, ShareCopiesToTheClipboardAndANoticeSaysSoForAWhile) {
  // SDL's clipboard belongs to the video subsystem, so that has to be running before the share.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Emptying the clipboard first makes sure that the text found later comes from this share.
  SDL_SetClipboardText("");
  ShareBridge::Share("Install this amazing Game", "https://grelarcade.example/install");
  char* clipboard = SDL_GetClipboardText();
  // The text is copied before it is freed: SDL allocates the buffer and the caller has to release
  // it with SDL_free.
  const std::string copied = clipboard ? clipboard : "";
  SDL_free(clipboard);
  // Video is closed before the checks, because the test without a window requires it to be off.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(copied, "Install this amazing Game https://grelarcade.example/install");
  EXPECT_EQ(NoticeText(world), DesktopAndroidBridge::kCopiedNotice);
  // Real time: a paused game still sees the notice go.
  world.SetTimeScale(0);
  // 140 frames of 1/60 s make about 2.33 s, when the notice must still be there. The 20 frames
  // after that bring it to about 2.67 s, when it must be gone, so its time has to end between the
  // two.
  for (int i = 0; i < 140; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(NoticeText(world), DesktopAndroidBridge::kCopiedNotice);
  for (int i = 0; i < 20; ++i) world.Frame(1.0 / 60);
  EXPECT_EQ(world.FindByName(ShareNotice::kObjectName), nullptr);
}

TEST_F(DesktopAndroidBridgeTest, WithoutAWindowTheNoticeSaysNothingWasCopied) {
  // The case depends on video being off, so the test stops here if another one has left it
  // running.
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  ShareBridge::Share("Install this amazing Game", "https://grelarcade.example/install");
  EXPECT_EQ(NoticeText(world), DesktopAndroidBridge::kNotCopiedNotice);
  EXPECT_TRUE(Log::Contains("nothing was copied", LogLevel::Warning));
}

TEST_F(DesktopAndroidBridgeTest, SharingTwiceLeavesOneNoticeOnScreen) {
  ShareBridge::Share("a", "b");
  // A frame is run after each share, so that the world can carry out whatever the share has
  // started before the notices are counted.
  world.Frame(1.0 / 60);
  ShareBridge::Share("a", "b");
  world.Frame(1.0 / 60);
  EXPECT_EQ(world.FindComponents<ShareNotice>().size(), 1u);
}

}  // namespace
}  // namespace grel
