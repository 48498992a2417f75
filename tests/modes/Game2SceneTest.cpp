#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modes/Game2.h"
#include "patterns/BoardManager.h"
#include "tileworld/GrelCharacterController.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "shell/PauseMenu.h"
#include "support/ShellWorld.h"
#include "tools/patterns/AssembledBoard.h"
#include "tools/patterns/PatternCells.h"
#include "tools/patterns/PatternFolder.h"

namespace grel {
namespace {

// The swipes (screen directions) that walk a way over plain cells from the character's cell to
// the goal, or none when the board has hazards or no such way (pots or forced steps on every way).
std::vector<Vec2> PlainWayToTheGoal(const BoardManager& board, const AssembledBoard::Layouts& layouts) {
  AssembledBoard grid(board, layouts);
  if (!grid.Problem().empty() || grid.Hazards() > 0) return {};
  PatternCells cells(grid.Layout());
  const Transform& character = *board.activeCharacter;
  const Vec3 local = board.patternParentContainer->PointToLocal(character.Position());
  const int startAcross = int(std::lround(local.x / 2)) + cells.Width() / 2;
  const int startAlong = int(std::lround(cells.Length() - 0.5f + local.z / 2));
  auto plain = [](CellKind k) {
    return k == CellKind::Ground || k == CellKind::Start || k == CellKind::Coin || k == CellKind::Goal;
  };
  // Up and down across the board, left and right along it (as the camera shows it).
  const struct {
    int da, dc;
    Vec2 swipe;
  } steps[] = {{-1, 0, {0, 1}}, {1, 0, {0, -1}}, {0, -1, {-1, 0}}, {0, 1, {1, 0}}};
  std::map<int, std::pair<int, Vec2>> cameFrom;  // cell -> (previous cell, swipe)
  std::deque<int> queue{cells.Index(startAcross, startAlong)};
  cameFrom[queue.front()] = {-1, Vec2(0)};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    if (cells.At(at).kind == CellKind::Goal) {
      std::vector<Vec2> keys;
      for (int c = at; cameFrom[c].first >= 0; c = cameFrom[c].first) keys.insert(keys.begin(), cameFrom[c].second);
      return keys;
    }
    const int a = at / cells.Length(), c = at % cells.Length();
    for (const auto& s : steps) {
      if (!cells.Inside(a + s.da, c + s.dc)) continue;
      const int next = cells.Index(a + s.da, c + s.dc);
      if (!plain(cells.At(next).kind) || cameFrom.count(next)) continue;
      cameFrom[next] = {at, s.swipe};
      queue.push_back(next);
    }
  }
  return {};
}

BoardManager* SceneBoard(World& world) {
  SceneObject* o = world.FindByName("BoardManager");
  return o ? o->GetComponent<BoardManager>() : nullptr;
}

// Start pressed on the menu, then swipes along the board to the goal: the scene comes back with
// level 2 and its board.
TEST(Game2SceneTest, APlayerFinishesLevelOneBySwipesAndLevelTwoIsBuilt) {
  // Boards differ by seed; play the first whose level 1 has a way over plain ground.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    test::GameWorld game(seed);
    // The pattern files as read, to find the way (the game's own store holds them till the next world).
    std::vector<PatternFileEntry> files = PatternFolder::Read(std::filesystem::path(GREL_RESOURCE_DIR) / "Patterns");
    AssembledBoard::Layouts layouts;
    for (const auto& f : files)
      if (f.read) layouts[f.layout.root->Name()] = &f.layout;
    ASSERT_TRUE(game.world.LoadSceneNow("Game2"));
    game.Run(2);
    SceneObject* start = game.world.FindByName("StartButton");
    ASSERT_NE(start, nullptr);
    const Vec2 at = start->GetComponent<UiRect>()->ScreenRect().Center();
    game.script.Tap(at.x, at.y);
    game.Run(64);
    BoardManager* board = SceneBoard(game.world);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->activeCharacter);
    const std::vector<Vec2> swipes = PlainWayToTheGoal(*board, layouts);
    if (swipes.empty()) continue;
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(swipes.size()) + " steps");
    const Vec2 middle(640, 360);
    for (Vec2 swipe : swipes) {
      game.script.Swipe(middle, middle + swipe * 120.0f, 2);
      game.Run(20);  // one hop takes 0.22 s
    }
    ASSERT_TRUE(Game2::instance);
    game.Run(32);  // the goal, and half a second to the reload
    EXPECT_EQ(Game2::instance->level, 2);
    SceneObject* caption = game.world.FindByName("Text_LevelNumber");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<UiText>()->text, "Level 2");
    game.Run(62);
    BoardManager* next = SceneBoard(game.world);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, board);
    EXPECT_GE(next->spawnedPatterns.size(), 3u);
    EXPECT_TRUE(next->activeCharacter);
    SceneObject* score = game.world.FindByName("Text_Score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetComponent<UiText>()->text, "2");
    return;
  }
  FAIL() << "no level 1 board of seeds 1 to 40 has a way over plain ground";
}

// The mode's delayed work (the start of a board, the reload for the next level or a restart)
// belongs to the scene it was begun in. A player who leaves just before it falls due, through the
// pause panel's Home (which ends the mode) or to a scene that leaves the mode alive (it goes
// along), finds none of it run there: no error, no scene brought back, no board begun.
TEST(Game2SceneTest, DelayedWorkOfTheModeNeverRunsAfterThePlayerHasLeftItsScene) {
  constexpr double kFrame = 1.0 / 60;
  struct Pending {
    const char* what;
    const char* method;
    float delay;
    // Brings the mode to the moment the work is begun (between two frames) and returns whether it got there.
    std::function<bool(test::ShellWorld&, Game2&)> begin;
  };
  auto started = [](test::ShellWorld& shell, Game2& mode) {
    mode.StartGame();
    shell.game.Run(62);
    return SceneBoard(shell.game.world) && SceneBoard(shell.game.world)->activeCharacter;
  };
  const Pending pendings[] = {
      {"the first board after Start", "InitGame", 1.0f,
       [](test::ShellWorld&, Game2& mode) {
         mode.StartGame();
         return true;
       }},
      {"the reload after the goal", "ReloadLevel", 0.5f,
       [&](test::ShellWorld& shell, Game2& mode) {
         if (!started(shell, mode)) return false;
         mode.ReachedGoal();
         return true;
       }},
      {"the reload after a restart", "ReloadLevel", 0.125f,
       [&](test::ShellWorld& shell, Game2& mode) {
         if (!started(shell, mode)) return false;
         mode.RestartGame();
         return true;
       }},
      {"the board of the next level", "InitGame", 1.0f,
       [&](test::ShellWorld& shell, Game2& mode) {
         if (!started(shell, mode)) return false;
         mode.ReachedGoal();
         // The reload schedules the board at the end of the frame it happens in.
         for (int i = 0; i < 60 && mode.level == 1; ++i) shell.game.Run(1);
         return mode.level == 2;
       }},
  };
  const char* exits[] = {"Home", "Menu"};
  for (const Pending& pending : pendings)
    for (const char* exit : exits) {
      // The frame in which the work falls due is the first one in the new scene, or a little later.
      const int dueFrame = int(std::lround(pending.delay / kFrame));
      for (int early = 1; early <= 3; ++early) {
        SCOPED_TRACE(std::string(pending.what) + ", leaving for " + exit + " " + std::to_string(early) +
                     " frames before it falls due");
        test::ShellWorld shell;
        World& world = shell.game.world;
        ASSERT_TRUE(world.LoadSceneNow(Game2::kSceneName));
        shell.game.Run(2);
        ASSERT_TRUE(Game2::instance);
        Game2& mode = *Game2::instance;
        ASSERT_TRUE(pending.begin(shell, mode));
        Log::ClearCapture();
        shell.game.Run(dueFrame - early - 1);
        ASSERT_TRUE(mode.IsScheduled(pending.method)) << "still to come as the player leaves";
        const int level = mode.level;
        if (std::string(exit) == "Home") {
          auto* menu = world.FindComponent<PauseMenu>();
          ASSERT_NE(menu, nullptr);
          menu->GoHome();
        } else {
          world.LoadScene(exit);
        }
        shell.game.Run(120);
        EXPECT_EQ(world.ActiveSceneName(), exit);
        for (const LogEntry& e : Log::Captured())
          if (e.level == LogLevel::Error) ADD_FAILURE() << "error logged: " << e.text;
        if (std::string(exit) == "Home") {
          EXPECT_FALSE(Game2::instance) << "coming home ends the mode";
        } else {
          ASSERT_TRUE(Game2::instance);
          EXPECT_EQ(Game2::instance->level, level) << "no level begun outside the mode's scene";
          EXPECT_TRUE(Game2::instance->DoingSetup()) << "no board begun outside the mode's scene";
          EXPECT_FALSE(Game2::instance->IsScheduled());
        }
      }
    }
}

// The floor mode turns the board's frame round for every character (its boards run the other
// way); the level mode, opened after it from the home screen, must not inherit that: a swipe
// towards the goal (the screen's left) still hops that way.
TEST(Game2SceneTest, ASwipeGoesTheWayItPointsAfterTheFloorModeWasPlayed) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Game3"));
  shell.game.Run(5);
  ASSERT_TRUE(GrelCharacterController::flipVerticalInput) << "the floor mode's own frame, while it plays";
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  shell.game.Run(5);
  ASSERT_TRUE(world.LoadSceneNow(Game2::kSceneName));
  shell.game.Run(2);
  ASSERT_TRUE(Game2::instance);
  Game2::instance->StartGame();
  shell.game.Run(70);
  SceneObject* character = world.FindWithTag("Player");
  ASSERT_NE(character, nullptr);
  const float before = character->GetTransform().Position().z;
  const Vec2 middle(640, 360);
  for (int i = 0; i < 3; ++i) {
    shell.game.script.Swipe(middle, middle + Vec2(-150, 0), 2);
    shell.game.Run(25);
  }
  ASSERT_EQ(world.FindWithTag("Player"), character) << "still on the board";
  EXPECT_LT(character->GetTransform().Position().z, before - 1) << "along -z, towards the goal";
}

}  // namespace
}  // namespace grel
