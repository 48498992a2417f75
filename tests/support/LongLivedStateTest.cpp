// Each test starts as a fresh process does (support/LongLivedState.h): whatever one test leaves
// in what outlives a world is gone for the next.
#include "support/LongLivedState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "android/AndroidSettings.h"
#include "modes/Game3.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SoundGroups.h"
#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/core/Random.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/PatternSettings.h"
#include "traingame/RaceReport.h"

namespace grel {
namespace {

namespace fs = std::filesystem;

// One body plays both tests: it changes the state, calls the reset that the listener would call
// between tests, and then reads everything back.
TEST(LongLivedStateTest, WhatOneTestLeavesBehindIsGoneForTheNext) {
  // A fresh start's first numbers, for comparison.
  Random::Seed(Random::kDefaultSeed);
  const int first = Random::Between(0, 1000000);

  // One test's leftovers.
  const fs::path root = fs::temp_directory_path() / "long-lived-resources";
  fs::create_directories(root / "Templates");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // template is loaded.
  std::ofstream(root / "Templates" / "Thing.yaml") << "object:\n  name: First\n";
  ResourceText::SetRoot(root);
  ASSERT_NE(TemplateStore::Load("Templates/Thing"), nullptr);
  // The same path now holds another name, so a template kept from the first load would show itself
  // as "First" after the reset.
  std::ofstream(root / "Templates" / "Thing.yaml") << "object:\n  name: Second\n";
  Log::SetEcho(false);
  Log::Warning("left over");
  // Moves the generator on, so that only a new seeding can bring back the first number.
  Random::Between(0, 10);
  PersistentStore::SetInt("left over", 1);
  // A copy, because the reset points the store at another file and this path is still needed to
  // check that the old folder is gone.
  const fs::path firstStore = PersistentStore::File();
  PatternSettings::tiledSize = 5;
  AndroidSettings::shareLink = "https://example.com/";
  Screen::SetSize(300, 200);
  Input::SetScreenSize(300, 200);
  SoundGroups::SetVolume(SoundGroup::Music, 0.25f);
  SoundCache::SetFolder(root);
  Motion::SetReduced(true);
  GrelCharacterController::flipVerticalInput = true;
  GrelCharacterController::flipHorizontalInput = true;
  Game3::initialAudioListenerSound = 0.5f;
  RaceReport::Record(RaceLoss::HitByTrain);

  test::ResetLongLivedState();

  EXPECT_TRUE(Log::Captured().empty());
  EXPECT_EQ(Random::Between(0, 1000000), first);
  EXPECT_NE(ResourceText::Root(), root);
  // The reset put the root back to its starting value, so it has to be set again to reach the
  // rewritten file.
  ResourceText::SetRoot(root);
  const SceneObject* again = TemplateStore::Load("Templates/Thing");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Name(), "Second") << "the template store was emptied, so the file is read afresh";
  EXPECT_EQ(PatternSettings::tiledSize, PatternSettings::kDefaultTiledSize);
  EXPECT_EQ(AndroidSettings::shareLink, "");
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
  EXPECT_EQ(Input::ScreenHeight(), Screen::kDefaultHeight);
  EXPECT_EQ(SoundGroups::Volume(SoundGroup::Music), 1.0f);
  EXPECT_TRUE(SoundCache::Folder().empty());
  EXPECT_FALSE(Motion::Reduced());
  EXPECT_FALSE(GrelCharacterController::flipVerticalInput);
  EXPECT_FALSE(GrelCharacterController::flipHorizontalInput);
  // The reset restores the value copied at program start, so this also expects that value to have
  // been -1.
  EXPECT_EQ(Game3::initialAudioListenerSound, -1);
  EXPECT_EQ(RaceReport::Last(), RaceLoss::None);

  // The store is empty, on a file of its own in this process's temporary folder, whose folder
  // of the last test is gone.
  EXPECT_FALSE(PersistentStore::HasKey("left over"));
  EXPECT_NE(PersistentStore::File(), firstStore);
  EXPECT_FALSE(fs::exists(firstStore.parent_path()));
  EXPECT_EQ(PersistentStore::File().parent_path(), test::TestStoreFolder());
  const fs::path temp = fs::temp_directory_path();
  // For a store at store-2/store.txt below the temporary folder the first part is "store-2"; a
  // path outside would begin with "..". Searching backwards from position 0 matches only at the
  // very start, so npos means inside.
  EXPECT_EQ(PersistentStore::File().lexically_relative(temp).begin()->string().rfind("..", 0), std::string::npos)
      << PersistentStore::File() << " is not under " << temp;
  // The reset itself creates only the folder, so the store is saved before its file is looked for.
  EXPECT_TRUE(PersistentStore::Save());
  EXPECT_TRUE(fs::exists(PersistentStore::File()));
}

}  // namespace
}  // namespace grel
