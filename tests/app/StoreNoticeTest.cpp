/*
 * Writes a damaged store file, points PersistentStore at it and follows the resulting notice
 * through a scene change and a pause until it disappears. The file has to be set before the notice
 * is asked for, and the readable Highscore must survive the damage.
 */
#include "app/StoreNotice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"

namespace grel {
namespace {

// The player learns of a damaged store once, on screen, over whatever scene is running.
TEST(StoreNoticeTest, ADamagedStoreIsShownOnceAcrossScenesAndGoesByItself) {
  const auto dir = std::filesystem::temp_directory_path() / ("grel-notice-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "store.txt") << "grel-store 1\nHighscore=3\nLevel=x\n";
  PersistentStore::SetFile(dir / "store.txt");

  test::GameWorld game;
  World& world = game.world;
  ASSERT_TRUE(world.LoadSceneNow("Sandbox"));
  StoreNotice* notice = StoreNotice::ShowPending(world);
  ASSERT_NE(notice, nullptr);
  const auto* text = notice->GetSceneObject().FindInChildren<UiText>();
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text.find("damaged"), std::string::npos) << text->text;
  EXPECT_NE(text->text.find("store.damaged-"), std::string::npos) << text->text;
  EXPECT_EQ(StoreNotice::ShowPending(world), nullptr) << "told once";

  world.LoadScene("Demo");
  game.Run(60);
  ASSERT_NE(world.FindByName("Store Notice"), nullptr) << "it stays over the next scene";
  world.SetTimeScale(0);  // a paused game still counts its seconds
  // These 480 frames are eight seconds at 60 a second. With the time scale at 0, a notice counting
  // scaled time would still be there.
  game.Run(60 * 8);
  EXPECT_EQ(world.FindByName("Store Notice"), nullptr);
  EXPECT_EQ(PersistentStore::GetInt("Highscore"), 3);

  // The store lets go of the file before its folder is deleted.
  PersistentStore::SetFile({});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace grel
