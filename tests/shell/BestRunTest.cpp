// A mode's best run kept in its own file and watched again in the real game: the same seed and
// input bring it to the same end; a damaged file is refused and set aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modes/Game1.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "shell/BestRun.h"
#include "shell/WatchBestRun.h"
#include "support/Pictures.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

namespace fs = std::filesystem;

// What a frame of the endless mode shows: the distance, the gold and where the knight is.
struct Moment {
  int score = 0, gold = 0;
  Vec3 knight{0, 0, 0};
  bool over = false;
  bool operator==(const Moment&) const = default;
};

Moment Now(World& world) {
  Moment m;
  if (Game1* game = world.FindComponent<Game1>()) {
    m.score = game->Score();
    m.gold = game->Gold();
    m.over = game->IsGameOver();
    if (Transform* knight = game->ActiveCharacter()) m.knight = knight->Position();
  }
  return m;
}

std::vector<Moment> Trace(test::ShellWorld& shell, int frames) {
  std::vector<Moment> out;
  for (int i = 0; i < frames; ++i) {
    shell.game.Run(1);
    out.push_back(Now(shell.game.world));
  }
  return out;
}

// A run: START, then swipes towards the screen's left (the road ahead) and some up and down.
void PlayARun(test::ShellWorld& shell) {
  shell.game.Run(90);  // the start panel is in
  ASSERT_TRUE(shell.TapOn("StartButton", 40));
  const Vec2 mid(640, 360);
  const Vec2 ways[] = {{-200, 0}, {-200, 0}, {0, 200}, {-200, 0}, {0, -200}, {-200, 0}, {-200, 0}};
  for (const Vec2& way : ways) {
    shell.game.script.Swipe(mid, mid + way, 4);
    shell.game.Run(24);
  }
}

// Pixels that differ between two pictures of one size, outside the given rects; `where` says the
// span they lie in.
int DifferentPixels(const FrameImage& a, const FrameImage& b, const std::vector<PixelRect>& outside,
                    std::string* where = nullptr) {
  int differ = 0;
  int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      bool skipped = false;
      // A few pixels round each rect: its edges are smoothed into what lies beside it.
      for (const PixelRect& r : outside)
        skipped = skipped || PixelRect{r.min - Vec2(4), r.size + Vec2(8)}.Contains(Vec2(float(x) + 0.5f, float(y) + 0.5f));
      if (skipped || a.At(x, y) == b.At(x, y)) continue;
      ++differ;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (where)
    *where = "x " + std::to_string(x0) + "-" + std::to_string(x1) + ", y " + std::to_string(y0) + "-" + std::to_string(y1);
  return differ;
}

TEST(BestRunTest, ABestRunIsKeptInItsOwnFileAndWatchedAgainToTheSameLastPicture) {
  Display* display = nullptr;
  Renderer* renderer = nullptr;
  test::OpenOffscreen(1280, 720, display, renderer);
  std::unique_ptr<UiRenderer> ui = renderer ? UiRenderer::Create() : nullptr;
  {
    test::ShellWorld shell;
    World& world = shell.game.world;
    if (renderer && ui) renderer->SetOverlay([&](int w, int h) { ui->Draw(world, w, h); });
    // The picture of one frame, drawn as the frame runs (only then: drawing is slow here).
    auto drawn = [&]() {
      if (!display || !ui) {
        shell.game.Run(1);
        return FrameImage{};
      }
      world.AddSystem(renderer);
      shell.game.Run(1);
      world.RemoveSystem(renderer);
      return display->ReadBackBuffer();
    };
    constexpr int kFrames = 700;
    ASSERT_TRUE(world.LoadSceneNow("Game1"));
    // The run, then the game-over card stays until the player goes home.
    PlayARun(shell);
    std::vector<Moment> played = Trace(shell, kFrames - 1);
    const FrameImage lastPlayed = drawn();
    played.push_back(Now(world));
    // The card offers to watch this run; a replay's card does not offer itself again.
    SceneObject* watch = world.FindByName("WatchButton");
    ASSERT_NE(watch, nullptr);
    const PixelRect watchButton = watch->GetComponent<UiRect>()->ScreenRect();
    ASSERT_GT(played.back().score, 0);
    ASSERT_TRUE(played.back().over) << "the edge caught the knight";
    const int framesPlayed = 90 + 40 + 7 * 24 + kFrames;
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    const fs::path file = BestRun::FileOf("Game1");
    ASSERT_EQ(file, PersistentStore::File().parent_path() / "runs" / "Game1.txt");
    ASSERT_TRUE(fs::is_regular_file(file)) << "a new best is kept as the scene ends";
    EXPECT_EQ(BestRun::LoadRun("Game1")->length, std::optional<std::uint64_t>(framesPlayed));

    shell.game.Run(30);
    ASSERT_TRUE(BestRun::Watch(world, "Game1"));
    shell.game.Run(1);  // the scene opens at the end of this frame
    ASSERT_EQ(world.ActiveSceneName(), "Game1");
    ASSERT_TRUE(BestRun::IsReplaying());
    SceneObject* mark = world.FindByName("ReplayMark");
    ASSERT_NE(mark, nullptr);
    ASSERT_GT(mark->GetTransform().ChildCount(), 0);
    EXPECT_TRUE(mark->GetTransform().GetChild(0)->GetSceneObject().ActiveInTree()) << "marked as a replay";
    std::vector<PixelRect> markRects;
    for (int i = 0; i < mark->GetTransform().ChildCount(); ++i)
      if (auto* rect = mark->GetTransform().GetChild(i)->GetSceneObject().GetComponent<UiRect>())
        markRects.push_back(rect->ScreenRect());
    ASSERT_EQ(markRects.size(), 1u);
    // The recording's last frame is played and drawn; the game leaves the replay as it ends.
    std::vector<Moment> watched = Trace(shell, framesPlayed - 1);
    const FrameImage lastWatched = drawn();
    EXPECT_EQ(world.ActiveSceneName(), "Home") << "the replay ends with its recording";
    const std::vector<Moment> tail(watched.end() - (kFrames - 1), watched.end());
    const std::vector<Moment> expected(played.begin(), played.end() - 1);
    std::size_t firstDifference = 0;
    while (firstDifference < tail.size() && tail[firstDifference] == expected[firstDifference]) ++firstDifference;
    EXPECT_EQ(firstDifference, tail.size()) << "the same run, frame for frame, to a distance of " << played.back().score;
    if (display && ui) {
      ASSERT_EQ(lastWatched.width, lastPlayed.width);
      markRects.push_back(watchButton);
      std::string where;
      EXPECT_EQ(DifferentPixels(lastPlayed, lastWatched, markRects, &where), 0)
          << "the same last picture, but for the mark; they differ at " << where;
      EXPECT_GT(DifferentPixels(lastPlayed, lastWatched, {}), 0) << "which the replay shows";
    }
    EXPECT_EQ(PersistentStore::GetInt("BestDistance"), played.back().score) << "a replay changes nothing kept";
    if (renderer) renderer->SetOverlay(nullptr);
  }
  ui.reset();
  test::CloseOffscreen(display, renderer);
}

TEST(BestRunTest, ATapSkipsTheReplayAndAReplayIsNeverKeptAsARun) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Game1"));
  PlayARun(shell);
  ASSERT_TRUE(world.LoadSceneNow("Home"));
  const fs::path file = BestRun::FileOf("Game1");
  std::string before;
  {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    before = text.str();
  }
  ASSERT_FALSE(before.empty());
  // The best is beaten by hand meanwhile: a replay must still not write itself over the run.
  PersistentStore::SetInt("BestDistance", 0);
  ASSERT_TRUE(BestRun::Watch(world, "Game1"));
  shell.game.Run(30);
  ASSERT_TRUE(BestRun::IsReplaying());
  shell.game.script.Tap(100, 100);
  shell.game.Run(3);
  EXPECT_EQ(world.ActiveSceneName(), "Home") << "skipped at once";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream after;
  after << in.rdbuf();
  EXPECT_EQ(after.str(), before);
}

TEST(BestRunTest, TheGameOverCardOffersANewBestAtOnceAndNothingBeforeTheFirst) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  ASSERT_TRUE(world.LoadSceneNow("Game1"));
  shell.game.Run(90);
  ASSERT_TRUE(shell.TapOn("StartButton", 40));
  shell.game.Run(900);  // left standing: the view leaves the knight behind at distance 0
  ASSERT_NE(world.FindByName("GameOverPanel"), nullptr);
  WatchBestRun* offer = world.FindComponent<WatchBestRun>();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->Offered()) << "no best yet, nothing kept: nothing to watch";

  ASSERT_TRUE(world.LoadSceneNow("Game1"));
  PlayARun(shell);
  shell.game.Run(700);
  offer = world.FindComponent<WatchBestRun>();
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(offer->Offered()) << "the run just played is the best";
  EXPECT_FALSE(BestRun::HasRun("Game1")) << "not yet written: the scene has not ended";
  ASSERT_TRUE(shell.TapOn("WatchButton", 2));
  EXPECT_TRUE(BestRun::HasRun("Game1")) << "kept as it stands, then watched";
  EXPECT_TRUE(BestRun::IsReplaying());
  EXPECT_EQ(world.ActiveSceneName(), "Game1");
}

TEST(BestRunTest, ADamagedBestRunIsRefusedWithItsLineAndSetAside) {
  test::ShellWorld shell;
  const fs::path file = BestRun::FileOf("Game1");
  fs::create_directories(file.parent_path());
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"cut in its header", "grel-input version 3 screen 1280 72", "line 1: "},
      {"a broken line", "grel-input version 3 screen 1280 720 seed 1 frame-time 0.02 scene Game1\nframe x\nend 9\n",
       "line 2: "},
      {"another mode's run", "grel-input version 3 screen 1280 720 seed 1 frame-time 0.02 scene Game3\nend 9\n",
       "not a whole run of Game1"},
      {"no length", "grel-input version 3 screen 1280 720 seed 1 frame-time 0.02 scene Game1\n", "not a whole run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(file.parent_path())) fs::remove(entry.path());
    std::ofstream(file, std::ios::binary) << c.text;
    Log::ClearCapture();
    EXPECT_FALSE(BestRun::Watch(shell.game.world, "Game1"));
    EXPECT_TRUE(Log::Contains(file.string(), LogLevel::Error));
    EXPECT_TRUE(Log::Contains(c.says, LogLevel::Error));
    EXPECT_FALSE(fs::exists(file)) << "moved aside, so the next best can be kept";
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      aside += entry.path().filename().string().starts_with("Game1.damaged-");
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(BestRun::HasRun("Game1"));
  }
}

}  // namespace
}  // namespace grel
