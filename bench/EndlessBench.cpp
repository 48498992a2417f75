// One frame of the endless mode's scene, headless and without drawing, while a scripted player
// keeps running: after 1 minute and after 20 minutes of game time. The late frame must cost what
// the early one does: the pool stops making ground models once it is warm, and the world stops
// growing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <vector>
#include <unistd.h>

#include "app/Registration.h"
#include "modes/Game1.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/data/TemplateStore.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CastHit.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tileworld/GrelCharacterController.h"
#include "tileworld/GrelManager.h"
#include "tileworld/GrelObjectPool.h"
#include "tileworld/GroundCollider.h"
#include "tileworld/PatternSettings.h"

namespace grel {
namespace {

constexpr double kFrame = 1.0 / 60;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The scene "Game1" as the application runs it, minus the window and the sound, with a player
// that swipes: it keeps heading along the board (screen left), and turns up or down the board
// when the cell after the one it is walking to has no ground, a wall, an enemy or a turn-back. It cannot be hurt (hits
// only take lives), so a run ends only by a fall or by falling behind the view.
class EndlessRun {
 public:
  EndlessRun() {
    Log::SetEcho(std::getenv("GREL_BENCH_LOG") != nullptr);
    // GREL_BENCH_RESOURCES measures another resource folder (another pattern set).
    const char* other = std::getenv("GREL_BENCH_RESOURCES");
    ResourceText::SetRoot(other ? other : GREL_RESOURCE_DIR);
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    RegisterAllTypes();
    PatternSettings::PatternSettingsLoad();
    Random::Seed(2024);
    Screen::SetSize(1280, 720);
    Input::SetScreenSize(1280, 720);
    ground_ = Layers::Mask({"Ground"});
    barrier_ = Layers::Mask({"Barrier"});
    world.AddSystem(&input);
    world.AddSystem(&ui);
    physics.Attach(world);
    world.SetSceneSource([](World& w, const std::string& name) { return SceneFile::LoadScene(w, name); });
    world.SetBuildScenes(SceneFile::LoadBuildList());
    world.LoadSceneNow("Game1");
    Begin();
  }

  // The player's decision and its swipe (outside the measured frame), then the frame.
  void Frame() {
    Steer();
    Step();
  }
  void Step() {
    world.Frame(kFrame);
    seconds += kFrame;
    if (mode_ && mode_->IsGameOver()) {
      // A fall the player could not see coming: count it and go on with a fresh run.
      ++runsEnded;
      if (std::getenv("GREL_BENCH_LOG"))
        std::fprintf(stderr, "run ended at %.1f s: score %d, character %s\n", seconds, mode_->Score(),
                     mode_->ActiveCharacter() ? "left behind" : "gone");
      mode_->RestartGame();
      world.Frame(kFrame);
      Begin();
    }
  }
  void RunFor(double gameSeconds) {
    while (seconds < gameSeconds) Frame();
  }

  int PoolCopies() const {
    int n = 0;
    if (GrelObjectPool::instance)
      for (const auto& [name, copies] : GrelObjectPool::instance->myPool) n += int(copies.size());
    return n;
  }
  int Patterns() const { return mode_ ? int(mode_->OnScreenPatterns().size()) : 0; }

  ScriptedInput script;
  InputSystem input{&script};
  UiSystem ui;
  PhysicsSystem physics;
  World world;
  double seconds = 0;
  int runsEnded = 0;

 private:
  void Begin() {
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    mode_ = world.FindComponent<Game1>();
    SceneObject* button = world.FindByName("StartButton");
    if (!mode_ || !button) return;
    Vec2 at = button->GetComponent<UiRect>()->ScreenRect().Center();
    script.Tap(at.x, at.y).Wait(2);
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    if (auto* c = Character()) c->lives = 1 << 30;
    lastCell_.Reset();
  }

  GrelCharacterController* Character() const {
    Transform* t = mode_ ? mode_->ActiveCharacter() : nullptr;
    return t ? t->GetSceneObject().GetComponent<GrelCharacterController>() : nullptr;
  }

  bool Open(const Vec3& cell) const {
    CastHit hit;
    if (!Physics::CastLine(cell + Vec3(0, 1, 0), cell + Vec3(0, -1, 0), hit, ground_)) return false;
    // A turn-back cell would send it back where it came from; a claimed one holds an enemy.
    if (!hit.object || hit.object->HasTag("ChangeDirection")) return false;
    if (auto* g = hit.object->GetComponent<GroundCollider>(); g && g->occupied) return false;
    if (Physics::CastLine(cell + Vec3(0, 3, 0), cell + Vec3(0, 0.2f, 0), hit, barrier_))
      return hit.object && hit.object->HasTag("Smashable");
    return true;
  }

  void Swipe(int h, int v) {
    // Screen directions of the board's axes: -z is left, -x is up.
    const Vec2 centre(640, 360);
    const Vec2 d(v != 0 ? float(v) : 0.0f, h != 0 ? float(-h) : 0.0f);
    script.Swipe(centre, centre + d * 120.0f, 1);
  }

 public:
  void Steer() {
    GrelCharacterController* c = Character();
    if (!c) return;
    GroundCollider* next = c->TargetCell() ? c->TargetCell() : c->StandCell();
    if (!next) return;
    const bool moving = c->Horizontal() != 0 || c->Vertical() != 0;
    // Once per cell set off for, and again while it stands still.
    if (next == lastCell_.Get() && moving) return;
    if (script.FramesLeft() > 0) return;  // a swipe is still on its way
    lastCell_ = Ref<GroundCollider>(next);
    int h = 0, v = 0;
    if (!WayOn(next->GetTransform().Position(), h, v)) return;
    if (h != c->Horizontal() || v != c->Vertical() || c->idle) Swipe(h, v);
  }

 private:
  // The first step (h, v) of a shortest way from `from` to the cell farthest along the board
  // (towards -z) within reach; false when no neighbour is open.
  bool WayOn(const Vec3& from, int& h, int& v) const {
    const float tile = PatternSettings::tiledSize;
    const int kAhead = 24, kBehind = 2;  // cells searched along the board
    const int width = PatternSettings::gridX;
    struct Node {
      int across, along;  // from the -x edge; along from `from`, ahead negative
      int firstH, firstV;
    };
    auto key = [&](int a, int z) { return (z + kAhead) * width + a; };
    std::vector<char> seen(std::size_t((kAhead + kBehind + 1) * width), 0);
    const int startAcross = int(std::lround(from.x / tile + (width - 1) * 0.5f));
    std::vector<Node> queue{{startAcross, 0, 0, 0}};
    seen[std::size_t(key(startAcross, 0))] = 1;
    Node best = queue.front();
    const int steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const Node n = queue[i];
      if (n.along < best.along) best = n;
      for (const auto& d : steps) {
        const int a = n.across + d[0], z = n.along + d[1];
        if (a < 0 || a >= width || z < -kAhead || z > kBehind || seen[std::size_t(key(a, z))]) continue;
        seen[std::size_t(key(a, z))] = 1;
        if (!Open(from + Vec3(tile * float(a - startAcross), 0, tile * float(z)))) continue;
        queue.push_back({a, z, i == 0 ? d[0] : n.firstH, i == 0 ? d[1] : n.firstV});
      }
    }
    if (best.firstH == 0 && best.firstV == 0) {
      // Nothing farther on: any open neighbour, so as not to stand and be left behind.
      if (queue.size() < 2) return false;
      best = queue[1];
    }
    h = best.firstH;
    v = best.firstV;
    return true;
  }

  Game1* mode_ = nullptr;
  std::uint32_t ground_ = 0, barrier_ = 0;
  Ref<GroundCollider> lastCell_;
};

// One run at a time (the tile world's services are single instances): the 20-minute figure
// comes from the same run as the 1-minute one, played on.
EndlessRun& RunAt(int minutes) {
  static std::unique_ptr<EndlessRun> run;
  if (run && run->seconds > minutes * 60.0 + 60.0) run.reset();
  if (!run) run = std::make_unique<EndlessRun>();
  run->RunFor(minutes * 60.0);
  return *run;
}

void BM_EndlessFrame(benchmark::State& state) {
  EndlessRun& run = RunAt(int(state.range(0)));
  const int copiesBefore = run.PoolCopies();
  const int endedBefore = run.runsEnded;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.Steer();
    state.ResumeTiming();
    const auto begin = std::chrono::steady_clock::now();
    run.Step();
    worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  }
  // A pattern laid or released must not make a frame stand out.
  state.counters["worstFrameUs"] = worst;
  state.counters["gameMinutes"] = run.seconds / 60.0;
  state.counters["patterns"] = run.Patterns();
  state.counters["objects"] = double(run.world.AllObjects().size());
  state.counters["poolCopies"] = run.PoolCopies();
  state.counters["newCopies"] = run.PoolCopies() - copiesBefore;
  state.counters["runsEnded"] = run.runsEnded;
  state.counters["runsEndedHere"] = run.runsEnded - endedBefore;
  state.counters["routines"] = run.world.RoutineCount();
  state.counters["rssMB"] = ResidentMegabytes();
}
// Half a minute of frames each: the 1-minute figure is the run's second minute at most.
BENCHMARK(BM_EndlessFrame)->Arg(1)->Arg(20)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grel
