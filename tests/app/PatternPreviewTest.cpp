/*
 * Runs the preview scene on a temporary pattern file and rewrites that file while the scene is
 * running, to check that the board follows it. The path is passed through the static
 * PatternPreview::file, set before the scene is loaded and cleared afterwards so that it doesn't
 * reach other tests. The number of coins and the caption tell which board is laid.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/PatternPreview.h"
#include "platform/ui/UiText.h"
#include "support/GameWorld.h"
#include "tileworld/GrelPlayerController.h"
#include "tiles/Coin.h"

namespace grel {
namespace {

class PatternPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::filesystem::temp_directory_path() / "grel-preview-Bridge.yaml";
    PatternPreview::file = file.string();
  }
  void TearDown() override {
    PatternPreview::file.clear();
    std::filesystem::remove(file);
  }
  // Writes the file and moves its time on, as a save does.
  void Save(const std::string& text) {
    // The stream is a temporary and closes at the end of this statement, before the time is set; a
    // later write would change the time again.
    std::ofstream(file, std::ios::binary) << text;
    static int saves = 0;
    // The count puts each save a further second ahead of the clock, so two saves within one tick
    // of the file system's clock still differ in time.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++saves));
  }
  int Coins(World& world) { return int(world.FindComponents<Coin>().size()); }
  std::string Caption(World& world) { return world.FindByName("Caption")->GetComponent<UiText>()->text; }

  std::filesystem::path file;
};

const char* kOneCoin =
    "pattern: {type: Easy, gridZ: 3, bottomEntrances: [3], topEntrances: [3]}\n"
    "grid: |\n  ...\n  ...\n  ...\n  #o#\n  ...\n  ...\n  ...\n";
const char* kTwoCoins =
    "pattern: {type: Easy, gridZ: 3, bottomEntrances: [3], topEntrances: [3]}\n"
    "grid: |\n  ...\n  ...\n  ...\n  o##\n  ...\n  ..o\n  ...\n";

TEST_F(PatternPreviewTest, ThePlayerStandsAtTheWayInAndASavedFileIsLaidAgain) {
  Save(kOneCoin);
  test::GameWorld game;
  ASSERT_TRUE(game.world.LoadSceneNow("PatternPreview"));
  game.Run(3);
  auto* player = game.world.FindComponent<GrelPlayerController>();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->StandCell()) << "on the near-end entrance, cell 3 across";
  EXPECT_EQ(Coins(game.world), 1);
  EXPECT_NE(Caption(game.world).find("in at 3, out at 3"), std::string::npos) << Caption(game.world);

  Save(kTwoCoins);
  game.Run(40);
  EXPECT_EQ(Coins(game.world), 2) << "the new board";
  EXPECT_EQ(game.world.FindComponents<GrelPlayerController>().size(), 1u) << "one player, on the new board";

  // The grid's only row is the file's third line, which is the line the caption has to name.
  Save("pattern: {type: Easy, gridZ: 3}\ngrid: |\n  ..Q\n");
  game.Run(40);
  EXPECT_EQ(Coins(game.world), 2) << "a broken file leaves the last good board";
  EXPECT_NE(Caption(game.world).find("grel-preview-Bridge.yaml:3:3"), std::string::npos) << Caption(game.world);
}

}  // namespace
}  // namespace grel
