// The player's settings: kept at once, applied on start, and the defaults from a store that is
// missing, damaged or holds values out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MasterVolume.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "shell/GameSettings.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    test::ResetShellState();
  }
  void TearDown() override {
    test::ResetShellState();
    Log::SetEcho(true);
  }
  int RunApp(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", store.dir.string()});
    CommandLine options;
    std::string error;
    EXPECT_TRUE(CommandLine::Parse(args, options, error)) << error;
    return App(options).Run();
  }
  test::StoreFolder store;
};

TEST_F(GameSettingsTest, ChangesAreWrittenAtOnceAndReadBackAfterARestartOfTheProgram) {
  // The first run: the player opens the settings (the last button of the home screen's bottom row)
  // and turns reduced motion on (replayed taps).
  const auto recording = store.dir / "taps.txt";
  std::ofstream(recording) << "grel-input version 2 screen 1280 720 seed 1 frame-time 0.02\n"
                              "frame 40 touch 0 began 1100 84\nframe 41 touch 0 ended 1100 84\n"
                              "frame 50 touch 0 began 640 260\nframe 51 touch 0 ended 640 260\n";
  ASSERT_EQ(RunApp({"--scene", "Home", "--frames", "60", "--input", recording.string()}), 0);
  GameSettings::SetMusicVolume(0.25f);
  GameSettings::SetEffectsVolume(0.6f);
  GameSettings::SetMasterVolume(0.5f);

  // The second run starts from the file alone.
  test::ResetShellState();
  ASSERT_EQ(RunApp({"--scene", "Home", "--frames", "2"}), 0);
  EXPECT_TRUE(Motion::Reduced());
  EXPECT_FLOAT_EQ(SoundGroups::Volume(SoundGroup::Music), 0.25f);
  EXPECT_FLOAT_EQ(SoundGroups::Volume(SoundGroup::Effects), 0.6f);

  // The master volume lives in the sound back end, which goes with the program: a fresh one
  // gets it from the store.
  Audio::SetBackend(std::make_unique<SilentAudioBackend>());
  PersistentStore::SetFile(store.file);
  GameSettings::Apply();
  EXPECT_FLOAT_EQ(MasterVolume::Get(), 0.5f) << "the master volume the floor mode's slider set";
  Audio::SetBackend(nullptr);
}

struct StoreCase {
  const char* name;
  const char* contents;  // null: no file at all
};

class DefaultSettingsTest : public GameSettingsTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(DefaultSettingsTest, AStoreWithoutGoodSettingsGivesTheDefaults) {
  if (GetParam().contents) std::ofstream(store.file, std::ios::binary) << GetParam().contents;
  PersistentStore::SetFile(store.file);
  GameSettings::Apply();
  EXPECT_FLOAT_EQ(SoundGroups::Volume(SoundGroup::Music), GameSettings::kDefaultMusicPercent / 100.0f);
  EXPECT_FLOAT_EQ(SoundGroups::Volume(SoundGroup::Effects), GameSettings::kDefaultEffectsPercent / 100.0f);
  EXPECT_FALSE(Motion::Reduced());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, DefaultSettingsTest,
    ::testing::Values(StoreCase{"Missing", nullptr}, StoreCase{"Garbage", "\x01\x02 not a store at all \xff"},
                      StoreCase{"CutShort", "grel-store 1\nMusicVolume=3"},
                      StoreCase{"OutOfRange", "grel-store 1\nMusicVolume=250\nEffectsVolume=-4\nReducedMotion=7\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSettingsTest, SlidersOfTheSettingsPageSetTheVolumesTheSourcesPlayAt) {
  test::ShellWorld shell;
  GameSettings::SetMusicVolume(0.5f);
  EXPECT_EQ(PersistentStore::GetInt(GameSettings::kMusicVolumeKey), 50);
  PersistentStore::Reload();
  EXPECT_EQ(PersistentStore::GetInt(GameSettings::kMusicVolumeKey), 50) << "written to disk at once";
  EXPECT_FLOAT_EQ(SoundGroups::Effective(SoundGroup::Music, 0.8f), 0.4f);
  EXPECT_FLOAT_EQ(SoundGroups::Effective(SoundGroup::Effects, 0.8f), 0.8f) << "effects have a volume of their own";
}

// The home screen with its settings page open; the slider of that name on it, or null.
UiSlider* OpenSettings(test::GameWorld& game, const std::string& slider) {
  World& world = game.world;
  if (!world.LoadSceneNow("Home")) return nullptr;
  game.Run(45);
  SceneObject* button = world.FindByName("SettingsButton");
  if (!button || !button->GetComponent<UiRect>()) return nullptr;
  const Vec2 at = button->GetComponent<UiRect>()->ScreenRect().Center();
  game.script.Tap(at.x, at.y);
  game.Run(3);
  SceneObject* object = world.FindByName(slider);
  return object && object->ActiveInTree() ? object->GetComponent<UiSlider>() : nullptr;
}

// Drags the slider from its handle to well past the end given (0 or 1), as a player would.
void DragToEnd(test::GameWorld& game, UiSlider& slider, float end) {
  const PixelRect rect = slider.GetSceneObject().GetComponent<UiRect>()->ScreenRect();
  const Vec2 from = UiSlider::HandleCenter(rect, slider.value);
  const Vec2 to(end > 0.5f ? rect.min.x + rect.size.x + 60 : rect.min.x - 60, from.y);
  game.script.Swipe(from, to, 6);
  game.Run(9);
}

// Each volume slider dragged to either end: the sound follows at once, the store keeps it, and
// a restart of the program plays at it and shows the slider there.
TEST_F(GameSettingsTest, EachVolumeSlidersExtremesSurviveARestart) {
  struct Case {
    const char* slider;
    const char* key;
    SoundGroup group;
    float end;
  };
  const Case cases[] = {
      {"MusicSlider", GameSettings::kMusicVolumeKey, SoundGroup::Music, 0.0f},
      {"MusicSlider", GameSettings::kMusicVolumeKey, SoundGroup::Music, 1.0f},
      {"EffectsSlider", GameSettings::kEffectsVolumeKey, SoundGroup::Effects, 0.0f},
      {"EffectsSlider", GameSettings::kEffectsVolumeKey, SoundGroup::Effects, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slider) + " to " + std::to_string(int(c.end * 100)) + " %");
    std::filesystem::remove(store.file);
    PersistentStore::SetFile(store.file);
    // Both sliders start in the middle, so that either end is a change.
    GameSettings::SetMusicVolume(0.4f);
    GameSettings::SetEffectsVolume(0.4f);
    test::ResetShellState();
    GameSettings::Apply();
    {
      Audio::SetBackend(std::make_unique<SilentAudioBackend>());
      test::GameWorld game;
      UiSlider* slider = OpenSettings(game, c.slider);
      ASSERT_NE(slider, nullptr);
      EXPECT_FLOAT_EQ(slider->value, 0.4f);
      DragToEnd(game, *slider, c.end);
      EXPECT_FLOAT_EQ(slider->value, c.end);
      EXPECT_FLOAT_EQ(SoundGroups::Volume(c.group), c.end) << "heard at once";
      Audio::SetBackend(nullptr);
    }

    // The program again, from the file alone.
    test::ResetShellState();
    ASSERT_EQ(RunApp({"--scene", "Home", "--frames", "2"}), 0);
    EXPECT_FLOAT_EQ(SoundGroups::Volume(c.group), c.end) << "applied at start-up";
    const SoundGroup other = c.group == SoundGroup::Music ? SoundGroup::Effects : SoundGroup::Music;
    EXPECT_FLOAT_EQ(SoundGroups::Volume(other), 0.4f) << "the other slider kept its own";

    // And its settings page shows the slider where it was left.
    PersistentStore::SetFile(store.file);
    EXPECT_EQ(PersistentStore::GetInt(c.key, -1), int(c.end * 100));
    test::ResetShellState();
    Audio::SetBackend(std::make_unique<SilentAudioBackend>());
    {
      test::GameWorld game;
      UiSlider* slider = OpenSettings(game, c.slider);
      ASSERT_NE(slider, nullptr);
      EXPECT_FLOAT_EQ(slider->value, c.end);
    }
    Audio::SetBackend(nullptr);
  }
}

}  // namespace
}  // namespace grel
